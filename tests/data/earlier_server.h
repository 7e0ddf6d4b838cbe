#pragma once
// An installation on the test server as an earlier program left it (its settings in its
// folder's files), and what its catalogue and versions read, for the tests of the upgrade.
#include "base/files.h"
#include "data/db.h"
#include "data/db_server.h"
#include "data/shared_settings.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace EarlierServer {

// A statement in the server's own words (no dialect), on a connection that reaches no schema.
inline QSqlQuery raw(QSqlDatabase pg, const QString& sql)
{
    QSqlQuery q(pg);
    if (!q.exec(sql)) ADD_FAILURE() << q.lastError().text().toStdString() << ' ' << sql.toStdString();
    return q;
}

inline QStringList rowsOf(QSqlDatabase pg, const QString& sql)
{
    QStringList out;
    QSqlQuery q = raw(pg, sql);
    while (q.next()) out << q.value(0).toString();
    return out;
}

// The settings of the installation's server table back in the files of its `folder`, where
// a program before that table kept them: param.txt, dol.txt, igv.txt, margen.TXT and the
// keys of instalacion.ini beside its line naming the server.
inline void keepSettingsInFolder(QSqlDatabase pg, const QString& folder)
{
    using SharedSettings::File;
    QSettings ini(folder + QStringLiteral("/instalacion.ini"), QSettings::IniFormat);
    QSqlQuery q = raw(pg, QStringLiteral("SELECT clave, valor FROM daz.ajustes WHERE clave <> 'dol_fecha'"));
    while (q.next()) {
        const QString key = q.value(0).toString();
        bool inFile = false;
        for (const File file : {File::Rate, File::Tax, File::Param, File::Margin})
            if (SharedSettings::key(file) == key) {
                ASSERT_TRUE(Files::writeLines(folder + u'/' + SharedSettings::fileName(file),
                                              SharedSettings::linesOf(q.value(1).toString())));
                inFile = true;
            }
        if (!inFile) ini.setValue(key, q.value(1).toString());
    }
    ini.sync();
}

// The installation of the test's server database with its main database as a program of
// `version` left it (its settings in the files of `folder`), and two purchases whose
// supplier number that shape kept as a number.
inline void leaveMainDatabaseAt(const Db::Server& at, int version, const QString& folder)
{
    const QString conn = QStringLiteral("programa-anterior");
    {
        QSqlDatabase pg = Db::detail::openServer(at, conn, at.database, {});
        keepSettingsInFolder(pg, folder);
        Transaction tx(pg);
        Db::detail::makeSchemaAt(pg, QStringLiteral("daz"), version);
        raw(pg, QStringLiteral("INSERT INTO daz.doc_compra (nro_doc, nro_guia, total) VALUES (1, 4521, 10.5), (2, 0, 3)"));
        tx.commit();
    }
    Db::close(conn);
}

inline int serverVersion(QSqlDatabase pg, const QString& schema)
{
    QSqlQuery q = raw(pg, QStringLiteral("SELECT version FROM mostrador_sistema.versiones WHERE esquema = '%1'").arg(schema));
    return q.next() ? q.value(0).toInt() : -1;
}

inline QString supplierNumberType(QSqlDatabase pg)
{
    QSqlQuery q = raw(pg, QStringLiteral("SELECT data_type FROM information_schema.columns WHERE table_schema = 'daz' AND "
                                         "table_name = 'doc_compra' AND column_name = 'nro_guia'"));
    return q.next() ? q.value(0).toString() : QString();
}
}  // namespace EarlierServer

#include "data/server_move.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "base/folder_use.h"
#include "data/connection_refusals.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/shared_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <memory>

namespace ServerMove {

namespace {

const QString kConnection = QStringLiteral("servidor-migracion");

// A value the server's column cannot hold: the move is refused with this message.
struct Refused {
    QString message;
};

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// A statement of the move, in the server's own words (never through the dialect: the
// names are the server's already).
QSqlQuery onServer(QSqlDatabase pg, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q(pg);
    q.setForwardOnly(true);
    bool ok = false;
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        ok = q.exec();
    }
    if (!ok) throw DbError(QStringLiteral("migrar"), table, q.lastError().text() + u' ' + sql);
    return q;
}

// How the server's column stores its values.
enum class Kind { Integer, Real, Text, Bytes };

Kind kindOf(const QString& serverType)
{
    if (serverType == QLatin1String("bigint") || serverType == QLatin1String("integer") ||
        serverType == QLatin1String("smallint"))
        return Kind::Integer;
    if (serverType == QLatin1String("double precision") || serverType == QLatin1String("real") ||
        serverType == QLatin1String("numeric"))
        return Kind::Real;
    if (serverType == QLatin1String("bytea")) return Kind::Bytes;
    return Kind::Text;
}

struct Column {
    QString server;    // its name on the server
    QString file;      // in the file ("rowid": the file's row number)
    Kind kind = Kind::Text;
};

// The file's side of the columns, for a SELECT: a text column's texts as their bytes, so
// that bytes that are not UTF-8 reach textOf as they are stored.
QString fileColumns(const std::vector<Column>& columns)
{
    QStringList read;
    for (const Column& c : columns) {
        const QString name = c.file == QLatin1String("rowid") ? c.file : quoted(c.file);
        read << (c.kind == Kind::Text
                     ? QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN CAST(%1 AS BLOB) ELSE %1 END").arg(name)
                     : name);
    }
    return read.join(QStringLiteral(", "));
}

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::ULongLong;
}

// A text's bytes as the server takes them: UTF-8 as they are; bytes that are not UTF-8
// (an old import wrote Latin-1) read as Latin-1, each byte the letter it is there.
// `latin1` is set when they were read so.
QString textOf(const QByteArray& bytes, bool* latin1 = nullptr)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    const bool wasLatin1 = utf8.hasError();
    if (wasLatin1) text = QString::fromLatin1(bytes);
    if (latin1) *latin1 = wasLatin1;
    return text;
}

// A file's value as the server's column takes it; nothing when it cannot. SQLite keeps
// whatever a column was given: a blank text in a number column is kept as no value (both
// sum it as 0), a number in a text column as the text the program reads of it. A text
// column's texts come as their bytes (see fileColumns) and are read by textOf.
std::optional<QVariant> serverValue(const QVariant& v, Kind kind, bool* latin1 = nullptr)
{
    if (v.isNull()) return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    switch (kind) {
        case Kind::Integer: {
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return QVariant(v.toLongLong());
            double d = 0;
            bool ok = false;
            if (v.typeId() == QMetaType::Double) {
                d = v.toDouble();
                ok = true;
            } else if (text) {
                const QString s = v.toString().trimmed();
                if (s.isEmpty()) return QVariant();
                const qint64 whole = s.toLongLong(&ok);
                if (ok) return QVariant(whole);
                d = s.toDouble(&ok);
            }
            if (ok && std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18) return QVariant(qint64(d));
            return std::nullopt;
        }
        case Kind::Real: {
            if (isNumber(v)) return QVariant(v.toDouble());
            if (!text) return std::nullopt;
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (ok && std::isfinite(d)) return QVariant(d);
            return std::nullopt;
        }
        case Kind::Text:
            if (v.typeId() == QMetaType::Double)
                return QVariant(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
            if (v.typeId() == QMetaType::QByteArray) return QVariant(textOf(v.toByteArray(), latin1));
            return QVariant(v.toString());
        case Kind::Bytes:
            if (v.typeId() == QMetaType::QByteArray) return v;
            return QVariant(v.toString().toUtf8());
    }
    return std::nullopt;
}

// A stored number in ten-thousandths, as both sides are summed.
qint64 tenThousandths(const QVariant& v) { return v.isNull() ? 0 : std::llround(v.toDouble() * 10000.0); }

QString figure(qint64 tenThousandths)
{
    const qint64 a = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    return (tenThousandths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + u'.' +
           QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

QStringList fileTables(QSqlDatabase file)
{
    QStringList out;
    QSqlQuery q = Db::exec(file, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT "
                                                "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (q.next()) out << Db::text(q, 0);
    return out;
}

// The columns the move writes of one table: the server's, each with the file's column
// it takes; a column only one side has refuses the move.
std::vector<Column> columnsOf(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table)
{
    QHash<QString, QString> inFile;  // by the server's name of it
    {
        QSqlQuery info = Db::exec(file, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), {}, table);
        while (info.next()) inFile.insert(Db::text(info, 1).toLower(), Db::text(info, 1));
    }
    std::vector<Column> out;
    QSqlQuery q = onServer(pg,
                           QStringLiteral("SELECT column_name, data_type, is_generated FROM information_schema.columns "
                                          "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                           {schema, table.toLower()}, table);
    const QString where = schema + u'.' + table;
    while (q.next()) {
        const QString name = Db::text(q, 0);
        const bool generated = Db::text(q, 2) == QLatin1String("ALWAYS");
        const QString fromFile = inFile.take(name);
        if (generated) continue;
        if (fromFile.isEmpty() && name != QLatin1String("rowid"))
            throw Refused{QStringLiteral("La columna %1 de %2 esta en el servidor y no en la carpeta: no se copio "
                                         "nada.")
                              .arg(name, where)};
        out.push_back({name, fromFile.isEmpty() ? QStringLiteral("rowid") : fromFile, kindOf(Db::text(q, 1))});
    }
    if (!inFile.isEmpty())
        throw Refused{QStringLiteral("La columna %1 de %2 esta en la carpeta y no en el servidor: no se copio nada.")
                          .arg(inFile.begin().value(), where)};
    return out;
}

// The file's rows of one table in place of the ones its creation wrote, in the order
// the file keeps them, with the table's own triggers off (the rows are the books as they
// are, not new entries), and its numbering moved past the copied keys.
void copyTable(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table,
               const std::vector<Column>& columns)
{
    const QString target = quoted(schema) + u'.' + quoted(table.toLower());
    onServer(pg, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(target), {}, table);
    onServer(pg, QStringLiteral("DELETE FROM %1").arg(target), {}, table);
    QStringList names, marks;
    for (const Column& c : columns) {
        names << quoted(c.server);
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(target, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery insert(pg);
    if (!insert.prepare(sql)) throw DbError(QStringLiteral("migrar"), table, insert.lastError().text() + u' ' + sql);
    QSqlQuery rows = Db::exec(
        file, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(fileColumns(columns), quoted(table)), {}, table);
    while (rows.next()) {
        for (int i = 0; i < int(columns.size()); ++i) {
            const QVariant v = rows.value(i);
            const std::optional<QVariant> value = serverValue(v, columns[size_t(i)].kind);
            if (!value)
                throw Refused{QStringLiteral("La columna %1 de %2.%3 tiene el valor \"%4\", que el servidor no puede "
                                             "guardar en ella: no se copio nada.")
                                  .arg(columns[size_t(i)].file, schema, table, serverValue(v, Kind::Text)->toString())};
            insert.bindValue(i, *value);
        }
        if (!insert.exec()) throw DbError(QStringLiteral("migrar"), table, insert.lastError().text() + u' ' + sql);
    }
    onServer(pg, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(target), {}, table);
    QSqlQuery keys = onServer(pg,
                              QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                             "AND table_name = ? AND is_identity = 'YES'"),
                              {schema, table.toLower()}, table);
    QStringList identities;
    while (keys.next()) identities << Db::text(keys, 0);
    for (const QString& key : identities)
        onServer(pg,
                 QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), max(%1)) FROM %2 HAVING max(%1) IS NOT NULL")
                     .arg(quoted(key), target),
                 {target, key}, table);
}

// One value as both sides are compared: its kind's mark, then its figure or its bytes.
QByteArray canonical(const QVariant& v, Kind kind)
{
    if (v.isNull()) return QByteArrayLiteral("N");
    switch (kind) {
        case Kind::Integer: return "I" + QByteArray::number(v.toLongLong());
        case Kind::Real: return "R" + QByteArray::number(v.toDouble(), 'g', 17);
        case Kind::Text: return "T" + v.toString().toUtf8();
        case Kind::Bytes: return "B" + v.toByteArray();
    }
    return {};
}

// The digest of one value's bytes. Both sides are taken in the same process, so the
// hash's seed only has to be the same on both.
quint64 digestOf(const QByteArray& bytes) { return quint64(qHash(bytes, size_t(0x9e3779b97f4a7c15ULL))); }

// What one side adds up of a table, row by row: each row's digest of all its values and
// each column's digests, summed so that the order the rows come in does not count; and
// the sums of the columns with decimals.
struct Side {
    qint64 rows = 0;
    quint64 rowsDigest = 0;
    std::vector<quint64> columns;
    std::vector<qint64> sums;
    qint64 latin1 = 0;
};

// Adds one row, its values as its server columns take them.
void addRow(Side& side, const std::vector<Column>& columns, const std::vector<QVariant>& values)
{
    quint64 row = 0xcbf29ce484222325ULL;
    size_t sum = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const quint64 d = digestOf(canonical(values[i], columns[i].kind));
        side.columns[i] += d;
        row = (row ^ d) * 0x100000001b3ULL;
        if (columns[i].kind == Kind::Real) side.sums[sum++] += tenThousandths(values[i]);
    }
    side.rowsDigest += row;
    ++side.rows;
}

// Both sides of one table, every column of every row: its texts by a digest of their
// bytes, its numbers by their figures; the sums of its number columns with decimals
// are told as well.
TableCheck compare(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table,
                   const std::vector<Column>& columns)
{
    TableCheck check;
    check.database = schema;
    check.table = table.toLower();
    const QString target = quoted(schema) + u'.' + quoted(table.toLower());
    size_t reals = 0;
    for (const Column& c : columns) reals += c.kind == Kind::Real ? 1 : 0;
    Side inFiles, onServerSide;
    for (Side* side : {&inFiles, &onServerSide}) {
        side->columns.assign(columns.size(), 0);
        side->sums.assign(reals, 0);
    }
    std::vector<QVariant> values(columns.size());
    {
        QSqlQuery a = Db::exec(file, QStringLiteral("SELECT %1 FROM %2").arg(fileColumns(columns), quoted(table)), {},
                               table);
        while (a.next()) {
            for (size_t i = 0; i < columns.size(); ++i) {
                bool latin1 = false;
                // A value the server could not take refused the copy already.
                values[i] = serverValue(a.value(int(i)), columns[i].kind, &latin1).value_or(QVariant());
                inFiles.latin1 += latin1 ? 1 : 0;
            }
            addRow(inFiles, columns, values);
        }
    }
    {
        QStringList names;
        for (const Column& c : columns) names << quoted(c.server);
        QSqlQuery b = onServer(pg, QStringLiteral("SELECT %1 FROM %2").arg(names.join(u','), target), {}, table);
        while (b.next()) {
            for (size_t i = 0; i < columns.size(); ++i) values[i] = b.value(int(i));
            addRow(onServerSide, columns, values);
        }
    }
    check.rowsInFiles = inFiles.rows;
    check.rowsOnServer = onServerSide.rows;
    check.rowsDigestInFiles = inFiles.rowsDigest;
    check.rowsDigestOnServer = onServerSide.rowsDigest;
    check.latin1 = inFiles.latin1;
    size_t sum = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        check.values.push_back({columns[i].server, inFiles.columns[i], onServerSide.columns[i]});
        if (columns[i].kind == Kind::Real) {
            check.sums.push_back({columns[i].server, inFiles.sums[sum], onServerSide.sums[sum]});
            ++sum;
        }
    }
    return check;
}

void move(const Db::Server& to, const SharedSettings::Values& settings, Result& r)
{
    std::vector<QSqlDatabase> files;
    for (const QString& name : Db::databaseNames()) files.push_back(Db::get(name));
    // Each file's write lock, held to the end and let go without writing: what is copied
    // and what is compared are the same books, and no PC saves into the files meanwhile.
    std::vector<std::unique_ptr<Transaction>> held;
    for (QSqlDatabase& file : files) held.push_back(std::make_unique<Transaction>(file));
    QSqlDatabase pg = Db::detail::openServer(to, kConnection, to.database, {});
    const QString why = Db::detail::whyNotEmpty(pg);
    if (!why.isEmpty()) {
        r.ok = false;
        r.messages << QStringLiteral("No se copio nada: %1. La migracion solo copia a una base de datos vacia.").arg(why);
        return;
    }
    Transaction tx(pg);
    Db::detail::createSchemas(pg);
    std::vector<std::vector<Column>> columns;
    std::vector<std::pair<size_t, QString>> tables;  // the database's index and the table
    for (size_t d = 0; d < files.size(); ++d) {
        const QString schema = Db::databaseNames()[qsizetype(d)].toLower();
        QStringList onServerTables;
        {
            QSqlQuery q = onServer(pg,
                                   QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema "
                                                  "= ? AND table_type = 'BASE TABLE'"),
                                   {schema}, schema);
            while (q.next()) onServerTables << Db::text(q, 0);
        }
        for (const QString& table : fileTables(files[d])) {
            if (!onServerTables.removeOne(table.toLower()))
                throw Refused{QStringLiteral("La tabla %1.%2 de la carpeta no esta en el servidor: no se copio nada.")
                                  .arg(schema, table)};
            columns.push_back(columnsOf(files[d], pg, schema, table));
            tables.emplace_back(d, table);
            copyTable(files[d], pg, schema, table, columns.back());
        }
        if (!onServerTables.isEmpty())
            throw Refused{QStringLiteral("La tabla %1.%2 del servidor no esta en la carpeta: no se copio nada.")
                              .arg(schema, onServerTables.first())};
    }
    bool equal = true;
    for (size_t t = 0; t < tables.size(); ++t) {
        const size_t d = tables[t].first;
        r.tables.push_back(compare(files[d], pg, Db::databaseNames()[qsizetype(d)].toLower(), tables[t].second, columns[t]));
        equal = equal && r.tables.back().equal();
    }
    if (!equal) {
        r.ok = false;
        return;
    }
    // The folder's settings go in the same transaction: every PC reads them there from now on.
    Db::detail::writeFolderSettings(pg, settings);
    tx.commit();
    r.kept = true;
}

// The folder's database files, their journals and their daily copies, into a new
// subfolder named for the move; its name, or the reason it could not be done.
std::optional<QString> moveFilesAside(const QString& folder, QString* why)
{
    const QString name = QStringLiteral("migrado-al-servidor-") + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QDir dir(folder);
    if (!dir.mkdir(name)) {
        *why = QStringLiteral("no se pudo crear la carpeta %1").arg(dir.filePath(name));
        return std::nullopt;
    }
    QFile::setPermissions(dir.filePath(name), Files::kFolderPermissions);
    QStringList files;
    for (const QString& db : Db::databaseNames()) files << db + QStringLiteral(".db");
    files << QStringLiteral("backup1.db") << QStringLiteral("backup2.db");
    for (const QString& file : files)
        for (const QString& side : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QString from = Files::findFile(folder, file + side);
            if (!QFileInfo::exists(from)) continue;
            if (!QFile::rename(from, dir.filePath(name + u'/' + QFileInfo(from).fileName()))) {
                *why = QStringLiteral("no se pudo mover %1 a %2").arg(QFileInfo(from).fileName(), name);
                return std::nullopt;
            }
        }
    return name;
}

}  // namespace

bool TableCheck::equal() const
{
    if (rowsInFiles != rowsOnServer || rowsDigestInFiles != rowsDigestOnServer) return false;
    for (const ColumnSum& s : sums)
        if (s.inFiles != s.onServer) return false;
    for (const ColumnDigest& v : values)
        if (v.inFiles != v.onServer) return false;
    return true;
}

QString TableCheck::line() const
{
    QString out = QStringLiteral("%1.%2: filas %3 en la carpeta y %4 en el servidor")
                      .arg(database, table)
                      .arg(rowsInFiles)
                      .arg(rowsOnServer);
    for (const ColumnSum& s : sums)
        out += QStringLiteral(", suma de %1 %2 y %3").arg(s.column, figure(s.inFiles), figure(s.onServer));
    QStringList different;
    for (const ColumnDigest& v : values)
        if (v.inFiles != v.onServer) different << v.column;
    if (!different.isEmpty())
        out += QStringLiteral(", valores distintos en %1").arg(different.join(QStringLiteral(", ")));
    else if (rowsDigestInFiles != rowsDigestOnServer)
        out += QStringLiteral(", filas distintas");
    if (latin1 > 0)
        out += latin1 == 1 ? QStringLiteral(", 1 texto leido como Latin-1")
                           : QStringLiteral(", %1 textos leidos como Latin-1").arg(latin1);
    return out + (equal() ? QStringLiteral(": igual") : QStringLiteral(": DISTINTO"));
}

QStringList Result::lines() const
{
    QStringList out;
    for (const TableCheck& t : tables) out << t.line();
    if (kept) {
        out << QStringLiteral("Migracion completa: las %1 tablas de la carpeta estan iguales en el servidor.")
                   .arg(tables.size());
        if (!movedTo.isEmpty())
            out << QStringLiteral("Los archivos .db de la carpeta y sus copias diarias quedaron en la subcarpeta %1.")
                       .arg(movedTo);
    } else if (!tables.empty()) {
        qsizetype different = 0;
        for (const TableCheck& t : tables) different += t.equal() ? 0 : 1;
        out << QStringLiteral("%1 de las %2 tablas no quedaron iguales: se deshizo toda la copia y el servidor quedo "
                              "como estaba.")
                   .arg(different)
                   .arg(tables.size());
    }
    return out;
}

Result run(const QString& folder, const Db::Server& to)
{
    Result r;
    Installation::Settings settings = Installation::loadSettings(folder);
    if (!settings.servidor.trimmed().isEmpty()) {
        r.ok = false;
        r.messages << QStringLiteral("La instalacion de %1 ya tiene sus bases de datos en el servidor %2: no hay "
                                     "archivos que copiar.")
                          .arg(folder, settings.servidor);
        return r;
    }
    if (!QFileInfo::exists(folder + QStringLiteral("/param.txt"))) {
        r.ok = false;
        r.messages << QStringLiteral("La carpeta %1 no tiene una instalacion: no se copio nada.").arg(folder);
        return r;
    }
    // The folder to itself from its first read to its end: no other program works on its
    // files meanwhile, nor starts on them.
    QString busy;
    const std::unique_ptr<FolderUse::Alone> alone = FolderUse::alone(folder, &busy);
    if (!alone) {
        r.ok = false;
        r.messages << QStringLiteral("No se copio nada: %1.").arg(busy);
        return r;
    }
    const QString previousFolder = Db::dataFolder();
    const Db::Server previousServer = Db::server();
    Db::setServer({});
    Db::setDataFolder(folder);
    try {
        QString unread;
        const std::optional<SharedSettings::Values> values = Installation::folderValues(folder, &unread);
        if (!values) throw Refused{QStringLiteral("No se copio nada: %1.").arg(unread)};
        move(to, *values, r);
    } catch (const Refused& refused) {
        r.ok = false;
        r.messages << refused.message;
    } catch (const DbError& e) {
        r.ok = false;
        ErrorLog::write(QString::fromUtf8(e.what()));
        const QString words = e.detail.section(u'\n', 0, 0);
        const Db::ConnectionFailure failure =
            e.table == kConnection && e.step == QLatin1String("abrir") ? Db::connectionFailure(e.detail, to) : Db::ConnectionFailure{};
        if (!failure.words.isEmpty())
            r.messages << QStringLiteral("No se pudo conectar con el servidor %1: %2. No se copio nada. (%3)")
                              .arg(to.text(), failure.words, failure.said);
        else if (e.table == kConnection)
            r.messages << QStringLiteral("%1. No se copio nada.").arg(words);
        else if (e.step == QLatin1String("abrir"))
            r.messages << QStringLiteral("No se pudo abrir la base de datos %1 de %2 (%3): no se copio nada.")
                              .arg(e.table, folder, words);
        else
            r.messages << QStringLiteral("No se pudo copiar %1 al servidor %2 (%3): no se copio nada.")
                              .arg(e.table, to.text(), words);
    }
    Db::close(kConnection);
    // The files' connections end here: the files are moved aside, or another move opens
    // them afresh.
    for (const QString& name : Db::databaseNames()) Db::close(name);
    Db::setServer(previousServer);
    Db::setDataFolder(previousFolder);
    if (!r.kept) return r;
    settings.servidor = to.text();
    if (!Installation::saveSettings(folder, settings)) {
        r.ok = false;
        r.messages << QStringLiteral("La copia quedo en el servidor, pero no se pudo escribir instalacion.ini: "
                                     "agregue la linea servidor=%1.")
                          .arg(to.text());
        return r;
    }
    QString why;
    if (const std::optional<QString> aside = moveFilesAside(folder, &why)) {
        r.movedTo = *aside;
    } else {
        r.ok = false;
        r.messages << QStringLiteral("La copia quedo en el servidor y la carpeta ya lo nombra, pero %1: saque a mano "
                                     "los archivos .db de la carpeta, para que ningun equipo trabaje en ellos.")
                          .arg(why);
    }
    return r;
}

}  // namespace ServerMove

#pragma once
// A full disk under the main database, for the tests of a save. On the files it is the disk
// of the data folder: every write of SQLite's files fails as on a full disk (SQLITE_FULL,
// through support/file_faults.h; the connections open again through it). On a server it is
// the server's disk, as the server says it when it cannot extend a table's file (SQLSTATE
// disk_full), met by the next row written to `table`; the owner's role makes it, so a PC's
// role does not run such a test.
#include "data/db.h"
#include "support/file_faults.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

class FullDisk {
public:
    explicit FullDisk(const QString& table) : table_(table)
    {
        if (!Db::server().isSet()) {
            Db::closeAll();
            files_.emplace();
            files_->fill();
            return;
        }
        run(
            QStringLiteral("CREATE FUNCTION daz.disco_lleno() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE "
                           "EXCEPTION 'could not extend file' USING ERRCODE = 'disk_full'; END$$"));
        run(QStringLiteral("CREATE TRIGGER disco_lleno BEFORE INSERT ON daz.%1 FOR EACH ROW EXECUTE FUNCTION "
                           "daz.disco_lleno()")
                .arg(table_));
    }
    ~FullDisk() { makeRoom(); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Which disk is full, as the messages name it.
    static QString disk()
    {
        if (Db::server().isSet())
            return QStringLiteral("el disco del servidor %1:%2").arg(Db::server().host).arg(Db::server().port);
        return QStringLiteral("el disco de la carpeta ") + QDir::toNativeSeparators(Db::dataFolder());
    }
    // Room on the disk again.
    void makeRoom()
    {
        if (files_) files_->fill(false);
        if (Db::server().isSet() && !roomMade_) {
            run(QStringLiteral("DROP TRIGGER disco_lleno ON daz.%1").arg(table_));
            run(QStringLiteral("DROP FUNCTION daz.disco_lleno()"));
        }
        roomMade_ = true;
    }

private:
    static void run(const QString& sql)
    {
        QSqlQuery q(Db::get(QStringLiteral("daz")));
        if (!q.exec(sql)) ADD_FAILURE() << q.lastError().text().toStdString() << ' ' << sql.toStdString();
    }
    QString table_;
    std::optional<FileFaults::Disk> files_;
    bool roomMade_ = false;
};

#pragma once

// Two PCs on one data folder: another PC, a thread with a connection of its own, takes the
// write lock of a database, holds it a moment, does its write and commits, while this PC
// runs its own save. The save queues on the lock and must then decide on what the other
// PC saved.

#include "base/files.h"
#include "data/db.h"
#include "data/shared_settings.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <future>
#include <thread>

// Another PC's connection to a database of this installation, under a name of its own:
// the same file of the data folder, or the same database on the server. Closed with
// Db::close.
inline QSqlDatabase anotherPcConnection(const QString& dbName, const QString& connectionName)
{
    if (Db::server().isSet()) return Db::openOnServer(dbName, connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(Db::pathOf(dbName));
    db.open();
    return db;
}

// Another PC sets a shared setting to `value`: on a server through a connection of its own;
// on the files another program writes the data folder's file of it.
inline void anotherPcSets(SharedSettings::File file, const QString& value)
{
    if (!Db::server().isSet()) {
        Files::writeLines(Files::dataFile(SharedSettings::fileName(file)), {value});
        return;
    }
    {
        QSqlDatabase db = anotherPcConnection(QStringLiteral("daz"), QStringLiteral("otro_pc"));
        SharedSettings::write(db, {{SharedSettings::key(file), SharedSettings::valueOf({value})}});
    }
    Db::close(QStringLiteral("otro_pc"));
}

// Runs `thisPc` while another PC holds the write lock of the database file at `path`; the
// other PC runs `otherPcWrites` before it commits. Returns what `thisPc` returned.
template <class Action>
auto whileAnotherPcWrites(const QString& path, const std::function<void(QSqlQuery&)>& otherPcWrites, Action thisPc)
{
    const QString name = QStringLiteral("otro_pc");
    std::promise<void> holding;
    std::thread otherPc([&] {
        if (Db::server().isSet()) {
            // On a server: the database of that name there, under the server's own write lock.
            {
                // A file's name is its database; the server database's own name, the main one.
                const QString base = QFileInfo(path).baseName();
                QSqlDatabase db = Db::openOnServer(
                    Db::databaseNames().contains(base) ? base : QStringLiteral("daz"), name);
                auto tx = std::make_unique<Transaction>(db);
                holding.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                QSqlQuery q(db);
                otherPcWrites(q);
                q = QSqlQuery();
                tx->commit();
            }
            Db::close(name);
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            holding.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            otherPcWrites(q);
            q.exec(QStringLiteral("COMMIT"));
        }
        QSqlDatabase::removeDatabase(name);
    });
    holding.get_future().wait();
    auto result = thisPc();
    otherPc.join();
    return result;
}

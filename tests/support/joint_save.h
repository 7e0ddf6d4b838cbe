#pragma once
// One save in small over two databases joined on one connection: a row of the main
// database, then one of the room database. Each case must leave both rows or neither,
// and no transaction open, on whichever engine the connection speaks.
#include "data/db.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QString>

inline void expectJointSavesWriteBothOrNeither(QSqlDatabase joint, QSqlDatabase red1)
{
    const auto count = [](QSqlDatabase db, const QString& table) {
        return Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + table).toInt();
    };
    const struct {
        const char* what;
        const char* room;  // "101" again breaks the room catalogue's unique name
        bool commit;
        int groups;
        int rooms;
    } saves[] = {
        {"committed", "101", true, 1, 1},
        {"second write fails", "101", true, 1, 1},
        {"left without commit", "102", false, 1, 1},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.what);
        try {
            Transaction tx(joint);
            Db::exec(joint, QStringLiteral("INSERT INTO grupos (grupo) VALUES (?)"), {QString::fromUtf8(s.what)},
                     QStringLiteral("grupos"));
            Db::exec(joint, QStringLiteral("INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES (?, 'SIMPLE', 1)"),
                     {QString::fromUtf8(s.room)}, QStringLiteral("rutas_de_red"));
            if (s.commit) tx.commit();
        } catch (const DbError& e) {
            EXPECT_EQ(e.table, QStringLiteral("rutas_de_red"));
            EXPECT_FALSE(e.busy);
        }
        EXPECT_EQ(count(joint, QStringLiteral("grupos")), s.groups);
        EXPECT_EQ(count(red1, QStringLiteral("rutas_de_red")), s.rooms);
        EXPECT_EQ(Db::openTransactions(), 0);
    }
}

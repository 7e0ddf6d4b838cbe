/*
 * Readies the "agenda" database for the planner tests: the base fixture's set-up runs first, then
 * the ADMIN login, then the connection is fetched into `db`. Derived tests use that handle for raw
 * SQL and for rows(), which reads back what a save left in horas_agenda.
 */
#pragma once
// A logged-in installation with the agenda database open, for the planner tests.
#include "data/db.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <QStringList>

class AgendaTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        db = Db::get(QStringLiteral("agenda"));
    }
    void TearDown() override
    {
        // An empty handle is assigned before the base class tears down, because Qt warns when a
        // connection is removed while a QSqlDatabase still refers to it.
        db = QSqlDatabase();
        InstallationTest::TearDown();
    }

    // "fecha_num hora posicion descripcion fecha_num_alarm" of the stored slots matching `where`.
    QStringList rows(const QString& where = QStringLiteral("1"))
    {
        // `where` is pasted in as SQL text; its default "1" is true for every row.
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT fecha_num, hora, posicion, descripcion, fecha_num_alarm FROM "
                                                  "horas_agenda WHERE ") +
                                       where + QStringLiteral(" ORDER BY fecha_num, hora, posicion"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString());
        return out;
    }

    QSqlDatabase db;
};

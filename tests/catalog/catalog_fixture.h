#pragma once
// A logged-in installation with the main database open, for the stock tests.
#include "data/db.h"
#include "support/fixture.h"

class CatalogTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        InstallationTest::TearDown();
    }
    int movements() { return Db::scalar(db, QStringLiteral("SELECT count(*) FROM movimientos")).toInt(); }

    QSqlDatabase db;
};

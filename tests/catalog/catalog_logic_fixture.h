#pragma once
// A logged-in installation with the main database open, without windows: the base of the
// catalogue's logic tests.
#include "data/db.h"
#include "support/installation_folder.h"

class CatalogLogicTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    QSqlDatabase db;
};

#pragma once
// A fresh installation folder for each test (param.txt, installation settings and every
// database) and a fixed clock, with no windows: the base of the logic tests and of
// InstallationTest (support/fixture.h), which adds the windows' side. Each folder is a copy
// of one template installation made once per test program. With MOSTRADOR_TEST_SERVIDOR
// (and MOSTRADOR_TEST_USUARIO, MOSTRADOR_TEST_USUARIO_PC) the databases go on that
// PostgreSQL server instead: a database per test, copied from the program's template; a
// test of something only the files have skips there, saying why. Logic tests
// (LOGIC_TESTS in tests/CMakeLists.txt) link their area's logic library and this
// widget-free support only.
#include "data/db.h"
#include "data/installation.h"
#include "data/shared_settings.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// The PostgreSQL server the tests' installations go on (MOSTRADOR_TEST_SERVIDOR, as
// scripts/test sets it), on its "postgres" database; nothing when it is not set.
const std::optional<Db::Server>& testServer();

class InstallationFolderTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The installation folder (the program's folder; also the data folder).
    QString folder() const { return dir_->path(); }
    QString file(const QString& name) const { return folder() + u'/' + name; }
    // Rewrites one line (1-based) of param.txt (on a server, of the server's lines).
    void setParamLine(int line, const QString& text);
    // A setting as the program keeps it (data/shared_settings.h): the folder's file on the
    // files, the server's row on a server; written, read back, or taken away (no file, no row).
    void writeSetting(SharedSettings::File setting, const QStringList& lines);
    std::optional<QStringList> readSetting(SharedSettings::File setting);
    void removeSetting(SharedSettings::File setting);
    // The login's data: process state as the login leaves it, data folder open.
    void loginAs(const QString& user, qint16 level);

    // On a test server: a further empty database there, for an installation the test
    // makes itself, dropped after the test; nothing without a server.
    std::optional<Db::Server> emptyServerDatabase();

    std::unique_ptr<QTemporaryDir> dir_;

private:
    QString workingFolder_;  // windows may change it; the next test starts where this one did
    QString serverDatabase_;  // on a test server: this test's own database, dropped after it
    QStringList moreDatabases_;  // the empty ones it asked for
};

// The same, logged in as the administrator (level 1) with the main database at hand.
class MainDatabaseTest : public InstallationFolderTest {
public:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase db;
};

// The login's data of `user` at `level` on the installation in `folder`, as loginAs leaves
// it; for a second program on the same installation too.
void logIn(const QString& folder, const QString& user, qint16 level);

// The database `name` of the test's installation as its owner reaches it: on a server
// where the program works as a PC's role, a connection of the owner's, for what a test
// sets up or reads that the PC's role may not (the keys' hashes, rows the program never
// writes that way); else the program's own connection. Closed when the test ends.
QSqlDatabase ownerDatabase(const QString& name = QStringLiteral("daz"));

// The installation's settings read and written as its owner would: on a server where the
// program works as a PC's role, the keys' hashes among them, which that role never reads
// or writes. Elsewhere Installation::loadSettings and saveSettings.
Installation::Settings loadSettingsAsOwner(const QString& folder);
bool saveSettingsAsOwner(const QString& folder, const Installation::Settings& s);

// Lets deferred deletions and queued events run.
void processEvents();

// The permission bits of a file or folder as stat(2) gives them (lstat for a link); -1
// when nothing is there.
int fileMode(const QString& path);

/*
 * Tests how an installation derives, stores and checks its passwords. It goes from the bare key
 * derivation, through the text form of a hash that carries its own round count, to a whole new
 * installation, whose clear passwords are handed to the caller while its settings file and
 * database hold hashes. The round count for new hashes is shared state, so a test that changes it
 * must put it back.
 */
#include "common/db.h"
#include "common/installation.h"
#include "support/installation_folder.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
class InstallationPasswords : public InstallationFolderTest {};
}  // namespace

TEST_F(InstallationPasswords, KeyDerivationMatchesTheStandardVectors)
{
    struct Case {
        QByteArray password;
        QByteArray salt;
        int iterations;
        const char* key;
    };
    // One round gives the first HMAC output alone, while more rounds also check the chaining and
    // the XOR. The 100-byte password exceeds the 64-byte block of SHA-256.
    const Case cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        // A key longer than a block is hashed first.
        {QByteArray(100, 'A'), "saltSALTsaltSALTsaltSALT", 3,
         "6d51351d771111588a864e376e6fb631c7931c6f53c94ef30941518548bc3b91"},
    };
    for (const Case& c : cases) {
        // The round counts differ from case to case, so the number alone names the one that
        // failed.
        SCOPED_TRACE(c.iterations);
        EXPECT_EQ(Installation::pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(), QByteArray(c.key));
    }
}

TEST_F(InstallationPasswords, HashesAreSaltedAndCarryTheirOwnRounds)
{
    const QString low = Installation::hashPassword(QStringLiteral("x"));
    EXPECT_TRUE(low.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_NE(low, Installation::hashPassword(QStringLiteral("x")));  // salted
    Installation::setPasswordIterations(1500);
    const QString other = Installation::hashPassword(QStringLiteral("x"));
    // Back to 1000 before the checks below, so the hash made with 1500 rounds can verify only by
    // the count in its own text.
    Installation::setPasswordIterations(1000);
    EXPECT_TRUE(other.startsWith(QStringLiteral("pbkdf2-sha256$1500$")));

    struct Case {
        const char* password;
        QString hash;
        bool matches;
    };
    const Case cases[] = {
        {"X", low, true},       // compared in capitals
        {"x", other, true},     // a hash made with another count still verifies
        {"x ", low, false},     // blanks count
        {"", QString(), true},  // an empty stored password matches only an empty one
        {"x", QString(), false},
        {"x", QStringLiteral("pbkdf2-sha256$20000000$00$00"), false},  // absurd round count: refused
        {"x", QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.hash.toStdString());
        EXPECT_EQ(Installation::verifyPassword(QString::fromLatin1(c.password), c.hash), c.matches);
    }
    // Setting the same password again keeps its hash; another one gets a new hash.
    EXPECT_EQ(Installation::rehashPassword(QStringLiteral("x"), low), low);
    // A fresh salt alone would make the hash differ, so the new one is also verified against the
    // new password.
    const QString changed = Installation::rehashPassword(QStringLiteral("y"), low);
    EXPECT_NE(changed, low);
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("y"), changed));
}

TEST_F(InstallationPasswords, ANewInstallationGeneratesItsPasswordsAndKeepsOnlyHashes)
{
    QTemporaryDir first;
    QTemporaryDir second;
    // Filled in by create(); the test needs these clear texts to check the stored hashes.
    Installation::NewInstallation a;
    Installation::NewInstallation b;
    ASSERT_TRUE(Installation::create(first.path(), a).ok);
    ASSERT_TRUE(Installation::create(second.path(), b).ok);
    EXPECT_EQ(a.adminUser, QStringLiteral("ADMIN"));
    const QStringList passwords = {a.adminPassword, a.masterPassword, a.reportPassword, b.adminPassword};
    for (const QString& p : passwords) {
        EXPECT_EQ(p.size(), 10);
        // Compared in capitals because verification ignores case: "admin" would be as easy to
        // guess as "ADMIN".
        EXPECT_NE(p.toUpper(), QStringLiteral("ADMIN"));
        // The list includes the password itself, so a count of 1 means no other equals it.
        EXPECT_EQ(passwords.count(p), 1);  // none shared, not even between installations
    }

    const Installation::Settings s = Installation::loadSettings(first.path());
    EXPECT_TRUE(Installation::verifyPassword(a.adminPassword, s.clave_administrador_hash));
    EXPECT_TRUE(Installation::verifyPassword(a.masterPassword, s.clave_maestra_hash));
    EXPECT_TRUE(Installation::verifyPassword(a.reportPassword, s.clave_reportes_hash));
    QFile ini(Installation::settingsPath(first.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Searched as raw bytes, so a clear password would be found under whatever key it stood.
    const QByteArray iniText = ini.readAll();
    for (const QString& p : passwords) EXPECT_FALSE(iniText.contains(p.toLatin1()));

    Db::setDataFolder(first.path());
    const QString stored =
        Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT password FROM usuarios")).toString();
    // Changing the folder closes the connections, so the database is not left open when its
    // temporary folder is deleted. The text read from it is already a copy.
    Db::setDataFolder(QString());
    EXPECT_FALSE(stored.contains(a.adminPassword));
    // Hashes are salted, so equal text means one hash was written to both places; hashing the
    // password twice would give two different texts.
    EXPECT_EQ(stored, s.clave_administrador_hash);  // what the automatic login recognises
    EXPECT_TRUE(Installation::verifyPassword(a.adminPassword.toLower(), stored));
}

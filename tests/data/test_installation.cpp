#include "data/db.h"
#include "data/installation.h"
#include "support/installation_folder.h"

#include <QFile>
#include <QSettings>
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
    const Case cases[] = {
        {"password", "salt", 1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        // A salt longer than a block (the first 32 bytes of the published 40-byte key).
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1"},
        // Zero bytes in the password and the salt (the first 16 bytes are the published key).
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096,
         "89b69d0516f829893c696226650a86878c029ac13ee276509d5ae58b6466a724"},
        // An empty password.
        {"", "salt", 2, "62384466264daadc4144018c6bd864648272b34da8980d31521ffcce92ae003b"},
        // A key of exactly one block is used as it is; one byte longer, it is hashed first.
        {QByteArray(64, 'B'), "salt", 3, "fb2ec785ec3234d3b4d8b5b7f53ef7fc1be019b342380c4dd6cab5e9be0b47ef"},
        {QByteArray(65, 'B'), "salt", 3, "59300ac77e221ea8243539c38ba0748eb50d6e370d9a3d3ac0b6e5b1b6e76cc6"},
        // A key longer than a block is hashed first.
        {QByteArray(100, 'A'), "saltSALTsaltSALTsaltSALT", 3,
         "6d51351d771111588a864e376e6fb631c7931c6f53c94ef30941518548bc3b91"},
        // An empty salt: the first hash of a round is of the pad and the block index alone.
        {"password", "", 1, "c1232f10f62715fda06ae7c0a2037ca19b33cf103b727ba56d870c11f290a2ab"},
        {"password", "", 4096, "0420bef29f65c4f1fb833231a9b1287ffb7e3376dae4d27796b22c6f4a1a14f8"},
    };
    // This processor's compression, and each of the two where the processor has it.
    struct Path {
        const char* name;
        bool available;
        Sha256::Compress compress;  // nullptr: the one the derivation chooses itself
    };
    const Path paths[] = {{"la del procesador", true, nullptr},
                          {"portable", true, &Sha256::compressPortable},
                          {"extensiones SHA", Sha256::shaExtensions() != nullptr, Sha256::shaExtensions()}};
    for (const Path& path : paths) {
        if (!path.available) continue;
        SCOPED_TRACE(path.name);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.password.toHex().toStdString() + " " + std::to_string(c.iterations));
            const QByteArray key = path.compress
                                       ? Installation::pbkdf2Sha256(c.password, c.salt, c.iterations, path.compress)
                                       : Installation::pbkdf2Sha256(c.password, c.salt, c.iterations);
            EXPECT_EQ(key.toHex(), QByteArray(c.key));
        }
    }
}

TEST_F(InstallationPasswords, HashesAreSaltedAndCarryTheirOwnRounds)
{
    const QString low = Installation::hashPassword(QStringLiteral("x"));
    EXPECT_TRUE(low.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    EXPECT_NE(low, Installation::hashPassword(QStringLiteral("x")));  // salted
    Installation::setPasswordIterations(1500);
    const QString other = Installation::hashPassword(QStringLiteral("x"));
    Installation::setPasswordIterations(1000);
    EXPECT_TRUE(other.startsWith(QStringLiteral("pbkdf2-sha256$1500$")));

    struct Case {
        const char* password;
        QString hash;
        bool matches;
    };
    const Case cases[] = {
        {"X", low, true},        // compared in capitals
        {"x", other, true},      // a hash made with another count still verifies
        {"x ", low, false},      // blanks count
        {"", QString(), false},  // no stored hash matches nothing, not even an empty text
        {"x", QString(), false},
        {"", QStringLiteral(""), false},
        {"x", QStringLiteral("pbkdf2-sha256$20000000$00$00"), false},  // absurd round count: refused
        {"x", QStringLiteral("x"), false},
        {"x", QStringLiteral("pbkdf2-sha256$1000$00$"), false},  // no key at all
        {"x", QStringLiteral("pbkdf2-sha512$1000$00$00"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.hash.toStdString());
        EXPECT_EQ(Installation::verifyPassword(QString::fromLatin1(c.password), c.hash), c.matches);
    }
    // Setting the same password again keeps its hash; another one gets a new hash.
    EXPECT_EQ(Installation::rehashPassword(QStringLiteral("x"), low), low);
    const QString changed = Installation::rehashPassword(QStringLiteral("y"), low);
    EXPECT_NE(changed, low);
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("y"), changed));
}

TEST_F(InstallationPasswords, ANewInstallationGeneratesItsPasswordsAndKeepsOnlyHashes)
{
    QTemporaryDir first;
    QTemporaryDir second;
    Installation::NewInstallation a;
    Installation::NewInstallation b;
    ASSERT_TRUE(Installation::create(first.path(), a).ok);
    ASSERT_TRUE(Installation::create(second.path(), b).ok);
    EXPECT_EQ(a.adminUser, QStringLiteral("ADMIN"));
    const QStringList passwords = {a.adminPassword, a.masterPassword, a.reportPassword, b.adminPassword};
    for (const QString& p : passwords) {
        EXPECT_EQ(p.size(), 10);
        EXPECT_NE(p.toUpper(), QStringLiteral("ADMIN"));
        EXPECT_EQ(passwords.count(p), 1);  // none shared, not even between installations
    }

    const Installation::Settings s = Installation::loadSettings(first.path());
    EXPECT_TRUE(Installation::verifyPassword(a.adminPassword, s.clave_administrador_hash));
    EXPECT_TRUE(Installation::verifyPassword(a.masterPassword, s.clave_maestra_hash));
    EXPECT_TRUE(Installation::verifyPassword(a.reportPassword, s.clave_reportes_hash));
    QFile ini(Installation::settingsPath(first.path()));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray iniText = ini.readAll();
    for (const QString& p : passwords) EXPECT_FALSE(iniText.contains(p.toLatin1()));

    Db::setServer({});  // the new installation's own files, also where the tests run on a server
    Db::setDataFolder(first.path());
    const QString stored =
        Db::scalar(Db::get(QStringLiteral("daz")), QStringLiteral("SELECT password FROM usuarios")).toString();
    Db::setDataFolder(QString());
    EXPECT_FALSE(stored.contains(a.adminPassword));
    EXPECT_EQ(stored, s.clave_administrador_hash);  // what the automatic login recognises
    EXPECT_TRUE(Installation::verifyPassword(a.adminPassword.toLower(), stored));
}

// Hashes written by earlier versions of the program, before the key derivation had its own
// SHA-256 and before the report password counted letter case. They stay valid: nobody has to set a password again.
// The administrator's has an installation's 600,000 rounds; the others the tests' 1,000,
// which keep the test quick and go through the same derivation.
TEST_F(InstallationPasswords, TheHashesOfAnEarlierInstallationStillVerify)
{
    {
        // Stored where the installation keeps them: its instalacion.ini, or its server.
        Db::setDataFolder(folder());
        Installation::Settings earlier = Installation::loadSettings(folder());
        earlier.clave_administrador_hash = QStringLiteral(
            "pbkdf2-sha256$600000$7682f3b84fc21229ed5c2d5be1f35bff$"
            "b1a471f9789b2a680c9be665e98bf24b55961f8bc4b9e01e94b08f75f3c9517d");
        earlier.clave_maestra_hash = QStringLiteral(
            "pbkdf2-sha256$1000$b23e7ff938dc00a54c1a47f312df6c23$"
            "9248b5b5faa227595891131f8aecfaa28dda80c2b38ed6371529573ef9a2b5aa");
        earlier.clave_reportes_hash = QStringLiteral(
            "pbkdf2-sha256$1000$c78bba9ce39891f3360a98c5160e527f$"
            "60aa5115b7b239f360b674abd77779e5ab2c0df55062af0f5df585aea92fdbf8");
        ASSERT_TRUE(Installation::saveSettings(folder(), earlier));
    }
    const Installation::Settings s = Installation::loadSettings(folder());
    using Installation::LetterCase;
    struct Case {
        QString password;
        QString hash;
        LetterCase letterCase;
        bool matches;
    };
    const Case cases[] = {
        // The administrator's default and the master password: case does not count.
        {QStringLiteral("k7qmzp4rta"), s.clave_administrador_hash, LetterCase::Ignored, true},
        {QStringLiteral("M4ESTRA9XQ"), s.clave_maestra_hash, LetterCase::Ignored, true},
        {QStringLiteral("m4estra9xq"), s.clave_maestra_hash, LetterCase::Ignored, true},
        {QStringLiteral("M4ESTRA9X"), s.clave_maestra_hash, LetterCase::Ignored, false},
        // The report password, generated in capitals and shown so: that text still unlocks.
        {QStringLiteral("R3PORTE7WZ"), s.clave_reportes_hash, LetterCase::Exact, true},
        {QStringLiteral("R3PORTE7WY"), s.clave_reportes_hash, LetterCase::Exact, false},
        // A user's password set in the users' list, at the tests' round count.
        {QStringLiteral("turno1"),
         QStringLiteral("pbkdf2-sha256$1000$82c00cd4cbb8f65a80ab5d856adb83c9$"
                        "d5d43976493456225d597d9b92fd0b5e7f7182a2c3784cd3330800fcd5e43155"),
         LetterCase::Ignored, true},
        // Letters outside ASCII were capitalised and hashed as UTF-8.
        {QStringLiteral("SEÑOR ñANDÚ"),
         QStringLiteral("pbkdf2-sha256$1000$a10a6387f2fd101b5868b7f6b7401680$"
                        "c32e29d715fbd0cc4b20386cf2fd06fc3854c278808e2d75de794982933dce5f"),
         LetterCase::Ignored, true},
        {QStringLiteral("senor nandu"),
         QStringLiteral("pbkdf2-sha256$1000$a10a6387f2fd101b5868b7f6b7401680$"
                        "c32e29d715fbd0cc4b20386cf2fd06fc3854c278808e2d75de794982933dce5f"),
         LetterCase::Ignored, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        EXPECT_EQ(Installation::verifyPassword(c.password, c.hash, c.letterCase), c.matches);
    }
}

// The report password unlocks only when the answer is the password exactly, letter case
// included. A report hash stored before case counted was made from the password in
// capitals: it stands for that text, which keeps unlocking, and for no other spelling.
TEST_F(InstallationPasswords, TheReportPasswordCountsLetterCase)
{
    using Installation::LetterCase;
    const QString fresh = Installation::hashPassword(QStringLiteral("Rep2026"), LetterCase::Exact);
    EXPECT_TRUE(fresh.startsWith(QStringLiteral("pbkdf2-sha256-exact$1000$")));
    // Set as "Clave7" before the change: stored as the hash of "CLAVE7".
    const QString earlier = QStringLiteral(
        "pbkdf2-sha256$1000$1931c90ef764da6f94f2abffaaefd10c$"
        "7bd7db19fb27b8d2478bfdf6d8e3b1dc2dd06efc82999ff1886cfff4c568e7e5");
    struct Case {
        const char* answer;
        const QString& hash;
        bool unlocks;
    };
    const Case cases[] = {
        {"Rep2026", fresh, true},  {"REP2026", fresh, false},  {"rep2026", fresh, false},  {"Rep2026 ", fresh, false},
        {"CLAVE7", earlier, true}, {"Clave7", earlier, false}, {"clave7", earlier, false}, {"CLAVE8", earlier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(Installation::verifyPassword(QString::fromUtf8(c.answer), c.hash, LetterCase::Exact), c.unlocks);
    }
    // The login's passwords keep ignoring case.
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("clave7"), earlier));

    // A new installation stores its report password in the exact form.
    QTemporaryDir dir;
    Installation::NewInstallation made;
    made.reportPassword = QStringLiteral("Rep2026");
    ASSERT_TRUE(Installation::create(dir.path(), made).ok);
    const QString stored = Installation::loadSettings(dir.path()).clave_reportes_hash;
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("Rep2026"), stored, LetterCase::Exact));
    EXPECT_FALSE(Installation::verifyPassword(QStringLiteral("REP2026"), stored, LetterCase::Exact));
}

#include "data/installation.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "base/sha256.h"
#include "data/connection_refusals.h"
#include "data/db.h"
#include "data/shared_settings.h"

#include <QtEndian>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Installation {

namespace {
// PBKDF2-SHA256 rounds of a new hash: current guidance for interactive logins.
constexpr int kDefaultIterations = 600000;
// A stored hash naming more rounds than this is refused rather than computed for
// minutes: nobody makes such a hash but someone editing the file by hand.
constexpr int kMaxIterations = 10000000;
int gIterations = kDefaultIterations;
// The derived key of every stored hash: one SHA-256 output.
constexpr int kKeyBytes = 32;
}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        Sha256::Compress compress)
{
    // PBKDF2 with HMAC-SHA256 for one 32-byte block (RFC 8018).
    // The HMAC's inner and outer pads are hashed once; every later round is two single
    // compressions from those two states, of a block padded once: a round hashes the 64
    // bytes of a pad and the 32 of the previous digest, so its last block is that digest,
    // the 0x80 byte and the length of 96 bytes in bits. The digest is read from the state
    // words. This is the compression alone, without the copying and padding of a whole
    // hash at every round.
    using Sha256::kBlockBytes;
    using Sha256::kDigestBytes;
    if (iterations < 1) return QByteArray();
    unsigned char block[kBlockBytes] = {};
    if (password.size() > qsizetype(kBlockBytes))
        Sha256::hash(password.constData(), size_t(password.size()), block, compress);
    else
        std::copy(password.cbegin(), password.cend(), reinterpret_cast<char*>(block));
    unsigned char pad[kBlockBytes];
    Sha256::Hasher inner(compress), outer(compress);
    for (size_t i = 0; i < kBlockBytes; ++i) pad[i] = block[i] ^ 0x36;
    inner.update(pad, sizeof pad);
    for (size_t i = 0; i < kBlockBytes; ++i) pad[i] = block[i] ^ 0x5c;
    outer.update(pad, sizeof pad);

    // U1 = HMAC(password, salt || INT(1)): the salt has any length, so the usual way.
    unsigned char u[kDigestBytes];
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    {
        Sha256::Hasher round = inner;
        round.update(salt.constData(), size_t(salt.size()));
        round.update(blockIndex, sizeof blockIndex);
        round.finish(u);
        round = outer;
        round.update(u, sizeof u);
        round.finish(u);
    }

    static_assert(kKeyBytes == kDigestBytes, "one block of output");
    // The last block of each hash of a round: the digest, then its padding.
    constexpr unsigned kRoundBits = (kBlockBytes + kDigestBytes) * 8;
    alignas(16) unsigned char innerBlock[kBlockBytes] = {};
    innerBlock[kDigestBytes] = 0x80;
    innerBlock[kBlockBytes - 2] = (kRoundBits >> 8) & 0xff;
    innerBlock[kBlockBytes - 1] = kRoundBits & 0xff;
    alignas(16) unsigned char outerBlock[kBlockBytes];
    std::copy(std::begin(innerBlock), std::end(innerBlock), outerBlock);
    std::copy(std::begin(u), std::end(u), innerBlock);

    // T = U1 ^ U2 ^ ... kept as state words; the bytes of U1 as words first.
    Sha256::State t;
    for (int i = 0; i < 8; ++i) t.h[i] = qFromBigEndian<std::uint32_t>(u + 4 * i);
    Sha256::State innerState = inner.state();
    Sha256::State outerState = outer.state();
    Sha256::State round;
    for (int k = 1; k < iterations; ++k) {
        round = innerState;
        compress(round, innerBlock, 1);
        Sha256::digestOf(round, outerBlock);
        round = outerState;
        compress(round, outerBlock, 1);
        Sha256::digestOf(round, innerBlock);
        for (int i = 0; i < 8; ++i) t.h[i] ^= round.h[i];
    }
    unsigned char key[kKeyBytes];
    Sha256::digestOf(t, key);
    const QByteArray result(reinterpret_cast<const char*>(key), kKeyBytes);
    Secret::wipe(block, sizeof block);
    Secret::wipe(pad, sizeof pad);
    Secret::wipe(u, sizeof u);
    Secret::wipe(innerBlock, sizeof innerBlock);
    Secret::wipe(outerBlock, sizeof outerBlock);
    Secret::wipe(&t, sizeof t);
    Secret::wipe(key, sizeof key);
    Secret::wipe(&innerState, sizeof innerState);
    Secret::wipe(&outerState, sizeof outerState);
    Secret::wipe(&round, sizeof round);
    return result;
}

void setPasswordIterations(int iterations) { gIterations = std::clamp(iterations, 1, kMaxIterations); }
int passwordIterations() { return gIterations; }

namespace {
QString randomText(int length)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString s;
    for (int i = 0; i < length; ++i) s += QChar::fromLatin1(alphabet[QRandomGenerator::system()->bounded(32)]);
    return s;
}
}  // namespace

QString settingsPath(const QString& folder) { return folder + QStringLiteral("/instalacion.ini"); }

namespace {
const QString kAdminUser = QStringLiteral("usuario_administrador");
const QString kAdminHash = QStringLiteral("clave_administrador");
const QString kAdminOwn = QStringLiteral("clave_administrador_propia");
const QString kMasterHash = QStringLiteral("clave_maestra");
const QString kReportHash = QStringLiteral("clave_reportes");
const QString kHelp = QStringLiteral("ayuda_en_linea");
const QString kServer = QStringLiteral("servidor");

// Whether `servidor` names the server this program works on now: its settings are read there.
bool isCurrentServer(const QString& servidor)
{
    if (!Db::server().isSet()) return false;
    const std::optional<Db::Server> named = Db::parseServer(servidor);
    return named && *named == Db::server();
}

void takeValues(const SharedSettings::Values& v, Settings& s)
{
    s.usuario_administrador = v.value(kAdminUser);
    s.clave_administrador_hash = v.value(kAdminHash);
    s.clave_administrador_propia = v.value(kAdminOwn) == QLatin1String("true");
    s.clave_maestra_hash = v.value(kMasterHash);
    s.clave_reportes_hash = v.value(kReportHash);
    s.ayuda_en_linea = v.value(kHelp);
}

// The server's rows of the settings that differ from `before` (all of them without it).
SharedSettings::Values valuesOf(const Settings& s, const Settings* before = nullptr)
{
    SharedSettings::Values out;
    const auto put = [&out](const QString& key, const QString& value, const QString* was) {
        if (!was || *was != value) out.insert(key, value);
    };
    put(kAdminUser, s.usuario_administrador, before ? &before->usuario_administrador : nullptr);
    put(kAdminHash, s.clave_administrador_hash, before ? &before->clave_administrador_hash : nullptr);
    // Only ever set, as in the file.
    if (s.clave_administrador_propia && !(before && before->clave_administrador_propia))
        out.insert(kAdminOwn, QStringLiteral("true"));
    put(kMasterHash, s.clave_maestra_hash, before ? &before->clave_maestra_hash : nullptr);
    put(kReportHash, s.clave_reportes_hash, before ? &before->clave_reportes_hash : nullptr);
    put(kHelp, s.ayuda_en_linea, before ? &before->ayuda_en_linea : nullptr);
    return out;
}

// The keys instalacion.ini keeps beside any line naming a server.
void readFileKeys(const QSettings& ini, Settings& s)
{
    s.usuario_administrador = ini.value(kAdminUser).toString();
    s.clave_administrador_hash = ini.value(kAdminHash).toString();
    s.clave_administrador_propia = ini.value(kAdminOwn, false).toBool();
    s.clave_maestra_hash = ini.value(kMasterHash).toString();
    s.clave_reportes_hash = ini.value(kReportHash).toString();
    s.ayuda_en_linea = ini.value(kHelp).toString();
}

// An installation on a server: instalacion.ini keeps the line naming it and nothing more.
bool writeServerLine(const QString& folder, const QString& servidor)
{
    // Made first with the mode of the installation's files, which every later save keeps.
    if (!QFileInfo::exists(settingsPath(folder))) Files::createNew(settingsPath(folder));
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    ini.clear();
    ini.setValue(kServer, servidor);
    ini.sync();
    return ini.status() == QSettings::NoError;
}
}  // namespace

Settings loadSettings(const QString& folder)
{
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    Settings s;
    s.servidor = ini.value(kServer).toString();
    if (!s.servidor.trimmed().isEmpty()) {
        // On a server the folder only names it: the settings are the server's, and what
        // an older file still holds beside the line is never read.
        if (isCurrentServer(s.servidor)) {
            try {
                const SharedSettings::Connection settings;
                takeValues(SharedSettings::values(settings.db()), s);
            } catch (const DbError& e) {
                ErrorLog::write(QString::fromUtf8(e.what()));
            }
        }
        return s;
    }
    readFileKeys(ini, s);
    return s;
}

std::optional<SharedSettings::Values> folderValues(const QString& folder, QString* why)
{
    Settings keys;
    {
        QSettings ini(settingsPath(folder), QSettings::IniFormat);
        readFileKeys(ini, keys);
    }
    SharedSettings::Values values = valuesOf(keys);
    using SharedSettings::File;
    for (const File file : {File::Rate, File::Tax, File::Param, File::Margin}) {
        const QString path = Files::findFile(folder, SharedSettings::fileName(file));
        if (!QFileInfo::exists(path)) continue;
        const std::optional<QStringList> lines = Files::readLines(path);
        if (!lines) {
            if (why)
                *why = QStringLiteral("no se pudo leer %1 de la carpeta %2").arg(QFileInfo(path).fileName(), folder);
            return std::nullopt;
        }
        values.insert(SharedSettings::key(file), SharedSettings::valueOf(*lines));
        if (file == File::Rate)
            values.insert(SharedSettings::rateDateKey(),
                          QFileInfo(path).lastModified().date().toString(QStringLiteral("yyyy-MM-dd")));
    }
    return values;
}

Settings settingsFrom(const QString& servidor, const SharedSettings::Values& values)
{
    Settings s;
    s.servidor = servidor;
    takeValues(values, s);
    return s;
}

SharedSettings::Values serverValues(const Settings& s) { return valuesOf(s); }

std::optional<Db::Server> serverOf(const Settings& s, QString* why)
{
    if (s.servidor.trimmed().isEmpty()) return Db::Server();
    return Db::parseServer(s.servidor, why);
}

bool saveSettings(const QString& folder, const Settings& s)
{
    if (!s.servidor.isEmpty()) {
        if (!writeServerLine(folder, s.servidor)) return false;
        if (!isCurrentServer(s.servidor)) return true;
        try {
            const SharedSettings::Connection settings;
            QSqlDatabase db = settings.db();
            Transaction tx(db);
            SharedSettings::write(db, valuesOf(s));
            tx.commit();
        } catch (const DbError& e) {
            ErrorLog::write(QString::fromUtf8(e.what()));
            return false;
        }
        return true;
    }
    // Made first with the mode of the installation's files, which every later save keeps.
    if (!QFileInfo::exists(settingsPath(folder))) Files::createNew(settingsPath(folder));
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    ini.setValue(kAdminUser, s.usuario_administrador);
    ini.setValue(kAdminHash, s.clave_administrador_hash);
    // Only ever set: an earlier file keeps meaning "not known" until an installation says so.
    if (s.clave_administrador_propia) ini.setValue(kAdminOwn, true);
    ini.setValue(kMasterHash, s.clave_maestra_hash);
    ini.setValue(kReportHash, s.clave_reportes_hash);
    ini.setValue(kHelp, s.ayuda_en_linea);
    // Without a server the line goes: the installation is back on the folder's files.
    ini.remove(kServer);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

Outcome updateSettings(const QString& folder, const std::function<Outcome(Settings&)>& change,
                       const QString& notWritten)
{
    Settings s = loadSettings(folder);
    if (s.servidor.trimmed().isEmpty()) {
        Outcome changed = change(s);
        if (!changed) return changed;
        if (!saveSettings(folder, s))
            return Outcome::refused(QStringLiteral("No se pudo grabar el archivo instalacion.ini") + notWritten);
        return changed;
    }
    if (!isCurrentServer(s.servidor))
        return Outcome::refused(QStringLiteral("El servidor de instalacion.ini no es el de esta sesion") + notWritten);
    try {
        const SharedSettings::Connection settings;
        QSqlDatabase db = settings.db();
        Transaction tx(db);
        // Read again inside the write: what another PC changed meanwhile is what `change` sees.
        const Settings before = settingsFrom(s.servidor, SharedSettings::values(db));
        Settings now = before;
        Outcome changed = change(now);
        if (!changed) return changed;
        SharedSettings::write(db, valuesOf(now, &before));
        tx.commit();
        return changed;
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(
            QStringLiteral("No se pudo grabar en el servidor %1 (%2)").arg(Db::server().text(), e.detail.section(u'\n', 0, 0)) +
            notWritten);
    }
}

namespace {
// The two forms of a stored hash. Every hash made before letter case could count
// is of the first form, and the login's hashes still are.
constexpr QLatin1StringView kCapitalsFormat("pbkdf2-sha256");     // of the text in capitals
constexpr QLatin1StringView kExactFormat("pbkdf2-sha256-exact");  // of the text as it was typed
}  // namespace

QString hashPassword(const QString& password, LetterCase letterCase)
{
    QByteArray salt(16, 0);
    for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
    const int iterations = gIterations;
    const bool exact = letterCase == LetterCase::Exact;
    const QByteArray key = pbkdf2Sha256((exact ? password : password.toUpper()).toUtf8(), salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(exact ? kExactFormat : kCapitalsFormat)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool verifyPassword(const QString& password, const QString& storedHash, LetterCase letterCase)
{
    // No stored hash is no password: nothing matches it, not even an empty text.
    if (storedHash.isEmpty()) return false;
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4) return false;
    const bool storedExact = parts[0] == kExactFormat;
    if (!storedExact && parts[0] != kCapitalsFormat) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    if (expected.size() != kKeyBytes) return false;
    QString text = password;
    if (!storedExact) {
        // A hash of capitals stands for a text in capitals: where case counts, only
        // that text itself matches it, so an answer with a small letter fails
        // without any derivation.
        const QString capitals = password.toUpper();
        if (letterCase == LetterCase::Exact && capitals != password) return false;
        text = capitals;
    }
    const QByteArray got = pbkdf2Sha256(text.toUtf8(), salt, iterations);
    return got.size() == kKeyBytes && Secret::equal(got.constData(), expected.constData(), size_t(kKeyBytes));
}

QString rehashPassword(const QString& password, const QString& previousHash)
{
    if (!previousHash.isEmpty() && verifyPassword(password, previousHash)) return previousHash;
    return hashPassword(password);
}

QStringList hotelParamLines()
{
    return {
        QString(),             // 1 alternative data folder (unused: line 7 is 0)
        QStringLiteral("1"),   // 2 product-code scheme
        QStringLiteral("0"),   // 3 stock check on
        QStringLiteral("0"),   // 4 no serial numbers
        QStringLiteral("0"),   // 5 unused
        QStringLiteral("1"),   // 6 the login window waits for the user, then accepts the rate at once
        QStringLiteral("0"),   // 7 data folder is the program's folder
        QStringLiteral("0"),   // 8 registers start one month back
        QStringLiteral("0"),   // 9 no point-of-sale start
        QStringLiteral("0"),   // 10 order prefix
        QStringLiteral("0"),   // 11 sales window variant
        QStringLiteral("0"),   // 12 no low-stock warning
        QStringLiteral("00"),  // 13 search by name, no special search
        QStringLiteral("0"),   // 14 hotel installation
        QStringLiteral("0"),   // 15 basic inventory
        QStringLiteral("0"),   // 16 grid format
        QStringLiteral("0"),   // 17 not a production workshop
        QStringLiteral("0"),   // 18 sales windows fully enabled
    };
}

QStringList paramLines(const NewInstallation& made)
{
    QStringList lines = hotelParamLines();
    if (made.kind == Kind::Shop) lines[13] = QStringLiteral("1");
    if (made.pointOfSale) lines[8] = QStringLiteral("1");
    return lines;
}

static void seedMain(QSqlDatabase db, const NewInstallation& made, const QString& adminHash,
                     const SharedSettings::Values& settings)
{
    Transaction tx(db);
    // On a server, the settings the folder's small files keep on the files.
    if (!settings.isEmpty()) SharedSettings::write(db, settings);
    Db::exec(db, QStringLiteral("INSERT INTO usuarios (identificacion, password, derechos) VALUES (?, ?, 1)"),
             {made.adminUser, adminHash}, QStringLiteral("usuarios"));
    Db::exec(db, QStringLiteral("INSERT INTO locales (cod_local, local, direcc, predefinido) VALUES (?, ?, ' ', 1)"),
             {made.storeCode, made.storeName}, QStringLiteral("locales"));
    if (Db::scalar(db, QStringLiteral("SELECT count(*) FROM datos_generales")).toInt() == 0)
        Db::exec(
            db,
            QStringLiteral("INSERT INTO datos_generales (nro_fac, nro_bol, nro_tic, nro_pro, nro_not, nro_guia, nr_gr, "
                           "nro_letra, codigo_compra, id_articulo, caja_almacen, cantidad_inicial) "
                           "VALUES (1,1,1,1,1,1,1,1,0,0,0,0)"),
            {}, QStringLiteral("datos_generales"));
    // Default positions (twips) of the fields of the pre-printed forms; the
    // administrator adjusts them to the installation's forms.
    struct Pos {
        int tipo;
        const char* comen;
        int x;
        int y;
    };
    static const Pos positions[] = {
        {0, "cliente", 1400, 2200},   {0, "direccion", 1400, 2500}, {0, "RUC", 1400, 2800},
        {0, "fecha", 7600, 2200},     {0, "detalle", 600, 3600},    {0, "letras", 1000, 9400},
        {0, "subtotal", 9000, 9800},  {0, "igv", 9000, 10100},      {0, "total", 9000, 10400},
        {0, "ordcompra", 7600, 2500}, {0, "vendedor", 7600, 2800},  {0, "guia", 4800, 2800},
        {0, "letra", 4800, 3100},     {0, "condicion", 7600, 3100}, {0, "banco", 1400, 3100},
        {1, "cliente", 1400, 2200},   {1, "direccion", 1400, 2500}, {1, "RUC", 1400, 2800},
        {1, "detalle", 600, 3600},    {1, "letras", 1000, 9400},    {1, "subtotal", 9000, 9800},
        {1, "igv", 9000, 10100},      {1, "total", 9000, 10400},    {2, "nroletra", 1000, 800},
        {2, "rgirador", 3000, 800},   {2, "lugargiro", 5000, 800},  {2, "fgiro", 7000, 800},
        {2, "fvenci", 8600, 800},     {2, "importe", 10000, 800},   {2, "cliente", 2000, 1800},
        {2, "enletras", 2000, 1400},  {2, "giradoa", 2000, 2100},   {2, "RUC", 2000, 2400},
        {2, "direccion", 2000, 2700}, {2, "distrito", 6000, 2700},  {2, "telefono", 8600, 2700},
        {2, "banco", 2000, 3000},
    };
    for (const Pos& p : positions)
        Db::exec(db, QStringLiteral("INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (?, ?, ?, ?)"),
                 {p.tipo, QString::fromLatin1(p.comen), p.x, p.y}, QStringLiteral("impres_param"));
    tx.commit();
}

Outcome create(const QString& folder, NewInstallation& made)
{
    if (!Files::makeFolder(folder)) return Outcome::refused(QStringLiteral("no se pudo crear la carpeta ") + folder);
    if (QFileInfo::exists(folder + QStringLiteral("/daz.db")))
        return Outcome::refused(QStringLiteral("la carpeta ya tiene una instalacion: ") + folder);
    // No password is built in: each installation gets its own, shown once.
    if (made.adminPassword.isEmpty()) made.adminPassword = randomText(10);
    if (made.masterPassword.isEmpty()) made.masterPassword = randomText(10);
    if (made.reportPassword.isEmpty()) made.reportPassword = randomText(10);

    // The hashes first, before anything is written.
    Settings s;
    s.usuario_administrador = made.adminUser;
    s.clave_administrador_hash = hashPassword(made.adminPassword);
    s.clave_administrador_propia = true;
    s.clave_maestra_hash = hashPassword(made.masterPassword);
    s.clave_reportes_hash = hashPassword(made.reportPassword, LetterCase::Exact);
    // Print margin of the earlier invoice layouts: none until the administrator sets one.
    const QStringList margin = {Files::numberField(0LL), Files::numberField(0LL), Files::numberField(0LL),
                                Files::numberField(0LL)};
    const QStringList rate = {Files::numberField(3.48)};
    // On a server its settings go there with the databases, and the folder's
    // instalacion.ini only names it.
    SharedSettings::Values onServer;
    if (made.server.isSet()) {
        s.servidor = made.server.text();
        onServer = valuesOf(s);
        onServer.insert(SharedSettings::key(SharedSettings::File::Param), SharedSettings::valueOf(paramLines(made)));
        onServer.insert(SharedSettings::key(SharedSettings::File::Rate), SharedSettings::valueOf(rate));
        onServer.insert(SharedSettings::rateDateKey(), Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
        onServer.insert(SharedSettings::key(SharedSettings::File::Margin), SharedSettings::valueOf(margin));
        if (!writeServerLine(folder, s.servidor))
            return Outcome::refused(QStringLiteral("no se pudo escribir instalacion.ini"));
    } else {
        if (!Files::writeLines(folder + QStringLiteral("/param.txt"), paramLines(made)))
            return Outcome::refused(QStringLiteral("no se pudo escribir param.txt"));
        if (!saveSettings(folder, s)) return Outcome::refused(QStringLiteral("no se pudo escribir instalacion.ini"));
        Files::writeLines(folder + QStringLiteral("/dol.txt"), rate);
    }
    Files::writeLines(folder + QStringLiteral("/config_kalendo.txt"), {QStringLiteral("agenda")});
    if (!made.server.isSet()) Files::writeLines(folder + QStringLiteral("/margen.TXT"), margin);
    // The daily rotation needs its state file; "000000" makes the first day rotate.
    Files::writeLines(folder + QStringLiteral("/cop.txt"), {QStringLiteral("000000"), Files::numberField(1LL)});

    const QString previous = Db::dataFolder();
    const Db::Server previousServer = Db::server();
    try {
        Db::setServer(made.server);
        if (made.server.isSet()) Db::createOnServer();
        Db::setDataFolder(folder);
        const Db::CreateMissing creating;  // the one place that makes databases
        for (const QString& name : Db::databaseNames()) Db::get(name);
        // The administrator's stored password starts as the default password's
        // own hash, so an unchanged default can be recognised without keeping it.
        seedMain(Db::get(QStringLiteral("daz")), made, s.clave_administrador_hash, onServer);
    } catch (const DbError& e) {
        Db::setDataFolder(previous);
        Db::setServer(previousServer);
        ErrorLog::write(QString::fromUtf8(e.what()));
        if (made.server.isSet()) {
            // A server that could not be reached says why in Spanish and what to check;
            // libpq's own words follow, for whoever runs the server.
            const Db::ConnectionFailure failure =
                e.step == QLatin1String("abrir") ? Db::connectionFailure(e.detail, made.server) : Db::ConnectionFailure{};
            if (!failure.words.isEmpty())
                return Outcome::refused(QStringLiteral("No se pudo conectar con el servidor %1 para crear la instalacion: "
                                                       "%2. (%3)")
                                            .arg(made.server.text(), failure.words, failure.said));
            return Outcome::refused(QStringLiteral("No se pudo crear la base de datos %1 en el servidor %2: %3.")
                                        .arg(e.table, made.server.text(), e.detail));
        }
        return Outcome::refused(QStringLiteral("No se pudo crear la base de datos %1 en %2.").arg(e.table, folder));
    }
    Db::setDataFolder(previous);
    Db::setServer(previousServer);
    return Outcome::done();
}

}  // namespace Installation

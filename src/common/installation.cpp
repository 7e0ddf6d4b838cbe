#include "common/installation.h"

#include "common/errorlog.h"
#include "common/db.h"
#include "common/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cstring>

namespace Installation {

namespace {
// PBKDF2-SHA256 rounds of a new hash: current guidance for interactive logins.
constexpr int kDefaultIterations = 600000;
// A stored hash naming more rounds than this is refused rather than computed for
// minutes: nobody makes such a hash but someone editing the file by hand.
constexpr int kMaxIterations = 10000000;
int gIterations = kDefaultIterations;

// SHA-256 (FIPS 180-4). Kept here, rather than going through a generic HMAC
// object, so each PBKDF2 round starts from the key's precomputed inner and outer
// states: two compressions a round instead of four and no allocation, which is
// what makes the current work factor affordable at every login.
class Sha256 {
public:
    void update(const unsigned char* data, size_t n)
    {
        total_ += n;
        while (n > 0) {
            const size_t take = std::min(n, size_t(64) - used_);
            std::memcpy(buffer_.data() + used_, data, take);
            used_ += take;
            data += take;
            n -= take;
            if (used_ == 64) {
                compress(buffer_.data());
                used_ = 0;
            }
        }
    }
    // The digest of this state (one 64-byte block hashed so far) followed by a
    // 32-byte message: one block with fixed padding, the whole of a PBKDF2 round's
    // inner or outer hash.
    std::array<unsigned char, 32> finalAfterOneBlock(const unsigned char* message32) const
    {
        std::array<unsigned char, 64> block{};
        std::memcpy(block.data(), message32, 32);
        block[32] = 0x80;
        block[62] = 0x03;  // length: (64 + 32) * 8 = 768 bits
        Sha256 copy = *this;
        copy.compress(block.data());
        return copy.digest();
    }
    std::array<unsigned char, 32> final()
    {
        const quint64 bits = total_ * 8;
        const unsigned char one = 0x80;
        update(&one, 1);
        const unsigned char zero = 0;
        while (used_ != 56) update(&zero, 1);
        unsigned char length[8];
        for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        update(length, 8);
        return digest();
    }

private:
    std::array<unsigned char, 32> digest() const
    {
        std::array<unsigned char, 32> out{};
        for (size_t i = 0; i < 8; ++i)
            for (size_t j = 0; j < 4; ++j) out[4 * i + j] = static_cast<unsigned char>(h_[i] >> (24 - 8 * j));
        return out;
    }
    static quint32 rotr(quint32 x, int n) { return (x >> n) | (x << (32 - n)); }
    void compress(const unsigned char* block)
    {
        static constexpr quint32 k[64] = {
            0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
            0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
            0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
            0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
            0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
            0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
            0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
            0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
        };
        quint32 w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = quint32(block[4 * i]) << 24 | quint32(block[4 * i + 1]) << 16 | quint32(block[4 * i + 2]) << 8 |
                   quint32(block[4 * i + 3]);
        for (int i = 16; i < 64; ++i) {
            const quint32 s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const quint32 s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        quint32 a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const quint32 t1 = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const quint32 t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        h_[5] += f;
        h_[6] += g;
        h_[7] += h;
    }

    std::array<quint32, 8> h_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> buffer_{};
    size_t used_ = 0;
    quint64 total_ = 0;
};

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // HMAC-SHA256 keyed with the password: the key's inner and outer pads are
    // hashed once, and every round continues from copies of those two states.
    std::array<unsigned char, 64> key{};
    if (password.size() > 64) {
        Sha256 k;
        k.update(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()));
        const auto digest = k.final();
        std::memcpy(key.data(), digest.data(), digest.size());
    } else {
        std::memcpy(key.data(), password.constData(), size_t(password.size()));
    }
    std::array<unsigned char, 64> pad{};
    Sha256 inner, outer;
    for (size_t i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x36;
    inner.update(pad.data(), 64);
    for (size_t i = 0; i < 64; ++i) pad[i] = key[i] ^ 0x5c;
    outer.update(pad.data(), 64);
    const auto mac = [&](const unsigned char* data, size_t n) {
        Sha256 in = inner;
        in.update(data, n);
        const auto innerDigest = in.final();
        Sha256 out = outer;
        out.update(innerDigest.data(), innerDigest.size());
        return out.final();
    };

    QByteArray first = salt;
    first.append(QByteArray::fromHex("00000001"));  // block index 1: one 32-byte block is the whole key
    auto u = mac(reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()));
    auto result = u;
    // Each further round hashes the 32 bytes of the last one: one block each for
    // the inner and the outer hash.
    for (int i = 1; i < iterations; ++i) {
        u = outer.finalAfterOneBlock(inner.finalAfterOneBlock(u.data()).data());
        for (size_t j = 0; j < result.size(); ++j) result[j] ^= u[j];
    }
    return QByteArray(reinterpret_cast<const char*>(result.data()), qsizetype(result.size()));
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

Settings loadSettings(const QString& folder)
{
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    Settings s;
    s.usuario_administrador = ini.value(QStringLiteral("usuario_administrador")).toString();
    s.clave_administrador_hash = ini.value(QStringLiteral("clave_administrador")).toString();
    s.clave_maestra_hash = ini.value(QStringLiteral("clave_maestra")).toString();
    s.clave_reportes_hash = ini.value(QStringLiteral("clave_reportes")).toString();
    s.ayuda_en_linea = ini.value(QStringLiteral("ayuda_en_linea")).toString();
    return s;
}

bool saveSettings(const QString& folder, const Settings& s)
{
    QSettings ini(settingsPath(folder), QSettings::IniFormat);
    ini.setValue(QStringLiteral("usuario_administrador"), s.usuario_administrador);
    ini.setValue(QStringLiteral("clave_administrador"), s.clave_administrador_hash);
    ini.setValue(QStringLiteral("clave_maestra"), s.clave_maestra_hash);
    ini.setValue(QStringLiteral("clave_reportes"), s.clave_reportes_hash);
    ini.setValue(QStringLiteral("ayuda_en_linea"), s.ayuda_en_linea);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString hashPassword(const QString& password)
{
    QByteArray salt(16, 0);
    for (char& c : salt) c = char(QRandomGenerator::system()->bounded(256));
    const int iterations = gIterations;
    const QByteArray key = pbkdf2Sha256(password.toUpper().toUtf8(), salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    if (storedHash.isEmpty()) return password.isEmpty();
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray got = pbkdf2Sha256(password.toUpper().toUtf8(), salt, iterations);
    // Constant-time comparison.
    if (got.size() != expected.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i) diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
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

static void seedMain(QSqlDatabase db, const NewInstallation& made, const QString& adminHash)
{
    Transaction tx(db);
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
    if (!QDir().mkpath(folder)) return Outcome::refused(QStringLiteral("no se pudo crear la carpeta ") + folder);
    if (QFileInfo::exists(folder + QStringLiteral("/daz.db")))
        return Outcome::refused(QStringLiteral("la carpeta ya tiene una instalacion: ") + folder);
    // No password is built in: each installation gets its own, shown once.
    if (made.adminPassword.isEmpty()) made.adminPassword = randomText(10);
    if (made.masterPassword.isEmpty()) made.masterPassword = randomText(10);
    if (made.reportPassword.isEmpty()) made.reportPassword = randomText(10);

    if (!Files::writeLines(folder + QStringLiteral("/param.txt"), hotelParamLines()))
        return Outcome::refused(QStringLiteral("no se pudo escribir param.txt"));
    Settings s;
    s.usuario_administrador = made.adminUser;
    s.clave_administrador_hash = hashPassword(made.adminPassword);
    s.clave_maestra_hash = hashPassword(made.masterPassword);
    s.clave_reportes_hash = hashPassword(made.reportPassword);
    if (!saveSettings(folder, s)) return Outcome::refused(QStringLiteral("no se pudo escribir instalacion.ini"));
    Files::writeLines(folder + QStringLiteral("/dol.txt"), {Files::numberField(3.48)});
    Files::writeLines(folder + QStringLiteral("/config_kalendo.txt"), {QStringLiteral("agenda")});
    // Print margin of the earlier invoice layouts: none until the administrator sets one.
    Files::writeLines(folder + QStringLiteral("/margen.TXT"), {Files::numberField(0LL), Files::numberField(0LL),
                                                               Files::numberField(0LL), Files::numberField(0LL)});
    // The daily rotation needs its state file; "000000" makes the first day rotate.
    Files::writeLines(folder + QStringLiteral("/cop.txt"), {QStringLiteral("000000"), Files::numberField(1LL)});

    const QString previous = Db::dataFolder();
    try {
        Db::setDataFolder(folder);
        const Db::CreateMissing creating;  // the one place that makes databases
        for (const QString& name : Db::databaseNames()) Db::get(name);
        // The administrator's stored password starts as the default password's
        // own hash, so an unchanged default can be recognised without keeping it.
        seedMain(Db::get(QStringLiteral("daz")), made, s.clave_administrador_hash);
    } catch (const DbError& e) {
        Db::setDataFolder(previous);
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(QStringLiteral("No se pudo crear la base de datos %1 en %2.").arg(e.table, folder));
    }
    Db::setDataFolder(previous);
    return Outcome::done();
}

}  // namespace Installation

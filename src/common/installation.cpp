#include "common/installation.h"

#include "common/db.h"
#include "common/files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

namespace Installation {

namespace {
constexpr int kIterations = 20000;

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations)
{
    // PBKDF2-HMAC-SHA256, one block (32 bytes).
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray::fromHex("00000001"));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int j = 0; j < out.size(); ++j) out[j] = char(out[j] ^ u[j]);
    }
    return out;
}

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
    const QByteArray key = pbkdf2(password.toUpper().toUtf8(), salt, kIterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    if (storedHash.isEmpty()) return password.isEmpty();
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256")) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray got = pbkdf2(password.toUpper().toUtf8(), salt, iterations);
    // Constant-time comparison.
    if (got.size() != expected.size()) return false;
    unsigned char diff = 0;
    for (int i = 0; i < got.size(); ++i) diff |= static_cast<unsigned char>(got[i] ^ expected[i]);
    return diff == 0;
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

QString create(const QString& folder, NewInstallation& made)
{
    if (!QDir().mkpath(folder)) return QStringLiteral("no se pudo crear la carpeta ") + folder;
    if (QFileInfo::exists(folder + QStringLiteral("/daz.db")))
        return QStringLiteral("la carpeta ya tiene una instalacion: ") + folder;
    if (made.masterPassword.isEmpty()) made.masterPassword = randomText(10);

    if (!Files::writeLines(folder + QStringLiteral("/param.txt"), hotelParamLines()))
        return QStringLiteral("no se pudo escribir param.txt");
    Settings s;
    s.usuario_administrador = made.adminUser;
    s.clave_administrador_hash = hashPassword(made.adminPassword);
    s.clave_maestra_hash = hashPassword(made.masterPassword);
    s.clave_reportes_hash = hashPassword(made.reportPassword);
    if (!saveSettings(folder, s)) return QStringLiteral("no se pudo escribir instalacion.ini");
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
        for (const char* name : {"daz", "red1", "agenda", "agenda1", "base1", "menu"})
            Db::get(QString::fromLatin1(name));
        // The administrator's stored password starts as the default password's
        // own hash, so an unchanged default can be recognised without keeping it.
        seedMain(Db::get(QStringLiteral("daz")), made, s.clave_administrador_hash);
    } catch (const DbError& e) {
        Db::setDataFolder(previous);
        return QString::fromUtf8(e.what());
    }
    Db::setDataFolder(previous);
    return {};
}

}  // namespace Installation

#pragma once
// The installation folder: param.txt, the installation settings (administrator,
// passwords, help address) and the databases of a new installation.
#include <QString>
#include <QStringList>

namespace Installation {

// The installation settings, kept in `instalacion.ini` beside param.txt.
// Passwords are never stored in clear: only their salted hashes.
struct Settings {
    QString usuario_administrador;
    QString clave_administrador_hash;  // the administrator's default password
    QString clave_maestra_hash;        // master password
    QString clave_reportes_hash;       // report password
    QString ayuda_en_linea;            // online help address
};

QString settingsPath(const QString& folder);
// Reads the settings of an installation folder; missing keys stay empty.
Settings loadSettings(const QString& folder);
bool saveSettings(const QString& folder, const Settings& s);

// A salted hash of the password in capitals (the system compares passwords
// without regard to case), and its check. An empty stored text matches only an
// empty password.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& password, const QString& storedHash);

// The 18 lines of param.txt for a hotel installation.
QStringList hotelParamLines();

struct NewInstallation {
    QString adminUser = QStringLiteral("ADMIN");
    QString adminPassword = QStringLiteral("ADMIN");
    QString masterPassword;  // empty: a random one is made (and returned)
    QString reportPassword = QStringLiteral("ADMIN");
    QString storeCode = QStringLiteral("1");
    QString storeName = QStringLiteral("PRINCIPAL");
};

// Makes a ready installation in `folder` (created when missing): param.txt,
// instalacion.ini, dol.txt, cop.txt, margen.TXT and every database with the first user
// (level 1), the predefined store, the counters row and the print positions.
// Returns an empty string on success, else the reason. `made` receives the
// passwords used (the master password when it was generated).
QString create(const QString& folder, NewInstallation& made);

}  // namespace Installation

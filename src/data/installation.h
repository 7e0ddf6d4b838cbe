#pragma once
// The installation folder: param.txt, the installation settings (administrator,
// passwords, help address) and the databases of a new installation.
#include "base/outcome.h"
#include "base/sha256.h"
#include "data/db.h"
#include "data/shared_settings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace Installation {

// The installation settings, kept in `instalacion.ini` beside param.txt.
// Passwords are never stored in clear: only their salted hashes.
struct Settings {
    QString usuario_administrador;
    QString clave_administrador_hash;  // the administrator's default password
    // The default password is this installation's own (generated or chosen when it was
    // made), not the one built into the program that earlier installations were made
    // with. A file without the key says nothing either way.
    bool clave_administrador_propia = false;
    QString clave_maestra_hash;        // master password
    QString clave_reportes_hash;       // report password
    QString ayuda_en_linea;            // online help address
    // The PostgreSQL server of the databases, "usuario@equipo:puerto/base" (Db::parseServer);
    // empty: the SQLite files of the data folder. Never a password.
    QString servidor;
};
// The server an installation's settings name; an empty one when they name none. A
// setting that does not read is refused with its reason.
std::optional<Db::Server> serverOf(const Settings& s, QString* why = nullptr);

QString settingsPath(const QString& folder);
// Reads the settings of an installation folder; missing keys stay empty. An installation
// on a server keeps in its folder only the line naming the server: the rest is read from
// that server's table (data/shared_settings.h) when it is the one this program works on
// now (Db::server()), and stays empty otherwise; keys an older file keeps beside the line
// are never read.
Settings loadSettings(const QString& folder);
// Writes them: on the files into instalacion.ini; with a server named, the file keeps that
// line alone and the rest goes to the server's table, when it is the current server, in
// one transaction.
bool saveSettings(const QString& folder, const Settings& s);
// Changes the settings in one step: `change` gets them as they stand and what it leaves
// is written, unless it refuses (its outcome is returned). On a server they are read and
// written inside one transaction, so a change made meanwhile on another PC is what
// `change` decides on. A failure to write is refused with its reason and `notWritten`
// after it (": no se cambio ...").
Outcome updateSettings(const QString& folder, const std::function<Outcome(Settings&)>& change,
                       const QString& notWritten);
// The settings of an installation on the server `servidor` out of its table's rows, and
// the rows of a set of settings (for the move of a folder's values to a server).
Settings settingsFrom(const QString& servidor, const SharedSettings::Values& values);
SharedSettings::Values serverValues(const Settings& s);
// What a folder keeps of the settings every PC shares, in its own files, as the server's
// table keeps them: instalacion.ini's keys (beside a line naming a server too: an earlier
// program kept them there) and the lines of dol.txt (with the day it was written),
// igv.txt, param.txt and margen.TXT, each one the folder has. For the move of a folder's
// settings to its server: by --migrar, and by the upgrade of a server installation an
// earlier program made. Nothing, with the reason, when a file there cannot be read.
std::optional<SharedSettings::Values> folderValues(const QString& folder, QString* why = nullptr);

// How a typed password is compared with a stored one. The login's passwords
// ignore letter case (they are hashed in capitals); the report password counts it.
enum class LetterCase { Ignored, Exact };

// A salted PBKDF2-SHA256 hash of the password, and its check. The stored text
// records its own round count, so hashes made with another count keep verifying,
// and its form: "pbkdf2-sha256" is a hash of the text in capitals,
// "pbkdf2-sha256-exact" of the text as typed. A missing or empty stored text matches
// nothing, an empty password included.
//  - LetterCase::Ignored hashes the capitals; a check matches the typed text in
//    any case against a hash of capitals (an exact hash can only match exactly).
//  - LetterCase::Exact hashes the text as typed; a check matches only the text
//    itself. A hash of capitals, made before case counted, stands for the text in
//    capitals: it keeps matching that text exactly, and no other spelling of it.
QString hashPassword(const QString& password, LetterCase letterCase = LetterCase::Ignored);
bool verifyPassword(const QString& password, const QString& storedHash, LetterCase letterCase = LetterCase::Ignored);
// The hash to store when `password` is set over `previousHash`: the previous hash
// itself when it is the same password, so setting a password again changes
// nothing (an administrator who keeps the default keeps the automatic login);
// otherwise a new salted hash.
QString rehashPassword(const QString& password, const QString& previousHash);

// Rounds of the hashes made from now on in this process (600,000 unless set).
// Tests set a low count so the users they make log in fast.
void setPasswordIterations(int iterations);
int passwordIterations();
// PBKDF2-HMAC-SHA256 with one 32-byte block, on this processor's SHA-256 compression or
// on the one given (the tests run both).
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations,
                        Sha256::Compress compress = Sha256::compressor());

// The 18 lines of param.txt for a hotel installation.
QStringList hotelParamLines();

// What a new installation is made for: the hotel's front desk, or a shop's back
// office (the business menus), which may start as a point of sale.
enum class Kind { Hotel, Shop };

struct NewInstallation {
    Kind kind = Kind::Hotel;
    // A shop's point of sale: sellers and the cashier go straight from the login to
    // their document window, and "Ventas" sends its orders to the cash desk.
    bool pointOfSale = false;
    QString adminUser = QStringLiteral("ADMIN");
    // Empty passwords are generated (and returned): no installation shares one.
    QString adminPassword;
    QString masterPassword;
    QString reportPassword;
    QString storeCode = QStringLiteral("1");
    QString storeName = QStringLiteral("PRINCIPAL");
    // Set: the databases are made on this server's empty database, not in the folder.
    Db::Server server;
};

// The 18 lines of param.txt for a new installation: the hotel's, with line 14 "1"
// for a shop and line 9 "1" for a point of sale.
QStringList paramLines(const NewInstallation& made);

// Makes a ready installation in `folder` (created when missing): param.txt,
// instalacion.ini, dol.txt, cop.txt, margen.TXT and every database with the first user
// (level 1), the predefined store, the counters row and the print positions; with
// `made.server` set, the databases on that server with the settings in its table
// (param.txt's lines, the rate, the margin, the administrator and the hashes), and the
// folder's instalacion.ini holding only the line naming it.
// Only the hashes of the passwords are kept; `made` receives them in clear (the
// generated ones included) to be shown once.
Outcome create(const QString& folder, NewInstallation& made);

}  // namespace Installation

#pragma once
// The login's steps that need no window: reading the settings, opening the
// databases, listing the users, finding the predefined store, and checking a
// user's password. The login window shows what they report.
#include "base/outcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <future>
#include <memory>

namespace Login {

// What the login window's load found.
struct Preparation : Outcome {
    bool fatal = false;     // nothing can be done without it: the program ends after the message
    QStringList users;      // the user names, in the order of the table (as far as they were read)
    QString administrator;  // the name to propose, once everything was read
    // The administrator still logs in with the password built into the program that
    // earlier installations were made with: the window tells the user to change it.
    bool builtInAdminPassword = false;
};

// The load's steps in order: the program's folder made the current folder; param.txt
// into the process-wide state; the data folder, set before anything else can fail; every
// database of the installation checked (on files the main one is opened, the others
// checked meanwhile on a thread of their own, and the first that fails named in their
// order); the user list; the predefined store (into `local_predefinido` and
// `cod_local_predefinido`); the administrator's name. A user table that is empty
// or cannot be read is fatal: nobody could pass the login.
Preparation prepare(const QString& programFolder);

// The preparation made before the login window is built (the program's start makes it
// while the fonts are still being read), kept for that window's load.
void prepareAhead(const QString& programFolder);

// What the login window's load works with: the preparation made ahead for this folder,
// taken once, or else one made now.
Preparation takePrepared(const QString& programFolder);

// Opens the database `name` of the data folder as the login needs it: a missing,
// empty or damaged file is reported by its name, never created afresh.
Outcome openDatabase(const QString& name);

// Opens the databases the menu, its alarm watch and the room board read, when they are not
// open yet (the login only checks them): for a moment when nothing waits, as after the
// login window's first paint. Each would otherwise be opened when first read.
void openKeptDatabases();

struct Check : Outcome {
    enum class By { Nothing, Password, MasterPassword };
    By by = By::Nothing;
    qint16 level = 0;
    bool endProgram = false;  // an unknown user or a wrong password: the program ends
};

// The user's own password derived while it is typed, before the check asks: whether
// `password` matches the stored hash `hash` of `user`. Only a check of that same user, text
// and stored hash takes its answer; any other check derives again.
struct Ahead {
    QString user;
    QString password;
    QString hash;
    std::future<bool> matches;
    bool running() const;
};

// Starts deriving `password` against the stored hash of `user`, read now on the calling
// thread; the derivation runs on a thread of its own. Null for a user without a row or a
// stored hash (the check then says why), and on a server, which derives when the check
// asks. The Ahead waits for its thread when destroyed.
std::unique_ptr<Ahead> deriveAhead(const QString& user, const QString& password);

// A typed password for `user`: the user's own password, else the master password.
// Both are compared in capitals. The user's row is read on the calling thread (its
// connection is that thread's); the derivations then run on a thread of their own while the
// calling thread runs `meanwhile`, work that shows and writes nothing (the login prepares
// what the next windows draw). The check returns when both are done. A derivation made
// `ahead` of this same user, text and stored hash gives the user's own password's answer.
// On a server the hashes are the server's: `meanwhile` runs, then the server compares the
// typed password and answers the level (data/server_keys.h).
Check check(const QString& user, const QString& password, const QString& programFolder,
            const std::function<void()>& meanwhile = {}, Ahead* ahead = nullptr);

// The automatic login of the administrator: it has no password in hand, so it is
// admitted only while the administrator's stored hash is still the installation's
// default one (setting the same password again keeps that hash: see
// Installation::rehashPassword). On a server the server compares the hashes.
Check checkAutomatic(const QString& user, const QString& programFolder);

// The administrator's password of installations made before each one got its own.
QString builtInAdminPassword();

// "PASSWORD INCORRECTO".
QString wrongPasswordMessage();

}  // namespace Login

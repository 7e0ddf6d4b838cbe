#pragma once
// The keys of an installation on a server. The hashes of the users' keys and of the
// installation's master, report and default administrator's keys are the owner's alone:
// a PC's role reads and writes none of them. Every check of a typed key and every change
// of a key or of a user asks the functions the owner makes in the program's schema
// (Dialect::serverFunctions), which derive the typed key on the server, compare it there
// and answer what it allows: a level, a yes or a refusal. The changes of the users and of
// the master key each carry an administrator's name and key, checked there. On the files
// the program keeps its own road (Installation::verifyPassword over the hashes it reads).
// Each call throws DbError when the server cannot be asked.
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace ServerKeys {

// What the server answered to a login.
struct Login {
    bool exists = false;    // the user has a row
    bool admitted = false;  // the key (or, automatic, the default hash) let the user in
    bool byMaster = false;  // let in by the master key
    qint16 level = 0;       // the user's level, when admitted
};

// A typed key for `user`: the user's own key, else the master key (letter case aside).
Login login(QSqlDatabase db, const QString& user, const QString& typed);
// The automatic login: admitted while the user's stored hash is still the installation's
// default one.
Login automaticLogin(QSqlDatabase db, const QString& user);
// Whether the administrator still logs in with `builtIn`, the key built into earlier
// installations (while the default hash is not the installation's own).
bool keepsBuiltInKey(QSqlDatabase db, const QString& builtIn);

// The installation's keys a typed key is compared with.
enum class Key { Master, Report };
bool isSet(QSqlDatabase db, Key key);
// The master key ignores letter case; the report key counts it.
bool matches(QSqlDatabase db, Key key, const QString& typed);

// The administrator a change of a user or of the master key is made by.
struct Administrator {
    QString user;
    QString key;
};

// What the server answered to a change.
enum class Answer {
    Done,
    NotAdministrator,  // the name and key are not those of a level-1 user
    WrongCurrent,      // the current master key typed is not the current one
    AlreadySet,        // the installation already keeps a master key
    BadLevel,          // a level the program does not know
    NoName,            // a user without a name
    Gone,              // the user's row is no longer there
};
// The reason of a refusal, in Spanish, to follow with what was not done.
QString reason(Answer answer);

Answer changeMaster(QSqlDatabase db, const QString& current, const QString& fresh);
Answer setFirstMaster(QSqlDatabase db, const Administrator& by, const QString& fresh);
Answer addUser(QSqlDatabase db, const Administrator& by, const QString& name, int level, qint64& rid);
// A name or a level changed; what is not given stays.
Answer changeUser(QSqlDatabase db, const Administrator& by, qint64 rid, const std::optional<QString>& name,
                  const std::optional<int> level);
// The user's key: the same key typed again keeps its hash (an unchanged default keeps the
// automatic login), another one is stored as a new salted hash.
Answer setUserKey(QSqlDatabase db, const Administrator& by, qint64 rid, const QString& fresh);
Answer removeUser(QSqlDatabase db, const Administrator& by, qint64 rid);

}  // namespace ServerKeys

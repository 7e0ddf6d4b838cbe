/*
 * Turns the users' listing into one whose changes go through the server's functions instead of
 * direct writes. listing replaces the columns and the three write actions of the source it is
 * given; each action checks its texts with read if it has any, then calls write. write obtains the
 * administrator's key, runs the server call and turns the answer into an Outcome. The same
 * AdministratorKey object can serve the listing and setKey, so a key typed once is used for both.
 */
#include "shell/server_users.h"

#include "base/errorlog.h"
#include "base/sha256.h"
#include "base/state.h"
#include "data/db.h"
#include "data/server_keys.h"
#include "data/shared_settings.h"

namespace ServerUsers {

namespace {
// These names are both the columns the listing shows and the ones read looks for, ignoring case.
const QString kName = QStringLiteral("identificacion");
const QString kLevel = QStringLiteral("derechos");
const QString kLevelMeaning = QStringLiteral("el nivel de usuario va del 1 al 5");

// A write of the users through the server with the administrator's key: asked when not
// held, forgotten when the server refuses it. `what` names what was not done.
Outcome write(AdministratorKey& key, const QString& what,
              const std::function<ServerKeys::Answer(QSqlDatabase, const ServerKeys::Administrator&)>& change)
{
    // The key is obtained before the database is touched, so a cancelled question ends the write
    // with nothing sent.
    const std::optional<QString> typed = key.get();
    if (!typed) return Outcome::refused(QStringLiteral("Sin la clave del administrador no se guarda ") + what);
    try {
        const ServerKeys::Answer answer = change(Db::get(QStringLiteral("daz")), {g.nombre_usuario, *typed});
        if (answer == ServerKeys::Answer::Done) return Outcome::done();
        // Only this answer drops the key. After another refusal, or a database error, it stays
        // held and the next try does not ask again.
        if (answer == ServerKeys::Answer::NotAdministrator) key.forget();
        return Outcome::refused(ServerKeys::reason(answer) + QStringLiteral(": no se guardo ") + what);
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, what);
    }
}

// The name and level among the columns written, checked as the listing checks them.
struct Typed {
    // An unset member means that its column was not among those written, which a change passes on
    // as it is and an addition refuses.
    std::optional<QString> name;
    std::optional<int> level;
};
Outcome read(const QStringList& columns, const QStringList& texts, Typed& out)
{
    for (int i = 0; i < columns.size(); ++i) {
        // value(i) gives an empty text when there are fewer texts than columns, so a missing text
        // is refused like a blank one.
        const QString text = texts.value(i).trimmed();
        if (columns[i].compare(kName, Qt::CaseInsensitive) == 0) {
            if (text.isEmpty()) return Outcome::refused(QStringLiteral("Falta el valor de la columna Usuario"));
            // Trimming only serves the test for blank; the name goes on with the spaces that were
            // typed.
            out.name = texts.value(i);
        } else if (columns[i].compare(kLevel, Qt::CaseInsensitive) == 0) {
            // Refused as the listing refuses a level on the files.
            if (text.isEmpty()) return Outcome::refused(QStringLiteral("Falta el valor de la columna Nivel: ") + kLevelMeaning);
            bool number = false;
            // Reading a floating number first allows separate messages: "abc" is not a number,
            // "2.5" is not whole, "7" is out of range, and "3.0" is taken as 3.
            const double value = text.toDouble(&number);
            const auto refused = [&text](const QString& why) {
                return Outcome::refused(QStringLiteral("El valor \"%1\" no es valido en la columna Nivel: %2").arg(text, why));
            };
            if (!number) return refused(QStringLiteral("debe ser un numero"));
            if (value != double(qint64(value))) return refused(QStringLiteral("debe ser un numero entero"));
            if (value < 1 || value > 5) return refused(kLevelMeaning);
            out.level = int(value);
        }
    }
    return Outcome::done();
}
}  // namespace

bool onServer() { return SharedSettings::onServer(); }

AdministratorKey::AdministratorKey(Ask ask) : ask_(std::move(ask)) {}

AdministratorKey::~AdministratorKey() { forget(); }

std::optional<QString> AdministratorKey::get()
{
    // The question is asked only while no key is held. A cancel leaves it empty, so the next write
    // asks again.
    if (!key_) key_ = ask_();
    return key_;
}

void AdministratorKey::forget()
{
    // The size is given in bytes: eight characters of two bytes make 16. The wipe must come before
    // the reset, after which the text can no longer be reached.
    if (key_) Secret::wipe(key_->data(), size_t(key_->size()) * sizeof(QChar));
    key_.reset();
}

GridEditorModel::Source listing(const GridEditorModel::Source& files, std::shared_ptr<AdministratorKey> key)
{
    // Starts from a copy, so whatever is not replaced below stays as in the files' listing and the
    // source passed in does not change.
    GridEditorModel::Source s = files;
    s.columns = {kName, kLevel};
    s.passwordColumn.clear();
    s.hidden.clear();
    const QString user = QStringLiteral("el usuario");
    // The actions share ownership of the key, which therefore lives as long as any of them does.
    // The inner lambda may take its variables by reference because write runs it before returning.
    s.writer.add = [key, user](const QStringList& columns, const QStringList& texts, qint64& rowid) {
        Typed t;
        if (const Outcome bad = read(columns, texts, t); !bad) return bad;
        // read accepts a list that lacks a column, so a new user needs these two tests; a change
        // does not, since it may touch the name or the level alone.
        if (!t.name) return Outcome::refused(QStringLiteral("Falta el valor de la columna Usuario"));
        if (!t.level) return Outcome::refused(QStringLiteral("Falta el valor de la columna Nivel: ") + kLevelMeaning);
        return write(*key, user, [&](QSqlDatabase db, const ServerKeys::Administrator& by) {
            return ServerKeys::addUser(db, by, *t.name, *t.level, rowid);
        });
    };
    s.writer.change = [key, user](qint64 rowid, const QStringList& columns, const QStringList& texts) {
        Typed t;
        if (const Outcome bad = read(columns, texts, t); !bad) return bad;
        return write(*key, user, [&](QSqlDatabase db, const ServerKeys::Administrator& by) {
            return ServerKeys::changeUser(db, by, rowid, t.name, t.level);
        });
    };
    s.writer.remove = [key](qint64 rowid) {
        return write(*key, QStringLiteral("la eliminacion del usuario"),
                     [&](QSqlDatabase db, const ServerKeys::Administrator& by) {
                         return ServerKeys::removeUser(db, by, rowid);
                     });
    };
    return s;
}

Outcome setKey(qint64 rid, const QString& fresh, AdministratorKey& key)
{
    return write(key, QStringLiteral("la contraseña"), [&](QSqlDatabase db, const ServerKeys::Administrator& by) {
        return ServerKeys::setUserKey(db, by, rid, fresh);
    });
}

}  // namespace ServerUsers

/*
 * Asks the server's functions about typed keys and user changes, and turns each one-row reply into
 * a Login, a bool or an Answer. The public functions build a parameter list whose order must match
 * the placeholders in their SQL, and call() runs it and leaves the query on its first row. A
 * refusal comes back as a value, while a failed query or an unknown reply word is thrown as
 * DbError. No state is kept between calls, so the administrator's name and key travel again with
 * each change that needs them.
 */
#include "data/server_keys.h"

#include "base/db_error.h"
#include "data/installation.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace ServerKeys {

namespace {
const QString kStep = QStringLiteral("claves");

// One call of the program's functions, in the server's own words, its row read.
QSqlQuery call(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    for (const QVariant& p : params) q.addBindValue(p);
    // The chain stops at the first failure, so a statement that did not prepare is never run.
    // next() moves onto the row the callers read with value(0), and a reply without rows counts as
    // a failure too.
    ok = ok && q.exec() && q.next();
    if (!ok)
        throw DbError(kStep, QStringLiteral("usuarios"),
                      q.lastError().text() + u' ' + sql.section(u'(', 0, 0));  // never the keys bound
    return q;
}

// A typed key as the functions take it: as typed and in the capitals the program hashes.
QVariantList typed(const QString& key) { return {key, key.toUpper()}; }

// Fills the first three placeholders of a statement: name, key as typed, key in capitals. In
// usuario_agregar(?, ?, ?, ?, ?) that leaves two, for the new name and the level.
QVariantList by(const Administrator& a) { return QVariantList{a.user} + typed(a.key); }

Login loginOf(const QSqlQuery& q, bool withBy)
{
    Login l;
    l.exists = q.value(0).toBool();
    // A NULL level is the refusal. A row of true and NULL gives a user who exists but is not
    // admitted, with level 0.
    l.admitted = !q.value(1).isNull();
    l.level = l.admitted ? qint16(q.value(1).toInt()) : 0;
    // The automatic login selects two columns only, so withBy must be tested before column 2 is
    // read.
    l.byMaster = withBy && q.value(2).toString() == QLatin1String("maestra");
    return l;
}

// The words are matched exactly. Any other text, or the empty one a NULL becomes, throws instead
// of passing for a refusal.
Answer answerOf(const QString& text)
{
    if (text == QLatin1String("hecho")) return Answer::Done;
    if (text == QLatin1String("actual")) return Answer::WrongCurrent;
    if (text == QLatin1String("puesta")) return Answer::AlreadySet;
    if (text == QLatin1String("nivel")) return Answer::BadLevel;
    if (text == QLatin1String("nombre")) return Answer::NoName;
    if (text == QLatin1String("falta")) return Answer::Gone;
    if (text == QLatin1String("admin")) return Answer::NotAdministrator;
    // A hash the functions would not take is one this program did not make.
    throw DbError(kStep, QStringLiteral("usuarios"), QStringLiteral("respuesta inesperada del servidor: ") + text);
}

// Whatever is not Master is named as the report key, so a new Key value needs its own case here.
QString keyName(Key key) { return key == Key::Master ? QStringLiteral("clave_maestra") : QStringLiteral("clave_reportes"); }
}  // namespace

Login login(QSqlDatabase db, const QString& user, const QString& key)
{
    return loginOf(call(db, QStringLiteral("SELECT existe, nivel, por FROM mostrador_sistema.entrar(?, ?, ?)"),
                        QVariantList{user} + typed(key)),
                   true);
}

Login automaticLogin(QSqlDatabase db, const QString& user)
{
    return loginOf(call(db, QStringLiteral("SELECT existe, nivel FROM mostrador_sistema.entrar_sin_clave(?)"), {user}),
                   false);
}

bool keepsBuiltInKey(QSqlDatabase db, const QString& builtIn)
{
    return call(db, QStringLiteral("SELECT mostrador_sistema.clave_de_fabrica(?, ?)"), typed(builtIn))
        .value(0)
        .toBool();
}

bool isSet(QSqlDatabase db, Key key)
{
    return call(db, QStringLiteral("SELECT mostrador_sistema.clave_puesta(?)"), {keyName(key)}).value(0).toBool();
}

bool matches(QSqlDatabase db, Key key, const QString& typedKey)
{
    // An empty key is answered no without a query, so this path cannot throw DbError.
    if (typedKey.isEmpty()) return false;
    // The last parameter is true for the report key alone, the one whose letter case counts.
    return call(db, QStringLiteral("SELECT mostrador_sistema.clave_es(?, ?, ?, ?)"),
                QVariantList{keyName(key)} + typed(typedKey) + QVariantList{key == Key::Report})
        .value(0)
        .toBool();
}

QString reason(Answer answer)
{
    // Without a default the compiler can warn when an Answer has no text. Done gives an empty
    // string.
    switch (answer) {
    case Answer::Done: return {};
    case Answer::NotAdministrator: return QStringLiteral("La clave del administrador no es correcta");
    case Answer::WrongCurrent: return QStringLiteral("La clave principal actual no es correcta");
    case Answer::AlreadySet: return QStringLiteral("La instalacion ya tiene clave principal");
    case Answer::BadLevel: return QStringLiteral("El nivel de usuario va del 1 al 5");
    case Answer::NoName: return QStringLiteral("Falta el nombre del usuario");
    case Answer::Gone: return QStringLiteral("El usuario ya no esta en la tabla: puede haberlo eliminado otro usuario");
    }
    return {};
}

Answer changeMaster(QSqlDatabase db, const QString& current, const QString& fresh)
{
    // Takes no Administrator: the current key, in both forms, goes in that place. The fresh key is
    // hashed here and sent only as its hash.
    return answerOf(call(db, QStringLiteral("SELECT mostrador_sistema.cambiar_clave_maestra(?, ?, ?)"),
                         typed(current) + QVariantList{Installation::hashPassword(fresh)})
                        .value(0)
                        .toString());
}

Answer setFirstMaster(QSqlDatabase db, const Administrator& a, const QString& fresh)
{
    return answerOf(call(db, QStringLiteral("SELECT mostrador_sistema.poner_clave_maestra(?, ?, ?, ?)"),
                         by(a) + QVariantList{Installation::hashPassword(fresh)})
                        .value(0)
                        .toString());
}

Answer addUser(QSqlDatabase db, const Administrator& a, const QString& name, int level, qint64& rid)
{
    const QSqlQuery q = call(db, QStringLiteral("SELECT resultado, fila FROM mostrador_sistema.usuario_agregar(?, ?, ?, ?, ?)"),
                             by(a) + QVariantList{name, level});
    const Answer answer = answerOf(q.value(0).toString());
    // rid is written on Done alone; after a refusal or a throw the caller's value stays as it was.
    if (answer == Answer::Done) rid = q.value(1).toLongLong();
    return answer;
}

Answer changeUser(QSqlDatabase db, const Administrator& a, qint64 rid, const std::optional<QString>& name,
                  const std::optional<int> level)
{
    // What is not given is bound as a NULL of its own type. A change of level to 3 alone sends
    // rid, NULL, 3 after the administrator's three values.
    return answerOf(call(db, QStringLiteral("SELECT mostrador_sistema.usuario_cambiar(?, ?, ?, ?, ?, ?)"),
                         by(a) + QVariantList{rid, name ? QVariant(*name) : QVariant(QMetaType(QMetaType::QString)),
                                              level ? QVariant(*level) : QVariant(QMetaType(QMetaType::Int))})
                        .value(0)
                        .toString());
}

Answer setUserKey(QSqlDatabase db, const Administrator& a, qint64 rid, const QString& fresh)
{
    // The fresh key goes both typed and hashed: a new salted hash cannot show whether the key is
    // the one already stored, so the server needs the typed forms to compare.
    return answerOf(call(db, QStringLiteral("SELECT mostrador_sistema.usuario_clave(?, ?, ?, ?, ?, ?, ?)"),
                         by(a) + QVariantList{rid} + typed(fresh) + QVariantList{Installation::hashPassword(fresh)})
                        .value(0)
                        .toString());
}

Answer removeUser(QSqlDatabase db, const Administrator& a, qint64 rid)
{
    // A row already deleted is a refusal, not an error: the reply falta becomes Answer::Gone,
    // which reason() words for the user.
    return answerOf(call(db, QStringLiteral("SELECT mostrador_sistema.usuario_borrar(?, ?, ?, ?)"), by(a) + QVariantList{rid})
                        .value(0)
                        .toString());
}

}  // namespace ServerKeys

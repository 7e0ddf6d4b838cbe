/*
 * Turns the text of a failed connection into a cause the user can act on, by looking for known
 * English phrases in it. The public function passes the untouched text to a chain of phrase tests,
 * which fills the Spanish explanation and tells whether a retry can help, then adds a tidied copy
 * of the original text itself. The chain stops at its first match, so the order of the tests is
 * part of the logic. No state is kept between calls.
 */
#include "data/connection_refusals.h"

#include <QRegularExpression>

namespace Db {

namespace {

// The name libpq quotes after `before` ("user", "database", "role"), or `otherwise`.
QString quoted(const QString& words, const QString& before, const QString& otherwise)
{
    // The name must follow the word after exactly one space and in the same case: with before as
    // user, the text user "ana" gives ana. Escaping keeps the word literal inside the pattern.
    const QRegularExpression re(QRegularExpression::escape(before) + QStringLiteral(R"x( "([^"]*)")x"));
    const QRegularExpressionMatch m = re.match(words);
    // The first match wins. An empty pair of quotes still counts as a match and gives an empty
    // name, not the fallback.
    return m.hasMatch() ? m.captured(1) : otherwise;
}

bool has(const QString& words, const char* text) { return words.contains(QLatin1String(text), Qt::CaseInsensitive); }

// The authority's certificate libpq checks the server's with.
QString authorityFile(const Server& at)
{
    // The installation's own setting goes before the environment, and the environment before
    // libpq's default place. The result is just shown in a message, so the tilde stays unexpanded.
    if (!at.ca.isEmpty()) return at.ca;
    const QString fromEnvironment = qEnvironmentVariable("PGSSLROOTCERT");
    // A variable that is unset and one set to nothing both read as empty here, and both give the
    // default path.
    return fromEnvironment.isEmpty() ? QStringLiteral("~/.postgresql/root.crt") : fromEnvironment;
}

// libpq's words read, with their own said left empty.
ConnectionFailure wordsOf(const QString& words, const Server& at);

}  // namespace

ConnectionFailure connectionFailure(const QString& words, const Server& at)
{
    // The cause is sought in the text as it came; the trimming below touches just the copy kept in
    // said.
    ConnectionFailure failure = wordsOf(words, at);
    // From where libpq's words start, without what Qt's driver adds after them.
    QString said = words.simplified();
    // Must come after simplified(), which turns a line break before the driver's words into the
    // single space this text begins with.
    said.remove(QLatin1String(" QPSQL: Unable to connect"));
    for (const char* start : {"connection to server", "could not translate host name"}) {
        const qsizetype from = said.indexOf(QLatin1String(start));
        // Position 0 needs no cut and -1 means the phrase is absent. A prefix of 12 characters
        // before the phrase gives 12, and the text is kept from there.
        if (from > 0) {
            said = said.mid(from);
            break;
        }
    }
    failure.said = said;
    return failure;
}

namespace {

// Narrow phrases must stay ahead of the broad ones that would also match them. A new cause goes
// before any test whose phrase its message contains.
ConnectionFailure wordsOf(const QString& words, const Server& at)
{
    const QString server = at.host + u':' + QString::number(at.port);
    // The name the server quotes is preferred to the configured one; with neither, a placeholder
    // stands for the session's account.
    const QString role = quoted(words, QStringLiteral("user"), at.user.isEmpty() ? QStringLiteral("(la de esta sesion)") : at.user);
    const QString database = quoted(words, QStringLiteral("database"), at.database);
    // Both helpers leave said empty for the caller to fill; they differ in the flag that tells
    // whether trying again is pointless.
    const auto lasting = [](const QString& text) { return ConnectionFailure{text, true, {}}; };
    const auto passing = [](const QString& text) { return ConnectionFailure{text, false, {}}; };

    // The encryption and the server's certificate.
    if (has(words, "does not support SSL"))
        return lasting(QStringLiteral("el servidor %1 no ofrece una conexion cifrada, y el programa no se conecta sin "
                                      "cifrar (ni le envia la clave) a un servidor por la red")
                           .arg(server));
    // Both parts are needed, since "does not exist" also ends the messages about a role or a
    // database tested further down.
    if (has(words, "root certificate file") && has(words, "does not exist"))
        return lasting(QStringLiteral("no hay con que verificar el certificado del servidor %1: escriba la ruta del "
                                      "certificado de la autoridad en la linea servidor de instalacion.ini (?ca=RUTA) o "
                                      "ponga ese certificado en ~/.postgresql/root.crt")
                           .arg(server));
    // This message also speaks of a certificate, so below the next test it would be reported as an
    // untrusted authority instead of a wrong name.
    if (has(words, "does not match host name"))
        return lasting(QStringLiteral("el certificado del servidor %1 no nombra al equipo %2 como esta escrito en la "
                                      "linea servidor: escriba en ella uno de los nombres del certificado (sus DNS: o "
                                      "IP:), que este equipo encuentre por el DNS de la oficina o por /etc/hosts; el "
                                      "programa no se conecta a un servidor que no puede comprobar")
                           .arg(server, at.host));
    // Takes whatever else mentions a certificate, which is why the two particular cases come
    // first.
    if (has(words, "certificate"))
        return lasting(QStringLiteral("el certificado del servidor %1 no se pudo verificar: no lo firma la autoridad "
                                      "de la instalacion (%2). Revise que ese archivo sea el certificado de la "
                                      "autoridad que firmo el del servidor, y que %3, el equipo de la linea servidor, "
                                      "sea el servidor de la instalacion y uno de los nombres de su certificado (DNS: o "
                                      "IP:); el programa no se conecta a un servidor que no puede comprobar")
                           .arg(server, authorityFile(at), at.host));

    // The server's own refusals: its accounts, its databases, its pg_hba.conf.
    if (has(words, "no pg_hba.conf entry"))
        return lasting(QStringLiteral("el servidor %1 no deja entrar desde este equipo a la cuenta %2 en la base de datos "
                                      "%3: falta en su pg_hba.conf la linea de esa base (hostssl %3 %2 RED_DE_LA_OFICINA "
                                      "scram-sha-256); agreguela y recargue PostgreSQL (systemctl reload postgresql)")
                           .arg(server, role, database));
    // The first arg call fills %1 to %3 together; each later one fills the lowest marker left, so
    // the port goes to %4 and the database to %5. Host srv, port 5432, database caja and account
    // ana give srv:5432:caja:ana:CLAVE, the field order of .pgpass.
    if (has(words, "password authentication failed"))
        return lasting(QStringLiteral("el servidor %1 no acepto la clave de la cuenta %2: revise en este equipo su linea de "
                                      "~/.pgpass (%3:%4:%5:%2:CLAVE, con chmod 600) o PGPASSWORD, y que la clave sea la "
                                      "que tiene esa cuenta en el servidor")
                           .arg(server, role, at.host)
                           .arg(at.port)
                           .arg(database));
    if (has(words, "no password supplied"))
        return lasting(QStringLiteral("el servidor %1 pide la clave de la cuenta %2 y este equipo no la tiene: escriba en "
                                      "~/.pgpass la linea %3:%4:%5:%2:CLAVE (con chmod 600) o use PGPASSWORD")
                           .arg(server, role, at.host)
                           .arg(at.port)
                           .arg(database));
    // The opening quote in the phrase asks for a named role, not just the word. This message names
    // the account after "role", not "user", so the name is read again here, with the earlier one
    // as fallback.
    if (has(words, "role \"") && has(words, "does not exist"))
        return lasting(QStringLiteral("la cuenta (rol) %2 no existe en el servidor %1: revise el nombre escrito antes de "
                                      "la @ en la linea servidor, o cree la cuenta (createuser --pwprompt %2)")
                           .arg(server, quoted(words, QStringLiteral("role"), role)));
    if (has(words, "database \"") && has(words, "does not exist"))
        return lasting(QStringLiteral("la base de datos %2 no existe en el servidor %1: revise el nombre escrito despues "
                                      "de la / en la linea servidor, o cree la base (createdb --owner DUEÑO %2)")
                           .arg(server, database));

    // A server that does not answer, or not yet.
    if (has(words, "could not translate host name") || has(words, "Name or service not known") ||
        has(words, "Temporary failure in name resolution"))
        return passing(QStringLiteral("este equipo no encuentra al equipo %1 escrito en la linea servidor: ese nombre "
                                      "debe llevar al servidor por el DNS de la oficina o por una linea de /etc/hosts "
                                      "(su IP y el nombre)")
                           .arg(at.host));
    // From here on the causes may clear without a change of settings, so they are marked as
    // passing.
    if (has(words, "Connection refused"))
        return passing(QStringLiteral("el servidor %1 no acepta conexiones: revise que PostgreSQL este en marcha en ese "
                                      "equipo, que escuche en la red de la oficina en ese puerto (listen_addresses) y "
                                      "que ningun cortafuegos lo impida")
                           .arg(server));
    if (has(words, "timeout expired") || has(words, "No route to host") || has(words, "Network is unreachable"))
        return passing(QStringLiteral("el servidor %1 no responde: revise que este encendido y que este equipo llegue a "
                                      "el por la red de la oficina")
                           .arg(server));
    // Here the server did answer, but it takes no sessions while it starts or stops.
    if (has(words, "the database system is starting up") || has(words, "the database system is shutting down"))
        return passing(QStringLiteral("el servidor %1 esta arrancando o deteniendose; intente de nuevo en un momento")
                           .arg(server));
    // An unknown cause gives empty words and lasting false, so it counts as worth retrying; the
    // caller still adds the original text.
    return {};
}

}  // namespace

}  // namespace Db

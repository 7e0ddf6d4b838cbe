/*
 * Turns the command line into options, runs the commands that make, move or upgrade an
 * installation or grant access to it, and otherwise starts the login window and the event loop.
 * Options are checked once, in the parser, and the commands rely on that. They return 0 or 1 as
 * exit code, with failures worded on the error output. A normal start resets the process state,
 * prepares the login's data, waits for the caller's hook and then shows the window.
 */
#include "app/startup.h"

#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/server_access.h"
#include "data/server_move.h"
#include "forms/dialogs.h"
#include "forms/forms.h"
#include "shell/login.h"
#include "shell/param_file.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <exception>

namespace {
// Message boxes for a program nobody watches: the text goes to the error output and
// the default button answers.
class AutoAnswerService : public MessageService {
public:
    int msgbox(const QString& text, int buttons, const QString& title) override
    {
        (void)title;
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return Msg::defaultAnswer(buttons);
    }
    // Nobody is there to type, so the answer is none at all, not the offered default text.
    std::optional<QString> inputbox(const QString& prompt, const QString& title, const QString& defaultText,
                                    bool password) override
    {
        (void)title;
        (void)defaultText;
        (void)password;
        std::fprintf(stderr, "%s\n", prompt.toUtf8().constData());
        std::fflush(stderr);
        return std::nullopt;
    }
};

// Waits for the login window's first paint, prints the time since the start and
// ends the program.
class StartTimer : public QObject {
public:
    explicit StartTimer(const QElapsedTimer& since) : since_(since) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The time is taken when the paint event arrives, before the window handles it. done_
        // keeps a second paint from printing again, and the exit waits for the next turn of the
        // loop so that this event is still delivered.
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            std::printf("ventana de ingreso mostrada en %lld ms\n", static_cast<long long>(since_.elapsed()));
            std::fflush(stdout);
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A reference: the timer must outlive this object, as it does in main, whose frame stays open
    // while runProgram runs.
    const QElapsedTimer& since_;
    bool done_ = false;
};

bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows)
        if (w->isVisible()) return true;
    return false;
}

// Windows closed before the event loop runs are deleted here, not leaked.
void deleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
}  // namespace

StartOptions parseStartOptions(const QStringList& args, const QString& currentFolder)
{
    StartOptions o;
    o.folder = currentFolder;
    for (int i = 1; i < args.size(); ++i) {
        // An option that takes a value needs one argument more. As the last word it matches no
        // branch but the final one: a closing "--dir" is reported as an unknown option. The value
        // is taken as it stands, even when it begins with two dashes.
        if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            o.folder = args[++i];
        } else if (args[i] == QLatin1String("--crear")) {
            o.createInstallation = true;
        } else if (args[i] == QLatin1String("--tienda")) {
            o.shop = true;
        } else if (args[i] == QLatin1String("--punto-de-venta")) {
            // A point of sale is a shop's.
            o.shop = true;
            o.pointOfSale = true;
        } else if (args[i] == QLatin1String("--medir-arranque")) {
            o.measureStart = true;
        } else if (args[i] == QLatin1String("--migrar")) {
            o.migrate = true;
        } else if (args[i] == QLatin1String("--actualizar")) {
            o.upgrade = true;
        } else if (args[i] == QLatin1String("--dar-acceso") && i + 1 < args.size()) {
            o.grantRole = args[++i];
        } else if (args[i] == QLatin1String("--servidor") && i + 1 < args.size()) {
            o.server = args[++i];
            QString why;
            if (!Db::parseServer(o.server, &why)) o.error = why;
        } else {
            // Reading goes on after an error, so with several the last one is told.
            o.error = QStringLiteral("opcion desconocida: ") + args[i];
        }
    }
    // From here on the first error found is kept: each check runs only while there is none.
    if (o.error.isEmpty() && o.migrate && (o.server.isEmpty() || o.createInstallation))
        o.error = QStringLiteral("--migrar copia una instalacion ya hecha: pide --servidor y no va con --crear");
    // --dar-acceso needs no mention here: with --servidor this check refuses the pair, and without
    // it the next one does.
    if (o.error.isEmpty() && o.upgrade && (o.createInstallation || o.migrate || !o.server.isEmpty()))
        o.error = QStringLiteral("--actualizar pone al dia una instalacion ya hecha: no va con --crear, --migrar ni "
                                 "--servidor");
    if (o.error.isEmpty() && !o.grantRole.isEmpty() && (o.server.isEmpty() || o.createInstallation || o.migrate))
        o.error = QStringLiteral(
            "--dar-acceso da permisos en una instalacion ya hecha: pide --servidor (con el dueño "
            "de la instalacion) y no va con --crear ni --migrar");
    if (o.error.isEmpty() && !o.server.isEmpty() && !o.createInstallation && !o.migrate && o.grantRole.isEmpty())
        o.error = QStringLiteral(
            "--servidor solo sirve con --crear, --migrar o --dar-acceso: la instalacion ya hecha "
            "nombra su servidor en instalacion.ini");
    // --punto-de-venta sets shop too, so testing shop covers both options.
    if (o.error.isEmpty() && o.shop && !o.createInstallation)
        o.error = QStringLiteral("--tienda y --punto-de-venta solo sirven con --crear: la instalacion ya hecha "
                                 "se cambia en las lineas 14 y 9 de param.txt");
    // A relative folder counts from the process's current directory: started in /srv, "../datos/"
    // becomes "/datos".
    o.folder = QDir::cleanPath(QFileInfo(o.folder).absoluteFilePath());
    return o;
}

QString usageText()
{
    return QStringLiteral(
        "uso: mostrador [--dir CARPETA] [--crear [--tienda] [--punto-de-venta] "
        "[--servidor usuario@equipo:puerto/base]] [--migrar --servidor usuario@equipo:puerto/base] "
        "[--dar-acceso ROL --servidor dueño@equipo:puerto/base] [--actualizar] "
        "[--medir-arranque]");
}

int createInstallationCommand(const StartOptions& options)
{
    const QString& folder = options.folder;
    Installation::NewInstallation made;
    made.kind = options.shop ? Installation::Kind::Shop : Installation::Kind::Hotel;
    made.pointOfSale = options.pointOfSale;
    // Dereferenced without a test because the parser has already read this same text, and main
    // stops on its error before any command runs.
    if (!options.server.isEmpty()) made.server = *Db::parseServer(options.server);
    Outcome created;
    try {
        created = Installation::create(folder, made);
    } catch (const std::exception& e) {
        // A failure the creation does not word itself (a database error) is printed as it
        // came: nothing usable was made.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!created) {
        std::fprintf(stderr, "%s\n", created.messages.join(u'\n').toLocal8Bit().constData());
        return 1;
    }
    std::printf("Instalacion creada en %s\n", folder.toLocal8Bit().constData());
    if (made.server.isSet())
        std::printf("Bases de datos en el servidor %s\n", made.server.text().toLocal8Bit().constData());
    const char* kind = !options.shop         ? "hotel"
                       : options.pointOfSale ? "tienda con punto de venta"
                                             : "tienda";
    std::printf("Tipo de instalacion: %s\n", kind);
    std::printf("Anote estas claves: no se vuelven a mostrar (solo se guarda su hash).\n");
    std::printf("Usuario: %s  Clave: %s\n", made.adminUser.toLocal8Bit().constData(),
                made.adminPassword.toLocal8Bit().constData());
    std::printf("Clave maestra: %s\n", made.masterPassword.toLocal8Bit().constData());
    std::printf("Clave de reportes: %s\n", made.reportPassword.toLocal8Bit().constData());
    return 0;
}

int migrateInstallationCommand(const StartOptions& options)
{
    const ServerMove::Result moved = ServerMove::run(options.folder, *Db::parseServer(options.server));
    // The lines come out whether or not the move succeeded, and the flush puts them ahead of the
    // messages on the error output when both go to one place.
    for (const QString& line : moved.lines()) std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    if (!moved) {
        if (!moved.messages.isEmpty())
            std::fprintf(stderr, "%s\n", moved.messages.join(u'\n').toLocal8Bit().constData());
        return 1;
    }
    // The books are the server's now: the folder's database files and their daily copies
    // were moved, as they were, to the move's own subfolder.
    std::printf(
        "instalacion.ini de %s nombra ahora el servidor %s; los archivos .db de la carpeta y sus copias "
        "diarias se movieron, tal como estaban, a %s: guardela como copia, ningun equipo trabaja ya sobre "
        "ellos.\n",
        options.folder.toLocal8Bit().constData(), options.server.toLocal8Bit().constData(),
        QDir(options.folder).filePath(moved.movedTo).toLocal8Bit().constData());
    return 0;
}

int upgradeInstallationCommand(const StartOptions& options)
{
    const Installation::Settings settings = Installation::loadSettings(options.folder);
    QString why;
    // Three results are told apart: none, when the server cannot be read; one that is set; and one
    // that is not set, which takes the folder branch below.
    const std::optional<Db::Server> server = Installation::serverOf(settings, &why);
    if (!server) {
        std::fprintf(stderr, "El servidor de instalacion.ini no se puede leer: %s\n", why.toLocal8Bit().constData());
        return 1;
    }
    Db::setServer(*server);
    if (server->isSet()) {
        // On a server the settings are read there, once it is up to date: the upgrade
        // moves a folder's own into it (an earlier program kept them there), and what
        // stops it is told as it is, not as settings not found.
        g.ruta_datos = options.folder;
        Db::setDataFolder(options.folder);
    } else {
        // leer_param leaves the data folder in g.ruta_datos, which the server branch sets by
        // itself since it does not call it.
        const ParamOutcome param = leer_param(options.folder);
        if (!param) {
            std::fprintf(stderr, "%s\n", param.messages.join(u'\n').toLocal8Bit().constData());
            return 1;
        }
        Db::setDataFolder(g.ruta_datos);
    }
    try {
        // The list is complete before the first line is printed, so a DbError from the upgrade
        // leaves the lines unprinted and the text of the error alone comes out.
        for (const QString& line : Db::upgradeInstallation()) std::printf("%s\n", line.toLocal8Bit().constData());
    } catch (const DbError& e) {
        std::fprintf(stderr, "No se puso al dia la instalacion: %s.\n", e.detail.toLocal8Bit().constData());
        Db::closeAll();
        return 1;
    }
    Db::closeAll();
    std::printf("Todas las bases de datos estan en la version del programa.\n");
    return 0;
}

int grantAccessCommand(const StartOptions& options)
{
    // The server's text carries the owner, who connects; the role that receives access comes
    // apart, in grantRole.
    const Db::Server at = *Db::parseServer(options.server);
    Outcome granted;
    try {
        granted = ServerAccess::grant(at, options.grantRole);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    if (!granted) {
        std::fprintf(stderr, "%s\n", granted.messages.join(u'\n').toLocal8Bit().constData());
        return 1;
    }
    std::printf(
        "El rol %s lee y escribe los datos de la instalacion de %s, y nada mas: los equipos entran con el "
        "(servidor=%s@...), y el dueño solo para crear, migrar y poner al dia.\n",
        options.grantRole.toLocal8Bit().constData(), at.text().toLocal8Bit().constData(),
        options.grantRole.toLocal8Bit().constData());
    return 0;
}

void startProgram(const QString& folder, const std::function<void()>& beforeWindow)
{
    resetProcessState();
    g.carpeta_programa = folder;
    // The settings, the databases and the users are read first: the window's building
    // would only wait for the fonts' configuration meanwhile.
    Login::prepareAhead(folder);
    // The hook may be empty, and calling an empty std::function throws. It has to run before the
    // window is built, because main uses it to wait for the thread that reads the fonts.
    if (beforeWindow) beforeWindow();
    Forms::show(Win::frmpass);
}

int runProgram(const StartOptions& options, const QElapsedTimer& sinceStart, const std::function<void()>& beforeWindow)
{
    static AutoAnswerService autoAnswer;
    if (qEnvironmentVariable("MOSTRADOR_AUTO_ANSWER") == QLatin1String("1")) setMessageService(&autoAnswer);
    startProgram(options.folder, beforeWindow);
    // A request to end made before the event loop runs would be lost, and the
    // program would stay running with no window: end here instead.
    if (Forms::programEnded() || !anyWindowShown()) {
        deleteClosedWindows();
        // A code set by the program goes first. Without one, a start that ended the program gives
        // 1, and one that merely left no window gives 0.
        if (g.codigo_salida != 0) return g.codigo_salida;
        return Forms::programEnded() ? 1 : 0;
    }
    StartTimer timer(sinceStart);
    if (options.measureStart) {
        // Another window may be the visible one, and then the awaited paint of the login might
        // never come; the check ends the run instead of waiting.
        Form* login = Forms::loaded(Win::frmpass);
        if (!login || !login->isVisible()) {
            std::fprintf(stderr, "la ventana de ingreso no se mostro\n");
            return 1;
        }
        login->installEventFilter(&timer);
    }
    const int code = QApplication::exec();
    // The timer leaves the loop with the login still open, so the windows are unloaded and their
    // deferred deletions carried out here, with the loop no longer running.
    if (options.measureStart) {
        Forms::unloadAll();
        deleteClosedWindows();
    }
    // The code set by the program also wins over the loop's: with codigo_salida 3 and a loop
    // result of 0, the process ends with 3.
    return g.codigo_salida != 0 ? g.codigo_salida : code;
}

// A TZ that is already set and not empty is kept; an unset or empty one is pointed at the system's
// zone file. This changes the environment, so main calls it before starting a thread.
void pinLocalTimeZone()
{
    if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
}

#pragma once
// main() registers only the login window (registerFormsForStart; the rest of the table is
// written the first time a window it lacks is asked for, Forms::registerOnDemand) and
// reads the fonts' configuration on a thread of its own (SideThread) while the
// application connects to the display and the login prepares (Login::prepareAhead, taken
// by the window's load with Login::takePrepared).
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>

struct StartOptions {
    QString folder;                   // the installation folder (--dir), else the current folder
    bool createInstallation = false;  // --crear: make a new installation in the folder and stop
    bool shop = false;                // --tienda: with --crear, a shop's installation instead of a hotel's
    bool pointOfSale = false;         // --punto-de-venta: with --crear, a shop that starts as a point of sale
    bool measureStart = false;        // --medir-arranque: print the time to the login window and stop
    QString server;                   // --servidor usuario@equipo:puerto/base: with --crear or --migrar, the databases there
    bool migrate = false;             // --migrar: copy the folder's files into the server's empty database and stop
    bool upgrade = false;             // --actualizar: bring the installation's databases to the program's version and stop
    QString grantRole;                // --dar-acceso ROL: with --servidor, give a PC's role its rights there and stop
    QString error;
};

StartOptions parseStartOptions(const QStringList& args, const QString& currentFolder);

// The usage line printed with an option error.
QString usageText();

// The C library reads the system's time zone file again at every local time it works out
// when TZ is unset (it checks whether the file changed): the room board's opening alone
// read it about 150 times. Named once, the zone is read once. Call before any thread starts.
void pinLocalTimeZone();

// Makes a new installation (a hotel's, or a shop's as the options ask) and prints
// what the administrator needs to log in: the user, the generated passwords (shown
// this once: only their hashes are kept).
int createInstallationCommand(const StartOptions& options);

// Copies the installation of the folder (its SQLite files) into the server's empty
// database in one transaction, prints per table what it compared, and keeps the copy
// only when every table is equal (the folder's instalacion.ini then names the server).
// Returns 0 when kept, else 1: nothing was kept.
int migrateInstallationCommand(const StartOptions& options);
// mostrador --actualizar --dir CARPETA: every database of the installation in the folder
// (its files, or the server instalacion.ini names) brought to the program's version, as
// the owner of the server's databases does once after an update; prints a line a
// database. 0 when every one is at the version, else 1 with the reason.
int upgradeInstallationCommand(const StartOptions& options);

// Gives the PC role of --dar-acceso the rights a PC needs on the installation of
// --servidor (run by its owner): prints what it did, or why not. Returns 0 when done, else 1.
int grantAccessCommand(const StartOptions& options);

// Starts the program on an installation folder, its windows registered (registerAllForms,
// or registerFormsForStart): the login window opens first. The login's files are read
// before its window is built; `beforeWindow`, when given, runs in between (the start waits
// there for what it made ready on another thread meanwhile: the fonts' configuration).
void startProgram(const QString& folder, const std::function<void()>& beforeWindow = {});

// Starts the program, its windows registered, and runs it until it ends; returns the exit code: 1 when the
// start failed (its message was shown), else the event loop's. A start that ends
// or leaves nothing on screen returns at once instead of waiting in an event loop
// that nothing would ever end.
//
// With MOSTRADOR_AUTO_ANSWER=1 in the environment every message box is written to
// the error output and answered with its default button (input boxes are
// cancelled): for running the program unattended, as its start-up tests do.
// With --medir-arranque the program prints "ventana de ingreso mostrada en N ms"
// (counted from `sinceStart`) once the login window has been painted, and ends.
// `beforeWindow` as for startProgram.
int runProgram(const StartOptions& options, const QElapsedTimer& sinceStart,
               const std::function<void()>& beforeWindow = {});

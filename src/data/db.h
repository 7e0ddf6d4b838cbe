#pragma once
// Databases: the six databases of an installation (daz, red1, agenda, agenda1, base1,
// menu; databaseNames()), as SQLite files of the data folder (a rollback journal, never
// WAL) or, with a `servidor` line in instalacion.ini (Server), as six schemas of one
// PostgreSQL database (a station's GRABA.db stays a file of its own folder, openFile);
// each brought to the program's version by its own migrations at its first use, and
// made only by the installation (CreateMissing). No code above the data layer knows either engine:
// modules write SQLite's SQL with bound values (exec throws DbError naming step and
// table) and the dialect (data/sql_dialect.h) puts it in the server's words.
//
// One user action is one Transaction across every database it touches (joint: the daz
// connection with the others attached, or on a server on its search path), and what it
// decides on is read inside it, after the write lock is taken (BEGIN IMMEDIATE on the
// files; one advisory lock per database on a server). Nested guards are savepoints; on a
// server each statement inside a transaction also runs under a savepoint of its own, so
// a caught failure undoes only itself, as on the files. A link lost while COMMIT was on
// its way is asked about on a new connection (txid_status of the transaction's id), and
// a lost connection opens again in place at its next statement outside a transaction.
#include "base/db_error.h"

#include <QByteArrayView>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QSqlRecord;
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_result;

namespace Db {

// Sets up the SQLite library for this process, before any database is opened: its
// allocator keeps no memory statistics (nothing reads them), which spares every one of
// its allocations a process-wide lock; reading the schemas at start takes an eighth
// less. Its page caches start empty rather than with a block of pages each. Call first
// thing in main(); later it changes nothing.
void configureLibrary();

// The folder every database lives in. Set once at login; changing it closes
// every open connection.
void setDataFolder(const QString& folder);
QString dataFolder();

// The PostgreSQL server an installation's databases live on, for several PCs; when
// none is set, they are the SQLite files of the data folder. On a server the six
// databases are six schemas of one server database ("daz", "red1", ...), a name
// qualified with a database's name (`red1.almacen`) is that schema's table, and the
// statements the modules write are put in the server's words by the dialect
// (data/sql_dialect.h). The password is never part of it: libpq reads it from the
// PostgreSQL password file (PGPASSFILE or ~/.pgpass) or PGPASSWORD.
//
// The connection is encrypted and the server verified (libpq's sslmode=verify-full): the
// server's certificate must be signed by the authority of `ca` when given, else by the
// one in libpq's own place (PGSSLROOTCERT, or ~/.postgresql/root.crt), and name the host
// as written. A server that offers no encryption, or whose certificate does not verify,
// is refused before the password is sent. Only a server on this same machine (127.0.0.1,
// ::1 or localhost), which no network reaches, may be reached unencrypted, when the
// setting says so (`plain`).
struct Server {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString ca;          // the authority's certificate file; empty: libpq's own place
    bool plain = false;  // this same machine's server, reached unencrypted
    bool isSet() const { return !database.isEmpty(); }
    // "usuario@host:puerto/base", with "?ca=RUTA" and "?tls=no" (joined by "&") when
    // set, as parseServer reads it.
    QString text() const;
    bool operator==(const Server&) const = default;
};
// Reads "usuario@host:puerto/base" (the user and the port may be left out), then
// optionally "?ca=RUTA" (an absolute path) and "?tls=no" (only for 127.0.0.1, ::1 or
// localhost), joined by "&"; nothing, with the reason in `why`, when it is not one. A
// password in it is refused.
std::optional<Server> parseServer(const QString& text, QString* why = nullptr);
// The server of the databases from now on (an empty one: the data folder's files).
// Changing it closes every open connection.
void setServer(const Server& server);
const Server& server();
// Whether a connection is one to the server.
bool isServer(const QSqlDatabase& db);
// Makes, in the server's empty database, the schema of every database of an
// installation with its tables, views, triggers and the rows its migrations write, in
// one transaction. Throws DbError (step "crear") when the database is not empty.
void createOnServer();
// A database of the server made, as a copy of `templateName` when one is named, or
// dropped; on a connection to the server's "postgres" database. Names are letters,
// digits and "_" only.
void createServerDatabase(const Server& at, const QString& name, const QString& templateName = {});
void dropServerDatabase(const Server& at, const QString& name);
// Another connection to a database of the installation on the server, under its own
// name: a second PC in one process, or a thread's own. Closed with Db::close.
QSqlDatabase openOnServer(const QString& dbName, const QString& connectionName);

// How long a PC and the server wait on each other, on every connection to the server.
// A PC whose network stalls or that loses its power in the middle of a save must neither
// keep every other PC's save out (its transaction holds the installation's write lock),
// nor wait for an answer forever itself:
// - The server ends a transaction that sends nothing for `idleInTransactionMs` (20 s), and
//   with it the connection: a PC that stopped answering between two statements frees the
//   write lock and its rows 20 s after its last one. A save sends its statements back to
//   back (nothing modal waits while a transaction is open), so no save is that idle.
// - The server cancels a statement past `statementMs` (60 s). The longest writes (a
//   100,000-product import, the month book) run as many short statements of a few
//   milliseconds each, and a statement waits for another PC's lock 10 s at most: the
//   bound is only met by a statement that would never end.
// - This PC takes the link as lost when a reply does not come within `replyMs` (75 s): the
//   server answers every statement within `statementMs`, with its result or its
//   cancellation, so past it and a margin the answer is not coming. The save then ends
//   with the message of the lost connection, within `replyMs` of its last round trip: the
//   reply to a COMMIT is awaited `connectS` less, since its commit is then asked about on
//   a new connection (see Transaction), which takes `connectS` at most; a round trip that
//   began the transaction is not sent again once its reply did not come.
// - A new connection is made within `connectS` (10 s) or given up.
// - A PC stalled in the middle of a round trip (its program stopped, or its network holds
//   its bytes with its link still up) has the server waiting on it `active`, where neither
//   bound above applies and no probe fails, while its transaction holds the write lock.
//   A save that waited on that lock past its wait ends the holder's session once the
//   server shows it waiting on its PC for `stalledWriterMs` (10 s), and waits again: the
//   other PCs save within about twice the busy wait of any stall.
// - Both ends of the link probe it once it has been silent `keepaliveIdleS` (10 s), every
//   `keepaliveIntervalS` (5 s), and give it up after `keepaliveCount` (3) probes without
//   an answer; data unacknowledged for `tcpUserTimeoutMs` (25 s) gives it up too. A PC
//   whose network went, or that lost its power, is given up by the server, and a
//   server that can no longer be reached by the PC, within about 25 s.
struct LinkBounds {
    int idleInTransactionMs = 20000;
    int statementMs = 60000;
    int replyMs = 75000;
    int keepaliveIdleS = 10;
    int keepaliveIntervalS = 5;
    int keepaliveCount = 3;
    int tcpUserTimeoutMs = 25000;
    int connectS = 10;
    int stalledWriterMs = 10000;
};
// The bounds of the connections to the server opened from now on (tests shorten them).
void setLinkBounds(const LinkBounds& bounds);
const LinkBounds& linkBounds();

// "daz" -> <data folder>/daz.db
QString pathOf(const QString& dbName);
bool exists(const QString& dbName);

// The connection of a database of the data folder, opened (and migrated) at its
// first use. A file that is missing or empty throws DbError (step "abrir", table
// the database's name) unless a CreateMissing guard is alive: only the installation
// makes databases, so a lost red1.db is reported instead of silently re-created
// empty. A file that is not a database throws the same way.
QSqlDatabase get(const QString& dbName);

// Reads the schema of a database of the data folder as get() reads it at its opening (the
// same DbError when it cannot be) on an SQLite handle of the calling thread's own, and
// closes it again: for a thread that checks files while another thread works with its own
// connections. It brings nothing to the program's version: get() does, at the file's
// first use. A missing or empty file throws; none is made.
void check(const QString& dbName);
// While one lives, Db::get creates the databases it does not find (the
// installation's creation of a new data folder). Restores the previous setting
// when it leaves scope.
class CreateMissing {
public:
    explicit CreateMissing(bool allow = true);
    ~CreateMissing();
    CreateMissing(const CreateMissing&) = delete;
    CreateMissing& operator=(const CreateMissing&) = delete;

private:
    bool previous_;
};
// How long a connection opened from now on waits for another PC's lock before
// its statement fails with DbError::busy (10 s unless changed; tests shorten it).
void setBusyTimeoutMs(int ms);
int busyTimeoutMs();
// Opens a database file outside the data folder (a station's GRABA.db, an
// earlier installation) under its own connection name, migrating it with the
// schema of `schemaName` (none when it is empty). Creates a missing file. On a server,
// the path of one of the data folder's databases opens another connection to that
// database on the server (a second PC in one process).
QSqlDatabase openFile(const QString& path, const QString& connectionName, const QString& schemaName);
// The databases of an installation, in the data folder: the login opens each, and
// only these may be attached by joint().
const QStringList& databaseNames();
// An action that writes several databases of the data folder runs on one
// connection: `primary`'s, with each of `others` attached under its own name
// ("red1", "agenda"...). One Transaction on it is one atomic commit across every
// file it touches (rollback journal, so SQLite commits attached files together).
// Tables whose name only one database has may be named bare; a name two databases
// share (`almacen`, `consulta1`, `contactos`, `proveedores`) is qualified with the
// database's name. Call it before the transaction begins (attaching cannot happen
// inside one).
QSqlDatabase joint(const QString& primary, const QStringList& others);
// How many transactions are open now on the connections of this thread (a
// connection belongs to the thread that opened it). Nothing modal (a message, a
// question) may wait while it is not zero.
int openTransactions();
void close(const QString& connectionName);
void closeAll();

// Applies the pending migrations of `schemaName`, counted in PRAGMA user_version,
// in one write transaction that reads the version itself: two programs opening a
// new file at once both succeed, and the file gets one set of tables.
void migrate(QSqlDatabase db, const QString& schemaName);
void migrate(QSqlDatabase db, const std::vector<const char*>& steps, const QString& label);
int schemaVersion(QSqlDatabase db);
// Brings every database of the installation (the data folder's files, or the server's) to
// the program's version, as their first opening does, and says what it did: a line a
// database ("daz: de la version 17 a la 19, copia daz-version-17.db"; "red1: ya en la
// version 13"). Throws DbError as the opening (step "version": another version, a user who
// cannot change the tables).
QStringList upgradeInstallation();

// Runs a script of several statements.
void runScript(QSqlDatabase db, const QString& sql, const QString& table = {});

// Runs one statement with bound parameters; throws DbError on failure.
QSqlQuery exec(QSqlDatabase db, const QString& sql, const QVariantList& params = {}, const QString& table = {});
// First column of the first row, or an invalid QVariant when there is no row.
QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& params = {}, const QString& table = {});
// A result's value as the files hand it over. The server hands a NULL over typed as its
// column (which Qt turns into "0" as text) and a whole number that is not negative as an
// unsigned one; the files, as a null text and a signed number.
QVariant valueAt(const QSqlQuery& q, int column);
// The names of the columns of `sql`'s result as the files give them: on the server (which
// folds bare names to small letters), as the statement writes them (a star's, as its table
// or view names them).
QStringList columnNames(QSqlDatabase db, const QString& sql, const QSqlRecord& record);
bool tableExists(QSqlDatabase db, const QString& table);
// A value of a query's row (or of a row it handed over) as text: NULL is an empty text
// on both engines. The server's driver hands a NULL number over as a typed null whose
// toString() is "0"; the files' driver as a null text. Anything else as toString().
QString text(const QSqlQuery& q, int column);
QString text(const QSqlQuery& q, const QString& column);
QString text(const QSqlRecord& r, int column);
QString text(const QSqlRecord& r, const QString& column);
// On an installation whose databases are on a PostgreSQL server the data folder holds no
// copy of them: the server's backups are made with pg_dump by whoever keeps the server.
// The message every backup entry shows there instead of copying (nothing is copied or
// restored); nothing on an installation of the folder's files.
std::optional<QString> serverBackupMessage();

// A temporary copy of the connection's table `table` (its columns, keys and defaults),
// made once per connection: it shadows the shared one, so what this program stages
// there no other PC sees. DbError when the database has no such table.
void scratchCopy(QSqlDatabase db, const QString& table);

// The texts of the cells of a statement's rows, read column by column. A listing
// repeats a few values down a column (a store, a unit, a zero, a room's state): a cell
// equal to one of the last values read from its column shares that text instead of
// making it again. NULL is a null string, a whole number its digits, a real as `realText`
// writes it, a text or a blob its bytes as UTF-8 (a text this program stored reads the
// same as through the Qt driver, which reads it as UTF-16).
class CellTexts {
public:
    using RealText = QString (*)(double);
    explicit CellTexts(RealText realText) : realText_(realText) {}
    QString text(sqlite3_stmt* st, int column);
    // A cell of a server result, known by its column's type and its text there.
    QString text(const pg_result* r, int row, int column);

private:
    struct Cell {
        int type = -1;
        qint64 whole = 0;
        double real = 0;
        QByteArray bytes;
        QString text;
    };
    struct Column {
        std::array<Cell, 4> recent;
        int next = 0;  // the one a new value takes
    };
    // The column's cell that a new value takes.
    Cell& fresh(int column);

    std::vector<Column> columns_;
    RealText realText_;
};

// How readText reads: the values bound to its `?` (as exec binds them), how a real
// number is written (by default as QVariant::toString writes it), and where the
// column names go (also when no row comes).
struct TextRead {
    QVariantList params;
    CellTexts::RealText realText = nullptr;
    QStringList* columns = nullptr;
};

// One row of readText: its values as text, each as QSqlQuery's value would turn
// into text (QVariant::toString), NULL as a null string.
class TextRow {
public:
    int count() const;
    bool isNull(int column) const;
    // Whether the value is stored as a whole or a real number.
    bool isNumber(int column) const;
    QString text(int column) const;
    // A text (or blob) value's bytes as stored, valid until the next row; for a column that
    // is neither null nor a number.
    QByteArrayView utf8(int column) const;
    // The value at one look: null, a number (whole or real) or a text's bytes (valid
    // until the next row), for reads that keep every cell.
    struct Value {
        enum Kind { Null, Number, Text } kind = Null;
        double number = 0;
        QByteArrayView bytes;
    };
    Value value(int column) const;
    // The value as QSqlQuery's value would turn into a number (QVariant::toDouble).
    double number(int column) const;

private:
    friend void readText(QSqlDatabase, const QString&, const QString&, const TextRead&,
                         const std::function<void(const TextRow&)>&);
    TextRow(sqlite3_stmt* statement, CellTexts* texts) : statement_(statement), texts_(texts) {}
    // A row of the server's result.
    TextRow(const pg_result* result, CellTexts* texts) : texts_(texts), result_(result) {}
    bool serverNumber(int column) const;
    double serverReal(int column) const;

    sqlite3_stmt* statement_ = nullptr;
    CellTexts* texts_ = nullptr;
    const pg_result* result_ = nullptr;
    int row_ = 0;
};

// Runs a read straight on SQLite and hands over each row as text, without a QVariant
// per value: for the large reads a window waits on (the room board's live rows, the
// product search). Throws DbError as exec.
void readText(QSqlDatabase db, const QString& sql, const QString& table, const TextRead& how,
              const std::function<void(const TextRow&)>& each);
inline void readText(QSqlDatabase db, const QString& sql, const QString& table,
                     const std::function<void(const TextRow&)>& each)
{
    readText(db, sql, table, {}, each);
}

// For the modules that step SQLite statements themselves (a save's prepared statements,
// large reads): the handle of an open connection of this layer (nullptr when it is not
// open), a value bound as the Qt connection binds it (a null, a null text included, as
// NULL; whole numbers and truth values as integers; reals as reals; anything else as its
// text), whether a result code means another connection held the lock or the file could
// not grow (its disk is full), and the failure of a step on the handle `h` with its code
// and words, saying either (a full disk names the folder of h's file).
sqlite3* sqliteHandle(QSqlDatabase db);
int bindValue(sqlite3_stmt* st, int index, const QVariant& v);
bool isBusyCode(int code);
bool isFullCode(int code);
DbError fileError(sqlite3* h, int code, const QString& step, const QString& table, const QString& words);

// LIKE patterns for `LIKE ? ESCAPE '\'`: the "*" and "?" wildcards a user types
// become "%" and "_", and every other character matches itself.
QString likeFromWildcards(const QString& pattern);
// A prefix search: the text matched literally, followed by "%".
QString likePrefix(const QString& text);
// A text as a NOCASE column compares it: ASCII letters in lower case, every other
// character as it is. Two texts with the same key are one value to such a column.
QString nocaseKey(const QString& text);

// Copies a whole database with SQLite's online backup. Returns an empty string on
// success, else the reason.
QString backupTo(QSqlDatabase source, const QString& destinationPath);

// Raised by another thread, it stops a long piece of file work below at its next step.
using StopFlag = std::atomic<bool>;
// The copy of a database file and its integrity check, each on an SQLite connection of
// its own that is no Qt connection: they run on any thread. The copy reads the source
// in one read transaction (a consistent copy, as other PCs see it) and writes it a few
// megabytes at a time; `stop` raised, it ends at the next step and says so.
QString backupFile(const QString& sourcePath, const QString& destinationPath, const StopFlag* stop = nullptr);
// The first problem SQLite's integrity check finds in the database file at `path`
// (pages, their links, the indexes against their tables), or nothing when it is sound;
// `stop` raised, the check ends and says so (a problem too: it did not pass).
QString integrityProblem(const QString& path, const StopFlag* stop = nullptr);
// The database files `sources` copied into the new files `destinations` (one each, in the
// same order; none may exist yet), all as they were at one moment: one connection holds a
// read lock on every source before it copies any, so no save of another PC lands in one
// copy and not in another. Each copy then passes SQLite's integrity check. Empty on
// success, else the reason naming the file (backup_copy.cpp); copies left by a failure are
// the caller's to remove.
QString backupTogether(const QStringList& sources, const QStringList& destinations, const StopFlag* stop = nullptr);

}  // namespace Db

// All or nothing: commits when told, rolls back when it leaves scope otherwise.
// Nested guards on one connection become savepoints of the outer transaction.
// The outer one takes the write lock at once (BEGIN IMMEDIATE): when another PC
// keeps it past the busy timeout the constructor throws DbError with `busy` set.
// On a server, a statement that lost to another PC (a lock held past the wait, a
// deadlock) or to the link dooms the transaction even when its caller caught the
// failure: the commit throws that error and the transaction rolls back whole. A
// connection lost while its commit was on its way (the link broke, in whatever words, or
// the reply did not come within Db::LinkBounds::replyMs) is asked about afterwards on a new
// one: a commit the server made returns as made, one it did not make throws `lost`,
// and when the server cannot say, the error has `unknown` set too. The writes still
// queued on the connection (Db::Cached::later) go to the server with the COMMIT, in its
// round trip; a rollback forgets them. A connection that
// was lost opens again at its next statement outside a transaction.
class Transaction {
public:
    // How long the outer transaction waits for another PC's locks.
    enum class Wait {
        UpToTimeout,  // the connection's busy timeout
        // Not at all, while the transaction lives: for writes that may simply be
        // left for later (a timer's), which must never keep the screen waiting.
        // Another PC's lock makes the constructor, a statement or the commit throw
        // DbError with `busy` set at once.
        Never,
    };
    // When the outer transaction begins on the server. On the files it always begins at once.
    enum class Begin {
        AtOnce,  // the constructor takes the write lock (and throws when it cannot)
        // With the transaction's first statement, in its round trip (a save, whose first
        // read can wait as well): BEGIN and the write lock cost no round trip of their own,
        // and a lock held past the wait throws at that statement. Only with
        // Wait::UpToTimeout, on a transaction whose statements all go through Db::exec and
        // Db::Cached.
        WithFirstStatement,
    };
    explicit Transaction(QSqlDatabase db, Wait wait = Wait::UpToTimeout, Begin begin = Begin::AtOnce);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    void restoreWait();

    QSqlDatabase db_;
    int level_ = 0;
    bool done_ = false;
    int restoreWaitMs_ = -1;  // the busy timeout to give back, when Wait::Never changed it
};

// The schemas the program knows, by name: "daz", "red1", "agenda" (also agenda1),
// "base1", "GRABA", "menu". Each is an ordered list of migration scripts.
const std::vector<const char*>& schemaMigrations(const QString& schemaName);

#pragma once
// Inside the data layer only: a connection to a database of the server, under its own
// connection name, reaching `schemas` (then the program's schema) by bare names.
#include "data/db.h"
#include "data/shared_settings.h"

#include <functional>
#include <memory>
#include <optional>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace Db::detail {

// How a value's type stores as a number: a real, a whole number (truth values too), or not
// at all.
enum class NumberKind { None, Whole, Real };
NumberKind numberKind(const QVariant& v);

// `sql` with each `?` outside quotes replaced, in turn, by what `next` gives.
QString withMarksReplaced(const QString& sql, const std::function<QString()>& next);
QSqlDatabase openServer(const Server& at, const QString& conn, const QString& database, const QStringList& schemas);

// Why the server database of `pg` cannot take an installation (it has one, or any
// table); empty when it is empty.
QString whyNotEmpty(QSqlDatabase pg);
// The schemas of every database of an installation, as createOnServer makes them, inside
// the caller's transaction on `pg`. Throws DbError (step "crear") when the database is
// not empty.
void createSchemas(QSqlDatabase pg);

// While one lives, the server's reply on `conn` is awaited Db::linkBounds().replyMs at
// most. Past it the link is shut: the wait it is in (libpq's, or the driver's, which has no
// bound of its own) ends at once with the connection lost, and the failure's words say
// that the server did not answer in time. Made around every round trip on the server.
class ReplyWatch {
public:
    explicit ReplyWatch(PGconn* conn);
    // Awaited `ms` at most instead.
    ReplyWatch(PGconn* conn, int ms);
    ~ReplyWatch();
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

private:
    struct Armed;
    PGconn* conn_;
    int ms_ = 0;
    std::unique_ptr<Armed> armed_;
};

// How long the reply to a COMMIT is awaited: the bound less the time its asking about on a
// new connection may take (see Db::LinkBounds).
int commitReplyMs();
// Whether the last reply awaited on `conn` did not come within its bound (and its link was
// shut for it), not yet said by a failure's words.
bool unanswered(PGconn* conn);

// The libpq connection under a server connection; null for any other.
PGconn* serverHandle(const QSqlDatabase& db);
// A statement the server refused (its SQLSTATE `state` and its words), or one whose
// connection is gone, as every statement's failure on the server reads (and counts: a
// lost link opens again, a transaction that lost a statement is refused at its commit).
DbError serverError(const QSqlDatabase& db, PGconn* conn, const QString& step, const QString& table, const QString& state,
                    const QString& words, const QString& sql);

// Inside a transaction every statement on the server runs under a savepoint of its own,
// opened before it and released in the round trip of the next one (see Db::exec). A
// statement the statement cache sends keeps to the same guard: whether the connection is
// in a transaction, whether the last statement's savepoint is still open (taking it: the
// caller releases it), and marking its own left open once it stood.
bool inTransaction(const QString& conn);
// Whether the connection's link to the server was lost (it opens again at its next
// statement outside a transaction).
bool linkLost(const QString& conn);
bool takeStatementMark(const QString& conn);
void markStatement(const QString& conn);

// An outer transaction on the server that waits for its locks (Transaction::Wait::UpToTimeout)
// begins with its first statement: BEGIN, its wait and its write locks, and the reading of
// the transaction's id (which a commit lost on its way is asked about by), go in that
// statement's round trip. What the connection still has to send first; null when nothing.
struct Beginning {
    std::vector<QByteArray> statements;  // the last one reads the transaction's id
    std::vector<int> writeLocks;         // the keys of the write locks it waits for
    QString table;                       // what a failure of it names
    QString sql;                         // as a failure shows it
};
const Beginning* beginning(const QString& conn);
// The beginning stood: the transaction's id.
void begun(const QString& conn, qint64 xid);
// It was sent and failed, or it is given up (the transaction ends before any statement).
void dropBeginning(const QString& conn);
// Sends the beginning through the driver, a statement at a time: for a connection on which
// the driver still reads a result row by row.
void beginThroughDriver(QSqlDatabase db);
// A connection lost in the round trip that carried its transaction's beginning lost nothing:
// it opens again in place (as outside a transaction) for that round trip to be sent once more.
// Throws DbError with `lost` set while the server cannot be reached.
void reopenToBegin(QSqlDatabase& db);
// A failure that left the transaction of the server broken (its beginning or a queued write
// failed): every statement after it but the rollback throws that same failure, and so does
// the commit.
void doomWhole(const QSqlDatabase& db, const DbError& e);
// Throws the failure that broke the connection's transaction, if one did.
void throwIfBroken(const QString& conn);
// The round trip that carried the transaction's beginning lost its wait for the write lock
// and was rolled back: it is sent once more, the failure it met forgotten.
void beginAgain(const QString& conn);

// The writes queued on a connection (Db::Cached::later), sent with its next statement that
// needs an answer, or with the commit.
bool hasQueued(const QString& conn);
// Sends what waits on the connection (its beginning, its queued writes) in one round trip
// of its own; throws a failure as that statement's DbError. `beginningOnly` sends only the
// beginning.
void flushQueued(QSqlDatabase db, bool beginningOnly = false);
// Forgets the queued writes (the transaction rolls back, or back to a savepoint, which every
// write still queued came after).
void dropQueued(const QString& conn);
// The outer transaction's COMMIT, with the writes still queued, in one round trip. A failure
// is thrown as its DbError: a queued write's own, or the commit's (step "ejecutar", no
// table; `lost` when the server did not answer it).
void commitQueued(QSqlDatabase db);

// A statement's text in the server's words (see Db::exec), its `?` numbered $1, $2, ...
QString serverStatement(QSqlDatabase db, const QString& sql);
// A bound value as the server takes it in text form (a truth value as 1 or 0, a real in
// its shortest exact digits); nullopt for NULL. `binary` is set for bytes, sent as they are.
std::optional<QByteArray> serverParameter(const QVariant& v, bool* binary);

// One statement run on the server through libpq in one round trip, not kept prepared (a
// read readText runs once), inside a transaction under its own savepoint as Db::exec runs
// it; its whole result, for the caller to PQclear. Throws DbError.
PGresult* runOnce(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table);
// How a column of a server result reads: by its type, a whole number, a real (numeric
// too), a truth value, bytes or a text; a cell's text as a real (a truth value as 1 or 0).
enum class ServerType { Whole, Real, Truth, Bytes, Text };
ServerType serverType(const PGresult* r, int column);
double realOf(const char* cell);

// The statements the statement cache prepared on the connection are gone with it.
void forgetPrepared(const QString& conn);

// The server functions every schema relies on, as this program writes them: made again
// (in one transaction of their own) when the server database holds another program's,
// so an installation made by an earlier program gets the functions its statements now
// use. Once per server database and process; throws DbError (step "abrir") when they
// cannot be made again (a user who does not own them). A database of the earlier layout is
// upgraded first (upgradeServer), when it is the current server's.
void refreshServerFunctions(QSqlDatabase pg);
// Before anything is read on a server database, the first opening looks at whose the
// installation's objects are and refuses one another role made (DbError, step "abrir").
// The table that holds the versions: mostrador_sistema's, or public's in a database of
// the earlier layout whose functions have not moved yet.
QString checkServerOwners(QSqlDatabase pg);

// ---- versions --------------------------------------------------------------------------

// The refusal of a database (`database` as the message names it) at `version`, above the
// program's `latest`: a newer program made it, and this one would write it by older rules.
DbError newerVersion(const QString& database, int version, int latest);
// Where the copy of the database file at `path` is kept before its upgrade from
// `version`: beside it, named by that version ("daz-version-18.db"; "-2" and on when an
// earlier attempt left one; a file there with no table, what a cut copy of an earlier
// program left, is no copy and its name is taken again).
QString versionCopyPath(const QString& path, int version);
// The name the copy of the file at `path` from `version` is written under until it is
// whole: beside it, "daz-version-18.db.parcial".
QString versionCopyWorkPath(const QString& path, int version);
// Keeps the copy of the database file at `path` (at `version`) as `copy`: written under its
// work name (made afresh over what a cut left there), checked (SQLite's integrity check,
// the same tables, indexes, views, triggers and version) and only then renamed to `copy`
// in one step, so that `copy` never holds a partial copy. Empty on success, else the
// reason (nothing is left under `copy` nor under the work name).
QString keepVersionCopy(const QString& path, int version, const QString& copy);
// Brings every database of the installation on the server below the program's version to
// it, in one transaction of its own that holds the write lock of every database: each
// database's rows are taken into a scratch file at their version, the same migrations the
// files get run there, and its schema is made again from it as a new installation's is
// (its tables, columns and their written names, indexes, views, triggers), with its rows
// and the rights its users had on it. A database of the earlier layout (the program's
// objects and the citext type in `public`) has every schema made anew so, the program's
// objects and the type made in the program's schema, and the roles that used its
// databases get what a PC's role gets there. When daz's settings table holds nothing (a
// program before it kept them in the folder), the settings of the data folder's files go
// into it in the same transaction. Refused (DbError step "version", nothing changed) when a
// database is newer than the program, when the connection's user does not own the
// databases, when the citext type is another role's to move, or when there is no folder's
// param.txt for the settings: the message names who must run what, and where. A database
// already at the version (another PC upgraded it meanwhile) is left alone. Returns a line
// per database brought up ("daz: de la version 17 a la 19").
QStringList upgradeServer(const Server& at);
// The settings of a folder (Installation::folderValues) into the server's table of daz, on
// `pg` (a connection of no schema's own) inside the caller's transaction: --migrar's and
// the upgrade's move of them. Throws DbError.
void writeFolderSettings(QSqlDatabase pg, const SharedSettings::Values& values);
// The schema of database `name` made anew at `version`, as the first `version`
// migrations leave it, with their rows, inside the caller's transaction: an installation as
// an earlier program made it.
void makeSchemaAt(QSqlDatabase pg, const QString& name, int version);
}  // namespace Db::detail

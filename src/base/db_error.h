#pragma once
// The one error type of the data layer: the failing step, the table it touched and the
// database's own words. It is kept here, below the layers that report it, so that an Outcome
// (base/outcome.h) turns it into its Spanish message without knowing a database.
#include <QString>
#include <stdexcept>

class DbError : public std::runtime_error {
public:
    DbError(QString step, QString table, QString detail, bool busy = false);
    QString step;
    QString table;
    QString detail;     // the database's words and the statement: for the error log, never for a message box
    bool busy = false;  // another PC held the database past the wait
    bool lost = false;  // the server cut the connection: its open transaction is gone whole
    // The connection was lost while the server committed, and whether the commit stood
    // could not be learnt from the server afterwards: the save may or may not be there.
    bool unknown = false;
    // On the server, when another PC's transaction holds what this one waited for: within
    // how many seconds the server ends that transaction (and frees what it holds) if that PC
    // stopped answering (Db::LinkBounds::idleInTransactionMs); 0 when no such bound holds.
    int freedWithinS = 0;
    // The server was refused for a reason whoever runs the installation must mend (its
    // connection could not be encrypted and verified), in Spanish: every message says it.
    QString refusal;
    // The disk under the database is full (or the file reached its bound): which disk, in
    // Spanish ("el disco de la carpeta /datos", "el disco del servidor equipo:5432");
    // empty for any other failure.
    // The database wrote nothing of the transaction that met it.
    QString diskFull;
    // The failure is the connection's or its disk's (another PC held the database, the link
    // failed, the disk is full), not the statement's: its message is dbFailureMessage's,
    // which names its cause and no table.
    bool ofTheConnection() const { return busy || lost || !refusal.isEmpty() || !diskFull.isEmpty(); }
};

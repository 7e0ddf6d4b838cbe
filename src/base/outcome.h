#pragma once
// What an action of the logic reports to the window that asked for it: whether it
// was done, the messages that say why not (or what went wrong), and the notices to
// show after it. Modules return an Outcome (or a struct derived from it that adds
// the action's own results); windows show it once the save is over, never while a
// transaction is open.
#include <QString>
#include <QStringList>

class DbError;

struct Outcome {
    bool ok = true;
    QStringList messages;  // why it was not done, shown first; empty when it was done
    QStringList notices;   // shown after, in order, whether or not it was done

    explicit operator bool() const { return ok; }

    // Marks the action as not done, with the message that says why.
    Outcome& fail(const QString& message)
    {
        ok = false;
        if (!message.isEmpty()) messages << message;
        return *this;
    }
    Outcome& notice(const QString& text)
    {
        notices << text;
        return *this;
    }
    // A save the database refused: its details go to the error log, and the
    // message says what was not saved (dbFailureMessage).
    Outcome& failSave(const DbError& error, const QString& what);
    // A read the database refused: its details go to the error log, and the message says
    // what could not be read (dbReadFailureMessage).
    Outcome& failRead(const DbError& error, const QString& what, const QString& table = {});
    // Every message and notice, in the order a window shows them.
    QStringList texts() const { return messages + notices; }

    static Outcome done() { return {}; }
    static Outcome refused(const QString& message) { return Outcome{}.fail(message); }
};

// The Spanish message of a save that failed in the database. `what` says what
// could not be saved ("la salida de la habitacion 101"); the message says that
// nothing was saved, except when the link to the server failed during the commit and
// the server could not tell whether it was made: then it says so, and to look before
// typing it again. A database busy on another PC, a lost link, or a full disk (naming
// where: the data folder, or the server) says so instead of naming a table.
QString dbFailureMessage(const DbError& error, const QString& what);

// The Spanish message of a read that failed in the database. `what` says what could not be
// read ("la lista de movimientos"); the message names the table the database named, else
// `table`, or says that another PC is busy with the database, or that its disk is full.
QString dbReadFailureMessage(const DbError& error, const QString& what, const QString& table = {});

#pragma once
// The client record: adding, changing, finding and deleting clients of `clientes`, by
// the five values of the client editor or, on the client card (Card), box by box.
// A new client's number is taken inside the insert's own transaction, so two
// stations adding at once never share one; a client that documents still name is
// never deleted. This is the one home of the client record: every window that keeps a
// client goes through it.
#include "base/outcome.h"
#include "forms/headings.h"
#include "partners/parties.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace Clients {

// The Spanish headings of the clients' columns: every grid that lists clients heads them so.
const Headings& headings();

// The five values the client editor keeps, stored as typed.
struct Fields {
    QString nombre;
    QString clifono;
    QString clidire;
    QString cliruc;
    QString clidifa;
};

// The number given to the new client.
using AddOutcome = Parties::SaveOutcome;

// The number the next client takes (the largest plus one); read it inside the transaction
// of the insert that uses it.
qint64 nextNumber(QSqlDatabase db);

// Adds a client with the next number (the largest plus one). Refused with "El cliente
// ya existe" when a client has that name (letter case ignored); an empty name is
// stored as one blank.
AddOutcome add(const Fields& fields);
// The same on `db`, inside the caller's transaction where it has one (the insert is
// then a savepoint of it, and the number is read there).
AddOutcome add(QSqlDatabase db, const Fields& fields);
// Changes the client of that number (its name included). Refused with "El cliente
// no existe" when no client has the number.
Outcome update(qint64 id, const Fields& fields);
// Deletes the client of that number unless documents, instalments or stock
// movements refer to it; `doneText` is the notice of a deletion.
Outcome remove(qint64 id, const QString& doneText);
// Whether anything of the business still refers to the client.
bool isReferenced(qint64 id);

std::optional<Fields> find(qint64 id);

// Rows for the client list: the column names, then one row per client.
struct Listing {
    QStringList columns;
    QList<QVariantList> rows;
};
// Every client by name, with its district.
Listing listAll();
// The clients whose name holds `piece` anywhere (letter case ignored), by name,
// without the district.
Listing search(const QString& piece);

// ---- The client card: the row box by box ------------------------------------------

namespace Card {
constexpr int kBoxes = 17;
constexpr int kDni = 12, kCreditLine = 13, kSold = 14, kBalance = 15;
// The client numbers whose name begins with `namePrefix` (all for ""), in the
// table's order.
QList<qint64> idsByName(const QString& namePrefix);
// The clients of exactly that name (letter case ignored, as the name column compares).
QList<qint64> idsByNameEqual(const QString& name);
// The client numbers whose tax number begins with `prefix`, by name.
QList<qint64> idsByRuc(const QString& prefix);
// Box k shows the column at position k + 1 of the client row.
QStringList read(qint64 id);
// The boxes as they are saved: the four number boxes cleaned up, the balance
// recomputed first when the credit line's text changes.
QStringList cleaned(QStringList boxes);
// The credit line minus the amount sold, as plain number text.
QString balance(const QString& creditLine, const QString& sold);
// Refused with "debe escribir el nombre del cliente" for an empty name and "EL
// CLIENTE YA EXISTE" for a name a client has; numbered as the largest plus one.
AddOutcome add(const QStringList& boxes);
Outcome update(qint64 id, const QStringList& boxes);
Outcome remove(qint64 id);
QString msgNameRequired();
QString msgExists();
}  // namespace Card

}  // namespace Clients

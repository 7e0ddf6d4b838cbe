#pragma once
// The client record: adding, changing, finding and deleting clients of `clientes`.
// A new client's number is taken inside the insert's own transaction, so two
// stations adding at once never share one; a client that documents still name is
// never deleted.
#include "common/outcome.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace Clients {

// The five values the client editor keeps, stored as typed.
struct Fields {
    QString nombre;
    QString clifono;
    QString clidire;
    QString cliruc;
    QString clidifa;
};

struct AddOutcome : Outcome {
    qint64 id = 0;  // the number given to the new client
};

// The number the next client takes (the largest plus one); read it inside the transaction
// of the insert that uses it.
qint64 nextNumber(QSqlDatabase db);

// Adds a client with the next number (the largest plus one). Refused with "El cliente
// ya existe" when a client has that name (letter case ignored); an empty name is
// stored as one blank.
AddOutcome add(const Fields& fields);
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

}  // namespace Clients

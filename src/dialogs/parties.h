#pragma once
// The business partners of the main database as the pick lists and the two record
// editors see them: the names a list shows and the record a choice hands over, and
// the supplier and client records kept box by box.
#include "common/outcome.h"
#include "catalog/purchase_line.h"
#include "dialogs/party_pick.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Parties {

// ---- Pick lists ------------------------------------------------------------------

// The listed column of every row of the kind's source (clientes, proveedores,
// vendedores, consul_artic), in the source's order; a row without a name gives "".
QStringList names(PartyKind kind);
// The first row whose name equals `text`: exactly (letter case and blanks count) for
// people, as the database compares text for products. Empty columns give empty text.
std::optional<PartyPick> find(PartyKind kind, const QString& text);

QString msgEmptyTable();  // "SE DETECTO REGISTROS VACIOS"

// ---- Record editors ---------------------------------------------------------------

// The result of adding a record: the number it was given.
struct SaveOutcome : Outcome {
    qint64 id = 0;
};

// A text as a number the way the boxes are cleaned up: the number the text begins
// with (digits with an optional decimal point), else 0, as plain number text.
QString numberText(const QString& text);

namespace Supplier {
constexpr int kBoxes = 23;
// The column each box keeps, box 0 first.
const QStringList& columns();
// Every supplier number, in the table's order.
QList<qint64> ids();
// The boxes' texts of a supplier; empty when it no longer exists.
QStringList read(qint64 id);
// Adds a supplier with its own number, given inside the insert's transaction.
SaveOutcome add(const QStringList& boxes);
Outcome update(qint64 id, const QStringList& boxes);
Outcome remove(qint64 id);
}  // namespace Supplier

namespace Client {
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
SaveOutcome add(const QStringList& boxes);
Outcome update(qint64 id, const QStringList& boxes);
Outcome remove(qint64 id);
QString msgNameRequired();
QString msgExists();
}  // namespace Client

// ---- The product search for purchases ----------------------------------------------

// A listing: its SQL with "?" placeholders and the values bound to them.
struct Listing {
    QString sql;
    QVariantList params;
};
// Every row of consulta_para_ventas (one per product, store and use) whose name
// begins with `text`, by name; the columns in the view's order.
Listing productsByName(const QString& text);

// Positions of that listing's columns that the search reads.
enum ProductColumn {
    ColCode = 0,
    ColName = 3,
    ColPackages = 4,
    ColStore = 7,
    ColUse = 8,
    ColPurchasePrice = 17,
    ColPurchaseCurrency = 18,
    ColLooseUnits = 19,
};
// The purchase line of a row of that listing (its cells' texts, by position): in
// whole packages at the purchase price, or in loose units keeping the line's price.
PurchasePick purchasePickOf(const QStringList& cells, bool looseUnits);

}  // namespace Parties

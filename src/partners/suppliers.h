#pragma once
// The suppliers of the main database, kept on the supplier card (Card) box by box: a
// supplier that purchases or market prices still name is never deleted. This is the one
// home of the supplier record: every window that keeps a supplier goes through it.
#include "base/outcome.h"
#include "forms/headings.h"
#include "partners/parties.h"

#include <QList>
#include <QStringList>

namespace Suppliers {

// Deletes the supplier of that code unless purchases or quoted prices refer to it.
Outcome remove(qint64 id);

// The Spanish headings of the suppliers' columns, the card's own fields named as its boxes
// are: every grid that lists suppliers heads them so.
const Headings& headings();

// ---- The supplier card: the row box by box ----------------------------------------

namespace Card {
constexpr int kBoxes = 23;
QString msgDiscountNotNumber();
// The column each box keeps, box 0 first.
const QStringList& columns();
// Every supplier number, in the table's order.
QList<qint64> ids();
// The boxes' texts of a supplier; empty when it no longer exists.
QStringList read(qint64 id);
// Adds a supplier with its own number, given inside the insert's transaction. A discount
// that is no number is refused with msgDiscountNotNumber and nothing is written.
Parties::SaveOutcome add(const QStringList& boxes);
Outcome update(qint64 id, const QStringList& boxes);
}  // namespace Card

}  // namespace Suppliers

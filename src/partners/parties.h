#pragma once
// The business partners of the main database as the pick lists see them: the names a
// list shows and the record a choice hands over; and what the client and supplier
// cards (partners/clients.h, partners/suppliers.h) share to keep a record box by box.
#include "base/outcome.h"
#include "partners/party_pick.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace Parties {

// ---- Pick lists ------------------------------------------------------------------

// The listed column of every row of the kind's source (clientes, proveedores,
// vendedores, consul_artic), in the source's order; a row without a name gives "".
QStringList names(PartyKind kind);
// A page of a pick list: each row's key and listed column, and where the page ended
// (the last row's values in the list's order: the next page starts after them).
struct NamePage {
    std::vector<std::pair<QString, QString>> rows;
    QVariantList end;  // empty: before the first row
};
// A page of the rows whose name begins with `typed` (every row when it is empty), by name
// and then by key, the rows without a name first: up to `count` of them after `after` (a
// page's end). Each page is read on the index of the names beside the keys.
NamePage names(PartyKind kind, const QString& typed, const QVariantList& after, int count);
// The first row whose name equals `text`: exactly (letter case and blanks count) for
// people, as the database compares text for products. Empty columns give empty text.
std::optional<PartyPick> find(PartyKind kind, const QString& text);
// Every row's key and listed column, in the source's order: a list that tells two rows
// of one name apart.
std::vector<std::pair<QString, QString>> keyedNames(PartyKind kind);
// A page of that list: the rows whose name begins with `typed` (every row when it is
// empty), in the source's order (a view's, by name and then by key), up to `count` of
// them after `after` (a page's end), read on the keys' index.
NamePage keyedNames(PartyKind kind, const QString& typed, const QVariantList& after, int count);
// The row whose key is `id`; none when it no longer exists. With `db`, read on that
// connection (inside the caller's transaction).
std::optional<PartyPick> findById(PartyKind kind, const QString& id);
std::optional<PartyPick> findById(QSqlDatabase db, PartyKind kind, const QString& id);

QString msgEmptyTable();  // "SE DETECTO REGISTROS VACIOS"

// ---- Record cards ----------------------------------------------------------------

// The result of adding a record: the number it was given.
struct SaveOutcome : Outcome {
    qint64 id = 0;
};

// A text as a number the way the boxes are cleaned up: the number the text begins
// with (digits with an optional decimal point), else 0, as plain number text.
QString numberText(const QString& text);

// The columns of a table in its column order.
QStringList columnsOf(QSqlDatabase db, const QString& table);
// The texts of `columns` of the row whose `key` is `id`; empty when it no longer exists.
QStringList readBoxes(const QString& table, const QString& key, qint64 id, const QStringList& columns);
// An empty box stores empty text, never Null.
QString stored(const QString& typed);
// "c1 = ?, c2 = ?, ..." for an UPDATE of those columns.
QString assignments(const QStringList& columns);
// The first column of every row of the query, as numbers.
QList<qint64> idList(QSqlQuery q);

}  // namespace Parties

#pragma once
// The services offered (`servicio`) and what the service dialogs make of them: the list
// they show, the total of a quantity at a price, the log of services recorded outside a
// document (`servicio1`) and the line a service becomes in a document's line editor.
// No widgets.
//
// The services table is read by position: column 0 a code, column 1 the name, column 2
// the unit price.
#include "base/outcome.h"
#include "catalog/service_line.h"
#include "office/petty_cash.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Services {

using PettyCash::Cents;

// The positions of a listed service.
enum Column { Code = 0, Name = 1, Price = 2 };

// The services as the dialogs list them: the column names and the rows' cell texts, in
// the table's stored order (its own row key is not shown).
struct Listing {
    QStringList columns;
    QVector<QStringList> rows;
};
// Throws DbError.
Listing offered(QSqlDatabase db);

// Enter in "Cantidad": the quantity times the unit price, to the cent; an empty box
// counts 0. Refused, naming the box, when a box holds no amount.
struct TotalOutcome : Outcome {
    Cents total = 0;
};
TotalOutcome workOutTotal(const QString& quantity, const QString& price);

// A date as the dialogs' date boxes show it: "dd/mm/yyyy".
QString dateText(const QDate& day);

// A service recorded in the log, as the picker's boxes hold it.
struct LogEntry {
    QString fecha;     // the date box, stored as shown
    QString servicio;  // the name chosen in the list
    QString cantidad;
    QString precio;
    QString importe;  // the total shown: must be quantity x price as they stand
};
// Appends the service to `servicio1`. Refused with a message, nothing written, when no
// service is chosen, the quantity is not above zero, the price is no amount, or the
// total is not the one the quantity and the price give now. Throws DbError.
Outcome log(QSqlDatabase db, const LogEntry& e);

QString msgChooseService();  // no service chosen in the list
QString msgNoPrice();        // "debe poner un precio"
// The taker that asked for the service was closed before the service was handed over.
QString msgTakerGone();

// The line a service picked from the list becomes: the row's code and listed unit price
// (whatever the price box says), the chosen name and the typed quantity, in soles, in
// `store`, of the kind that skips the stock check.
ServiceLineFields pickedLine(const QStringList& row, const QString& name, const QString& quantity,
                             const QString& store);

// The typed services: every name entered ends with "*"; the whole text is the
// description and its first ten characters the serial number, at one price, quantity 1,
// under the code "HAB".
QString typedCode();
QString withTypedName(const QString& names, const QString& name);
ServiceLineFields typedLine(const QString& names, const QString& price, const QString& store);

}  // namespace Services

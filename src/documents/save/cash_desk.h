#pragma once
// The cash desk's own work on its saved sales: a billed document called back by its
// type and number, showing its stored customer, lines, state and totals (the figures
// the bill was saved with, so a reopened bill shows what was charged); and its
// annulment, which puts the lines' stock back, marks the header "anulado", removes
// the sale's movement-log rows and takes its cash-book income out again, all in one
// transaction that reads the stored state inside it, so a second press (or another
// cash desk) finds the document annulled and is refused.
#include "base/outcome.h"
#include "documents/model/document.h"

#include <QDate>
#include <QSqlDatabase>

namespace CashDesk {

// What an opened document shows besides its lines.
struct Opened : Outcome {
    Documents::DocumentState doc;  // customer name, type, number, date and the lines
    QString estado;                // the stored state
    Documents::Cents subtotal = 0, tax = 0, total = 0;  // as stored
};

// "El documento no existe", "No existen productos en este documento".
QString missingMessage();
QString noLinesMessage();

// The stored document `number` of `type` that the cash desk saved (the order and paint
// windows store the same one-letter codes: their documents are not the cash desk's to
// open or annul, "El documento no existe").
Opened open(QSqlDatabase db, Documents::DocType type, qint64 number);

// "¿Desea anular ... ?": asked first, No being the default answer.
QString annulQuestion(Documents::DocType type, qint64 number);
// "No puede realizar esta operacion porque El documento ya esta anulado"
QString alreadyAnnulledMessage();
// "Operacion terminada"
QString annulledNotice();

struct AnnulInput {
    Documents::DocType type = Documents::DocType::Boleta;
    qint64 number = 0;
    QString store;               // cod_local_predefinido: the store the stock goes back to
    bool noStockControl = false;  // sin_control_stock 1: the sale moved no stock
    QDate date;                  // the day of the annulment, for the cash book
};

// Annuls the stored document in one transaction. Refused, with nothing written, when
// the document is not stored or is already annulled (its state read inside the
// transaction, letter case ignored).
Outcome annul(QSqlDatabase db, const AnnulInput& in);

}  // namespace CashDesk

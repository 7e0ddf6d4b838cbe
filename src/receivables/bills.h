#pragma once
// The portfolio of bills of exchange (`credito`): its listings, the edit of a bill's
// state, the letter laid out at the stored print positions and the rows of the
// due-date notice.
#include "base/outcome.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace Bills {

// The listing's columns, in the order every listing selects them.
struct Column {
    QString field;
    QString header;  // empty: the field's own name
    int width;       // twips; 0 leaves the grid's default, 2 hides a column code still reads
};
const std::vector<Column>& columns();
enum Col {
    kIdCred = 0,
    kRefGirador = 1,
    kFecha1 = 2,
    kMoneda = 3,
    kMonto = 4,
    kValorFactura = 5,
    kEstado = 6,
    kNumUnico = 7,
    kBanco = 8,
    kFecha2 = 9,
    kDistrito = 10,
    kFechaNum1 = 11,
    kVencidas = 12,
    kEstPago = 13,
    kNroDoc = 14,
    kCliente = 15,
    kTipoDoc = 16,
    kIdCliente = 17,
};

// A listing: one row of texts per bill, as the grid shows them.
using Rows = QList<QStringList>;

// The pending bills, newest first: the list the window opens on and returns to.
Rows pendingNewestFirst(QSqlDatabase db);
// The bills of a document number, newest first, whatever the document's type.
Rows byDocument(QSqlDatabase db, qint64 nroDoc);
// The bills of one document, newest first: its number under any of `typeCodes` (the
// codes its type is stored under), never another document's of that number.
Rows byTypedDocument(QSqlDatabase db, const QStringList& typeCodes, qint64 nroDoc);
// The bills whose client name begins with `prefix`, earliest due date first.
Rows byClient(QSqlDatabase db, const QString& prefix);

enum class Filter { Pending, Overdue, DueSoon, All };
// The filtered lists: pending (no order), pending and due before `today`, pending by
// due date, and every bill.
Rows filtered(QSqlDatabase db, Filter filter, const QDate& today);

// The sum of the amounts of a listing, as the window shows it ("350.5").
QString amountSum(const Rows& rows);
// A day as the window's date box shows it: "dd - mm - yyyy".
QString dayText(const QDate& day);

QString msgNoBillsForDocument();
QString msgSaved();
QString msgNoBillSelected();

// Saves the state, the payment state and the bank's number of one bill: only these
// three fields are written.
Outcome saveState(QSqlDatabase db, qint64 idCred, const QString& estado, const QString& estpago,
                  const QString& numunico);

// The letter: each field's text at its stored position (print layout 2).
struct PlacedText {
    QString key;
    double x = 0;
    double y = 0;
    QString text;
    bool operator==(const PlacedText&) const = default;
};
struct Letter : Outcome {
    QList<PlacedText> placed;  // in printing order
    QString amountText;        // the amount as the bill holds it
    QString words;             // the amount in words
};
// Lays out the letter of one bill from the bill, its client, the drawer's name and
// the print positions. Refused, with nothing laid out, when the bill, its client or
// a position is missing or the amount cannot be spelled.
Letter letter(QSqlDatabase db, qint64 idCred, const QString& drawerName);
// The name of whoever draws the bills: `nombre_girador` of the installation settings.
QString drawerName(const QString& installationFolder);

// The due-date notice: one scratch row per listed bill, each with its own client's
// tax number, address and phone and the seller of its own invoice. The invoice of
// the selected bill must exist; nothing is written otherwise.
Outcome writeNotice(QSqlDatabase db, const Rows& listed, int selected);
QString msgNoInvoice(const QString& nroDoc);
// The report the notice runs over the scratch rows.
inline QString noticeReport() { return QStringLiteral("\\impaviso.RPT"); }

}  // namespace Bills

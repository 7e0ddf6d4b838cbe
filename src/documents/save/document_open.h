#pragma once
// Reading a stored document back into a fresh DocumentState, for the window of the
// member that saved it: its header (customer, seller, date, currency, payment terms,
// stock book, guide and order numbers, state), its lines and, in the remission-guide
// window, the guide's own fields. The codes are the ones the member writes (its
// profile), the number is 64-bit, every value a bound parameter. Reads only.
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/save/header_writer.h"
#include "documents/windows/document_opener.h"

#include <QSqlDatabase>

namespace DocumentOpen {

struct Opened : Outcome {
    // The document as the window shows it: every line stands saved, the header is
    // locked and `stored` names it. A Null field is empty.
    Documents::DocumentState doc;
    QString state;        // estado
    QString guideNumber;  // nro_guia
    QString orderNumber;  // nro_orden
    HeaderWriter::Terms terms = HeaderWriter::Terms::Contado;
    QString handOver;  // "entrega a:" of a cash sale (forma_pago), empty when none
    QString bank;      // banco
    int termDays = 0;  // the term in days of a credit sale that gives one
    // The discount on the whole document, apart from the lines' own (the header keeps
    // both together), and the freight.
    Documents::Cents documentDiscount = 0;
    Documents::Cents freight = 0;
    // The sub-total, tax and total the header keeps, where a header was read.
    std::optional<Documents::StoredTotals> figures;
    // The remission guide's own fields.
    QString deliveryForm;         // forma_entrega
    QString invoiceNumber;        // nro_fac: the document the guide goes with
    QString invoiceCode;          // that document's type code (LinkedDocuments::guideSaleCodeSql)
    bool linesOfInvoice = false;  // the guide stores no lines: these are its document's
};

// The document of `profile`'s window stored as `key`. "El documento no existe" when
// it is not stored; "No existen productos en este documento" when its header has no
// lines. A window that stores no header for the type (the supplies issue) opens its
// lines alone. The remission-guide window opens the guide by its own number (doc_gr),
// with its own lines, or else the lines of the sales document it was written for.
Opened open(QSqlDatabase db, const Documents::DocWindowProfile& profile, const Documents::DocKey& key);

QString msgNotFound();
QString msgNoLines();
// A number box that holds no document number.
QString msgBadNumber(const QString& typed);

}  // namespace DocumentOpen

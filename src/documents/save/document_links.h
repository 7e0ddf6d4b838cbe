#pragma once
// Hand-overs between document windows. A window that turns its document into an
// invoice hands the sales window the document's number and the codes it is stored
// under (`SalesWindow::invoiceFrom`); a window that shows an invoice opens its
// remission guide in the guide window (`GuideWindow::openGuideFor`). Each receiving
// window implements its interface; nobody writes another window's boxes.
//
// `LinkedDocuments` reads a stored document back for such a hand-over: its customer
// and its lines, by the exact key it was handed.
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"

#include <QSqlDatabase>
#include <optional>

namespace Documents {

// A stored document, by where and under which codes it is stored.
struct LinkedNumbers {
    DocType type = DocType::Guia;
    HeaderTable table = HeaderTable::DocVenta;  // the table of its header
    QString headerCode;                         // tipo_doc of the header
    QString lineCode;                           // tipo_doc of its lines in det_doc_venta
    qint64 number = 0;
    const DocWindowProfile* profile = nullptr;  // the window that stored it
    QString owner;  // the window tag its doc_venta header keeps (DocWindowProfile::ownerTag)
};
// The key of a document of `profile`'s window.
LinkedNumbers linkedNumbers(const DocWindowProfile& profile, DocType type, qint64 number);

class SalesWindow {
public:
    // Sets the window up as a new invoice with the handed document's customer and
    // lines. Not ok, with the message, when that document is not found (nothing
    // changes then).
    virtual Outcome invoiceFrom(const LinkedNumbers& linked) = 0;

protected:
    ~SalesWindow() = default;
};

// A stored document copied into a document window to be worked on there (a register's
// copy of a listed document): what the copy carries, read from the document's stored
// rows. The copy is a new document: its number, date and figures are the receiving
// window's own, and its save books a sale of its own.
struct CopiedDocument {
    DocType type = DocType::Factura;  // what was copied; the window keeps its own type
    qint64 number = 0;                // what was copied, for messages
    Customer customer;
    Seller seller;
    Currency currency = Currency::Soles;
    std::vector<Line> lines;
};

class DocumentCopyTarget {
public:
    // Sets the window up as a new, unsaved document of the type it shows, with the
    // copy's customer, seller, currency and lines, and shows it. Not ok when the
    // user keeps the unsaved document the window holds (nothing changes then).
    virtual Outcome takeCopy(const CopiedDocument& copy) = 0;

protected:
    ~DocumentCopyTarget() = default;
};

class GuideWindow {
public:
    // Shows the sale stored as `sale` (an invoice or a receipt: its customer and lines)
    // as the goods of remission guide `guideNo` (its own stored guide, saved again under
    // its number; 0: the guide number the sale holds), with the order number. Not ok,
    // with the message, when the sale's type takes no guide or the sale is not found;
    // not ok and silent when the user keeps the unsaved lines the window holds.
    virtual Outcome openGuideFor(const LinkedNumbers& sale, qint64 guideNo, const QString& orderNo) = 0;

protected:
    ~GuideWindow() = default;
};

namespace LinkedDocuments {

struct Loaded : Outcome {
    Customer customer;
    std::vector<Line> lines;
    Currency currency = Currency::Soles;
    std::optional<qint64> guideNumber;  // the header's nro_guia, when it holds one
    QString orderNumber;                // the header's nro_orden
};
// The document's header, customer and lines. "El documento no existe" when neither
// header nor lines are stored under the key, or when its header is another window's; "No existen productos en este
// documento" when it has no lines.
Loaded load(QSqlDatabase db, const LinkedNumbers& key);

// How the goods of stored remission guide `guideNo` are delivered; no value when
// that guide (code "GR") is not stored.
std::optional<QString> deliveryForm(QSqlDatabase db, qint64 guideNo);

// The type code of the sales document a stored remission guide goes with, as an SQL
// expression over its doc_gr row, named `g`: the code the guide keeps (tipo_fac), else,
// for a guide stored before it kept one, the code of the sale of its number that names
// it as its guide, else an invoice's ("FA"). In capitals, to compare with the codes of
// a type (salesHeaderCodes).
QString guideSaleCodeSql();

// The stored remission guide written for the sale of `saleType` numbered `saleNumber`
// (an invoice or a receipt): guide `proposed` when it is that sale's, else the first
// guide that names the sale, by its number and its type (a guide of Boleta 1 is never
// Factura 1's). No value when the sale has no guide yet: a new guide takes its number
// when it is saved, and never replaces another document's guide that holds the number
// the sale shows.
std::optional<qint64> guideOf(QSqlDatabase db, DocType saleType, qint64 saleNumber, std::optional<qint64> proposed);

// Whether a remission guide goes with a document of `type`: an invoice or a receipt.
bool takesGuide(DocType type);

QString msgNotFound();
QString msgNoLines();
QString msgGuideNotFound();
// "Una Proforma no lleva guía de remisión ...": a guide asked for a type that takes none.
QString msgTakesNoGuide(DocType type);

}  // namespace LinkedDocuments

}  // namespace Documents

#pragma once
// The earlier bookkeeping a document window keeps as procedures no control raises:
// each one, pressed by its name, is one user action over the document on screen (its
// lines not saved yet): one transaction, the refusals read inside it, its writer,
// the commit, and the message after it. A failure rolls everything back and names
// the table, as the window's save does; nothing is left pending for the next press.
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/save/earlier_writers.h"

#include <QSqlDatabase>
#include <QString>

namespace EarlierActions {

// Which codes a member's earlier writers store for a type name: the one-letter set,
// the two-letter set, or the cash desk's shorter lists (one letter, fewer names).
enum class Codes { OneLetter, TwoLetter, CashDesk };

// The eight earlier writers, each a procedure of every member.
enum class Writer {
    Kardex,       // graba_kardex: `kardex` rows, every type but Proforma coded
    Kardex3,      // graba_kardex3: `kardex` rows, only Factura and Boleta coded
    Kardex2,      // graba_kardex2: plain line rows in det_doc_venta
    Store,        // graba_almacen: stock issue rows
    Receivable,   // graba_cuentas_cobrar
    Accumulated,  // graba_clientes: the customer's accumulated purchases
    NewClient,    // adicionar_clientes
    Receipt,      // graba_boleta
};

// The name the member registers the writer under ("graba_kardex", ...).
QString handlerName(Writer writer);
// Every writer, in the order above.
const std::vector<Writer>& allWriters();

// The type names the writer knows in a member of `codes`, in the order it tests them,
// with the set it writes. Kardex2 (its codes are the line writer's), Store, Accumulated,
// NewClient and Receipt write no code: an empty list.
EarlierWriters::TypeNames typesOf(Writer writer, Codes codes);

// What the window hands over for one press.
struct Request {
    Writer writer = Writer::Kardex;
    Codes codes = Codes::OneLetter;
    const Documents::DocWindowProfile* profile = nullptr;
    EarlierWriters::Document document;       // the lines not saved yet
    std::optional<Documents::DocType> type;  // the type chosen; none when the list shows no type
    QString store;                           // cod_local_predefinido
    QString user;                            // nombre_usuario
    Totals::Decimal exchangeRate;            // the day's rate: soles per dollar
    bool saved = false;                      // the document stands saved, lines and all
};

// "Las lineas de este documento ya estan grabadas ...": graba_kardex2 on a document
// whose lines stand in det_doc_venta already.
QString linesStoredMessage();
// "El documento no esta grabado ...": graba_kardex2 on a document not saved yet, whose
// save will store its lines (written now, they would stand twice).
QString notSavedMessage();

// Runs one press: refused (nothing written, the message) or done (the notice of what
// was written); a writer's failure: not ok, "Transaccion interrumpida en la tabla : "
// and its table, everything rolled back.
Outcome run(QSqlDatabase db, const Request& request);

}  // namespace EarlierActions

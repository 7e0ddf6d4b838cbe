/*
 * Carries out one press of an earlier writer: run() opens a transaction, branches on the request's
 * writer, lets EarlierWriters or LineWriter put the rows in, commits, and only then hands the
 * notice to the outcome. Refusals return before the commit with their own message, while a DbError
 * thrown by a writer lands in one handler at the end. The code set chosen by the member becomes,
 * through typesOf(), the list of type names that the kardex and receivable writers may code. Plain
 * document lines are the strictest case, since they need a saved document and no rows already
 * standing under its number.
 */
#include "documents/save/earlier_actions.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "documents/save/line_writer.h"
#include "documents/save/save_plan.h"

using namespace Documents;
using EarlierWriters::TypeNames;

namespace EarlierActions {

namespace {

// The cash desk has no code set of its own: everything but TwoLetter maps to the one-letter set,
// and only the name lists in typesOf() set the cash desk apart.
EarlierWriters::CodeSet setOf(Codes codes)
{
    return codes == Codes::TwoLetter ? EarlierWriters::CodeSet::TwoLetter : EarlierWriters::CodeSet::OneLetter;
}

// What the action is called in the message of a database that refused it.
QString whatOf(Writer writer)
{
    // The switch has no default, so a compiler that checks enum switches can point out a writer
    // added without a name here. The empty return after it only serves a value outside the enum.
    switch (writer) {
        case Writer::Kardex:
        case Writer::Kardex3:
            return QStringLiteral("el kardex del documento");
        case Writer::Kardex2:
            return QStringLiteral("las lineas del documento");
        case Writer::Store:
            return QStringLiteral("la salida de almacen del documento");
        case Writer::Receivable:
            return QStringLiteral("la cuenta por cobrar del documento");
        case Writer::Accumulated:
            return QStringLiteral("las compras acumuladas del cliente");
        case Writer::NewClient:
            return QStringLiteral("el cliente nuevo");
        case Writer::Receipt:
            return QStringLiteral("la boleta del documento");
    }
    return {};
}

// The det_doc_venta codes a document of `type` may stand under: the two sets of
// its own and, for a type the plain rows write no code for, none.
bool linesStored(QSqlDatabase db, std::optional<DocType> type, qint64 number)
{
    // Without a type there is no code to match, so a row of whatever type under this number counts
    // as the document's lines already stored.
    if (!type) {
        return Db::scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM det_doc_venta WHERE nro_doc = ?)"), {number},
                          QStringLiteral("det_doc_venta"))
            .toBool();
    }
    // Only Factura and Boleta are looked up by code alone. For another type a row without a code
    // counts too: an uncoded row numbered 15 stops Ticket 15 but leaves Factura 15 free. The two
    // codes are bound together because the save and this writer may store different sets.
    const bool coded = *type == DocType::Factura || *type == DocType::Boleta;
    return Db::scalar(db,
                      QStringLiteral("SELECT EXISTS (SELECT 1 FROM det_doc_venta WHERE nro_doc = ? AND "
                                     "(tipo_doc IN (?, ?)%1))")
                          .arg(coded ? QString() : QStringLiteral(" OR tipo_doc IS NULL")),
                      {number, twoLetterCode(*type), oneLetterCode(*type)}, QStringLiteral("det_doc_venta"))
        .toBool();
}

// Only exactly one row takes the singular text. Zero goes through the plural, so a document
// without lines gives "Se grabaron 0 filas en el kardex."
QString rowsNotice(int rows, const QString& one, const QString& many) { return rows == 1 ? one : many.arg(rows); }

}  // namespace

QString handlerName(Writer writer)
{
    switch (writer) {
        case Writer::Kardex:
            return QStringLiteral("graba_kardex");
        case Writer::Kardex3:
            return QStringLiteral("graba_kardex3");
        case Writer::Kardex2:
            return QStringLiteral("graba_kardex2");
        case Writer::Store:
            return QStringLiteral("graba_almacen");
        case Writer::Receivable:
            return QStringLiteral("graba_cuentas_cobrar");
        case Writer::Accumulated:
            return QStringLiteral("graba_clientes");
        case Writer::NewClient:
            return QStringLiteral("adicionar_clientes");
        case Writer::Receipt:
            return QStringLiteral("graba_boleta");
    }
    return {};
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Writer>& allWriters()
{
    static const std::vector<Writer> all = {Writer::Kardex,    Writer::Kardex3,    Writer::Kardex2,
                                            Writer::Store,     Writer::Receivable, Writer::Accumulated,
                                            Writer::NewClient, Writer::Receipt};
    return all;
}

TypeNames typesOf(Writer writer, Codes codes)
{
    // Names start empty and stay so for writers that fall to the default, which run() calls
    // without passing them any types.
    TypeNames t{.set = setOf(codes), .names = {}};
    const bool cashDesk = codes == Codes::CashDesk;
    switch (writer) {
        case Writer::Kardex:
            t.names = cashDesk ? EarlierWriters::cashDeskTypeNames() : EarlierWriters::sixTypeNames();
            break;
        // No cash desk variant is needed here, as both names are also in the cash desk's list.
        case Writer::Kardex3:
            t.names = EarlierWriters::invoiceAndReceiptNames();
            break;
        case Writer::Receivable:
            t.names = cashDesk ? EarlierWriters::cashDeskReceivableNames() : EarlierWriters::receivableTypeNames();
            break;
        default:
            break;
    }
    return t;
}

QString linesStoredMessage()
{
    return QStringLiteral("Las lineas de este documento ya estan grabadas: no se grabaron otra vez.");
}

QString notSavedMessage()
{
    return QStringLiteral("El documento no esta grabado: sus lineas se graban al grabarlo. No se grabo nada.");
}

Outcome run(QSqlDatabase db, const Request& request)
{
    Outcome out;
    const EarlierWriters::Context ctx{.db = db, .store = request.store, .user = request.user};
    const EarlierWriters::Document& doc = request.document;
    const TypeNames types = typesOf(request.writer, request.codes);
    try {
        // Declared inside the try block, so it is destroyed before the handler below runs. The
        // refusals in the cases return while it is still uncommitted, and their lookups are read
        // inside it, together with the writes that depend on them.
        Transaction transaction(db);
        // Kept aside until the commit has gone through: if commit() throws, the user gets the
        // failure and not a message about rows that were never kept.
        QString notice;
        switch (request.writer) {
            case Writer::Kardex:
            // Both kardex writers insert the same rows. They differ only in `types`, which decides
            // whether a type such as Ticket gets a code or NULL.
            case Writer::Kardex3: {
                const int rows = EarlierWriters::writeKardex(ctx, doc, types);
                notice = rowsNotice(rows, QStringLiteral("Se grabó 1 fila en el kardex."),
                                    QStringLiteral("Se grabaron %1 filas en el kardex."));
                break;
            }
            case Writer::Kardex2: {
                // The save stores the lines of the document: before it, writing them
                // here would leave them twice; after it, only lines it did not store go.
                if (!request.saved) {
                    out.fail(notSavedMessage());
                    return out;
                }
                if (linesStored(db, request.type, doc.number)) {
                    out.fail(linesStoredMessage());
                    return out;
                }
                // The plain line rows are the line writer's, over the lines handed over,
                // with the member's own codes for them (one letter in the sales window,
                // whose save stores two).
                DocWindowProfile profile = *request.profile;
                profile.lineCodes =
                    request.codes == Codes::TwoLetter ? Documents::CodeSet::TwoLetter : Documents::CodeSet::OneLetter;
                // A bare document built for the line writer: type, number and the lines handed
                // over, with the rest of the header at its defaults.
                DocumentState lines;
                lines.header.type = request.type;
                lines.header.number = doc.number;
                lines.lines = doc.lines;
                const WriteContext write{.db = db,
                                         .profile = profile,
                                         .doc = lines,
                                         .type = request.type.value_or(DocType::Factura),
                                         .number = doc.number,
                                         .flags = {},
                                         .store = request.store,
                                         .user = request.user,
                                         .exchangeRate = request.exchangeRate};
                int rows = 0;
                {
                    // The cache lives only for this block, so it is gone before the commit below.
                    Db::StatementCache statements(db);
                    rows = LineWriter::write(write, LineWriter::Shape::Plain);
                }
                notice = rowsNotice(rows, QStringLiteral("Se grabó 1 linea del documento."),
                                    QStringLiteral("Se grabaron %1 lineas del documento."));
                break;
            }
            case Writer::Store: {
                const int rows = EarlierWriters::writeStoreIssues(ctx, doc);
                notice = rowsNotice(rows, QStringLiteral("Se grabó 1 salida de almacen."),
                                    QStringLiteral("Se grabaron %1 salidas de almacen."));
                break;
            }
            case Writer::Receivable: {
                const int rows = EarlierWriters::writeReceivable(ctx, doc, types);
                // Zero rows means the document counts as paid. That is a normal result, not a
                // refusal: the transaction is still committed, with nothing written in it.
                notice = rows > 0 ? QStringLiteral("Se grabó la cuenta por cobrar del documento.")
                                  : QStringLiteral("El documento está cancelado: no se grabó cuenta por cobrar.");
                break;
            }
            case Writer::Accumulated: {
                // Asked here first so that the user reads the refusal in its own words.
                // addToAccumulated() makes the same check again but throws, which would show only
                // the interrupted transaction and a table name.
                if (const std::optional<QString> refusal = EarlierWriters::accumulatedRefusal(ctx, doc)) {
                    out.fail(*refusal);
                    return out;
                }
                const int rows = EarlierWriters::addToAccumulated(ctx, doc, request.exchangeRate);
                // Zero covers both a customer id that is not a number and a number with no row in
                // `clientes`.
                notice = rows > 0 ? QStringLiteral("Se sumó el total a las compras acumuladas del cliente.")
                                  : QStringLiteral("El cliente no está en la tabla de clientes: no se sumó nada.");
                break;
            }
            case Writer::NewClient: {
                // As with the accumulated purchases, the check comes before the writer so that a
                // missing or repeated name is explained instead of surfacing as a database
                // failure.
                if (const std::optional<QString> refusal = EarlierWriters::newClientRefusal(ctx, doc)) {
                    out.fail(*refusal);
                    return out;
                }
                const qint64 number = EarlierWriters::addClient(ctx, doc);
                notice = QStringLiteral("Se agregó el cliente %1 con el número %2.").arg(doc.customerName).arg(number);
                break;
            }
            case Writer::Receipt:
                // The count is ignored because this writer either inserts its single row or
                // throws.
                EarlierWriters::writeReceipt(ctx, doc);
                notice = QStringLiteral("Se grabó la boleta Nro %1.").arg(doc.number);
                break;
        }
        transaction.commit();
        out.notice(notice);
    } catch (const DbError& e) {
        // Trouble with the connection is reported through failSave() with the action's name. In
        // other cases the full error goes to the log and the user sees just the table. Exceptions
        // of other types are not caught here and pass on to the caller.
        if (e.ofTheConnection()) {
            out.failSave(e, whatOf(request.writer));
        } else {
            ErrorLog::write(QString::fromUtf8(e.what()));
            out.fail(QStringLiteral("Transaccion interrumpida en la tabla : ") + e.table);
        }
    }
    return out;
}

}  // namespace EarlierActions

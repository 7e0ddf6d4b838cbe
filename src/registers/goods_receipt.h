#pragma once
// The goods receipt listing (`frm_mov2`, "Ingreso de Artículos"): the lines of the
// purchases (`movimientos2a`) of a date range, by supplier, article, code, serial number,
// document or guide number, stock book, the lines still to post to the stock card and
// the lines of annulled purchases. Every list is one query over the view by column
// name, each typed value bound. No widgets: the window shows the rows it is answered
// and the two totals, which are added here from the rows listed (`importe` and
// `cantidad`, read by name whatever columns the list shows), in exact hundredths.
#include "base/outcome.h"
#include "print/print_staging.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace GoodsReceipt {

using Cents = qint64;

// The lists of the window, one each (the control that runs it).
enum class Search {
    Dates,       // Command1 "Aceptar" (and Enter in Text10): the lines of the date range
    Code,        // Command15 "Codigo": id_articulo contains Text7
    Article,     // Command11 "Artículo": articulo contains Text2
    Supplier,    // Cmdprovee "Proveedor": proveedor begins with Tprovee
    Serial,      // Command3 "Buscar por nro de Serie": serie begins with Tserie
    Guide,       // Cbuscar (hidden): nro_guia equals the number in Tdoc
    DocNumber,   // CbuscaNro (hidden): nro_doc equals the number in Text1
    InternalNumber,  // Command5 (hidden): nro_doc equals the number in Tdoc1, column 5 hidden
    StockBook,   // Command4 "por Stock" (hidden): STK begins with Combo1
    ToPost,      // Command6 "listar todo" (hidden): lines in force of book STK1
    Annulled,    // "Ver los anulados": the annulled purchases' lines of the date range
    Purchases,   // ver_ingresos (a handler by name): every line by document number
};

// What the window's boxes hold when a list runs, and the installation's switches.
struct Request {
    Search search = Search::Dates;
    QString text = {};       // the box the search reads (Text7, Text2, Tprovee, Tserie, Tdoc, Text1/Tdoc1, Combo1)
    QString desde = {};      // Text10 "dd/mm/yyyy"
    QString hasta = {};      // Text11
    QString stockBook = {};  // Combo1 (hidden, empty): the date list's and the annulled lines' book
    int modoInventario = 0;
};

// A column's width after a list (twips; 2 hides it).
struct ColumnWidth {
    int column = 0;
    int twips = 0;
    bool operator==(const ColumnWidth&) const = default;
};

// The two totals: "Importe." (the lines' importe) and "Cant." (their cantidad), in
// hundredths.
struct Totals {
    Cents importe = 0;
    Cents cantidad = 0;
    bool operator==(const Totals&) const = default;
};

struct Result : Outcome {
    QStringList columns;             // the field names, row 0 of the grid
    QVector<QStringList> rows;       // every line listed, its cells as text, in order
    std::optional<Totals> totals;    // set by the lists that total; the others keep the window's
    std::vector<ColumnWidth> widths; // applied after the rows are shown
};

// The columns of the serial list and of the code list, in their order.
const QStringList& serialColumns();
const QStringList& codeColumns();

// Runs a list. A date box that holds no date is refused ("La fecha inicial "x" no es una
// fecha. Escríbala como dd/mm/aaaa.", or "final") and nothing is read; a failing read
// is logged and said in Spanish.
Result list(QSqlDatabase db, const Request& request);

// The number at the start of a box's text, blanks ignored ("12abc" 12, "" 0).
qint64 leadingNumber(const QString& text);

// The print staging's field map for `tipoMovimiento` ("ingresos", "traslados",
// "ventas", compared exactly); nothing for any other value (the table is emptied and
// no row written).
std::optional<PrintStaging::FieldMap> printMap(const QString& tipoMovimiento);

// The hidden "&Imprimir": the grid's data rows (in the order shown) staged into
// impres1 by printMap() in one transaction; no report runs.
PrintStaging::StageOutcome stagePrint(QSqlDatabase db, const QVector<QStringList>& gridRows,
                                      const QString& tipoMovimiento);

// The hidden "generar": every purchase line in force of book STK1 not on the stock card
// yet posted into it (StockCardRepost::postPurchaseBatch), one transaction; a purchase
// already on the card is never posted again. "fin" among the notices once committed.
Outcome postToStockCard(QSqlDatabase db);

}  // namespace GoodsReceipt

#pragma once
// The movement log's own listings (`MOVIMIENTOS_grupos`) as the movement report and the
// cash control show them: every movement of a period (or its sales only), one article's,
// the articles whose code or name matches a pattern, each with the totals of the sales
// it lists (the cash taken and the profit), added in the database in whole cents. No
// widgets: a listing is answered as text rows plus its totals, and the window shows
// them. Totals never read what a grid shows.
#include "base/outcome.h"
#include "print/print_staging.h"
#include "stock/movement_report.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace MovementViews {

using Cents = qint64;
using Period = MovementReport::Period;
using Table = MovementReport::Table;

// Which movements a listing keeps: all of them, or the sales only (`tipo` "venta").
enum class Kinds { All, SalesOnly };

// The conditions of a listing, each applied only when given: the period (always), the
// group, the article by its code compared whole, by a code pattern or by a name pattern
// ("*" and "?" wildcards, every other character itself), the kinds; ordered by article
// then posting order, or in posting order.
struct Query {
    Period period = {};
    QString grupo = {};
    std::optional<QString> code = std::nullopt;  // id_artic = ?, an empty code included
    QString codePattern = {};                    // id_artic LIKE ?
    QString namePattern = {};                    // articulo LIKE ?
    Kinds kinds = Kinds::All;
    bool byArticle = false;  // ORDER BY articulo, id_mov; else id_mov
};

// Every column of MOVIMIENTOS_grupos for the query's rows, with every value bound.
MovementReport::Listing listing(const Query& query);

// The sale rows (`tipo` "venta") among the query's rows: their `importe` and their
// `ganancia`, each rounded to the cent and added as whole cents.
struct Totals {
    Cents ingreso = 0;
    Cents ganancia = 0;
    bool operator==(const Totals&) const = default;
};

// Reads the totals. Throws DbError.
Totals saleTotals(QSqlDatabase db, const Query& query);

// A listing read with its sales' totals; a failing read says so in Spanish (details in
// the error log).
struct Result : Outcome {
    Table table;
    Totals totals;
};
Result list(QSqlDatabase db, const Query& query);

// The rows of three listings the movement report offers, for a caller with plain
// values (the date keys "yyyymmdd"). Each throws DbError.
// "&Ver todos": every movement of the period, by article then posting order.
Table allOfPeriod(QSqlDatabase db, const QString& desde, const QString& hasta);
// "&Aceptar" of the product picker: the article `code`'s movements of the period, in
// posting order.
Table productOfPeriod(QSqlDatabase db, const QString& code, const QString& desde, const QString& hasta);
// "agrupar": the period's movements summed per article (MovementReport::groupedTotals).
std::vector<MovementReport::ArticleTotals> groupedOfPeriod(QSqlDatabase db, const QString& desde, const QString& hasta);

// The layouts the log's listings take (widths in twips, 2 hides a column; headings
// written into row 0):
// "&Ver todos" of the movement report: 0 2, 2 1200, 3 4500; when `tipoInstalacion` is
// above 1 then also 1 2, 2 4500, 3 900.
MovementReport::Layout allLayout(int tipoInstalacion);
// The cash control's sales layout: 8 2000, and 0, 2 to 6, 10 to 16, 18 to 20 and 25
// hidden; `hideDate` hides column 1 as well (the product view).
MovementReport::Layout salesLayout(bool hideDate);
// The cash control's all-movements layout: 1 1100, 13 1100 "mov de unid", 14 2 "medida
// movida", 15 1000, 16 1200, 18 to 20 1000.
MovementReport::Layout allMovementsLayout();

// The cash control's kind filter: the sales only unless Combo2 reads exactly "ventas y
// compras".
Kinds kindsOf(const QString& combo2);

// The grouped totals printed: their columns under their own headings, by name
// (articulo, with the unit after a blank when discriminated, cant, cant_unid,
// tot_venta, tot_compra, ganan into fields "1" to "6"); none when `columns` are not
// the grouped totals'.
std::optional<PrintStaging::FieldMap> groupedPrintMap(const QStringList& columns);
// The report variant that prints them ("agrupado": reports/impres4.agrupado.json).
QString groupedPrintVariant();

}  // namespace MovementViews

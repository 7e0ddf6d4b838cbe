/*
 * Runs the statements behind the movement window and turns each result into rows of text. The
 * lists go through readList, which makes a failed Outcome of a DbError. Lists limited by dates
 * first pass both boxes through readRange and return before any query when it refuses them.
 * movementsOfKind takes its SQL from MovementReport and adds the grid's layout, while stagePrint
 * picks a column map and hands the grid's rows to PrintStaging. Nothing is kept between calls: the
 * connection and all input come from the caller.
 */
#include "registers/sales_movements.h"

#include "data/db.h"
#include "stock/movement_report.h"
#include "values/values.h"

#include <algorithm>

namespace SalesMovements {

namespace {

const QString kSalesView = QStringLiteral("movimientos2");

// A day count as the lists show a date ("05/03/2024"); any other text as it is.
QString dateText(const QString& value)
{
    bool number = false;
    const double days = value.toDouble(&number);
    if (!number || value.trimmed().isEmpty()) return value;
    return fromDayCount(days).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// The rows of one statement as text.
Table readTable(QSqlDatabase db, const QString& sql, const QString& source, const QVariantList& params)
{
    Table t;
    Db::TextRead how;
    how.params = params;
    // The read fills t.fields through this pointer, so the names are not known until readText
    // runs. The date column is therefore looked up inside the row callback, once, at the first
    // row.
    how.columns = &t.fields;
    int dateColumn = -1;
    bool looked = false;
    Db::readText(db, sql, source, how, [&](const Db::TextRow& row) {
        if (!looked) {
            looked = true;
            // There is no break, so the last of several matching names wins. With no match
            // dateColumn stays -1, which equals no column index, and no cell is converted.
            for (int c = 0; c < t.fields.size(); ++c)
                if (t.fields[c].compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0) dateColumn = c;
        }
        QStringList cells;
        cells.reserve(row.count());
        for (int c = 0; c < row.count(); ++c) {
            const QString text = row.isNull(c) ? QStringLiteral("") : row.text(c);
            cells << (c == dateColumn ? dateText(text) : text);
        }
        t.rows << cells;
    });
    return t;
}

}  // namespace

ListResult readList(QSqlDatabase db, const QString& sql, const QString& source, const QVariantList& params,
                    const QString& what)
{
    ListResult out;
    try {
        // If readTable throws, this assignment never happens, so a failed result carries an empty
        // table and no partial rows. Exceptions other than DbError pass on to the caller.
        out.table = readTable(db, sql, source, params);
    } catch (const DbError& e) {
        out.failRead(e, what);
    }
    return out;
}


// --- Dates ---

OpeningDates openingDates(const QDate& today)
{
    // QDate::addMonths keeps the day, or takes the last day of a shorter month.
    return {fmtDate(today.addMonths(-1)), fmtDate(today)};
}

Range readRange(const QString& startText, const QString& endText)
{
    return boxDates(startText, endText);
}

// --- The sales lines ---

ListResult allSales(QSqlDatabase db)
{
    return readList(db, QStringLiteral("SELECT * FROM movimientos2 ORDER BY nro_doc"), kSalesView, {},
                    QStringLiteral("las ventas"));
}

// Columns are numbered from 0, so 1 is the second column. The numbers rely on the column order
// that SELECT * returns from the view.
Layout salesLayout()
{
    return {QStringLiteral("Venta de Artículos"),
            {{1, QStringLiteral("Fecha venta")}, {5, QStringLiteral("Cliente")}},
            {{2, 1500}, {3, 1000}, {4, 1500}, {5, 1900}}};
}

ListResult salesBetween(QSqlDatabase db, const QString& startText, const QString& endText)
{
    const Range range = readRange(startText, endText);
    if (!range.ok) {
        ListResult out;
        // Just the first message is passed on. value(0) yields an empty string on an empty list,
        // where at(0) would assert.
        out.fail(range.messages.value(0));
        return out;
    }
    // The year-month-day form makes the comparison follow the calendar: "20240305" comes before
    // "20240401". The parameters must stay in the order of the two question marks.
    return readList(db,
                    QStringLiteral("SELECT * FROM movimientos2 WHERE fecha_num >= ? AND fecha_num <= ? ORDER BY nro_doc"),
                    kSalesView, {range.desde, range.hasta}, QStringLiteral("las ventas"));
}

ListResult salesOfDocument(QSqlDatabase db, const QString& typed)
{
    return readList(db, QStringLiteral("SELECT * FROM movimientos2 WHERE nro_doc = ?"), kSalesView, {Val(typed)},
                    QStringLiteral("las ventas del documento"));
}

// --- The stock movements by kind ---

KindResult movementsOfKind(QSqlDatabase db, const QString& tipoMovimiento, const QString& startText,
                           const QString& endText)
{
    KindResult out;
    out.layout.widths = {{1, 1500}};
    out.layout.headings = {{2, QStringLiteral("Local origen")},
                           {3, QStringLiteral("uso origen")},
                           {4, QStringLiteral("Local destino")},
                           {5, QStringLiteral("uso destino")},
                           {10, QStringLiteral("unidades  sueltas")}};
    const Range range = readRange(startText, endText);
    if (!range.ok) {
        out.fail(range.messages.value(0));
        return out;
    }
    // The same list as the movement report's, by the exact kind.
    const std::optional<MovementReport::Listing> kind = MovementReport::kindListing(tipoMovimiento, range.from, range.to);
    // By now the layout's widths and headings are filled in, but its title is still empty, which
    // makes applyLayout keep the label.
    if (!kind) return out;  // no list: the grid keeps its rows and the title
    if (tipoMovimiento == QLatin1String("ingresos"))
        out.layout.title = QStringLiteral("Ingresos de Artículos");
    else if (tipoMovimiento == QLatin1String("traslados"))
        out.layout.title = QStringLiteral("Traslados de Artículos");
    else
        out.layout.title = QStringLiteral("Venta de Artículos");
    // A width of 2 marks a column to hide; the listing's other widths are not used here.
    for (const MovementReport::ColumnLayout& c : kind->layout)
        if (c.width == 2) out.hiddenColumns.push_back(c.column);
    const ListResult read = readList(db, kind->sql, kind->table, kind->params, QStringLiteral("los movimientos"));
    // The read's own message is replaced by this short text for the user.
    if (!read.ok) {
        out.ok = false;
        out.messages = {QStringLiteral("error en los datos")};
        return out;
    }
    out.table = read.table;
    out.listed = true;
    return out;
}

// --- The print ---

QString reportFile() { return QStringLiteral("\\IMPRES2.RPT"); }

// Each number becomes one Field, in the order written: "ventas" gives four, 1, 2, 3 and 6. The
// comparison is exact, so "Ventas" gives no map.
std::optional<PrintStaging::FieldMap> printMap(const QString& tipoMovimiento)
{
    auto columns = [](std::initializer_list<int> cs) {
        PrintStaging::FieldMap m;
        for (int c : cs) m << PrintStaging::Field{c};
        return m;
    };
    if (tipoMovimiento == QLatin1String("ingresos")) return columns({1, 4, 5, 6, 7});
    if (tipoMovimiento == QLatin1String("traslados")) return columns({1, 2, 3, 4, 5, 6, 7});
    if (tipoMovimiento == QLatin1String("ventas")) return columns({1, 2, 3, 6});
    return std::nullopt;
}

PrintStaging::StageOutcome stagePrint(QSqlDatabase db, const QString& tipoMovimiento,
                                      const QVector<QStringList>& gridRows)
{
    const QString what = QStringLiteral("la lista para imprimir");
    const std::optional<PrintStaging::FieldMap> map = printMap(tipoMovimiento);
    // Staging an empty list still clears the table, so rows of an earlier print do not stay
    // behind.
    if (!map) return PrintStaging::stage(db, {}, what);
    return PrintStaging::stageGrid(db, gridRows, *map, what);
}

}  // namespace SalesMovements

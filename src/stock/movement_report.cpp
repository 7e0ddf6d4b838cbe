/*
 * Reads the movement log, either as totals per article or as filtered listings, and shapes the
 * result for the screen grid, the print table and the clipboard. Functions such as movementList()
 * and kindListing() only compose a Listing of SQL, bound values and column layout; read() or
 * readListing() runs it. gridOf() then sets a heading row and a blank row above the data, and the
 * print functions address that grid by row and column through a PrintMap. A map's first row and
 * column numbers therefore have to agree with the grid it is used on.
 */
#include "stock/movement_report.h"

#include "stock/stock_card_views.h"

#include "data/db.h"
#include "print/print_staging.h"
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

namespace MovementReport {

namespace {

const QString kLog = QStringLiteral("MOVIMIENTOS_grupos");
// The source kindListing() reads: it filters on the names of the two stores, which are columns
// here.
const QString kLogWithStores = QStringLiteral("movimientos1");

// A quantity as it sums: up to four decimals, no trailing zeros ("3", "2.5").
QString quantityText(const std::optional<double>& v)
{
    // A missing quantity is an empty cell, not "0".
    if (!v) return {};
    // Four fixed decimals guarantee a point, where the chopping of zeros stops: 2.5 goes "2.5000"
    // to "2.5", and 100 goes "100.0000" to "100." and then "100", its own zeros untouched.
    QString t = QString::number(*v, 'f', 4);
    while (t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    // A tiny negative such as -0.00001 prints as "-0.0000" and would be left as "-0".
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

std::optional<double> realOf(const QVariant& v)
{
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// The days of the two date boxes, or nothing with the date reader's message for each
// box that holds none in `out`. The boxes hold day/month/year; a bare eight-digit key is
// no box's text.
std::optional<std::pair<QDate, QDate>> boxDays(const QString& fromBox, const QString& toBox, Outcome& out)
{
    // Both boxes are read before either is judged, so two bad dates are reported together and not
    // one after the other.
    const DateBox::Read from = DateBox::read(fromBox, QStringLiteral("La fecha inicial"));
    const DateBox::Read to = DateBox::read(toBox, QStringLiteral("La fecha final"));
    if (!from) out.fail(from.message);
    if (!to) out.fail(to.message);
    if (!from || !to) return std::nullopt;
    return std::pair{*from.date, *to.date};
}

}  // namespace

// ---- Shapes --------------------------------------------------------------------------

Layout fitting(const Layout& layout, int columns)
{
    Layout fits;
    for (const ColumnLayout& c : layout) {
        // The first column outside the grid ends the copy, and entries after it are dropped even
        // if they would fit: with 10 columns, a layout of 1, 13, 2 keeps only 1. The order of a
        // layout therefore matters here.
        if (c.column < 0 || c.column >= columns) break;
        fits << c;
    }
    return fits;
}

// Lets a DbError through to the caller; readListing() is the form that turns it into a message.
Table read(QSqlDatabase db, const Listing& listing)
{
    return StockCardViews::readRows(db, listing.sql, listing.table, listing.params);
}

ReadOutcome readListing(QSqlDatabase db, const Listing& listing)
{
    ReadOutcome out;
    try {
        out.table = read(db, listing);
    } catch (const DbError& e) {
        out.failRead(e, listing.what);
    }
    return out;
}

// Rows may differ in length, so the width is that of the longest; a grid without rows has width 0.
int Grid::cols() const
{
    int n = 0;
    for (const QStringList& row : cells) n = std::max(n, int(row.size()));
    return n;
}

QString Grid::at(int row, int col) const
{
    // Outside the grid, or past the end of a short row, the answer is a null string.
    // fillPrintTable() counts on that when it replaces missing cells with empty text.
    if (row < 0 || row >= rows() || col < 0 || col >= int(cells[row].size())) return {};
    return cells[row][col];
}

Grid gridOf(const Table& table, const Layout& layout)
{
    Grid grid;
    // Starts from the query's own column names. A layout entry replaces a name only if it carries
    // a heading and its column exists; when two entries name the same column, the later one wins.
    QStringList head = table.columns;
    for (const ColumnLayout& c : layout)
        if (c.heading && c.column >= 0 && c.column < head.size()) head[c.column] = *c.heading;
    grid.cells.reserve(table.rowCount() + 2);
    // Row 0 is the headings and row 1 a blank row of the same width, so data begins at row 2. The
    // print maps' `firstRow` counts from here.
    grid.cells << head << QStringList(QList<QString>(head.size()));
    for (int r = 0; r < table.rowCount(); ++r) grid.cells << table.row(r);
    return grid;
}

// ---- Period ---------------------------------------------------------------------------

PeriodOutcome periodOf(const QString& fromBox, const QString& toBox)
{
    PeriodOutcome out;
    // When a box holds no date the period stays at its default and the messages are already in
    // `out`.
    if (const std::optional<std::pair<QDate, QDate>> days = boxDays(fromBox, toBox, out))
        out.period = {fecha_num(days->first), fecha_num(days->second)};
    return out;
}

// ---- Grouped totals -------------------------------------------------------------------

QString groupedSql(bool byUnit)
{
    // Each row's amount is taken to the cent before it is added, so the sums are whole
    // cents, exact however many rows they hold; they come back as amounts. The log's own
    // table: the group that MOVIMIENTOS_grupos adds takes no part, and its join would cost
    // a lookup per row of the period.
    const QString keys = byUnit ? QStringLiteral("articulo, medida") : QStringLiteral("articulo");
    // The key columns come first and the five sums after them, an order groupedTotals() reads by
    // position. ROUND has to come before CAST, which only cuts: 19.99 * 100 is 1998.9999... in
    // binary and would become 1998 instead of 1999. Dividing by 100.0 and not 100 keeps the cents,
    // since whole numbers divide to whole numbers in SQLite.
    return QStringLiteral(
               "SELECT %1, SUM(cantidad) AS cant, SUM(cantidad_unid) AS cant_unid, "
               "SUM(CAST(ROUND(importe * 100) AS INTEGER)) / 100.0 AS tot_venta, "
               "SUM(CAST(ROUND(p_compra * 100) AS INTEGER)) / 100.0 AS tot_compra, "
               "SUM(CAST(ROUND(ganancia * 100) AS INTEGER)) / 100.0 AS ganan "
               "FROM MOVIMIENTOS WHERE fecha_num >= ? AND fecha_num <= ? "
               "GROUP BY %1 ORDER BY %1")
        .arg(keys);
}

std::vector<ArticleTotals> groupedTotals(QSqlDatabase db, const Period& period, bool byUnit)
{
    std::vector<ArticleTotals> totals;
    QSqlQuery q = Db::exec(db, groupedSql(byUnit), {period.desde, period.hasta}, QStringLiteral("MOVIMIENTOS"));
    // Position of the first sum: one key column comes before it, or two when the unit is a key as
    // well.
    const int first = byUnit ? 2 : 1;
    while (q.next()) {
        ArticleTotals t;
        t.articulo = Db::text(q, 0);
        if (byUnit) t.medida = Db::text(q, 1);
        // The offsets from `first` follow the SELECT list of groupedSql(); a sum inserted there
        // shifts those after it.
        t.cant = realOf(q.value(first));
        t.cantUnid = realOf(q.value(first + 1));
        t.venta = Money::centsIfStored(q.value(first + 2));
        t.compra = Money::centsIfStored(q.value(first + 3));
        t.ganancia = Money::centsIfStored(q.value(first + 4));
        totals.push_back(t);
    }
    return totals;
}

GroupedOutcome grouped(QSqlDatabase db, const QString& fromBox, const QString& toBox, bool byUnit)
{
    GroupedOutcome out;
    const PeriodOutcome period = periodOf(fromBox, toBox);
    // The date messages are handed on and the database is not asked.
    if (!period) {
        out.ok = false;
        out.messages = period.messages;
        return out;
    }
    out.period = period.period;
    try {
        out.totals = groupedTotals(db, out.period, byUnit);
    } catch (const DbError& e) {
        out.failRead(e, QStringLiteral("los totales por articulo"));
        return out;
    }
    // Names here and values in the loop below must be added in the same order, with `medida`
    // present in both or in neither.
    out.table.columns << QStringLiteral("articulo");
    if (byUnit) out.table.columns << QStringLiteral("medida");
    out.table.columns << QStringLiteral("cant") << QStringLiteral("cant_unid") << QStringLiteral("tot_venta")
                      << QStringLiteral("tot_compra") << QStringLiteral("ganan");
    for (const ArticleTotals& t : out.totals) {
        QStringList row{t.articulo};
        if (byUnit) row << t.medida;
        // An amount that is missing is shown as an empty cell, while a sum of zero is still
        // written with its decimals.
        const auto money = [](const std::optional<Cents>& v) { return v ? Money::twoDecimals(*v) : QString(); };
        row << quantityText(t.cant) << quantityText(t.cantUnid) << money(t.venta) << money(t.compra)
            << money(t.ganancia);
        out.table.addRow(row);
    }
    // The article's name gets the wide column; the others, however many the grouping gives, share
    // one width.
    out.layout << ColumnLayout{0, 2500};
    for (int c = 1; c < int(out.table.columns.size()); ++c) out.layout << ColumnLayout{c, 1000};
    return out;
}

QStringList groupNames(QSqlDatabase db)
{
    QStringList names;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT grupo FROM grupos ORDER BY rid"), {}, QStringLiteral("grupos"));
    while (q.next()) {
        // A null group is left out, as it has no name to offer.
        if (q.value(0).isNull()) continue;
        const QString name = Db::text(q, 0);
        // A repeated name keeps its first place in `rid` order. The comparison minds letter case,
        // so two spellings are two names.
        if (!names.contains(name)) names << name;
    }
    return names;
}

// ---- Movement log ----------------------------------------------------------------------

Listing movementList(const Filter& filter, bool withStores)
{
    Listing l;
    l.table = kLog;
    l.what = QStringLiteral("la lista de movimientos");
    // Conditions and values are appended side by side from here on, so that each question mark
    // meets its own value: the period first, then group, code and name as far as they are given.
    l.sql = QStringLiteral("SELECT * FROM MOVIMIENTOS_grupos WHERE fecha_num >= ? AND fecha_num <= ?");
    l.params << filter.period.desde << filter.period.hasta;
    // An empty filter adds no condition at all, so rows without a group are listed too.
    if (!filter.grupo.isEmpty()) {
        l.sql += QStringLiteral(" AND grupo = ?");
        l.params << filter.grupo;
    }
    if (!filter.codePattern.isEmpty()) {
        // The C++ text '\\' reaches SQLite as a single backslash, the one character ESCAPE
        // accepts.
        l.sql += QStringLiteral(" AND id_artic LIKE ? ESCAPE '\\'");
        l.params << Db::likeFromWildcards(filter.codePattern);
    }
    if (!filter.namePattern.isEmpty()) {
        l.sql += QStringLiteral(" AND articulo LIKE ? ESCAPE '\\'");
        l.params << Db::likeFromWildcards(filter.namePattern);
    }
    l.sql += QStringLiteral(" ORDER BY id_mov");
    l.layout << ColumnLayout{1, 1100};
    // Entered between columns 1 and 13 to keep the layout in ascending order, which matters to
    // fitting().
    if (withStores) l.layout << ColumnLayout{3, 1100, QStringLiteral("ORIGEN")} << ColumnLayout{5, 1100, QStringLiteral("DESTINO")};
    l.layout << ColumnLayout{13, 1100, QStringLiteral("mov de unid")} << ColumnLayout{14, 2, QStringLiteral("medida movida")}
             << ColumnLayout{15, 1000} << ColumnLayout{16, 1200} << ColumnLayout{18, 1000} << ColumnLayout{19, 1000}
             << ColumnLayout{20, 1000};
    return l;
}

Listing wholeLog()
{
    Listing l;
    l.table = kLog;
    l.what = QStringLiteral("la lista de movimientos");
    l.sql = QStringLiteral("SELECT * FROM MOVIMIENTOS_grupos ORDER BY id_mov");
    l.layout << ColumnLayout{4, 3000};
    return l;
}

Layout widerCosts() { return {{7, 800}, {10, 800}}; }

Layout commentColumn() { return {{12, 2000}}; }

Layout looseUnitColumns() { return {{13, 1100}, {16, 1100}}; }

Layout compactLayout()
{
    Layout l;
    // Width 2 hides a column, as in the month book's view.
    for (int c : {0, 2, 4, 6}) l << ColumnLayout{c, 2};
    l << ColumnLayout{1, 1100} << ColumnLayout{3, 2100, QStringLiteral("ORIGEN")}
      << ColumnLayout{5, 2100, QStringLiteral("DESTINO")} << ColumnLayout{8, 2000};
    for (int c : {10, 11, 12}) l << ColumnLayout{c, 2};
    // The first two entries keep a heading although they are hidden, so gridOf() still puts it
    // into the grid's heading row.
    l << ColumnLayout{13, 2, QStringLiteral("mov de unid")} << ColumnLayout{14, 2, QStringLiteral("medida movida")}
      << ColumnLayout{15, 1000} << ColumnLayout{16, 2} << ColumnLayout{18, 1000} << ColumnLayout{19, 1000};
    return l;
}

// Gives nothing for a kind it does not know; the three names are compared exactly, letter case
// included.
std::optional<Listing> kindListing(const QString& tipoMovimiento, const QDate& from, const QDate& to)
{
    Listing l;
    QString condition;
    QVariantList stores;
    if (tipoMovimiento == QLatin1String("ingresos")) {
        condition = QStringLiteral(" AND \"locales.local\" = ?");
        stores << QStringLiteral("INGRESOS");
        // Rows of this kind come from one and the same store, so the two origin columns are
        // hidden.
        l.layout << ColumnLayout{2, 2} << ColumnLayout{3, 2};
    } else if (tipoMovimiento == QLatin1String("traslados")) {
        // A transfer is what is neither an entry, nor a purchase, nor a sale: the origin must
        // differ from both outside names and the destination from the sale's. Rows with a null
        // store are not listed, since `<>` is not true for null.
        condition = QStringLiteral(" AND \"locales.local\" <> ? AND \"locales.local\" <> ? AND \"locales_1.local\" <> ?");
        stores << QStringLiteral("INGRESOS") << QStringLiteral("SE COMPRO") << QStringLiteral("SE VENDIO");
    } else if (tipoMovimiento == QLatin1String("ventas")) {
        condition = QStringLiteral(" AND \"locales_1.local\" = ?");
        stores << QStringLiteral("SE VENDIO");
        // The mirror of the entries: the destination is the same on each row, so its two columns
        // are hidden.
        l.layout << ColumnLayout{4, 2} << ColumnLayout{5, 2};
    } else {
        return std::nullopt;
    }
    l.table = kLogWithStores;
    l.what = QStringLiteral("la lista de movimientos por tipo");
    // Each condition opens with " AND", so it can follow the period directly. The double quotes
    // inside it make "locales.local" one column name, dot included, and not a column of a table.
    l.sql = QStringLiteral("SELECT * FROM movimientos1 WHERE fecha >= ? AND fecha <= ?") + condition +
            QStringLiteral(" ORDER BY id_mov");
    // This source is filtered on `fecha` by day counts, not on the `fecha_num` keys the other
    // listings use. The stores come last because their question marks stand after the two dates.
    l.params << toDayCount(from) << toDayCount(to) << stores;
    return l;
}

TypeListing byMovementType(const QString& fromBox, const QString& toBox, const QString& tipoMovimiento)
{
    TypeListing out;
    out.fechaDesde = fromBox;
    out.fechaHasta = toBox;
    // A trial call with invalid dates, made only to learn whether the kind exists; its listing is
    // thrown away. For an unknown kind the boxes are not read, no date message appears, and the
    // result has headings and widths but no listing.
    if (kindListing(tipoMovimiento, QDate(), QDate())) {
        const std::optional<std::pair<QDate, QDate>> days = boxDays(fromBox, toBox, out);
        // Leaves with the date messages and without any layout.
        if (!days) return out;
        out.listing = kindListing(tipoMovimiento, days->first, days->second);
        out.layout = out.listing->layout;
    }
    // The posting's number stays out, as in the log of every movement.
    out.layout << ColumnLayout{0, 2} << ColumnLayout{1, 1500};
    // Headings only: the widths of these columns stay as the kind left them.
    static const std::pair<int, const char*> kHeads[] = {
        {2, "Local origen"}, {3, "uso origen"}, {4, "Local destino"}, {5, "uso destino"}, {10, "unidades  sueltas"}};
    // No width is given, so columns 2 to 5 hidden by the kind stay hidden although they receive a
    // heading.
    for (const auto& [column, text] : kHeads) out.layout << ColumnLayout{column, std::nullopt, QString::fromUtf8(text)};
    return out;
}

// ---- Printing ---------------------------------------------------------------------------

int PrintMap::columnsNeeded() const
{
    // Columns count from 0, so a map whose highest column is 21 needs 22. A column of -1, as
    // forColumns() may set, asks for none.
    int n = 0;
    for (const PrintField& f : fields) n = std::max(n, f.column + 1);
    return n;
}

std::optional<PrintStaging::FieldMap> PrintMap::fieldMap() const
{
    PrintStaging::FieldMap plain;
    for (const PrintField& f : fields) {
        // One field with a blank rule is enough to rule out the plain route, because a plain field
        // carries nothing but its column.
        if (f.blank != PrintField::AsShown) return std::nullopt;
        plain << PrintStaging::Field{f.column};
    }
    return plain;
}

PrintMap printMap(PrintLayout layout)
{
    using B = PrintField::Blank;
    switch (layout) {
    case PrintLayout::FromSecondHeading:
        // The leading number is the first grid row printed: 1 takes in the row just below the
        // headings, 2 starts at the data of a grid made by gridOf().
        return {1, {{1}, {7}, {8}, {9}, {13}, {15}}};
    case PrintLayout::CardWithCustomer:
        return {2, {{0}, {4}, {5, B::BlankWhenEmpty}, {8, B::BlankWhenEmpty}, {11}, {21, B::BlankWhenEmpty}}};
    case PrintLayout::Card:
        break;
    }
    // These fields carry names beside their numbers, so forColumns() can find them in a grid with
    // another column order; the numbers serve when no name is found.
    return {2,
            {{0, B::AsShown, QStringLiteral("fecha_tex")},
             {4, B::AsShown, QStringLiteral("articulo")},
             {5, B::BlankWhenEmpty, QStringLiteral("CANTi")},
             {6, B::BlankWhenEmpty, QStringLiteral("cantC")},
             {9, B::LeadingBlank, QStringLiteral("cantV")},
             {12, B::BlankWhenEmpty, QStringLiteral("CANTS")}}};
}

PrintMap PrintMap::forColumns(const QStringList& columns) const
{
    // The first column of that name in any letter case, or -1.
    const auto indexOf = [&columns](const QString& name) {
        for (int c = 0; c < columns.size(); ++c)
            if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
        return -1;
    };
    const bool named = std::ranges::any_of(fields, [&](const PrintField& f) {
        return !f.name.isEmpty() && indexOf(f.name) >= 0;
    });
    // Not one name matches, so the grid's columns are titled otherwise and the fixed numbers
    // stand.
    if (!named) return *this;
    PrintMap out = *this;
    // Once one name is found, the named fields all go by name: with `articulo` in position 2, its
    // field moves from 4 to 2. A name the grid lacks gets -1, which Grid::at() answers with a null
    // string, rather than keeping a number that may now be another column.
    for (PrintField& f : out.fields)
        if (!f.name.isEmpty()) f.column = indexOf(f.name);
    return out;
}

std::optional<PrintMap> movementTypeMap(const QString& tipoMovimiento)
{
    auto columns = [](std::initializer_list<int> cs) {
        PrintMap m;
        m.firstRow = 1;
        for (int c : cs) m.fields << PrintField{c};
        return m;
    };
    // The kinds leave out the columns that kindListing() hides for them: 2 and 3 for entries, 4
    // and 5 for sales. Transfers print 1 to 7 without a gap.
    if (tipoMovimiento == QLatin1String("ingresos")) return columns({1, 4, 5, 6, 7});
    if (tipoMovimiento == QLatin1String("traslados")) return columns({1, 2, 3, 4, 5, 6, 7});
    if (tipoMovimiento == QLatin1String("ventas")) return columns({1, 2, 3, 6, 7});
    return std::nullopt;
}

QVector<QStringList> printRows(const Grid& grid, const PrintMap& map)
{
    QVector<QStringList> rows;
    // A negative first row is taken as 0; one past the end of the grid yields no rows.
    for (int r = std::max(map.firstRow, 0); r < grid.rows(); ++r) {
        QStringList fields;
        for (const PrintField& f : map.fields) {
            const QString cell = grid.at(r, f.column);
            switch (f.blank) {
            case PrintField::AsShown: fields << cell; break;
            // An empty cell becomes one space, so the field is never an empty text.
            case PrintField::BlankWhenEmpty: fields << (cell.isEmpty() ? QStringLiteral(" ") : cell); break;
            // The space goes in front whatever the cell holds: "3" prints as " 3" and an empty
            // cell as " ".
            case PrintField::LeadingBlank: fields << QStringLiteral(" ") + cell; break;
            }
        }
        rows << fields;
    }
    return rows;
}

PrintOutcome fillPrintTable(QSqlDatabase db, const Grid& grid, const std::optional<PrintMap>& map)
{
    PrintOutcome out;
    // Checked before anything is staged, so a grid too narrow for the map leaves with a message
    // and no call to the database.
    if (map && grid.cols() < map->columnsNeeded()) {
        out.fail(PrintStaging::tooNarrowMessage(grid.cols(), map->columnsNeeded()));
        return out;
    }
    const QString what = QStringLiteral("el reporte de movimientos");
    if (map) {
        if (const std::optional<PrintStaging::FieldMap> plain = map->fieldMap()) {
            // Every field a cell as shown: the grid's data rows staged by the plain map.
            QVector<QStringList> data;
            for (int r = std::max(map->firstRow, 0); r < grid.rows(); ++r) {
                // Short rows are filled up to the grid's width with empty, non-null text, so a
                // column accepted by the width check exists in each row handed on.
                QStringList cells = grid.cells[r];
                while (cells.size() < grid.cols()) cells << QStringLiteral("");
                data << cells;
            }
            const PrintStaging::StageOutcome staged = PrintStaging::stageGrid(db, data, *plain, what);
            out.ok = staged.ok;
            out.messages = staged.messages;
            out.rows = staged.rows;
            return out;
        }
    }
    // Reached by maps with a blank rule and by calls without a map. Without one the list is empty,
    // and stage() is still called with no rows.
    QVector<QStringList> rows = map ? printRows(grid, *map) : QVector<QStringList>();
    // Every printed field is text: a cell the grid lacks is printed empty.
    for (QStringList& row : rows)
        for (QString& field : row)
            if (field.isNull()) field = QStringLiteral("");
    const PrintStaging::StageOutcome staged = PrintStaging::stage(db, rows, what);
    // The staging result is copied over whole, so its messages and row count reach the caller
    // whether it succeeded or not.
    out.ok = staged.ok;
    out.messages = staged.messages;
    out.rows = staged.rows;
    return out;
}

QString reportFile() { return QStringLiteral("\\IMPRES4.RPT"); }

// ---- Copy -------------------------------------------------------------------------------

QString copyText(const Grid& grid) { return spreadsheetText(grid.cells, grid.cols()); }

}  // namespace MovementReport

#include "roomreport/report_print.h"

#include "data/db.h"
#include "print/column_fit.h"
#include "values/values.h"

#include <QSqlRecord>
#include <array>

namespace ReportPrint {

namespace {

constexpr std::array<double, 8> kListingX = {1000, 1800, 3000, 4200, 5400, 6400, 7800, 9000};
constexpr double kListingTop = 2200;
constexpr double kListingStep = 300;

constexpr double kSelectionStep = 800;

// The listing's size: its columns, 800 to 1400 twips wide, take a time and a day
// ("23:00  Sab 07") or a stay's length in it; a cell still wider is fitted to its column.
constexpr double kListingFontSize = 8;

constexpr double kSummaryTop = 800;
constexpr double kSummaryStep = 200;
constexpr int kSummaryLinesPerPage = 51;
constexpr std::array<double, 3> kSummaryX = {400, 2200, 4000};

// Rows laid out from `top` a line every `step`; a row whose Y would pass `limit` goes
// to the top of a new page. Empty cells take their place but print nothing.
class RowWriter {
public:
    RowWriter(Layout& layout, double top, double step, double limit)
        : layout_(layout), top_(top), step_(step), limit_(limit), y_(top)
    {
    }
    void beginRow()
    {
        if (y_ > limit_ && y_ > top_) {
            ++layout_.pages;
            y_ = top_;
        }
    }
    // A cell at `x`, `width` twips wide (0: up to the page's edge).
    void put(double x, const QString& text, double width)
    {
        if (!text.isEmpty()) layout_.texts.append({layout_.pages, x, y_, text, width});
    }
    void endRow() { y_ += step_; }
    double y() const { return y_; }

private:
    Layout& layout_;
    double top_, step_, limit_, y_;
};

// The fields a listing record hands to the scratch table, and the scratch column each
// goes to (fecha takes the date as text).
struct StagedField {
    const char* source;
    const char* target;
};
constexpr std::array<StagedField, 9> kStagedFields = {{
    {"maquina", "maquina"},
    {"hora inicial", "\"hora inicial\""},
    {"hora final", "\"hora final\""},
    {"duracion", "duracion"},
    {"fecha_tex", "fecha"},
    {"costo", "costo"},
    {"comentario", "comentario"},
    {"cliente", "cliente"},
    {"admin", "admin"},
}};

const QString kScratch = QStringLiteral("historico1");

// A listing column runs to the next one's X; the last one to the page's edge.
double listingColumnWidth(int c)
{
    return c + 1 < int(kListingX.size()) ? kListingX[c + 1] - kListingX[c] - ColumnFit::kGap : 0;
}

void emptyScratch(QSqlDatabase db) { Db::exec(db, QStringLiteral("DELETE FROM temp.historico1"), {}, kScratch); }

}  // namespace

double listingPageLimit(double printableHeight)
{
    // The total line goes 300 twips below the line after the last row: room for it
    // and its text height stays at the foot.
    return printableHeight - 3 * kListingStep - 300;
}

Outcome checkListing(const GridText& grid)
{
    if (grid.cols() < int(kListingX.size())) return Outcome::refused(QStringLiteral("Se ha producido un error"));
    return Outcome::done();
}

Layout listingLayout(const GridText& grid, const QString& total, double printableHeight)
{
    Layout layout;
    layout.fontSize = kListingFontSize;
    RowWriter w(layout, kListingTop, kListingStep, listingPageLimit(printableHeight));
    for (int r = 0; r < grid.rows(); ++r) {
        w.beginRow();
        for (int c = 0; c < int(kListingX.size()); ++c) w.put(kListingX[c], grid.at(r, c), listingColumnWidth(c));
        w.endRow();
    }
    layout.texts.append({layout.pages, kListingX.back(), w.y() + kListingStep, QStringLiteral("TOTAL :  ") + total});
    return layout;
}

Layout selectionLayout(const GridText& grid, const GridSelection& s, double printableHeight)
{
    Layout layout;
    layout.fontSize = kListingFontSize;
    RowWriter w(layout, kListingTop, kListingStep, printableHeight - 2 * kListingStep);
    for (int r = s.row; r <= s.rowSel; ++r) {
        w.beginRow();
        double x = 0;
        for (int c = s.col; c <= s.colSel; ++c) {
            x += kSelectionStep;
            w.put(x, grid.at(r, c), c < s.colSel ? kSelectionStep - ColumnFit::kGap : 0);
        }
        w.endRow();
    }
    return layout;
}

Layout summaryLayout(const GridText& summary, const QString& total)
{
    Layout layout;
    layout.fontSize = 10;
    double y = kSummaryTop;
    int lines = 0;
    for (int r = 0; r < summary.rows(); ++r) {
        for (int c = 0; c < int(kSummaryX.size()); ++c) {
            const QString text = summary.at(r, c);
            if (!text.isEmpty()) layout.texts.append({layout.pages, kSummaryX[c], y, text});
        }
        y += kSummaryStep;
        if (++lines >= kSummaryLinesPerPage) {
            ++layout.pages;
            lines = 0;
            y = kSummaryTop;
        }
    }
    layout.texts.append({layout.pages, kSummaryX.back(), y, total});
    return layout;
}

void ensureScratchTable(QSqlDatabase red1) { Db::scratchCopy(red1, kScratch); }

StagingOutcome stageListing(QSqlDatabase red1, const ListingQuery& listing, QSqlDatabase source)
{
    StagingOutcome out;
    out.reportFile = QStringLiteral("\\red2.rpt");
    if (!source.isValid()) source = red1;
    ensureScratchTable(red1);
    Transaction tx(red1);
    emptyScratch(red1);
    QSqlQuery q = Db::exec(source, listing.sql, listing.params, listing.table);
    std::array<int, kStagedFields.size()> at{};
    const QSqlRecord rec = q.record();
    for (size_t i = 0; i < kStagedFields.size(); ++i) {
        at[i] = rec.indexOf(QString::fromLatin1(kStagedFields[i].source));
        if (at[i] < 0) {
            out.fail(QStringLiteral("Esta vista no se puede imprimir como reporte"));
            return out;
        }
    }
    QStringList columns, marks;
    for (const StagedField& f : kStagedFields) {
        columns << QString::fromLatin1(f.target);
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO temp.historico1 (%1) VALUES (%2)")
                               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    while (q.next()) {
        QVariantList values;
        for (int i : at) values << q.value(i);
        Db::exec(red1, insert, values, kScratch);
        ++out.rows;
    }
    tx.commit();
    if (out.rows == 0) out.fail(QStringLiteral("no hay registros"));
    return out;
}

StagingOutcome stageSummary(QSqlDatabase red1, const GridText& summary, const QString& fromCaption,
                            const QString& toCaption, const QString& totalCaption)
{
    StagingOutcome out;
    out.reportFile = QStringLiteral("\\red4.rpt");
    ensureScratchTable(red1);
    Transaction tx(red1);
    emptyScratch(red1);
    Db::exec(red1,
             QStringLiteral("INSERT INTO temp.historico1 (\"hora inicial\", \"hora final\", costo) VALUES (?, ?, ?)"),
             {fromCaption, toCaption, totalCaption}, kScratch);
    // Between the header row and the blank row the summary ends with.
    for (int r = 1; r <= summary.rows() - 2; ++r) {
        const QString amount = summary.at(r, 2);
        Db::exec(red1, QStringLiteral("INSERT INTO temp.historico1 (maquina, comentario, duracion) VALUES (?, ?, ?)"),
                 {summary.at(r, 0), summary.at(r, 1), Val(amount) != 0 ? QVariant(amount) : QVariant(QString())},
                 kScratch);
        ++out.rows;
    }
    tx.commit();
    return out;
}

}  // namespace ReportPrint

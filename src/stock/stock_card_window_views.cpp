// The movement report window's commands that show what the stock card's modules
// answer: the views and totals, the movement lists, the grouped totals, the print, the
// copy and the month book.
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "print/print_staging.h"
#include "print/reports.h"
#include "stock/month_book.h"
#include "stock/stock_card_totals.h"
#include "stock/stock_card_window.h"
#include "stock/stock_lists.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The connection is asked for by name whenever a command needs it; the window's commands here keep
// no handle of their own between calls.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The article code of a card row in the grid (column 3 of both card views).
constexpr int kCodeColumn = 3;

}  // namespace

// --- The month book ---

namespace {

// Unwraps a checked month. On refusal the user has already been told by the time this returns
// nullopt, so callers just return and must not show a second message.
std::optional<MonthBook::Month> taken(const MonthBook::MonthInput& in)
{
    if (!in.ok) {
        showOutcome(in);
        return std::nullopt;
    }
    return in.month;
}

}  // namespace

// Passes the MonthBook function itself to articleRow, which does the checking. This command and
// totalRow therefore refuse the same months and the same grid rows, and differ only in what is
// written.
void StockCardWindow::openingRow() { articleRow(MonthBook::openingRow); }

void StockCardWindow::totalRow() { articleRow(MonthBook::totalRow); }

// "sacar stk incial" and "sacar total": the row of the grid's current article, for the
// month and book of the boxes.
void StockCardWindow::articleRow(Outcome (*write)(QSqlDatabase, const MonthBook::Month&, const QString&))
{
    // The three boxes are read without a null test, so this command belongs to windows that have
    // the month and year boxes. The month is checked before the row, so a bad month is reported
    // first.
    const auto m = taken(MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text()));
    if (!m) return;
    const int r = MSFlexGrid3_->Row();
    // Rows 0 and 1 count as headings, so the first article row is 2. The column test protects the
    // read of column 3 below: a grid of 4 columns passes, one of 3 is refused with the same
    // message.
    if (r < 2 || MSFlexGrid3_->Cols() <= kCodeColumn) {
        msgbox(QStringLiteral("Elija en el cuadro la fila de un artículo."));
        return;
    }
    // The outcome is shown without looking at ok, so success and failure both reach the user
    // through showOutcome.
    showOutcome(write(daz(), *m, MSFlexGrid3_->TextMatrix(r, kCodeColumn)));
}

// Generates the book for the month in the boxes. The wait cursor starts after the month check, so
// a refused month is reported without it.
void StockCardWindow::generateBook()
{
    const auto m = taken(MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text()));
    if (!m) return;
    WaitCursor wait;
    const MonthBook::Generated out = MonthBook::generate(daz(), *m);
    showOutcome(out);
}

// Common path of viewTotals and viewBook: the kind and month give a query with its parameters and
// widths, whose rows then replace the grid's listing.
void StockCardWindow::showBookView(MonthBook::ViewKind kind)
{
    const auto m = taken(MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text()));
    if (!m) return;
    const MonthBook::View v = MonthBook::view(kind, *m, Val(g.tipo_instalacion));
    showListing(StockCardViews::readRows(daz(), v.sql, QStringLiteral("movim_anglo1"), v.params));
    // The widths refer to columns of the listing just loaded, so they come after showListing.
    setWidths(v.widths);
    MSFlexGrid3_->show();
    if (Frame1_) Frame1_->hide();  // the product chooser gives way to the book
}

void StockCardWindow::viewTotals() { showBookView(MonthBook::ViewKind::Totals); }
void StockCardWindow::viewBook() { showBookView(MonthBook::ViewKind::OpeningAndTotals); }

// Clears the book of one month after asking. This command also works in windows without month
// boxes, hence the test of Tmesc_ before the boxes are read.
void StockCardWindow::clearBook()
{
    // Without month and year boxes the month is the start date's.
    const auto m = taken(Tmesc_ ? MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text())
                                : MonthBook::monthOfDate(Text10_->text(), Tstock_->text()));
    if (!m) return;
    // The second button is the default, so pressing Enter without reading does not clear anything.
    // Any answer other than Yes leaves the book as it is.
    if (msgbox(MonthBook::clearQuestion(*m), Msg::YesNo | Msg::DefaultButton2) != Msg::Yes) return;
    showOutcome(MonthBook::clear(daz(), *m));
}

// --- The card's listings ---

StockCardViews::Period StockCardWindow::period() const { return {Text10_->text(), Text11_->text()}; }

// Check1_ is tested first and wins if both boxes are ticked; with neither ticked the dates do not
// limit the view.
StockCardViews::DateMode StockCardWindow::dateMode() const
{
    if (Check1_->isChecked()) return StockCardViews::DateMode::Range;
    if (Check2_->isChecked()) return StockCardViews::DateMode::Month;
    return StockCardViews::DateMode::All;
}

StockCardViews::AccountingMonth StockCardWindow::month() const
{
    // A window without month boxes hands on an empty month instead of reading through null
    // pointers.
    if (!Tmesc_) return {};
    return {Tmesc_->text(), Tanho_->text()};
}

// Loads a prepared card view into the grid. A refused preparation or a failed read is reported
// here and returns false before the grid is touched, so callers do their follow-up steps only on
// true and add no message.
bool StockCardWindow::showView(const StockCardViews::Prepared& prepared)
{
    if (!prepared.ok) {
        showOutcome(prepared);
        return false;
    }
    WaitCursor wait;
    StockCardViews::Read read = StockCardViews::show(daz(), prepared.view);
    if (!read.ok) {
        showOutcome(read);
        return false;
    }
    // The listing must go in before the widths and headings, because the loops below compare their
    // columns with the grid's column count. It is moved out, so read.listing is not to be used
    // afterwards.
    showListing(std::move(read.listing));
    // Columns the grid does not have are skipped: with 5 columns, a width for column 5 is ignored,
    // since the last index is 4. The headings below follow the same rule.
    for (const StockCardViews::Width& w : prepared.view.layout.widths)
        if (w.column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setColWidth(w.column, w.twips);
    for (const StockCardViews::Header& h : prepared.view.layout.headers)
        if (h.column < MSFlexGrid3_->Cols()) MSFlexGrid3_->setTextMatrix(h.row, h.column, h.text);
    // A column the view leaves narrower than its heading or values widens to them.
    MSFlexGrid3_->fitColumns();
    return true;
}

void StockCardWindow::listAll()
{
    if (isLog()) {
        logAll();
        return;
    }
    // The product chooser is hidden only after the view has loaded; on a refusal it stays, so the
    // user can correct the choice.
    if (showView(StockCardViews::fullListing(row_.views, filters_, period(), Option3_->isChecked(), Tstock_->text(),
                                             g.tipo_instalacion)) &&
        Frame1_)
        Frame1_->hide();
}

// Shows the card of the article chosen in the picker. Log windows branch off first, and logArticle
// treats a missing choice differently: it goes on with an empty code where this method stops with
// a message.
void StockCardWindow::listArticle()
{
    if (isLog()) {
        logArticle();
        return;
    }
    const int r = MSFlexGrid1_->Row();
    // Row 0 of the picker is its heading, so valid choices run from 1 to Rows() - 1.
    if (r < 1 || r >= MSFlexGrid1_->Rows()) {
        msgbox(QStringLiteral("Elija un producto de la lista."));
        return;
    }
    const QString code = MSFlexGrid1_->TextMatrix(r, StockCardPicker::codeColumn(row_.pickerLayout));
    // The labels are changed after this succeeds, so after a refusal they still describe the
    // article shown before.
    if (!showView(StockCardViews::articleCard(row_.views, filters_, period(), dateMode(), month(), code))) return;
    // Columns 1, 2 and 4 are read as details only in the five-column layout; any other layout
    // fills just the name, from the column that layout gives it.
    if (row_.pickerLayout == StockCardPicker::Layout::FiveColumns) {
        Label3_->setText(MSFlexGrid1_->TextMatrix(r, 1));
        Label11_->setText(MSFlexGrid1_->TextMatrix(r, 2));
        Label6_->setText(QStringLiteral("unid: ") + MSFlexGrid1_->TextMatrix(r, 4));
    } else {
        Label3_->setText(MSFlexGrid1_->TextMatrix(r, StockCardPicker::nameColumn(row_.pickerLayout)));
    }
    if (Frame1_) Frame1_->hide();
}

// Searches by the code typed in Text7_. The text goes to the view as typed, whereas logSearch
// appends an asterisk itself. The false passed to logSearch selects the code search.
void StockCardWindow::searchCode()
{
    if (isLog()) {
        logSearch(false);
        return;
    }
    if (showView(StockCardViews::search(row_.views, StockCardViews::SearchBy::Code, filters_, period(), dateMode(),
                                        month(), Text7_->text(), Tstock_->text())))
        MSFlexGrid3_->show();
}

// Counterpart of searchCode for names: it reads Text3_, and true selects the name search in
// logSearch.
void StockCardWindow::searchName()
{
    if (isLog()) {
        logSearch(true);
        return;
    }
    if (showView(StockCardViews::search(row_.views, StockCardViews::SearchBy::Name, filters_, period(), dateMode(),
                                        month(), Text3_->text(), Tstock_->text())))
        MSFlexGrid3_->show();
}

// The document text is the sole criterion: period, date mode and the stored filters are not
// passed. There is no separate branch for log windows.
void StockCardWindow::searchDocument()
{
    if (showView(StockCardViews::documentCard(Text8_->text()))) MSFlexGrid3_->show();
}

// Shows the month's view. The month returned by the check is discarded, as the check serves to
// stop and inform the user; the view itself receives the box texts through month().
void StockCardWindow::monthView()
{
    // The month boxes must hold a month, as the book's commands read them.
    if (!taken(MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text()))) return;
    if (showView(StockCardViews::monthView(filters_, period(), month(), Tstock_->text(), g.tipo_instalacion))) {
        MSFlexGrid3_->show();
        if (Frame1_) Frame1_->hide();  // the product chooser gives way to the month
    }
}

// --- Totals ---

namespace {

// Does for sums what taken does for months: a refusal is reported here, and the caller simply
// returns.
std::optional<StockCardTotals::Sums> sumsOf(const StockCardViews::Listing& listing)
{
    StockCardTotals::Sums s = StockCardTotals::ofListing(listing);
    if (!s.ok) {
        showOutcome(s);
        return std::nullopt;
    }
    return s;
}

}  // namespace

void StockCardWindow::monthTotals()
{
    // Adds up shown_, the listing behind the grid, not the cells on screen, so reordering the
    // cells with sortGrid does not affect the sums.
    const auto s = sumsOf(shown_);
    if (!s) return;
    Text5_->setText(s->comprasText());
    Text6_->setText(s->ventasText());
    // The frame is raised as well as shown, because a sibling widget such as the grid could
    // otherwise cover it.
    Frame5_->show();
    Frame5_->raise();
}

// Puts the sums of the shown listing in txtsuma_ and Text2_. The cash control's showTotals writes
// to the same two boxes, so whichever runs last decides what they hold.
void StockCardWindow::gridTotals()
{
    const auto s = sumsOf(shown_);
    if (!s) return;
    // The positions of the two summed columns come from the sums themselves, so no fixed column
    // numbers are assumed.
    setWidths({{s->columnCompras, 800}, {s->columnVentas, 800}});
    txtsuma_->setText(s->comprasText());
    Text2_->setText(s->ventasText());
    txtsuma_->show();
    Text2_->show();
}

// Loads the month view and then shows just its totals. The order matters: monthTotals adds up
// shown_, so the month's listing has to be in place first. The grid stays hidden until another
// command shows it.
void StockCardWindow::monthOnlyTotals()
{
    // The month's totals alone: a refused month view leaves nothing to add.
    if (!taken(MonthBook::accountingMonth(Tmesc_->text(), Tanho_->text(), Tstock_->text()))) return;
    if (!showView(StockCardViews::monthView(filters_, period(), month(), Tstock_->text(), g.tipo_instalacion))) return;
    MSFlexGrid3_->hide();
    monthTotals();
}

// --- The movement lists, the grouped totals, the print and the copy ---

void StockCardWindow::applyLayout(const MovementReport::Layout& layout)
{
    // Width and heading are each optional: an absent one leaves the column's current value, while
    // a width of 0 is present and is applied. Columns beyond the grid are skipped, and headings go
    // to row 0 only.
    for (const MovementReport::ColumnLayout& c : layout) {
        if (c.column >= MSFlexGrid3_->Cols()) continue;
        if (c.width) MSFlexGrid3_->setColWidth(c.column, *c.width);
        if (c.heading) MSFlexGrid3_->setTextMatrix(0, c.column, *c.heading);
    }
}

// Copies the text of every cell, heading rows included, so whoever wants only data must drop those
// rows, as print does for grouped totals.
MovementReport::Grid StockCardWindow::gridCells() const
{
    MovementReport::Grid grid;
    for (int r = 0; r < MSFlexGrid3_->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < MSFlexGrid3_->Cols(); ++c) cells << MSFlexGrid3_->TextMatrix(r, c);
        grid.cells << cells;
    }
    return grid;
}

// Lists movements for the filters last stored in filters_, not for what the boxes hold now.
// Commands such as showLog and grouped store their period there, so this list follows the listing
// they produced.
void StockCardWindow::movementList(bool withStores)
{
    MovementReport::Filter f;
    f.period = {filters_.fecha_desde, filters_.fecha_hasta};
    f.grupo = filters_.filtro_grupo;
    // Only a name pattern goes to namePattern. An exact code and a code pattern both go to
    // codePattern unchanged: after a code search for AB the text is AB*, after choosing article AB
    // it is plain AB.
    if (!filters_.filtro_articulo.isEmpty()) {
        if (filters_.filtro_articulo.by == StockCardViews::ArticleFilter::By::NamePattern)
            f.namePattern = filters_.filtro_articulo.text;
        else
            f.codePattern = filters_.filtro_articulo.text;
    }
    const MovementReport::Listing listing = MovementReport::movementList(f, withStores);
    WaitCursor wait;
    MovementReport::ReadOutcome read = MovementReport::readListing(daz(), listing);
    if (!read.ok) {
        showOutcome(read);
        return;
    }
    showListing(std::move(read.table));
    applyLayout(listing.layout);
}

// Lists by the globally chosen movement type. The checked period is stored in filters_ so that a
// later movementList uses the same dates.
void StockCardWindow::byMovementType()
{
    const MovementReport::TypeListing out =
        MovementReport::byMovementType(Text10_->text(), Text11_->text(), g.tipo_movimiento);
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    filters_.fecha_desde = out.fechaDesde;
    filters_.fecha_hasta = out.fechaHasta;
    // The listing is optional. Without one the rows in the grid stay, and only the widths and
    // headings below are applied.
    if (out.listing) {
        MovementReport::ReadOutcome read = MovementReport::readListing(daz(), *out.listing);
        if (!read.ok) {
            msgbox(MovementReport::kDataError);
            return;
        }
        showListing(std::move(read.table));
    }
    applyLayout(out.layout);
}

// Loads the period's totals grouped, by unit if asked. Nothing in the window changes until the
// read has succeeded.
void StockCardWindow::grouped(bool byUnit)
{
    if (isLog()) {
        logGrouped(byUnit);
        return;
    }
    WaitCursor wait;
    MovementReport::GroupedOutcome out = MovementReport::grouped(daz(), Text10_->text(), Text11_->text(), byUnit);
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    filters_.fecha_desde = out.period.desde;
    filters_.fecha_hasta = out.period.hasta;
    showListing(std::move(out.table));
    applyLayout(out.layout);
    // Set once the grouped table is in the grid: print reads this flag to decide whether to look
    // for the grouped field map.
    shownGrouped_ = true;
}

// Fills the print table from the grid and then opens the preview. Both branches return if filling
// fails, so the report is not run after a failed fill.
void StockCardWindow::print()
{
    Reports::Request request;
    request.reportFile = MovementReport::reportFile();
    request.action = Reports::Action::Preview;
    request.variant = row_.printVariant;
    // Stays empty when the grid is not grouped or when groupedPrintMap has no map for the shown
    // columns; either way the ordinary branch prints with the row's own variant.
    const std::optional<PrintStaging::FieldMap> groupedMap =
        shownGrouped_ ? MovementViews::groupedPrintMap(shown_.columns) : std::nullopt;
    if (groupedMap) {
        // Grouped totals print their own columns under their own headings.
        const MovementReport::Grid grid = gridCells();
        // Drops the heading rows: of 12 grid rows, 10 are staged with a second heading and 11
        // without. The grid must hold at least its heading rows, or the start would lie past the
        // end.
        const QVector<QStringList> rows(grid.cells.begin() + (row_.secondHeading ? 2 : 1), grid.cells.end());
        const PrintStaging::StageOutcome out =
            PrintStaging::stageGrid(daz(), rows, *groupedMap, QStringLiteral("el reporte de movimientos"));
        if (!out.ok) {
            showOutcome(out);
            return;
        }
        request.variant = MovementViews::groupedPrintVariant();
    } else {
        // Here the whole grid is handed over, headings included, with the window's print map
        // fitted to the columns now shown.
        const MovementReport::PrintOutcome out =
            MovementReport::fillPrintTable(daz(), gridCells(),
                                           MovementReport::printMap(row_.print).forColumns(shown_.columns));
        if (!out.ok) {
            showOutcome(out);
            return;
        }
    }
    g.archivo_reporte = request.reportFile;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

// Only fills the print table, using the map of the current movement type. No report is opened, and
// success gives no message.
void StockCardWindow::stageByType()
{
    const MovementReport::PrintOutcome out =
        MovementReport::fillPrintTable(daz(), gridCells(), MovementReport::movementTypeMap(g.tipo_movimiento));
    if (!out.ok) showOutcome(out);
}

void StockCardWindow::copyGrid()
{
    Clipboard::clear();
    Clipboard::setText(MovementReport::copyText(gridCells()));
    msgbox(MovementReport::kCopiedMessage);
}

// --- Widths ---

void StockCardWindow::widen()
{
    // In these windows the command reads the movement list again and replaces the grid's rows; in
    // the others it only changes the layout of existing columns.
    if (row_.widenRunsMovementList) {
        movementList(false);
        return;
    }
    applyLayout(MovementReport::widerCosts());
}

void StockCardWindow::comments() { applyLayout(MovementReport::commentColumn()); }

void StockCardWindow::looseUnits()
{
    MovementReport::Layout all;
    for (int c : row_.looseUnits) all << MovementReport::ColumnLayout{c, 1100};
    // Columns the grid lacks are left out, those present are still widened, and the shorter result
    // triggers the message. For the value {13}, a grid of 13 columns ends at index 12, so nothing
    // is widened.
    const MovementReport::Layout fit = MovementReport::fitting(all, MSFlexGrid3_->Cols());
    applyLayout(fit);
    if (fit.size() < all.size()) msgbox(MovementReport::kNotAllowed);
}

void StockCardWindow::copyCell()
{
    const int r = MSFlexGrid3_->Row();
    const int c = MSFlexGrid3_->Col();
    // With no current cell the command ends before the clipboard is cleared, so its earlier
    // content survives.
    if (r < 0 || c < 0) return;
    Clipboard::clear();
    Clipboard::setText(MSFlexGrid3_->TextMatrix(r, c));
    msgbox(MovementReport::kCellCopiedMessage);
}

// --- The movement log's listings and the cash control's totals ---

void StockCardWindow::sortGrid()
{
    const int column = MSFlexGrid3_->Col();
    const int first = row_.secondHeading ? 2 : 1;
    // At least two data rows are needed to sort. With one heading row, a grid of 2 rows returns
    // here and one of 3 goes on.
    if (column < 0 || MSFlexGrid3_->Rows() <= first + 1) return;
    QList<QStringList> rows;
    for (int r = first; r < MSFlexGrid3_->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < MSFlexGrid3_->Cols(); ++c) cells << MSFlexGrid3_->TextMatrix(r, c);
        rows << cells;
    }
    // Whole rows are copied out, sorted and written back from the first data row, so the cells of
    // a record stay together. Only the grid changes; shown_ keeps its order.
    StockLists::sortRows(rows, column);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) MSFlexGrid3_->setTextMatrix(first + r, c, rows[r][c]);
}

// Reads the log without a period or article filter and leaves filters_ alone, so a later
// movementList still uses the filters stored before.
void StockCardWindow::wholeLog()
{
    const MovementReport::Listing listing = MovementReport::wholeLog();
    WaitCursor wait;
    MovementReport::ReadOutcome read = MovementReport::readListing(daz(), listing);
    if (!read.ok) {
        msgbox(MovementReport::kDataError);
        return;
    }
    showListing(std::move(read.table));
    applyLayout(listing.layout);
}

// Windows without Combo2_ answer false, so callers need no null test of their own.
bool StockCardWindow::salesOnly() const
{
    return Combo2_ && MovementViews::kindsOf(Combo2_->currentText()) == MovementViews::Kinds::SalesOnly;
}

// The checked form of the period boxes for the log listings; period() passes the raw texts on
// instead. A refusal is reported here, so callers just return.
std::optional<MovementReport::Period> StockCardWindow::boxPeriod()
{
    const MovementReport::PeriodOutcome p = MovementReport::periodOf(Text10_->text(), Text11_->text());
    if (!p.ok) {
        showOutcome(p);
        return std::nullopt;
    }
    return p.period;
}

// Common last step of logAll, logArticle and logSearch. The period in filters_ changes only after
// a successful read, so it keeps matching the listing on screen.
bool StockCardWindow::showLog(const MovementViews::Query& query, const MovementReport::Layout& layout)
{
    WaitCursor wait;
    MovementViews::Result read = MovementViews::list(daz(), query);
    if (!read.ok) {
        showOutcome(read);
        return false;
    }
    filters_.fecha_desde = query.period.desde;
    filters_.fecha_hasta = query.period.hasta;
    showListing(std::move(read.table));
    applyLayout(layout);
    if (row_.source == StockCardWindowRow::Source::CashControl) showTotals(read.totals);
    return true;
}

void StockCardWindow::showTotals(const MovementViews::Totals& totals)
{
    txtsuma_->setText(Money::plainText(totals.ingreso));
    Text2_->setText(Money::plainText(totals.ganancia));
}

void StockCardWindow::logAll()
{
    const auto period = boxPeriod();
    if (!period) return;
    MovementViews::Query q;
    q.period = *period;
    q.grupo = filters_.filtro_grupo;
    MovementReport::Layout layout;
    // The cash control lets the user narrow the movement kinds, which also picks the layout; the
    // movement log instead lists by article, with a layout chosen by the installation type.
    if (row_.source == StockCardWindowRow::Source::CashControl) {
        q.kinds = salesOnly() ? MovementViews::Kinds::SalesOnly : MovementViews::Kinds::All;
        layout = salesOnly() ? MovementViews::salesLayout(false) : MovementViews::allMovementsLayout();
    } else {
        q.byArticle = true;
        layout = MovementViews::allLayout(int(Val(g.tipo_instalacion)));
    }
    if (!showLog(q, layout)) return;
    // This listing is not tied to an article, so the article filter is cleared; otherwise a later
    // movementList would still be limited to the previous one.
    filters_.filtro_articulo = {};
    ttipo_->setText(QStringLiteral("T"));
    if (Frame1_) Frame1_->hide();
}

void StockCardWindow::logArticle()
{
    const auto period = boxPeriod();
    if (!period) return;
    const int r = MSFlexGrid1_->Row();
    // A row outside the list becomes an empty code instead of an error. What that does depends on
    // the branch taken below.
    const QString code = r >= 1 && r < MSFlexGrid1_->Rows()
                             ? MSFlexGrid1_->TextMatrix(r, StockCardPicker::codeColumn(row_.pickerLayout))
                             : QString();
    MovementViews::Query q;
    q.period = *period;
    MovementReport::Layout layout;
    const bool cash = row_.source == StockCardWindowRow::Source::CashControl;
    if (cash && salesOnly()) {
        // Every kind of the article's movements, its code always compared.
        q.code = code;
        layout = MovementViews::salesLayout(true);
    } else {
        q.grupo = filters_.filtro_grupo;
        // Only the cash control showing all kinds drops an empty code, which leaves the query
        // without an article condition. The movement log sets the code even when empty, as the
        // sales-only branch above does.
        if (!code.isEmpty() || !cash) q.code = code;
        layout = cash ? MovementViews::allMovementsLayout() : MovementReport::compactLayout();
    }
    if (!showLog(q, layout)) return;
    filters_.filtro_articulo = {StockCardViews::ArticleFilter::By::Code, code};
    ttipo_->setText(QStringLiteral("U"));
    if (Frame1_) Frame1_->hide();
    if (cash && salesOnly()) MSFlexGrid3_->setFocus();
}

void StockCardWindow::logSearch(bool byName)
{
    const auto period = boxPeriod();
    if (!period) return;
    // Each search keeps its own column: a name pattern filters the name, a code
    // pattern the code.
    const QString pattern = (byName ? Text3_ : Text7_)->text() + u'*';
    MovementViews::Query q;
    q.period = *period;
    (byName ? q.namePattern : q.codePattern) = pattern;
    // The empty layout means applyLayout changes no width or heading after the rows are loaded.
    if (!showLog(q, {})) return;
    filters_.filtro_articulo = {
        byName ? StockCardViews::ArticleFilter::By::NamePattern : StockCardViews::ArticleFilter::By::CodePattern,
        pattern};
    ttipo_->setText(QStringLiteral("U"));
    MSFlexGrid3_->show();
}

void StockCardWindow::logGrouped(bool byUnit)
{
    WaitCursor wait;
    MovementReport::GroupedOutcome out = MovementReport::grouped(daz(), Text10_->text(), Text11_->text(), byUnit);
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    // The sales totals accompany only the cash control's grouping that is not by unit; a grouping
    // by unit leaves the two total boxes as they were.
    const bool cashView = row_.source == StockCardWindowRow::Source::CashControl && !byUnit;
    MovementViews::Totals totals;
    if (cashView) {
        // The sales of the period: what the grouped rows of every kind hold of them.
        try {
            // This call reports failure by throwing, unlike the outcomes used elsewhere. It runs
            // before the grid and filters_ change, so an error leaves the earlier listing and its
            // period in place.
            totals = MovementViews::saleTotals(daz(), {.period = out.period});
        } catch (const DbError&) {
            msgbox(MovementReport::kDataError);
            return;
        }
    }
    filters_.fecha_desde = out.period.desde;
    filters_.fecha_hasta = out.period.hasta;
    showListing(std::move(out.table));
    applyLayout(out.layout);
    shownGrouped_ = true;
    if (cashView) {
        ttipo_->setText(QStringLiteral("G"));
        showTotals(totals);
    }
}

// The workbook window's handlers: each asks the workbook module and shows what it answers.
#include "cash/workbook/cash_workbook_window.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/headings.h"
#include "print/print_staging.h"
#include "print/reports.h"
#include "shell/edit_grid.h"
#include "values/values.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>

using namespace CashWorkbook;

namespace {

// The workbook queries run on the connection named "daz". Handlers fetch it anew on each use, so
// the window keeps no database handle as a member.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

const QString kNoValidData = QStringLiteral("no hay datos validos");
const QString kPaste = QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar");

bool askDelete()
{
    // Only Yes lets a deletion go on; No and Cancel both end it, since the answer is compared with
    // that one value.
    return msgbox(QStringLiteral("desea eliminar este registro?"), Msg::YesNoCancel | Msg::Exclamation,
                  QStringLiteral("ADVERTENCIA")) == Msg::Yes;
}

// The headings of the workbook's columns; a column of no heading of its own is headed
// by its name. `fecha` holds the weekday, the date key the day itself.
QString headingOf(const QString& column)
{
    // Built once, on the first call, and shared by later ones. Both spellings, para_oficina and
    // para__oficina, are listed so that a query returning either gets the same heading.
    static const Headings headings = {
        {QStringLiteral("codig"), QStringLiteral("Nro")},
        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
        {QStringLiteral("fecha"), QStringLiteral("Día")},
        {QStringLiteral("fecha_num"), QStringLiteral("Fecha")},
        {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
        {QStringLiteral("ingreso"), QStringLiteral("Ingreso")},
        {QStringLiteral("ingresos"), QStringLiteral("Ingresos")},
        {QStringLiteral("para_oficina"), QStringLiteral("Para oficina")},
        {QStringLiteral("para__oficina"), QStringLiteral("Para oficina")},
        {QStringLiteral("para_usuario"), QStringLiteral("Para usuario")},
        {QStringLiteral("para_empleado"), QStringLiteral("Para empleado")},
        {QStringLiteral("de_oficina"), QStringLiteral("De oficina")},
        {QStringLiteral("de_empleado"), QStringLiteral("De empleado")},
        {QStringLiteral("egreso"), QStringLiteral("Egreso")},
        {QStringLiteral("egresos"), QStringLiteral("Egresos")},
        {QStringLiteral("semana"), QStringLiteral("Semana")},
        {QStringLiteral("semana_num"), QStringLiteral("Nro semana")},
        {QStringLiteral("mes"), QStringLiteral("Mes")},
        {QStringLiteral("anho"), QStringLiteral("Año")},
        {QStringLiteral("dia"), QStringLiteral("Día")},
        {QStringLiteral("comentario"), QStringLiteral("Comentario")},
        {QStringLiteral("total_dia"), QStringLiteral("Total día")},
        {QStringLiteral("total_semana"), QStringLiteral("Total semana")},
        {QStringLiteral("promedio_diario_semanade6"), QStringLiteral("Promedio diario (6 días)")},
        {QStringLiteral("id_global"), QStringLiteral("Nro")},
        {QStringLiteral("quien"), QStringLiteral("Quién")},
        {QStringLiteral("monto"), QStringLiteral("Monto")},
        {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
        {QStringLiteral("servicios"), QStringLiteral("Servicios")},
        {QStringLiteral("ventas"), QStringLiteral("Ventas")},
        {QStringLiteral("gastos_oficina"), QStringLiteral("Gastos de oficina")}};
    // The leading :: reaches the two-argument function of the global namespace; without it the
    // name would be found here first, as this one-argument function.
    return ::headingOf(headings, column);
}

// A cell as the grid shows it: the date key as the day it stands for.
QString shownCell(const QString& column, const QString& cell)
{
    // Only text of eight characters is tried as a date key, and a key that does not parse is shown
    // unchanged. The conversion touches the grid's text alone: the view keeps the raw key.
    if (column.compare(QLatin1String("fecha_num"), Qt::CaseInsensitive) == 0 && cell.size() == 8)
        if (const std::optional<QDate> day = parseDate(cell)) return fmtDate(*day);
    return cell;
}

// A view as a grid shows it: its columns' headings in the heading row, then its rows.
void draw(FlexGrid* grid, const View& view)
{
    QStringList headings;
    for (const QString& column : view.columns) headings << headingOf(column);
    // Dropping the rows first discards the old cells. The loop below writes nothing where a view
    // row is shorter than its columns, so text of the former view could otherwise remain there.
    grid->setRowCount(0);
    grid->setHeadedRows(headings, int(view.rows.size()));
    // Row 0 of the grid is the heading, so view row r lands in grid row r + 1. The handlers that
    // delete rely on this and take one off Row() to get back to the view's index.
    for (int r = 0; r < view.rows.size(); ++r)
        for (int c = 0; c < view.columns.size() && c < view.rows[r].size(); ++c)
            grid->setTextMatrix(r + 1, c, shownCell(view.columns[c], view.rows[r][c]));
}

// Only the columns `keep` of a view, in that order.
View columnsOf(const View& view, std::initializer_list<int> keep)
{
    // The copy keeps whatever else the view carries; only columns and rows are rebuilt. With keep
    // {3, 1, 2, 0}, a row a, b, c, d becomes d, b, c, a. An index past the end gives an empty
    // cell, because value() checks the range.
    View out = view;
    out.columns.clear();
    out.rows.clear();
    for (int c : keep) out.columns << view.columns.value(c);
    for (const QStringList& row : view.rows) {
        QStringList cells;
        for (int c : keep) cells << row.value(c);
        out.rows << cells;
    }
    return out;
}

// Looks the box up by its object name and returns null when no line edit below w bears it. The
// calculators use the result at once, so a renamed box must be renamed in their calls too.
QLineEdit* boxOf(QWidget* w, const char* name) { return w->findChild<QLineEdit*>(QString::fromLatin1(name)); }

}  // namespace

// ---- Public procedures --------------------------------------------------------------------

void CashWorkbookWindow::convertidor_de_semanas(const QString& week)
{
    // The label always refers to the current year and is left in nombre_semana_; a caller such as
    // Command24_Click must read it after this call.
    nombre_semana_ = weekLabel(int(Val(week)), Clock::today().year());
}

void CashWorkbookWindow::calcular_gri1()
{
    // The sums are taken from the view, not added up from the grid's text. Over a view that is not
    // a row listing the boxes keep what they showed before.
    if (!shown1_.rowListing) {
        msgbox(kNoValidData);
        return;
    }
    Text1_->setText(plainText(shown1_.ingreso));
    Text2_->setText(plainText(shown1_.paraOficina));
    Text6_->setText(plainText(shown1_.paraUsuario));
    Text7_->setText(plainText(shown1_.egreso));
}

void CashWorkbookWindow::calcular_grid2()
{
    if (!shown2_.rowListing) {
        msgbox(kNoValidData);
        return;
    }
    Text12_->setText(plainText(shown2_.ingreso));
    Text11_->setText(plainText(shown2_.paraOficina));
    Text10_->setText(plainText(shown2_.paraUsuario));
    Text9_->setText(plainText(shown2_.egreso));
    // The fifth total is computed by liquido from the same view and written with moneyText, while
    // the other four use plainText.
    Text13_->setText(moneyText(liquido(shown2_)));
}

void CashWorkbookWindow::ingresos_por_mes()
{
    const std::optional<MonthChoice> month = chosenMonth();
    if (!month) return;
    const MonthGroups groups = monthGroups(daz(), *month);
    View v;
    v.columns = {QStringLiteral("egresos"), QStringLiteral("ingresos"), QStringLiteral("comentario")};
    v.rows = groups.rows;
    showMonth(v);
    // Each sum is optional: when monthGroups returns none, the matching box is left as it was
    // instead of showing a zero.
    if (groups.egreso) Text16_->setText(plainText(*groups.egreso));
    if (groups.ingreso) Text17_->setText(plainText(*groups.ingreso));
}

void CashWorkbookWindow::ingresos_por_dia()
{
    WaitCursor wait;
    // The day first, the week kept out of sight.
    showFirst(columnsOf(daily(daz(), KindFilter::All), {3, 1, 2, 0}));
    // The numbers name columns after the reordering: grid column 3 is column 0 of the query, the
    // week, and a width of 2 twips makes it practically invisible while its cells stay in the
    // grid.
    widths(MSFlexGrid1_, {{0, 1500}, {1, 1500}, {3, 2}});
}

// ---- Showing ---------------------------------------------------------------------------------

void CashWorkbookWindow::showFirst(const View& view)
{
    // shown1_ and the grid must change together, because the handlers of this tab use the grid's
    // row and column as indexes into shown1_. A view drawn without being stored here would make
    // them act on other rows.
    shown1_ = view;
    draw(MSFlexGrid1_, view);
}

void CashWorkbookWindow::showSecond(const View& view)
{
    // The same pairing holds for the second tab: Command3_Click finds the row to delete in shown2_
    // from the grid's row.
    shown2_ = view;
    draw(MSFlexGrid2_, view);
}

void CashWorkbookWindow::showMonth(const View& view)
{
    // A grouped view shows sums: the editing grid makes way for it, its rows written.
    if (DBGrid3Edicion_->isVisible() || DBGrid3Edicion_->data()) {
        // A failed commit ends the call before anything is swapped, so the edits stay on screen
        // and shownMonth_ keeps its former view.
        if (DBGrid3Edicion_->data() && !DBGrid3Edicion_->commit()) return;
        DBGrid3Edicion_->hide();
        DBGrid3_->show();
    }
    shownMonth_ = view;
    draw(DBGrid3_, view);
}

void CashWorkbookWindow::widths(FlexGrid* grid, std::initializer_list<std::pair<int, int>> twips)
{
    // Columns the grid does not have are skipped, so a width list may name more columns than a
    // given view returns.
    for (const auto& [col, width] : twips)
        if (col < grid->Cols()) grid->setColWidth(col, width);
}

// Empty when kindFilterOf does not recognise the text; the callers then fall back to
// KindFilter::All.
std::optional<KindFilter> CashWorkbookWindow::kindBox() const { return kindFilterOf(Combo4_->currentText()); }

std::optional<MonthChoice> CashWorkbookWindow::chosenMonth()
{
    // There is no current item until a month is picked. The message is shown here, so callers only
    // have to return when the result is empty. The year is read from the clock on each call.
    const QListWidgetItem* item = List2_->currentItem();
    const std::optional<MonthChoice> month =
        item ? monthChoiceOf(item->text(), Clock::today().year()) : std::optional<MonthChoice>();
    if (!month) msgbox(QStringLiteral("Escoja primero un mes de la lista."));
    return month;
}

// ---- First tab ---------------------------------------------------------------------------------

void CashWorkbookWindow::showListing(KindFilter kind, bool totals)
{
    WaitCursor wait;
    showFirst(rows(daz(), kind));
    // The first two columns are squeezed to 2 twips instead of being removed, which keeps the
    // grid's column numbers equal to those of shown1_.
    widths(MSFlexGrid1_, {{0, 2}, {1, 2}, {2, 1000}, {3, 2000}, {4, 1000}});
    // Must follow showFirst, since the totals are read from the view it has just stored.
    if (totals) calcular_gri1();
}

void CashWorkbookWindow::showWeekly(KindFilter kind)
{
    WaitCursor wait;
    showFirst(weekly(daz(), kind));
    widths(MSFlexGrid1_, {{0, 1500}, {1, 1500}, {2, 2000}});
}

void CashWorkbookWindow::showDaily(KindFilter kind, bool withoutSales)
{
    WaitCursor wait;
    showFirst(daily(daz(), kind, withoutSales));
    widths(MSFlexGrid1_, {{0, 1500}, {1, 1500}});
}

void CashWorkbookWindow::runQuery(std::function<void()> query)
{
    // The query is stored before it runs, so it can be repeated later. It must not call runQuery
    // itself: that would replace the function object while it is executing.
    currentQuery_ = std::move(query);
    currentQuery_();
}

void CashWorkbookWindow::Command37_Click()
{
    // An empty kind box runs the current query again; an unknown kind lists every kind.
    if (Combo4_->currentText().trimmed().isEmpty()) {
        if (currentQuery_) currentQuery_();
        return;
    }
    const KindFilter kind = kindBox().value_or(KindFilter::All);
    // The kind is captured by value, so a later repeat uses the kind chosen now, whatever the box
    // says by then.
    runQuery([this, kind] { showListing(kind, false); });
}

void CashWorkbookWindow::Command10_Click()
{
    // Trimmed and put in capitals, so the case and outer spaces of the typed text do not matter.
    // Text that matches none of the three names does nothing.
    const QString view = Combo2_->currentText().trimmed().toUpper();
    const bool noKind = Combo4_->currentText().trimmed().isEmpty();
    const KindFilter kind = kindBox().value_or(KindFilter::All);
    // This view runs even with an empty kind box, unlike the other two, which then repeat the
    // current query.
    if (view == QLatin1String("SIN VENTAS")) {
        runQuery([this, kind] { showDaily(kind, true); });
    } else if (view == QLatin1String("PROMEDIO POR SEMANA") || view == QLatin1String("TOTALES POR DIA")) {
        // An empty kind box keeps the current query.
        if (noKind) {
            if (currentQuery_) currentQuery_();
        } else if (view == QLatin1String("PROMEDIO POR SEMANA")) {
            runQuery([this, kind] { showWeekly(kind); });
        } else {
            runQuery([this, kind] { showDaily(kind); });
        }
    }
}

void CashWorkbookWindow::Command9_Click()
{
    const int row = MSFlexGrid1_->Row() - 1;
    // Asked before the confirmation, so the user is not made to confirm a deletion that will be
    // refused. With the heading as current row, Row() is 0 and the index passed is -1.
    if (const Outcome refused = deletable(shown1_, row); !refused) return showOutcome(refused);
    if (!askDelete()) return;
    const Outcome out = deleteShown(daz(), shown1_, row);
    if (out) {
        // rows and keys run in parallel, so both lose the same index. With grid row 3 chosen,
        // index 2 goes from each; dropping it from one only would pair every later row with
        // another record's key.
        shown1_.rows.removeAt(row);
        shown1_.keys.removeAt(row);
        draw(MSFlexGrid1_, shown1_);
    }
    showOutcome(out);
}

void CashWorkbookWindow::Command5_Click()
{
    QSqlDatabase db = daz();
    // The rows to print come from the view on screen, and they must be staged before the report
    // runs; if staging fails, its outcome is shown and no report starts.
    const PrintStaging::StageOutcome staged = PrintStaging::stage(db, printRows(shown1_), QStringLiteral("el flujo de caja"));
    if (!staged) return showOutcome(staged);
    g.archivo_reporte = QStringLiteral("\\IMPRES5.RPT");
    Reports::Request request;
    request.reportFile = g.archivo_reporte;
    request.variant = QStringLiteral("flujo");
    request.parent = this;
    const Reports::Result result = Reports::run(request);
    if (!result.ok()) msgbox(result.error);
}

void CashWorkbookWindow::Command28_Click()
{
    msgbox(QStringLiteral("PRIMERO DEBE SELECCIONAR LO QUE QUIERE COPIAR"));
    // Only the first selected block is copied. The clipboard has already been emptied, so with no
    // selection nothing from an earlier copy remains in it.
    const QList<QTableWidgetSelectionRange> ranges = MSFlexGrid1_->selectedRanges();
    Clipboard::clear();
    if (!ranges.isEmpty()) {
        const QTableWidgetSelectionRange& r = ranges.first();
        Clipboard::setText(MSFlexGrid1_->clipText(r.topRow(), r.leftColumn(), r.bottomRow(), r.rightColumn()));
    }
    msgbox(kPaste);
}

void CashWorkbookWindow::Command29_Click()
{
    msgbox(QStringLiteral("primero debe hacer click en la columna que desea"));
    Frame1_->show();
    Frame1_->raise();
    const int column = MSFlexGrid1_->Col();
    QVector<Cents> values;
    // The grid's current column serves directly as the index into each view row, as draw keeps the
    // column order. A row too short for it yields an empty text to leadingCents.
    for (const QStringList& row : shown1_.rows) values << leadingCents(row.value(column));
    const QVector<Cents> sums = smoothed(values, int(Val(Text15_->text())));
    // Emptied first: one row a group, the last one too.
    MSFlexGrid3_->setRowCount(0);
    // One row more than the sums, for the heading row. Three sums make four rows, with the sums in
    // rows 1 to 3, and the copy below starts at row 1 to leave the heading out.
    MSFlexGrid3_->setRows(1 + int(sums.size()));
    MSFlexGrid3_->setCols(2);
    for (int k = 0; k < sums.size(); ++k) MSFlexGrid3_->setTextMatrix(k + 1, 0, plainText(sums[k]));
    Clipboard::clear();
    // With no sums the range would run from row 1 to row 0, so the copy is skipped and the
    // clipboard stays empty.
    if (!sums.isEmpty()) Clipboard::setText(MSFlexGrid3_->clipText(1, 0, int(sums.size()), 1));
    msgbox(kPaste);
}

void CashWorkbookWindow::generarGrafico()
{
    runHandler(QStringLiteral("Command18"));
    const QVector<WeekCounts> table = serviceFrequencyTable(daz());
    // Emptied first: the band labels, then one column a week.
    MSFlexGrid3_->setRowCount(0);
    MSFlexGrid3_->setRows(1 + kBands);
    MSFlexGrid3_->setCols(1 + int(table.size()));
    const QStringList labels = bandLabels();
    for (int b = 0; b < kBands; ++b) MSFlexGrid3_->setTextMatrix(b + 1, 0, labels[b]);
    // Week k goes to column k + 1 and band b to row b + 1, as row 0 holds the week numbers and
    // column 0 the labels. The third week's first band is thus row 1, column 3. Zero counts are
    // left blank.
    for (int k = 0; k < table.size(); ++k) {
        MSFlexGrid3_->setTextMatrix(0, k + 1, QString::number(table[k].semana));
        for (int b = 0; b < kBands; ++b)
            if (table[k].counts[b] > 0) MSFlexGrid3_->setTextMatrix(b + 1, k + 1, QString::number(table[k].counts[b]));
    }
    Frame1_->show();
    Frame1_->raise();
}

void CashWorkbookWindow::Command19_Click()
{
    WaitCursor wait;
    QSqlDatabase db = daz();
    showSecond(globalView(db, GlobalKind::Listing));
    control<QWidget>(QStringLiteral("Command20"))->show();
    // Drawn straight through showFirst, not runQuery, so currentQuery_ is unchanged: "Aceptar"
    // with an empty kind box goes back to the query that was current before.
    showFirst(globalGroupsView(db));
    widths(MSFlexGrid1_, {{0, 1500}, {1, 1500}, {2, 2000}});
}

void CashWorkbookWindow::Command20_Click()
{
    Outcome out;
    {
        // The inner block ends the wait cursor before the outcome is shown. The table is listed
        // again only after a successful transfer.
        WaitCursor wait;
        out = transferToGlobal(daz(), Clock::today().year());
        if (out) showSecond(globalView(daz(), GlobalKind::Listing));
    }
    showOutcome(out);
}

void CashWorkbookWindow::Command24_Click()
{
    // The week number is raised first and then labelled, so repeated clicks walk through the
    // weeks: a box holding 4 becomes 5, and the list gains "5-" followed by that week's label.
    Text8_->setText(QString::number(int(Val(Text8_->text())) + 1));
    convertidor_de_semanas(Text8_->text());
    Text14_->setText(nombre_semana_);
    List1_->addItem(Text8_->text() + u'-' + Text14_->text());
}

void CashWorkbookWindow::sortFirst()
{
    // The stored view is sorted and drawn again, not the grid's own cells. Sorting the grid alone
    // would break the match between its rows and shown1_, and a deletion would then hit another
    // record.
    sortShown(shown1_, MSFlexGrid1_->Col());
    draw(MSFlexGrid1_, shown1_);
}

// ---- Second tab --------------------------------------------------------------------------------

void CashWorkbookWindow::showGlobal(GlobalKind kind, int number)
{
    WaitCursor wait;
    showSecond(globalView(daz(), kind, number));
    switch (kind) {
    case GlobalKind::OnlySales:
        widths(MSFlexGrid2_, {{0, 3}, {1, 2}, {2, 1500}, {3, 1300}, {7, 2}});
        break;
    case GlobalKind::OnlyExpenses:
    case GlobalKind::Listing:
        widths(MSFlexGrid2_, {{0, 3}, {1, 2}, {2, 2000}, {3, 1300}});
        break;
    case GlobalKind::ByGroups:
        widths(MSFlexGrid2_, {{0, 1500}, {1, 1500}});
        break;
    default:
        break;
    }
    // The totals are worked out for these three kinds only; for the others the five boxes keep
    // their former text.
    if (kind == GlobalKind::OnlySales || kind == GlobalKind::OnlyExpenses || kind == GlobalKind::Listing)
        calcular_grid2();
}

void CashWorkbookWindow::Command14_Click()
{
    if (Option1_->isChecked())
        showGlobal(GlobalKind::WeeklyOfMonth, int(Val(Text4_->text())));
    else if (Option2_->isChecked())
        showGlobal(GlobalKind::WeeklyOfWeek, int(Val(Text5_->text())));
    else
        msgbox(QStringLiteral("Debe seleccionar una opcion"));
    calcular_gri1();
}

void CashWorkbookWindow::Command23_Click()
{
    // Only Option1_ is looked at: with Option2_ or neither chosen, the full listing appears.
    showGlobal(Option1_->isChecked() ? GlobalKind::ByGroups : GlobalKind::Listing);
}

void CashWorkbookWindow::Command13_Click()
{
    Clipboard::clear();
    // The range starts at row 0, so the headings are copied too, as are the columns squeezed out
    // of sight.
    Clipboard::setText(MSFlexGrid2_->clipText(0, 0, MSFlexGrid2_->Rows() - 1, MSFlexGrid2_->Cols() - 1));
    msgbox(kPaste);
}

void CashWorkbookWindow::Command3_Click()
{
    // After "Modificar" the table shown is the one changed in place: its chosen row goes,
    // and it is drawn again.
    if (DBGrid1_->isVisible() && DBGrid1_->data()) {
        // Pending edits are written before the row's key is read; if that fails, nothing is
        // deleted.
        if (!DBGrid1_->commit()) return;
        const std::optional<qint64> key = DBGrid1_->data()->rowidOf(DBGrid1_->currentIndex().row());
        if (!key) {
            msgbox(QStringLiteral("Elija primero la fila que desea borrar."));
            return;
        }
        if (!askDelete()) return;
        const Outcome out = deleteGlobalRow(daz(), *key);
        if (out) {
            // Opened again so that the editing grid reads the table without the deleted row.
            openEdit(DBGrid1_, globalEdit(), false);
            // The hidden listing is brought up to date as well. The row is sought by key, not
            // position, because the two grids need not list the same rows; a key it does not hold
            // changes nothing there.
            if (const qsizetype at = shown2_.keys.indexOf(*key); at >= 0) {
                shown2_.rows.removeAt(at);
                shown2_.keys.removeAt(at);
                draw(MSFlexGrid2_, shown2_);
            }
        }
        return showOutcome(out);
    }
    const int row = MSFlexGrid2_->Row() - 1;
    // Catches a view that is not a row listing, the heading row, where Row() 0 gives -1, and a row
    // that has no key.
    if (!shown2_.rowListing || row < 0 || row >= shown2_.keys.size())
        return showOutcome(deleteGlobalShown(daz(), shown2_, row));  // refused before anything is asked
    if (!askDelete()) return;
    const Outcome out = deleteGlobalShown(daz(), shown2_, row);
    if (out) {
        shown2_.rows.removeAt(row);
        shown2_.keys.removeAt(row);
        draw(MSFlexGrid2_, shown2_);
    }
    showOutcome(out);
}

// ---- Editing in place ----------------------------------------------------------------------------

void CashWorkbookWindow::openEdit(EditGrid* grid, const EditTarget& target, bool addsAndDeletes)
{
    // The condition's values travel apart from its text, in whereParams. One flag governs both
    // adding and deleting: the monthly sheet passes true, while the weekly table passes false and
    // has its rows deleted through Command3_Click, which asks first.
    GridEditorModel::Source s;
    s.database = QStringLiteral("daz");
    s.table = target.table;
    s.columns = target.columns;
    s.where = target.condition;
    s.whereParams = target.values;
    s.orderBy = target.order;
    s.canAdd = addsAndDeletes;
    s.canDelete = addsAndDeletes;
    grid->open(s);
}

// The weekly table over its listing, its existing rows changed in place; "Copiar a Excel"
// stays off while the window is open.
void CashWorkbookWindow::modifyGlobal()
{
    // Edits still pending in an open grid are written before it is opened again; if they cannot
    // be, the grid stays as it is.
    if (DBGrid1_->data() && !DBGrid1_->commit()) return;
    openEdit(DBGrid1_, globalEdit(), false);
    MSFlexGrid2_->hide();
    DBGrid1_->show();
    // Command13_Click copies MSFlexGrid2_, which is now hidden and does not follow the edits made
    // in DBGrid1_.
    if (QWidget* copy = control<QWidget>(QStringLiteral("Command13"))) copy->setEnabled(false);
    DBGrid1_->setFocus();
}

// From now on the detailed view of a month lists its rows where they can be changed,
// added and deleted; the chosen month's rows are listed so at once.
void CashWorkbookWindow::modifyMonth()
{
    // Set before the month is checked: with none chosen the user gets the message, and the next
    // Command6_Click with a month opens the editing grid.
    editsMonth_ = true;
    Command6_Click();
}

void CashWorkbookWindow::Form_Unload(bool& cancel)
{
    // Grids that were never opened have no data and are skipped. The first refusal cancels the
    // closing, and the other grid is then not asked.
    for (EditGrid* grid : {DBGrid1_, DBGrid3Edicion_})
        if (grid->data() && !EditGrid::mayClose({grid})) {
            cancel = true;
            return;
        }
}

// ---- Third tab ---------------------------------------------------------------------------------

void CashWorkbookWindow::Command6_Click()
{
    const std::optional<MonthChoice> month = chosenMonth();
    if (!month) return;
    filtro_mensual_ = QStringLiteral("mes = ") + QString::number(month->month);
    if (editsMonth_) {
        // After "modificar" the month's rows are listed where they can be changed.
        if (DBGrid3Edicion_->data() && !DBGrid3Edicion_->commit()) return;
        openEdit(DBGrid3Edicion_, monthEdit(*month), true);
        DBGrid3_->hide();
        DBGrid3Edicion_->show();
        DBGrid3Edicion_->setFocus();
        // The read-only grid is hidden, so its stored view is emptied instead of describing rows
        // no longer on screen.
        shownMonth_ = View{};
    } else {
        showMonth(monthRows(daz(), *month));
    }
    // The detailed list has no sums per comment, so figures left by an earlier grouped view are
    // removed.
    Text16_->clear();
    Text17_->clear();
}

void CashWorkbookWindow::monthSums(bool normalOnly)
{
    const std::optional<MonthChoice> month = chosenMonth();
    if (!month) return;
    const MonthGroups groups = monthGroups(daz(), *month, normalOnly);
    View v;
    v.columns = {QStringLiteral("egresos"), QStringLiteral("comentario")};
    // Each group row holds egresos, ingresos and comentario; cells 0 and 2 are kept. The income
    // column is dropped from the grid, yet its total still goes to Text17_ below.
    for (const QStringList& r : groups.rows) v.rows << QStringList{r.value(0), r.value(2)};
    showMonth(v);
    if (groups.egreso) Text16_->setText(plainText(*groups.egreso));
    if (groups.ingreso) Text17_->setText(plainText(*groups.ingreso));
}

void CashWorkbookWindow::Command41_Click()
{
    const std::optional<MonthChoice> month = chosenMonth();
    if (!month) return;
    QSqlDatabase db = daz();
    const MonthGroups groups = monthGroups(db, *month);
    View v;
    v.columns = {QStringLiteral("egresos"), QStringLiteral("ingresos"), QStringLiteral("comentario")};
    v.rows = groups.rows;
    showMonth(v);
    // Emptied before each run.
    const QVector<QStringList> cells = twoSidedSheet(db, *month).cells();
    MSFlexGrid4_->setRowCount(0);
    MSFlexGrid4_->setRows(int(cells.size()));
    MSFlexGrid4_->setCols(4);
    // The sheet fills the grid from row 0, with no heading row set apart. Cells are read without a
    // range check, so every row from cells() must hold at least four.
    for (int r = 0; r < cells.size(); ++r)
        for (int c = 0; c < 4; ++c) MSFlexGrid4_->setTextMatrix(r, c, cells[r][c]);
    widths(MSFlexGrid4_, {{1, 2000}, {3, 2000}});
}

// ---- The office cash and the projections -----------------------------------------------------------

void CashWorkbookWindow::Command4_Click()
{
    WaitCursor wait;
    const OfficeCash cash = officeCash(daz());
    showFirst(cash.expenses);
    widths(MSFlexGrid1_, {{1, 1500}, {2, 3000}});
    // Text1_ is shared with calcular_gri1, which writes the listing's income there; after this
    // handler it holds the amount spent instead.
    Text1_->setText(plainText(cash.spent));
    Text3_->setText(plainText(cash.balance()));
}

void CashWorkbookWindow::fromMonthlyBox()
{
    // The typed monthly amount in Text18 is read but not rewritten; every other box of the
    // projection is. setText emits textChanged, so tying that signal to this handler and to
    // fromDailyBox would let them set each other off.
    const TypingProjection p = fromMonthly(leadingCents(boxOf(this, "Text18")->text()));
    boxOf(this, "Text20")->setText(plainText(p.dailyTotal));
    boxOf(this, "Text21")->setText(plainText(p.dailyEmployee));
    boxOf(this, "Text22")->setText(plainText(p.dailyRelated));
    boxOf(this, "Text24")->setText(plainText(p.monthlyEmployee));
    boxOf(this, "Text25")->setText(plainText(p.monthlyRelated));
    boxOf(this, "Text23")->setText(plainText(p.net));
}

void CashWorkbookWindow::fromDailyBox()
{
    // The mirror of fromMonthlyBox: Text20 is the input left untouched, and Text18 receives the
    // monthly total worked out from it.
    const TypingProjection p = fromDaily(leadingCents(boxOf(this, "Text20")->text()));
    boxOf(this, "Text21")->setText(plainText(p.dailyEmployee));
    boxOf(this, "Text22")->setText(plainText(p.dailyRelated));
    boxOf(this, "Text18")->setText(plainText(p.monthlyTotal));
    boxOf(this, "Text24")->setText(plainText(p.monthlyEmployee));
    boxOf(this, "Text25")->setText(plainText(p.monthlyRelated));
    boxOf(this, "Text23")->setText(plainText(p.net));
}

void CashWorkbookWindow::Command30_Click()
{
    // Each box is read as cents by its object name. The order in the call below is not that of the
    // box numbers; it follows monthResult's parameters, so it must change together with them.
    const auto value = [this](const char* name) { return leadingCents(boxOf(this, name)->text()); };
    boxOf(this, "Text30")->setText(
        plainText(monthResult(value("Text28"), value("Text29"), value("Text27"), value("Text26"), value("Text31"))));
}

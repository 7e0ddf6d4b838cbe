#pragma once
// The owner's cash-flow workbook over the cash book `caja`, the global weekly table
// `caja_global` and the monthly sheet `caja_mensual`: its views with their totals in
// exact cents, the global transfer, the transfer of the day's income working rows
// (`sumas`), the monthly views with the two-sided sheet, and the charts as numbers.
// No widgets: the workbook's windows show what these functions answer.
//
// `caja` holds two books: the workbook's own rows (kinds "1" to "5") and the cash desk's
// cash-book rows. The workbook lists, totals, groups and deletes only its own rows, and
// never writes `saldo`.
//
// The rest of the workbook: cash_book_stamp.h is the one stamp of a workbook row (kind,
// weekday, month, week, `fecha_num`) from the entry window's own working date, never the
// computer's clock; workbook_entries.h writes the entry windows' rows, expense_entry.h
// the expenses and their types by key, cash_flow_sheet.h the monthly cash-flow sheet by
// `caja_flujo.id`. Its windows, none of which runs SQL: frm_caja (the four tabs),
// frm_sumas (DailyIncomeWindow), frm_edicion_caja (ServiceIncomeWindow, sharing
// IncomeEntryBoxes with frm_sumas), frm_sumas1 (DailyExpenseWindow), frm_edicion_caja1
// (the expense entry) and frmgastos3 (the cash-flow sheet, which keeps the petty-cash
// procedures as hidden handlers).
#include "base/outcome.h"
#include "cash/workbook/cash_book_stamp.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <optional>

namespace CashWorkbook {

using Cents = qint64;

// Money as plain text with two decimals ("12.50", "-0.05").
QString moneyText(Cents value);
// Money as a total box shows it: as few decimals as it needs ("1150.5", "-25", "0").
QString plainText(Cents value);
// The amount a box's text starts with, to the cent (rounded half away); 0 when the
// text does not start with a number.
Cents leadingCents(const QString& text);

// ---- Views of the cash book ------------------------------------------------------------

// The kind box: every kind, or one.
enum class KindFilter { All, Services, Sales, Expenses, Other, Copies };
// The kind box's words ("todos", "servicios", "ventas", "egresos", "otros", "copias"),
// in any case; nothing for an empty or unknown text.
std::optional<KindFilter> kindFilterOf(const QString& boxText);

// A view of the first tab: column names, rows as texts (amounts with two decimals, a
// NULL as an empty text), and, for the row listing only, each row's own key.
struct View {
    QStringList columns;
    QVector<QStringList> rows;
    QVector<qint64> keys;    // `codig` per row in a row listing; empty in a summary view
    bool rowListing = false;
    // Totals of the rows shown: `ingreso`, `para_oficina`, `para_usuario`, `egreso` over
    // a listing; over a summary view `ingreso` is the sum of its income column and the
    // shares and expenses stay 0.
    Cents ingreso = 0;
    Cents paraOficina = 0;
    Cents paraUsuario = 0;
    Cents egreso = 0;
};

// Every workbook row of the kind, by `fecha_num` then `descripcion` (then key), with the
// columns of `caja` up to `comentario` by name.
View rows(QSqlDatabase db, KindFilter kind);

// One row per week: `semana`, `total_semana` (income of the week) and
// `promedio_diario_semanade6` (that income over a six-day week, rounded half away to the
// cent), whatever number of days the week had rows; by week number.
struct WeekTotal {
    int semana = 0;
    int anho = 0;  // the year of the week's days (0: rows without a day)
    Cents total = 0;
    Cents averageOfSix = 0;
};
// The week totals by year and week, in that order: the same week number of two years is
// two totals.
QVector<WeekTotal> weeklyTotals(QSqlDatabase db, KindFilter kind);
View weekly(QSqlDatabase db, KindFilter kind);

// One row per day (`fecha_num`, with the week and weekday its rows are stamped with) in
// date order: `semana`, `fecha`, `total_dia`, `fecha_num`. With
// `withoutSales` every kind but sales, whatever `kind` says.
struct DayTotal {
    int semana = 0;
    QString fecha;
    Cents total = 0;
    QString fechaNum;
};
QVector<DayTotal> dailyTotals(QSqlDatabase db, KindFilter kind, bool withoutSales = false);
View daily(QSqlDatabase db, KindFilter kind, bool withoutSales = false);

// Whether the row `row` of `shown` may be deleted: refused below user level 1, in a view
// that lists no cash-book rows (a summary, the transfer's grouping, the office
// expenses), and for a row out of range. The window asks its question only after this.
Outcome deletable(const View& shown, int row);
// Deletes the row `row` of `shown`, by its own key. Refused as deletable() says, and
// when the row is no longer in the book. The window asks first; this is the save.
Outcome deleteShown(QSqlDatabase db, const View& shown, int row);

// Sorts the rows shown (and their keys with them) in ascending order of `column`, each
// cell compared as a number when it reads as one and as text otherwise.
void sortShown(View& shown, int column);

// The rows the print stages in `impres1` from the rows shown: fields "1" to "4" are the
// cells of columns 2 to 5 (over a listing the weekday, the description, the income with
// one blank after it, and the office share).
QVector<QStringList> printRows(const View& shown);

// ---- The global weekly table -------------------------------------------------------------

// The label of a week of the year `year` ("Enero 1"): the month of the Saturday that ends
// the week holding the week's seventh day, and that Saturday's week of the month.
QString weekLabel(int week, int year);

// The groups the transfer writes: one per week, month, description and kind of the
// workbook rows, with their four sums.
struct GlobalGroup {
    int semana = 0;
    QString descripcion;
    QString tipo;
    Cents ingreso = 0;
    Cents paraOficina = 0;
    Cents paraUsuario = 0;
    Cents egreso = 0;
    int mes = 0;
    int anho = 0;  // the year of the group's days (0: rows without a day)
};
// Grouped by year and week: the same week number of two years is two groups.
QVector<GlobalGroup> globalGroups(QSqlDatabase db);
// The grouping as the first tab shows it before the transfer: `semana`, `descripcion`,
// `tipo`, `total_semana`, `de_oficina`, `de_empleado`, `egresos`, `mes`.
View globalGroupsView(QSqlDatabase db);

// Rebuilds `caja_global` from the weekly grouping of `caja` in one transaction, each week
// labelled in its own year (`year` for rows without a day); the notice "ya" only once it is committed. Run twice it gives the same
// table.
Outcome transferToGlobal(QSqlDatabase db, int year);

// The views of `caja_global` (the second tab).
enum class GlobalKind {
    Weekly,             // weekly sums of every row: ingresos, para__oficina, para_empleado, semana, semana_num
    WeeklyOfMonth,      // the same, of the month `number`
    WeeklyOfWeek,       // the same, of the week `number`
    ByGroups,           // descripcion, para__oficina, para_empleado, egresos, mes; by month
    Listing,            // every row, every column in table order (the key last)
    OnlyExpenses,       // the rows of every description but "servicios" and "ventas"
    OnlySales,          // the rows of "ventas"
    NoExpenses,         // every description but "egreso"
    NoExpensesNorSales  // every description but "egreso" and "ventas"
};
// A listing kind gives its rows' keys (`id_global`) and the four totals; the grouped
// kinds list sums only.
View globalView(QSqlDatabase db, GlobalKind kind, int number = 0);
// The net of a listing: office share - expenses - employee share.
inline Cents liquido(const View& v) { return v.paraOficina - v.egreso - v.paraUsuario; }
// Deletes the row `row` of a listing of `caja_global` by its key; refused in the
// grouped views, for a row out of range, and when the row is gone.
Outcome deleteGlobalShown(QSqlDatabase db, const View& shown, int row);
// Deletes the weekly row of key `idGlobal` (the row chosen where the table is changed in
// place), one transaction; refused when it is no longer there.
Outcome deleteGlobalRow(QSqlDatabase db, qint64 idGlobal);

// ---- The day's income working rows ---------------------------------------------------------

// The share rule of the income kinds: the office's part of an amount (the user's is the
// rest). Services and other income half (the office's half rounded half away), copies
// three quarters, sales all.
Cents officeShare(CashBook::Kind kind, Cents amount);

// Turns every working row of `sumas` into cash rows stamped with `workingDate`: one per
// amount that is not 0 (`tipeos`, `otros`, `copias`, `ventas` in this order), none for a
// row without an amount; then empties `sumas`; all in one transaction. `written` gets the
// count of cash rows written.
Outcome transferDailyIncome(QSqlDatabase db, const QDate& workingDate, int* written = nullptr);

// Empties the working rows of `sumas` ("borrar todo", and every opening of the window).
Outcome emptyDailyIncome(QSqlDatabase db);

// ---- The monthly sheet ----------------------------------------------------------------------

// The month chosen: 1..12 of one year, or every row ("Todos", rows stored before they
// kept a year included).
struct MonthChoice {
    int month = 0;  // 0: every month of every year
    int year = 0;
    static MonthChoice all() { return {}; }
    static MonthChoice of(int month, int year) { return {month, year}; }
};
// The month list's text ("Todos", "1" ... "12"), a month of `year`; nothing for
// anything else.
std::optional<MonthChoice> monthChoiceOf(const QString& listText, int year);

// The rows of the month, every column of `caja_mensual` by name.
View monthRows(QSqlDatabase db, const MonthChoice& month);

// The month's sums per comment (`egresos`, `ingresos`, `comentario`), by comment; with
// `normalOnly` the rows of kind "2" only. The totals are the month's expense and income
// sums; nothing when the month has no rows (the boxes keep what they show).
struct MonthGroups {
    QVector<QStringList> rows;  // egresos, ingresos, comentario
    std::optional<Cents> egreso;
    std::optional<Cents> ingreso;
};
MonthGroups monthGroups(QSqlDatabase db, const MonthChoice& month, bool normalOnly = false);

// The two-sided sheet: the month's groups with an expense on the left, those with an
// income on the right (a group with both stands on both sides), each side's total under it.
struct SideLine {
    Cents amount = 0;
    QString comentario;
};
struct TwoSidedSheet {
    QVector<SideLine> egresos;
    QVector<SideLine> ingresos;
    Cents totalEgresos = 0;
    Cents totalIngresos = 0;
    // The sheet as grid cells, 4 columns: row 0 the headers ("EGRESOS" over column 1,
    // "INGRESOS" over column 3), row 1 empty, the lines from row 2, each side's total two
    // rows below its own last line (column 0, column 2).
    QVector<QStringList> cells() const;
};
TwoSidedSheet twoSidedSheet(QSqlDatabase db, const MonthChoice& month);

// ---- Editing in place -----------------------------------------------------------------------

// What an editing grid of the workbook lists and writes: the table, the columns shown
// (every column but the table's own key), the condition on the rows with its values, the
// order. The weekly table's rows can be changed only (its "Modificar"); the month's rows
// of the monthly sheet can be changed, added and deleted ("modificar").
struct EditTarget {
    QString table;
    QStringList columns;
    QString condition;
    QVariantList values;
    QString order;
};
EditTarget globalEdit();
EditTarget monthEdit(const MonthChoice& month);

// ---- Charts as numbers ------------------------------------------------------------------------

// The smoothed series: sums of consecutive groups of `groupSize` values, the last group
// written too even when shorter. Empty for a group size below 1.
QVector<Cents> smoothed(const QVector<Cents>& values, int groupSize);

// The weekly frequency table of daily service income: one column per week met (in the
// order met), and in it the count of days whose income, brought down to the whole unit,
// falls in each band: 0-1, 2-3, 4-6, 7-10, 11-20; a day outside 0 to 20 is not counted.
inline constexpr int kBands = 5;
QStringList bandLabels();  // "0-1", "2-3", "4-5-6", "7-8-9-10", "11-12-13-14"
struct WeekCounts {
    int semana = 0;
    int counts[kBands] = {0, 0, 0, 0, 0};
};
QVector<WeekCounts> frequencyTable(const QVector<DayTotal>& days);
// Over the daily service totals of the book.
QVector<WeekCounts> serviceFrequencyTable(QSqlDatabase db);

// ---- The office cash and the projections ------------------------------------------------------

// "Calcular": the office expenses (every column of `gastos_oficina`, the amount at 3),
// their sum, the box's opening amount and what is left of it.
struct OfficeCash {
    View expenses;
    Cents spent = 0;
    Cents opening = 0;
    Cents balance() const { return opening - spent; }
};
OfficeCash officeCash(QSqlDatabase db);

// The typing service's figures: a month of 25 working days, the employee's half, the
// related expenses' fifth, and the net left (three tenths of the month).
struct TypingProjection {
    Cents dailyTotal = 0, dailyEmployee = 0, dailyRelated = 0;
    Cents monthlyTotal = 0, monthlyEmployee = 0, monthlyRelated = 0;
    Cents net = 0;
};
TypingProjection fromMonthly(Cents monthlyTotal);
TypingProjection fromDaily(Cents dailyTotal);
// The month's result: typing plus sales less employee costs, rent, security and
// advertising.
inline Cents monthResult(Cents tipeo, Cents ventas, Cents empleado, Cents alquiler, Cents seguridad)
{
    return tipeo + ventas - (empleado + alquiler + seguridad);
}

}  // namespace CashWorkbook

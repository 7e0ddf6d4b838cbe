#pragma once
// The room report: the listings of the room history (historico) and of the linen
// journal (historico2), their totals and the grouped views. Every listing is a
// ListingQuery with its values bound, run on the room database; the window shows
// the GridText it gives and the totals summed from the values read with it.
#include "roomreport/report_listing.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <cmath>
#include <optional>
#include <vector>

namespace RoomReport {

// --- Days -------------------------------------------------------------------------

// The day key compared with fecha_num: year, month and day joined, month and day
// padded to two digits when typed with one ("2026", "3", "9" -> "20260309").
QString dayKey(const QString& year, const QString& month, const QString& day);
QString dayKey(const QDate& day);

// --- Listings ----------------------------------------------------------------------

// The journal from a day on, amenities ("5") left out, in recording order.
ListingQuery fromDay(const QString& fromKey);
// The linen of one day: room, article, count, day and kind, amenities left out,
// by article and room.
ListingQuery linenDay(const QString& key);

// Every field of the linen journal for one day, by start hour.
ListingQuery linenJournalDay(const QString& key);

// The rows of a journal table (historico or historico2) of the backup room database
// for a day range (the days' fecha, both included), an hour range of their start and
// a room pattern ("Todas": every room), by start hour; nothing when an hour is not a
// time. With no room picked (the empty text) it lists no row. The listing is marked
// `backupCopy`: it is read and printed, never changed.
std::optional<ListingQuery> backupRange(const QString& table, const QDate& from, const QDate& to,
                                        const QString& hourFrom, const QString& hourTo, const QString& room);

// The filter panel's inputs.
struct Filter {
    QString fromKey, toKey;
    QString hourFrom = QStringLiteral("00:00:00"), hourTo = QStringLiteral("23:59:59");
    QString room;  // empty: every room
    QString kindText = QStringLiteral("Todos");
    QString client = QStringLiteral("Todos");  // "Todos": no client condition
    bool hoursTyped = false;                   // the hour range applies once the user typed in it
    QString table = QStringLiteral("historico");
};
// How a copy of the window reads the kind box.
struct KindRules {
    QString rentalText = QStringLiteral("Habitaciones");  // the text of kind "1"
    // true: kinds other than "1" take only the day range and the kind.
    bool kindAloneOutsideRentals = false;
};
// The kind code of a kind text: "*" every kind, "1".."4", or empty (rows without a kind).
QString kindCode(const QString& kindText, const KindRules& rules);
// The filter's listing; nothing when an hour is not a time.
std::optional<ListingQuery> filtered(const Filter& f, const KindRules& rules);

// Shifts: a row recorded before 06:00 is marked "otro" and belongs to the day before.
// Today's shift so far: today's unmarked rows.
ListingQuery todayShift(const QDate& today);
// Yesterday's whole shift: from yesterday's first unmarked row to today's last marked
// one, every row recorded in between. Nothing when either end is missing.
std::optional<ListingQuery> yesterdayShift(QSqlDatabase db, const QDate& today);

// Day views over the journal, by start hour.
ListingQuery dayAll(const QString& key);        // every kind, amenities included
ListingQuery dayAmenities(const QString& key);  // kind "5"
// The day's rows that have a kind; without zero-length rows unless `withZeroLength`,
// and without zero-cost rows when `withoutZeroCost`.
ListingQuery dayByLength(const QString& key, bool withZeroLength, bool withoutZeroCost);
// Sales and services ("2", "3") of a range, by start hour.
ListingQuery salesAndServices(const QString& fromKey, const QString& toKey);
// Rows of a range with a length, by end hour.
ListingQuery byEndHour(const QString& fromKey, const QString& toKey);

// Selectors. A room, user or article text is the whole pattern ("*" any text).
ListingQuery roomRange(const QString& fromKey, const QString& toKey, const QString& room);
ListingQuery linenRoomRange(const QString& fromKey, const QString& toKey, const QString& room);
ListingQuery linenArticleRange(const QString& fromKey, const QString& toKey, const QString& article);
// The day's rows of a user with a length, amenities left out; `pattern`: LIKE, else equal.
ListingQuery userDay(const QString& key, const QString& user, bool pattern);

// The attendants whose numbers the day's total splits into ("1", "2" and "0"): every
// row of the journal belongs to one of them, so the day's total is the sum of theirs.
const QStringList& attendantNumbers();
// The attendant's number a row typed by `user` belongs to: the number the attendants'
// list (`admin`) gives that name among attendantNumbers(), else "1". Read on the
// caller's connection, inside its transaction. Throws DbError.
QString attendantOf(QSqlDatabase red1, const QString& user);

// Grouped views shown in the listing grid.
ListingQuery totalsByDay(const QString& fromKey, const QString& toKey);
ListingQuery userTotalsOfDay(const QString& key);
ListingQuery userNames();
enum class Grouping { RoomThenDate, DateThenRoom, DateOnly };
ListingQuery grouped(Grouping g);
// Every history row begun after 4 in the afternoon, whatever its day, in the order written.
ListingQuery startedAfterFour();
// The journal's totals by room and day over a day range (fecha, both days included),
// rows of every kind: MAQUINA, TOTAL (the sum of costo) and fecha, by room.
ListingQuery roomDayTotals(const QDate& from, const QDate& to);

struct JournalTotals;
// Runs a listing: row 0 the field names, then one row per record. Day-count dates
// (fecha) show as "dd/mm/yyyy"; numbers in their plain form. A listing of history rows
// (withRowIds) also gives the id of every row it read, in rowIds. With `totals`, a
// listing of the journal layout (more than eleven columns) also gives its journal
// totals, summed from the values read (as journalTotals counts the cells' texts); any
// other listing gives zero totals.
GridText run(QSqlDatabase db, const ListingQuery& q, JournalTotals* totals = nullptr);

// Sorts the data rows (row 0 stays) ascending on a column: two numbers compare as
// numbers, anything else as text ("9" before "10", "A10" before "A9").
void sortRows(GridText& grid, int col);

// --- Totals ------------------------------------------------------------------------

// A number as the labels show it: no thousands separator, no trailing zeros.
QString numberText(double v);
// The number a cell's text begins with (0 when none).
double cellValue(const QString& text);
// Sum of a column over the data rows.
double columnSum(const GridText& grid, int col);

// The journal totals of a listing: amounts (column 6) and expenses (column 11), in all
// and by the attendant of column 9 ("1", "2", "0" exactly). Each amount counts to the
// cent and the sums are made in whole cents, so they are exact to the cent.
struct JournalTotals {
    double income = 0, income1 = 0, income2 = 0, income0 = 0;
    double expense = 0, expense1 = 0, expense2 = 0;
    // Taken in whole cents, as the sums were made.
    double balance() const { return double(std::llround(income * 100) - std::llround(expense * 100)) / 100; }
};
JournalTotals journalTotals(const GridText& grid);
// Sum of column 1 where every cell must be a whole number text; nothing otherwise.
std::optional<double> strictColumnSum(const GridText& grid, int col);
// Sum of column 6 over the selected rows; nothing when the grid has no column 6.
std::optional<double> selectionSum(const GridText& grid, const GridSelection& sel);

// --- Summary lines -------------------------------------------------------------------

struct SummaryLine {
    QString room;  // column 0
    QString name;  // column 1
    double amount = 0;
};
enum class Summary {
    RoomIncome,        // stays per room over the range
    RoomDayIncome,     // stays per room and day
    Expenses,          // expense labels (as negative amounts)
    SalesAndServices,  // per item
    OtherEntries,      // hand entries per comment and day
};
std::vector<SummaryLine> summary(QSqlDatabase db, Summary kind, const QString& fromKey, const QString& toKey);

// The rooms of the catalogue in board order, and the linen articles ("ROPERIA") of the
// main database, for the selector boxes.
QStringList roomNames(QSqlDatabase red1);
QStringList linenArticles(QSqlDatabase daz);

// The amount of the stays now running (sum of the live rows' totals); nothing when
// no live row has one.
std::optional<double> currentRentals(QSqlDatabase db);

}  // namespace RoomReport

// The room report: listings, filters and totals over the room history.
#include "roomreport/room_report.h"

#include "data/db.h"
#include "forms/column_sort.h"
#include "forms/grid_cells.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace RoomReport {

namespace {

// This name travels beside the SQL as the query's table, while most statements spell historico out
// themselves. Changing it here alone would leave the two disagreeing.
const QString kJournal = QStringLiteral("historico");
// Above every day key: "from a day on" is a closed range, which the day index serves.
const QString kLastKey = QStringLiteral("99999999");
// backupRange() and filtered() compare the asked-for table with this name. Anything else is taken
// as the journal, so a caller's text never reaches the SQL as a table name.
const QString kLinen = QStringLiteral("historico2");
// The short linen listings share these five columns. They carry no amount column and stay well
// under the twelve columns that run() needs before it sums totals.
const QString kLinenFields = QStringLiteral("maquina, comentario, egreso, fecha_num, tipo");

// The start hour of a row as "hh:mm:ss", whatever form it was written in: a stay's
// caption "hh:mm  Lun 15", a sale's "hh:mm:ss" or an amenity's unpadded "h:m".
const QString kStartTime = QStringLiteral(
    "printf('%02d:%02d:%02d', CAST(\"hora inicial\" AS INTEGER), "
    "CAST(substr(\"hora inicial\", instr(\"hora inicial\", ':') + 1) AS INTEGER), "
    "CASE WHEN substr(\"hora inicial\", 6, 1) = ':' THEN CAST(substr(\"hora inicial\", 7, 2) AS INTEGER) "
    "ELSE 0 END)");
// A stay's length is kept in words; no words means no length, except for an open-ended
// stay: it is posted without words (no hours were asked for) and its end caption reads
// "LIBRE", yet it lasted until its check-out.
const QString kHasLength = QStringLiteral(
    "(COALESCE(duracion, '') NOT IN ('', '00:00:00') OR upper(trim(COALESCE(\"hora final\", ''))) = 'LIBRE')");
// COALESCE lets a row with no jornada count as unmarked. A bare <> on NULL gives NULL, and the
// WHERE would drop the row.
const QString kUnmarked = QStringLiteral("COALESCE(jornada, '') <> 'otro'");
// Rows in the order of their start hour, earliest first.
const QString kByStart = QStringLiteral(" ORDER BY ") + kStartTime + QStringLiteral(", id_histo");

// Only packs the text and its values; nothing is read until run() executes the result. The values
// must stand in the order of the question marks in the SQL.
ListingQuery query(const QString& table, const QString& sql, QVariantList params = {})
{
    return ListingQuery{table, sql, std::move(params)};
}

// Patterns are written with * here and turned into LIKE form. Statements that bind the result add
// ESCAPE '\', so both sides must agree on that character.
QString like(const QString& pattern) { return Db::likeFromWildcards(pattern); }

// "hh:mm:ss" of a typed hour ("8:30", "08:30:00"); nothing when it is no time.
std::optional<QString> hourText(const QString& typed)
{
    const QString t = typed.trimmed();
    // fromString() must match the whole text, so "8:30" fails the first form and passes the
    // second, giving "08:30:00". The padding matters because SQL compares hours as text: "8:30:00"
    // would sort after "16:00:00".
    for (const char* form : {"h:m:s", "h:m"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(form));
        if (time.isValid()) return time.toString(QStringLiteral("hh:mm:ss"));
    }
    return std::nullopt;
}

// The day of a day count as "dd/mm/yyyy" (the time of day is not shown).
QString dateText(double days)
{
    // Day 0 is 30 December 1899, so 2.75 floors to 2 and shows as 1 January 1900. Floor, unlike
    // truncation, also keeps a negative count on its own day: -0.25 belongs to day -1.
    static const QDate epoch(1899, 12, 30);
    return fmtDate(epoch.addDays(qint64(std::floor(days))));
}

// The journal totals summed in whole cents: each amount counts to the cent, and no sum
// of thousands of rows drifts from the cent.
struct CentTotals {
    // Users 1 and 2 have both an income and an expense count, user 0 only an income one. An
    // expense of user 0 shows up in the overall expense alone.
    qint64 income = 0, income1 = 0, income2 = 0, income0 = 0;
    qint64 expense = 0, expense1 = 0, expense2 = 0;

    // Rounding is needed because 1.15 * 100 comes out as 114.99999999999999, which a plain cast
    // would turn into 114 cents. Halves go away from zero.
    static qint64 cents(double amount) { return std::llround(amount * 100); }
    void add(double amountIn, double amountOut, const QString& user)
    {
        // Each amount is rounded before it is added: three rows of 0.004 add nothing, where
        // rounding their sum of 0.012 would give one cent.
        const qint64 in = cents(amountIn), out = cents(amountOut);
        income += in;
        expense += out;
        // The user is matched as exact text. A row of any other user still counts in income and
        // expense, so the per-user figures may add up to less than the whole.
        if (user == QLatin1String("1")) {
            income1 += in;
            expense1 += out;
        } else if (user == QLatin1String("2")) {
            income2 += in;
            expense2 += out;
        } else if (user == QLatin1String("0")) {
            income0 += in;
        }
    }
    JournalTotals totals() const
    {
        // The sums turn back into decimals only here, once, after the adding is over: 1999 cents
        // become 19.99.
        const auto money = [](qint64 c) { return double(c) / 100; };
        JournalTotals t;
        t.income = money(income);
        t.income1 = money(income1);
        t.income2 = money(income2);
        t.income0 = money(income0);
        t.expense = money(expense);
        t.expense1 = money(expense1);
        t.expense2 = money(expense2);
        return t;
    }
};

}  // namespace

// Builds a key that sorts by date when compared as text, as the range conditions do. "2024", "3",
// "15" gives "20240315"; without the padding "2024315" would sort after every two-digit month of
// that year.
QString dayKey(const QString& year, const QString& month, const QString& day)
{
    auto pad = [](const QString& part) {
        const QString t = part.trimmed();
        // Only a single digit is padded. An empty or longer part goes in as trimmed, and nothing
        // checks that the result is a real date.
        return t.size() == 1 && t.at(0).isDigit() ? u'0' + t : t;
    };
    return year.trimmed() + pad(month) + pad(day);
}

QString dayKey(const QDate& day) { return fecha_num(day); }

ListingQuery fromDay(const QString& fromKey)
{
    // The test tipo <> '5' also leaves out rows whose tipo is NULL. Type 5 rows have their own
    // listing in dayAmenities().
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num >= ? AND fecha_num <= ? AND tipo <> '5' "
                                "ORDER BY id_histo"),
                 {fromKey, kLastKey});
}

ListingQuery linenDay(const QString& key)
{
    return query(kLinen,
                 QStringLiteral("SELECT %1 FROM historico2 WHERE fecha_num = ? AND tipo <> '5' "
                                "ORDER BY comentario, maquina, id_histo")
                     .arg(kLinenFields),
                 {key});
}

ListingQuery linenJournalDay(const QString& key)
{
    // Unlike linenDay(), this reads the full columns and sets no condition on tipo, so type 5 rows
    // and rows without a tipo are listed too.
    return query(kLinen, QStringLiteral("SELECT * FROM historico2 WHERE fecha_num = ?") + kByStart, {key});
}

// The hours are a window within each day, not the ends of one continuous span. With hours 22:00 to
// 06:00 no row matches, whatever the dates, since no text lies between '22:00:00' and '06:00:00'.
std::optional<ListingQuery> backupRange(const QString& table, const QDate& from, const QDate& to,
                                        const QString& hourFrom, const QString& hourTo, const QString& room)
{
    const auto first = hourText(hourFrom), last = hourText(hourTo);
    // Both hours must parse; with either one unreadable there is no query at all, which differs
    // from a query that finds nothing.
    if (!first || !last) return std::nullopt;
    const QString source = table == kLinen ? kLinen : kJournal;
    // With no room picked the listing is empty: the copy is compared one room at a time.
    const QString roomMatch = room.isEmpty() ? QStringLiteral("0 = 1") : QStringLiteral("maquina LIKE ? ESCAPE '\\'");
    // The values follow the placeholders: hours, dates, then the room. fecha can hold a time of
    // day, so the end is the day after `to`, exclusive; "<= to" would lose the rows later on the
    // last day.
    QVariantList params{*first, *last, toDayCount(from), toDayCount(to) + 1};
    // The "0 = 1" condition has no placeholder, so an empty room must add no value. "Todas"
    // becomes the pattern for every room name.
    if (!room.isEmpty()) params << like(room == QLatin1String("Todas") ? QStringLiteral("*") : room);
    // All three parts go in through one arg() call, which does not scan inserted text again.
    // kStartTime contains "%02d", which a further arg() call could take for a place marker;
    // kByStart is appended afterwards for the same reason.
    ListingQuery q =
        query(source,
              QStringLiteral("SELECT * FROM %1 WHERE %2 BETWEEN ? AND ? AND fecha >= ? AND fecha < ? AND %3")
                      .arg(source, kStartTime, roomMatch) +
                  kByStart,
              params);
    // Tells run() to skip the row ids, so the resulting grid has no rowIds.
    q.backupCopy = true;
    return q;
}

QString kindCode(const QString& kindText, const KindRules& rules)
{
    if (kindText == QLatin1String("Todos")) return QStringLiteral("*");
    if (kindText == rules.rentalText) return QStringLiteral("1");
    if (kindText == QLatin1String("Ventas")) return QStringLiteral("2");
    if (kindText == QLatin1String("Servicios")) return QStringLiteral("3");
    if (kindText == QLatin1String("Videos")) return QStringLiteral("4");
    // A text outside the list, such as "Otros", gives an empty code. filtered() still binds it as
    // the tipo pattern, so it does not mean "no condition".
    return {};
}

// Which fields of the filter take effect depends on the table and the kind. Each condition is
// appended to the SQL together with its values, in the same order; moving one without the other
// would bind values to the wrong column.
std::optional<ListingQuery> filtered(const Filter& f, const KindRules& rules)
{
    const auto from = hourText(f.hourFrom), to = hourText(f.hourTo);
    const QString room = f.room.isEmpty() ? QStringLiteral("*") : f.room;
    const QString hours = QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(kStartTime);
    if (f.table == kLinen) {
        // The linen listing applies the hours in every case, so unreadable hours refuse it even
        // when the user typed none.
        if (!from || !to) return std::nullopt;
        return query(kLinen,
                     QStringLiteral("SELECT * FROM historico2 WHERE fecha_num >= ? AND fecha_num <= ?") + hours +
                         QStringLiteral(" AND maquina LIKE ? ESCAPE '\\'") + kByStart,
                     {f.fromKey, f.toKey, *from, *to, like(room)});
    }
    const QString code = kindCode(f.kindText, rules);
    QString sql = QStringLiteral("SELECT * FROM historico WHERE fecha_num >= ? AND fecha_num <= ?");
    QVariantList params{f.fromKey, f.toKey};
    const bool kindAlone = f.kindText == QLatin1String("Otros") || (rules.kindAloneOutsideRentals && code != u'1');
    if (kindAlone) {
        sql += QStringLiteral(" AND tipo LIKE ? ESCAPE '\\'");
        params << like(code);
    } else {
        sql += QStringLiteral(" AND maquina LIKE ? ESCAPE '\\' AND tipo LIKE ? ESCAPE '\\'");
        params << like(room) << like(code);
        const bool byClient = f.client != QLatin1String("Todos");
        // Picking a client brings the hours in even if they were not typed. Hours that cannot be
        // read then refuse the query, while without a client and with hoursTyped false they are
        // never looked at.
        if (byClient || f.hoursTyped) {
            if (!from || !to) return std::nullopt;
            sql += hours;
            params << *from << *to;
        }
        if (byClient) {
            sql += QStringLiteral(" AND cliente LIKE ? ESCAPE '\\'");
            params << like(f.client + u'*');
        }
    }
    return query(kJournal, sql + QStringLiteral(" ORDER BY id_histo"), params);
}

ListingQuery todayShift(const QDate& today)
{
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num = ? AND %1 ORDER BY id_histo").arg(kUnmarked),
                 {dayKey(today)});
}

// The shift is taken as a run of ids: from yesterday's first unmarked row to today's last row
// marked 'otro'. With 120 and 185, all existing rows from 120 to 185 are listed, whatever their
// mark, day or tipo.
std::optional<ListingQuery> yesterdayShift(QSqlDatabase db, const QDate& today)
{
    const QVariant last =
        Db::scalar(db, QStringLiteral("SELECT max(id_histo) FROM historico WHERE fecha_num = ? AND jornada = 'otro'"),
                   {dayKey(today)}, kJournal);
    const QVariant first =
        Db::scalar(db, QStringLiteral("SELECT min(id_histo) FROM historico WHERE fecha_num = ? AND %1").arg(kUnmarked),
                   {dayKey(today.addDays(-1))}, kJournal);
    // max() and min() over no rows give NULL, so this catches a day with no marked rows today or
    // no unmarked ones yesterday.
    if (last.isNull() || first.isNull()) return std::nullopt;
    return query(kJournal, QStringLiteral("SELECT * FROM historico WHERE id_histo BETWEEN ? AND ? ORDER BY id_histo"),
                 {first, last});
}

ListingQuery dayAll(const QString& key)
{
    // No condition on tipo here: amenities and rows without a tipo are part of the whole day.
    return query(kJournal, QStringLiteral("SELECT * FROM historico WHERE fecha_num = ?") + kByStart, {key});
}

ListingQuery dayAmenities(const QString& key)
{
    return query(kJournal, QStringLiteral("SELECT * FROM historico WHERE fecha_num = ? AND tipo = '5'") + kByStart,
                 {key});
}

ListingQuery dayByLength(const QString& key, bool withZeroLength, bool withoutZeroCost)
{
    // The base text already ends in a condition, so each option can simply append its AND. Neither
    // option adds a placeholder, which is why the key stays the only value.
    QString sql = QStringLiteral("SELECT * FROM historico WHERE fecha_num = ? AND tipo IS NOT NULL");
    if (!withZeroLength) sql += QStringLiteral(" AND ") + kHasLength;
    // A row with no costo counts as zero cost and is left out along with the real zeros.
    if (withoutZeroCost) sql += QStringLiteral(" AND COALESCE(costo, 0) <> 0");
    return query(kJournal, sql + kByStart, {key});
}

ListingQuery salesAndServices(const QString& fromKey, const QString& toKey)
{
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num >= ? AND fecha_num <= ? "
                                "AND tipo IN ('2', '3')") +
                     kByStart,
                 {fromKey, toKey});
}

ListingQuery byEndHour(const QString& fromKey, const QString& toKey)
{
    // Sorts by the end hour as it was written, not by a normalised time as kByStart does.
    // Open-ended stays reading "LIBRE" therefore come after captions that begin with a digit.
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num >= ? AND fecha_num <= ? AND %1 "
                                "ORDER BY \"hora final\", id_histo")
                     .arg(kHasLength),
                 {fromKey, toKey});
}

ListingQuery roomRange(const QString& fromKey, const QString& toKey, const QString& room)
{
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num >= ? AND fecha_num <= ? AND tipo <> '5' "
                                "AND maquina LIKE ? ESCAPE '\\' ORDER BY id_histo"),
                 {fromKey, toKey, like(room)});
}

ListingQuery linenRoomRange(const QString& fromKey, const QString& toKey, const QString& room)
{
    return query(kLinen,
                 QStringLiteral("SELECT %1 FROM historico2 WHERE fecha_num >= ? AND fecha_num <= ? AND tipo <> '5' "
                                "AND maquina LIKE ? ESCAPE '\\' ORDER BY id_histo")
                     .arg(kLinenFields),
                 {fromKey, toKey, like(room)});
}

ListingQuery linenArticleRange(const QString& fromKey, const QString& toKey, const QString& article)
{
    return query(kLinen,
                 QStringLiteral("SELECT %1 FROM historico2 WHERE fecha_num >= ? AND fecha_num <= ? AND tipo <> '5' "
                                "AND comentario LIKE ? ESCAPE '\\' ORDER BY id_histo")
                     .arg(kLinenFields),
                 {fromKey, toKey, like(article)});
}

ListingQuery userDay(const QString& key, const QString& user, bool pattern)
{
    // In the exact form a * in the user name is an ordinary character; in the pattern form it is a
    // wildcard. The value bound below must be chosen by the same flag.
    const QString match = pattern ? QStringLiteral("admin LIKE ? ESCAPE '\\'") : QStringLiteral("admin = ?");
    return query(kJournal,
                 QStringLiteral("SELECT * FROM historico WHERE fecha_num = ? AND tipo <> '5' AND %1 AND %2 "
                                "ORDER BY id_histo")
                     .arg(kHasLength, match),
                 {key, pattern ? like(user) : user});
}

// The order matters: attendantOf() falls back on the first number, and its SQL has exactly three
// placeholders for the entries. A fourth number would need a change there too.
const QStringList& attendantNumbers()
{
    static const QStringList numbers{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")};
    return numbers;
}

QString attendantOf(QSqlDatabase red1, const QString& user)
{
    // MIN() always yields one row, NULL when nothing matches. A name held twice, as 2 and 1,
    // resolves to 1.
    const QString number =
        Db::scalar(red1,
                   QStringLiteral("SELECT MIN(numero) FROM admin WHERE nombre = ? AND numero IN (?, ?, ?)"),
                   {user.trimmed(), attendantNumbers()[0], attendantNumbers()[1], attendantNumbers()[2]},
                   QStringLiteral("admin"))
            .toString();
    // A user who is unknown, or known only under some other number, is counted as attendant "1".
    return number.isEmpty() ? attendantNumbers().front() : number;
}

ListingQuery totalsByDay(const QString& fromKey, const QString& toKey)
{
    // Type 5 rows and rows without a tipo are summed too. A day without rows gives no line rather
    // than a zero.
    return query(kJournal,
                 QStringLiteral("SELECT fecha_num, sum(costo) AS Total FROM historico WHERE fecha_num >= ? "
                                "AND fecha_num <= ? GROUP BY fecha_num ORDER BY fecha_num"),
                 {fromKey, toKey});
}

ListingQuery userTotalsOfDay(const QString& key)
{
    return query(kJournal,
                 QStringLiteral("SELECT admin, sum(costo) AS \"Total del Dia\" FROM historico WHERE fecha_num = ? "
                                "AND tipo IS NOT NULL GROUP BY admin ORDER BY admin"),
                 {key});
}

ListingQuery userNames()
{
    return query(QStringLiteral("admin"), QStringLiteral("SELECT numero, nombre FROM admin ORDER BY numero"));
}

ListingQuery grouped(Grouping g)
{
    switch (g) {
        case Grouping::RoomThenDate:
            return query(kJournal, QStringLiteral("SELECT maquina, fecha, sum(costo) AS Total FROM historico "
                                                  "GROUP BY maquina, fecha ORDER BY maquina, fecha"));
        case Grouping::DateThenRoom:
            return query(kJournal, QStringLiteral("SELECT fecha, maquina, sum(costo) AS Total FROM historico "
                                                  "GROUP BY fecha, maquina ORDER BY fecha, maquina"));
        // DateOnly leaves the switch for the return below, which also gives the function a result
        // after the switch on every path.
        case Grouping::DateOnly:
            break;
    }
    return query(kJournal,
                 QStringLiteral("SELECT fecha, sum(costo) AS Total FROM historico GROUP BY fecha ORDER BY fecha"));
}

ListingQuery startedAfterFour()
{
    // Strictly later, on any day: a start at 16:00:00 is out, one at 16:00:01 is in. Text
    // comparison works because kStartTime pads every part.
    return query(kJournal, QStringLiteral("SELECT * FROM historico WHERE ") + kStartTime +
                               QStringLiteral(" > '16:00:00' ORDER BY id_histo"));
}

ListingQuery roomDayTotals(const QDate& from, const QDate& to)
{
    // LIKE '%' accepts any tipo but fails on NULL, so it works as a "has a tipo" test. The end
    // date is exclusive at the next day, as in backupRange().
    return query(kJournal,
                 QStringLiteral("SELECT maquina AS MAQUINA, sum(costo) AS TOTAL, fecha FROM historico "
                                "WHERE fecha >= ? AND fecha < ? AND tipo LIKE '%' GROUP BY maquina, fecha "
                                "ORDER BY maquina, fecha"),
                 {toDayCount(from), toDayCount(to) + 1});
}

// The first row sets up the header and the column kinds, and every row is then formatted and,
// where asked, summed in the same pass. Row 0 of the grid is the header, so data begins at row 1.
GridText run(QSqlDatabase db, const ListingQuery& q, JournalTotals* totals)
{
    // Listings reach a few thousand rows of eighteen columns: read straight from the
    // statement, cell by cell, as text. A listing of history rows reads each row's id with
    // it, in the same statement: what the user then deletes is exactly the rows shown. The
    // id is kept as the number it is, and the totals are summed from the values read, not
    // from the cells' texts.
    const std::optional<QString> withIds = q.backupCopy ? std::nullopt : withRowIds(q);
    // Number of leading statement columns that are not shown. Statement indexes include the id,
    // grid indexes do not, and `first` converts between them.
    const int first = withIds ? 1 : 0;
    QStringList names;
    GridText grid;
    // Set before reading, so a listing with ids but no rows has an empty list, distinct from a
    // listing that carries no ids.
    if (withIds) grid.rowIds.emplace();
    std::vector<bool> dayCount;  // fecha holds day counts, shown as dates
    std::vector<bool> isAmount;  // the amounts (costo...), shown with their two decimals
    bool journal = false;        // the journal layout: its totals are summed
    CentTotals sums;
    // The rows of a listing run through a few days: a day's text is made once.
    qint64 lastDay = 0;
    QString lastDayText;
    const auto dayText = [&](double days) {
        const qint64 day = qint64(std::floor(days));
        // The null text means no day has been made yet. Without that test a first row on day 0
        // would equal the initial lastDay and show an empty date.
        if (lastDayText.isNull() || day != lastDay) {
            lastDay = day;
            lastDayText = dateText(days);
        }
        return lastDayText;
    };
    Db::readText(db, withIds.value_or(q.sql), q.table, {.params = q.params, .realText = numberText, .columns = &names},
                 [&](const Db::TextRow& r) {
                     // Runs on the first row only, once `names` has been filled. The flags are
                     // indexed by statement column, the id included, while the header leaves it
                     // out.
                     if (dayCount.empty()) {
                         for (const QString& name : names) {
                             dayCount.push_back(name.compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0);
                             isAmount.push_back(GridCells::kindOf(name, q.table) == GridCells::Kind::Amount);
                         }
                         grid.cells << names.mid(first);
                         // The totals read columns 6, 9 and 11, so at least twelve shown columns
                         // are needed. A history row of eighteen plus its id gives 19 - 1 = 18 and
                         // passes; a three-column grouping does not, and its totals stay zero.
                         journal = totals && names.size() - first > 11;
                     }
                     // Ids are added in reading order, so entry i belongs to grid row i + 1.
                     // sortRows() moves only the cells, so this pairing holds until a sort.
                     if (withIds) grid.rowIds->append(qint64(r.number(0)));
                     QStringList row;
                     row.reserve(r.count() - first);
                     for (int i = first; i < r.count(); ++i) {
                         // Text goes in as it stands, even in a date or amount column; only true
                         // numbers are formatted as dates or with two decimals.
                         if (!r.isNumber(i))
                             row << r.text(i);
                         else if (dayCount[size_t(i)])
                             row << dayText(r.number(i));
                         else if (isAmount[size_t(i)])
                             row << Money::twoDecimals(Money::centsOf(r.number(i)));
                         else
                             row << r.text(i);
                     }
                     if (journal) {
                         // A number is counted as read; a text by the number it begins with.
                         const auto amount = [&](int col) {
                             // `col` counts shown columns. With ids, column 6 is statement column
                             // 7 but still row[6], because the row was built without the id.
                             const int i = first + col;
                             return r.isNumber(i) ? r.number(i) : r.isNull(i) ? 0.0 : cellValue(row[col]);
                         };
                         // Columns 6 and 11 are the amounts in and out, column 9 the user;
                         // journalTotals() uses the same positions. This must come before the row
                         // is moved into the grid.
                         sums.add(amount(6), amount(11), row[9]);
                     }
                     grid.cells << std::move(row);
                 });
    // With no rows the callback never ran, so the header is added here and an empty listing still
    // shows its column names.
    if (grid.cells.isEmpty()) grid.cells << names.mid(first);
    // Written whenever asked for, so a caller's old figures are replaced by zeros when nothing was
    // summed.
    if (totals) *totals = sums.totals();
    return grid;
}

void sortRows(GridText& grid, int col)
{
    // A header and a single data row have nothing to sort. From three rows on, the header is set
    // aside and put back on top, so it never takes part in the sort.
    if (grid.rows() < 3) return;
    QList<QStringList> rows = grid.cells.mid(1);
    ColumnSort::sortRows(rows, col);
    grid.cells = grid.cells.mid(0, 1) + rows;
}

QString numberText(double v)
{
    if (v == 0) return QStringLiteral("0");  // also -0
    // Fifteen significant digits hide binary residue: 0.1 + 0.2 shows as "0.3", where seventeen
    // would show 0.30000000000000004. From 1e15 upwards the text switches to exponent form.
    return QString::number(v, 'g', 15);
}

double cellValue(const QString& text) { return Val(text); }

double columnSum(const GridText& grid, int col)
{
    // Starts below the header and adds plain doubles, without the rounding to cents that
    // journalTotals() applies.
    double sum = 0;
    for (int r = 1; r < grid.rows(); ++r) sum += cellValue(grid.at(r, col));
    return sum;
}

JournalTotals journalTotals(const GridText& grid)
{
    // Gets the figures from the cells' texts rather than from the values read, so it can be used
    // on a grid already in memory, with no database.
    CentTotals sums;
    for (int r = 1; r < grid.rows(); ++r) sums.add(cellValue(grid.at(r, 6)), cellValue(grid.at(r, 11)), grid.at(r, 9));
    return sums.totals();
}

std::optional<double> strictColumnSum(const GridText& grid, int col)
{
    double sum = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        // One cell that is not a number voids the whole sum, where columnSum() would take what it
        // can from it. A grid with only its header gives 0, not an empty result.
        if (!isNumeric(grid.at(r, col))) return std::nullopt;
        sum += Val(grid.at(r, col));
    }
    return sum;
}

std::optional<double> selectionSum(const GridText& grid, const GridSelection& sel)
{
    // Column 6 is the one summed, so the grid needs at least seven columns.
    if (grid.cols() <= 6) return std::nullopt;
    double sum = 0;
    // Both ends are included: rows 3 to 5 add three cells. The start must not be below the end, or
    // the loop never runs and the sum is 0.
    for (int r = sel.row; r <= sel.rowSel; ++r) sum += cellValue(grid.at(r, 6));
    return sum;
}

// Each kind selects the same three columns, a name, a detail and an amount, and binds the same two
// keys, so one loop reads them all. A new kind must keep that shape.
std::vector<SummaryLine> summary(QSqlDatabase db, Summary kind, const QString& fromKey, const QString& toKey)
{
    QString sql;
    switch (kind) {
        case Summary::RoomIncome:
            sql = QStringLiteral(
                "SELECT maquina, NULL, sum(costo) FROM historico WHERE fecha_num >= ? AND fecha_num <= ? "
                "AND tipo = '1' AND maquina IS NOT NULL GROUP BY maquina ORDER BY maquina");
            break;
        case Summary::RoomDayIncome:
            // Also grouped by day, though the line does not carry the day: two rooms with income
            // on three days give six lines, where RoomIncome gives two.
            sql = QStringLiteral(
                "SELECT maquina, NULL, sum(costo) FROM historico WHERE fecha_num >= ? AND fecha_num <= ? "
                "AND tipo = '1' AND maquina IS NOT NULL GROUP BY maquina, fecha_num "
                "ORDER BY maquina, fecha_num");
            break;
        case Summary::Expenses:
            // The sign is turned so that expenses come out negative beside the incomes: 30 and 20
            // under one text on one day give -50.
            sql = QStringLiteral(
                "SELECT ' ', egreso, -sum(monto_egreso) FROM historico WHERE fecha_num >= ? "
                "AND fecha_num <= ? AND tipo IS NOT NULL AND egreso IS NOT NULL "
                "GROUP BY egreso, fecha_num ORDER BY egreso, fecha_num");
            break;
        case Summary::SalesAndServices:
            // One line per text for the whole range, unlike the expenses and the other entries,
            // which repeat a text for each day.
            sql = QStringLiteral(
                "SELECT ' ', comentario, sum(costo) FROM historico WHERE fecha_num >= ? "
                "AND fecha_num <= ? AND tipo IN ('2', '3') AND comentario IS NOT NULL "
                "GROUP BY comentario ORDER BY comentario");
            break;
        case Summary::OtherEntries:
            // Takes tipo 4, the code kindCode() gives for "Videos", with one line per text and
            // day.
            sql = QStringLiteral(
                "SELECT ' ', comentario, sum(costo) FROM historico WHERE fecha_num >= ? "
                "AND fecha_num <= ? AND tipo = '4' AND comentario IS NOT NULL "
                "GROUP BY comentario, fecha_num ORDER BY comentario, fecha_num");
            break;
    }
    QSqlQuery rs = Db::exec(db, sql, {fromKey, toKey}, kJournal);
    std::vector<SummaryLine> lines;
    while (rs.next()) lines.push_back({Db::text(rs, 0), Db::text(rs, 1), rs.value(2).toDouble()});
    return lines;
}

namespace {
QStringList column(QSqlDatabase db, const QString& sql, const QString& table)
{
    QSqlQuery rs = Db::exec(db, sql, {}, table);
    QStringList out;
    while (rs.next()) out << Db::text(rs, 0);
    return out;
}
}  // namespace

QStringList roomNames(QSqlDatabase red1)
{
    return column(red1, QStringLiteral("SELECT maquina FROM rutas_de_red ORDER BY orden, maquina"),
                  QStringLiteral("rutas_de_red"));
}

QStringList linenArticles(QSqlDatabase daz)
{
    // An article stored in several rows is offered once.
    return column(daz,
                  QStringLiteral("SELECT DISTINCT articulo FROM almacen_artic WHERE descripcion2 = 'ROPERIA' "
                                 "ORDER BY articulo"),
                  QStringLiteral("almacen_artic"));
}

std::optional<double> currentRentals(QSqlDatabase db)
{
    const QVariant v =
        Db::scalar(db, QStringLiteral("SELECT sum(total) FROM tiempo_real"), {}, QStringLiteral("tiempo_real"));
    // sum() over no rows is NULL, so an empty result means there is no total to show, while
    // rentals that add up to zero return 0.
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

}  // namespace RoomReport

/*
 * Describes each stock-card query as data, then runs it into a compact table of texts.
 * fullListing, articleCard, search and monthView parse the period's boxes first and refuse with
 * their messages if a date is bad; otherwise they fill a View with source, conditions, parameters,
 * order and grid layout. They write the caller's Filters only on success, so a refused request
 * leaves the last accepted state in place. read hands the View's SQL and parameters to readRows,
 * which fills a Listing cell by cell, and show wraps read so that a DbError becomes a failed Read.
 */
#include "stock/stock_card_views.h"

#include <QStringDecoder>
#include <algorithm>

#include "data/sql_where.h"
#include "values/values.h"

#include <cmath>

namespace StockCardViews {

namespace {

const QString kAnglo1 = QStringLiteral("movim_anglo1");
const QString kAnglo2 = QStringLiteral("movim_anglo2");

// The order of the searches and the document card: opening rows, postings, month totals,
// each by date and posting.
const QString kKindDateOrder = QStringLiteral("inic, fecha_num, id_mov");
const QString kArticleOrder = QStringLiteral("articulo, inic, fecha_num, id_mov");

// The day key of movim_anglo1 and of movim_anglo2 (one column further, after CANTi),
// which sorts and filters their rows: the grids show the day once, as fecha_tex.
constexpr int kAnglo1DayKey = 18;
constexpr int kAnglo2DayKey = 19;

// A WHERE clause with the views' own conditions: the filters' and the view it goes into.
struct Where : Db::Where {
    using Db::Where::add;
    // An empty condition stands for "no filter" and is dropped, so it never leaves a blank term in
    // the WHERE clause. The using declaration keeps the base's add(sql, params) visible beside
    // this overload.
    void add(const Condition& c)
    {
        if (!c.sql.isEmpty()) add(c.sql, c.params);
    }
    // Copies the conditions and parameters as they stand, so it has to come after the last add: a
    // term added later would not reach the view.
    void into(View& view) const
    {
        view.where = conditions();
        view.params = params;
    }
};

// Both ends are included: hide(l, 13, 21) adds nine entries of width 2, the width these layouts
// give to columns kept out of sight.
void hide(Layout& layout, int from, int to)
{
    for (int c = from; c <= to; ++c) layout.widths.push_back({c, 2});
}

bool wideName(const QString& tipoInstalacion) { return Val(tipoInstalacion) > 1; }

// The two date keys of the boxes, or the message for the first box that holds no date.
BoxDates keysOf(const Period& period) { return boxDates(period.desde, period.hasta); }

// Only the messages are carried over and the view is never filled in, so callers must look at ok
// before running it.
Prepared refused(const Outcome& why)
{
    Prepared p;
    p.ok = false;
    p.messages = why.messages;
    return p;
}

void addDateCondition(Where& where, DateMode mode, const BoxDates& keys, const AccountingMonth& month)
{
    // Both ends of a range are included. All adds no term, so rows of every date come back even
    // though the callers have parsed the boxes.
    switch (mode) {
        case DateMode::Range:
            where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
            break;
        case DateMode::Month:
            where.add(QStringLiteral("mes = ? AND anho = ?"), {month.mes, month.anho});
            break;
        case DateMode::All:
            break;
    }
}

// The number a box starts with, bound as a whole number when it is one.
QVariant numberOf(const QString& typed)
{
    const double v = Val(typed);
    // "12" is bound as the integer 12, while "12.5" stays a double. The limit lies just under
    // 2^53, up to which a double holds every whole number exactly, so the cast loses nothing.
    if (std::trunc(v) == v && std::fabs(v) < 9.0e15) return QVariant(qint64(v));
    return QVariant(v);
}

}  // namespace

Condition groupCondition(const Filters& filters)
{
    if (filters.filtro_grupo.isEmpty()) return {};
    return {QStringLiteral("grupo = ?"), {filters.filtro_grupo}};
}

Condition articleCondition(const Filters& filters)
{
    const ArticleFilter& a = filters.filtro_articulo;
    if (a.isEmpty()) return {};
    // Code compares the whole text. The two patterns keep the user's wildcards in a.text and are
    // converted to LIKE form here, with the backslash declared as the escape character the
    // converted pattern relies on.
    switch (a.by) {
        case ArticleFilter::By::Code:
            return {QStringLiteral("id_artic = ?"), {a.text}};
        case ArticleFilter::By::CodePattern:
            return {QStringLiteral("id_artic LIKE ? ESCAPE '\\'"), {Db::likeFromWildcards(a.text)}};
        case ArticleFilter::By::NamePattern:
            return {QStringLiteral("articulo LIKE ? ESCAPE '\\'"), {Db::likeFromWildcards(a.text)}};
    }
    // Reached only when by holds none of the enumerators above; the article is then left
    // unfiltered.
    return {};
}

QString groupPrompt() { return QStringLiteral("Grupos"); }

bool acceptGroup(Filters& filters, const QString& chosen)
{
    // The prompt is a caption, not a group. Returning false leaves the earlier group filter
    // untouched, so a caller can tell that nothing changed.
    if (chosen == groupPrompt()) return false;
    filters.filtro_grupo = chosen;
    return true;
}

// source, where and orderBy are pasted in as SQL, so they must come from code; typed values belong
// in params, bound to the ? marks in order.
QString View::sql() const
{
    QString s = QStringLiteral("SELECT * FROM ") + source;
    if (!where.isEmpty()) s += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) s += QStringLiteral(" ORDER BY ") + orderBy;
    return s;
}

// The view points into chars_, so it must not be kept across a later addCell, addUtf8Cell or
// addRow, which may move the buffer. Positions outside the table give an empty view.
QStringView Listing::text(int row, int column) const
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columns.size()) return {};
    // Cells lie end to end in row order and ends_ keeps where each one stops. With three columns,
    // row 1, column 2 is k = 5, and its text runs from ends_[4] to ends_[5].
    const size_t k = size_t(row) * size_t(columns.size()) + size_t(column);
    const qsizetype begin = k == 0 ? 0 : ends_[k - 1];
    return QStringView(chars_).sliced(begin, ends_[k] - begin);
}

void Listing::addUtf8Cell(QByteArrayView bytes)
{
    // Growing to at least twice the old capacity keeps a long run of small cells from reallocating
    // each time.
    const qsizetype used = chars_.size();
    // UTF-8 never takes fewer bytes than the UTF-16 units it decodes to.
    if (chars_.capacity() < used + bytes.size()) chars_.reserve(std::max(used + bytes.size(), 2 * chars_.capacity()));
    // Room is made for the worst case, one unit per byte, so the text can be written straight into
    // place. "año" takes 4 bytes: one is widened by the loop, the decoder turns the other three
    // into two units, and truncate drops the spare one.
    chars_.resize(used + bytes.size());
    // Taken after the resize, which may move the buffer.
    QChar* const begin = chars_.data() + used;
    // The ASCII a text begins with (most stored texts are nothing else) is widened byte by
    // byte; the decoder, set up once a cell, takes what follows. A byte-order mark there is
    // text, as in the middle of any text: only one that opens the cell is dropped.
    const auto* b = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype ascii = 0;
    for (; ascii < bytes.size() && b[ascii] < 0x80; ++ascii) begin[ascii] = QLatin1Char(char(b[ascii]));
    const QChar* end = begin + ascii;
    if (ascii < bytes.size()) {
        QStringDecoder decode(QStringDecoder::Utf8,
                              ascii > 0 ? QStringConverter::Flag::ConvertInitialBom : QStringConverter::Flag::Default);
        end = decode.appendToBuffer(begin + ascii, bytes.sliced(ascii));
    }
    chars_.truncate(used + (end - begin));
    // Offsets are 32 bits wide, so all the texts of one listing together have to stay below 2^32
    // units.
    ends_.push_back(quint32(chars_.size()));
}

QStringList Listing::row(int row) const
{
    QStringList cells;
    // An unknown row gives an empty list, not a row of blank cells.
    if (row < 0 || row >= rowCount_) return cells;
    cells.reserve(columns.size());
    for (int c = 0; c < columns.size(); ++c) cells << cell(row, c);
    return cells;
}

QList<QStringList> Listing::rowList() const
{
    QList<QStringList> rows;
    rows.reserve(rowCount_);
    for (int r = 0; r < rowCount_; ++r) rows << row(r);
    return rows;
}

void Listing::addRow(const QStringList& cells)
{
    // Short rows are padded with empty cells and extra cells are ignored. Every row must add
    // exactly columns.size() cells, or the index arithmetic in text() would shift all the rows
    // after it.
    for (qsizetype c = 0; c < columns.size(); ++c) addCell(c < cells.size() ? QStringView(cells[c]) : QStringView());
    endRow();
}

Listing Listing::of(const QStringList& columns, const QList<QStringList>& rows)
{
    Listing listing;
    // Has to precede the rows, since addRow takes the number of cells from it.
    listing.columns = columns;
    for (const QStringList& r : rows) listing.addRow(r);
    return listing;
}

int Listing::columnOf(const QString& name) const
{
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].compare(name, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

Prepared fullListing(Variant variant, Filters& filters, const Period& period, bool byArticle, const QString& book,
                     const QString& tipoInstalacion)
{
    const BoxDates keys = keysOf(period);
    if (!keys) return refused(keys);

    Prepared p;
    View& v = p.view;
    // Terms are added in the order their values are bound: the two dates, the group if one is set,
    // then the book.
    Where where;
    where.add(QStringLiteral("fecha_num >= ? AND fecha_num <= ?"), {keys.desde, keys.hasta});
    where.add(groupCondition(filters));
    where.add(QStringLiteral("STK = ?"), {book});
    where.into(v);

    Layout& l = v.layout;
    switch (variant) {
        case Variant::frm_mov3anglo2:
        case Variant::frm_mov5:
            v.source = kAnglo2;
            v.orderBy = byArticle ? kArticleOrder : QStringLiteral("id_mov");
            l.widths = {{0, 1300}, {1, 2}, {2, 2},    {3, 900}, {4, 2900}, {5, 1100}, {6, 1000},
                        {7, 2},    {8, 2}, {9, 1000}, {10, 2},  {11, 2},   {12, 1000}};
            // This span takes in kAnglo2DayKey (19), so the day key needs no entry of its own.
            hide(l, 13, 21);
            l.widths.insert(l.widths.end(), {{22, 1900}, {23, 2}, {24, 1500}, {25, 1500}});
            l.headers = {{0, 5, QStringLiteral("STK. INICIAL")},
                         {0, 6, QStringLiteral("INGRESO")},
                         {0, 9, QStringLiteral("SALIDA")},
                         {0, 12, QStringLiteral("SALDO")}};
            break;
        case Variant::frm_repgerencia1:
            v.source = kAnglo1;
            v.orderBy = byArticle ? kArticleOrder : QStringLiteral("id_mov");
            l.widths = {{0, 2000}, {1, 2}, {2, 2},  {3, 900}, {4, 3200}, {6, 2},
                        {7, 2},    {9, 2}, {10, 2}, {12, 2},  {13, 2},   {14, 2}};
            // Likewise covers kAnglo1DayKey (18).
            hide(l, 15, 20);
            l.widths.push_back({21, 1900});
            l.headers = {
                {0, 5, QStringLiteral("INGRESO")}, {0, 8, QStringLiteral("EGRESO")}, {0, 11, QStringLiteral("Stock")}};
            break;
        case Variant::frm_repgerencia2:
            v.source = kAnglo1;
            // This variant sorts by article whatever byArticle says; the others fall back to
            // posting order.
            v.orderBy = kArticleOrder;
            l.widths = {{1, 2}, {2, 2},     {3, 1400}, {4, 3400}, {6, 2},  {7, 1000},
                        {9, 2}, {10, 1000}, {12, 2},   {13, 2},   {14, 2}, {kAnglo1DayKey, 2}};
            if (wideName(tipoInstalacion)) l.widths.insert(l.widths.end(), {{1, 2}, {2, 4500}, {3, 900}});
            l.headers = {{0, 11, QStringLiteral("Stock")}};
            break;
    }

    filters.fecha_desde = keys.desde;
    filters.fecha_hasta = keys.hasta;
    return p;
}

Prepared articleCard(Variant variant, Filters& filters, const Period& period, DateMode mode,
                     const AccountingMonth& month, const QString& code)
{
    const BoxDates keys = keysOf(period);
    if (!keys) return refused(keys);

    Prepared p;
    View& v = p.view;
    v.source = kAnglo1;
    Where where;
    addDateCondition(where, mode, keys, month);
    where.add(QStringLiteral("id_artic = ?"), {code});
    where.add(groupCondition(filters));
    where.into(v);
    // inic leads so that opening rows stay ahead of the postings even when their id_mov is higher.
    v.orderBy = QStringLiteral("inic, id_mov");
    if (variant == Variant::frm_repgerencia2) {
        v.layout.widths = {{3, 20}, {4, 2000}, {kAnglo1DayKey, 2}};
    } else {
        // The movement's three parts, each with its quantity, unit cost and amount; the
        // month's bookkeeping columns stay out of the card.
        v.layout.widths = {{1, 2}, {4, 2000}};
        hide(v.layout, 14, 20);
        v.layout.headers = {
            {0, 5, QStringLiteral("INGRESO")}, {0, 8, QStringLiteral("EGRESO")}, {0, 11, QStringLiteral("SALDO")}};
    }

    filters.fecha_desde = keys.desde;
    filters.fecha_hasta = keys.hasta;
    // Replaces any earlier article filter, including a pattern left by search, with this exact
    // code.
    filters.filtro_articulo = {ArticleFilter::By::Code, code};
    return p;
}

// Takes no period, book or filters: the document's rows come back whatever their date, and the
// current filters stay as they were.
Prepared documentCard(const QString& typed)
{
    Prepared p;
    p.view.source = kAnglo1;
    p.view.where = QStringLiteral("nro_doc = ?");
    p.view.params = {numberOf(typed)};
    p.view.orderBy = kKindDateOrder;
    p.view.layout.widths = {{kAnglo1DayKey, 2}};
    return p;
}

Prepared search(Variant variant, SearchBy by, Filters& filters, const Period& period, DateMode mode,
                const AccountingMonth& month, const QString& typed, const QString& book)
{
    const BoxDates keys = keysOf(period);
    if (!keys) return refused(keys);

    // Typing "AR" gives "AR*", which matches texts that begin with AR.
    const QString pattern = typed + u'*';
    Prepared p;
    View& v = p.view;
    // Source and day-key column depend on this together: the key is column 19 in movim_anglo2 but
    // 18 in movim_anglo1, so switching one alone would hide the wrong column.
    const bool codeOnSecond =
        by == SearchBy::Code && (variant == Variant::frm_mov3anglo2 || variant == Variant::frm_mov5);
    v.source = codeOnSecond ? kAnglo2 : kAnglo1;
    Where where;
    addDateCondition(where, mode, keys, month);
    where.addWildcards(by == SearchBy::Code ? QStringLiteral("id_artic") : QStringLiteral("articulo"), pattern);
    where.add(QStringLiteral("STK = ?"), {book});
    where.into(v);
    v.orderBy = kKindDateOrder;
    v.layout.widths = {{codeOnSecond ? kAnglo2DayKey : kAnglo1DayKey, 2}};

    filters.fecha_desde = keys.desde;
    filters.fecha_hasta = keys.hasta;
    // The pattern is kept with its "*", not in LIKE form, because articleCondition converts it
    // when it builds its condition; storing the converted text would convert it twice.
    filters.filtro_articulo = {by == SearchBy::Code ? ArticleFilter::By::CodePattern : ArticleFilter::By::NamePattern,
                               pattern};
    return p;
}

Prepared monthView(Filters& filters, const Period& period, const AccountingMonth& month, const QString& book,
                   const QString& tipoInstalacion)
{
    // The query selects by month and year, yet unreadable dates still refuse it, because the keys
    // are stored in the filters at the end.
    const BoxDates keys = keysOf(period);
    if (!keys) return refused(keys);

    Prepared p;
    View& v = p.view;
    v.source = kAnglo1;
    Where where;
    // The year as the column holds it: the digits of the number the box starts with.
    where.add(QStringLiteral("mes = ? AND anho = ?"), {month.mes, QString::number(qint64(Val(month.anho)))});
    where.add(groupCondition(filters));
    where.add(QStringLiteral("STK = ?"), {book});
    where.into(v);
    v.orderBy = QStringLiteral("id_mov");

    Layout& l = v.layout;
    l.widths = {{1, 2}, {2, 1200}, {3, 1400}, {4, 3400}};
    if (wideName(tipoInstalacion)) l.widths.insert(l.widths.end(), {{1, 2}, {2, 4500}, {3, 900}});
    l.widths.push_back({kAnglo1DayKey, 2});
    l.widths.push_back({21, 2});
    // Three columns each for entry, exit and balance: 5 to 7, 8 to 10 and 11 to 13, the same
    // groups articleCard heads INGRESO, EGRESO and SALDO.
    for (int c = 5; c <= 7; ++c) l.headers.push_back({1, c, QStringLiteral("I. ")});
    for (int c = 8; c <= 10; ++c) l.headers.push_back({1, c, QStringLiteral("E.")});
    for (int c = 11; c <= 13; ++c) l.headers.push_back({1, c, QStringLiteral("S.")});

    filters.fecha_desde = keys.desde;
    filters.fecha_hasta = keys.hasta;
    return p;
}

Listing readRows(QSqlDatabase db, const QString& sql, const QString& table, const QVariantList& params)
{
    Listing listing;
    Db::TextRead how;
    how.params = params;
    how.columns = &listing.columns;
    // The callback counts on readText having filled listing.columns before the first row arrives,
    // since that sets how many cells each row adds.
    Db::readText(db, sql, table, how, [&listing](const Db::TextRow& row) {
        const int n = int(listing.columns.size());
        for (int c = 0; c < n; ++c) {
            // Text is taken as stored; numbers in the form QSqlQuery gives them.
            if (row.isNull(c) || row.isNumber(c))
                listing.addCell(row.text(c));
            else
                listing.addUtf8Cell(row.utf8(c));
        }
        // Closes the row once all n cells are in; rowCount_ bounds what text() and row() will
        // return.
        listing.endRow();
    });
    return listing;
}

Listing read(QSqlDatabase db, const View& view) { return readRows(db, view.sql(), view.source, view.params); }

Read show(QSqlDatabase db, const View& view)
{
    Read r;
    // Only DbError becomes a message for the window; any other exception goes on to the caller.
    try {
        r.listing = read(db, view);
    } catch (const DbError& e) {
        // A failed read shows no rows at all, never part of a result.
        r.listing = {};
        r.failRead(e, QStringLiteral("el kardex"), view.source);
    }
    return r;
}

}  // namespace StockCardViews

/*
 * Turns a month's postings into the rows of its book, builds the query that shows them and deletes
 * them again. generate() and articleRow() take the same path: problem() checks the month,
 * articlesWithRow() finds what the book already holds, monthArticles() folds the postings into one
 * ArticleMonth per article, and rowValues() with writeRows() puts the result back into the same
 * table. The reads and the insert share one Transaction, committed after the insert. view() and
 * clearQuestion() touch no database and take the month unchecked, so the caller should pass one
 * that accountingMonth() or monthOfDate() accepted.
 */
#include "stock/month_book.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSet>
#include <QVariant>
#include <algorithm>
#include <optional>

namespace MonthBook {

namespace {

// Handed to the Db calls beside the statement; the SQL texts spell the same name out themselves,
// so a rename has to change both.
const QString kTable = QStringLiteral("movim_anglo");

// Takes only the ASCII digits, so digits of other scripts, which Unicode also counts as digits,
// are refused. The length is compared first: an empty text fails for a count of 2 or 4.
bool digits(const QString& text, int count)
{
    if (text.size() != count) return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// Why a month cannot be the book's, or nothing.
QString problem(const Month& m)
{
    // digits() runs before toInt(), so the number tested comes from exactly two digits: "00"
    // passes the first test and falls at the range.
    if (!digits(m.mes, 2) || m.mes.toInt() < 1 || m.mes.toInt() > 12)
        return QStringLiteral("El mes debe escribirse con dos dígitos, de 01 a 12 (está escrito \"%1\").").arg(m.mes);
    if (!digits(m.anho, 4) || m.anho.toInt() < 1900)
        return QStringLiteral("El año debe escribirse con cuatro dígitos, por ejemplo 2026 (está escrito \"%1\").")
            .arg(m.anho);
    // Either letter case passes, "stk1" as well as "STK1"; rowValues() and bookName() put it in
    // upper case.
    if (m.book.compare(QLatin1String("STK1"), Qt::CaseInsensitive) != 0 &&
        m.book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("El libro de stock debe ser STK1 o STK2 (está escrito \"%1\").").arg(m.book);
    return {};
}

// The text SQLite's NOCASE compares: ASCII letters in lower case.
QString folded(const QString& code) { return Db::nocaseKey(code); }

using Cents = qint64;

// A sum that stays empty while every value added is empty.
template <class T>
struct Sum {
    // Empty means that no value was added, which is not the same as a sum of 0: the first is
    // written as a null, the second as 0.
    std::optional<T> value;
    void add(const std::optional<T>& v)
    {
        // The first value present starts the sum from zero and a null leaves it alone: null, 5,
        // null gives 5, and null, null stays empty.
        if (v) value = value.value_or(T{}) + *v;
    }
};

// One article's month: its first and last postings and the sums of all of them.
struct ArticleMonth {
    // Code and name are overwritten by each posting, so both end as the last posting spells them.
    QString idArtic;
    QString articulo;
    std::optional<double> openQty, openUnit, openAmount;     // first posting's CANTi, puniti, impi
    Sum<double> inQty, outQty;                               // cantC, cantV
    Sum<Cents> inAmount, outAmount;                          // impC, impV
    std::optional<double> closeQty, closeUnit, closeAmount;  // last posting's CANTS, punitS, impS
};

// Keeps a null apart from a stored 0, which a plain real read would merge.
std::optional<double> realAt(const Db::Cached::Run& run, int column)
{
    if (run.nullAt(column)) return std::nullopt;
    return run.realAt(column);
}

// Each amount becomes whole cents before it is added, so a long month sums in integers and gathers
// no binary rounding error.
std::optional<Cents> centsAt(const Db::Cached::Run& run, int column)
{
    if (run.nullAt(column)) return std::nullopt;
    return Money::centsOf(run.realAt(column));
}

// The articles with postings in the month and book, in code order; only `idArtic`
// when it is given. One pass over the month's postings by article and posting order.
std::vector<ArticleMonth> monthArticles(QSqlDatabase db, const Month& m, const QString& idArtic = {})
{
    // The loop below relies on this order: `id_artic` brings an article's postings together and
    // `id_mov` makes the first and last of them the opening and the closing. `inic = 1` keeps the
    // book's own rows out of the sums. The article condition hangs on isNull(), so an empty but
    // non-null code would still filter.
    const QString sql =
        QStringLiteral(
            "SELECT id_artic, articulo, CANTi, puniti, impi, cantC, impC, cantV, impV, CANTS, punitS, impS "
            "FROM movim_anglo WHERE mes = ? AND anho = ? AND STK = ? AND inic = 1%1 "
            "ORDER BY id_artic, id_mov")
            .arg(idArtic.isNull() ? QString() : QStringLiteral(" AND id_artic = ?"));
    Db::Cached::Run run(db, sql, kTable);
    // Bound in the order of the question marks; the article's mark, when there is one, is the
    // last.
    run.text(m.mes).text(m.anho).text(m.book);
    if (!idArtic.isNull()) run.text(idArtic);
    std::vector<ArticleMonth> list;
    QString current;
    while (run.next()) {
        const QString code = run.textAt(0);
        // Codes that differ only in ASCII case count as one article. The test for an empty list is
        // needed because `current` starts empty: a first row with an empty code would otherwise
        // match it and reach back() of an empty list.
        if (list.empty() || folded(code) != current) {
            current = folded(code);
            ArticleMonth a;
            // Only the posting that starts the article sets the opening figures; what follows the
            // block runs for each posting, that first one included.
            a.openQty = realAt(run, 2);
            a.openUnit = realAt(run, 3);
            a.openAmount = realAt(run, 4);
            list.push_back(std::move(a));
        }
        ArticleMonth& a = list.back();
        a.idArtic = code;
        a.articulo = run.textAt(1);
        a.inQty.add(realAt(run, 5));
        a.inAmount.add(centsAt(run, 6));
        a.outQty.add(realAt(run, 7));
        a.outAmount.add(centsAt(run, 8));
        // Replaced on each posting, nulls included: if the last posting has no balance, the
        // closing is empty and not the balance of the one before.
        a.closeQty = realAt(run, 9);
        a.closeUnit = realAt(run, 10);
        a.closeAmount = realAt(run, 11);
    }
    return list;
}

// Back from cents to the amount the table stores: 1250 gives 12.5, and an empty sum stays empty.
std::optional<double> soles(const Sum<Cents>& amount)
{
    if (!amount.value) return std::nullopt;
    return static_cast<double>(*amount.value) / 100.0;
}

// Amount over quantity, to four decimals; empty without a quantity.
std::optional<double> unitOf(const Sum<Cents>& amount, const Sum<double>& quantity)
{
    // The zero test also covers entries and returns that cancel out, such as 5 and -5, where the
    // division would have no finite result.
    if (!amount.value || !quantity.value || *quantity.value == 0) return std::nullopt;
    // For example 1000 cents over a quantity of 3 is 10.00 / 3, written as 3.3333.
    return roundHalfAway(static_cast<double>(*amount.value) / 100.0 / *quantity.value, 4);
}

// The codes (case folded) of the articles that hold a row of kind `inic` in the month
// and book; only `idArtic` when it is given.
QSet<QString> articlesWithRow(QSqlDatabase db, const Month& m, int inic, const QString& idArtic = {})
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT id_artic FROM movim_anglo WHERE mes = ? AND anho = ? AND STK = ? "
        "AND inic = ?");
    // Same order as the question marks; the article's code is appended together with its
    // condition.
    QVariantList params{m.mes, m.anho, m.book, inic};
    if (!idArtic.isNull()) {
        sql += QStringLiteral(" AND id_artic = ?");
        params << idArtic;
    }
    QSet<QString> codes;
    // Folding goes on after DISTINCT, so two spellings of one code end as a single entry. Whoever
    // looks a code up in this set must fold it too.
    for (const QVariantList& r : Db::Cached::rows(db, sql, params, kTable)) codes.insert(folded(r[0].toString()));
    return codes;
}

// An empty figure becomes a null variant, so that it is not written as 0.
QVariant optionalReal(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// The columns of a book row, in the order rowValues() gives them.
const QString kInsertHead = QStringLiteral(
    "INSERT INTO movim_anglo (id_artic, articulo, tipo, cantC, punitC, impC, cantV, punitV, impV, CANTS, punitS, "
    "impS, inic, fecha_num, mes, anho, STK)");
// Must equal the number of columns in kInsertHead and of values in rowValues(): 2 for the article,
// 11 from `tipo` to `inic`, and 4 for the day, month, year and book.
constexpr int kInsertColumns = 17;

// An article's opening-stock row, or its month-total row.
QVariantList rowValues(const Month& m, const ArticleMonth& a, bool opening)
{
    // The values follow kInsertHead position by position; a column added or moved there has to be
    // added or moved here, in both branches.
    QVariantList row{a.idArtic, a.articulo};
    const QVariant none;
    if (opening) {
        // The opening balance stands as the row's entry and as its balance.
        row << QStringLiteral("stock inicial") << optionalReal(a.openQty) << optionalReal(a.openUnit)
            << optionalReal(a.openAmount) << none << none << none << optionalReal(a.openQty) << optionalReal(a.openUnit)
            << optionalReal(a.openAmount) << 0;
    } else {
        // Unit figures come from the month's sums and not from the postings' own unit costs:
        // entries of 10 for 25.00 and 30 for 105.00 give 130.00 / 40 = 3.25.
        row << QStringLiteral("total") << optionalReal(a.inQty.value) << optionalReal(unitOf(a.inAmount, a.inQty))
            << optionalReal(soles(a.inAmount)) << optionalReal(a.outQty.value)
            << optionalReal(unitOf(a.outAmount, a.outQty)) << optionalReal(soles(a.outAmount))
            << optionalReal(a.closeQty) << optionalReal(a.closeUnit) << optionalReal(a.closeAmount) << 2;
    }
    row << m.firstDay() << m.mes << m.anho << m.book.toUpper();
    return row;
}

// Writes the rows in their order, many in one statement.
void writeRows(QSqlDatabase db, const std::vector<QVariantList>& rows)
{
    // The rows are laid end to end in one flat list, two rows making 34 values. Their boundaries
    // are known by kInsertColumns alone, so a row one value short would shift those after it.
    QVariantList values;
    for (const QVariantList& row : rows) values += row;
    Db::Cached::insertRows(db, kInsertHead, kInsertColumns, values, {}, kTable);
}

QString bookName(const Month& m) { return QStringLiteral("%1 (%2)").arg(m.shown(), m.book.toUpper()); }

// One article's row of kind opening (0) or total (2), by hand.
Outcome articleRow(QSqlDatabase db, const Month& m, const QString& idArtic, bool opening)
{
    if (const QString why = problem(m); !why.isEmpty()) return Outcome::refused(why);
    const QString code = idArtic.trimmed();
    if (code.isEmpty()) return Outcome::refused(QStringLiteral("Escoja en la lista una fila de un artículo."));
    const QString what = opening ? QStringLiteral("el stock inicial") : QStringLiteral("el total");
    Outcome out;
    try {
        Transaction transaction(db);
        // Declared after the transaction, and so destroyed before it when the block is left.
        Db::StatementCache cache(db);
        // Looks only for the kind about to be written: an article that has its total can still get
        // its opening row, and the other way round.
        if (!articlesWithRow(db, m, opening ? 0 : 2, code).isEmpty())
            return Outcome::refused(QStringLiteral("El artículo %1 ya tiene %2 del mes %3: no se escribió nada.")
                                        .arg(code, what, bookName(m)));
        const std::vector<ArticleMonth> found = monthArticles(db, m, code);
        if (found.empty())
            return Outcome::refused(QStringLiteral("El artículo %1 no tiene movimientos en el mes %2: no se escribió "
                                                   "nada.")
                                        .arg(code, bookName(m)));
        // The query was held to one code, so the first element is that article.
        writeRows(db, {rowValues(m, found.front(), opening)});
        transaction.commit();
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("%1 del artículo %2 del mes %3").arg(what, code, bookName(m)));
    }
    return out;
}

}  // namespace

QString Month::shown() const { return mes + QLatin1Char('/') + anho; }

// For May 2026 this is "2026" + "05" + "01" = "20260501"; the texts are joined as they stand, so
// it needs the two-digit month that problem() demands.
QString Month::firstDay() const { return anho + mes + QStringLiteral("01"); }

MonthInput accountingMonth(const QString& mesText, const QString& anhoText, const QString& book)
{
    MonthInput in;
    // Filled before the check, so a refused input still carries the trimmed texts.
    in.month = Month{mesText.trimmed(), anhoText.trimmed(), book.trimmed()};
    if (const QString why = problem(in.month); !why.isEmpty()) in.fail(why);
    return in;
}

MonthInput monthOfDate(const QString& dateText, const QString& book)
{
    const DateBox::Read day = DateBox::read(dateText, QStringLiteral("La fecha inicial"), DateBox::Key::Taken);
    if (!day) {
        MonthInput in;
        in.fail(day.message);
        return in;
    }
    // The date goes back to two-digit and four-digit text to pass the same check as typed boxes; a
    // day of 1899 is therefore read as a date and still refused as a month.
    return accountingMonth(day.date->toString(QStringLiteral("MM")), day.date->toString(QStringLiteral("yyyy")), book);
}

QString alreadyGeneratedMessage()
{
    return QStringLiteral("YA ESTA GENERADO PARA ESTE MES, NO PUEDE GENERAR DE NUEVO");
}

QString doneNotice() { return QStringLiteral("hecho"); }

Generated generate(QSqlDatabase db, const Month& m)
{
    Generated out;
    if (const QString why = problem(m); !why.isEmpty()) {
        out.fail(why);
        return out;
    }
    try {
        Transaction transaction(db);
        Db::StatementCache cache(db);
        // A month with one total row of the book has its book: a book written again over
        // it would leave the rows it has stale beside the new ones. It is cleared first.
        if (!articlesWithRow(db, m, 2).isEmpty()) {
            out.fail(alreadyGeneratedMessage());
            return out;
        }
        // Read before anything is inserted, so it holds only the openings that were there already.
        const QSet<QString> opened = articlesWithRow(db, m, 0);
        const std::vector<ArticleMonth> articles = monthArticles(db, m);
        if (articles.empty()) {
            out.fail(QStringLiteral("El mes %1 no tiene movimientos: no se generó el libro.").arg(bookName(m)));
            return out;
        }
        std::vector<QVariantList> rows;
        for (const ArticleMonth& a : articles) {
            // With three articles, one of them already holding an opening row, the loop prepares 2
            // openings and 3 totals, five rows in all.
            if (!opened.contains(folded(a.idArtic))) {
                rows.push_back(rowValues(m, a, true));
                ++out.openings;
            }
            rows.push_back(rowValues(m, a, false));
            ++out.totals;
        }
        writeRows(db, rows);
        transaction.commit();
        // Set after the commit, so the notice cannot accompany rows that were not kept.
        out.notice(doneNotice());
    } catch (const DbError& e) {
        // The counts were raised while the rows were being prepared; a failed insert or commit has
        // to take them back to 0.
        out.openings = out.totals = 0;
        out.failSave(e, QStringLiteral("el libro del mes %1").arg(bookName(m)));
    }
    return out;
}

Outcome openingRow(QSqlDatabase db, const Month& month, const QString& idArtic)
{
    return articleRow(db, month, idArtic, true);
}

Outcome totalRow(QSqlDatabase db, const Month& month, const QString& idArtic)
{
    return articleRow(db, month, idArtic, false);
}

View view(ViewKind kind, const Month& m, double tipoInstalacion)
{
    View v;
    // `inic <> 1` leaves openings (0) and totals (2), and sorting by `inic` under each name puts
    // the opening above the total. Only fixed text goes into the statement; the month's values are
    // bound.
    v.sql = QStringLiteral(
                "SELECT * FROM movim_anglo1 WHERE mes = ? AND anho = ? AND STK = ? AND %1 "
                "ORDER BY articulo, inic, id_mov")
                .arg(kind == ViewKind::Totals ? QStringLiteral("inic = 2") : QStringLiteral("inic <> 1"));
    v.params = {m.mes, m.anho, m.book};
    const bool wide = tipoInstalacion > 1;
    // The day once, as fecha_tex: the day key (column 18) only orders the rows.
    v.widths = {{1, 2}, {2, wide ? 4500 : 1200}, {3, wide ? 900 : 1400}, {4, 3400}, {18, 2}};
    return v;
}

// Names the month without the book, unlike the other messages, because clear() empties both books
// of it.
QString clearQuestion(const Month& m) { return QStringLiteral("¿Desea borrar el libro del mes %1?").arg(m.shown()); }

Cleared clear(QSqlDatabase db, const Month& m)
{
    Cleared out;
    if (const QString why = problem(m); !why.isEmpty()) {
        out.fail(why);
        return out;
    }
    try {
        Transaction transaction(db);
        // There is no condition on `STK`, so `m.book` has to pass problem() but does not narrow
        // the deletion. A row with a null `inic` stays, since a comparison with null is not true
        // in SQL.
        out.rows = Db::exec(db, QStringLiteral("DELETE FROM movim_anglo WHERE mes = ? AND anho = ? AND inic <> 1"),
                            {m.mes, m.anho}, kTable)
                       .numRowsAffected();
        if (out.rows == 0) {
            out.fail(QStringLiteral("El mes %1 no tiene libro generado: no se borró nada.").arg(m.shown()));
            return out;
        }
        transaction.commit();
        out.notice(QStringLiteral("proceso terminado"));
    } catch (const DbError& e) {
        // The count was set before the commit, so a commit that fails must not leave it showing
        // deleted rows.
        out.rows = 0;
        out.failSave(e, QStringLiteral("el borrado del libro del mes %1").arg(m.shown()));
    }
    return out;
}

}  // namespace MonthBook

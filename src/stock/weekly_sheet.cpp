/*
 * Keeps a sheet of products in memory as cell texts, does its arithmetic in whole thousandths,
 * stores it as a week and describes the queries the report reads it back with. Rows read from a
 * product query go to Sheet::fill, and postings then pass through Sheet::apply, which refuses bad
 * quantities and works out the totals again. postEntry and store write to the database first and
 * move the row's `stored` mark only afterwards, so the mark tells how much of the balance the
 * stored stock already holds. The column positions are shared by the sheet, the table and the
 * report, and have to change together.
 */
#include "stock/weekly_sheet.h"

#include "base/files.h"
#include "data/statement_cache.h"
#include "stock/stock_lists.h"

#include <QSet>
#include <cmath>
#include <cstdlib>

namespace WeeklySheet {

namespace {

const QString kUse = QStringLiteral("1");       // the use the counted stock belongs to
const QString kWeekKind = QStringLiteral("1");  // clientes_grupos.tipo of a registered week

// The remainder carries the sign of n, so its size is compared and the step goes away from zero:
// 1235 / 10 gives 124 and -1235 / 10 gives -124.
qint64 roundedQuotient(qint64 n, qint64 d)  // half away from zero, d > 0
{
    const qint64 q = n / d;
    const qint64 r = n % d;
    if (std::llabs(r) * 2 >= d) return n < 0 ? q - 1 : q + 1;
    return q;
}

}  // namespace

// Scans by hand so that text after the number is ignored: "12.3456 kg" gives whole 12 and fraction
// 3456, rounded to 346, hence 12346. Text that begins with no number, such as "abc", gives 0;
// nullopt is kept for numbers that are too large.
std::optional<qint64> readThousandths(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && text.at(i).isSpace()) ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) negative = text.at(i++) == u'-';
    qint64 whole = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' gives a wrong
    // value; the test below 128 ends the number there.
    for (; i < n && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        whole = whole * 10 + (text.at(i).unicode() - '0');
        // whole counts units here, so the same constant allows 1,000,000,000 units in a cell, a
        // thousand times what one posting takes. Testing after each digit also keeps a long run of
        // digits from overflowing.
        if (whole > kMaxQuantityThousandths) return std::nullopt;  // far beyond what the sheet takes
    }
    qint64 fraction = 0;  // four decimals, to round the fourth
    if (i < n && text.at(i) == u'.') {
        ++i;
        int places = 0;
        for (; i < n && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            if (places < 4) fraction = fraction * 10 + (text.at(i).unicode() - '0');
            ++places;
        }
        // Pads short fractions to four places: "1.5" gives 5, then 5000, which the rounding turns
        // into 500 thousandths.
        for (; places < 4; ++places) fraction *= 10;
    }
    // The rounding may carry into the units: "1.9996" gives 1000 + 1000 = 2000. The sign is put on
    // afterwards, so negative numbers round by their size too.
    qint64 value = whole * 1000 + roundedQuotient(fraction, 10);
    if (value > kMaxQuantityThousandths * 1000) return std::nullopt;
    return negative ? -value : value;
}

// Within the cell limit, readThousandths reads this text back to the same value. Padding to three
// digits keeps the zeros after the point: 1050 leaves "050", trimmed to "05", hence "1.05".
QString quantityText(qint64 thousandths)
{
    const bool negative = thousandths < 0;
    const qint64 a = negative ? -thousandths : thousandths;
    QString out = QString::number(a / 1000);
    if (qint64 f = a % 1000) {
        QString decimals = QStringLiteral("%1").arg(f, 3, 10, QLatin1Char('0'));
        while (decimals.endsWith(u'0')) decimals.chop(1);
        out += u'.' + decimals;
    }
    return negative && a != 0 ? u'-' + out : out;
}

QStringList headings(const QStringList& outletNames)
{
    QStringList h{QStringLiteral("Código"), QStringLiteral("Artículo"), QStringLiteral("Stock"),
                  QStringLiteral("Ingreso")};
    for (int i = 0; i < kOutlets; ++i) h << outletNames.value(i);
    h << QStringLiteral("SALIDA TOTAL") << QStringLiteral("SALDO");
    return h;
}

QString msgQuantityOutOfRange() { return QStringLiteral("LA CANTIDAD DEBE SER UN NUMERO ENTRE -1000000 Y 1000000"); }

// --- The sheet ---

void Sheet::fill(const QList<QStringList>& products)
{
    // The receipt log is not cleared here, so its lines run on when the sheet is filled again.
    rows_.clear();
    rows_.reserve(products.size());
    for (const QStringList& p : products) {
        Row row;
        for (int c = Code; c <= Stock; ++c) row.cells[size_t(c)] = p.value(c);
        // Later postings are measured against this starting mark; a Stock text without a number
        // counts as 0, as it does in the totals.
        row.stored = readThousandths(row.cells[Stock]).value_or(0);
        rows_.push_back(row);
    }
}

QString Sheet::cell(int r, int column) const
{
    // Positions outside the sheet read as empty text, and through number() as 0, so callers may
    // ask without checking. row() makes no such allowance.
    if (r < 0 || r >= rowCount() || column < 0 || column >= kColumns) return {};
    return rows_.at(r).cells[size_t(column)];
}

qint64 Sheet::number(int r, int column) const { return readThousandths(cell(r, column)).value_or(0); }

// Works from the cell texts, so it has to run after the posted cell is written. With Stock 10,
// Ingreso 5 and outlets of 3 and 1.5, SALIDA TOTAL becomes "4.5" and SALDO "10.5".
void Sheet::recompute(Row& row)
{
    auto num = [&](int c) { return readThousandths(row.cells[size_t(c)]).value_or(0); };
    qint64 out = 0;
    for (int c = FirstOutlet; c <= LastOutlet; ++c) out += num(c);
    row.cells[SalidaTotal] = quantityText(out);
    row.cells[Saldo] = quantityText(num(Stock) + num(Ingreso) - out);
}

// Both post() and receive() end here. The checks come before the first write, so a refused
// quantity leaves the cells, the posted flag and the log as they were. A row outside the sheet
// gives back an unchanged Posting without a message.
Posting Sheet::apply(int r, int column, qint64 q, const QString& logged, bool logOpen)
{
    Posting p;
    if (r < 0 || r >= rowCount()) return p;
    if (q > kMaxQuantityThousandths || q < -kMaxQuantityThousandths) {
        p.fail(msgQuantityOutOfRange());
        return p;
    }
    Row& row = rows_[r];
    if (column == Stock) {
        // Counts add up, so the sum can pass the cell limit though each count is within the
        // posting limit. The sum is tried as text before it is written, because an unreadable
        // Stock cell would enter the totals as 0.
        const qint64 s = readThousandths(row.cells[Stock]).value_or(0) + q;
        if (!readThousandths(quantityText(s))) {  // a count the sheet could no longer read
            p.fail(msgQuantityOutOfRange());
            return p;
        }
        row.cells[Stock] = quantityText(s);
        p.countedStock = s;
        p.changed = true;
    } else if (column == Ingreso || (column >= FirstOutlet && column <= LastOutlet)) {
        // Unlike a count, this replaces what the cell held: posting 5 and then 3 leaves 3.
        row.cells[size_t(column)] = quantityText(q);
        p.changed = true;
    }
    if (p.changed) {
        recompute(row);
        row.posted = true;
    }
    if (logOpen) {
        p.logLine = row.cells[Name] + QStringLiteral(" .....") + logged;
        log_ += QStringLiteral("\r\n") + p.logLine;
    }
    return p;
}

Posting Sheet::post(int r, int column, const QString& typed, bool logOpen)
{
    const auto q = readThousandths(typed);
    // A number too large to read becomes one past the limit, so apply refuses it with the same
    // message as any other excess.
    return apply(r, column, q ? *q : kMaxQuantityThousandths + 1, typed, logOpen);
}

Posting Sheet::receive(int r, const QString& quantity, const QString& multiplier, bool logOpen)
{
    const auto q = readThousandths(quantity);
    const auto m = readThousandths(multiplier);
    // Starts past the limit, so a factor that cannot be read or is too large ends in apply's
    // refusal. Otherwise two counts of thousandths multiply to millionths and are divided by 1000:
    // 2.5 x 4 is 2500 * 4000 = 10000000, giving 10000, which is logged as "10".
    qint64 n = kMaxQuantityThousandths + 1;
    if (q && m) {
        // Both are at most 10^12 thousandths in size, well inside 64 bits after the product
        // only when each stays within the posting limit.
        if (std::llabs(*q) <= kMaxQuantityThousandths && std::llabs(*m) <= kMaxQuantityThousandths)
            n = roundedQuotient(*q * *m, 1000);
    }
    return apply(r, Ingreso, n, quantityText(n), logOpen);
}

void Sheet::markStored(int r, qint64 balance)
{
    if (r >= 0 && r < rowCount()) rows_[r].stored = balance;
}

// --- Filling ---

namespace {

// The products of `where`, each by its stock row in the store and use the postings write.
StockLists::Query products(const QString& where, QVariantList params, const QString& store)
{
    // The placeholders of `where` stand first in the final condition, so store and use are
    // appended after its own parameters. Both orders must stay in step.
    params << store << kUse;
    return {QStringLiteral("almacen1"),
            {QStringLiteral("id_articulo"), QStringLiteral("articulo"), QStringLiteral("stock_actual1")},
            where + QStringLiteral(" AND cod_local = ? AND cod_u = ?"),
            params};
}

}  // namespace

StockLists::Query productsOf(const QString& grupo, const QString& subgrupo, const QString& store)
{
    return products(QStringLiteral("grupo = ? AND subgrupo = ?"), {grupo, subgrupo}, store);
}
StockLists::Query productsByCode(const QString& typed, const QString& store)
{
    // ESCAPE lets a backslash take the special meaning from % and _ in the pattern, so the pattern
    // has to be built with that same character.
    return products(QStringLiteral("id_articulo LIKE ? ESCAPE '\\'"), {Db::likePrefix(typed)}, store);
}
StockLists::Query productsByName(const QString& typed, const QString& store)
{
    return products(QStringLiteral("articulo LIKE ? ESCAPE '\\'"), {Db::likePrefix(typed)}, store);
}
QString productsOfOrder() { return QStringLiteral("articulo"); }

// --- The database ---

QString msgNoOwnStore()
{
    return QStringLiteral("No hay un almacen propio marcado en esta instalacion: no se grabo nada.");
}
QString msgNoStockRow(const QStringList& names)
{
    return QStringLiteral(
               "No se grabo el stock de estos productos porque no tienen fila de stock en el almacen "
               "propio (uso 1): %1")
        .arg(names.join(QStringLiteral(", ")));
}
QString msgNoOwnStoreToFill()
{
    return QStringLiteral("No hay un almacen propio marcado en esta instalacion: la hoja no se puede llenar.");
}
QString msgStockStored() { return QStringLiteral("grabo en la BD"); }
QString msgWeekStored() { return QStringLiteral("grabo en la kardex"); }

namespace {

// The id of the product's stock row in the own store and use "1", read inside the
// caller's transaction.
std::optional<qint64> stockRow(QSqlDatabase db, const QString& store, const QString& code)
{
    const QVariant id = Db::scalar(
        db, QStringLiteral("SELECT id_almacen FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = ?"),
        {code, store, kUse}, QStringLiteral("almacen"));
    // A missing row and a null id both come back as nothing, which postEntry turns into a message
    // naming the product.
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// The counted stock stored on a stock row, in thousandths, read inside the caller's
// transaction.
qint64 storedStock(QSqlDatabase db, qint64 id)
{
    const QVariant v = Db::Cached::scalar(db, QStringLiteral("SELECT stock_actual1 FROM almacen WHERE id_almacen = ?"),
                                          {id}, QStringLiteral("almacen"));
    // The stock is read as a floating number, so a value times 1000 may fall just beside the whole
    // count; rounding brings it back. A null stock reads as 0.
    return v.isNull() ? 0 : std::llround(v.toDouble() * 1000.0);
}

void writeStock(QSqlDatabase db, qint64 id, qint64 thousandths)
{
    Db::Cached::Run(db, QStringLiteral("UPDATE almacen SET stock_actual1 = ? WHERE id_almacen = ?"),
                    QStringLiteral("almacen"))
        .real(double(thousandths) / 1000.0)
        .whole(id)
        .exec();
}

}  // namespace

Posting postEntry(QSqlDatabase db, Sheet& sheet, int r, int column, const QString& typed, bool logOpen)
{
    // Postings to other columns, and rows outside the sheet, do not touch the database.
    if (column != Stock || r < 0 || r >= sheet.rowCount()) return sheet.post(r, column, typed, logOpen);
    // The counted stock is stored first; the sheet follows only once it is.
    const auto q = readThousandths(typed);
    // A quantity that is bound to be refused goes to post() for its message, before a transaction
    // is opened.
    if (!q || std::llabs(*q) > kMaxQuantityThousandths) return sheet.post(r, column, typed, logOpen);
    const QString code = sheet.cell(r, Code);
    const QString name = sheet.cell(r, Name);
    // A count the sheet could no longer read is refused before anything is written.
    if (!readThousandths(quantityText(sheet.number(r, Stock) + *q))) return sheet.post(r, column, typed, logOpen);
    Posting p;
    try {
        Transaction t(db);
        const auto store = StockLists::ownStore(db);
        // fail() hands back p as its base type; p is a Posting, so the cast back holds.
        if (!store) return static_cast<Posting&>(p.fail(msgNoOwnStore()));
        const auto id = stockRow(db, *store, code);
        if (!id) return static_cast<Posting&>(p.fail(msgNoStockRow({name})));
        // The count adds to what is stored now, not to what the sheet read when it was
        // filled: the week's receipts stored since, and another PC's count, stay.
        writeStock(db, *id, storedStock(db, *id) + *q);
        t.commit();
    } catch (const DbError& e) {
        p.failSave(e, QStringLiteral("el stock contado de %1").arg(name));
        return p;
    }
    // The mark moves by the count along with the Stock cell, so that store() does not add the
    // count a second time. With the sheet and its mark at 10 and the database at 12, a count of 5
    // leaves the database at 17 and Stock, SALDO and mark at 15; storing then adds 15 - 15 = 0.
    const qint64 stored = sheet.row(r).stored;
    Posting posted = sheet.post(r, column, typed, logOpen);
    sheet.markStored(r, stored + *q);
    return posted;
}

namespace {

// A code as the stored columns compare it (NOCASE: ASCII letters without case).
QString foldedCode(const QString& code) { return Db::nocaseKey(code); }

}  // namespace

Storage store(QSqlDatabase db, Sheet& sheet, const QString& week)
{
    Storage out;
    // The delete, the insert and the registration all use this one text with its leading blank, so
    // a week is found again only when it is asked for with the blank.
    const QString semana = u' ' + week;
    auto spaced = [](const QString& text) { return u' ' + text; };
    try {
        Transaction t(db);
        Db::StatementCache cache(db);
        const auto own = StockLists::ownStore(db);
        if (!own) return static_cast<Storage&>(out.fail(msgNoOwnStore()));

        struct Stored {
            int r;
            qint64 id;
        };
        // The rows are gathered before anything is written, because the earlier rows of these
        // products must be gone before the new ones go in; a delete by week and code made later
        // would take the new rows as well.
        QList<Stored> rows;
        QSet<QString> codes;  // folded
        for (int r = 0; r < sheet.rowCount(); ++r) {
            // The posted flag stays set after a storing, so storing the week again rewrites these
            // rows, while the stock moves only by what changed in between.
            if (!sheet.row(r).posted) continue;
            const QString code = sheet.cell(r, Code);
            const QVariant id = Db::Cached::scalar(
                db,
                QStringLiteral("SELECT id_almacen FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = ?"),
                {code, *own, kUse}, QStringLiteral("almacen"));
            // The code of such a product stays out of `codes`, so rows the week already holds for
            // it are kept. Its name is listed once even if several rows carry it.
            if (!id.isValid() || id.isNull()) {
                if (!out.withoutRow.contains(sheet.cell(r, Name))) out.withoutRow << sheet.cell(r, Name);
                continue;
            }
            rows.push_back({r, id.toLongLong()});
            codes.insert(foldedCode(spaced(code)));
        }
        // The week's earlier rows of the products stored now give way to these: the week's
        // rows are read once and those of the products stored deleted by their key.
        const std::vector<QVariantList> earlier =
            Db::Cached::rows(db, QStringLiteral("SELECT idmov, id_articulo FROM almacenes WHERE semana = ?"), {semana},
                             QStringLiteral("almacenes"));
        for (const QVariantList& e : earlier) {
            // The stored code already has its leading blank, which is why the codes were given one
            // before they went into the set; without it nothing would match.
            if (!codes.contains(foldedCode(e.value(1).toString()))) continue;
            Db::Cached::Run(db, QStringLiteral("DELETE FROM almacenes WHERE idmov = ?"), QStringLiteral("almacenes"))
                .whole(e.value(0).toLongLong())
                .exec();
        }
        // For a row filled at 10, with Ingreso 5 and 3 sent out, the balance is 12: a database
        // still at 10 goes to 12, and one that another PC has raised to 12 goes to 14. A second
        // storing finds balance and mark equal and adds 0.
        for (const Stored& s : std::as_const(rows)) {
            // What the balance moved since this sheet last stored it goes onto what is
            // stored now.
            writeStock(db, s.id, storedStock(db, s.id) + sheet.number(s.r, Saldo) - sheet.row(s.r).stored);
            Db::Cached::Run insert(
                db,
                QStringLiteral("INSERT INTO almacenes (semana, id_articulo, articulo, stock, ingreso, "
                               "dep1, dep2, dep3, dep4, dep5, dep6, dep7, dep8, salida_total, saldo) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                QStringLiteral("almacenes"));
            insert.text(semana);
            // Binds the 14 cells after the week, so the order of the Column values must match the
            // list from id_articulo to saldo in the statement above.
            for (int c = 0; c < kColumns; ++c) insert.text(spaced(sheet.cell(s.r, c)));
            insert.exec();
            ++out.stored;
        }
        // The name is looked up first, so that storing a week again does not add a second line to
        // the week list.
        const QVariant known =
            Db::Cached::scalar(db, QStringLiteral("SELECT count(*) FROM clientes_grupos WHERE tipo = ? AND nombre = ?"),
                               {kWeekKind, semana}, QStringLiteral("clientes_grupos"));
        if (known.toLongLong() == 0)
            Db::exec(db, QStringLiteral("INSERT INTO clientes_grupos (tipo, nombre) VALUES (?, ?)"),
                     {kWeekKind, semana}, QStringLiteral("clientes_grupos"));
        t.commit();
        // The marks move after the commit. Had they moved before a failure, the next attempt would
        // find nothing left to add and the stock would miss the change.
        for (const Stored& s : std::as_const(rows)) sheet.markStored(s.r, sheet.number(s.r, Saldo));
    } catch (const DbError& e) {
        // What was counted and gathered before the failure was not kept in the database, so it
        // must not be reported. The marks are untouched, and the same sheet can be stored again.
        out.stored = 0;
        out.withoutRow.clear();
        out.failSave(e, QStringLiteral("la semana %1").arg(week));
        return out;
    }
    if (!out.withoutRow.isEmpty()) out.notice(msgNoStockRow(out.withoutRow));
    out.notice(msgStockStored());
    out.notice(msgWeekStored());
    return out;
}

// --- The outlets ---

QString outletsFileName() { return QStringLiteral("cabeceras_dep.txt"); }

QStringList outletNames()
{
    const QString path = Files::dataFile(outletsFileName());
    QStringList names;
    // When the lines cannot be read, default names are used and written out. A shorter list is
    // filled up with blanks below, so callers get at least kOutlets names.
    if (const auto lines = Files::readLines(path, kOutlets)) {
        names = *lines;
    } else {
        for (int i = 1; i < kOutlets; ++i) names << QStringLiteral("Destino %1").arg(i);
        names << QStringLiteral("OTROS");
        Files::writeLines(path, names);  // the names still head the sheet when it cannot be written
    }
    while (names.size() < kOutlets) names << QString();
    return names;
}

// --- The weekly report ---

namespace {

// Other functions use positions in this list as plain numbers: 5 to 12 are dep1 to dep8 in
// reportLook, and reportCopy counts on grupo and subgrupo being the last two. Adding or moving a
// column means changing those as well.
const QStringList& storedColumns()
{
    static const QStringList columns{
        QStringLiteral("semana"),       QStringLiteral("id_articulo"), QStringLiteral("articulo"),
        QStringLiteral("stock"),        QStringLiteral("ingreso"),     QStringLiteral("dep1"),
        QStringLiteral("dep2"),         QStringLiteral("dep3"),        QStringLiteral("dep4"),
        QStringLiteral("dep5"),         QStringLiteral("dep6"),        QStringLiteral("dep7"),
        QStringLiteral("dep8"),         QStringLiteral("dep9"),        QStringLiteral("dep10"),
        QStringLiteral("salida_total"), QStringLiteral("saldo"),       QStringLiteral("idmov"),
        QStringLiteral("comentario"),   QStringLiteral("grupo"),       QStringLiteral("subgrupo")};
    return columns;
}

}  // namespace

StockLists::Query weekList()
{
    return {QStringLiteral("clientes_grupos"), {QStringLiteral("tipo"), QStringLiteral("nombre")}};
}

const std::vector<StockLists::ColumnLook>& weekListLook()
{
    static const std::vector<StockLists::ColumnLook> look{{0, 3}, {1, 2500, QStringLiteral("Semanas")}};
    return look;
}

StockLists::Query storedRows() { return {QStringLiteral("almacenes"), storedColumns()}; }

StockLists::Query storedWeek(const QString& nombre)
{
    // The bound text has to equal what store() wrote in semana, which is also the nombre it
    // registered, so a value from the week list can be passed on unchanged.
    return {QStringLiteral("almacenes"), storedColumns(), QStringLiteral("semana = ?"), {nombre}};
}

QString orderNewestFirst() { return QStringLiteral("idmov DESC"); }
QString orderAsStored() { return QStringLiteral("idmov"); }

std::vector<StockLists::ColumnLook> reportLook(const QStringList& outletNames)
{
    std::vector<StockLists::ColumnLook> look{{2, 3100}};
    for (int i = 0; i < kOutlets; ++i) look.push_back({5 + i, -1, outletNames.value(i)});
    // These are dep9, dep10, idmov, comentario, grupo and subgrupo in storedColumns; the insert in
    // store() gives none of them a value.
    for (int c : {13, 14, 17, 18, 19, 20}) look.push_back({c, 2});
    return look;
}

// The separators are replaced inside the cells because a tab left there would push the rest of the
// row one column on. A "\r\n" inside a cell becomes two blanks.
QString blockText(const QList<QStringList>& rows, int first, int last)
{
    QStringList lines;
    lines.reserve(rows.size());
    for (const QStringList& row : rows) {
        QStringList cells;
        for (int c = first; c <= last; ++c) {
            QString cell = row.value(c);
            for (QChar& ch : cell)
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            cells << cell;
        }
        lines << cells.join(u'\t');
    }
    return lines.join(u'\r');
}

QString reportCopy(const QList<QStringList>& rows)
{
    // The heading row sets the width for all rows. The last index is the width less 3: 21 columns
    // give 0 to 18, leaving out 19 and 20. Without rows there is nothing to join and the text is
    // empty.
    const int columns = rows.isEmpty() ? 0 : int(rows.first().size());
    return blockText(rows, 0, columns - 3);
}

QString msgCopied() { return QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"); }

}  // namespace WeeklySheet

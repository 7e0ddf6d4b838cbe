#include "catalog/stock_card_reversal.h"

#include "common/db.h"
#include "common/statement_cache.h"
#include "common/values.h"

#include <QHash>

namespace StockCard {

QString annulledKind() { return QStringLiteral("devolucion a proveedor"); }
QString returnedKind() { return QStringLiteral("devolucion de proveedor"); }

namespace {

bool secondBook(const QString& book) { return book.compare(QLatin1String("STK2"), Qt::CaseInsensitive) == 0; }

// The book's stock of the article's row in the store, use "1"; none without the row.
std::optional<double> stockLeft(QSqlDatabase db, const QString& idArticulo, const QString& book, const QString& store)
{
    // The column comes from the two fixed names, never from the caller's text.
    Db::Cached::Run run(db,
                        QStringLiteral("SELECT COALESCE(%1, 0) FROM main.almacen "
                                       "WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1' LIMIT 1")
                            .arg(secondBook(book) ? QStringLiteral("stk2") : QStringLiteral("stock_actual")),
                        QStringLiteral("almacen"));
    run.text(idArticulo).text(store);
    if (!run.next()) return std::nullopt;
    return run.realAt(0);
}

double catalogueCost(QSqlDatabase db, const QString& idArticulo)
{
    Db::Cached::Run run(db, costSql(), QStringLiteral("articulos"));
    run.text(idArticulo);
    return run.next() ? run.realAt(0) : 0.0;
}

double soles(Cents c) { return static_cast<double>(c) / 100.0; }

}  // namespace

int postReversals(QSqlDatabase db, const ReversalRows& rows, const std::vector<ReversalLine>& lines)
{
    // The stock each row closes on: walking back from the last row, what was left
    // before the later rows of its article took their goods out.
    std::vector<std::optional<double>> closes(lines.size());
    QHash<QString, std::optional<double>> left;
    for (size_t i = lines.size(); i-- > 0;) {
        const ReversalLine& l = lines[i];
        if (!l.stockKnown) continue;
        const QString key = l.idArticulo.toCaseFolded() + QLatin1Char('|') + l.book.toUpper();
        auto found = left.find(key);
        if (found == left.end()) found = left.insert(key, stockLeft(db, l.idArticulo, l.book, rows.store));
        closes[i] = *found;
        if (*found) **found += l.quantity;
    }
    const QString table = QStringLiteral("movim_anglo");
    int written = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ReversalLine& l = lines[i];
        const bool known = closes[i].has_value();
        // Read after the rows already written, so that two lines of one article chain.
        const std::optional<Balance> before = balance(db, l.idArticulo, l.book);
        Db::Cached::Run run(db,
                            QStringLiteral("INSERT INTO main.movim_anglo (id_artic, tipo, articulo, STK, CANTi, "
                                           "puniti, impi, cantC, punitC, impC, CANTS, punitS, impS, fecha_tex, "
                                           "usuario, fecha_num, mes, anho, nro_doc) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            table);
        run.text(l.idArticulo).text(rows.kind).text(l.articulo);
        if (known) {
            const Figures f = reversal({.balance = before,
                                        .book = l.book,
                                        .stock = *closes[i],
                                        .quantity = l.quantity,
                                        .amount = l.amount,
                                        .cost = catalogueCost(db, l.idArticulo)});
            run.text(l.book).real(f.openingQuantity).real(f.openingUnitCost).real(soles(f.openingAmount));
            run.real(f.movedQuantity).real(l.unitPrice).real(soles(f.movedAmount));
            run.real(f.closingQuantity).real(f.closingUnitCost).real(soles(f.closingAmount));
        } else {
            // Kept as the card keeps a line without stock quantities: outside the
            // book's balance, which it leaves as it was.
            const double unit = before ? before->unitCost : 0.0;
            const double amount = before ? soles(before->amount) : 0.0;
            run.null().null().real(unit).real(amount);
            run.real(-l.quantity).real(l.unitPrice).real(-soles(l.amount));
            run.null().real(unit).real(amount);
        }
        run.text(rows.fechaTex).text(rows.usuario).text(rows.fechaNum);
        run.text(rows.fechaNum.mid(4, 2)).text(rows.fechaNum.left(4));
        if (rows.nroDoc)
            run.whole(*rows.nroDoc);
        else
            run.null();
        run.exec();
        ++written;
    }
    return written;
}

}  // namespace StockCard

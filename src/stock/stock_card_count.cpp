/*
 * Closes the gap between an article's card and its actual stock with a single movim_anglo row.
 * postCount takes the card's last balance and the book's stock, has atAverage value the
 * difference, and inserts opening, movement and closing figures together. The new stock must
 * already be written, because the difference is measured against what bookStock finds at that
 * moment.
 */
#include "stock/stock_card_count.h"

#include "base/clock.h"
#include "data/db.h"
#include "stock/stock_card.h"
#include "values/values.h"

#include <cmath>

namespace StockCard {

QString countKind() { return QStringLiteral("ajuste por conteo"); }
QString upgradeKind() { return QStringLiteral("ajuste por actualizacion"); }

qint64 postCount(QSqlDatabase db, const Count& count)
{
    const std::optional<Balance> open = balance(db, count.idArticulo, count.book);
    if (!open) return 0;
    const double stock = bookStock(db, count.idArticulo, count.book);
    // Signed: a card closing at 10 with a stock of 7 gives -3.
    const double moved = stock - open->quantity;
    // The tolerance ignores floating-point residue and also keeps the later division by moved away
    // from zero.
    if (std::abs(moved) <= 1e-9) return 0;
    const Cost cost = costOf(db, count.idArticulo);
    const Figures f = atAverage(*open, moved, cost.dollars ? 0.0 : cost.pc);
    const auto money = [](Cents c) { return static_cast<double>(c) / 100.0; };
    QString name = count.articulo;
    if (name.isEmpty())
        name = Db::Cached::scalar(db, QStringLiteral("SELECT articulo FROM main.articulos WHERE id_articulo = ?"),
                                  {count.idArticulo}, QStringLiteral("articulos"))
                   .toString();
    const QDate today = Clock::today();
    const QString day = fecha_num(today);
    // A shortage also goes into the cantC columns, as a negative entry; CANTS, punitS and impS
    // hold the closing.
    Db::Cached::Run run(db,
                        QStringLiteral("INSERT INTO main.movim_anglo (id_artic, articulo, tipo, STK, CANTi, puniti, "
                                       "impi, cantC, punitC, impC, CANTS, punitS, impS, fecha_tex, fecha_num, mes, "
                                       "anho, usuario, comentario) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id_mov"),
                        QStringLiteral("movim_anglo"));
    run.text(count.idArticulo).text(name).text(countKind()).text(count.book);
    run.real(f.openingQuantity).real(f.openingUnitCost).real(money(f.openingAmount));
    run.real(moved).real(money(f.movedAmount) / moved).real(money(f.movedAmount));
    run.real(f.closingQuantity).real(f.closingUnitCost).real(money(f.closingAmount));
    // For "20240315" the month is "03" and the year "2024".
    run.text(fmtBoxDate(today)).text(day).text(day.mid(4, 2)).text(day.left(4));
    run.text(count.usuario);
    if (count.comentario.isEmpty())
        run.null();
    else
        run.text(count.comentario);
    return run.next() ? run.wholeAt(0) : 0;
}

}  // namespace StockCard

#pragma once
// The bare posting of a purchase's lines on the stock card, as the card's rules post
// them: each line's balance in its book and its cost read, the weighted average worked
// out (StockCard::enter: the rule, not the program's posting), the card row written
// and the catalogue's cost set to the new average. The baselines of
// the purchase save and of its re-posting run it inside their own transaction.
#include "bench_support.h"
#include "stock/stock_card.h"

#include <QString>
#include <cmath>
#include <optional>

namespace bench {

class BarePurchaseCard {
public:
    // The purchase's date as its box shows it, its yyyymmdd key, its supplier and number.
    BarePurchaseCard(sqlite3* h, QString dateText, QString day, QString supplier, qint64 number)
        : last_(h, "SELECT CANTS, impS, punitS FROM main.movim_anglo WHERE id_artic = ? AND STK = ? AND inic = 1 "
                   "ORDER BY id_mov DESC LIMIT 1"),
          cost_(h, "SELECT COALESCE(a.PC, 0), UPPER(TRIM(COALESCE(s.moneda_compra, ''))) FROM main.articulos a "
                   "LEFT JOIN main.subgrupos s ON s.grupo = a.grupo AND s.subgrupo = a.subgrupo "
                   "WHERE a.id_articulo = ? LIMIT 1"),
          card_(h,
                "INSERT INTO main.movim_anglo (id_artic, tipo, articulo, cantC, punitC, puniti, impC, fecha_tex, "
                "usuario, fecha_num, mes, anho, proveedor, STK, CANTS, CANTi, punitS, impS, impi, nro_doc, "
                "comentario) VALUES (?, 'compra', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          catalogue_(h, "UPDATE main.articulos SET PC = ? WHERE id_articulo = ?"),
          dateText_(std::move(dateText)),
          day_(std::move(day)),
          supplier_(std::move(supplier)),
          comment_(supplier_ + QStringLiteral(" doc Nro. ") + QString::number(number)),
          number_(number)
    {
    }

    // One line: `quantity` packages of `amount` cents at `price` cents each, the stock
    // closing at `closing` once the line is in.
    template <class Id>
    void post(const Id& id, const QString& article, const QString& book, double closing, double quantity,
              qint64 amount, qint64 price)
    {
        std::optional<StockCard::Balance> open;
        last_.text(1, id).text(2, book);
        if (last_.first())
            open = StockCard::Balance{last_.nullAt(0) ? 0.0 : last_.realAt(0),
                                      last_.nullAt(1) ? 0 : std::llround(last_.realAt(1) * 100),
                                      last_.nullAt(2) ? 0.0 : last_.realAt(2)};
        last_.finish();
        const double cost = cost_.text(1, id).run();
        if (!open) open = StockCard::valuedStock(closing - quantity, book == QLatin1String("STK2") ? 0.0 : cost);
        const StockCard::Figures f = StockCard::enter(*open, quantity, amount);
        card_.text(1, id)
            .text(2, article)
            .real(3, f.movedQuantity)
            .real(4, money(price))
            .real(5, f.openingUnitCost)
            .real(6, money(f.movedAmount))
            .text(7, dateText_)
            .text(8, g.nombre_usuario)
            .text(9, day_)
            .text(10, day_.mid(4, 2))
            .text(11, day_.left(4))
            .text(12, supplier_)
            .text(13, book)
            .real(14, f.closingQuantity)
            .real(15, f.openingQuantity)
            .real(16, f.closingUnitCost)
            .real(17, money(f.closingAmount))
            .real(18, money(f.openingAmount))
            .whole(19, number_)
            .text(20, comment_)
            .run();
        if (book == QLatin1String("STK1"))
            catalogue_.real(1, std::round(f.closingUnitCost * 10000) / 10000).text(2, id).run();
    }

private:
    static double money(qint64 cents) { return double(cents) / 100; }

    Statement last_, cost_, card_, catalogue_;
    QString dateText_, day_, supplier_, comment_;
    qint64 number_;
};

}  // namespace bench

/*
 * Reads the articulos catalogue and the two payment tables through Db::exec and turns their rows
 * into the text the windows show. Prices from both product lookups pass through priceText, so they
 * are formatted alike. Nothing is kept between calls.
 */
#include "earlier/earlier_products.h"

#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>

namespace Earlier {

namespace {
const QString kArticulos = QStringLiteral("articulos");

QString priceText(const QVariant& v) { return v.isNull() ? QString() : singleText(v.toFloat()); }
}  // namespace

std::optional<PurchasePick> productByDescription(QSqlDatabase db, Kind kind, const QString& description)
{
    if (description.isEmpty()) return std::nullopt;
    // A column name cannot be bound as a parameter, so it is put into the SQL text from these two
    // literals, while the description is bound.
    const QString price = kind == Kind::Sale ? QStringLiteral("PV") : QStringLiteral("PC");
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT id_articulo, articulo, %1, marca FROM articulos WHERE articulo = ? "
                                          "ORDER BY orden LIMIT 1")
                               .arg(price),
                           {description}, kArticulos);
    if (!q.next()) return std::nullopt;
    PurchasePick p;
    p.id_articulo = Db::text(q, 0);
    p.articulo = Db::text(q, 1);
    p.precio = priceText(q.value(2));
    p.cod_local = Db::text(q, 3);  // the purchase windows show the brand in Text32
    p.moneda = QStringLiteral("S");
    return p;
}

std::optional<QString> salePrice(QSqlDatabase db, const QString& productId)
{
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT PV FROM articulos WHERE id_articulo = ?"), {productId}, kArticulos);
    // No such product and a NULL price both give nothing here; productByDescription still returns
    // a product without a price, with an empty text.
    if (!q.next() || q.value(0).isNull()) return std::nullopt;
    return priceText(q.value(0));
}

namespace {
QStringList descriptions(QSqlDatabase db, const QString& table)
{
    QStringList out;
    // Without an ORDER BY, the rows come in whatever order the server gives.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT descrip FROM %1").arg(table), {}, table);
    while (q.next()) out << Db::text(q, 0);
    return out;
}
}  // namespace

QStringList paymentTerms(QSqlDatabase db) { return descriptions(db, QStringLiteral("cond_pago")); }
QStringList paymentForms(QSqlDatabase db) { return descriptions(db, QStringLiteral("forma_pago")); }

}  // namespace Earlier

/*
 * Reads and writes the supplier prices of a product in `precios_mercado`. The listings pass a
 * finished query to listingOf, which turns it into column names and text cells. The two writing
 * calls check what was typed first and then go through write, which runs their one statement in a
 * transaction. A database error while writing is logged and comes back as a refused Outcome; one
 * while listing reaches the caller. No state is kept between calls.
 */
#include "masterdata/market_prices.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <optional>

namespace {

const QString kError = QStringLiteral("error");

// Names and date flags are taken from the record before the first row is read, so a query without
// rows still yields its headings. `dateColumns` is matched with letter case.
MarketPrices::Listing listingOf(QSqlQuery q, const QStringList& dateColumns)
{
    MarketPrices::Listing out;
    const QSqlRecord rec = q.record();
    QVector<bool> isDate;
    for (int c = 0; c < rec.count(); ++c) {
        out.columns << rec.fieldName(c);
        isDate << dateColumns.contains(rec.fieldName(c));
    }
    while (q.next()) {
        QStringList row;
        for (int c = 0; c < rec.count(); ++c) {
            const QVariant v = q.value(c);
            if (v.isNull())
                row << QString();
            else if (isDate[c])
                row << fmtDate(fromDayCount(v.toDouble()).date());
            else
                row << v.toString();
        }
        out.rows << row;
    }
    return out;
}

// The price as typed, or nothing when it is not a number the column can hold.
std::optional<double> priceOf(const QString& text)
{
    const QString t = text.trimmed();
    if (!isNumeric(t)) return std::nullopt;
    const double v = Val(t);
    // Infinity and NaN are doubles too, but no price, so they count as nothing typed.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

Outcome write(QSqlDatabase db, const QString& sql, const QVariantList& params)
{
    try {
        Transaction t(db);
        Db::exec(db, sql, params, QStringLiteral("precios_mercado"));
        // An error thrown by the statement skips this line, so nothing is committed.
        t.commit();
        return {};
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(kError);
    }
}

}  // namespace

MarketPrices::Listing MarketPrices::pricesOf(QSqlDatabase db, const QString& idArticulo)
{
    return listingOf(Db::exec(db, QStringLiteral("SELECT * FROM consul_precios_mer WHERE id_articulo = ? "
                                                 "ORDER BY id_precio"),
                              {idArticulo}, QStringLiteral("consul_precios_mer")),
                     {QStringLiteral("fecha")});
}

MarketPrices::Listing MarketPrices::suppliers(QSqlDatabase db)
{
    return listingOf(Db::exec(db, QStringLiteral("SELECT * FROM proveedores ORDER BY id_proveedor"), {},
                              QStringLiteral("proveedores")),
                     {});
}

Outcome MarketPrices::add(QSqlDatabase db, const QString& idArticulo, const QString& idProveedor,
                          const QString& priceText)
{
    const auto price = priceOf(priceText);
    if (!price) return Outcome::refused(QStringLiteral("El precio debe ser un número."));
    if (idProveedor.trimmed().isEmpty()) return Outcome::refused(QStringLiteral("Elija el proveedor del precio."));
    return write(db,
                 QStringLiteral("INSERT INTO precios_mercado (id_proveedor, id_articulo, precio, fecha) "
                                "VALUES (?, ?, ?, ?)"),
                 {idProveedor.trimmed().toLongLong(), idArticulo, *price, toDayCount(Clock::today())});
}

Outcome MarketPrices::correct(QSqlDatabase db, const QString& idPrecio, const QString& priceText)
{
    const auto price = priceOf(priceText);
    if (!price) return Outcome::refused(QStringLiteral("El precio debe ser un número."));
    bool isId = false;
    // " 12 " gives 12; an empty or lettered key clears isId and is refused before the database is
    // touched.
    const qint64 id = idPrecio.trimmed().toLongLong(&isId);
    if (!isId) return Outcome::refused(kError);
    return write(db, QStringLiteral("UPDATE precios_mercado SET precio = ?, fecha = ? WHERE id_precio = ?"),
                 {*price, toDayCount(Clock::today()), id});
}

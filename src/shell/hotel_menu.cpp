/*
 * Runs the hotel menu's two database checks and turns a DbError into a log entry and a refused
 * outcome, so that callers deal with results.
 */
#include "shell/hotel_menu.h"

#include "base/errorlog.h"
#include "data/db.h"

namespace HotelMenu {

LowStockOutcome checkLowStock()
{
    LowStockOutcome r;
    try {
        // Only existence matters, so one row is enough: stock 2 with minimum 5 counts, stock 5
        // with minimum 5 does not.
        r.below = Db::scalar(Db::get(QStringLiteral("daz")),
                             QStringLiteral("SELECT 1 FROM almacen_artic2 WHERE stock_actual < stock_min LIMIT 1"), {},
                             QStringLiteral("almacen_artic2"))
                      .isValid();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        r.fail(QStringLiteral("No se pudo revisar el stock minimo."));
    }
    return r;
}

Outcome stripAccess(const QString& mainCaption, const QString& stripCaption, qint16 level)
{
    QVariant rights;
    try {
        rights = Db::scalar(Db::get(QStringLiteral("menu")),
                            QStringLiteral("SELECT derechos FROM tabla1 WHERE descripcion = ? AND submenu = ?"),
                            {mainCaption, stripCaption}, QStringLiteral("tabla1"));
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        rights = QVariant();
    }
    // Tested before toInt(), which would turn a null right into 0.
    if (!rights.isValid() || rights.isNull()) return Outcome::refused(QStringLiteral("El campo esta vacio"));
    // Lower numbers are stronger: a right of 2 admits levels 1 and 2 and refuses 3.
    if (level > rights.toInt()) return Outcome::refused(QStringLiteral("No tiene acceso a esta opcion"));
    return Outcome::done();
}

}  // namespace HotelMenu

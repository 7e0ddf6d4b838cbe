#include "catalog/stock_card.h"

#include "common/db.h"

#include <QVariant>

qint64 StockCard::post(QSqlDatabase db, const Movement& m)
{
    const QString table = QStringLiteral("movim_anglo");
    const double cost =
        Db::scalar(db, QStringLiteral("SELECT COALESCE(PC, 0) FROM main.articulos WHERE id_articulo = ? LIMIT 1"),
                   {m.idArticulo}, QStringLiteral("articulos"))
            .toDouble();
    const double before = m.entry ? m.stockAfter - m.cantidad : m.stockAfter + m.cantidad;
    const QVariant none(QMetaType(QMetaType::Double));
    const QString mes = m.fechaNum.mid(4, 2);
    const QString anho = m.fechaNum.left(4);
    return Db::scalar(
               db,
               QStringLiteral(
                   "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, impV, "
                   "cantC, punitC, impC, puniti, impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, "
                   "cliente, comentario, nro_doc, tipo_doc) "
                   "VALUES ('STK1', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                   "RETURNING id_mov"),
               {m.stockAfter,
                before,
                m.idArticulo,
                m.entry ? QStringLiteral("devolucion de cliente") : QStringLiteral("venta"),
                m.articulo,
                m.entry ? none : QVariant(m.cantidad),
                m.entry ? none : QVariant(m.unitPrice),
                m.entry ? none : QVariant(m.cantidad * m.unitPrice),
                m.entry ? QVariant(m.cantidad) : none,
                m.entry ? QVariant(cost) : none,
                m.entry ? QVariant(m.cantidad * cost) : none,
                cost,
                cost * before,
                cost,
                cost * m.stockAfter,
                m.fechaTex,
                m.usuario,
                m.fechaNum,
                mes,
                anho,
                m.cliente,
                m.comentario,
                m.nroDoc,
                m.tipoDoc},
               table)
        .toLongLong();
}

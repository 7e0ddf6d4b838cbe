/*
 * Turns a stock listing's column name into the heading shown to the user, looking first in a table
 * of its own and then asking the product picker.
 */
#include "stock/listing_headings.h"

#include "catalog/product_picker.h"
#include "forms/headings.h"

namespace ListingHeadings {

// Names in the table win over the picker's, so an entry added here changes the heading even where
// the picker has one for the same column.
QString of(const QString& column)
{
    // Built on the first call and kept for the later ones; as a function-local static its
    // initialization is thread-safe.
    static const Headings headings = {
        {QStringLiteral("Stock"), QStringLiteral("Stock")},
        {QStringLiteral("id_artic"), QStringLiteral("Código")},
        {QStringLiteral("Prec_V"), QStringLiteral("P. Venta")},
        {QStringLiteral("Prec_C"), QStringLiteral("P. Compra")},
        {QStringLiteral("precio_unit"), QStringLiteral("P. unit.")},
        {QStringLiteral("importe"), QStringLiteral("Importe")},
        {QStringLiteral("serie"), QStringLiteral("Nro de Serie")},
        {QStringLiteral("proveedor"), QStringLiteral("Proveedor")},
        {QStringLiteral("fecha_tex"), QStringLiteral("Fecha")},
        {QStringLiteral("garantia"), QStringLiteral("Garantía")},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc.")},
        {QStringLiteral("est"), QStringLiteral("Estado")},
        {QStringLiteral("id_detc"), QStringLiteral("Nro línea")},
        {QStringLiteral("descripcion1"), QStringLiteral("Descripción")},
        {QStringLiteral("stk3"), QStringLiteral("Stock 3")},
        {QStringLiteral("stk4"), QStringLiteral("Stock 4")},
        {QStringLiteral("stock_actual1"), QStringLiteral("Stock 1")},
        {QStringLiteral("stock_actual_unid1"), QStringLiteral("Stock unid. 1")},
        {QStringLiteral("en_transito"), QStringLiteral("En tránsito")},
        {QStringLiteral("orden"), QStringLiteral("Orden")},
        {QStringLiteral("stock_verif"), QStringLiteral("Verificado")},
        {QStringLiteral("rid"), QStringLiteral("Nro")},
        {QStringLiteral("descripcion2"), QStringLiteral("Descripción 2")},
        {QStringLiteral("id_subgrupo"), QStringLiteral("Nro subgrupo")},
        {QStringLiteral("con_formula"), QStringLiteral("Con fórmula")},
        {QStringLiteral("formula"), QStringLiteral("Fórmula")},
        {QStringLiteral("PV_unidad"), QStringLiteral("PV unid.")},
        {QStringLiteral("moneda_venta"), QStringLiteral("Mon. venta")},
        {QStringLiteral("moneda_compra"), QStringLiteral("Mon. compra")},
        {QStringLiteral("observacion"), QStringLiteral("Observación")},
        {QStringLiteral("signomv"), QStringLiteral("Signo mon. venta")}};
    // Getting the column's own name back is taken as "no entry here".
    const QString own = headingOf(headings, column);
    // For example "serie" gives "Nro de Serie", which differs from the name and is returned at
    // once. "Stock" has a heading equal to its name, so it goes on to the picker just as a column
    // without an entry does.
    return own != column ? own : ProductPicker::headingOf(column);
}

}  // namespace ListingHeadings

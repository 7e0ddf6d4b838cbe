#pragma once
// The headings a grid shows over the columns it lists: pairs of a column's name and
// its heading, kept with the grid that shows them.
//
// Every grid a user reads is headed in Spanish through a table of this kind; the names
// that code and tests look up never change: a window that reads a grid back finds its
// columns by name, never by the heading shown. ListingModel::headColumns heads a listing
// read into a data source and StockLists::EditModel::headColumns a stock edit grid, whose
// refusals name a column by its heading; a grid dialog's row carries the Headings of its
// list; the stock listings share stock/listing_headings.h, the products' columns headed as
// the product picker heads them; the catalogue browsers' grids are headed by
// CatalogueBrowserWindow::headingOf, the categories' and sub-categories' words over the
// product picker's.
#include <QString>
#include <utility>
#include <vector>

using Headings = std::vector<std::pair<QString, QString>>;

// The headings of the columns many tables share, under the same name and meaning: a grid
// whose own table does not head such a column shows this heading, never the bare name.
inline const Headings& sharedHeadings()
{
    static const Headings all = {
        {QStringLiteral("grupo"), QStringLiteral("Grupo")},
        {QStringLiteral("subgrupo"), QStringLiteral("Subgrupo")},
        {QStringLiteral("marca"), QStringLiteral("Marca")},
        {QStringLiteral("modelo"), QStringLiteral("Modelo")},
        {QStringLiteral("moneda"), QStringLiteral("Moneda")},
        {QStringLiteral("moneda_venta"), QStringLiteral("Moneda de venta")},
        {QStringLiteral("moneda_compra"), QStringLiteral("Moneda de compra")},
        {QStringLiteral("mostrar"), QStringLiteral("Mostrar")},
        {QStringLiteral("cliente"), QStringLiteral("Cliente")},
        {QStringLiteral("unid medida"), QStringLiteral("Unid. medida")},
        {QStringLiteral("medida_venta"), QStringLiteral("Medida de venta")},
        {QStringLiteral("maquina"), QStringLiteral("Habitación")},
        {QStringLiteral("hora inicial"), QStringLiteral("Hora inicial")},
        {QStringLiteral("hora final"), QStringLiteral("Hora final")},
        {QStringLiteral("duracion"), QStringLiteral("Duración")},
        {QStringLiteral("faltan"), QStringLiteral("Faltan")},
        {QStringLiteral("modo"), QStringLiteral("Estado")},
        {QStringLiteral("tarifa_1"), QStringLiteral("Tarifa 1 min.")},
        {QStringLiteral("tarifa_15"), QStringLiteral("Tarifa 15 min.")},
        {QStringLiteral("tarifa_30"), QStringLiteral("Tarifa 30 min.")},
        {QStringLiteral("tarifa_45"), QStringLiteral("Tarifa 45 min.")},
        {QStringLiteral("tarifa_60"), QStringLiteral("Tarifa 1 hora")},
        {QStringLiteral("tarifa_120"), QStringLiteral("Tarifa 2 horas")},
        {QStringLiteral("total"), QStringLiteral("Total")},
        {QStringLiteral("dia"), QStringLiteral("Día")},
        {QStringLiteral("indice1"), QStringLiteral("Orden")},
        {QStringLiteral("comentario"), QStringLiteral("Comentario")},
        {QStringLiteral("admin"), QStringLiteral("Recepcionista")},
        {QStringLiteral("egreso"), QStringLiteral("Egreso")},
        {QStringLiteral("monto_egreso"), QStringLiteral("Monto egreso")},
        {QStringLiteral("pagar"), QStringLiteral("Pagado")},
        {QStringLiteral("hoy"), QStringLiteral("Hoy")},
        {QStringLiteral("ticket"), QStringLiteral("Ticket")},
        {QStringLiteral("ficha"), QStringLiteral("Ficha")},
        {QStringLiteral("horas"), QStringLiteral("Horas")},
        {QStringLiteral("dias"), QStringLiteral("Días")},
        {QStringLiteral("dni"), QStringLiteral("DNI")},
        {QStringLiteral("hora"), QStringLiteral("Hora")},
        {QStringLiteral("precio"), QStringLiteral("Precio")},
        {QStringLiteral("p15"), QStringLiteral("15 min.")},
        {QStringLiteral("p30"), QStringLiteral("30 min.")},
        {QStringLiteral("p45"), QStringLiteral("45 min.")},
        {QStringLiteral("p60"), QStringLiteral("1 hora")},
        {QStringLiteral("p120"), QStringLiteral("2 horas")},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc.")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha_num"), QStringLiteral("Fecha")},
    };
    return all;
}

// The heading of `column` (its name compared without regard to case), or the name
// itself for a column of no heading of its own.
inline QString headingOf(const Headings& headings, const QString& column)
{
    for (const auto& [name, heading] : headings)
        if (column.compare(name, Qt::CaseInsensitive) == 0) return heading;
    return column;
}

// The heading a grid shows: its own, else the shared one, else the name itself.
inline QString shownHeadingOf(const Headings& headings, const QString& column)
{
    const QString own = headingOf(headings, column);
    return own == column ? headingOf(sharedHeadings(), column) : own;
}

#pragma once
// The product pickers' logic: the searches they list (as SQL with bound values, for
// the windows' data sources and for direct runs), the pick handed to a purchase line,
// and the unpacking of one whole package of a stock row into loose units.
#include "base/outcome.h"
#include "catalog/purchase_line.h"
#include "data/db.h"
#include "data/keyed_pages.h"
#include "forms/window_names.h"

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ProductPicker {

// A listing: its SQL with "?" placeholders and the values bound to them. A sorted one
// gives the order of its rows apart, its SQL ordering nothing (see DataSource).
struct Query {
    QString sql;
    QVariantList params;
    KeyedPages::Order order{};
};

// ---- The picker's main search -------------------------------------------------------

enum class SearchField { Description, Code };

// Positions of the main search's columns in its list.
enum Column {
    ColCode = 0,
    ColGrupo = 1,
    ColSubgrupo = 2,
    ColArticulo = 3,
    ColStock = 4,
    ColPC = 5,
    ColPV = 6,
    ColStockMin = 7,
    ColLocal = 8,
    ColUso = 9,
    ColCodLocal = 10,
    ColCodU = 11,
    ColMedidaCompra = 12,
    ColMedida = 13,
    ColMonedaCompra = 14,
    ColPredefinido = 15,
    ColUbicacion = 16,
    ColFechaCompra = 17,
    ColMostrar = 18,
    ColMarca = 19,
    ColIgv = 20,
    ColumnCount = 21
};

struct Search {
    QString text;  // the beginning of the description or code; empty lists everything
    SearchField field = SearchField::Description;
    bool allCategories = true;  // false: only the category "INSUMOS"
    int stockBook = 1;          // 1 consulta_para_compras / stock_actual, 2 consulta_para_ventas2 / STK2
    QString local;              // the store's name (g.local_predefinido)
};

// The saved query and the stock column of a stock book (anything but 2 is book 1).
QString sourceOf(int stockBook);
QString stockColumnOf(int stockBook);

// The 21 columns of the list, in their order, matching by prefix, ordered by articulo
// (the stock rows of no named product first), then by code, store and use.
Query searchQuery(const Search& search);

// Grid widths in twips after a search; -1 leaves the grid's default width.
int columnWidth(int column, SearchField field);

// ---- Picking ------------------------------------------------------------------------

enum class PickUnit { Package, Loose };

// The purchase window that receives a pick of frm_kardex2 for a value of
// g.destino_busqueda: "compra" FRMFACTUR1, "compraD" FRMFACTUR1D, "venta" the earlier sales
// window FRMFACTURa; none for other values.
std::optional<WindowName> targetOf(const QString& destino);
// The same for the earlier picker frm_kardex2a: "compra" frmcompras2, "compras" frmcompras.
std::optional<WindowName> earlierTargetOf(const QString& destino);

// The message of a user whose level may not pick or unpack.
QString msgNoPermission();  // " NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"

// The pick of a row of any of the pickers' lists (the main search, the stock view,
// the rows of articulos2): fields are taken by column name, the stock from
// `stockColumn` (stock_actual when the row has no such column). Nothing when the row
// holds no product. With PickUnit::Loose the line is in loose units: no price, and the
// stock is the loose-unit stock of the row's stock row in `db`.
std::optional<PurchasePick> pickOf(const QSqlRecord& row, const QString& stockColumn, PickUnit unit, QSqlDatabase db);

// ---- The field searches and the stock view ------------------------------------------

enum class FieldSearch { Code, Articulo, Subgrupo, Grupo };

// Every column of consulta_de_precios (consulta "precios") or of consulta_para_ventas
// ("venta", in the current store and use "1", or by store name for sub-groups) whose
// field begins with `text`.
Query fieldQuery(FieldSearch field, const QString& consulta, const QString& text, const QString& codLocal,
                 const QString& local);
// Every column of articulos2 whose product description contains `text` anywhere.
Query descriptionQuery(const QString& text);
// The earlier picker's searches: articulos2 rows whose field begins with `text`.
Query articulos2Query(FieldSearch field, const QString& text);
// Every row of articulos2; the earlier picker's list at load.
Query articulos2All();
// Every column of consulta_para_ventas for a product's rows in the predefined store.
Query stockViewQuery(const QString& idArticulo);

// ---- Unpacking ----------------------------------------------------------------------

struct Unpack {
    QString id_articulo;
    QString articulo;   // for the movement log
    QString cod_local;  // the current store (g.cod_local_predefinido); use "1"
    int nivel = 0;      // the user's level: only level 1 unpacks
    QString usuario;
};

struct UnpackOutcome : Outcome {
    double packages = 0;  // written stock_actual
    double units = 0;     // written stock_actual_unid
};

// Opens one whole package of the product's stock row in the store, use "1", first
// stock book: packages - 1, loose units + the units per package of its sub-category's
// sale unit, and one movement row, in one transaction. Refused (nothing written) for a
// level other than 1, no stock row, no whole package, or no known units per package.
// The done message is the notice.
UnpackOutcome unpack(QSqlDatabase db, const Unpack& request);

QString msgUnpacked();  // " EL ARTICULO SELECCIONADO HA SIDO DESEMPACADO, ..."

// The heading a list of products and their stock shows over one of its columns (the
// column's name for a column of no heading of its own).
QString headingOf(const QString& column);

}  // namespace ProductPicker

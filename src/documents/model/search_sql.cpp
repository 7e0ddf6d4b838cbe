// The document windows' product search.
#include "documents/model/search_sql.h"

#include "base/errorlog.h"
#include "catalog/products.h"
#include "data/db.h"
#include "values/values.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <map>

namespace DocSearch {

namespace {

// Bound as a parameter wherever it is compared with `grupo`, so the one value serves both to leave
// the supplies out and to list only them.
const QString kSupplies = QStringLiteral("INSUMOS");
const QString kZeroStock = QStringLiteral("NO SE PUEDE VENDER, PORQUE EL STOCK ES CERO");
const QString kNoSerialRow = QStringLiteral("no hay ningun registro");
const QString kNoSerialItems =
    QStringLiteral("HAY STOCK, PERO NINGUN PRODUCTO CON NRO DE SERIE, DESMARQUE LA OPCION NRO DE SERIE");
const QString kUnknownSerial = QStringLiteral("NO HAY NINGUN PRODUCTO CON NRO DE SERIE");
const QString kPurchaseLines = QStringLiteral("det_doc_compra");
// Both serial queries select this list, and their rows are then read by position through the
// Ser... columns. A column added, dropped or moved here shifts what those positions mean.
const QString kSerialColumns =
    QStringLiteral("id_articulo, articulo, precio_unit, importe, garantia, est, id_detc, serie, cant_stk");

QString soldSerial(const QString& serial)
{
    return QStringLiteral("EL PRODUCTO CON NRO DE SERIE %1 YA FUE VENDIDO").arg(serial);
}

// The message of a search the database refused; the details go to the error log.
QString searchFailure(const DbError& e)
{
    // The raw database text goes to the log only; the user gets a sentence naming at most the
    // table. A busy database has its own sentence because another machine is the cause there, not
    // a failed read.
    ErrorLog::write(QString::fromUtf8(e.what()));
    if (e.busy)
        return QStringLiteral(
            "No se pudo hacer la búsqueda: otro equipo está usando la base de datos. Intente de nuevo.");
    return QStringLiteral("No se pudo hacer la búsqueda: falló la lectura de %1. Intente de nuevo.")
        .arg(e.table.isEmpty() ? QStringLiteral("la base de datos") : e.table);
}

// The text a grid shows for a real number. Whole numbers and the shortest text that
// reads back as the value ("2.5") are quick; a value that carries arithmetic noise in
// its last digits is shown to 15 digits ("0.3").
QString realText(double v)
{
    // The 1e15 bound keeps the cast within qint64 and the value below the point where a double
    // stops holding every whole number. Infinity and NaN fail the first comparison, so neither is
    // ever cast.
    if (std::abs(v) < 1e15 && v == std::trunc(v)) return QString::number(qint64(v));
    // The 16 characters include sign and point. 0.1 + 0.2 has the shortest text
    // "0.30000000000000004", 19 characters, so it is written again to 15 digits as "0.3". A large
    // whole number also ends here: 1e16 takes 17 characters and comes out as "1e+16".
    const QString shortest = QString::number(v, 'f', QLocale::FloatingPointShortest);
    return shortest.size() <= 16 ? shortest : QString::number(v, 'g', 15);
}

// Reads every row of one statement and finishes it. A failing statement gives a
// refused result without rows.
SearchResult read(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table, Listed listed)
{
    // A search reads hundreds of rows of thirty columns: straight from SQLite into the
    // grid's texts, the statement read whole and finished within the call.
    SearchResult r;
    // Set before the read, so a refused result still says which kind of list was asked for.
    r.listed = listed;
    try {
        const bool products = listed == Listed::Products;
        Db::readText(db, sql, table, {params, realText, &r.columns}, [&r, products](const Db::TextRow& t) {
            // A product row ends with the units in its package (saleSelect()), which price
            // its loose unit and are then dropped.
            const int columns = products ? t.count() - 1 : t.count();
            QStringList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) row << t.text(c);
            // The stored unit price is replaced by one worked out from the package price, the
            // stored unit price and the units in a package. The units come from the cell past the
            // copied ones, at index `columns`. Where no unit row matched, the text is empty and
            // goes on as "no value" instead of a number.
            if (products && row.size() > ColUnitPrice) {
                const QString units = t.text(columns);
                row[ColUnitPrice] = realText(Products::looseUnitPrice(
                    Val(row[ColPackagePrice]), Val(row[ColUnitPrice]),
                    units.isEmpty() ? std::nullopt : std::optional<double>(Val(units))));
            }
            r.rows.push_back(std::move(row));
        });
        // The names were collected for every selected column, so the helper column's name is
        // dropped too; otherwise there would be one more name than cells in a row.
        if (products && !r.columns.isEmpty()) r.columns.removeLast();
    } catch (const DbError& e) {
        // The statement can fail after some rows have arrived. Clearing both lists keeps a partial
        // listing from passing for a complete one.
        r.columns.clear();
        r.rows.clear();
        r.fail(searchFailure(e));
    }
    return r;
}

// Patterns of the typed text: "*" and "?" keep their wildcard meaning.
QString beginsWith(const QString& text) { return Db::likeFromWildcards(text + u'*'); }
// The asterisks are added before the conversion, so they turn into LIKE wildcards the same way as
// typed ones: "abc" is converted as "*abc*".
QString contains(const QString& text) { return Db::likeFromWildcards(u'*' + text + u'*'); }

// The SELECT of every column of the stock book's view, under `where`, and after them the
// loose units in a package of the product's sale unit, which read() takes off the row.
QString saleSelect(StockBook book, const QString& where, const QString& order)
{
    // The sub-select must stay the last column, since read() takes the last cell as the package
    // units. LIMIT 1 with the order by `rid` gives the same row each time when a unit is listed
    // twice. `where` and `order` are pasted in as SQL, so callers pass fixed text and bind the
    // values through placeholders.
    return QStringLiteral("SELECT *, (SELECT m.cantidad FROM medidas_ventas m WHERE m.medida_venta = "
                          "%1.medida_venta ORDER BY m.rid LIMIT 1) FROM %1 WHERE %2 ORDER BY %3")
        .arg(saleView(book), where, order);
}

// The unit sold decides which stock counts: a row with 0 packages and 5 loose units is out of
// stock for a package sale but not for a loose one.
bool zeroStock(const QStringList& row, bool looseUnits)
{
    return Val(row.value(looseUnits ? ColLooseUnits : ColPackages)) == 0;
}

// The fields every accept of a sale-product row writes; with the unit choice, the
// package or loose-unit price, stock and unit.
ProductPick commonPick(const QStringList& row, bool unitChoice, const AcceptInput& input)
{
    // Starts from the unit price with the package stock, which is what a window without the unit
    // choice keeps, with both unit fields left unset. With the choice, a loose sale keeps that
    // price and changes the stock, while a package sale keeps that stock and changes the price.
    // QStringList::value() gives an empty text past the end, so a short row is harmless here.
    ProductPick p;
    p.id_articulo = row.value(ColCode);
    p.articulo = row.value(ColName);
    p.precio = row.value(ColUnitPrice);
    p.cantidad = QStringLiteral("1");
    p.moneda = row.value(ColCurrency).left(1);
    p.cod_local = row.value(ColStore);
    p.cod_u = row.value(ColUse);
    p.stock = row.value(ColPackages);
    p.precio_compra = row.value(ColPurchasePrice);
    if (unitChoice && input.looseUnits) {
        p.tipo_medida = QStringLiteral("unidades");
        p.stock = row.value(ColLooseUnits);
        p.medida = QStringLiteral("unidades");
    } else if (unitChoice) {
        p.tipo_medida = QStringLiteral("medida");
        p.medida = row.value(ColUnit);
        p.precio = row.value(ColPackagePrice);
    }
    p.igv_incluido = Val(row.value(ColTaxIncluded)) == 1;
    p.descuento = input.discount;
    return p;
}

// The values are passed by position, so their order has to follow SerialPick's: warranty, purchase
// line, serial number.
SerialPick serialPickOf(const QStringList& serialRow)
{
    return {serialRow.value(SerWarranty), serialRow.value(SerLine), serialRow.value(SerNumber)};
}

// A small builder of a layout: the last width and header set for a column hold.
class LayoutBuilder {
public:
    // Touches only the width, so a header set earlier for the same column stays. This lets a
    // layout start from productLayout() and override single columns.
    LayoutBuilder& width(std::initializer_list<int> columns, int twips)
    {
        for (int c : columns) at(c).width = twips;
        return *this;
    }
    LayoutBuilder& header(int column, const QString& text)
    {
        at(column).header = text;
        return *this;
    }
    // The map is walked by key, so the styles come out in column order whatever the order of the
    // calls. Columns never mentioned get no entry.
    GridLayout done() const
    {
        GridLayout out;
        for (const auto& [column, style] : columns_) out.push_back(style);
        return out;
    }

private:
    // Makes the entry on first use and stamps its column number, since done() copies the style
    // without its key.
    ColumnStyle& at(int column)
    {
        ColumnStyle& s = columns_[column];
        s.column = column;
        return s;
    }
    std::map<int, ColumnStyle> columns_;
};

// What the three product layouts share: the hidden columns, the two shown 1500 twips
// wide and the headers.
LayoutBuilder productLayout(int codeWidth, bool productionHeaders)
{
    // A hidden column is given 2 twips rather than being left out, so the positions of the others
    // do not move. Columns 1 to 3 get no width here; each caller sets them.
    LayoutBuilder b;
    b.width({ColCode}, codeWidth)
        .width({5, 6, 7, 8, 9, 16, 17, 18, 20, 21, 22, 23}, 2)
        .width({14, 15}, 1500)
        .header(ColCode, QStringLiteral("Código"))
        .header(ColName, QStringLiteral("Artículo"))
        .header(ColPackages, productionHeaders ? QStringLiteral("Stock") : QStringLiteral("Stock paq."))
        .header(ColUnit, QStringLiteral("Medida"))
        .header(ColMinStock, QStringLiteral("Stock mín."))
        .header(ColPackagePrice, QStringLiteral("Precio"))
        .header(ColUnitPrice, QStringLiteral("P. unid."))
        .header(ColLooseUnits, QStringLiteral("Stock unid."));
    return b;
}

}  // namespace

// Rows of both views are read through the same column positions, so the two views must keep the
// same column order.
QString saleView(StockBook book)
{
    return book == StockBook::Second ? QStringLiteral("consulta_para_ventas2") : QStringLiteral("consulta_para_ventas");
}

// ---- searches ------------------------------------------------------------------------

Query nameOrCodeQuery(const SearchFilter& filter, const QString& text, SearchKey key)
{
    // A window that searches by name only uses the name even when asked for the code. The ESCAPE
    // clause makes a backslash the escape character of the pattern.
    QString where = key == SearchKey::Code && !filter.nameOnly ? QStringLiteral("id_articulo LIKE ? ESCAPE '\\'")
                                                               : QStringLiteral("articulo LIKE ? ESCAPE '\\'");
    // The store's code first: the stock rows of other stores drop out before the view
    // joins their lookups.
    where += QStringLiteral(" AND cod_local IN (SELECT cod_local FROM locales WHERE local = ?) AND local = ?");
    where +=
        filter.shown == Shown::NotHidden ? QStringLiteral(" AND mostrar <> 3") : QStringLiteral(" AND mostrar = 1");
    // "+grupo": the group only filters; the rows are found through the name or code index
    // (a group's products are many, a prefix's few).
    where += filter.supplies == Supplies::Only ? QStringLiteral(" AND +grupo = ?") : QStringLiteral(" AND grupo <> ?");
    const QString order = filter.groupOrder ? QStringLiteral("grupo, subgrupo, articulo") : QStringLiteral("articulo");
    // The values follow the order of the placeholders: pattern, the store's name twice, then the
    // supplies group. That last one fits both forms of the group condition. A row whose `grupo` is
    // NULL passes neither form, as SQL comparisons with NULL are not true.
    return {saleSelect(filter.book, where, order),
            {beginsWith(text), filter.store, filter.store, kSupplies},
            saleView(filter.book)};
}

SearchResult byNameOrCode(QSqlDatabase db, const SearchFilter& filter, const QString& text, SearchKey key)
{
    const Query q = nameOrCodeQuery(filter, text, key);
    SearchResult r = read(db, q.sql, q.params, q.table, Listed::Products);
    // Reports the key really searched, not the one asked for; SearchState::show() keeps it.
    r.key = filter.nameOnly ? SearchKey::Name : key;
    return r;
}

// Here `store` is the store's code, compared with `cod_local`, while the searches that take a
// filter compare the store's name with `local`. There is no condition on `mostrar` or the group,
// so hidden products and supplies are found as well.
SearchResult stockRow(QSqlDatabase db, StockBook book, const QString& productId, const QString& store,
                      const QString& use)
{
    return read(db,
                saleSelect(book, QStringLiteral("id_articulo = ? AND cod_local = ? AND cod_u = ?"),
                           QStringLiteral("articulo")),
                {productId, store, use}, saleView(book), Listed::Products);
}

// An order can have several lines at the cash desk; grouping lists its number once.
SearchResult waitingOrders(QSqlDatabase db)
{
    return read(db, QStringLiteral("SELECT nro_orden FROM en_caja GROUP BY nro_orden ORDER BY nro_orden"), {},
                QStringLiteral("en_caja"), Listed::Orders);
}

SearchResult byGroup(QSqlDatabase db, const SearchFilter& filter, const GroupQuery& query)
{
    QString where;
    QString order;
    QVariantList params;
    // Each condition is appended together with its value, so clauses and parameters stay in step.
    // With no description, group "A" and sub-group "B", the values are "%", the supplies group,
    // "A" and the pattern for "B", then the store.
    if (filter.groupSearch == GroupSearch::OneQuery) {
        where = QStringLiteral("articulo LIKE ? ESCAPE '\\' AND grupo <> ?");
        params << (query.description.isEmpty() ? QStringLiteral("%") : contains(query.description)) << kSupplies;
        if (!query.group.isEmpty()) {
            where += QStringLiteral(" AND grupo = ?");
            params << query.group;
        }
        if (!query.subgroup.isEmpty()) {
            where += QStringLiteral(" AND subgrupo LIKE ? ESCAPE '\\'");
            params << contains(query.subgroup);
        }
        order = QStringLiteral("subgrupo, articulo");
    } else {
        // The sub-group leads when it is given. An empty group then becomes the pattern for "*",
        // which lets every group through, so no separate query is needed for a sub-group alone.
        if (!query.subgroup.isEmpty()) {
            where = QStringLiteral("subgrupo LIKE ? ESCAPE '\\' AND grupo LIKE ? ESCAPE '\\'");
            params << contains(query.subgroup) << beginsWith(query.group);
            order = QStringLiteral("subgrupo, articulo");
        } else if (!query.group.isEmpty()) {
            where = QStringLiteral("grupo LIKE ? ESCAPE '\\'");
            params << beginsWith(query.group);
            order = QStringLiteral("grupo, subgrupo, articulo");
        } else {
            // With neither group nor sub-group there is nothing to look for. Marking the result as
            // not run, instead of returning an empty list, makes SearchState::show() leave its
            // state alone.
            SearchResult nothing;
            nothing.ran = false;
            return nothing;
        }
        if (filter.groupSearch == GroupSearch::WithDescription) {
            where += QStringLiteral(" AND articulo LIKE ? ESCAPE '\\'");
            params << contains(query.description);
        }
    }
    where += QStringLiteral(" AND local = ? AND mostrar = 1");
    // Added last because the store's placeholder comes after all the optional conditions.
    params << filter.store;
    return read(db, saleSelect(filter.book, where, order), params, saleView(filter.book), Listed::Products);
}

QStringList saleGroups(QSqlDatabase db)
{
    // Unlike the searches through read(), this catches nothing: a DbError raised here goes on to
    // the caller.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT DISTINCT grupo FROM grupos WHERE grupo <> ? ORDER BY grupo"),
                           {kSupplies}, QStringLiteral("grupos"));
    QStringList out;
    while (q.next()) out << Db::text(q, 0);
    return out;
}

// Matches the beginning of the code among the plain products of the store. The group is not
// tested, so supplies are found too.
SearchResult byCodeBox(QSqlDatabase db, const SearchFilter& filter, const QString& code)
{
    return read(db,
                saleSelect(filter.book, QStringLiteral("id_articulo LIKE ? ESCAPE '\\' AND local = ? AND mostrar = 1"),
                           QStringLiteral("id_articulo")),
                {beginsWith(code), filter.store}, saleView(filter.book), Listed::Products);
}

SearchResult serialItems(QSqlDatabase db, const QString& articleCode)
{
    SearchResult r = read(db,
                          QStringLiteral("SELECT %1 FROM det_doc_compra WHERE id_articulo = ? AND est = 0"
                                         " ORDER BY nro_doc, id_detc")
                              .arg(kSerialColumns),
                          {articleCode}, kPurchaseLines, Listed::SerialItems);
    // `ok` is tested first so that a failed read keeps its own message and is not reported as a
    // product without serial numbers.
    if (r.ok && r.rows.empty()) r.fail(kNoSerialItems);
    return r;
}

// ---- accepting a row -------------------------------------------------------------------

QString describedArticle(const QStringList& row, BeforeName rule, bool alternativeGrid)
{
    // With "ROJO" in the second column beside the name and "VASO" as the name, the result is "ROJO
    // VASO" when the rule applies and "VASO" otherwise.
    const bool before = rule == BeforeName::Always || (rule == BeforeName::OnAlternativeGrid && alternativeGrid);
    return before ? row.value(ColBeside2) + u' ' + row.value(ColName) : row.value(ColName);
}

SerialAcceptance acceptSerialItem(QSqlDatabase db, const QStringList& row)
{
    SerialAcceptance out;
    // Checks the row as the grid shows it, before any query. The size test turns away an empty
    // selection or a row from another, shorter list.
    if (row.size() < SerialColumnCount || row.value(SerState) != QStringLiteral("0")) {
        out.fail(kNoSerialRow);
        return out;
    }
    try {
        // The grid may have been filled some time ago, so the state is read again by the line's
        // key. A line that is gone or no longer 0 is reported as sold, although the grid still
        // shows it as unsold.
        const QVariant state = Db::scalar(db, QStringLiteral("SELECT est FROM det_doc_compra WHERE id_detc = ?"),
                                          {row.value(SerLine)}, kPurchaseLines);
        if (!state.isValid() || state.toInt() != 0) {
            out.fail(soldSerial(row.value(SerNumber)));
            return out;
        }
    } catch (const DbError& e) {
        out.fail(searchFailure(e));
        return out;
    }
    out.item = serialPickOf(row);
    return out;
}

// Sold lines are selected too, unlike in serialItems(), so that bySerialNumber() can tell an
// unknown number from one already sold.
Query serialLinesQuery(const QString& serial)
{
    return {
        QStringLiteral("SELECT %1 FROM det_doc_compra WHERE serie = ? ORDER BY nro_doc, id_detc").arg(kSerialColumns),
        {serial},
        kPurchaseLines};
}

SerialNumberAcceptance bySerialNumber(QSqlDatabase db, const SearchFilter& filter, const QString& serial,
                                      const AcceptInput& input)
{
    SerialNumberAcceptance out;
    const Query q = serialLinesQuery(serial);
    const SearchResult lines = read(db, q.sql, q.params, q.table, Listed::SerialItems);
    if (!lines.ok) {
        out.messages = lines.messages;
        out.ok = false;
        return out;
    }
    if (lines.rows.empty()) {
        out.fail(kUnknownSerial);
        return out;
    }
    // One number may stand on several purchase lines. With states "1", "0", "0" the second is
    // taken: the first unsold one in the order of document and line.
    const auto unsold = std::find_if(lines.rows.begin(), lines.rows.end(),
                                     [](const QStringList& r) { return r.value(SerState) == QStringLiteral("0"); });
    if (unsold == lines.rows.end()) {
        out.fail(soldSerial(serial));
        return out;
    }
    // The serial line only gives the article's code; prices and stock come from the sale view for
    // this store.
    const SearchResult products =
        read(db, saleSelect(filter.book, QStringLiteral("id_articulo = ? AND local = ?"), QStringLiteral("articulo")),
             {unsold->value(SerCode), filter.store}, saleView(filter.book), Listed::Products);
    if (!products.ok) {
        out.messages = products.messages;
        out.ok = false;
        return out;
    }
    // An article the store does not stock has no stock to sell from.
    const QStringList row = products.rows.empty() ? QStringList() : products.rows.front();
    // The unit tested has to be the one commonPick() will use, so loose units count only when the
    // window offers the choice.
    if (row.isEmpty() || zeroStock(row, filter.unitChoice && input.looseUnits)) {
        out.fail(kZeroStock);
        return out;
    }
    out.pick = commonPick(row, filter.unitChoice, input);
    out.item = serialPickOf(*unsold);
    // commonPick() knows nothing of serial numbers, so the number is added after it.
    out.pick.serie = out.item.serie;
    return out;
}

FractionResult fractionQuantity(const QString& numerator, const QString& denominator)
{
    FractionResult out;
    // Each box holds a number written with a point, or nothing in the denominator: a
    // "1,5" is not read as 1.
    const auto number = [](const QString& text) -> std::optional<double> {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    // An empty denominator counts as 0, so it gets the message about zero and not the one about
    // text that is no number.
    const std::optional<double> below = denominator.trimmed().isEmpty() ? 0.0 : number(denominator);
    if (!below) {
        out.fail(QStringLiteral("El denominador de la fracción no es un número: %1").arg(denominator));
        return out;
    }
    if (*below == 0) {
        out.fail(QStringLiteral("El denominador de la fracción no puede ser cero."));
        return out;
    }
    // Read after the denominator, so when both boxes are wrong only the denominator is reported.
    // An empty numerator is not taken as 0; it is refused as no number.
    const std::optional<double> above = number(numerator);
    if (!above) {
        out.fail(QStringLiteral("El numerador de la fracción no es un número: %1").arg(numerator));
        return out;
    }
    // Two finite numbers can still overflow, as 1e300 over 1e-300 does, hence the second finite
    // test.
    const double quantity = *above / *below;
    if (!std::isfinite(quantity)) {
        out.fail(QStringLiteral("La fracción no da una cantidad válida."));
        return out;
    }
    // 3 over 4 gives "0.75" and 1 over 3 gives "0.33"; the quantity handed on is this two-decimal
    // text, not the exact quotient.
    out.quantity = Format(quantity, QStringLiteral("0.00"));
    return out;
}

// ---- the grid's layouts ------------------------------------------------------------------

GridLayout nameOrCodeLayout(const GridStyle& style, SearchKey key, bool alternativeGrid)
{
    // The code column is shown only after a search by code outside the production style; otherwise
    // it shrinks to 2 twips.
    const int code = key == SearchKey::Code && !style.production ? 1400 : 2;
    LayoutBuilder b = productLayout(code, style.production);
    if (style.production) {
        b.width({1, 2, 3}, 2500);
    } else {
        b.width({1, 2}, 2).width({3}, 3500);
        if (style.beside == BeforeName::Always || (style.beside == BeforeName::OnAlternativeGrid && alternativeGrid))
            b.width({1}, 2400).width({2}, 2000).width({3}, 3000);
    }
    // These come last because a later width replaces an earlier one.
    if (style.showsKind) b.width({ColKind}, 200);
    if (style.hidesMinStock) b.width({ColMinStock}, 2);
    return b.done();
}

GridLayout groupLayout(const GridStyle& style)
{
    LayoutBuilder b = productLayout(2, false);
    b.width({1, 2}, 2000).width({3}, 3500);
    if (style.hidesMinStock) b.width({ColMinStock}, 2);
    return b.done();
}

GridLayout codeBoxLayout(const GridStyle& style)
{
    LayoutBuilder b = productLayout(800, style.production);
    b.width({1, 2}, 2).width({3}, style.production ? 4500 : 3500);
    return b.done();
}

GridLayout serialLayout(SearchKey key)
{
    // Starts from an empty builder, since serial rows have their own columns. No headers are set
    // here, only widths.
    LayoutBuilder b;
    b.width({SerCode}, key == SearchKey::Code ? 2000 : 2)
        .width({SerName}, 3500)
        .width({SerWarranty}, 800)
        .width({SerNumber}, 1200)
        .width({SerUnitPrice, SerAmount, SerState, SerLine, SerUnsold}, 2);
    return b.done();
}

// ---- the state a window keeps ----------------------------------------------------------

void SearchState::show(const SearchResult& result)
{
    // A refused or skipped search changes nothing, so the state goes on describing the last search
    // that succeeded.
    if (!result.ok || !result.ran) return;
    listed_ = result.listed;
    // Only byNameOrCode() sets a key among the searches here; after a group search the earlier key
    // stays.
    if (result.key) key_ = *result.key;
}

bool serialSwitchAtOpening(const SerialSetup& setup)
{
    // Opening from the stock listing wins over both settings: even with `modo_inventario` 1 the
    // switch starts off.
    if (setup.fromStockListing) return false;
    // `rubro_negocio` 2 counts only for a window that follows the business kind, while
    // `modo_inventario` 1 is enough by itself.
    return setup.modo_inventario == 1 || (setup.followsBusinessKind && setup.rubro_negocio == 2);
}

}  // namespace DocSearch

#include "catalog/products.h"

#include "base/errorlog.h"
#include "catalog/catalogue.h"
#include "catalog/product_codes.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"
#include "values/values.h"

#include <QSqlQuery>
#include <cmath>

namespace Products {

QString msgRefused()
{
    return QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION, EL CODIGO PUEDE ESTAR REPETIDO");
}
QString msgRefusedShort() { return QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION"); }
QString msgSaved() { return QStringLiteral("DATO GRABADO"); }
QString msgCopied() { return QStringLiteral("operacion realizada"); }
QString msgAlreadyInStore() { return QStringLiteral("EL PRODUCTO YA EXISTE EN ESE LOCAL"); }
QString msgNoProductToCopy() { return QStringLiteral("PRIMERO GRABE EL PRODUCTO"); }
QString msgNoSubcategory()
{
    return QStringLiteral("LA CATEGORIA O LA SUB CATEGORIA YA NO EXISTE: ELIJALA DE NUEVO EN EL CATALOGO");
}

namespace {

const QString kArticulos = QStringLiteral("articulos");
const QString kAlmacen = QStringLiteral("almacen");

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// A number column written from a typed text: NULL when empty, the number when the
// whole text reads as one, nothing when it does not (the save is then refused, as a
// database refuses a text in a number column).
std::optional<QVariant> numberFrom(const QString& typed)
{
    if (typed.trimmed().isEmpty()) return QVariant();
    const std::optional<double> v = wholeNumber(typed);
    if (!v) return std::nullopt;
    return QVariant(*v);
}

// The columns of the product row and their values, in the order they are written.
struct Columns {
    QStringList names;
    QVariantList values;
    bool valid = true;

    void add(const QString& name, const QVariant& value)
    {
        names << name;
        values << value;
    }
    void addNumber(const QString& name, const QString& typed)
    {
        const auto v = numberFrom(typed);
        if (!v) valid = false;
        add(name, v.value_or(QVariant()));
    }
    void addOptionalNumber(const QString& name, const std::optional<QString>& typed)
    {
        if (typed) addNumber(name, *typed);
    }
    void addOptionalText(const QString& name, const std::optional<QString>& typed)
    {
        if (typed) add(name, *typed);
    }
};

Columns productColumns(const ProductFields& f, bool withCategory = true)
{
    Columns c;
    // The key, every column below and room to spare: a list imports thousands of rows.
    c.names.reserve(20);
    c.values.reserve(20);
    c.add(QStringLiteral("articulo"), f.articulo);
    c.addNumber(QStringLiteral("PC"), f.PC);
    c.addNumber(QStringLiteral("PV"), f.PV);
    c.addNumber(QStringLiteral("PV_unidad"), f.PV_unidad);
    if (f.stockMinAsValue)
        c.add(QStringLiteral("stock_min"), Val(f.stock_min));
    else
        c.addNumber(QStringLiteral("stock_min"), f.stock_min);
    c.addOptionalNumber(QStringLiteral("stock_max"), f.stock_max);
    c.add(QStringLiteral("descripcion"), f.descripcion + u' ');
    c.addOptionalNumber(QStringLiteral("mostrar"), f.mostrar);
    c.addOptionalText(QStringLiteral("marca"), f.marca);
    c.addOptionalText(QStringLiteral("modelo"), f.modelo);
    if (f.igv) c.add(QStringLiteral("igv"), *f.igv);
    if (withCategory) {
        c.add(QStringLiteral("grupo"), f.grupo);
        c.add(QStringLiteral("subgrupo"), f.subgrupo);
    }
    c.addOptionalText(QStringLiteral("observacion"), f.observacion);
    c.addOptionalNumber(QStringLiteral("PV1"), f.PV1);
    c.addOptionalNumber(QStringLiteral("PV2"), f.PV2);
    return c;
}

// A failed write: another PC holding the database says so; anything else is the
// card's own refusal. The details go to the error log either way.
Outcome writeFailed(const DbError& e, const QString& refusal)
{
    Outcome out;
    if (e.ofTheConnection()) {
        out.failSave(e, QStringLiteral("el producto"));
    } else {
        ErrorLog::write(QString::fromUtf8(e.what()));
        out.fail(refusal);
    }
    return out;
}

void addStockRow(QSqlDatabase db, const QString& code, double stockActual, const QString& codLocal,
                 const QString& grupo, const QString& subgrupo)
{
    Db::Cached::Run(db,
                    QStringLiteral("INSERT INTO almacen (id_articulo, stock_actual, stock_actual_unid, ubicacion, "
                                   "cod_local, cod_u, grupo, subgrupo) VALUES (?, ?, 0, ' ', ?, '1', ?, ?)"),
                    kAlmacen)
        .text(code)
        .real(stockActual)
        .text(codLocal)
        .text(grupo)
        .text(subgrupo)
        .exec();
}

}  // namespace

std::optional<Product> find(QSqlDatabase db, const QString& code)
{
    QSqlQuery q =
        Db::exec(db,
                 QStringLiteral("SELECT id_articulo, grupo, subgrupo, articulo, PC, stock_max, PV, PV_unidad, "
                                "stock_min, descripcion, observacion, mostrar, marca, modelo, igv, PV1, PV2 "
                                "FROM articulos WHERE id_articulo = ?"),
                 {code}, kArticulos);
    if (!q.next()) return std::nullopt;
    Product p;
    p.id_articulo = text(q.value(0));
    p.grupo = text(q.value(1));
    p.subgrupo = text(q.value(2));
    p.articulo = text(q.value(3));
    p.PC = text(q.value(4));
    p.stock_max = text(q.value(5));
    p.PV = text(q.value(6));
    p.PV_unidad = text(q.value(7));
    p.stock_min = text(q.value(8));
    p.descripcion = text(q.value(9));
    p.observacion = text(q.value(10));
    p.mostrar = text(q.value(11));
    p.marca = text(q.value(12));
    p.modelo = text(q.value(13));
    p.igv = q.value(14).toInt();
    p.PV1 = text(q.value(15));
    p.PV2 = text(q.value(16));
    return p;
}

bool exists(QSqlDatabase db, const QString& code)
{
    return Db::scalar(db, QStringLiteral("SELECT 1 FROM articulos WHERE id_articulo = ?"), {code}, kArticulos)
        .isValid();
}

std::optional<StockRow> firstStockRow(QSqlDatabase db, const QString& code)
{
    const std::optional<::StockRow::Record> r = ::StockRow::firstOf(db, code);
    if (!r) return std::nullopt;
    return StockRow{r->id_almacen, r->cod_local, r->cod_u,
                    r->stock_actual ? QVariant(*r->stock_actual).toString() : QString()};
}

namespace {

// The product's row and its stock row, inside the caller's transaction. Statements run
// through the connection's statement cache when the caller opened one.
Refusal writeProduct(QSqlDatabase db, const ProductFields& fields, double stockActual, const QString& codLocal)
{
    Columns c = productColumns(fields);
    if (!c.valid) return Refusal::Invalid;
    c.names.prepend(QStringLiteral("id_articulo"));
    c.values.prepend(fields.id_articulo);
    // A code under which a product or an old stock row is stored is refused before
    // anything is written, so a new product never adopts another one's stock.
    if (ProductCodes::codeTaken(db, fields.id_articulo)) return Refusal::CodeTaken;
    const bool filedUnderExisting =
        Db::Cached::Run(db,
                        QStringLiteral("SELECT 1 FROM subgrupos s JOIN grupos g ON g.grupo = s.grupo "
                                       "WHERE s.grupo = ? AND s.subgrupo = ?"),
                        QStringLiteral("subgrupos"))
            .text(fields.grupo)
            .text(fields.subgrupo)
            .next();
    if (!filedUnderExisting) return Refusal::NoSubcategory;
    const QString marks = QStringLiteral("?, ").repeated(int(c.names.size())).chopped(2);
    Db::Cached::Run insert(db, QStringLiteral("INSERT INTO articulos (%1) VALUES (%2)").arg(c.names.join(u", "), marks),
                           kArticulos);
    for (const QVariant& v : std::as_const(c.values)) insert.value(v);
    insert.exec();
    addStockRow(db, fields.id_articulo, stockActual, codLocal, fields.grupo, fields.subgrupo);
    return Refusal::None;
}

}  // namespace

Outcome insertProduct(QSqlDatabase db, const ProductFields& fields, double stockActual, const QString& codLocal,
                      bool advanceCounter, const QString& refusal)
{
    try {
        Transaction t(db);
        switch (writeProduct(db, fields, stockActual, codLocal)) {
        case Refusal::None:
            break;
        case Refusal::NoSubcategory:
            return Outcome::refused(msgNoSubcategory());
        case Refusal::Invalid:
        case Refusal::CodeTaken:
            return Outcome::refused(refusal);
        }
        if (advanceCounter) ProductCodes::advanceCounter(db);
        t.commit();
    } catch (const DbError& e) {
        return writeFailed(e, refusal);
    }
    return Outcome::done();
}

Refusal insertWithin(QSqlDatabase db, const ProductFields& fields, double stockActual, const QString& codLocal)
{
    return writeProduct(db, fields, stockActual, codLocal);
}

Outcome updateProduct(QSqlDatabase db, const QString& code, qint64 stockRowId, const ProductFields& fields,
                      const std::optional<StockEdit>& stock)
{
    const Columns c = productColumns(fields, false);
    if (!c.valid) return Outcome::refused(msgRefused());
    if (stock && !Catalogue::mayCorrectStock(stock->nivelUsuario)) return Outcome::refused(Catalogue::msgStockLevel());
    if (stock && !Catalogue::stockCountInRange(stock->stockActual))
        return Outcome::refused(Catalogue::msgStockNotNumber());
    try {
        Transaction t(db);
        std::optional<StockRow> opened;
        {
            QSqlQuery q = Db::exec(db,
                                   QStringLiteral("SELECT cod_local, cod_u FROM almacen WHERE id_almacen = ? AND "
                                                  "id_articulo = ?"),
                                   {stockRowId, code}, kAlmacen);
            if (q.next()) opened = StockRow{stockRowId, text(q.value(0)), text(q.value(1)), {}};
        }
        if (!exists(db, code) || !opened) return Outcome::refused(msgRefused());
        QStringList sets;
        for (const QString& name : c.names) sets << name + QStringLiteral(" = ?");
        QVariantList values = c.values;
        values << code;
        Db::exec(db, QStringLiteral("UPDATE articulos SET %1 WHERE id_articulo = ?").arg(sets.join(u", ")), values,
                 kArticulos);
        if (stock) {
            // As the in-place correction: the stock read now, not the one the card opened
            // with, is what the movement starts from.
            StockTransfer::StockCorrection correction;
            correction.idArticulo = code;
            correction.articulo = fields.articulo;
            correction.codLocal = opened->cod_local;
            correction.codU = opened->cod_u;
            correction.stockActual = stock->stockActual;
            correction.usuario = stock->usuario;
            const StockTransfer::StockCorrectionResult corrected = StockTransfer::correctPackageStock(db, correction);
            if (!corrected.ok) return Outcome::refused(msgRefused());
        }
        t.commit();
    } catch (const DbError& e) {
        return writeFailed(e, msgRefused());
    }
    return Outcome::done();
}

Outcome copyToStore(QSqlDatabase db, const QString& code, const QString& codLocal, double stockActual,
                    const QString& grupo, const QString& subgrupo)
{
    try {
        Transaction t(db);
        if (!exists(db, code)) return Outcome::refused(msgNoProductToCopy());
        if (Db::scalar(db,
                       QStringLiteral("SELECT 1 FROM almacen WHERE id_articulo = ? AND cod_local = ? AND cod_u = '1'"),
                       {code, codLocal}, kAlmacen)
                .isValid())
            return Outcome::refused(msgAlreadyInStore());
        addStockRow(db, code, stockActual, codLocal, grupo, subgrupo);
        t.commit();
    } catch (const DbError& e) {
        return writeFailed(e, msgRefused());
    }
    return Outcome::done().notice(msgCopied());
}

QList<Store> stores(QSqlDatabase db)
{
    QList<Store> list;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT cod_local, local FROM locales ORDER BY rid"), {},
                           QStringLiteral("locales"));
    while (q.next()) list.append({text(q.value(0)), text(q.value(1))});
    return list;
}

namespace {
QStringList column(QSqlDatabase db, const QString& name, const QString& table)
{
    QStringList list;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(name, table), {}, table);
    while (q.next()) list << text(q.value(0));
    return list;
}
}  // namespace

QStringList brands(QSqlDatabase db) { return column(db, QStringLiteral("marca"), QStringLiteral("marcas")); }
QStringList models(QSqlDatabase db) { return column(db, QStringLiteral("modelo"), QStringLiteral("modelos")); }

std::optional<double> proposedSalePrice(const QString& costText, const PriceRule& rule, double tipoCambio)
{
    if (!rule.con_formula) return std::nullopt;
    double base = Val(costText);
    if (rule.moneda_compra.toUpper() == QLatin1String("DOLARES") &&
        rule.moneda_venta.toUpper() == QLatin1String("SOLES"))
        base *= tipoCambio;
    return base + base * rule.formula / 100;
}

QString priceText(double value)
{
    // A cost beyond the range of a number proposes nothing sensible: show 0.
    if (!std::isfinite(value)) return QStringLiteral("0");
    return QString::number(value, 'g', 15);
}

}  // namespace Products

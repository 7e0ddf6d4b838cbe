#include "catalog/products.h"

#include "base/errorlog.h"
#include "catalog/catalogue.h"
#include "catalog/product_codes.h"
#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QSqlQuery>
#include <cmath>
#include <utility>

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

// Every column a product row may write, in the order they are written.
enum Column : quint8 {
    IdArticulo,
    Articulo,
    PC,
    PV,
    PVUnidad,
    StockMin,
    StockMax,
    Descripcion,
    Mostrar,
    Marca,
    Modelo,
    Igv,
    Grupo,
    Subgrupo,
    Observacion,
    PV1,
    PV2,
    ColumnCount
};
const QString kColumnNames[ColumnCount] = {
    QStringLiteral("id_articulo"), QStringLiteral("articulo"),    QStringLiteral("PC"),
    QStringLiteral("PV"),          QStringLiteral("PV_unidad"),   QStringLiteral("stock_min"),
    QStringLiteral("stock_max"),   QStringLiteral("descripcion"), QStringLiteral("mostrar"),
    QStringLiteral("marca"),       QStringLiteral("modelo"),      QStringLiteral("igv"),
    QStringLiteral("grupo"),       QStringLiteral("subgrupo"),    QStringLiteral("observacion"),
    QStringLiteral("PV1"),         QStringLiteral("PV2"),
};

// The columns of a product row a save writes (one bit each) and their values, in order.
struct Columns {
    quint32 written = 0;
    QVariantList values;
    bool valid = true;

    void add(Column column, const QVariant& value)
    {
        Q_ASSERT(written < (1u << column));
        written |= 1u << column;
        values << value;
    }
    void addNumber(Column column, const QString& typed)
    {
        const auto v = numberFrom(typed);
        if (!v) valid = false;
        add(column, v.value_or(QVariant()));
    }
    void addOptionalNumber(Column column, const std::optional<QString>& typed)
    {
        if (typed) addNumber(column, *typed);
    }
    void addOptionalText(Column column, const std::optional<QString>& typed)
    {
        if (typed) add(column, *typed);
    }
};

// The names of the columns `written`, in order.
QStringList columnNames(quint32 written)
{
    QStringList names;
    for (int c = 0; c < ColumnCount; ++c)
        if (written & (1u << c)) names << kColumnNames[c];
    return names;
}

// A new row is written with its code and its category; a changed row keeps both.
enum class Row { New, Changed };

Columns productColumns(const ProductFields& f, Row row)
{
    Columns c;
    // Room for every column at once: a list imports thousands of rows.
    c.values.reserve(ColumnCount);
    if (row == Row::New) c.add(IdArticulo, f.id_articulo);
    c.add(Articulo, f.articulo);
    c.addNumber(PC, f.PC);
    c.addNumber(PV, f.PV);
    c.addNumber(PVUnidad, f.PV_unidad);
    if (f.stockMinAsValue)
        c.add(StockMin, Val(f.stock_min));
    else
        c.addNumber(StockMin, f.stock_min);
    c.addOptionalNumber(StockMax, f.stock_max);
    c.add(Descripcion, f.descripcion + u' ');
    c.addOptionalNumber(Mostrar, f.mostrar);
    c.addOptionalText(Marca, f.marca);
    c.addOptionalText(Modelo, f.modelo);
    if (f.igv) c.add(Igv, *f.igv);
    if (row == Row::New) {
        c.add(Grupo, f.grupo);
        c.add(Subgrupo, f.subgrupo);
    }
    c.addOptionalText(Observacion, f.observacion);
    c.addOptionalNumber(PV1, f.PV1);
    c.addOptionalNumber(PV2, f.PV2);
    return c;
}

// The INSERT of a product row up to its VALUES, for the columns `written`.
QString productHead(quint32 written)
{
    return QStringLiteral("INSERT INTO articulos (%1)").arg(columnNames(written).join(u", "));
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

// A new stock row: `stockActual` packages, no loose units, location " ", use 1.
const QString kStockHead = QStringLiteral("INSERT INTO almacen (id_articulo, stock_actual, stock_actual_unid, "
                                          "ubicacion, cod_local, cod_u, grupo, subgrupo)");
constexpr int kStockColumns = 8;
QVariantList stockValues(const QString& code, double stockActual, const QString& codLocal, const QString& grupo,
                         const QString& subgrupo)
{
    return {code, stockActual, 0.0, QStringLiteral(" "), codLocal, QStringLiteral("1"), grupo, subgrupo};
}

void addStockRow(QSqlDatabase db, const QString& code, double stockActual, const QString& codLocal,
                 const QString& grupo, const QString& subgrupo)
{
    Db::Cached::Run run(db, kStockHead + QStringLiteral(" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), kAlmacen);
    for (const QVariant& v : stockValues(code, stockActual, codLocal, grupo, subgrupo)) run.value(v);
    run.exec();
}

// The one row of a statement head's VALUES: "(?, ?, ?)" for 3 columns.
QString marksOf(int columns) { return u'(' + QStringLiteral("?, ").repeated(columns).chopped(2) + u')'; }

// Whether the sub-category `subgrupo` of the category `grupo` is stored, read now.
const QString kSubgrupos = QStringLiteral("subgrupos");
// Whether a category and sub-category are a stored pair: a row when they are.
const QString kSubcategoryStored =
    QStringLiteral("SELECT 1 FROM subgrupos s JOIN grupos g ON g.grupo = s.grupo WHERE s.grupo = ? AND s.subgrupo = ?");

bool subcategoryStored(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    return Db::Cached::Run(db, kSubcategoryStored, kSubgrupos).text(grupo).text(subgrupo).next();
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

// The product's row and its stock row, inside the caller's transaction.
Refusal writeProduct(QSqlDatabase db, const ProductFields& fields, double stockActual, const QString& codLocal)
{
    const Columns c = productColumns(fields, Row::New);
    if (!c.valid) return Refusal::Invalid;
    // A code under which a product or an old stock row is stored is refused before
    // anything is written, so a new product never adopts another one's stock.
    if (ProductCodes::codeTaken(db, fields.id_articulo)) return Refusal::CodeTaken;
    if (!subcategoryStored(db, fields.grupo, fields.subgrupo)) return Refusal::NoSubcategory;
    Db::Cached::Run insert(db, productHead(c.written) + QStringLiteral(" VALUES ") + marksOf(int(c.values.size())),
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

NewProducts::NewProducts(QSqlDatabase db) : db_(db) {}

void NewProducts::expect(const QStringList& codes, const QList<std::pair<QString, QString>>& categories)
{
    codesAhead_.emplace(db_, codes);
    known_.reserve(known_.size() + codes.size());
    for (const QString& code : codes) known_.insert(code, false);
    for (const auto& [grupo, subgrupo] : categories)
        categoriesAhead_.emplace_back(std::pair{grupo, subgrupo},
                                      Db::Cached::Ahead(db_, kSubcategoryStored, {grupo, subgrupo}, kSubgrupos));
}

void NewProducts::takeExpected()
{
    if (codesAhead_) {
        for (const QString& code : codesAhead_->take()) known_.insert(code, true);
        codesAhead_.reset();
    }
    for (auto& [category, read] : categoriesAhead_) categories_.insert(category, !read.rows().empty());
    categoriesAhead_.clear();
}

NewProducts::Refused NewProducts::add(const ProductFields& fields, double stockActual)
{
    takeExpected();
    const int index = added_++;
    Columns c = productColumns(fields, Row::New);
    if (!c.valid) return {index, Refusal::Invalid};
    const auto known = known_.constFind(fields.id_articulo);
    if (known != known_.constEnd() ? *known : ProductCodes::codeTaken(db_, fields.id_articulo))
        return {index, Refusal::CodeTaken};
    // A code the server takes as one listed before is refused here, as stored: sent, the whole
    // hundred would fail in a write that waits for the next round trip, and with it the save.
    if (Db::isServer(db_)) {
        const QString folded = fields.id_articulo.toLower();
        if (listedFolded_.contains(folded)) return {index, Refusal::CodeTaken};
        listedFolded_.insert(folded);
    }
    const std::pair<QString, QString> category{fields.grupo, fields.subgrupo};
    auto stored = categories_.constFind(category);
    if (stored == categories_.constEnd())
        stored = categories_.insert(category, subcategoryStored(db_, fields.grupo, fields.subgrupo));
    if (!*stored) return {index, Refusal::NoSubcategory};
    // A batch holds rows of one set of columns.
    if (!pending_.empty() && c.written != written_) {
        if (const Refused r = send(); r.why != Refusal::None) return r;
    }
    written_ = c.written;
    pending_.push_back({index, std::move(c.values),
                        stockValues(fields.id_articulo, stockActual, codLocal_, fields.grupo, fields.subgrupo)});
    if (int(pending_.size()) == Db::Cached::kBatchRows) return send();
    return {};
}

NewProducts::Refused NewProducts::finish() { return send(); }

NewProducts::Refused NewProducts::send()
{
    if (pending_.empty()) return {};
    const std::vector<Pending> rows = std::exchange(pending_, {});
    const QString head = productHead(written_);
    const int columns = int(rows.front().product.size());
    try {
        Db::Cached::Insert products(db_, head, columns, kArticulos);
        for (const Pending& p : rows) products.row(p.product);
        products.finish();
    } catch (const DbError& e) {
        if (e.ofTheConnection()) throw;
        // The database refused a row the checks let through (a code another writer stored
        // since they were read, or one it takes as equal to a code written before it): the
        // rows one by one, each checked just before it is written, name it. The failed
        // statement wrote nothing.
        const QString one = head + QStringLiteral(" VALUES ") + marksOf(columns);
        for (const Pending& p : rows) {
            const QString code = p.product.front().toString();
            if (ProductCodes::codeTaken(db_, code)) return {p.index, Refusal::CodeTaken};
            Db::Cached::Run insert(db_, one, kArticulos);
            for (const QVariant& v : p.product) insert.value(v);
            insert.exec();
        }
    }
    Db::Cached::Insert stock(db_, kStockHead, kStockColumns, kAlmacen);
    for (const Pending& p : rows) stock.row(p.stock);
    stock.finish();
    return {};
}

Outcome updateProduct(QSqlDatabase db, const QString& code, qint64 stockRowId, const ProductFields& fields,
                      const std::optional<StockEdit>& stock)
{
    const Columns c = productColumns(fields, Row::Changed);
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
        for (const QString& name : columnNames(c.written)) sets << name + QStringLiteral(" = ?");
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

bool looseUnitsSold(const QString& tipoInstalacion, int modoSeries)
{
    return tipoInstalacion.left(1).toInt() == 0 || modoSeries == 2;
}

double looseUnitPrice(double packagePrice, double unitPrice, std::optional<double> unitsPerPackage)
{
    const bool several = unitsPerPackage && *unitsPerPackage > 1;
    const bool set = unitPrice > 0 && !(several && unitPrice == packagePrice);
    if (set) return unitPrice;
    if (!several) return packagePrice;
    return double(Money::centsOf(packagePrice / *unitsPerPackage)) / 100.0;
}

std::optional<double> unitsPerPackage(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    const QVariant units = Db::scalar(
        db,
        QStringLiteral("SELECT m.cantidad FROM subgrupos s JOIN medidas_ventas m ON m.medida_venta = s.medida_venta "
                       "WHERE s.grupo = ? AND s.subgrupo = ? ORDER BY s.id_subgrupo, m.rid LIMIT 1"),
        {grupo, subgrupo}, QStringLiteral("subgrupos"));
    if (units.isNull() || !(units.toDouble() > 0)) return std::nullopt;
    return units.toDouble();
}

}  // namespace Products

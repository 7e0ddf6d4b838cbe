#include "catalog/product_import.h"

#include "catalog/products.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "stock/quantity_limits.h"
#include "values/values.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ProductImport {

namespace {

QString cell(const QStringList& row, int column) { return column < row.size() ? row.at(column) : QString(); }

const QStringList kCommonNotes{
    QStringLiteral("A todos les pone Stock=0    PV=1   PC=1"),
    QStringLiteral("Copiar solo Codigo y Articulo sin ningún título."),
    QStringLiteral("Basta con copiar solo el Codigo y el Articulo."),
};

// A row that refuses the import: the row's place in the grid, its code and why.
struct RowRefused {
    int row;
    QString code;
    QString reason;
};

[[noreturn]] void refuseRow(int row, const QString& code, const QString& reason)
{
    throw RowRefused{row, code, reason};
}

QString msgRowRefused(int row, const QString& code, const QString& reason)
{
    return QStringLiteral("NO SE GRABO NINGUN PRODUCTO: LA FILA %1 (CODIGO \"%2\") NO SE PUEDE GRABAR. %3")
        .arg(row)
        .arg(code, reason);
}

// A price or stock cell of the sheet: empty is 0; otherwise the whole text must read as
// a number within 0..max.
std::optional<double> sheetNumber(const QString& text, double max)
{
    if (text.trimmed().isEmpty()) return 0.0;
    const std::optional<double> v = wholeNumber(text);
    if (!v || !QuantityLimits::within(*v, max)) return std::nullopt;
    return v;
}

// A price as text, to 15 significant digits (a cell such as 0.30000000000000004 is stored
// as 0.3). The shortest text that reads back as the same number is quick to make and,
// when it has no more than 15 significant digits, reads as the 15-digit text does.
QString numberText(double v)
{
    const QString shortest = QString::number(v, 'g', QLocale::FloatingPointShortest);
    int digits = 0;
    bool leading = true;
    for (const QChar c : shortest) {
        if (c == u'e') break;
        if (!c.isDigit() || (leading && c == u'0')) continue;
        leading = false;
        ++digits;
    }
    return digits <= 15 ? shortest : QString::number(v, 'g', 15);
}

// Whether a row of the import grid lists a product: one of its pasted cells holds more
// than blanks. The grid's empty rows (the paste grid's rows the text did not reach, the
// last row) list nothing.
bool listsProduct(const QStringList& row)
{
    for (int c = ColCode; c < ImportColumns; ++c)
        if (!cell(row, c).trimmed().isEmpty()) return true;
    return false;
}

}  // namespace

const std::vector<WindowRow>& windows()
{
    static const std::vector<WindowRow> rows{
        {.name = Win::mensaj3,
         .rowsBox = QStringLiteral("200"),
         .pasteHeaders = {QStringLiteral(" CODIGO"), QStringLiteral(" NOMBRE"), QStringLiteral(" "),
                          QStringLiteral(" "), QStringLiteral(" ")},
         .importHeaders = {QStringLiteral("Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Codigo"),
                           QStringLiteral("Articulo")},
         .notes = QStringList{QStringLiteral("nro filas, es el nro de productos que se va copiar desde Excel, es "
                                             "preferible poner mas en vez de menos")} +
                  kCommonNotes},
        {.name = Win::mensaj4,
         .rowsBox = QStringLiteral("100"),
         .pasteHeaders = {QStringLiteral(" CODIGO"), QStringLiteral(" PRODUCTO"), QStringLiteral(" OBSERVACION"),
                          QStringLiteral(" P VENTA"), QStringLiteral(" P COSTO"), QStringLiteral(" STOCK")},
         .importHeaders = {QStringLiteral("Grupo"), QStringLiteral("Subgrupo"), QStringLiteral("Codigo"),
                           QStringLiteral("Articulo"), QStringLiteral("OBS"), QStringLiteral("P VENTA"),
                           QStringLiteral("P COSTO"), QStringLiteral("STOCK")},
         .notes = kCommonNotes,
         .takesDetails = true},
    };
    return rows;
}

const WindowRow& windowRow(const WindowName& name)
{
    for (const WindowRow& row : windows())
        if (row.name == name) return row;
    return windows().front();
}

namespace {

// A box's count plus `extra`, rounded half to even, within 0..max.
int boxCount(const QString& box, double extra, int max)
{
    const double v = roundHalfEven(Val(box) + extra);
    if (!std::isfinite(v) || v <= 0) return 0;
    return v >= max ? max : int(v);
}

}  // namespace

QString rowsBoxRefusal(const QString& rowsBox)
{
    if (roundHalfEven(Val(rowsBox)) <= kMaxPasteRows) return {};
    return QStringLiteral("EL CUADRO TOMA A LO MAS %1 FILAS: PEGUE LA LISTA EN PARTES").arg(kMaxPasteRows);
}

GridSize gridSize(const QString& rowsBox, const QString& columnsBox)
{
    // The header row and one column stay whatever the boxes hold.
    return {std::max(boxCount(rowsBox, 1, kMaxPasteRows + 1), 1),
            std::max(boxCount(columnsBox, 1, kMaxPasteColumns), 1)};
}

PasteBlock pasteBlock(const QString& rowsBox, const QString& columnsBox, const GridSize& grid)
{
    const int rows = std::min(boxCount(rowsBox, 0, kMaxPasteRows), std::max(grid.rows - 1, 0));
    const int columns = std::min(boxCount(columnsBox, 0, kMaxPasteColumns - 1), std::max(grid.columns - 1, 0));
    return {rows, columns};
}

QString withoutLeadingLineFeed(const QString& cell) { return cell.startsWith(u'\n') ? cell.mid(1) : cell; }

void formatear(PasteImport::Rows& pasted)
{
    for (int r = 1; r < pasted.size(); ++r)
        if (!pasted[r].isEmpty()) pasted[r][0] = withoutLeadingLineFeed(pasted[r][0]);
}

PasteImport::Rows copyRows(const PasteImport::Rows& pasted, const QString& grupo, const QString& subgrupo)
{
    PasteImport::Rows out;
    out.reserve(pasted.size());
    for (const QStringList& row : pasted) {
        QStringList copied{grupo, subgrupo};
        for (int c = 0; c < kCopiedPasteColumns; ++c) copied << cell(row, c);
        out.append(copied);
    }
    return out;
}

SaveOutcome save(QSqlDatabase db, const WindowRow& window, const PasteImport::Rows& rows)
{
    SaveOutcome out;
    try {
        // BEGIN and the write lock go with the first round trip, which brings back the own
        // store and every check of the list; the rows and the COMMIT go in the second.
        Transaction tx(db, Transaction::Wait::UpToTimeout, Transaction::Begin::WithFirstStatement);
        // Thousands of rows run the same few statements: each is prepared once.
        Db::StatementCache cache(db);
        // Every code listed is looked up at once, and every category and sub-category pair
        // named once.
        QStringList codes;
        QList<std::pair<QString, QString>> categories;
        QSet<std::pair<QString, QString>> named;
        for (const QStringList& row : rows) {
            if (!listsProduct(row)) continue;
            if (const QString code = cell(row, ColCode).trimmed(); !code.isEmpty()) codes << code;
            const std::pair<QString, QString> category{cell(row, ColGroup), cell(row, ColSubgroup)};
            if (!named.contains(category)) {
                named.insert(category);
                categories << category;
            }
        }
        Products::NewProducts added(db);
        added.expect(codes, categories);
        // Imported stock goes into this installation's own store, where its browsers,
        // picker and sales look for it (the store StockLists::ownStore names), read with
        // the checks.
        Db::Cached::Ahead own(
            db, QStringLiteral("SELECT cod_local FROM locales WHERE predefinido <> 0 ORDER BY rid LIMIT 1"), {},
            QStringLiteral("locales"));
        const QVariant store = own.scalar();
        if (!store.isValid()) {
            out.fail(msgNoOwnStore());
            return out;
        }
        added.intoStore(store.toString());
        // the grid row of each product given to `added`, in order
        std::vector<int> addedRows;
        addedRows.reserve(size_t(codes.size()));
        const auto refuseAdded = [&](const Products::NewProducts::Refused& r) {
            if (r.why == Products::Refusal::None) return;
            const int gridRow = addedRows[size_t(r.index)];
            const QStringList& row = rows.at(gridRow - 1);
            const QString code = cell(row, ColCode).trimmed();
            switch (r.why) {
            case Products::Refusal::None:
                break;
            case Products::Refusal::CodeTaken:
                refuseRow(gridRow, code, QStringLiteral("EL CODIGO YA EXISTE EN EL INVENTARIO."));
            case Products::Refusal::NoSubcategory:
                refuseRow(gridRow, code,
                          QStringLiteral("EL SUBGRUPO \"%1\" NO ES DEL GRUPO \"%2\".")
                              .arg(cell(row, ColSubgroup), cell(row, ColGroup)));
            case Products::Refusal::Invalid:
                refuseRow(gridRow, code, Products::msgRefusedShort());
            }
        };
        // code, as the code column compares it -> the grid row that lists it first
        QHash<QString, int> listedAt;
        listedAt.reserve(rows.size());
        try {
            for (int i = 0; i < rows.size(); ++i) {
                const QStringList& row = rows.at(i);
                const int gridRow = i + 1;
                if (!listsProduct(row)) continue;
                const QString code = cell(row, ColCode).trimmed();
                const QString name = cell(row, ColName).trimmed();
                if (code.isEmpty()) refuseRow(gridRow, code, QStringLiteral("FALTA EL CODIGO."));
                if (name.isEmpty()) refuseRow(gridRow, code, QStringLiteral("FALTA EL NOMBRE."));
                const QString key = Db::nocaseKey(code);
                if (const auto earlier = listedAt.constFind(key); earlier != listedAt.constEnd())
                    refuseRow(gridRow, code, QStringLiteral("EL CODIGO YA ESTA EN LA FILA %1.").arg(*earlier));
                listedAt.insert(key, gridRow);

                Products::ProductFields f;
                f.id_articulo = code;
                f.articulo = name;
                f.stock_min = QStringLiteral("1");
                f.mostrar = QStringLiteral("1");
                f.marca = QStringLiteral("-");
                f.igv = 0;
                f.grupo = cell(row, ColGroup);
                f.subgrupo = cell(row, ColSubgroup);
                double stock = 0;
                if (window.takesDetails) {
                    const auto sale = sheetNumber(cell(row, ColSalePrice), QuantityLimits::kMaxAmount);
                    if (!sale)
                        refuseRow(gridRow, code,
                                  QuantityLimits::msgOutOfRange(QStringLiteral("EL PRECIO DE VENTA"),
                                                                QuantityLimits::kMaxAmount));
                    const auto cost = sheetNumber(cell(row, ColCostPrice), QuantityLimits::kMaxAmount);
                    if (!cost)
                        refuseRow(gridRow, code,
                                  QuantityLimits::msgOutOfRange(QStringLiteral("EL PRECIO DE COSTO"),
                                                                QuantityLimits::kMaxAmount));
                    const auto packages = sheetNumber(cell(row, ColStock), QuantityLimits::kMaxCount);
                    if (!packages)
                        refuseRow(gridRow, code,
                                  QuantityLimits::msgOutOfRange(QStringLiteral("EL STOCK"),
                                                                QuantityLimits::kMaxCount));
                    f.descripcion = cell(row, ColRemark);
                    f.PV = f.PV_unidad = numberText(*sale);
                    f.PC = numberText(*cost);
                    stock = *packages;
                } else {
                    f.PV = f.PV_unidad = f.PC = QStringLiteral("1");
                }
                addedRows.push_back(gridRow);
                refuseAdded(added.add(f, stock));
                ++out.productsAdded;
            }
            refuseAdded(added.finish());
        } catch (const RowRefused&) {
            // A row added before the refused one may yet be refused when it is written: the
            // first refused row is the one named.
            refuseAdded(added.finish());
            throw;
        }
        if (out.productsAdded == 0) {
            out.fail(msgNothingListed());
            return out;
        }
        tx.commit();
    } catch (const RowRefused& refused) {
        SaveOutcome failed;
        failed.fail(msgRowRefused(refused.row, refused.code, refused.reason));
        failed.failedRow = refused.row;
        failed.failedCode = refused.code;
        return failed;
    } catch (const DbError& e) {
        SaveOutcome failed;
        failed.failSave(e, QStringLiteral("la importacion de productos"));
        return failed;
    }
    out.notice(msgSaved());
    return out;
}

Catalogue::DeleteOutcome deleteListed(QSqlDatabase db, const PasteImport::Rows& rows)
{
    Catalogue::DeleteOutcome out;
    try {
        Transaction tx(db);
        for (const QStringList& row : rows) {
            // The rows a save writes: a code and a name.
            const QString code = cell(row, ColCode).trimmed();
            if (code.isEmpty() || cell(row, ColName).trimmed().isEmpty()) continue;
            const Catalogue::DeleteOutcome one = Catalogue::deleteProduct(db, code);
            if (!one.ok) {
                Catalogue::DeleteOutcome failed;
                failed.ok = false;
                failed.messages = one.messages;
                return failed;
            }
            out.products += one.products;
            out.stockRows += one.stockRows;
        }
        tx.commit();
    } catch (const DbError& e) {
        Catalogue::DeleteOutcome failed;
        failed.failSave(e, QStringLiteral("la eliminacion de los productos listados"));
        return failed;
    }
    out.notice(msgDeleted());
    return out;
}

QString msgChooseSubgroup() { return QStringLiteral("Debe escojer un subgrupo"); }
QString msgSaved() { return QStringLiteral("LOS DATOS HAN sido grabados"); }
QString msgNothingListed() { return QStringLiteral("NO HAY PRODUCTOS EN LA LISTA: NO SE GRABO NADA"); }
QString msgDeleted() { return QStringLiteral("LOS registros HAN sido eliminados"); }
QString askDelete()
{
    return QStringLiteral("Esto borrará todos los artículos del inventario, realmente desea borrar?");
}
QString deleteTitle() { return QStringLiteral("ADVERTENCIA"); }
QString msgNoOwnStore()
{
    return QStringLiteral("Esta instalacion no tiene un local predefinido: no se grabo ningun producto");
}

}  // namespace ProductImport

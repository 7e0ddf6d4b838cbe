#include "catalog/paste_import.h"

#include "catalog/categories.h"
#include "catalog/products.h"
#include "stock/quantity_limits.h"
#include "stock/stock_lists.h"
#include "values/values.h"

#include <algorithm>
#include <optional>

namespace PasteImport {

namespace {

const QString kGroup = QStringLiteral("SUMINISTROS");

QString cell(const QStringList& row, int column) { return column < row.size() ? row.at(column) : QString(); }

// A row that cannot be written ends the import; the transaction then leaves nothing.
struct RowRefused {
    QStringList messages;
};

void require(const Outcome& step)
{
    if (!step.ok) throw RowRefused{step.messages};
}

using QuantityLimits::kMaxAmount;
using QuantityLimits::kMaxCount;
using QuantityLimits::msgOutOfRange;

// A number typed in a cell, within 0..`max`; nothing when it is out of that range.
// `fallback` stands for an empty cell or one that is no number.
std::optional<double> bounded(const QString& text, double max, double fallback)
{
    const double v = text.trimmed().isEmpty() || !isNumeric(text) ? fallback : Val(text);
    if (!QuantityLimits::within(v, max)) return std::nullopt;
    return v;
}

// A count or amount of a row, refused when it is out of range.
double rowValue(const QStringList& row, int column, const QString& what, double max, double fallback)
{
    const std::optional<double> v = bounded(cell(row, column), max, fallback);
    if (!v) throw RowRefused{{msgOutOfRange(what, max)}};
    return *v;
}

// The units of a new sub-group: each table's unit of that name and size, created with
// the table's next code when it has none.
QString unitCode(QSqlDatabase db, Categories::Lookup kind, const QString& name, double perPackage, int& added)
{
    if (auto found = Categories::findUnit(db, kind, name, perPackage)) return *found;
    const auto made = Categories::addLookup(
        db, kind, {Categories::nextUnitCode(db, kind), name, QString::number(perPackage, 'g', 15)});
    require(made);
    ++added;
    return made.code;
}

// The sub-group of a run of rows, decided by the run's first row; one already stored
// under the group is kept as it is.
void ensureSubgroup(QSqlDatabase db, const QStringList& row, ImportOutcome& out)
{
    const QString name = cell(row, ColSubgrupo);
    if (Categories::findSubcategory(db, kGroup, name)) return;
    // The browsers list products under their group: without it the imported products
    // could not be found.
    if (!Categories::findCategory(db, kGroup)) require(Categories::addCategory(db, {kGroup, {}}));
    const QString unitName = cell(row, ColUnit);
    const double perPackage = rowValue(row, ColPerPackage, QStringLiteral("LA CANTIDAD POR PAQUETE"), kMaxCount,
                                       Val(cell(row, ColPerPackage)));
    Categories::Subcategory s;
    s.grupo = kGroup;
    s.subgrupo = name;
    s.moneda_compra = s.moneda_venta = currencyWord(cell(row, ColCurrency));
    s.medida_venta = unitCode(db, Categories::Lookup::SaleUnits, unitName, perPackage, out.unitsAdded);
    s.medida_compra = unitCode(db, Categories::Lookup::PurchaseUnits, unitName, perPackage, out.unitsAdded);
    require(Categories::addSubcategory(db, s));
    ++out.subgroupsAdded;
}

Products::ProductFields productOf(const QStringList& row, double stockMin)
{
    Products::ProductFields f;
    f.id_articulo = cell(row, ColCode).trimmed();
    f.articulo = cell(row, ColName).trimmed();
    f.PC = QStringLiteral("0");
    // An empty price is 0; a price that is no number is left empty.
    const QString price = cell(row, ColPrice);
    if (!price.trimmed().isEmpty() && isNumeric(price))
        rowValue(row, ColPrice, QStringLiteral("EL PRECIO"), kMaxAmount, 0);
    f.PV = price.trimmed().isEmpty() ? QStringLiteral("0") : isNumeric(price) ? price : QString();
    f.PV_unidad = QStringLiteral("1");
    f.stock_min = QString::number(stockMin, 'g', 15);
    f.stock_max = QStringLiteral("10");
    f.grupo = kGroup;
    f.subgrupo = cell(row, ColSubgrupo);
    return f;
}

QString msgRowNotSaved(int rowNumber, const QString& code)
{
    return QStringLiteral("NO SE GRABO NINGUNA FILA: REVISE LA FILA %1 (CODIGO \"%2\")").arg(rowNumber).arg(code);
}

}  // namespace

Rows parse(const QString& text)
{
    Rows out;
    if (text.isEmpty()) return out;
    QStringList line;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto endsCell = [&](qsizetype at) {
        return at >= n || text[at] == u'\t' || text[at] == u'\r' || text[at] == u'\n';
    };
    while (i <= n) {
        QString value;
        bool quoted = false;
        if (i < n && text[i] == u'"') {
            // A quoted cell runs to the quote that is followed by the cell's end.
            QString inner;
            for (qsizetype j = i + 1; j < n; ++j) {
                if (text[j] != u'"') {
                    inner += text[j];
                    continue;
                }
                if (j + 1 < n && text[j + 1] == u'"') {
                    inner += u'"';
                    ++j;
                    continue;
                }
                if (endsCell(j + 1)) {
                    value = inner;
                    quoted = true;
                    i = j + 1;
                }
                break;
            }
        }
        if (!quoted) {
            qsizetype j = i;
            while (!endsCell(j)) ++j;
            value = text.mid(i, j - i);
            i = j;
        }
        line << value;
        if (i >= n) {
            out.append(line);
            break;
        }
        if (text[i] == u'\t') {
            ++i;
            continue;
        }
        // A line end: CR LF, or a lone CR or LF.
        i += (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
        out.append(line);
        line.clear();
        if (i >= n) break;
    }
    return out;
}

Rows spread(const QString& text, int rows, int lastColumn)
{
    if (rows <= 0 || lastColumn < 0) return {};
    Rows out = parse(text);
    if (out.size() > rows) out.resize(rows);
    for (QStringList& line : out)
        if (line.size() > lastColumn + 1) line = line.mid(0, lastColumn + 1);
    return out;
}

Paste paste(const QString& text, int rows, int lastColumn)
{
    Paste out;
    out.rows = parse(text);
    if (out.rows.size() > std::max(rows, 0)) {
        out.fail(msgTooManyLines(int(out.rows.size()), std::max(rows, 0)));
        out.rows.clear();
        return out;
    }
    for (QStringList& line : out.rows)
        if (line.size() > lastColumn + 1) line = line.mid(0, std::max(lastColumn + 1, 0));
    out.notice(msgPasted(int(out.rows.size())));
    return out;
}

QString currencyWord(const QString& cell)
{
    if (cell == QLatin1String("US$")) return QStringLiteral("Dolares");
    if (cell == QLatin1String("S/.")) return QStringLiteral("Soles");
    return QStringLiteral(" ");
}

bool isProductRow(const QStringList& row)
{
    const QString first = cell(row, ColSubgrupo);
    return !first.isEmpty() && first != QLatin1String("LINEA");
}

QString msgDone() { return QStringLiteral("operacion completada"); }
QString msgPasted(int lines)
{
    return lines == 1 ? QStringLiteral("operacion completada: 1 fila pegada")
                      : QStringLiteral("operacion completada: %1 filas pegadas").arg(lines);
}
QString msgTooManyLines(int lines, int rows)
{
    return QStringLiteral("LO COPIADO TIENE %1 FILAS Y EL CUADRO SOLO %2: NO SE PEGO NINGUNA. AUMENTE \"nro filas\", "
                          "PULSE \"Aceptar\" Y PEGUE DE NUEVO")
        .arg(lines)
        .arg(rows);
}
QString msgNoOwnStore()
{
    return QStringLiteral("Esta instalacion no tiene un local predefinido: no se grabo ninguna fila");
}

ImportOutcome save(QSqlDatabase db, const Rows& rows, const QString& stockMinText)
{
    ImportOutcome out;
    const std::optional<double> stockMin = bounded(stockMinText, kMaxCount, Val(stockMinText));
    if (!stockMin) {
        out.fail(msgOutOfRange(QStringLiteral("EL STOCK MINIMO"), kMaxCount));
        return out;
    }
    int rowAt = 0;
    QString code;
    try {
        Transaction tx(db);
        // New products go into this installation's own store, where the browsers, the
        // picker and the room sales look for them.
        const std::optional<QString> store = StockLists::ownStore(db);
        if (!store) {
            out.fail(msgNoOwnStore());
            return out;
        }
        QString previousSubgroup;
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList& row = rows.at(i);
            rowAt = i + 1;
            if (!isProductRow(row)) continue;
            code = cell(row, ColCode).trimmed();
            if (code.isEmpty() || cell(row, ColName).trimmed().isEmpty())
                throw RowRefused{{Products::msgRefused()}};
            if (cell(row, ColSubgrupo) != previousSubgroup) {
                previousSubgroup = cell(row, ColSubgrupo);
                ensureSubgroup(db, row, out);
            }
            if (Products::exists(db, code)) {
                ++out.productsExisting;
                continue;
            }
            const double stock = rowValue(row, ColStock, QStringLiteral("EL STOCK"), kMaxCount, 0);
            require(Products::insertProduct(db, productOf(row, *stockMin), stock, *store, false));
            ++out.productsAdded;
        }
        tx.commit();
    } catch (const RowRefused& refused) {
        ImportOutcome failed;
        failed.ok = false;
        failed.messages = refused.messages.isEmpty() ? QStringList{Products::msgRefused()} : refused.messages;
        failed.notice(msgRowNotSaved(rowAt, code));
        return failed;
    } catch (const DbError& e) {
        ImportOutcome failed;
        failed.failSave(e, QStringLiteral("la importacion de productos"));
        return failed;
    }
    out.notice(msgDone());
    out.notice(QStringLiteral("FILAS TRASLADADAS: %1 PRODUCTOS NUEVOS, %2 YA ESTABAN REGISTRADOS")
                   .arg(out.productsAdded)
                   .arg(out.productsExisting));
    return out;
}

}  // namespace PasteImport

#pragma once
// The stock listings: the queries behind the stock per store, the valued stock and the
// catalogue listing, their sort, the valuation with its totals and net profit, and the
// in-place corrections of their editing grids. No widgets: the listing windows show
// what these answer.
#include "base/outcome.h"
#include "data/db.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>
#include <vector>

namespace StockLists {

// A listing's query without its ordering: the view, its columns (empty: every one),
// the condition and the values bound to its "?".
struct Query {
    QString view;
    QStringList columns = {};
    QString where = {};
    QVariantList params = {};
};

// What a listing read: its column names and every row as the texts a grid shows.
struct Table {
    QStringList columns;
    QList<QStringList> rows;
};

// Reads `query` ordered by `orderBy` (empty: the query's own order). Throws DbError.
Table read(QSqlDatabase db, const Query& query, const QString& orderBy = {});
// The text a grid shows for a stored value (numbers without trailing zeros).
QString cellText(const QVariant& value);

// Sorts rows ascending by one column: two numbers by value, anything else as text,
// without regard to case; numbers come before text. Rows keep their order otherwise.
void sortRows(QList<QStringList>& rows, int column);

// --- Stock per store (one row per stock row) ---

Query storeRows(const QString& codLocal);
// Rows of a store whose name / code begins with the typed text.
Query storeRowsByName(const QString& codLocal, const QString& articulo);
Query storeRowsByCode(const QString& codLocal, const QString& idArticulo);
// Rows of every store holding less than their product's minimum stock.
Query belowMinimum();
// The same, only the category, sub-category, name and stock columns.
Query belowMinimumShort();
Query stores();
Query subcategories();
// The code of the store this installation marks as its own (the first such row of
// `locales`), where new and imported stock goes; nothing when none is marked.
std::optional<QString> ownStore(QSqlDatabase db);

// A column's width (twips) and heading after a search; an empty heading keeps the
// column's own.
struct ColumnLook {
    int column;
    int width;
    QString heading = {};
};
const std::vector<ColumnLook>& storeListLook();

QString msgNoProduct();   // "Debe escribir un producto"
QString msgNoCode();      // "Debe escribir un codigo"
QString msgNotAllowed();  // "operacion no permitida"

// --- Valued stock ---

Query valuedAll();
Query valuedBySubcategory(const QString& subgrupo);
Query valuedByCategory(const QString& grupo);
QStringList subcategoryNames(QSqlDatabase db);
QStringList categoryNames(QSqlDatabase db);

// The valuation of the rows of a valued listing (the catalogue's columns: 4 stock,
// 5 minimum stock, 6 purchase price, 9 purchase currency, 10 sale price, 11 sale
// currency).
struct Valuation {
    static QStringList headings();  // the three computed columns' headings
    QList<QStringList> computed;    // per row: purchase value, sale value, profit
    double compra = 0;              // totals, rounded to the cent
    double venta = 0;
    double minimo = 0;
    QString textCompra;  // the totals as the boxes show them
    QString textVenta;
    QString textGanancia;
    QString textMinimo;
};
// Each price whose own currency reads "Dolares" (any case) is converted with
// `tipoCambio`; an empty or non-numeric cell counts as 0.
Valuation value(const QList<QStringList>& rows, double tipoCambio);

// The net profit from the gross profit `t4` and the purchase value `t10` after the
// sales tax (rate `igv`, contained in the profit) and the income tax (rate `renta`,
// on the purchases). A rate of IGV that leaves nothing to divide by is refused.
struct NetProfit : Outcome {
    QString igvAmount;    // T2
    QString rentaAmount;  // T3
    QString net;          // T5
};
NetProfit netProfit(const QString& t4, const QString& t10, const QString& igv, const QString& renta);
QString msgBadIgv();

// --- The catalogue listing ---

// Rows whose compared column holds the typed text anywhere.
enum class Search { Code, Name, Subcategory, Category };
Query catalogueSearch(Search by, const QString& text);
Query catalogueAll();
Query categoryView(const QString& grupo);  // the category view of one category
Query chosenCategory(const QString& grupo);
Query newestFirst();
Query advancedEdit();
QString catalogueOrder();  // grupo, subgrupo, articulo
QString newestOrder();     // orden descending
QString stockOrder();      // stock_actual descending

// --- Editing grids ---

// A listing edited in place; the view's key columns are read hidden, to find the row
// each change is written to.
struct EditSource {
    Query query;
    QString orderBy = {};
    // Only the stock columns of its stock rows can be changed (every other column shown
    // read-only), each change a correction with its movement row: the stock-by-location
    // listings, whose views' other columns belong to the product.
    bool stockColumnsOnly = false;
};
// The current store's rows whose name begins with the typed text.
EditSource storeEdit(const QString& codLocal, const QString& articulo);
EditSource subcategoryEdit();
// A stock listing (almacen1, almacen_artic, articulos3: views keyed by product, store and
// use) edited in its stock columns only.
EditSource stockEdit(const Query& listing, const QString& orderBy = {});

bool mayEdit(int nivelUsuario);
QString msgEditLevel();
QString msgNotNumber(const QString& column);

// The rows of an editing grid; a changed row is written with writeRow when the user
// leaves it.
class EditModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EditModel(QObject* parent = nullptr);
    // Reads the rows; throws DbError.
    void open(QSqlDatabase db, const EditSource& source);
    const EditSource& source() const { return source_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Heads every column by its name: `headingOf` answers the heading of a name; a
    // refused cell is named by its heading too.
    void headColumns(QString (*heading)(const QString& column));
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Whether the view writes the column back to its tables: only those columns can
    // be changed.
    bool isWritable(int column) const;
    bool isPending(int row) const;
    int pendingRow() const;
    // Writes the row's changes in one transaction: a change of any stock column of a
    // stock row (packages, loose units, places, damaged goods, in transit) is a stock
    // correction with its movement row. Numbers are checked and kept within
    // QuantityLimits. Refused (changes kept) with the reason.
    Outcome submitRow(QSqlDatabase db, int row, int nivelUsuario, const QString& usuario);
    void revertRow(int row);

private:
    struct Row {
        QVariantList keys;
        QVariantList values;
        QVariantList typed;  // what the user typed, invalid where unchanged
    };
    QString headingOf(int column) const;

    EditSource source_;
    std::vector<Row> rows_;
    QString (*headingOf_)(const QString& column) = nullptr;
};

}  // namespace StockLists

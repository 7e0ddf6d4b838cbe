#pragma once
// The product record (`articulos`) with its stock rows (`almacen`): reading a product by
// its code, storing a new product with its first stock row, changing a product, giving it
// a stock row in another store, the brand and model lists, and the sale price the card
// proposes from the cost. No widgets: the product card, the paste import and the browser's
// cascades call these directly.
//
// Every write runs in one Transaction on the connection it is given (a caller holding a
// Transaction on it gets a savepoint of its own unit of work). What a save decides on is
// read inside that transaction. A refusal is reported in the Outcome before anything is
// written; a database failure is caught, rolls everything back and is reported through
// the Outcome too (`ok` false, details in the error log).
#include "base/outcome.h"
#include "catalog/product_codes.h"
#include "data/statement_cache.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <utility>
#include <vector>

namespace Products {

// The words the card shows.
QString msgRefused();          // "NO ESTA PERMITIDO REALIZAR ESTA ACCION, EL CODIGO PUEDE ESTAR REPETIDO"
QString msgRefusedShort();     // "NO ESTA PERMITIDO REALIZAR ESTA ACCION" (the earlier card)
QString msgSaved();            // "DATO GRABADO"
QString msgCopied();           // "operacion realizada"
QString msgAlreadyInStore();   // the product already has a stock row in the chosen store
QString msgNoProductToCopy();  // the code on the card has no product row yet
QString msgNoSubcategory();    // the category or sub-category to file a new product under is gone

// A product row as stored. Number columns are given as the text the database holds
// (empty when NULL), so a card shows them as they are.
struct Product {
    QString id_articulo;
    QString grupo;
    QString subgrupo;
    QString articulo;
    QString PC;
    QString stock_max;
    QString PV;
    QString PV_unidad;
    QString stock_min;
    QString descripcion;  // as stored, with its trailing blank
    QString observacion;
    QString mostrar;
    QString marca;
    QString modelo;
    int igv = 0;
    QString PV1;
    QString PV2;
};

// The product whose code equals `code` (compared with `=`, never as a pattern), or
// nothing when there is none.
std::optional<Product> find(QSqlDatabase db, const QString& code);
bool exists(QSqlDatabase db, const QString& code);

// A stock row of a product: its storage number and what the card shows of it.
struct StockRow {
    qint64 id_almacen = 0;
    QString cod_local;
    QString cod_u;
    QString stock_actual;  // text of the stored number, empty when NULL
};
// The product's first stock row by key (StockRow::firstOf: the lowest store, then use),
// whatever order the rows were stored in; nothing when it has none.
std::optional<StockRow> firstStockRow(QSqlDatabase db, const QString& code);

// What a card hands over to be written. Number columns come as typed text: a text that
// does not read wholly as a number (blanks around it allowed) is refused like the
// database refuses it; an empty text stores NULL. Optional fields that are empty are
// not written (a new row keeps the column's default, a modified row keeps its value).
struct ProductFields {
    QString id_articulo;
    QString articulo;
    QString PC;
    QString PV;
    QString PV_unidad;
    QString stock_min;
    bool stockMinAsValue = false;  // store the number read from the start of the text
    QString descripcion;           // stored followed by one blank
    std::optional<QString> stock_max;
    std::optional<QString> mostrar;
    std::optional<QString> marca;
    std::optional<QString> modelo;
    std::optional<int> igv;
    std::optional<QString> observacion;
    std::optional<QString> PV1;
    std::optional<QString> PV2;
    QString grupo;
    QString subgrupo;
};

// A new product and its one stock row, in one transaction: the row of `articulos`, then
// the stock row (store `codLocal`, use 1, `stockActual` packages, 0 loose units, location
// " ", the product's category and sub-category), then, when `advanceCounter` is set, the
// product counter of `datos_generales` grows by 1. An existing code is refused with
// `refusal` and nothing is written. The sub-category (with its category) is read inside
// the save: one that another PC renamed or deleted meanwhile is refused with
// msgNoSubcategory(), so no product is filed under a name that no longer exists.
Outcome insertProduct(QSqlDatabase db, const ProductFields& fields, double stockActual, const QString& codLocal,
                      bool advanceCounter, const QString& refusal = msgRefused());

// Why a new product was not written.
enum class Refusal { None, CodeTaken, NoSubcategory, Invalid };

// New products, each with its one stock row as insertProduct writes them, written inside
// the caller's open transaction without one of their own (an import writes thousands in
// one), refused as insertProduct refuses one; the counter is not touched. What decides the
// refusals (the codes taken, the categories stored) is read for the whole list at once and
// sent ahead, and the rows are written with the statements of many rows
// (data/statement_batch.h) sent with the next round trip: on the server an import waits on
// the network the same few times whatever its number of products. Throws DbError.
class NewProducts {
public:
    explicit NewProducts(QSqlDatabase db);
    NewProducts(const NewProducts&) = delete;
    NewProducts& operator=(const NewProducts&) = delete;

    // Sends ahead (Db::Cached::Ahead) the reads of whether each of `codes` (the codes about to
    // be added) is taken and whether each pair of `categories` (category and sub-category) is
    // stored; they come back with the connection's next round trip, for add() to decide on.
    // A code or a pair add() was not told of reads alone.
    void expect(const QStringList& codes, const QList<std::pair<QString, QString>>& categories);
    // The stock rows go to store `codLocal`; before the first add().
    void intoStore(const QString& codLocal) { codLocal_ = codLocal; }

    // A refused product: which one (the products given to add(), counted from 0) and why.
    struct Refused {
        int index = -1;
        Refusal why = Refusal::None;
    };
    // Adds a product, to be written with the next hundred or at finish(). Tells what was
    // refused: mostly this product, which is then not written; seldom one added before it,
    // whose code the database found stored when its rows were sent. After a refusal the
    // caller adds nothing more and rolls its transaction back.
    Refused add(const ProductFields& fields, double stockActual);
    // Writes the products added and not yet written; a refusal as add() tells it.
    Refused finish();

private:
    struct Pending {
        int index;
        QVariantList product;
        QVariantList stock;
    };
    Refused send();

    // The answers expect() sent for, taken at the first add().
    void takeExpected();

    QSqlDatabase db_;
    QString codLocal_;
    std::optional<ProductCodes::CodesTakenAhead> codesAhead_;
    std::vector<std::pair<std::pair<QString, QString>, Db::Cached::Ahead>> categoriesAhead_;
    QHash<QString, bool> known_;                              // code -> taken, as expect() read it
    // On a server, the codes listed so far as its case-blind text compares them: Ñ and ñ are one
    // letter there, where the list's own check of repeated codes folds A to Z only.
    QSet<QString> listedFolded_;
    QHash<std::pair<QString, QString>, bool> categories_;     // category and sub-category -> stored
    std::vector<Pending> pending_;
    quint32 written_ = 0;  // the columns the pending products write
    int added_ = 0;
};

// A count of whole packages typed over the one the card opened with, by this user.
struct StockEdit {
    double stockActual = 0;
    int nivelUsuario = 0;
    QString usuario;
};

// Changes the product `code` (as the card opened it), in one transaction. The code itself
// never changes (fields.id_articulo is not used), so no stock row is left under a code that
// no longer exists; nor do its category and sub-category (fields.grupo and fields.subgrupo
// are not used: a product keeps where it is filed, and moving it is another action's).
// The stock is written only when `stock` is given: then only a level-1 user may, the count
// must be in range (Catalogue::stockCountInRange), and the stock row `stockRowId` takes it
// as a stock correction does (the change from the stock read inside the save is logged as
// one movement). Without it no stock is written, so what other PCs sold or corrected since
// the card opened stays. The product's other stock rows are not touched. A product or stock
// row that is gone is refused with msgRefused(); any refusal writes nothing.
Outcome updateProduct(QSqlDatabase db, const QString& code, qint64 stockRowId, const ProductFields& fields,
                      const std::optional<StockEdit>& stock = std::nullopt);

// Gives the product `code` a stock row in store `codLocal`, use 1, with `stockActual`
// packages, 0 loose units and location " ". Refused when the code has no product row
// (msgNoProductToCopy) or the product already has a row there (msgAlreadyInStore).
// The product counter is not touched. On success the notice is msgCopied().
Outcome copyToStore(QSqlDatabase db, const QString& code, const QString& codLocal, double stockActual,
                    const QString& grupo, const QString& subgrupo);

// The stores a copy may go to: code and name of every row of `locales`, by code.
struct Store {
    QString cod_local;
    QString local;
};
QList<Store> stores(QSqlDatabase db);

// The brand list (`marca` of every row of `marcas`) and the model list (`modelo` of every
// row of `modelos`), in stored order; an empty value gives an empty item.
QStringList brands(QSqlDatabase db);
QStringList models(QSqlDatabase db);

// The sale price proposed from a cost by the sub-category's formula, or nothing when the
// formula is off. The cost is read from the start of `costText` (Val); a cost bought in
// dollars and sold in soles is converted with the day's exchange rate `tipoCambio`; the
// increment is the base times `formula` / 100.
struct PriceRule {
    QString moneda_compra;  // "Soles" or "Dolares", any letter case
    QString moneda_venta;
    bool con_formula = false;
    double formula = 0;
};
std::optional<double> proposedSalePrice(const QString& costText, const PriceRule& rule, double tipoCambio);
// The text the card shows for a proposed price: plain decimal, "." as the point, at most
// 15 significant digits, no trailing zeros ("13", "27.16875").
QString priceText(double value);

// Loose units are sold wherever the sales window offers "Por Unidades": in a hotel
// installation (tipo_instalacion "0") and in a shop whose param.txt line 4 is 2
// (modo_series).
bool looseUnitsSold(const QString& tipoInstalacion, int modoSeries);
// The price one loose unit sells at: the price set for a unit (PV_unidad), else the
// package's price over the units in a package, to the cent; with no units known, or one a
// package, the package's price. A unit price equal to the package's price on a package
// of more units is the package's price copied into it, never a price set for one unit.
double looseUnitPrice(double packagePrice, double unitPrice, std::optional<double> unitsPerPackage);
// The loose units in one package of the sub-category's sale unit; none when it names no
// unit of more than nothing. Throws DbError.
std::optional<double> unitsPerPackage(QSqlDatabase db, const QString& grupo, const QString& subgrupo);

}  // namespace Products

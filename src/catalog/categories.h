#pragma once
// The records the catalogue files its products under: categories (`grupos`) and their
// sub-categories (`subgrupos`), and the short lookup tables of units of measure
// (`medidas_ventas`, `medidas_compras`), stores (`locales`) and stock uses (`usos`).
// No widgets: the category editor, the units editor, the catalogue browser and the
// paste import call these.
//
// Every write runs in its own Transaction on the connection it is given, so a caller
// that already holds one gets it as a savepoint of its own unit of work; what a write
// decides on is read inside it. A write refused by a check says why in its Outcome
// (`ok` false, nothing written); a database failure throws DbError and leaves nothing
// of the write behind.
#include "base/outcome.h"
#include "data/db.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace Categories {

// ---- categories and sub-categories -------------------------------------------------

struct Category {
    QString grupo;         // the code, by which products and sub-categories refer to it
    QString descripcion1;  // empty when none is stored
};

struct Subcategory {
    QString grupo;  // its category
    QString subgrupo;
    QString moneda_compra = QStringLiteral("Soles");  // "Soles" or "Dolares"
    QString moneda_venta = QStringLiteral("Soles");
    QString medida_compra = QStringLiteral("01");  // unit codes (medidas_compras / medidas_ventas)
    QString medida_venta = QStringLiteral("01");
    QString descripcion2;
    // The sale-price formula: con_formula 1 and the percentage over the purchase price,
    // or both empty (invalid QVariant) when the sub-category has none.
    QVariant con_formula;
    QVariant formula;
    // Read only: the names of the two units, as the sub-category list joins them
    // (empty when the code names no unit).
    QString medida_compra_nombre;
    QString medida_venta_nombre;
};

// The words of the category records' refusals.
QString msgRepeatedCode();  // "NO ESTA PERMITIDO REALIZAR ESTA ACCION, EL CODIGO PUEDE ESTAR REPETIDO"
QString msgEmptyCode();     // a blank code
QString msgNotFound();      // "no hay un elemento valido": the record to change is not stored

// Every category code, in stored order.
QStringList categoryNames(QSqlDatabase db);
// The sub-category codes of one category, by code.
QStringList subcategoryNames(QSqlDatabase db, const QString& grupo);

// The first category row with this code; nothing when there is none.
std::optional<Category> findCategory(QSqlDatabase db, const QString& grupo);
// The first sub-category row of this category with this code, with its units' names;
// nothing when there is none. A sub-category is always named by the pair: two
// categories may hold sub-categories of the same name.
std::optional<Subcategory> findSubcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo);

// Adds a category. Refused: a blank code, or a code another category has.
Outcome addCategory(QSqlDatabase db, const Category& c);
// Writes the category stored as `oldGrupo` (code and description). When the code
// changes (letter case counts), the products, their stock rows and the sub-categories
// of the old code take the new one in the same transaction. Refused: a blank code, a
// code another category has, or no category stored as `oldGrupo`.
Outcome updateCategory(QSqlDatabase db, const QString& oldGrupo, const Category& c);

// Adds a sub-category under s.grupo. Refused: no category given (msgNotFound), a blank
// code, or a sub-category of that code already in that category.
Outcome addSubcategory(QSqlDatabase db, const Subcategory& s);
// Writes the sub-category stored as the pair (oldGrupo, oldSubgrupo): every column but
// the unit names, formula included. When the code changes (letter case counts), the
// products of that pair and their stock rows take the new code in the same transaction;
// a sub-category of the same name in another category is left alone. Refused: a blank
// code, a code another sub-category of the category has, or no such pair stored.
Outcome updateSubcategory(QSqlDatabase db, const QString& oldGrupo, const QString& oldSubgrupo, const Subcategory& s);

// ---- units of measure, stores and uses ------------------------------------------

// The four lookup tables; the numbers are the units editor's modes.
enum class Lookup { SaleUnits = 1, PurchaseUnits = 2, Stores = 3, Uses = 4 };

// The lookup table of a mode number (1 to 4); nothing for any other.
std::optional<Lookup> lookupOfMode(int mode);
QString tableOf(Lookup kind);       // "medidas_ventas", "medidas_compras", "locales", "usos"
QString codeColumnOf(Lookup kind);  // "medida_venta", "medida_compra", "cod_local", "cod_u"

// One row: its code, its name (`descripcion`, `local`, `uso`) and its third column
// (`cantidad` as text for units, `direcc` for stores, empty for uses).
struct LookupRow {
    QString code;
    QString name;
    QString third;
};

// The columns a list shows, in table order (the code first), and its rows. Stores and
// uses whose code reads as 0 are not listed.
QStringList lookupHeaders(Lookup kind);
std::vector<LookupRow> listLookup(QSqlDatabase db, Lookup kind);
// The first row with this code; nothing when there is none.
std::optional<LookupRow> findLookup(QSqlDatabase db, Lookup kind, const QString& code);

// Adds a row and answers the code it was stored with. A unit given no code takes
// nextUnitCode; a unit's quantity must read as a number (empty is stored empty); a
// store without an address stores one blank. Refused: a code that does not read as a
// number other than 0, a code already in the table, a quantity that is not a number.
struct LookupAdded : Outcome {
    QString code;
};
LookupAdded addLookup(QSqlDatabase db, Lookup kind, const LookupRow& row);
// Writes the first row stored with `oldCode`. Refused as adding does, and when the
// code changes while stock rows (stores, uses) or sub-categories (units) use the old one.
Outcome updateLookup(QSqlDatabase db, Lookup kind, const QString& oldCode, const LookupRow& row);
// Deletes the first row stored with this code. Refused while stock rows (stores, uses)
// or sub-categories (units) use the code. A code no longer there deletes nothing.
Outcome deleteLookup(QSqlDatabase db, Lookup kind, const QString& code);
// Whether stock rows (stores, uses) or sub-categories (units) use the code.
bool lookupInUse(QSqlDatabase db, Lookup kind, const QString& code);

// A new unit's code: the highest numeric value among the table's codes plus 1, as
// text ("8"); "1" for an empty table. Call it inside the transaction that adds the unit.
QString nextUnitCode(QSqlDatabase db, Lookup unitKind);
// The code of the first unit with this name and quantity; nothing when none matches.
std::optional<QString> findUnit(QSqlDatabase db, Lookup unitKind, const QString& descripcion, double cantidad);

// The refusals' words.
QString msgNotNumericCode();  // "TIENE QUE PONER UN VALOR NUMERICO"
QString msgBadData();         // "ERROR EN LOS DATOS,"
QString msgInUse(Lookup kind);

}  // namespace Categories

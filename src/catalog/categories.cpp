/*
 * Reads and writes the catalogue's categories, sub-categories and four short lookup tables through
 * SQL. A write opens a Transaction, makes its database checks inside it and commits last, so a
 * refusal returns before anything is written. The lookup functions are shared by the four tables
 * and take their table and column names from one array of specs; those names are spliced into the
 * SQL text, while values are bound to placeholders. Stored codes may be repeated, so a write first
 * settles on one row by its rid or id_subgrupo and then works by that key.
 */
#include "catalog/categories.h"

#include "values/values.h"

#include <QSqlQuery>
#include <cmath>

namespace Categories {

namespace {

const QString kGrupos = QStringLiteral("grupos");
const QString kSubgrupos = QStringLiteral("subgrupos");

// Only the test ignores spaces: the code itself is stored as given, so " A " passes here and keeps
// its blanks.
bool blank(const QString& code) { return code.trimmed().isEmpty(); }

QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Rests on Db::scalar answering an invalid QVariant when no row comes back. The queries select the
// constant 1, so a row that is found cannot be taken for a missing one because of a NULL column.
bool exists(QSqlDatabase db, const QString& sql, const QVariantList& params, const QString& table)
{
    return Db::scalar(db, sql, params, table).isValid();
}

}  // namespace

QString msgRepeatedCode()
{
    return QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION, EL CODIGO PUEDE ESTAR REPETIDO");
}
QString msgEmptyCode() { return QStringLiteral("TIENE QUE PONER UN CODIGO"); }
QString msgNotFound() { return QStringLiteral("no hay un elemento valido"); }

// ---- categories and sub-categories -------------------------------------------------

QStringList categoryNames(QSqlDatabase db)
{
    QStringList names;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT grupo FROM grupos ORDER BY rid"), {}, kGrupos);
    while (q.next()) names << Db::text(q, 0);
    return names;
}

QStringList subcategoryNames(QSqlDatabase db, const QString& grupo)
{
    QStringList names;
    // id_subgrupo settles the order of rows with the same code, which would otherwise be free to
    // change between two readings.
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT subgrupo FROM subgrupos WHERE grupo = ? "
                                          "ORDER BY subgrupo, id_subgrupo"),
                           {grupo}, kSubgrupos);
    while (q.next()) names << Db::text(q, 0);
    return names;
}

std::optional<Category> findCategory(QSqlDatabase db, const QString& grupo)
{
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT grupo, descripcion1 FROM grupos WHERE grupo = ? ORDER BY rid LIMIT 1"),
                 {grupo}, kGrupos);
    if (!q.next()) return std::nullopt;
    return Category{Db::text(q, 0), text(q.value(1))};
}

std::optional<Subcategory> findSubcategory(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    // The unit names come from subselects, not joins. A join would drop a sub-category whose unit
    // code is not stored and repeat it when the unit code is stored twice; a subselect gives NULL
    // in the first case, read below as an empty name, and the lowest rid's name in the second.
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("SELECT s.grupo, s.subgrupo, s.moneda_compra, s.moneda_venta, s.medida_compra, s.medida_venta,"
                       " s.descripcion2, s.con_formula, s.formula,"
                       " (SELECT mc.descripcion FROM medidas_compras mc WHERE mc.medida_compra = s.medida_compra"
                       "  ORDER BY mc.rid LIMIT 1),"
                       " (SELECT mv.descripcion FROM medidas_ventas mv WHERE mv.medida_venta = s.medida_venta"
                       "  ORDER BY mv.rid LIMIT 1)"
                       " FROM subgrupos s WHERE s.grupo = ? AND s.subgrupo = ? ORDER BY s.id_subgrupo LIMIT 1"),
        {grupo, subgrupo}, kSubgrupos);
    if (!q.next()) return std::nullopt;
    Subcategory s;
    s.grupo = text(q.value(0));
    s.subgrupo = text(q.value(1));
    s.moneda_compra = text(q.value(2));
    s.moneda_venta = text(q.value(3));
    s.medida_compra = text(q.value(4));
    s.medida_venta = text(q.value(5));
    s.descripcion2 = text(q.value(6));
    // A NULL column can arrive as a QVariant that is null yet valid. It is exchanged for an
    // invalid one because readers ask isValid() to learn whether the sub-category has a formula.
    s.con_formula = q.value(7).isNull() ? QVariant() : q.value(7);
    s.formula = q.value(8).isNull() ? QVariant() : q.value(8);
    s.medida_compra_nombre = text(q.value(9));
    s.medida_venta_nombre = text(q.value(10));
    return s;
}

Outcome addCategory(QSqlDatabase db, const Category& c)
{
    if (blank(c.grupo)) return Outcome::refused(msgEmptyCode());
    Transaction t(db);
    if (exists(db, QStringLiteral("SELECT 1 FROM grupos WHERE grupo = ?"), {c.grupo}, kGrupos))
        return Outcome::refused(msgRepeatedCode());
    Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES (?, ?)"), {c.grupo, c.descripcion1},
             kGrupos);
    t.commit();
    return Outcome::done();
}

Outcome updateCategory(QSqlDatabase db, const QString& oldGrupo, const Category& c)
{
    if (blank(c.grupo)) return Outcome::refused(msgEmptyCode());
    Transaction t(db);
    // The rid keeps hold of the row while its code changes. It also lets the repeated-code check
    // leave this row out; otherwise saving a new description under an unchanged code would be
    // refused as a repeat of itself.
    const QVariant rid = Db::scalar(db, QStringLiteral("SELECT rid FROM grupos WHERE grupo = ? ORDER BY rid LIMIT 1"),
                                    {oldGrupo}, kGrupos);
    if (!rid.isValid()) return Outcome::refused(msgNotFound());
    if (exists(db, QStringLiteral("SELECT 1 FROM grupos WHERE grupo = ? AND rid <> ?"), {c.grupo, rid}, kGrupos))
        return Outcome::refused(msgRepeatedCode());
    Db::exec(db, QStringLiteral("UPDATE grupos SET grupo = ?, descripcion1 = ? WHERE rid = ?"),
             {c.grupo, c.descripcion1, rid}, kGrupos);
    if (c.grupo != oldGrupo) {
        // Products, their stock rows and the sub-categories keep the category by its
        // code: they follow it, or they would be filed under a category that is gone.
        for (const QString& table : {QStringLiteral("articulos"), QStringLiteral("almacen"), kSubgrupos})
            Db::exec(db, QStringLiteral("UPDATE %1 SET grupo = ? WHERE grupo = ?").arg(table), {c.grupo, oldGrupo},
                     table);
    }
    t.commit();
    return Outcome::done();
}

namespace {

// Columns of a sub-category as the editor writes them, in its order.
QVariantList subcategoryValues(const Subcategory& s)
{
    // The values bind by position, so this order must match the column lists of both the INSERT
    // and the UPDATE below. The two unit names are left out: they are looked up from the unit
    // tables and are not columns written to subgrupos.
    return {s.grupo,        s.subgrupo,     s.moneda_compra, s.moneda_venta, s.medida_compra,
            s.medida_venta, s.descripcion2, s.con_formula,   s.formula};
}

}  // namespace

Outcome addSubcategory(QSqlDatabase db, const Subcategory& s)
{
    if (blank(s.grupo)) return Outcome::refused(msgNotFound());
    if (blank(s.subgrupo)) return Outcome::refused(msgEmptyCode());
    Transaction t(db);
    if (exists(db, QStringLiteral("SELECT 1 FROM subgrupos WHERE grupo = ? AND subgrupo = ?"), {s.grupo, s.subgrupo},
               kSubgrupos))
        return Outcome::refused(msgRepeatedCode());
    Db::exec(db,
             QStringLiteral("INSERT INTO subgrupos (grupo, subgrupo, moneda_compra, moneda_venta, medida_compra,"
                            " medida_venta, descripcion2, con_formula, formula) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             subcategoryValues(s), kSubgrupos);
    t.commit();
    return Outcome::done();
}

Outcome updateSubcategory(QSqlDatabase db, const QString& oldGrupo, const QString& oldSubgrupo, const Subcategory& s)
{
    if (blank(s.subgrupo)) return Outcome::refused(msgEmptyCode());
    Transaction t(db);
    const QVariant id = Db::scalar(
        db,
        QStringLiteral(
            "SELECT id_subgrupo FROM subgrupos WHERE grupo = ? AND subgrupo = ? ORDER BY id_subgrupo LIMIT 1"),
        {oldGrupo, oldSubgrupo}, kSubgrupos);
    if (!id.isValid()) return Outcome::refused(msgNotFound());
    // The check is made on the new pair. A sub-category given another grupo is therefore refused
    // when that category already holds the code, even if its old category had no repeat.
    if (exists(db, QStringLiteral("SELECT 1 FROM subgrupos WHERE grupo = ? AND subgrupo = ? AND id_subgrupo <> ?"),
               {s.grupo, s.subgrupo, id}, kSubgrupos))
        return Outcome::refused(msgRepeatedCode());
    QVariantList values = subcategoryValues(s);
    // The id goes last, as the tenth value, to fill the placeholder of the WHERE after the nine
    // columns of the SET.
    values << id;
    Db::exec(db,
             QStringLiteral("UPDATE subgrupos SET grupo = ?, subgrupo = ?, moneda_compra = ?, moneda_venta = ?,"
                            " medida_compra = ?, medida_venta = ?, descripcion2 = ?, con_formula = ?, formula = ?"
                            " WHERE id_subgrupo = ?"),
             values, kSubgrupos);
    if (s.grupo != oldGrupo || s.subgrupo != oldSubgrupo) {
        // By the pair: another category's sub-category of the same name keeps its products.
        for (const QString& table : {QStringLiteral("articulos"), QStringLiteral("almacen")})
            Db::exec(
                db, QStringLiteral("UPDATE %1 SET grupo = ?, subgrupo = ? WHERE grupo = ? AND subgrupo = ?").arg(table),
                {s.grupo, s.subgrupo, oldGrupo, oldSubgrupo}, table);
    }
    t.commit();
    return Outcome::done();
}

// ---- units of measure, stores and uses ------------------------------------------

namespace {

// What sets one lookup table apart from the others. table, code, name and third are put into SQL
// as identifiers, so they must stay constants and never carry typed text. inUseSql takes the code
// as its one placeholder and returns a row when something refers to it.
struct LookupSpec {
    QString table;
    QString code;
    QString name;
    QString third;  // empty: the table has two columns
    // Obeyed by listLookup alone: findLookup still answers a row whose code reads as 0.
    bool listsZeroCode;
    QString inUseSql;
    QString inUseMessage;
};

// The array is indexed by the enum's number minus 1: SaleUnits (1) takes entry 0 and Uses (4)
// entry 3. The entries must keep the order of Lookup, and a new kind needs its entry in the
// matching place, since the index is not checked here. The array is static, so the reference stays
// valid after the return.
const LookupSpec& spec(Lookup kind)
{
    static const LookupSpec specs[] = {
        {QStringLiteral("medidas_ventas"), QStringLiteral("medida_venta"), QStringLiteral("descripcion"),
         QStringLiteral("cantidad"), true, QStringLiteral("SELECT 1 FROM subgrupos WHERE medida_venta = ? LIMIT 1"),
         QStringLiteral("LA MEDIDA ESTA EN USO EN ALGUNA SUB CATEGORIA: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {QStringLiteral("medidas_compras"), QStringLiteral("medida_compra"), QStringLiteral("descripcion"),
         QStringLiteral("cantidad"), true, QStringLiteral("SELECT 1 FROM subgrupos WHERE medida_compra = ? LIMIT 1"),
         QStringLiteral("LA MEDIDA ESTA EN USO EN ALGUNA SUB CATEGORIA: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {QStringLiteral("locales"), QStringLiteral("cod_local"), QStringLiteral("local"), QStringLiteral("direcc"),
         false, QStringLiteral("SELECT 1 FROM almacen WHERE cod_local = ? LIMIT 1"),
         QStringLiteral("EL LOCAL TIENE PRODUCTOS EN ALMACEN: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
        {QStringLiteral("usos"), QStringLiteral("cod_u"), QStringLiteral("uso"), QString(), false,
         QStringLiteral("SELECT 1 FROM almacen WHERE cod_u = ? LIMIT 1"),
         QStringLiteral("EL USO TIENE PRODUCTOS EN ALMACEN: NO SE PUEDE ELIMINAR NI CAMBIAR SU CODIGO")},
    };
    return specs[static_cast<int>(kind) - 1];
}

bool isUnit(Lookup kind) { return kind == Lookup::SaleUnits || kind == Lookup::PurchaseUnits; }

// Gives three columns for any kind, so that rowOf can read them all alike: "cod_local, local,
// direcc" for stores, and "cod_u, uso, NULL" for uses, whose third field then reads as empty.
QString selectColumns(const LookupSpec& s)
{
    return s.third.isEmpty() ? QStringLiteral("%1, %2, NULL").arg(s.code, s.name)
                             : QStringLiteral("%1, %2, %3").arg(s.code, s.name, s.third);
}

// The query must be built with selectColumns and already stand on a row.
LookupRow rowOf(const QSqlQuery& q) { return {text(q.value(0)), text(q.value(1)), text(q.value(2))}; }

// Invalid when no row has the code. Among repeated codes it takes the lowest rid, the same row
// findLookup answers, so that a change or a delete falls on the row a caller was shown.
QVariant ridOf(QSqlDatabase db, const LookupSpec& s, const QString& code)
{
    return Db::scalar(db, QStringLiteral("SELECT rid FROM %1 WHERE %2 = ? ORDER BY rid LIMIT 1").arg(s.table, s.code),
                      {code}, s.table);
}

// The value of the third column as stored, or a refusal.
std::optional<QVariant> thirdValue(Lookup kind, const QString& typed)
{
    // Two kinds of nothing are kept apart here. A blank quantity gives an empty QVariant, which is
    // an accepted value; text that isNumeric rejects gives nullopt, which checkRow turns into a
    // refusal.
    if (isUnit(kind)) {
        if (typed.trimmed().isEmpty()) return QVariant();
        if (!isNumeric(typed)) return std::nullopt;
        return QVariant(Val(typed));
    }
    if (kind == Lookup::Stores) return QVariant(typed.isEmpty() ? QStringLiteral(" ") : typed);
    // Uses have no third column. The empty value only lets checkRow pass, as the INSERT and UPDATE
    // for a two-column table do not mention it.
    return QVariant();
}

// The checks adding and modifying share; `oldCode` is the code of the row being
// modified (none when adding). A code already repeated keeps its rows editable.
Outcome checkRow(QSqlDatabase db, Lookup kind, const LookupRow& row, const std::optional<QString>& oldCode)
{
    const LookupSpec& s = spec(kind);
    // addLookup and updateLookup fill in a unit's blank code before calling this, so the refusal
    // of a blank code is met by stores and uses.
    if (Val(row.code) == 0) return Outcome::refused(msgNotNumericCode());
    // The value is worked out here only to learn whether it is acceptable. The writes dereference
    // thirdValue without testing it, so they must come after this check has passed.
    if (!thirdValue(kind, row.third)) return Outcome::refused(msgBadData());
    // ridOf does not leave out the row being modified, so an unchanged code would find its own row
    // and be refused. Going from "7" to "7" skips the search; going from "7" to "8" looks for an
    // "8".
    const bool newCode = !oldCode || row.code.compare(*oldCode, Qt::CaseInsensitive) != 0;
    if (newCode && ridOf(db, s, row.code).isValid()) return Outcome::refused(msgRepeatedCode());
    return Outcome::done();
}

}  // namespace

std::optional<Lookup> lookupOfMode(int mode)
{
    // The bounds must follow the Lookup enum: the cast checks nothing, and spec would index its
    // array with the result.
    if (mode < 1 || mode > 4) return std::nullopt;
    return static_cast<Lookup>(mode);
}

QString tableOf(Lookup kind) { return spec(kind).table; }
QString codeColumnOf(Lookup kind) { return spec(kind).code; }

QStringList lookupHeaders(Lookup kind)
{
    const LookupSpec& s = spec(kind);
    QStringList headers{s.code, s.name};
    if (!s.third.isEmpty()) headers << s.third;
    return headers;
}

std::vector<LookupRow> listLookup(QSqlDatabase db, Lookup kind)
{
    const LookupSpec& s = spec(kind);
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(selectColumns(s), s.table), {}, s.table);
    std::vector<LookupRow> rows;
    while (q.next()) {
        LookupRow r = rowOf(q);
        // Val decides what counts as 0, not SQL, so a store coded "00" is left out just as "0" is.
        if (s.listsZeroCode || Val(r.code) != 0) rows.push_back(r);
    }
    return rows;
}

std::optional<LookupRow> findLookup(QSqlDatabase db, Lookup kind, const QString& code)
{
    const LookupSpec& s = spec(kind);
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rid LIMIT 1").arg(selectColumns(s), s.table, s.code),
        {code}, s.table);
    if (!q.next()) return std::nullopt;
    return rowOf(q);
}

LookupAdded addLookup(QSqlDatabase db, Lookup kind, const LookupRow& given)
{
    const LookupSpec& s = spec(kind);
    LookupAdded out;
    Transaction t(db);
    LookupRow row = given;
    // Done before checkRow, which refuses a code that reads as 0, and inside the transaction, so
    // the highest code is read in the same unit of work that inserts the next one.
    if (isUnit(kind) && blank(row.code)) row.code = nextUnitCode(db, kind);
    if (Outcome check = checkRow(db, kind, row, std::nullopt); !check) {
        // Copies only the Outcome part; the code of a refused addition stays empty.
        static_cast<Outcome&>(out) = check;
        return out;
    }
    if (s.third.isEmpty())
        Db::exec(db, QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(s.table, s.code, s.name),
                 {row.code, row.name}, s.table);
    else
        Db::exec(db,
                 QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)").arg(s.table, s.code, s.name, s.third),
                 {row.code, row.name, *thirdValue(kind, row.third)}, s.table);
    t.commit();
    out.code = row.code;
    return out;
}

Outcome updateLookup(QSqlDatabase db, Lookup kind, const QString& oldCode, const LookupRow& given)
{
    const LookupSpec& s = spec(kind);
    Transaction t(db);
    const QVariant rid = ridOf(db, s, oldCode);
    if (!rid.isValid()) return Outcome::refused(msgBadData());
    LookupRow row = given;
    // A unit left without a code keeps the one it has, where addLookup would give it a new one. A
    // blank code for a store or a use goes on to checkRow and is refused.
    if (isUnit(kind) && blank(row.code)) row.code = oldCode;
    if (Outcome check = checkRow(db, kind, row, oldCode); !check) return check;
    // Nothing here carries a new code over to the rows that refer to the old one, as
    // updateCategory does, so a code in use has to stay. Its name and third column can still be
    // edited while it is in use.
    if (row.code.compare(oldCode, Qt::CaseInsensitive) != 0 && lookupInUse(db, kind, oldCode))
        return Outcome::refused(s.inUseMessage);
    if (s.third.isEmpty())
        Db::exec(db, QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE rid = ?").arg(s.table, s.code, s.name),
                 {row.code, row.name, rid}, s.table);
    else
        Db::exec(
            db,
            QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ? WHERE rid = ?").arg(s.table, s.code, s.name, s.third),
            {row.code, row.name, *thirdValue(kind, row.third), rid}, s.table);
    t.commit();
    return Outcome::done();
}

Outcome deleteLookup(QSqlDatabase db, Lookup kind, const QString& code)
{
    const LookupSpec& s = spec(kind);
    Transaction t(db);
    // Use is tested before the row is looked for. A code that is still referred to is refused even
    // if its own row is gone; one neither used nor stored passes through and counts as done.
    if (lookupInUse(db, kind, code)) return Outcome::refused(s.inUseMessage);
    const QVariant rid = ridOf(db, s, code);
    if (rid.isValid()) Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE rid = ?").arg(s.table), {rid}, s.table);
    t.commit();
    return Outcome::done();
}

bool lookupInUse(QSqlDatabase db, Lookup kind, const QString& code)
{
    return exists(db, spec(kind).inUseSql, {code}, spec(kind).table);
}

// The codes are compared as numbers in a loop because they are held as text, where "9" would sort
// above "10". All rows are read, including those listLookup may leave out for other kinds.
QString nextUnitCode(QSqlDatabase db, Lookup unitKind)
{
    const LookupSpec& s = spec(unitKind);
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT %1 FROM %2").arg(s.code, s.table), {}, s.table);
    double highest = 0;
    while (q.next()) highest = std::max(highest, Val(Db::text(q, 0)));
    // Codes "01", "7" and "7.5" give a highest of 7.5, floored to 7, so the new code is "8".
    // Leading zeros are not carried on: a table holding only "01" gives "2". With no rows, highest
    // stays 0 and the answer is "1".
    return QString::number(static_cast<qlonglong>(std::floor(highest)) + 1);
}

// For the two unit kinds only, as descripcion and cantidad are named outright in the SQL. Both
// must match; a unit stored with a NULL quantity is not found, since SQL equality does not hold
// for NULL.
std::optional<QString> findUnit(QSqlDatabase db, Lookup unitKind, const QString& descripcion, double cantidad)
{
    const LookupSpec& s = spec(unitKind);
    const QVariant code =
        Db::scalar(db,
                   QStringLiteral("SELECT %1 FROM %2 WHERE descripcion = ? AND cantidad = ? ORDER BY rid LIMIT 1")
                       .arg(s.code, s.table),
                   {descripcion, cantidad}, s.table);
    if (!code.isValid()) return std::nullopt;
    return code.toString();
}

QString msgNotNumericCode() { return QStringLiteral("TIENE QUE PONER UN VALOR NUMERICO"); }
QString msgBadData() { return QStringLiteral("ERROR EN LOS DATOS,"); }
QString msgInUse(Lookup kind) { return spec(kind).inUseMessage; }

}  // namespace Categories

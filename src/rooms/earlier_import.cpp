/*
 * Copies table rows from the SQLite file of an earlier installation into the database of the same
 * name here. Both imports take the same path: sourceFile finds the file or refuses, Source and
 * readAll load the needed tables into memory, the source is closed, and append writes the rows
 * inside one transaction. A TableCopy describes a table and drives both its SELECT and its INSERT.
 * Nothing is written until all the tables have been read, so a wrong folder or file leaves the
 * current data as it was. Results travel in an ImportOutcome, whose table counts are cleared when
 * the save fails.
 */
#include "rooms/earlier_import.h"

#include "base/files.h"
#include "data/db.h"
#include "stock/stock_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <algorithm>

namespace EarlierImport {

namespace {

using Rows = std::vector<QVariantList>;

// The same column names serve both databases, and every key must also be in `columns`, since
// append looks up its position there. An empty `order` would break the SELECT of Source::read, so
// such an entry can serve only append; empty `keys` means that each row is inserted without a
// check.
struct TableCopy {
    const char* table;
    QStringList columns;
    QString order;     // stored order of the earlier table
    QStringList keys;  // the columns that say a row is already here
};

const TableCopy kSubgrupos{
    "subgrupos",
    {QStringLiteral("grupo"), QStringLiteral("subgrupo"), QStringLiteral("moneda_compra"),
     QStringLiteral("moneda_venta"), QStringLiteral("medida_venta"), QStringLiteral("medida_compra")},
    QStringLiteral("id_subgrupo"),
    {QStringLiteral("grupo"), QStringLiteral("subgrupo")}};
const TableCopy kArticulos{"articulos",
                           {QStringLiteral("id_articulo"), QStringLiteral("grupo"), QStringLiteral("subgrupo"),
                            QStringLiteral("articulo"), QStringLiteral("stock_min"), QStringLiteral("stock_max"),
                            QStringLiteral("PV"), QStringLiteral("PC"), QStringLiteral("PV_unidad")},
                           QStringLiteral("orden"),
                           {QStringLiteral("id_articulo")}};
const TableCopy kAlmacen{"almacen",
                         {QStringLiteral("id_articulo"), QStringLiteral("stock_actual"),
                          QStringLiteral("stock_actual_unid"), QStringLiteral("cod_local"), QStringLiteral("cod_u")},
                         QStringLiteral("id_almacen"),
                         {QStringLiteral("id_articulo"), QStringLiteral("cod_local"), QStringLiteral("cod_u")}};
// The categories of the imported sub-categories and products: the browsers reach a
// product only through its category.
const TableCopy kGrupos{"grupos", {QStringLiteral("grupo")}, {}, {QStringLiteral("grupo")}};
// The earlier installation's stores, to find its own (default) store.
const TableCopy kLocales{
    "locales", {QStringLiteral("cod_local"), QStringLiteral("predefinido")}, QStringLiteral("rid"), {}};
// Has the table name of kAlmacen, but belongs to red1 and has other columns. Without keys nothing
// counts as already present, which suits a table that is emptied first.
const TableCopy kRoomItems{
    "almacen",
    {QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("precio"), QStringLiteral("stock")},
    QStringLiteral("id"),
    {}};

QString nothingCopied() { return QStringLiteral(": no se traslado ningun dato"); }

// The earlier installation's database, opened read only on a connection of its own
// and closed when the copy is done.
class Source {
public:
    // The connection name is fixed, so only one Source may exist at a time: another would take
    // over its connection.
    explicit Source(const QString& path) : name_(QStringLiteral("instalacion-anterior"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        // Read only also means that SQLite does not create a missing file. A locked source is
        // waited for up to 10 seconds.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"));
        open_ = db.open();
    }
    ~Source()
    {
        {
            // This handle must be gone before removeDatabase, hence the inner block; `false` keeps
            // the lookup from reopening the connection.
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;

    bool isOpen() const { return open_; }
    // The rows of the table in its stored order; nothing when the table or a column
    // is missing (not a database of this program).
    std::optional<Rows> read(const TableCopy& t) const
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.setForwardOnly(true);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(t.columns.join(QStringLiteral(", ")), QString::fromLatin1(t.table), t.order);
        // An empty table gives an empty list, not nullopt, so it is copied as zero rows and not
        // refused.
        if (!q.exec(sql)) return std::nullopt;
        Rows rows;
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < t.columns.size(); ++c) row << q.value(c);
            rows.push_back(row);
        }
        return rows;
    }

private:
    QString name_;
    bool open_ = false;
};

// The earlier database file of a folder, or a refusal that says why there is none.
std::optional<QString> sourceFile(const QString& folder, const QString& dbName, Outcome& out)
{
    const QString where = folder.trimmed().isEmpty() ? QStringLiteral("(ninguna)") : QDir::toNativeSeparators(folder);
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir()) {
        out.fail(
            QStringLiteral("Seleccione la carpeta de la instalacion anterior: no existe la carpeta %1").arg(where) +
            nothingCopied());
        return std::nullopt;
    }
    const QString path = Files::findFile(folder, dbName + QStringLiteral(".db"));
    if (QFileInfo::exists(path)) return path;
    if (QFileInfo::exists(Files::findFile(folder, dbName + QStringLiteral(".mdb"))))
        out.fail(QStringLiteral("La carpeta %1 tiene una base de datos %2.mdb de otro formato: solo se trasladan datos "
                                "de una instalacion de este programa (%2.db)")
                     .arg(where, dbName) +
                 nothingCopied());
    else
        out.fail(QStringLiteral("No se encontro %1.db en la carpeta %2").arg(dbName, where) + nothingCopied());
    return std::nullopt;
}

// Fills `rows` in the order of `tables`, and callers index it by that position. The first table
// that cannot be read ends the whole import; a source that did not open is reported the same way,
// under the first table's name.
bool readAll(const Source& source, const QString& path, const std::vector<const TableCopy*>& tables,
             std::vector<Rows>& rows, Outcome& out)
{
    rows.clear();
    for (const TableCopy* t : tables) {
        auto r = source.isOpen() ? source.read(*t) : std::nullopt;
        if (!r) {
            out.fail(QStringLiteral("El archivo %1 no es una base de datos de este programa (falta la tabla %2)")
                         .arg(QDir::toNativeSeparators(path), QString::fromLatin1(t->table)) +
                     nothingCopied());
            return false;
        }
        rows.push_back(std::move(*r));
    }
    return true;
}

// Appends the rows not present yet; counts both.
TableCount append(QSqlDatabase db, const TableCopy& t, const QString& destination, const Rows& rows)
{
    TableCount count{QString::fromLatin1(t.table)};
    QStringList marks;
    for (int i = 0; i < t.columns.size(); ++i) marks << QStringLiteral("?");
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3")
                      .arg(destination, t.columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QStringList same;
    // IS and not =, because = is never true for NULL: a stock row without a use would otherwise be
    // inserted again at each run.
    for (const QString& k : t.keys) same << k + QStringLiteral(" IS ?");
    if (!same.isEmpty())
        sql += QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE %2)")
                   .arg(destination, same.join(QStringLiteral(" AND ")));
    // Each row is checked as it is inserted, so it also meets the rows before it: two source rows
    // with one product code count as 1 copied and 1 present.
    for (const QVariantList& row : rows) {
        QVariantList params = row;
        // The key values are bound a second time, after the columns, as their marks come later in
        // the statement: `subgrupos` has 6 columns and 2 keys, so 8 values.
        for (const QString& k : t.keys) params << row[int(t.columns.indexOf(k))];
        QSqlQuery q = Db::exec(db, sql, params, count.table);
        if (q.numRowsAffected() > 0)
            ++count.copied;
        else
            ++count.present;
    }
    return count;
}

}  // namespace

QString tableNotice(const TableCount& c)
{
    return QStringLiteral("operacion completada: tabla %1, filas trasladadas: %2, ya existentes: %3")
        .arg(c.table)
        .arg(c.copied)
        .arg(c.present);
}

namespace {

// Reads the tables from the earlier database `dbName` of the folder, then appends
// them to the same database here in one transaction (emptying it first with `replace`).
ImportOutcome copyTables(const QString& sourceFolder, const QString& dbName,
                         const std::vector<const TableCopy*>& tables, bool replace, const QString& what)
{
    ImportOutcome out;
    const auto path = sourceFile(sourceFolder, dbName, out);
    if (!path) return out;
    std::vector<Rows> rows;
    {
        Source source(*path);
        if (!readAll(source, *path, tables, rows, out)) return out;
    }
    QSqlDatabase db = Db::get(dbName);
    try {
        Transaction tx(db);
        for (size_t i = 0; i < tables.size(); ++i) {
            const QString table = QString::fromLatin1(tables[i]->table);
            // The delete shares the transaction with the inserts, and the new rows are already in
            // memory, so an unreadable source cannot leave the table empty. A readable source with
            // no rows does empty it.
            if (replace) Db::exec(db, QStringLiteral("DELETE FROM %1").arg(table), {}, table);
            out.tables.push_back(append(db, *tables[i], table, rows[i]));
        }
        tx.commit();
    } catch (const DbError& e) {
        out.tables.clear();
        out.failSave(e, what);
    }
    return out;
}

}  // namespace

namespace {

// The categories named by the sub-category and product rows, once each, without regard
// to case, in the order they first appear; an empty name names none.
Rows categoriesOf(const Rows& subgrupos, const Rows& articulos)
{
    // Sub-categories come first, so their spelling wins: `Bebidas` there and `BEBIDAS` in a
    // product give one row, `Bebidas`. Blank names are skipped; the others are kept untrimmed.
    Rows out;
    QStringList seen;
    const auto add = [&](const Rows& rows, int column) {
        for (const QVariantList& row : rows) {
            const QString grupo = row[column].toString();
            if (grupo.trimmed().isEmpty() || seen.contains(grupo, Qt::CaseInsensitive)) continue;
            seen << grupo;
            out.push_back({grupo});
        }
    };
    add(subgrupos, int(kSubgrupos.columns.indexOf(QStringLiteral("grupo"))));
    add(articulos, int(kArticulos.columns.indexOf(QStringLiteral("grupo"))));
    return out;
}

// The first store marked as its own in a `locales` table's rows; empty when none is.
QString ownStore(const Rows& locales)
{
    // Positions follow the column order of kLocales: 0 is the code, 1 the mark. A NULL mark reads
    // as 0.
    for (const QVariantList& row : locales)
        if (row[1].toLongLong() != 0) return row[0].toString();
    return {};
}

// `rows` counts the source's rows for the store, both those copied now and those already here.
QString msgUnknownStore(const QString& codLocal, int rows)
{
    return QStringLiteral("%1 filas de almacen quedaron en el local %2, que esta instalacion no tiene")
        .arg(rows)
        .arg(codLocal);
}

}  // namespace

ImportOutcome importCatalogue(const QString& sourceFolder)
{
    ImportOutcome out;
    const auto path = sourceFile(sourceFolder, QStringLiteral("daz"), out);
    if (!path) return out;
    std::vector<Rows> rows;
    {
        Source source(*path);
        // The positions used below come from this list: 0 subgrupos, 1 articulos, 2 almacen, 3
        // locales. `locales` is read only to find the earlier own store and is not copied.
        if (!readAll(source, *path, {&kSubgrupos, &kArticulos, &kAlmacen, &kLocales}, rows, out)) return out;
    }
    Rows& stock = rows[2];
    const QString earlierStore = ownStore(rows[3]);
    const int storeColumn = int(kAlmacen.columns.indexOf(QStringLiteral("cod_local")));
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    QStringList unknownStores;
    try {
        Transaction tx(db);
        // The earlier installation's own stock comes into this installation's own store:
        // the browsers, the picker and the room sales read that one.
        const std::optional<QString> store = StockLists::ownStore(db);
        // Must come before the append, whose check compares store codes: with own stores 01 there
        // and 05 here, a row of 01 becomes 05, and a second run finds it already present. If
        // either store is unknown, the codes stay as they are.
        if (store && !earlierStore.isEmpty())
            for (QVariantList& row : stock)
                if (row[storeColumn].toString().compare(earlierStore, Qt::CaseInsensitive) == 0)
                    row[storeColumn] = *store;
        out.tables.push_back(append(db, kGrupos, QStringLiteral("grupos"), categoriesOf(rows[0], rows[1])));
        out.tables.push_back(append(db, kSubgrupos, QStringLiteral("subgrupos"), rows[0]));
        out.tables.push_back(append(db, kArticulos, QStringLiteral("articulos"), rows[1]));
        out.tables.push_back(append(db, kAlmacen, QStringLiteral("almacen"), stock));
        // Rows of a store this installation lacks are kept, and the user is told where.
        QStringList stores;
        // Uses the codes after the change above, so the earlier own store is not reported once its
        // rows have moved to the store here.
        for (const QVariantList& row : stock)
            if (!stores.contains(row[storeColumn].toString(), Qt::CaseInsensitive))
                stores << row[storeColumn].toString();
        for (const QString& codLocal : stores) {
            if (Db::scalar(db, QStringLiteral("SELECT 1 FROM locales WHERE cod_local = ?"), {codLocal},
                           QStringLiteral("locales"))
                    .isValid())
                continue;
            const auto count = std::count_if(stock.begin(), stock.end(), [&](const QVariantList& row) {
                return row[storeColumn].toString().compare(codLocal, Qt::CaseInsensitive) == 0;
            });
            unknownStores << msgUnknownStore(codLocal, int(count));
        }
        tx.commit();
    } catch (const DbError& e) {
        out.tables.clear();
        out.failSave(e, QStringLiteral("el traslado de datos"));
        return out;
    }
    // Notices are added only after the commit, so a failed save never reports rows as copied.
    for (const TableCount& c : out.tables) out.notice(tableNotice(c));
    for (const QString& n : unknownStores) out.notice(n);
    return out;
}

ImportOutcome importRoomItems(const QString& sourceFolder)
{
    // `true` empties the current table first. No notices are added on success; the counts are only
    // in `tables`.
    return copyTables(sourceFolder, QStringLiteral("red1"), {&kRoomItems}, true,
                      QStringLiteral("el traslado de datos de almacen"));
}

}  // namespace EarlierImport

// The save's statements: prepared once each and run again with new values, giving what
// the same statement gives through Db::exec; and the unpacking of the document windows.
#include "documents/save_fixture.h"

#include "base/clock.h"
#include "data/statement_cache.h"
#include "documents/save/unpack.h"

#include <QSqlError>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>

using namespace Documents;
using namespace SaveFixture;

namespace {

class SaveStatementsTest : public SaveTest {};

// The values a row is read back as, in text, for comparing both roads.
QString shown(const std::vector<QVariantList>& rows)
{
    QStringList out;
    for (const QVariantList& row : rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : QString::fromLatin1(v.typeName()) + u'=' + v.toString());
        out << cells.join(u',');
    }
    return out.join(u'|');
}

}  // namespace

// Each value bound through the save's statements is stored and read back as Db::exec
// stores and reads it: a null text as NULL, an empty text as text, whole numbers,
// reals and truth values.
TEST_F(SaveStatementsTest, ValuesAreBoundAndReadAsThroughDbExec)
{
    Db::exec(daz(), QStringLiteral("CREATE TABLE temp.t (k INTEGER, a TEXT, b TEXT, c TEXT, d INTEGER, e REAL)"));
    const QVariantList values = {QVariant(QMetaType(QMetaType::QString)), QString(), QStringLiteral("ñandú"),
                                 qint64(1) << 40, 12.5};
    const QVariantList truth = {QVariant(QMetaType(QMetaType::Double)), QStringLiteral(""), true, 7, -0.25};
    const QString insert = QStringLiteral("INSERT INTO temp.t VALUES (?, ?, ?, ?, ?, ?) RETURNING k");
    const QString select = QStringLiteral("SELECT a, b, c, d, e FROM temp.t WHERE k = ?");
    for (const QVariantList& row : {values, truth}) {
        Db::exec(daz(), insert, QVariantList{1} + row, QStringLiteral("t"));
        {
            Transaction tx(daz());
            Db::StatementCache statements(daz());
            for (int k = 2; k <= 3; ++k)
                EXPECT_EQ(Db::Cached::scalar(daz(), insert, QVariantList{k} + row, QStringLiteral("t")).toInt(), k);
            EXPECT_EQ(statements.prepared(), 1);  // once, run twice
            const QString inside = shown(Db::Cached::rows(daz(), select, {2}, QStringLiteral("t")));
            EXPECT_EQ(inside, shown(Db::Cached::rows(daz(), select, {3}, QStringLiteral("t"))));
            tx.commit();
            EXPECT_EQ(inside, shown(Db::Cached::rows(daz(), select, {1}, QStringLiteral("t"))));
        }
        Db::exec(daz(), QStringLiteral("DELETE FROM temp.t"));
    }
    // A statement the database refuses names its table, inside and outside.
    for (bool inside : {false, true}) {
        std::optional<Db::StatementCache> statements;
        if (inside) statements.emplace(daz());
        try {
            Db::Cached::rows(daz(), QStringLiteral("SELECT nada FROM temp.t"), {}, QStringLiteral("t"));
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.table, QStringLiteral("t"));
        }
    }
}

// Values bound one by one (Db::Cached::Run) are stored as the same values in a list
// are, inside a statement cache and outside one; a write tells the rows it changed and
// a read gives its rows' columns back.
TEST_F(SaveStatementsTest, ValuesBoundOneByOneAreStoredAsAList)
{
    Db::exec(daz(), QStringLiteral("CREATE TABLE temp.t (k INTEGER, a TEXT, b TEXT, c TEXT, d INTEGER, e REAL, f TEXT)"));
    const QString insert = QStringLiteral("INSERT INTO temp.t VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString select = QStringLiteral("SELECT a, b, c, d, e, f FROM temp.t WHERE k = ?");
    Db::exec(daz(), insert,
             {1, QString(), QStringLiteral(""), QStringLiteral("ñandú"), qint64(1) << 40, -0.25, QVariant()},
             QStringLiteral("t"));
    const QString listed = shown(Db::Cached::rows(daz(), select, {1}, QStringLiteral("t")));
    for (bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside a cache" : "outside");
        Transaction tx(daz());
        std::optional<Db::StatementCache> statements;
        if (inside) statements.emplace(daz());
        for (int k = 2; k <= 3; ++k) {
            EXPECT_EQ(Db::Cached::Run(daz(), insert, QStringLiteral("t"))
                          .whole(k)
                          .text(QString())
                          .text(QStringLiteral(""))
                          .text(QStringLiteral("ñandú"))
                          .whole(qint64(1) << 40)
                          .real(-0.25)
                          .null()
                          .exec(),
                      1);
            EXPECT_EQ(shown(Db::Cached::rows(daz(), select, {k}, QStringLiteral("t"))), listed);
        }
        if (inside) {
            EXPECT_EQ(statements->prepared(), 2);  // the insert and the read, each once
        }
        EXPECT_EQ(Db::Cached::Run(daz(), QStringLiteral("UPDATE temp.t SET e = ? WHERE k > ?"), QStringLiteral("t"))
                      .real(2.5)
                      .value(1)
                      .exec(),
                  2);
        Db::Cached::Run read(daz(), QStringLiteral("SELECT k, b, c, e, f FROM temp.t ORDER BY k"), QStringLiteral("t"));
        QStringList seen;
        while (read.next()) {
            seen << QStringLiteral("%1:%2:%3:%4:%5")
                        .arg(read.wholeAt(0))
                        .arg(read.nullAt(1) ? QStringLiteral("NULL") : read.textAt(1), read.textAt(2))
                        .arg(read.realAt(3))
                        .arg(read.nullAt(4) ? QStringLiteral("NULL") : QStringLiteral("?"));
        }
        EXPECT_EQ(seen.join(u' '), QStringLiteral("1::ñandú:-0.25:NULL 2::ñandú:2.5:NULL 3::ñandú:2.5:NULL"));
    }
    // A statement the database refuses names its table, inside and outside.
    for (bool inside : {false, true}) {
        std::optional<Db::StatementCache> statements;
        if (inside) statements.emplace(daz());
        try {
            Db::Cached::Run(daz(), QStringLiteral("UPDATE temp.t SET nada = ?"), QStringLiteral("t")).real(1).exec();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.table, QStringLiteral("t"));
        }
    }
}

namespace {
// How many reads of table t the connection holds prepared.
int preparedReads(QSqlDatabase db)
{
    sqlite3* h = Db::sqliteHandle(db);
    int n = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (QString::fromUtf8(sqlite3_sql(st)).contains(QStringLiteral("FROM t WHERE"))) ++n;
    return n;
}
}  // namespace

// A statement a save ran stays prepared on its connection for the next save, which runs it
// again with its own values; a cache inside another one that is still reading through it
// takes a statement of its own. The connection still closes cleanly, and opened again it
// prepares the statement anew.
TEST_F(SaveStatementsTest, StatementsAreKeptFromOneSaveToTheNext)
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("kept_statements");
    const QString select = QStringLiteral("SELECT k, v FROM t WHERE k >= ? ORDER BY k");
    const auto opened = [&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder.filePath(QStringLiteral("kept.db")));
        EXPECT_TRUE(db.open());
        return db;
    };
    {
        QSqlDatabase db = opened();
        Db::exec(db, QStringLiteral("CREATE TABLE t (k INTEGER, v TEXT)"));
        Db::exec(db, QStringLiteral("INSERT INTO t VALUES (1, 'uno'), (2, 'dos'), (3, 'tres')"));
        for (const auto& [from, seen] : {std::pair{1, "uno dos tres"}, std::pair{2, "dos tres"}}) {
            Db::StatementCache statements(db);
            QStringList got;
            for (const QVariantList& row : Db::Cached::rows(db, select, {from}, QStringLiteral("t")))
                got << row.value(1).toString();
            EXPECT_EQ(got.join(u' '), QString::fromLatin1(seen));
            EXPECT_EQ(statements.prepared(), 1);
            EXPECT_EQ(preparedReads(db), 1);  // the one the first save prepared
        }
        {
            Db::StatementCache outer(db);
            Db::Cached::Run read(db, select, QStringLiteral("t"));
            read.whole(1);
            QStringList got;
            while (read.next()) {
                Db::StatementCache inner(db);
                got << read.textAt(1) + u'/' +
                           QString::number(Db::Cached::rows(db, select, {read.wholeAt(0)}, QStringLiteral("t")).size());
            }
            EXPECT_EQ(got.join(u' '), QStringLiteral("uno/3 dos/2 tres/1"));
        }
        EXPECT_EQ(preparedReads(db), 1);  // the inner caches' own went with them
        db.close();
        EXPECT_FALSE(db.lastError().isValid()) << qPrintable(db.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
    {
        QSqlDatabase db = opened();
        {
            Db::StatementCache statements(db);
            EXPECT_EQ(Db::Cached::rows(db, select, {3}, QStringLiteral("t")).size(), size_t(1));
        }
        EXPECT_EQ(preparedReads(db), 1);
        db.close();
        EXPECT_FALSE(db.lastError().isValid()) << qPrintable(db.lastError().text());
    }
    QSqlDatabase::removeDatabase(name);
}

// A 50-line Factura saved with every posting prepares each distinct statement once:
// the rows written are those of the lines, a dozen statements in all. The register's
// rows hold each line's share of the 297.50 paid: 5.95.
TEST_F(SaveStatementsTest, ASaveWritesEveryLineThroughItsStatements)
{
    std::vector<Line> lines;
    for (int i = 0; i < 50; ++i) {
        const QString id = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        product(id, QStringLiteral("PRODUCTO ") + id, QStringLiteral("1.5"), QStringLiteral("10"));
        lines.push_back(line(id, QStringLiteral("PRODUCTO ") + id, 2000, 250));
    }
    DocumentState doc = document(DocType::Factura, lines);
    const DocumentSave::Result r = save(doc);
    ASSERT_TRUE(r.ok) << r.texts().join(u'|').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:50 cabecera:1 lineas:50 kardex:50 caja:50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(stock_actual) FROM almacen")), QStringLiteral("50|400"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), SUM(CANTS), SUM(CANTi) FROM movim_anglo")),
              QStringLiteral("50|400|500"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), MAX(total) - MIN(total) FROM caja_almacen")),
              QStringLiteral("50|291.55"));
}

// Unpacking from a document window: every level but 5, a product chosen, a whole
// package in the current store; the stock row and the movement row together.
TEST_F(SaveStatementsTest, UnpackingOnePackage)
{
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO subgrupos (subgrupo, grupo, medida_venta) VALUES ('GASEOSAS', 'BEBIDAS', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo) VALUES
    ('B1', 'BEBIDAS', 'GASEOSAS', 'COLA'), ('B2', 'BEBIDAS', 'GASEOSAS', 'TONICA');
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) VALUES
    ('B1', '2', '1', 4, 3), ('B1', '3', '1', 9, 0), ('B2', '2', '1', 0.5, 0);
)sql"));
    struct Case {
        const char* product;
        int level;
        QString message;  // empty: done
    };
    const Case cases[] = {
        {"B1", 5, ProductPicker::msgNoPermission()},
        {"", 2, QStringLiteral("Elija en la lista el producto que quiere desempacar.")},
        {"B2", 2, QStringLiteral("NO HAY UNA CAJA COMPLETA PARA DESEMPACAR")},
        {"B1", 4, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product + std::to_string(c.level));
        const ProductPicker::UnpackOutcome out =
            unpackPackage(daz(), {.productId = QString::fromLatin1(c.product), .article = QStringLiteral("COLA"),
                                  .store = QStringLiteral("2"), .level = c.level, .user = QStringLiteral("ANA")});
        EXPECT_EQ(out.ok, c.message.isEmpty());
        EXPECT_EQ(out.texts(), c.message.isEmpty() ? QStringList{ProductPicker::msgUnpacked()} : QStringList{c.message});
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, cod_local, stock_actual, stock_actual_unid FROM almacen "
                                  "ORDER BY id_articulo, cod_local")),
              QStringLiteral("B1|2|3|15\nB1|3|9|0\nB2|2|0.5|0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, tipo, local_o, uso_o, cantidad, stock, stock_unidades, usuario "
                                  "FROM MOVIMIENTOS")),
              QStringLiteral("B1|desempaque|2|1|1|3|15|ANA"));
}

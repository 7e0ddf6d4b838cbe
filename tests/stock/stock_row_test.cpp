// The stock row as one record: its two lookups, and the rules every writer of the row
// keeps, checked on the writers themselves (the product card's save, a document's and a
// purchase's stock, the unpacking, the transfers and the stock correction).
#include "catalog/catalog_logic_fixture.h"
#include "catalog/product_picker.h"
#include "catalog/products.h"
#include "data/statement_cache.h"
#include "documents/save/stock_writer.h"
#include "documents/save/unpack.h"
#include "documents/save_fixture.h"
#include "stock/stock_row.h"
#include "stock/stock_transfer.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

using StockRow::Key;
using StockRow::Record;

const QString kSubgrupo = QStringLiteral("BANO");

class StockRowTest : public CatalogLogicTest {
public:
    // A sub-group whose sale unit holds 12 loose units in a package.
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        Db::exec(db, QStringLiteral("INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) "
                                    "VALUES ('DOC', 'docena', 12)"));
        Db::exec(db, QStringLiteral("INSERT INTO grupos (grupo, descripcion1) VALUES ('ROPA', 'ROPA')"));
        Db::exec(db, QStringLiteral("INSERT INTO subgrupos (subgrupo, grupo, medida_venta) VALUES (?, 'ROPA', 'DOC')"),
                 {kSubgrupo});
    }

    // A product of that sub-group.
    void product(const QString& code)
    {
        Db::exec(db,
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, grupo, subgrupo) "
                                "VALUES (?, 'TOALLA', 'ROPA', ?)"),
                 {code, kSubgrupo});
    }
    // One stock row, in the order the test stores them: "packages/units/stk2/stk3/stk4";
    // "-" stores nothing.
    void row(const QString& code, const QString& store, const QString& stock)
    {
        const QStringList v = stock.split(u'/');
        QVariantList values{code, store};
        for (const QString& s : v) values << (s == QLatin1String("-") ? QVariant() : QVariant(s.toDouble()));
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, "
                                "stk2, stk3, stk4) VALUES (?, ?, '1', ?, ?, ?, ?, ?)"),
                 values);
    }
    // The row of the key as "packages/units/stk2/stk3/stk4", "-" for an empty column,
    // "none" when there is no row.
    QString stock(const QString& code, const QString& store)
    {
        const auto r = StockRow::find(db, Key{code, store});
        if (!r) return QStringLiteral("none");
        return shown(*r);
    }
    static QString shown(const Record& r)
    {
        QStringList out;
        for (const StockRow::Quantity& q : {r.stock_actual, r.stock_actual_unid, r.stk2, r.stk3, r.stk4})
            out << (q ? QString::number(*q) : QStringLiteral("-"));
        return out.join(u'/');
    }
    int rowsOf(const QString& code)
    {
        return Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM almacen WHERE id_articulo = ?"), {code}).toInt();
    }
};

Products::ProductFields card(const QString& code)
{
    Products::ProductFields f;
    f.id_articulo = code;
    f.articulo = QStringLiteral("TOALLA");
    f.PC = QStringLiteral("10");
    f.PV = QStringLiteral("13");
    f.PV_unidad = QStringLiteral("2");
    f.stock_min = QStringLiteral("0");
    f.grupo = QStringLiteral("ROPA");
    f.subgrupo = kSubgrupo;
    return f;
}

}  // namespace

// Every column comes back under its own name, from the table and from a row read by
// name; the first row is the lowest key, not the row stored first.
TEST_F(StockRowTest, RecordAndLookups)
{
    product(QStringLiteral("T1"));
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, grupo, subgrupo, stock_actual, "
                                "stock_actual_unid, stk2, stk3, stk4, stock_actual1, stock_actual_unid1, en_transito, "
                                "ubicacion, fecha_compra) VALUES ('T1', '2', '1', 'ROPA', 'BANO', 1.5, 2, 3, 4, 5, 6, "
                                "7, 8, 'A-3', '05/03/2026')"));
    row(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("9/-/-/-/-"));
    Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) "
                                "VALUES ('T1', '1', '0', 11)"));

    const auto full = StockRow::find(db, Key{QStringLiteral("T1"), QStringLiteral("2")});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->id_articulo, QStringLiteral("T1"));
    EXPECT_EQ(full->grupo, QStringLiteral("ROPA"));
    EXPECT_EQ(full->subgrupo, QStringLiteral("BANO"));
    EXPECT_EQ(shown(*full), QStringLiteral("1.5/2/3/4/5"));
    EXPECT_EQ(full->stock_actual1, 6.0);
    EXPECT_EQ(full->stock_actual_unid1, 7.0);
    EXPECT_EQ(full->en_transito, 8.0);
    EXPECT_EQ(full->ubicacion, QStringLiteral("A-3"));
    EXPECT_EQ(full->fecha_compra, QStringLiteral("05/03/2026"));
    EXPECT_GT(full->id_almacen, 0);

    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT stk3, ubicacion, id_articulo FROM almacen WHERE cod_local = '2'"));
    ASSERT_TRUE(q.next());
    const Record partial = StockRow::fromRecord(q.record());
    EXPECT_EQ(partial.stk3, 4.0);
    EXPECT_EQ(partial.ubicacion, QStringLiteral("A-3"));
    EXPECT_FALSE(partial.stock_actual);
    EXPECT_TRUE(partial.cod_local.isEmpty());

    struct Case {
        const char* label;
        Key key;
        const char* expected;  // cod_local/cod_u/packages, or "none"
    };
    const Case cases[] = {
        {"the whole key", {"T1", "1"}, "1/1/9"},
        {"another use", {"T1", "1", "0"}, "1/0/11"},
        {"code compared as text, not as a pattern", {"T%", "1"}, "none"},
        {"no row in the store", {"T1", "3"}, "none"},
        {"a use with no row", {"T1", "2", "2"}, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto r = StockRow::find(db, c.key);
        EXPECT_EQ(r ? QStringLiteral("%1/%2/%3").arg(r->cod_local, r->cod_u, QString::number(*r->stock_actual))
                    : QStringLiteral("none"),
                  QString::fromLatin1(c.expected));
    }

    // Stored order is store 2 first; by key it is store 1, use 0.
    const auto first = StockRow::firstOf(db, QStringLiteral("T1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->key().cod_local + first->key().cod_u, QStringLiteral("10"));
    EXPECT_FALSE(StockRow::firstOf(db, QStringLiteral("T")));

    // Inside a save that prepares its statements once, the lookups read the same.
    Transaction save(db);
    Db::StatementCache cache(db);
    for (int i = 0; i < 2; ++i) {
        const auto cached = StockRow::find(db, Key{QStringLiteral("T1"), QStringLiteral("2")});
        ASSERT_TRUE(cached);
        EXPECT_EQ(shown(*cached), shown(*full));
        EXPECT_EQ(cached->ubicacion + cached->fecha_compra + cached->grupo, QStringLiteral("A-305/03/2026ROPA"));
        EXPECT_EQ(cached->id_almacen, full->id_almacen);
        EXPECT_EQ(cached->stock_actual_unid1, 7.0);
        EXPECT_EQ(StockRow::firstOf(db, QStringLiteral("T1"))->id_almacen, first->id_almacen);
    }
    // The files' statements are prepared once each; a server's are its driver's own.
    if (!Db::server().isSet()) {
        EXPECT_EQ(cache.prepared(), 2);
    }
}

// A window's lookups say which product has no row where; a failing database is a
// message that names what was not done, never a thrown error.
TEST_F(StockRowTest, RequireNamesTheMissingRow)
{
    product(QStringLiteral("T1"));
    row(QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("4/-/-/-/-"));
    const QString what = QStringLiteral("el conteo");

    const StockRow::Found found = StockRow::require(db, Key{QStringLiteral("T1"), QStringLiteral("1")}, what);
    EXPECT_TRUE(found.ok);
    ASSERT_TRUE(found.row);
    EXPECT_EQ(found.row->stock_actual, 4.0);

    struct Case {
        const char* label;
        StockRow::Found found;
        const char* message;
    };
    const Case cases[] = {
        {"store", StockRow::require(db, Key{QStringLiteral("T1"), QStringLiteral("3")}, what),
         "El producto T1 no tiene fila de stock en el almacen 3."},
        {"use", StockRow::require(db, Key{QStringLiteral("T1"), QStringLiteral("1"), QStringLiteral("2")}, what),
         "El producto T1 no tiene fila de stock en el almacen 1, uso 2."},
        {"first row", StockRow::requireFirst(db, QStringLiteral("T2"), what), "El producto T2 no tiene fila de stock."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.found.ok);
        EXPECT_FALSE(c.found.row);
        EXPECT_EQ(c.found.messages, QStringList{QString::fromLatin1(c.message)});
    }

    // A table of the same name without the stock columns hides the real one.
    Db::exec(db, QStringLiteral("CREATE TEMP TABLE almacen (id_articulo TEXT)"));
    EXPECT_THROW(StockRow::firstOf(db, QStringLiteral("T1")), DbError);
    const StockRow::Found failed = StockRow::requireFirst(db, QStringLiteral("T1"), what);
    Db::exec(db, QStringLiteral("DROP TABLE temp.almacen"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages,
              QStringList{QStringLiteral("No se pudo guardar el conteo: fallo la base de datos (tabla almacen). "
                                         "No se guardo nada.")});
}

// The product card makes exactly one row, in the store it is given and use "1", with 0
// loose units and a blank location; a copy to another store adds that store's row and
// the first row stays the lowest store whatever was stored first.
TEST_F(StockRowTest, ProductCardMakesOneRow)
{
    ASSERT_TRUE(Products::insertProduct(db, card(QStringLiteral("N1")), 3, QStringLiteral("2"), false));
    EXPECT_EQ(rowsOf(QStringLiteral("N1")), 1);
    const auto made = StockRow::find(db, Key{QStringLiteral("N1"), QStringLiteral("2")});
    ASSERT_TRUE(made);
    EXPECT_EQ(shown(*made), QStringLiteral("3/0/-/-/-"));
    EXPECT_EQ(made->cod_u, StockRow::mainUse());
    EXPECT_EQ(made->ubicacion, QStringLiteral(" "));
    EXPECT_EQ(made->grupo + u'/' + made->subgrupo, QStringLiteral("ROPA/BANO"));
    EXPECT_EQ(StockRow::firstOf(db, QStringLiteral("N1"))->id_almacen, made->id_almacen);

    // A repeated code adds no second row to the product.
    EXPECT_FALSE(Products::insertProduct(db, card(QStringLiteral("N1")), 7, QStringLiteral("1"), false));
    EXPECT_EQ(rowsOf(QStringLiteral("N1")), 1);

    ASSERT_TRUE(
        Products::copyToStore(db, QStringLiteral("N1"), QStringLiteral("1"), 5, QStringLiteral("ROPA"), kSubgrupo));
    EXPECT_FALSE(
        Products::copyToStore(db, QStringLiteral("N1"), QStringLiteral("1"), 5, QStringLiteral("ROPA"), kSubgrupo));
    EXPECT_EQ(rowsOf(QStringLiteral("N1")), 2);
    EXPECT_EQ(stock(QStringLiteral("N1"), QStringLiteral("1")), QStringLiteral("5/0/-/-/-"));
    EXPECT_EQ(StockRow::firstOf(db, QStringLiteral("N1"))->cod_local, QStringLiteral("1"));
}

// A document's stock moves only the row of its store and use "1": loose units for a line
// in "unidades" on book STK1, stk2 on book STK2, below zero when more is sold than there
// is; a purchase for a product with no row in the store changes nothing.
TEST_F(StockRowTest, DocumentsMoveTheRowOfTheirStore)
{
    using namespace Documents;
    struct Case {
        const char* label;
        const char* kind;  // the line's measure
        StockBook book;
        qint64 thousandths;
        bool purchase;
        const char* store1;  // the row of store "1" after it
    };
    const Case cases[] = {
        {"loose units, STK1", "unidades", StockBook::One, 3000, false, "5/-1/10/-/-"},
        {"loose units, STK2", "unidades", StockBook::Two, 3000, false, "5/2/7/-/-"},
        {"packages, more than the stock", "", StockBook::One, 8000, false, "-3/2/10/-/-"},
        {"purchase of loose units, STK1", "unidades", StockBook::One, 4000, true, "5/6/10/-/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(db);
        product(QStringLiteral("P"));
        product(QStringLiteral("Z"));
        row(QStringLiteral("P"), QStringLiteral("2"), QStringLiteral("50/50/50/-/-"));
        row(QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("5/2/10/-/-"));
        row(QStringLiteral("Z"), QStringLiteral("2"), QStringLiteral("1/1/1/-/-"));
        std::vector<Line> lines;
        for (const char* id : {"P", "Z"})
            lines.push_back(SaveFixture::withKind(
                SaveFixture::line(QString::fromLatin1(id), QStringLiteral("TOALLA"), c.thousandths, 100), c.kind));
        int changed = 0;
        if (c.purchase) {
            StockWriter::PurchaseStock s{
                .db = db, .store = QStringLiteral("1"), .book = c.book, .dateText = QStringLiteral("05/03/2026")};
            changed = StockWriter::raisePurchase(s, lines);
        } else {
            SaveFlags flags;
            flags.stockBook = c.book;
            const DocumentState doc = SaveFixture::document(DocType::Factura, lines);
            const WriteContext ctx{.db = db,
                                   .profile = *profileOf(Win::frm_busq_venta),
                                   .doc = doc,
                                   .type = DocType::Factura,
                                   .number = 7,
                                   .flags = flags,
                                   .store = QStringLiteral("1"),
                                   .user = QStringLiteral("ANA"),
                                   .exchangeRate = {}};
            changed = StockWriter::write(ctx);
        }
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(stock(QStringLiteral("P"), QStringLiteral("1")), QString::fromLatin1(c.store1));
        EXPECT_EQ(stock(QStringLiteral("P"), QStringLiteral("2")), QStringLiteral("50/50/50/-/-"));
        EXPECT_EQ(stock(QStringLiteral("Z"), QStringLiteral("2")), QStringLiteral("1/1/1/-/-"));
        EXPECT_EQ(stock(QStringLiteral("Z"), QStringLiteral("1")), QStringLiteral("none"));
        EXPECT_EQ(rowsOf(QStringLiteral("Z")), 1);
    }
}

// Unpacking opens one package into the loose units of the sub-group's sale unit, on the
// row of the store and use "1", from the catalogue and from a document alike; a store
// without the row, or no whole package, changes nothing.
TEST_F(StockRowTest, UnpackingOnePackage)
{
    struct Case {
        const char* label;
        bool fromDocument;
        const char* store;
        const char* before;
        bool ok;
        const char* after;  // the row of the store
    };
    const Case cases[] = {
        {"catalogue", false, "1", "5/2/-/-/-", true, "4/14/-/-/-"},
        {"document", true, "1", "5/2/-/-/-", true, "4/14/-/-/-"},
        {"empty loose units", false, "1", "1/-/-/-/-", true, "0/12/-/-/-"},
        {"no whole package", true, "1", "0.5/2/-/-/-", false, "0.5/2/-/-/-"},
        {"no row in the store", true, "3", "5/2/-/-/-", false, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(db);
        product(QStringLiteral("U1"));
        row(QStringLiteral("U1"), QStringLiteral("1"), QString::fromLatin1(c.before));
        row(QStringLiteral("U1"), QStringLiteral("2"), QStringLiteral("5/2/-/-/-"));
        const QString store = QString::fromLatin1(c.store);
        ProductPicker::UnpackOutcome out;
        if (c.fromDocument) {
            out = Documents::unpackPackage(db, {.productId = QStringLiteral("U1"),
                                                .article = QStringLiteral("TOALLA"),
                                                .store = store,
                                                .level = 2,
                                                .user = QStringLiteral("ANA")});
        } else {
            out = ProductPicker::unpack(db, {.id_articulo = QStringLiteral("U1"),
                                             .articulo = QStringLiteral("TOALLA"),
                                             .cod_local = store,
                                             .nivel = 1,
                                             .usuario = QStringLiteral("ANA")});
        }
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(stock(QStringLiteral("U1"), store), QString::fromLatin1(c.after));
        EXPECT_EQ(stock(QStringLiteral("U1"), QStringLiteral("2")), QStringLiteral("5/2/-/-/-"));
        EXPECT_EQ(rowsOf(QStringLiteral("U1")), 2);
    }
}

// The transfers work on the product's one row, the one firstOf finds: a move keeps the
// row's total over its four places, damaged goods leave the main packages and units for
// the counted ones, a move past the origin is refused and writes nothing, and a
// correction writes the row of its key.
TEST_F(StockRowTest, TransfersMoveWithinTheRow)
{
    struct Case {
        const char* label;
        int from;
        int to;
        double qty;
        bool ok;
        const char* after;
    };
    const Case cases[] = {
        {"main to rooms", 1, 3, 2, true, "8/3/1/2/0"},
        {"laundry to used", 2, 4, 1, true, "10/3/0/0/1"},
        {"more than the origin", 2, 1, 2, false, "10/3/1/0/-"},
        {"negative into an empty place", 1, 4, -1, false, "10/3/1/0/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(db);
        product(QStringLiteral("L1"));
        row(QStringLiteral("L1"), QStringLiteral("2"), QStringLiteral("10/3/1/0/-"));
        const auto before = StockRow::firstOf(db, QStringLiteral("L1"));
        StockTransfer::PlaceMove m;
        m.idArticulo = QStringLiteral("L1");
        m.origen = c.from;
        m.destino = c.to;
        m.cantidad = c.qty;
        EXPECT_EQ(StockTransfer::moveBetweenPlaces(db, m).ok, c.ok);
        const auto after = StockRow::firstOf(db, QStringLiteral("L1"));
        ASSERT_TRUE(after);
        EXPECT_EQ(after->id_almacen, before->id_almacen);
        EXPECT_EQ(shown(*after), QString::fromLatin1(c.after));
        const auto places = [](const Record& r) {
            return StockRow::amount(r.stock_actual) + StockRow::amount(r.stk2) + StockRow::amount(r.stk3) +
                   StockRow::amount(r.stk4);
        };
        EXPECT_EQ(places(*after), places(*before));
    }

    product(QStringLiteral("D1"));
    row(QStringLiteral("D1"), QStringLiteral("1"), QStringLiteral("4/5/-/-/-"));
    StockTransfer::DamagedMove d;
    d.idArticulo = QStringLiteral("D1");
    d.paquetes = 1;
    d.unidades = 2;
    ASSERT_TRUE(StockTransfer::moveToDamaged(db, d).ok);
    d.unidades = 4;
    EXPECT_FALSE(StockTransfer::moveToDamaged(db, d).ok);
    const auto damaged = StockRow::firstOf(db, QStringLiteral("D1"));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(shown(*damaged), QStringLiteral("3/3/-/-/-"));
    EXPECT_EQ(damaged->stock_actual1, 1.0);
    EXPECT_EQ(damaged->stock_actual_unid1, 2.0);

    StockTransfer::ColumnCorrection fix;
    fix.idArticulo = QStringLiteral("D1");
    fix.codLocal = QStringLiteral("1");
    fix.codU = StockRow::mainUse();
    fix.column = QStringLiteral("stk3");
    fix.value = 6;
    ASSERT_TRUE(StockTransfer::correctStock(db, fix).ok);
    fix.codLocal = QStringLiteral("2");
    EXPECT_FALSE(StockTransfer::correctStock(db, fix).ok);
    EXPECT_EQ(stock(QStringLiteral("D1"), QStringLiteral("1")), QStringLiteral("3/3/-/6/-"));
    EXPECT_EQ(rowsOf(QStringLiteral("D1")), 1);
}

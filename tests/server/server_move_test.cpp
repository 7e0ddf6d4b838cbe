// A shop's books moved from the files of its folder to an empty server database: the
// shop is made and filled by the program (a product in two stores at a cost of four
// decimals, a purchase in dollars, a sale of loose quantities), moved, and read back on
// the server through the same readers. These tests run where the test fixtures reach a
// server (MOSTRADOR_TEST_SERVIDOR, as scripts/test sets it).
#include "base/clock.h"
#include "base/files.h"
#include "base/folder_use.h"
#include "base/state.h"
#include "catalog/categories.h"
#include "catalog/products.h"
#include "data/db_server.h"
#include "data/installation.h"
#include "data/server_move.h"
#include "data/shared_settings.h"
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/save/save.h"
#include "forms/window_names.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_save.h"
#include "support/installation_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <ostream>

// Texts compared in these tests print as text when they differ.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace Documents;

// Looks the connection up by name on each call instead of keeping a handle, so the same helpers
// read the folder's files before the move and the server after it.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Gives the first value of the first row as text. Callers that pass no WHERE, such as the one for
// the sale's total, count on the table holding a single row.
QString scalarText(const QString& sql) { return Db::scalar(daz(), sql).toString(); }

// What the readers give of the shop, to compare before and after the move.
struct Books {
    // Product 000001, the one bought and sold, whose cost the purchase changes.
    std::optional<Products::Product> product;
    // Product 000002, which no purchase touches, so its cost must stay 0.3125 from the insert to
    // the last read on the server.
    std::optional<Products::Product> unbought;
    std::optional<Products::StockRow> firstRow;
    QString stockByStore;  // "1:5|2:3.5"
    // Thousandths by cents, joined by a bar: ten units at 12.35 read "10000 x 1235". It stays
    // empty when the purchase can't be opened.
    QString purchaseLines;
    // The purchase's exchange rate as its whole number of micros, so the comparison involves no
    // rounding.
    QString rate;
    QString saleTotal;
    QString cashBalance;
};

// One line of text per product, so that a mismatch prints all six fields at once. No product gives
// an empty text, and two missing products would compare equal; the test therefore asserts the full
// text of the first reading before it compares the second with it.
QString productText(const std::optional<Products::Product>& p)
{
    return p ? QStringList{p->id_articulo, p->grupo, p->subgrupo, p->articulo, p->PC, p->PV}.join(u'|') : QString();
}

// Each test gets its own folder with a filled shop and its own empty database on the test server.
// The shop is built with no server set, so it lives in files; a test then runs the move, points Db
// at target_, logs in again and reads the same things back.
class ServerMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip comes before anything is made. GoogleTest still calls TearDown after a skip
        // here, which is why TearDown looks at target_ before it drops anything.
        if (!testServer()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        Db::setServer({});
        // The fixed time also ends up in the name of the subfolder that takes the moved files: 10
        // March 2026 at 10:00:00 gives 20260310-100000, which the tests compare literally.
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));
        ASSERT_TRUE(dir_.isValid());
        Installation::NewInstallation shop;
        shop.kind = Installation::Kind::Shop;
        shop.adminPassword = QStringLiteral("ADMIN");
        shop.masterPassword = QStringLiteral("MAESTRA");
        const Outcome made = Installation::create(folder(), shop);
        ASSERT_TRUE(made) << made.messages.join(u' ').toStdString();
        // Must come before fillTheShop, whose calls reach the shop through daz() and so need the
        // data folder set.
        login();
        // Takes the test server's connection data and changes only the database name. The process
        // id in the name keeps test programs running at the same time on one server apart.
        target_ = *testServer();
        target_.database = QStringLiteral("mostrador_migracion_%1").arg(QCoreApplication::applicationPid());
        // A run that ended before its TearDown may have left a database of this name. It is
        // dropped first because the move refuses a target that already has tables.
        Db::dropServerDatabase(*testServer(), target_.database);
        Db::createServerDatabase(*testServer(), target_.database);
        // Kept last: an ASSERT that fails inside it returns only from that method, not from SetUp.
        // GoogleTest then sees the fatal failure and doesn't run the test body.
        fillTheShop();
    }
    void TearDown() override
    {
        // The server, the data folder and the clock belong to the whole process, so they are put
        // back for the tests that follow.
        Db::setServer({});
        Db::setDataFolder(QString());
        Clock::useSystem();
        // The name is empty when SetUp was skipped or stopped before choosing a target. In the
        // skipped case testServer() gives nothing to dereference, so this condition also guards
        // that access.
        if (!target_.database.isEmpty()) Db::dropServerDatabase(*testServer(), target_.database);
    }
    QString folder() const { return dir_.path(); }
    // Fills the program's global state as a logged-in administrator of store 1 and points Db at
    // the folder. The tests call it again after a move or a change of server, before they read
    // through daz() again.
    void login()
    {
        g.ruta_datos = folder();
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.cod_local_predefinido = QStringLiteral("1");
        Db::setDataFolder(folder());
    }

    // A dollar sub-category; a product at 12.3456 in stores 1 and 2; ten of it bought in
    // dollars; two and a half of it and one more sold.
    void fillTheShop()
    {
        // The category goes in before the sub-category that names it, and the products after both.
        ASSERT_TRUE(Categories::addCategory(daz(), {QStringLiteral("FERRETERIA"), QStringLiteral("FERRETERIA")}));
        Categories::Subcategory dollars;
        dollars.grupo = QStringLiteral("FERRETERIA");
        dollars.subgrupo = QStringLiteral("IMPORTADOS");
        dollars.moneda_compra = QStringLiteral("Dolares");
        dollars.moneda_venta = QStringLiteral("Dolares");
        ASSERT_TRUE(Categories::addSubcategory(daz(), dollars));
        Products::ProductFields f;
        f.id_articulo = QStringLiteral("000001");
        f.articulo = QStringLiteral("Taladro");
        // Four decimals on purpose: a copy that went through cents would turn 12.3456 into 12.35
        // and show up in the cost and in the column's sum.
        f.PC = QStringLiteral("12.3456");
        f.PV = QStringLiteral("19.9");
        f.PV_unidad = QStringLiteral("19.9");
        f.stock_min = QStringLiteral("0");
        f.grupo = dollars.grupo;
        f.subgrupo = dollars.subgrupo;
        // Store 1 starts with 5 and store 2 with 3.5. The purchase adds 10 to store 1 and the sale
        // takes 3.5 from it, so the stock read later is 11.5 and 3.5.
        ASSERT_TRUE(Products::insertProduct(daz(), f, 5, QStringLiteral("1"), true));
        ASSERT_TRUE(Products::copyToStore(daz(), f.id_articulo, QStringLiteral("2"), 3.5, f.grupo, f.subgrupo));
        // The same fields are used again for the second product: whatever isn't set here, such as
        // the category, the minimum stock and PV_unidad, carries over from the first.
        f.id_articulo = QStringLiteral("000002");
        f.articulo = QStringLiteral("Broca");
        f.PC = QStringLiteral("0.3125");
        f.PV = QStringLiteral("0.55");
        // These 120 units join the 11.5 and 3.5 of the first product to make the 135.0000 that the
        // move reports as the sum of stock_actual.
        ASSERT_TRUE(Products::insertProduct(daz(), f, 120, QStringLiteral("1"), true));

        Purchases::PurchaseState p;
        p.doc.header.type = DocType::Factura;
        p.doc.header.date = QDate(2026, 3, 9);
        p.doc.header.currency = Currency::Dolares;
        // Ten units at 12.35 dollars. The new cost is averaged over the stock of both stores: 8.5
        // at 12.3456 and 10 at 12.35 make 228.4376 for 18.5 units, or 12.3480 to four decimals.
        // The cost remains in dollars; the exchange rate doesn't enter it.
        p.doc.lines = {drill(1, 10'000, 1235, true)};
        p.doc.flags.save = SaveMark::Pending;
        p.supplierInvoice = QStringLiteral("5501");
        PurchaseSave::Input station;
        station.store = QStringLiteral("1");
        station.user = QStringLiteral("ADMIN");
        // The rate is held in micros, so this is 3.456.
        station.exchangeRate = {3'456'000};
        const PurchaseSave::Result bought = PurchaseSave::run(daz(), p, station);
        ASSERT_TRUE(bought) << bought.messages.join(u' ').toStdString();
        // Kept because read() opens the purchase by this number, both in the files and on the
        // server.
        purchaseNumber_ = bought.number;

        DocumentState sale;
        sale.header.type = DocType::Boleta;
        sale.header.date = QDate(2026, 3, 10);
        sale.header.customer.id = QStringLiteral("1");
        sale.header.customer.name = QStringLiteral("Ana Rojas");
        // Two lines of the same product, 2.5 and 1 units at 19.90, so the sale has a fractional
        // quantity and more than one detail row to carry over.
        sale.lines = {drill(1, 2'500, 1990, false), drill(2, 1'000, 1990, false)};
        sale.flags.save = SaveMark::Pending;
        DocumentSave::SaveInput in = DocumentSave::inputFromState(sale);
        // The total is worked out from the lines and handed over in the input, which is built from
        // the state first and then completed here.
        in.header.total = Totals::compute(totalsInput(sale)).total;
        const DocumentSave::Result sold = DocumentSave::run(daz(), *profileOf(Win::frm_busq_venta), sale, in);
        ASSERT_TRUE(sold) << sold.messages.join(u' ').toStdString();
    }
    // Line `number` of `thousandths` of the drill at `price`, from store 1: a purchase's
    // line in dollars, else a sale's.
    static Line drill(int number, qint64 thousandths, Cents price, bool bought)
    {
        Line l;
        l.number = number;
        l.productId = QStringLiteral("000001");
        l.article = QStringLiteral("Taladro");
        // Quantities are whole thousandths and prices whole cents: 2'500 with 1990 is two and a
        // half units at 19.90.
        l.quantity = {thousandths};
        l.unitPrice = price;
        l.store = QStringLiteral("1");
        l.use = bought ? QStringLiteral("1") : QStringLiteral("D");
        // Only a purchase's line states the currency of its price; a sale's line carries a unit
        // name instead.
        if (bought) {
            l.measureKind = QStringLiteral("medida");
            l.priceCurrency = u'D';
        } else {
            l.unitName = QStringLiteral("UND");
        }
        return l;
    }

    // Reads through the program's own readers where there is one and plain SQL elsewhere, without
    // knowing whether daz() is a file or the server. That lets a test compare the two results
    // field by field.
    Books read() const
    {
        Books b;
        b.product = Products::find(daz(), QStringLiteral("000001"));
        b.unbought = Products::find(daz(), QStringLiteral("000002"));
        b.firstRow = Products::firstStockRow(daz(), QStringLiteral("000001"));
        // SQL promises no row order without ORDER BY, and the two database engines could differ;
        // the joined text must depend on the data alone.
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT cod_local, stock_actual FROM almacen WHERE id_articulo = ? "
                                                     "ORDER BY cod_local"),
                               {QStringLiteral("000001")});
        QStringList stores;
        while (q.next()) stores << q.value(0).toString() + u':' + q.value(1).toString();
        b.stockByStore = stores.join(u'|');
        const PurchaseOpen::Result opened = PurchaseOpen::read(daz(), purchaseNumber_);
        // Without a purchase the lines and the rate stay empty. The test asserts the lines of the
        // first reading, so a purchase missing on both sides can't pass as equal.
        if (opened.purchase) {
            QStringList lines;
            for (const Line& l : opened.purchase->doc.lines)
                lines << QStringLiteral("%1 x %2").arg(l.quantity.thousandths).arg(l.unitPrice);
            b.purchaseLines = lines.join(u'|');
            b.rate = QString::number(opened.exchangeRate.micros);
        }
        b.saleTotal = scalarText(QStringLiteral("SELECT total FROM doc_venta"));
        b.cashBalance = scalarText(QStringLiteral("SELECT caja_almacen FROM datos_generales"));
        return b;
    }

    // QTemporaryDir deletes the folder, with the files the move set aside inside it, when the
    // fixture is destroyed.
    QTemporaryDir dir_;
    // An empty database name means that no database was made for this test.
    Db::Server target_;
    qint64 purchaseNumber_ = 0;
};

// A table's check as a compare of equal values would tell it, but for the rows and sums.
ServerMove::TableCheck checkOf(const char* database, const char* table, qint64 rowsInFiles, qint64 rowsOnServer,
                               std::vector<ServerMove::ColumnSum> sums)
{
    // The digests and the column values keep their defaults, so a test can set just the part whose
    // report it checks. Sums are in ten-thousandths: 1'250'000 is reported as 125.0000.
    ServerMove::TableCheck t;
    t.database = QLatin1String(database);
    t.table = QLatin1String(table);
    t.rowsInFiles = rowsInFiles;
    t.rowsOnServer = rowsOnServer;
    t.sums = std::move(sums);
    return t;
}

const ServerMove::TableCheck* tableOf(const ServerMove::Result& r, const char* database, const char* table)
{
    // The pointer goes into r.tables, so it holds only while the result lives and its list isn't
    // changed. It is null when no table has both names, and callers assert it before use.
    for (const ServerMove::TableCheck& t : r.tables)
        if (t.database == QLatin1String(database) && t.table == QLatin1String(table)) return &t;
    return nullptr;
}

}  // namespace

TEST_F(ServerMoveTest, EveryTableArrivesWithItsRowsAndSumsAndReadsBackAsInTheFiles)
{
    // Has to be read before the move, which takes the files out of the folder.
    const Books before = read();
    // The purchase moved the cost of four decimals to its weighted average.
    ASSERT_EQ(productText(before.product), QStringLiteral("000001|FERRETERIA|IMPORTADOS|Taladro|12.348|19.9"));
    ASSERT_EQ(productText(before.unbought), QStringLiteral("000002|FERRETERIA|IMPORTADOS|Broca|0.3125|0.55"));
    ASSERT_EQ(before.stockByStore, QStringLiteral("1:11.5|2:3.5"));
    ASSERT_EQ(before.purchaseLines, QStringLiteral("10000 x 1235"));

    // Counted from the files before the move for the same reason. SQLite's own tables, such as
    // sqlite_sequence, are left out; the escape makes the underscore literal, since in LIKE a bare
    // one matches any character.
    qsizetype tables = 0;
    for (const QString& name : Db::databaseNames())
        tables += Db::scalar(Db::get(name), QStringLiteral("SELECT count(*) FROM main.sqlite_master WHERE type = 'table' "
                                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"))
                      .toInt();
    const ServerMove::Result moved = ServerMove::run(folder(), target_);
    ASSERT_TRUE(moved) << moved.messages.join(u'\n').toStdString();
    EXPECT_TRUE(moved.kept);
    // Every table of the six databases was compared, and each came out equal.
    login();
    // The count is what shows that no table was passed over: the loop below would succeed on an
    // empty or shortened list.
    EXPECT_EQ(qsizetype(moved.tables.size()), tables);
    for (const ServerMove::TableCheck& t : moved.tables) EXPECT_TRUE(t.equal()) << t.line().toStdString();
    const QStringList lines = moved.lines();
    // One line for each table, then the summary and the line that tells where the files went.
    ASSERT_EQ(lines.size(), qsizetype(moved.tables.size()) + 2);
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("Migracion completa: las %1 tablas de la carpeta estan iguales en el servidor.").arg(tables));
    EXPECT_EQ(lines.last(), QStringLiteral("Los archivos .db de la carpeta y sus copias diarias quedaron en la subcarpeta "
                                           "migrado-al-servidor-20260310-100000."));
    // The lines tell the figures compared: the cost to its four decimals, the stock to
    // its thousandths, the purchase in soles to the cent.
    const ServerMove::TableCheck* products = tableOf(moved, "daz", "articulos");
    // The expected sum of pc is the averaged 12.3480 plus the untouched 0.3125, that is 12.6605.
    // The text is compared only at its start because other columns' sums follow.
    ASSERT_TRUE(products);
    EXPECT_TRUE(products->line().startsWith(QStringLiteral("daz.articulos: filas 2 en la carpeta y 2 en el servidor, "
                                                           "suma de pc 12.6605 y 12.6605, ")))
        << products->line().toStdString();
    const ServerMove::TableCheck* stock = tableOf(moved, "daz", "almacen");
    ASSERT_TRUE(stock);
    EXPECT_TRUE(stock->line().contains(QStringLiteral("suma de stock_actual 135.0000 y 135.0000")))
        << stock->line().toStdString();
    EXPECT_TRUE(stock->line().endsWith(QStringLiteral(": igual")));
    const ServerMove::TableCheck* purchases = tableOf(moved, "daz", "doc_compra");
    ASSERT_TRUE(purchases);
    EXPECT_EQ(purchases->rowsOnServer, 1);
    // An empty table would also compare equal, so these are checked to hold rows: the sale, the
    // purchase and what saving them wrote elsewhere must really have crossed.
    for (const char* table : {"doc_venta", "det_doc_venta", "det_doc_compra", "movim_anglo", "caja_almacen"}) {
        const ServerMove::TableCheck* t = tableOf(moved, "daz", table);
        ASSERT_TRUE(t) << table;
        EXPECT_GT(t->rowsOnServer, 0) << table;
    }

    // The folder now names the server, and its files are no longer where a PC would work
    // on them: they are kept, as they were, in the move's subfolder.
    EXPECT_EQ(Installation::loadSettings(folder()).servidor, target_.text());
    EXPECT_EQ(moved.movedTo, QStringLiteral("migrado-al-servidor-20260310-100000"));
    // Both halves matter: a file still in place could be opened and worked on again, and one
    // missing from the subfolder would be lost.
    for (const QString& name : Db::databaseNames()) {
        EXPECT_FALSE(QFileInfo::exists(folder() + u'/' + name + QStringLiteral(".db"))) << name.toStdString();
        EXPECT_TRUE(QFileInfo::exists(folder() + u'/' + moved.movedTo + u'/' + name + QStringLiteral(".db")))
            << name.toStdString();
    }
    Db::setServer(target_);
    login();
    // Without this the second reading could come from files and the comparisons below would prove
    // nothing about the server.
    ASSERT_TRUE(Db::isServer(daz()));
    const Books after = read();
    EXPECT_EQ(productText(after.product), productText(before.product));
    EXPECT_EQ(productText(after.unbought), productText(before.unbought));
    EXPECT_EQ(after.firstRow ? after.firstRow->stock_actual : QString(),
              before.firstRow ? before.firstRow->stock_actual : QString());
    EXPECT_EQ(after.stockByStore, before.stockByStore);
    EXPECT_EQ(after.purchaseLines, before.purchaseLines);
    EXPECT_EQ(after.rate, before.rate);
    EXPECT_EQ(after.saleTotal, before.saleTotal);
    EXPECT_EQ(after.cashBalance, before.cashBalance);

    // New rows take numbers past the copied ones.
    const qint64 lastKey = Db::scalar(daz(), QStringLiteral("SELECT max(id_almacen) FROM almacen")).toLongLong();
    // Copied rows bring their keys with them, and a PostgreSQL sequence doesn't advance when rows
    // are inserted with explicit keys. A key generator left at its start would hand out a number
    // already taken, so the new row's key must be above the highest copied one.
    ASSERT_TRUE(Products::copyToStore(daz(), QStringLiteral("000001"), QStringLiteral("3"), 1,
                                      QStringLiteral("FERRETERIA"), QStringLiteral("IMPORTADOS")));
    EXPECT_GT(Db::scalar(daz(), QStringLiteral("SELECT id_almacen FROM almacen WHERE cod_local = '3'")).toLongLong(),
              lastKey);
}

TEST_F(ServerMoveTest, ATargetThatIsNotEmptyIsRefusedWithNothingWritten)
{
    // Already holding another table.
    {
        // The inner block ends the handle and the query before the connection is closed by name,
        // since Qt wants no object still using a connection that is removed.
        QSqlDatabase pg = Db::detail::openServer(target_, QStringLiteral("prueba-otra"), target_.database, {});
        QSqlQuery q(pg);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE public.otra (x integer)")));
    }
    Db::close(QStringLiteral("prueba-otra"));
    ServerMove::Result refused = ServerMove::run(folder(), target_);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.kept);
    EXPECT_TRUE(refused.tables.empty());
    EXPECT_EQ(refused.messages,
              QStringList{QStringLiteral("No se copio nada: la base de datos %1 del servidor no esta vacia: tiene la "
                                         "tabla public.otra. La migracion solo copia a una base de datos vacia.")
                              .arg(target_.database)});
    // A refused move must leave the folder working on its files, so its settings still name no
    // server.
    EXPECT_TRUE(Installation::loadSettings(folder()).servidor.isEmpty());

    // Already holding an installation: the first move's.
    Db::dropServerDatabase(*testServer(), target_.database);
    // Made anew to get rid of public.otra; otherwise the next move would be refused for the
    // earlier reason.
    Db::createServerDatabase(*testServer(), target_.database);
    const ServerMove::Result first = ServerMove::run(folder(), target_);
    ASSERT_TRUE(first);
    Installation::Settings settings = Installation::loadSettings(folder());
    // Undoes by hand what the first move did to the folder: the server's name goes out of the
    // settings here, and the files come back below. Only then does a second attempt get as far as
    // looking at the target.
    settings.servidor.clear();
    ASSERT_TRUE(Installation::saveSettings(folder(), settings));
    // The files brought back by hand from where the move left them.
    QDir aside(folder() + u'/' + first.movedTo);
    for (const QString& file : aside.entryList(QDir::Files)) ASSERT_TRUE(QFile::rename(aside.filePath(file), folder() + u'/' + file));
    login();
    // Makes the files differ from what the server holds, two stock rows against three, so that a
    // second copy written over the first would show in the count.
    Db::exec(daz(), QStringLiteral("DELETE FROM almacen WHERE cod_local = '2'"));
    refused = ServerMove::run(folder(), target_);
    EXPECT_EQ(refused.messages, QStringList{QStringLiteral("No se copio nada: la base de datos %1 del servidor ya "
                                                           "tiene una instalacion. La migracion solo copia a una base "
                                                           "de datos vacia.")
                                                .arg(target_.database)});
    Db::setServer(target_);
    login();
    // The server keeps the three stock rows of the first move, not the file's two.
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT count(*) FROM almacen")).toInt(), 3);

    // A folder that already names a server has no files to move.
    Db::setServer({});
    settings.servidor = target_.text();
    ASSERT_TRUE(Installation::saveSettings(folder(), settings));
    // The target isn't empty here either, but the answer is about the folder: its own settings are
    // looked at before the server's contents.
    refused = ServerMove::run(folder(), target_);
    EXPECT_EQ(refused.messages,
              QStringList{QStringLiteral("La instalacion de %1 ya tiene sus bases de datos en el servidor %2: no hay "
                                         "archivos que copiar.")
                              .arg(folder(), target_.text())});
}

// The folder's settings go to the server in the move's transaction: the rate, the IGV
// rate, the 18 switches, the margin and instalacion.ini's values are read there from now
// on, and the folder's instalacion.ini names the server and nothing more.
TEST_F(ServerMoveTest, TheFoldersSettingsArriveOnTheServerAndTheFolderOnlyNamesIt)
{
    using SharedSettings::File;
    // The spaces around the number are deliberate: the lines must arrive as written, not trimmed
    // or reformatted.
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/dol.txt"), {QStringLiteral(" 3.71 ")}));
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/igv.txt"), {QStringLiteral("0.18")}));
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/margen.TXT"),
                                  {QStringLiteral(" 5 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 ")}));
    // The dereference counts on param.txt being there, as creating the shop leaves it, and the
    // change below on its having at least twelve lines.
    QStringList param = *Files::readLines(folder() + QStringLiteral("/param.txt"));
    // Changes one switch so that the list compared later is not simply the one a new shop starts
    // with.
    param[11] = QStringLiteral("1");
    ASSERT_TRUE(Files::writeLines(folder() + QStringLiteral("/param.txt"), param));
    // Loaded before the move as the reference for the hashes and names compared at the end; the
    // move empties the folder's file of them.
    Installation::Settings before = Installation::loadSettings(folder());
    before.ayuda_en_linea = QStringLiteral("http://ayuda.example");
    ASSERT_TRUE(Installation::saveSettings(folder(), before));

    const ServerMove::Result moved = ServerMove::run(folder(), target_);
    ASSERT_TRUE(moved) << moved.messages.join(u'\n').toStdString();
    // Keeps what is neither blank nor a section heading, so one leftover setting makes the
    // comparison fail. An unreadable file gives an empty list, which fails too.
    QStringList ini;
    const QStringList written = Files::readLines(Installation::settingsPath(folder())).value_or(QStringList());
    for (const QString& line : written)
        if (!line.trimmed().isEmpty() && !line.startsWith(u'[')) ini << line;
    EXPECT_EQ(ini, QStringList{QStringLiteral("servidor=") + target_.text()});

    Db::setServer(target_);
    login();
    const struct {
        File file;
        QStringList lines;
    } kept[] = {{File::Rate, {QStringLiteral(" 3.71 ")}},
                {File::Tax, {QStringLiteral("0.18")}},
                {File::Margin, {QStringLiteral(" 5 "), QStringLiteral(" 0 "), QStringLiteral(" 0 "), QStringLiteral(" 0 ")}},
                {File::Param, param}};
    for (const auto& k : kept) {
        SCOPED_TRACE(SharedSettings::fileName(k.file).toStdString());
        EXPECT_EQ(SharedSettings::readLines(k.file, QString()), k.lines);
    }
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT count(*) FROM ajustes WHERE clave = 'dol_fecha'")).toInt(), 1);
    // The folder's file now holds nothing but the server's name, so the values compared below can
    // only have come from the server.
    const Installation::Settings after = Installation::loadSettings(folder());
    EXPECT_EQ(after.usuario_administrador, before.usuario_administrador);
    EXPECT_EQ(after.clave_administrador_hash, before.clave_administrador_hash);
    EXPECT_TRUE(after.clave_administrador_propia);
    EXPECT_EQ(after.clave_reportes_hash, before.clave_reportes_hash);
    EXPECT_EQ(after.ayuda_en_linea, QStringLiteral("http://ayuda.example"));
    // Equal texts show that a hash was copied; this shows that the master password given when the
    // shop was created still opens it.
    EXPECT_TRUE(Installation::verifyPassword(QStringLiteral("MAESTRA"), after.clave_maestra_hash));
}

TEST(ServerMoveReport, ADifferenceIsToldTableByTableAndTheCopyUndone)
{
    // Built by hand, with no server or folder, so the wording of a failed move can be checked
    // wherever the tests run.
    ServerMove::Result r;
    r.ok = false;
    // The rows agree and one sum differs by 100 ten-thousandths, 41.0900 against 41.0800: a single
    // cent is enough for DISTINTO.
    r.tables.push_back(checkOf("daz", "caja_almacen", 4, 4,
                               {{QStringLiteral("ingreso"), 1'250'000, 1'250'000},
                                {QStringLiteral("egreso"), 410'900, 410'800}}));
    // The reverse case: no sums to compare, but one row short.
    r.tables.push_back(checkOf("red1", "almacen", 2, 1, {}));
    r.tables.push_back(checkOf("menu", "tabla1", 7, 7, {}));
    EXPECT_EQ(r.lines(),
              (QStringList{QStringLiteral("daz.caja_almacen: filas 4 en la carpeta y 4 en el servidor, suma de ingreso "
                                          "125.0000 y 125.0000, suma de egreso 41.0900 y 41.0800: DISTINTO"),
                           QStringLiteral("red1.almacen: filas 2 en la carpeta y 1 en el servidor: DISTINTO"),
                           QStringLiteral("menu.tabla1: filas 7 en la carpeta y 7 en el servidor: igual"),
                           QStringLiteral("2 de las 3 tablas no quedaron iguales: se deshizo toda la copia y el "
                                          "servidor quedo como estaba.")}));
}

TEST_F(ServerMoveTest, ATextThatIsNotUtf8ArrivesAsTheLatin1ItHoldsAndIsCountedSo)
{
    // An old import wrote the name in Latin-1: "Ferreteria" with an i acute as one byte.
    Db::exec(daz(), QStringLiteral("UPDATE articulos SET articulo = CAST(? AS TEXT) WHERE id_articulo = '000002'"),
             {QByteArray("Ferreter\xed" "a")});
    // The byte ED would open a three-byte sequence in UTF-8, and the letter after it can't
    // continue one, so the name is not valid UTF-8 and PostgreSQL would reject it in a UTF-8
    // database if it were sent unchanged.
    const ServerMove::Result moved = ServerMove::run(folder(), target_);
    ASSERT_TRUE(moved) << moved.messages.join(u'\n').toStdString();
    const ServerMove::TableCheck* products = tableOf(moved, "daz", "articulos");
    ASSERT_TRUE(products);
    // Converting the text doesn't count as a difference: the table is still equal, and the line
    // only tells how many texts were read that way.
    EXPECT_TRUE(products->line().endsWith(QStringLiteral(", 1 texto leido como Latin-1: igual")))
        << products->line().toStdString();
    Db::setServer(target_);
    login();
    // The single byte ED has become the two bytes C3 AD, the same letter in UTF-8. The literal is
    // split because a hexadecimal escape would otherwise take the following "a" as another digit.
    EXPECT_EQ(Products::find(daz(), QStringLiteral("000002"))->articulo, QString::fromUtf8("Ferreter\xc3\xad" "a"));
}

TEST_F(ServerMoveTest, AFolderAnotherProgramWorksOnIsNotMovedAndNoProgramStartsOnAFolderBeingMoved)
{
    // Another program working on the folder (its mark, as its login leaves it).
    ASSERT_TRUE(FolderUse::share(folder()));
    // The mark alone is enough to refuse the move, even though this same process set it.
    const ServerMove::Result refused = ServerMove::run(folder(), target_);
    // Given up before the checks, so the mark doesn't outlast the refusal being tested.
    FolderUse::leave();
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.kept);
    EXPECT_EQ(refused.messages,
              QStringList{QStringLiteral("No se copio nada: otro programa tiene abierta la carpeta %1; cierre el programa "
                                         "en los demas equipos y vuelva a intentar.")
                              .arg(folder())});
    EXPECT_TRUE(Installation::loadSettings(folder()).servidor.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/daz.db")));
    {
        // While a move has the folder, no program starts on it.
        QString why;
        // The hold lasts as long as this object, so the block decides when the folder is free
        // again; the share that follows the block succeeds only because it has ended.
        const auto moving = FolderUse::alone(folder(), &why);
        ASSERT_TRUE(moving) << why.toStdString();
        EXPECT_FALSE(FolderUse::share(folder()));
    }
    // Once nobody else works on it, the move goes through.
    EXPECT_TRUE(FolderUse::share(folder()));
    // Needed before the move, which would otherwise be refused as in the first half of the test.
    FolderUse::leave();
    EXPECT_TRUE(ServerMove::run(folder(), target_));
}

TEST(ServerMoveReport, AColumnWhoseValuesDifferIsNamedEvenWhenItsRowsAndSumsAgree)
{
    // Two rows on each side and equal sums, 5 ten-thousandths or 0.0005, so nothing but the values
    // and digests set below can tell the sides apart.
    ServerMove::TableCheck t = checkOf("daz", "articulos", 2, 2, {{QStringLiteral("pc"), 5, 5}});
    // Each entry is a column with its figure in the files and on the server. The report names the
    // differing columns in this order and leaves out pc, whose figures agree.
    t.values = {{QStringLiteral("nro_doc"), 11, 12}, {QStringLiteral("articulo"), 7, 8}, {QStringLiteral("pc"), 3, 3}};
    t.rowsDigestInFiles = 1;
    t.rowsDigestOnServer = 2;
    EXPECT_FALSE(t.equal());
    // The row digests differ here as well, but once columns are named the line doesn't add "filas
    // distintas".
    EXPECT_EQ(t.line(), QStringLiteral("daz.articulos: filas 2 en la carpeta y 2 en el servidor, suma de pc 0.0005 y "
                                       "0.0005, valores distintos en nro_doc, articulo: DISTINTO"));
    // The rows together differ (values moved from one row to another) though each column agrees.
    t.values = {{QStringLiteral("articulo"), 7, 7}};
    EXPECT_EQ(t.line(), QStringLiteral("daz.articulos: filas 2 en la carpeta y 2 en el servidor, suma de pc 0.0005 y "
                                       "0.0005, filas distintas: DISTINTO"));
    // With rows, sums, columns and digests all agreeing, the same table counts as equal again.
    t.rowsDigestOnServer = 1;
    EXPECT_TRUE(t.equal());
}

// The goods receipt listing: each list's columns, rows and order over the purchase lines,
// the two totals added from the lines' importe and cantidad whatever columns are shown,
// the date boxes refused when they hold no date, the print staging by kind of movement,
// and "generar", which posts a purchase into the stock card once however often it runs.
#include "documents/save_fixture.h"

#include "base/state.h"
#include "purchases/purchase_save.h"
#include "registers/goods_receipt.h"
#include "support/other_pc.h"
#include "values/money_text.h"

#include <optional>

using namespace SaveFixture;
using GoodsReceipt::Search;

namespace {

// Four purchases and five lines, inserted in this order (id_detc 1 to 5):
//   1  nro 10, 14/03/2024, Distribuidora Sur, guide 501: A100 Arroz Costeño 2.5 x 3.10 = 7.75
//   2  nro 13, 15/03/2024, Ferreteria Norte, annulled:    CL5 Clavos 5cm    3 x 0.10    = 0.30
//   3  nro 10 (as 1):                                     TV1 Televisor 42  1 x 899.99  = 899.99, serie SN-100
//   4  nro 11, 15/03/2024, Ferreteria Norte, guide 502:   A100 Arroz Costeño 10 x 3.05  = 30.50, book STK2
//   5  nro 12, 16/03/2024, Sur Andina:                    TV1 Televisor 42  1 x 850     = 850, serie SN-200
void insertPurchases()
{
    struct Head {
        qint64 id, nro;
        const char* fecha;
        const char* proveedor;
        int contab;
        qint64 guia;
    };
    for (const Head& h : {Head{1, 10, "20240314", "Distribuidora Sur", 0, 501},
                          Head{2, 11, "20240315", "Ferreteria Norte", 0, 502},
                          Head{3, 12, "20240316", "Sur Andina", 0, 0},
                          Head{4, 13, "20240315", "Ferreteria Norte", 1, 0}})
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO doc_compra (id_compra, nro_doc, nro_unico, fecha_num, proveedor, contab, "
                                "nro_guia, tipo_doc, moneda, estado) VALUES (?, ?, ?, ?, ?, ?, ?, 'F', 'Soles', ?)"),
                 {h.id, h.nro, h.nro, QString::fromLatin1(h.fecha), QString::fromUtf8(h.proveedor), h.contab, h.guia,
                  h.contab ? QStringLiteral("Anulado") : QStringLiteral("-")});
    struct Line {
        qint64 compra, nro;
        const char* id;
        const char* articulo;
        double cantidad, precio, importe;
        const char* serie;
        const char* stk;
    };
    for (const Line& l : {Line{1, 10, "A100", "Arroz Costeño", 2.5, 3.10, 7.75, nullptr, nullptr},
                          Line{4, 13, "CL5", "Clavos 5cm", 3, 0.10, 0.30, nullptr, nullptr},
                          Line{1, 10, "TV1", "Televisor 42", 1, 899.99, 899.99, "SN-100", nullptr},
                          Line{2, 11, "A100", "Arroz Costeño", 10, 3.05, 30.50, nullptr, "STK2"},
                          Line{3, 12, "TV1", "Televisor 42", 1, 850, 850, "SN-200", nullptr}}) {
        auto text = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(QMetaType(QMetaType::QString)); };
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, tipo_doc, id_articulo, articulo, "
                                "cantidad, precio_unit, importe, serie, STK) VALUES (?, ?, 'F', ?, ?, ?, ?, ?, ?, ?)"),
                 {l.compra, l.nro, text(l.id), text(l.articulo), l.cantidad, l.precio, l.importe, text(l.serie),
                  text(l.stk)});
    }
}

// Every column of the view, in its order.
const QStringList kEveryColumn = QStringLiteral(
                                     "nro_doc cantidad precio_unit moneda id_articulo articulo serie fecha_num "
                                     "fecha_compra garantia proveedor importe tipo_doc nro_guia STK contab id_detc "
                                     "id_compra medida descuento fecha_tex")
                                     .split(u' ');

// A listed row as "nro_doc articulo", read by the columns' names.
QStringList shortRows(const GoodsReceipt::Result& r)
{
    const int nro = int(r.columns.indexOf(QStringLiteral("nro_doc")));
    const int art = int(r.columns.indexOf(QStringLiteral("articulo")));
    QStringList out;
    for (const QStringList& row : r.rows) out << row.value(nro) + u' ' + row.value(art).section(u' ', 0, 0);
    return out;
}

class GoodsReceiptTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        insertPurchases();
    }
};

}  // namespace

// Each list: its columns, its rows in order, and the totals ("Importe." and "Cant.")
// when it totals; every other list leaves the window's totals as they were.
TEST_F(GoodsReceiptTest, ListsColumnsRowsAndTotals)
{
    enum Cols { Every, Serial, Code, NoCols };
    struct Case {
        Search search;
        int modo;
        const char* text;
        const char* desde;
        const char* hasta;
        const char* book;
        Cols columns;
        const char* rows;  // "nro articulo" by "|"
        std::optional<std::pair<const char*, const char*>> totals;
    };
    const Case cases[] = {
        // The date list: every column, by id_detc; the serial list in serial mode; by
        // number in the two-book mode. The totals are the lines' amounts and quantities
        // whatever columns stand first (the serial list shows no importe at all).
        {Search::Dates, 0, "", "14/03/2024", "15/03/2024", "", Every, "10 Arroz|13 Clavos|10 Televisor|11 Arroz",
         std::pair{"938.54", "16.5"}},
        {Search::Dates, 1, "", "14/03/2024", "15/03/2024", "", Serial, "10 Arroz|13 Clavos|10 Televisor|11 Arroz",
         std::pair{"938.54", "16.5"}},
        {Search::Dates, 2, "", "14/03/2024", "15/03/2024", "", Every, "10 Arroz|10 Televisor|11 Arroz|13 Clavos",
         std::pair{"938.54", "16.5"}},
        // The end day is listed; a start after the end lists nothing, totals 0.
        {Search::Dates, 0, "", "16/03/2024", "16/03/2024", "", Every, "12 Televisor", std::pair{"850", "1"}},
        {Search::Dates, 0, "", "16/03/2024", "14/03/2024", "", Every, "", std::pair{"0", "0"}},
        // The stock-book box narrows the date list outside serial mode only.
        {Search::Dates, 0, "", "14/03/2024", "16/03/2024", "stk2", Every, "11 Arroz", std::pair{"30.5", "10"}},
        {Search::Dates, 1, "", "14/03/2024", "14/03/2024", "stk2", Serial, "10 Arroz|10 Televisor",
         std::pair{"907.74", "3.5"}},
        // Code contains, article contains, supplier begins with (any case; by date).
        {Search::Code, 0, "10", "", "", "", Code, "10 Arroz|11 Arroz", std::pair{"38.25", "12.5"}},
        {Search::Code, 1, "tv", "", "", "", Serial, "10 Televisor|12 Televisor", std::pair{"1749.99", "2"}},
        {Search::Article, 0, "RRO", "", "", "", Every, "10 Arroz|11 Arroz", std::pair{"38.25", "12.5"}},
        {Search::Supplier, 0, "sur", "", "", "", Every, "12 Televisor", std::pair{"850", "1"}},
        {Search::Supplier, 1, "", "", "", "", Serial, "10 Arroz|10 Televisor|13 Clavos|11 Arroz|12 Televisor",
         std::pair{"1788.54", "17.5"}},
        // The old wildcards keep their meaning.
        {Search::Article, 0, "t*42", "", "", "", Every, "10 Televisor|12 Televisor", std::pair{"1749.99", "2"}},
        // The searches that do not total.
        {Search::Serial, 1, "sn-1", "", "", "", Every, "10 Televisor", std::nullopt},
        {Search::Serial, 0, "", "", "", "", Every, "10 Televisor|12 Televisor", std::nullopt},
        {Search::Serial, 0, "SN-?00", "", "", "", Every, "10 Televisor|12 Televisor", std::nullopt},
        {Search::Guide, 0, "501 ", "", "", "", Every, "10 Arroz|10 Televisor", std::nullopt},
        {Search::DocNumber, 0, " 12 x", "", "", "", Every, "12 Televisor", std::nullopt},
        {Search::DocNumber, 0, "", "", "", "", Every, "", std::nullopt},
        {Search::StockBook, 0, "Stk2", "", "", "", Every, "11 Arroz", std::nullopt},
        // What "generar" would post: purchases in force of the first book, by date and name.
        {Search::ToPost, 0, "", "", "", "", Every, "10 Arroz|10 Televisor|12 Televisor", std::nullopt},
        {Search::Annulled, 0, "", "14/03/2024", "15/03/2024", "", Every, "13 Clavos", std::nullopt},
        {Search::Annulled, 0, "", "16/03/2024", "16/03/2024", "", Every, "", std::nullopt},
        {Search::Purchases, 0, "", "", "", "", Every, "10 Arroz|10 Televisor|11 Arroz|12 Televisor|13 Clavos",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.search) << " modo " << c.modo << " \"" << c.text << "\" " << c.desde
                                        << "-" << c.hasta << " " << c.book);
        const GoodsReceipt::Result r =
            GoodsReceipt::list(daz(), {.search = c.search,
                                       .text = QString::fromUtf8(c.text),
                                       .desde = QString::fromLatin1(c.desde),
                                       .hasta = QString::fromLatin1(c.hasta),
                                       .stockBook = QString::fromLatin1(c.book),
                                       .modoInventario = c.modo});
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        const QStringList columns = c.columns == Serial ? GoodsReceipt::serialColumns()
                                    : c.columns == Code ? GoodsReceipt::codeColumns()
                                                        : kEveryColumn;
        EXPECT_EQ(r.columns, columns);
        EXPECT_EQ(shortRows(r).join(u'|'), QString::fromUtf8(c.rows));
        for (const QStringList& row : r.rows) EXPECT_EQ(row.size(), columns.size());
        ASSERT_EQ(r.totals.has_value(), c.totals.has_value());
        if (c.totals) {
            EXPECT_EQ(Money::plainText(r.totals->importe), QString::fromLatin1(c.totals->first));
            EXPECT_EQ(Money::plainText(r.totals->cantidad), QString::fromLatin1(c.totals->second));
        }
    }
}

// The serial list stands in its fixed order, its cells the stored values as text.
TEST_F(GoodsReceiptTest, TheSerialListShowsItsElevenColumnsInOrder)
{
    const GoodsReceipt::Result r = GoodsReceipt::list(
        daz(), {.search = Search::Supplier, .text = QStringLiteral("Sur"), .modoInventario = 1});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0].join(u'|'), QStringLiteral("12|1|850|Soles|TV1|Televisor 42|SN-200|20240316|||Sur Andina"));
}

// A date box that holds no date is refused, naming the box; nothing is read.
TEST_F(GoodsReceiptTest, ADateBoxThatHoldsNoDateIsRefused)
{
    struct Case {
        Search search;
        const char* desde;
        const char* hasta;
        const char* message;
    };
    const Case cases[] = {
        {Search::Dates, "ayer", "15/03/2024", "La fecha inicial \"ayer\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {Search::Dates, "14/03/2024", "31/02/2024",
         "La fecha final \"31/02/2024\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {Search::Dates, "", "15/03/2024", "La fecha inicial \"\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {Search::Annulled, "14/03/2024", "x", "La fecha final \"x\" no es una fecha. Escríbala como dd/mm/aaaa."},
    };
    for (const Case& c : cases) {
        const GoodsReceipt::Result r = GoodsReceipt::list(
            daz(), {.search = c.search, .desde = QString::fromLatin1(c.desde), .hasta = QString::fromLatin1(c.hasta)});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(r.rows.isEmpty());
        EXPECT_FALSE(r.totals);
    }
}

TEST(GoodsReceiptTexts, TotalsAndNumbersFromBoxes)
{
    const std::pair<GoodsReceipt::Cents, const char*> totals[] = {
        {0, "0"}, {5, "0.05"}, {150, "1.5"}, {-300, "-3"}, {93854, "938.54"}, {100000, "1000"}};
    for (const auto& [cents, text] : totals) EXPECT_EQ(Money::plainText(cents), QString::fromLatin1(text));
    const std::pair<const char*, qint64> numbers[] = {{"12abc", 12}, {" 7 ", 7}, {"", 0}, {"abc", 0}, {"1 2", 12}};
    for (const auto& [text, n] : numbers) EXPECT_EQ(GoodsReceipt::leadingNumber(QString::fromLatin1(text)), n) << text;
}

// "&Imprimir": the grid's rows staged into impres1 by the kind of movement; another
// kind empties the table and writes nothing. No report runs.
TEST_F(GoodsReceiptTest, PrintStagesTheGridByKindOfMovement)
{
    const QVector<QStringList> grid = {
        QStringLiteral("c0 c1 c2 c3 c4 c5 c6 c7 c8").split(u' '),
        QStringLiteral("d0 d1 d2 d3 d4 d5 d6 d7 d8").split(u' '),
    };
    auto scratch = [] {
        QStringList out;
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" FROM "
                                                     "impres1 ORDER BY \"1\""));
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < 7; ++c) cells << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
            out << cells.join(u' ');
        }
        return out.join(u'|');
    };
    const std::pair<const char*, const char*> cases[] = {
        {"ingresos", "c1 c4 c5 c6 c7 - -|d1 d4 d5 d6 d7 - -"},
        {"traslados", "c1 c2 c3 c4 c5 c6 c7|d1 d2 d3 d4 d5 d6 d7"},
        {"ventas", "c1 c2 c3 c6 c7 - -|d1 d2 d3 d6 d7 - -"},
        {"Ventas", ""},
        {"servicio", ""},
        {"", ""},
    };
    for (const auto& [kind, staged] : cases) {
        // Something left by an earlier print.
        GoodsReceipt::stagePrint(daz(), {QStringList(8, QStringLiteral("viejo"))}, QStringLiteral("traslados"));
        const PrintStaging::StageOutcome out = GoodsReceipt::stagePrint(daz(), grid, QString::fromLatin1(kind));
        EXPECT_TRUE(out.ok) << kind;
        EXPECT_EQ(scratch(), QString::fromLatin1(staged)) << kind;
    }
}

// "generar": the purchases not on the stock card go in once; pressed again it posts
// nothing; "fin" only once committed. A failure half-way is said and posts nothing.
TEST_F(GoodsReceiptTest, GenerarPostsAPurchaseOnceHoweverOftenItRuns)
{
    Db::exec(daz(), QStringLiteral("DELETE FROM det_doc_compra"));
    Db::exec(daz(), QStringLiteral("DELETE FROM doc_compra"));
    product(QStringLiteral("C"), QStringLiteral("Clavos"), QStringLiteral("10"), QStringLiteral("5"));
    Purchases::PurchaseState p;
    p.doc.header.date = QDate(2026, 3, 5);
    p.doc.header.customer.name = QStringLiteral("Ferreteria Sur");
    p.supplierInvoice = QStringLiteral("100");
    Line l = line(QStringLiteral("C"), QStringLiteral("Clavos"), 10'000, 1200);
    l.number = 1;
    p.doc.lines = {l};
    p.doc.flags.save = SaveMark::Pending;
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ADMIN");
    in.exchangeRate = {3'500'000};
    const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, in);
    ASSERT_TRUE(saved.ok) << saved.messages.join(u' ').toStdString();
    // As an installation keeps a purchase whose save did not post it to the card.
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ?"), {saved.number});
    g.cod_local_predefinido = QStringLiteral("1");
    const QString cardRows = QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE nro_doc = %1 AND tipo = 'compra'")
                                 .arg(saved.number);

    // A failure: nothing posted, said, no "fin".
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER no_kardex BEFORE INSERT ON movim_anglo "
                                   "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    const QString before = everything();
    const Outcome failed = GoodsReceipt::postToStockCard(daz());
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.messages.size(), 1);
    EXPECT_FALSE(failed.notices.contains(QStringLiteral("fin")));
    EXPECT_EQ(everything(), before);
    Db::exec(daz(), QStringLiteral("DROP TRIGGER temp.no_kardex"));

    const Outcome first = GoodsReceipt::postToStockCard(daz());
    ASSERT_TRUE(first.ok) << first.messages.join(u' ').toStdString();
    EXPECT_EQ(first.notices, QStringList{QStringLiteral("fin")});
    EXPECT_EQ(rows(cardRows), QStringLiteral("1"));
    const QString posted = everything();

    const Outcome second = GoodsReceipt::postToStockCard(daz());
    ASSERT_TRUE(second.ok);
    EXPECT_EQ(second.notices,
              (QStringList{QStringLiteral("No hay compras por registrar en el kardex."), QStringLiteral("fin")}));
    EXPECT_EQ(rows(cardRows), QStringLiteral("1"));
    EXPECT_EQ(everything(), posted);

    // Another PC posts the purchase while this one waits for the lock: what this press
    // posts is read inside its transaction, so it posts nothing more.
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo WHERE nro_doc = ?"), {saved.number});
    const Outcome meanwhile = whileAnotherPcWrites(
        Db::dataFolder() + QStringLiteral("/daz.db"),
        [&](QSqlQuery& q) {
            q.exec(QStringLiteral("INSERT INTO movim_anglo (nro_doc, tipo, id_artic, STK) VALUES (%1, 'compra', 'C', "
                                  "'STK1')")
                       .arg(saved.number));
        },
        [] { return GoodsReceipt::postToStockCard(daz()); });
    ASSERT_TRUE(meanwhile.ok) << meanwhile.messages.join(u' ').toStdString();
    EXPECT_EQ(meanwhile.notices,
              (QStringList{QStringLiteral("No hay compras por registrar en el kardex."), QStringLiteral("fin")}));
    EXPECT_EQ(rows(cardRows), QStringLiteral("1"));
}

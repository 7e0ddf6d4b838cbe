// The stock-card listings of the movement report window: which rows each lists, in which
// order, from which view, with which header texts; the texts they leave for the window's
// other listings; the searches' patterns; and the purchase and sale totals of a listing.
#include "catalog/catalog_logic_fixture.h"
#include "data/db.h"
#include "stock/stock_card_totals.h"
#include "stock/stock_card_views.h"

#include <gtest/gtest.h>

using namespace StockCardViews;
using StockCardTotals::Cents;

namespace {

// A shop's card for May 2005 around a few articles. id_mov follows the order below.
//  1 A1  ARROZ             STK1 20050430 doc 7   compra  impC 25.00
//  2 A10 ACEITE            STK1 20050501 doc 15  compra  impC 30.00 (punitC 7.5)
//  3 A1  ARROZ             STK1 20050510 doc 15  venta   impV 8.00 (punitV 4)
//  4 D1  D'ONOFRIO BOMBON  STK1 20050510 doc 16  venta   impV 4.50
//  5 A1  ARROZ             STK2 20050512 doc 17  compra  impC 10.00
//  6 A10 ACEITE            STK1 20050531 doc 18  venta   impV 12.35
//  7 P5  50% DSCTO         STK1 20050520 doc 19  venta   impV 1.10 (no catalogue row)
//  8 A1  ARROZ             STK1 20050601 doc 20  venta   impV 4.00
//  9 A1  ARROZ             STK1 20050505 doc 21  venta   impV 4.00 (posted late)
// 10 A1  ARROZ             STK1 20040515 doc 22  compra  impC 1.00 (May of another year)
// The month book of May 2005, when a case asks for it:
// 11 A1  ARROZ   inic 0 "stock inicial" impC 25.00
// 12 A1  ARROZ   inic 2 "total"         impC 0, impV 8.00
// 13 A10 ACEITE  inic 2 "total"         impC 30.00, impV 12.35
struct Posting {
    const char* code;
    const char* name;
    const char* book;
    int inic;
    const char* tipo;
    const char* fecha;  // yyyymmdd
    std::optional<qint64> doc;
    double cantC, punitC, impC, cantV, punitV, impV;
};

const std::vector<Posting>& postings()
{
    // clang-format off
    static const std::vector<Posting> rows{
        {"A1", "ARROZ", "STK1", 1, "compra", "20050430", 7, 10, 2.5, 25.00, 0, 0, 0},
        {"A10", "ACEITE", "STK1", 1, "compra", "20050501", 15, 4, 7.5, 30.00, 0, 0, 0},
        {"A1", "ARROZ", "STK1", 1, "venta", "20050510", 15, 0, 0, 0, 2, 4, 8.00},
        {"D1", "D'ONOFRIO BOMBON", "STK1", 1, "venta", "20050510", 16, 0, 0, 0, 3, 1.5, 4.50},
        {"A1", "ARROZ", "STK2", 1, "compra", "20050512", 17, 5, 2, 10.00, 0, 0, 0},
        {"A10", "ACEITE", "STK1", 1, "venta", "20050531", 18, 0, 0, 0, 1, 12.35, 12.35},
        {"P5", "50% DSCTO", "STK1", 1, "venta", "20050520", 19, 0, 0, 0, 1, 1.1, 1.10},
        {"A1", "ARROZ", "STK1", 1, "venta", "20050601", 20, 0, 0, 0, 1, 4, 4.00},
        {"A1", "ARROZ", "STK1", 1, "venta", "20050505", 21, 0, 0, 0, 1, 4, 4.00},
        {"A1", "ARROZ", "STK1", 1, "compra", "20040515", 22, 1, 1, 1.00, 0, 0, 0},
    };
    // clang-format on
    return rows;
}

const std::vector<Posting>& monthBook()
{
    // clang-format off
    static const std::vector<Posting> rows{
        {"A1", "ARROZ", "STK1", 0, "stock inicial", "20050501", std::nullopt, 10, 2.5, 25.00, 0, 0, 0},
        {"A1", "ARROZ", "STK1", 2, "total", "20050501", std::nullopt, 0, 0, 0, 3, 4, 8.00},
        {"A10", "ACEITE", "STK1", 2, "total", "20050501", std::nullopt, 4, 7.5, 30.00, 1, 12.35, 12.35},
    };
    // clang-format on
    return rows;
}

class StockCardViewsTest : public CatalogLogicTest {
public:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        for (const auto& [code, group, name] :
             {std::tuple{"A1", "ABARROTES", "ARROZ"}, std::tuple{"A10", "ABARROTES", "ACEITE"},
              std::tuple{"D1", "DULCES D'ONOFRIO", "D'ONOFRIO BOMBON"}})
            Db::exec(
                db,
                QStringLiteral("INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo) VALUES (?, ?, ?, ?)"),
                {QString::fromUtf8(code), QString::fromUtf8(group), QStringLiteral("VARIOS"), QString::fromUtf8(name)});
        post(postings());
    }

    void post(const std::vector<Posting>& rows)
    {
        for (const Posting& p : rows) {
            const QString fecha = QString::fromLatin1(p.fecha);
            Db::exec(
                db,
                QStringLiteral("INSERT INTO movim_anglo (id_artic, articulo, STK, inic, tipo, fecha_num, mes, anho, "
                               "nro_doc, cantC, punitC, impC, cantV, punitV, impV) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::fromUtf8(p.code), QString::fromUtf8(p.name), QString::fromLatin1(p.book), p.inic,
                 QString::fromUtf8(p.tipo), fecha, fecha.mid(4, 2), fecha.left(4),
                 p.doc ? QVariant(*p.doc) : QVariant(QMetaType(QMetaType::LongLong)), p.cantC, p.punitC, p.impC,
                 p.cantV, p.punitV, p.impV});
        }
    }

    std::vector<qint64> ids(const Listing& listing)
    {
        const int c = listing.columnOf(QStringLiteral("id_mov"));
        std::vector<qint64> out;
        for (int r = 0; r < listing.rowCount(); ++r) out.push_back(listing.cell(r, c).toLongLong());
        return out;
    }
    std::vector<qint64> idsOf(const Prepared& p)
    {
        EXPECT_TRUE(p.ok) << p.messages.join(u'\n').toStdString();
        return ids(read(db, p.view));
    }
};

const Period kMay{QStringLiteral("01/05/2005"), QStringLiteral("31/05/2005")};
const AccountingMonth kMayMonth{QStringLiteral("05"), QStringLiteral("2005")};
const QString kStk1 = QStringLiteral("STK1");

QStringList headerTexts(const Layout& layout)
{
    QStringList out;
    for (const Header& h : layout.headers) out << QStringLiteral("%1,%2 %3").arg(h.row).arg(h.column).arg(h.text);
    return out;
}

// The final width of each column a layout sets (a later width of a column wins).
std::map<int, int> widths(const Layout& layout)
{
    std::map<int, int> out;
    for (const Width& w : layout.widths) out[w.column] = w.twips;
    return out;
}

enum class Command { VerTodosPorArticulo, VerTodosPorMovimiento, Aceptar, NroDoc, Codigo, Articulo, Mes };

struct ViewCase {
    const char* name;
    Command command;
    Variant variant;
    DateMode mode;
    QString grupo;
    QString book;
    QString typed;  // the search text, the article code, the document number
    AccountingMonth month;
    bool withMonthBook;
    std::vector<qint64> listed;
    QString source;
    QStringList headers;
};

const QStringList kVerTodosHeaders{"0,5 STK. INICIAL", "0,6 INGRESO", "0,9 SALIDA", "0,12 SALDO"};
const QStringList kCardHeaders{"0,5 INGRESO", "0,8 EGRESO", "0,11 SALDO"};
const QStringList kMonthHeaders{"1,5 I. ", "1,6 I. ", "1,7 I. ", "1,8 E.", "1,9 E.",
                                "1,10 E.", "1,11 S.", "1,12 S.", "1,13 S."};
const QString kA1 = QStringLiteral("movim_anglo1");
const QString kA2 = QStringLiteral("movim_anglo2");
const QString kAbarrotes = QStringLiteral("ABARROTES");
const QString kDulces = QStringLiteral("DULCES D'ONOFRIO");

const std::vector<ViewCase>& viewCases()
{
    using V = Variant;
    using D = DateMode;
    using C = Command;
    // clang-format off
    static const std::vector<ViewCase> cases{
        // "&Ver todos": the period, the stock book, the group filter; article or posting order.
        {"all by article", C::VerTodosPorArticulo, V::frm_mov3anglo2, D::Range, "", kStk1, "", {}, false,
         {7, 2, 6, 9, 3, 4}, kA2, kVerTodosHeaders},
        {"all by movement", C::VerTodosPorMovimiento, V::frm_mov3anglo2, D::Range, "", kStk1, "", {}, false,
         {2, 3, 4, 6, 7, 9}, kA2, kVerTodosHeaders},
        {"all of a group by article", C::VerTodosPorArticulo, V::frm_mov3anglo2, D::Range, kAbarrotes, kStk1, "", {},
         false, {2, 6, 9, 3}, kA2, kVerTodosHeaders},
        {"all of a group named with a quote", C::VerTodosPorMovimiento, V::frm_mov3anglo2, D::Range, kDulces, kStk1, "",
         {}, false, {4}, kA2, kVerTodosHeaders},
        {"all of the other book", C::VerTodosPorMovimiento, V::frm_mov3anglo2, D::Range, "", "STK2", "", {}, false, {5},
         kA2, kVerTodosHeaders},
        {"all by article with the month book", C::VerTodosPorArticulo, V::frm_mov3anglo2, D::Range, kAbarrotes, kStk1,
         "", {}, true, {2, 6, 13, 11, 9, 3, 12}, kA2, kVerTodosHeaders},
        {"all in frm_repgerencia1", C::VerTodosPorMovimiento, V::frm_repgerencia1, D::Range, "", kStk1, "", {}, false,
         {2, 3, 4, 6, 7, 9}, kA1, {"0,5 INGRESO", "0,8 EGRESO", "0,11 Stock"}},
        {"all in frm_repgerencia2 always by article", C::VerTodosPorMovimiento, V::frm_repgerencia2, D::Range, "", kStk1,
         "", {}, false, {7, 2, 6, 9, 3, 4}, kA1, {"0,11 Stock"}},

        // "&Aceptar": one article, both books, by row kind then posting.
        {"card of every date", C::Aceptar, V::frm_mov3anglo2, D::All, "", "", "A1", {}, false, {1, 3, 5, 8, 9, 10}, kA1,
         kCardHeaders},
        {"card of the period", C::Aceptar, V::frm_mov3anglo2, D::Range, "", "", "A1", {}, false, {3, 5, 9}, kA1,
         kCardHeaders},
        {"card of the month", C::Aceptar, V::frm_repgerencia2, D::Month, "", "", "A1", kMayMonth, false, {3, 5, 9}, kA1,
         {}},
        {"card of a month typed with one digit", C::Aceptar, V::frm_repgerencia2, D::Month, "", "", "A1",
         {QStringLiteral("5"), QStringLiteral("2005")}, false, {}, kA1, {}},
        {"card of the month with its book", C::Aceptar, V::frm_mov3anglo2, D::Range, "", "", "A1", {}, true,
         {11, 3, 5, 9, 12}, kA1, kCardHeaders},
        {"card of A10 holds none of A1", C::Aceptar, V::frm_mov3anglo2, D::All, "", "", "a10", {}, false, {2, 6}, kA1,
         kCardHeaders},
        {"card of its own group", C::Aceptar, V::frm_repgerencia1, D::All, kAbarrotes, "", "A1", {}, false,
         {1, 3, 5, 8, 9, 10}, kA1, kCardHeaders},
        {"card of another group", C::Aceptar, V::frm_mov3anglo2, D::All, kDulces, "", "A1", {}, false, {}, kA1,
         kCardHeaders},

        // "Nro  Doc": every row of the number.
        {"document", C::NroDoc, V::frm_mov5, D::All, kDulces, kStk1, "15", {}, false, {2, 3}, kA1, {}},
        {"document typed with letters", C::NroDoc, V::frm_mov3anglo2, D::All, "", kStk1, "15abc", {}, false, {2, 3},
         kA1, {}},
        {"document of a book row", C::NroDoc, V::frm_mov3anglo2, D::All, "", kStk1, "", {}, true, {}, kA1, {}},

        // "Codigo" and "Artículo": beginning of the code or name, the book, no group filter.
        {"code every date", C::Codigo, V::frm_mov3anglo2, D::All, kDulces, kStk1, "A1", {}, false,
         {10, 1, 2, 9, 3, 6, 8}, kA2, {}},
        {"code in lower case", C::Codigo, V::frm_mov5, D::All, "", kStk1, "a1", {}, false, {10, 1, 2, 9, 3, 6, 8}, kA2,
         {}},
        {"code of the period", C::Codigo, V::frm_repgerencia1, D::Range, "", kStk1, "A1", {}, false, {2, 9, 3, 6}, kA1,
         {}},
        {"code of the month", C::Codigo, V::frm_repgerencia2, D::Month, "", kStk1, "A1", kMayMonth, false,
         {2, 9, 3, 6}, kA1, {}},
        {"code with its month book", C::Codigo, V::frm_repgerencia2, D::Month, "", kStk1, "A1", kMayMonth, true,
         {11, 2, 9, 3, 6, 12, 13}, kA1, {}},
        {"code of the other book", C::Codigo, V::frm_mov3anglo2, D::All, "", "STK2", "A", {}, false, {5}, kA2, {}},
        {"code with a blank before", C::Codigo, V::frm_mov3anglo2, D::All, "", kStk1, " A1", {}, false, {}, kA2, {}},
        {"empty code lists every code", C::Codigo, V::frm_mov3anglo2, D::Range, "", kStk1, "", {}, false,
         {2, 9, 3, 4, 7, 6}, kA2, {}},
        {"name", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "ac", {}, false, {2, 6}, kA1, {}},
        {"name with a star finds it anywhere", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "*CEI", {}, false,
         {2, 6}, kA1, {}},
        {"name with a question mark", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "?R", {}, false,
         {10, 1, 9, 3, 8}, kA1, {}},
        {"name with a quote", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "D'", {}, false, {4}, kA1, {}},
        {"name with a percent sign", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "50%", {}, false, {7}, kA1, {}},
        {"a percent sign is no wildcard", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "5%", {}, false, {}, kA1,
         {}},
        {"an underscore is no wildcard", C::Articulo, V::frm_mov3anglo2, D::All, "", kStk1, "A_", {}, false, {}, kA1,
         {}},

        // The month view: month, year, group, book; every row kind, in posting order.
        {"month", C::Mes, V::frm_repgerencia2, D::Month, "", kStk1, "", kMayMonth, false, {2, 3, 4, 6, 7, 9}, kA1,
         kMonthHeaders},
        {"month of a group", C::Mes, V::frm_repgerencia2, D::Month, kAbarrotes, kStk1, "", kMayMonth, false,
         {2, 3, 6, 9}, kA1, kMonthHeaders},
        {"month with its book", C::Mes, V::frm_repgerencia2, D::Month, "", kStk1, "", kMayMonth, true,
         {2, 3, 4, 6, 7, 9, 11, 12, 13}, kA1, kMonthHeaders},
        {"month of a year followed by letters", C::Mes, V::frm_repgerencia2, D::Month, "", kStk1, "",
         {QStringLiteral("05"), QStringLiteral("2005abc")}, false, {2, 3, 4, 6, 7, 9}, kA1, kMonthHeaders},
        {"month of another year", C::Mes, V::frm_repgerencia2, D::Month, "", kStk1, "",
         {QStringLiteral("05"), QStringLiteral("2004")}, false, {10}, kA1, kMonthHeaders},
        {"month of the other book", C::Mes, V::frm_repgerencia2, D::Month, "", "STK2", "", kMayMonth, false, {5}, kA1,
         kMonthHeaders},
        {"month typed with one digit", C::Mes, V::frm_repgerencia2, D::Month, "", kStk1, "",
         {QStringLiteral("5"), QStringLiteral("2005")}, false, {}, kA1, kMonthHeaders},
    };
    // clang-format on
    return cases;
}

Prepared prepare(const ViewCase& c, Filters& f, const QString& tipoInstalacion = QStringLiteral("1"))
{
    switch (c.command) {
        case Command::VerTodosPorArticulo:
        case Command::VerTodosPorMovimiento:
            return fullListing(c.variant, f, kMay, c.command == Command::VerTodosPorArticulo, c.book, tipoInstalacion);
        case Command::Aceptar:
            return articleCard(c.variant, f, kMay, c.mode, c.month, c.typed);
        case Command::NroDoc:
            return documentCard(c.typed);
        case Command::Codigo:
        case Command::Articulo:
            return search(c.variant, c.command == Command::Codigo ? SearchBy::Code : SearchBy::Name, f, kMay, c.mode,
                          c.month, c.typed, c.book);
        case Command::Mes:
            return monthView(f, kMay, c.month, c.book, tipoInstalacion);
    }
    return {};
}

}  // namespace

// Each case on the card it names: the cases with the month book run after the book's
// rows are added (ids 11 to 13), the others before.
TEST_F(StockCardViewsTest, EachViewListsItsRowsInOrderWithItsHeaders)
{
    for (const bool book : {false, true}) {
        if (book) post(monthBook());
        for (const ViewCase& c : viewCases()) {
            if (c.withMonthBook != book) continue;
            SCOPED_TRACE(c.name);
            Filters f;
            f.filtro_grupo = c.grupo;
            const Prepared p = prepare(c, f);
            ASSERT_TRUE(p.ok) << p.messages.join(u'\n').toStdString();
            const Listing listing = read(db, p.view);
            EXPECT_EQ(ids(listing), c.listed);
            EXPECT_EQ(p.view.source, c.source);
            EXPECT_EQ(headerTexts(p.view.layout), c.headers);
            // The views' columns stand where the layouts and the totals address them.
            ASSERT_GE(listing.columns.size(), c.source == kA2 ? 26 : 22);
            EXPECT_EQ(listing.columns[1], QStringLiteral("id_mov"));
            EXPECT_EQ(listing.columns[3], QStringLiteral("id_artic"));
            EXPECT_EQ(listing.columns[c.source == kA2 ? 8 : 7], QStringLiteral("impC"));
        }
    }
}

TEST_F(StockCardViewsTest, WidthsOfEachLayout)
{
    Filters f;
    auto w = widths(fullListing(Variant::frm_mov3anglo2, f, kMay, true, kStk1, "1").view.layout);
    const std::map<int, int> verTodos{{0, 1300}, {1, 2},     {2, 2},    {3, 900},   {4, 2900}, {5, 1100},  {6, 1000},
                                      {7, 2},    {8, 2},     {9, 1000}, {10, 2},    {11, 2},   {12, 1000}, {13, 2},
                                      {14, 2},   {15, 2},    {16, 2},   {17, 2},    {18, 2},   {19, 2},    {20, 2},
                                      {21, 2},   {22, 1900}, {23, 2},   {24, 1500}, {25, 1500}};
    EXPECT_EQ(w, verTodos);
    w = widths(fullListing(Variant::frm_repgerencia1, f, kMay, true, kStk1, "2").view.layout);
    const std::map<int, int> gerencia1{{0, 2000}, {1, 2},  {2, 2},  {3, 900}, {4, 3200}, {6, 2},  {7, 2},
                                       {9, 2},    {10, 2}, {12, 2}, {13, 2},  {14, 2},   {15, 2}, {16, 2},
                                       {17, 2},   {18, 2}, {19, 2}, {20, 2},  {21, 1900}};
    EXPECT_EQ(w, gerencia1);
    for (const auto& [tipo, col2, col3] :
         {std::tuple{"0", 2, 1400}, std::tuple{"1", 2, 1400}, std::tuple{"2", 4500, 900}}) {
        SCOPED_TRACE(tipo);
        w = widths(fullListing(Variant::frm_repgerencia2, f, kMay, true, kStk1, tipo).view.layout);
        EXPECT_EQ(w[2], col2);
        EXPECT_EQ(w[3], col3);
        EXPECT_EQ(w[7], 1000);
        EXPECT_EQ(w[10], 1000);
        w = widths(monthView(f, kMay, kMayMonth, kStk1, tipo).view.layout);
        EXPECT_EQ(w[2], col2 == 2 ? 1200 : 4500);
        EXPECT_EQ(w[3], col3);
        EXPECT_EQ(w[4], 3400);
        EXPECT_EQ(w[21], 2);
    }
    EXPECT_EQ(widths(articleCard(Variant::frm_mov3anglo2, f, kMay, DateMode::All, {}, "A1").view.layout),
              (std::map<int, int>{{1, 2}, {4, 2000}, {14, 2}, {15, 2}, {16, 2}, {17, 2}, {18, 2}, {19, 2}, {20, 2}}));
    EXPECT_EQ(widths(articleCard(Variant::frm_repgerencia2, f, kMay, DateMode::All, {}, "A1").view.layout),
              (std::map<int, int>{{3, 20}, {4, 2000}, {18, 2}}));
    // The day once: its key stays out of the document's card and of the searches.
    EXPECT_EQ(widths(documentCard("1").view.layout), (std::map<int, int>{{18, 2}}));
    EXPECT_EQ(
        widths(search(Variant::frm_mov3anglo2, SearchBy::Code, f, kMay, DateMode::All, {}, "A", kStk1).view.layout),
        (std::map<int, int>{{19, 2}}));
    EXPECT_EQ(
        widths(search(Variant::frm_mov3anglo2, SearchBy::Name, f, kMay, DateMode::All, {}, "A", kStk1).view.layout),
        (std::map<int, int>{{18, 2}}));
}

// What each listing leaves for the window's other listings, and what the movement list
// then matches: a card's code whole, a code search's pattern against codes, a name
// search's pattern against names.
TEST_F(StockCardViewsTest, FiltersLeftForTheMovementList)
{
    struct FilterCase {
        const char* name;
        Command command;
        QString typed;
        QString desde, hasta;
        ArticleFilter::By by;
        QString filter;
        std::vector<qint64> matched;  // the card's rows the article condition keeps
    };
    // clang-format off
    const std::vector<FilterCase> cases{
        {"card", Command::Aceptar, "A1", "20050501", "20050531", ArticleFilter::By::Code, "A1", {1, 3, 5, 8, 9, 10}},
        {"code search", Command::Codigo, "A1", "20050501", "20050531", ArticleFilter::By::CodePattern, "A1*",
         {1, 2, 3, 5, 6, 8, 9, 10}},
        {"name search", Command::Articulo, "ac", "20050501", "20050531", ArticleFilter::By::NamePattern, "ac*", {2, 6}},
        {"name search with a quote", Command::Articulo, "D'", "20050501", "20050531", ArticleFilter::By::NamePattern,
         "D'*", {4}},
        {"full listing leaves the article filter", Command::VerTodosPorArticulo, "", "20050501", "20050531",
         ArticleFilter::By::NamePattern, "ac*", {2, 6}},
    };
    // clang-format on
    Filters f;
    for (const FilterCase& fc : cases) {
        SCOPED_TRACE(fc.name);
        ViewCase c{fc.name, fc.command, Variant::frm_mov3anglo2, DateMode::All, "", kStk1, fc.typed, {}, false, {},
                   "",      {}};
        // The full listing leaves what the search before it set.
        if (fc.command == Command::VerTodosPorArticulo) f.filtro_articulo = {ArticleFilter::By::NamePattern, "ac*"};
        ASSERT_TRUE(prepare(c, f).ok);
        EXPECT_EQ(f.fecha_desde, fc.desde);
        EXPECT_EQ(f.fecha_hasta, fc.hasta);
        EXPECT_EQ(f.filtro_articulo.by, fc.by);
        EXPECT_EQ(f.filtro_articulo.text, fc.filter);
        const Condition cond = articleCondition(f);
        QSqlQuery q = Db::exec(
            db,
            QStringLiteral("SELECT id_mov FROM movim_anglo1 WHERE ") + cond.sql + QStringLiteral(" ORDER BY id_mov"),
            cond.params);
        std::vector<qint64> got;
        while (q.next()) got.push_back(q.value(0).toLongLong());
        EXPECT_EQ(got, fc.matched);
    }
    f.filtro_articulo = {};
    EXPECT_TRUE(articleCondition(f).sql.isEmpty());
    EXPECT_TRUE(groupCondition(f).sql.isEmpty());
    f.filtro_grupo = kDulces;
    const Condition g = groupCondition(f);
    EXPECT_EQ(g.sql, QStringLiteral("grupo = ?"));
    EXPECT_EQ(g.params, QVariantList{kDulces});
}

// The group chooser accepted on its prompt keeps the filter; a group sets it; an emptied
// list text means every group again.
TEST_F(StockCardViewsTest, GroupChooserOnItsPromptKeepsTheFilter)
{
    Filters f;
    EXPECT_EQ(groupPrompt(), QStringLiteral("Grupos"));
    EXPECT_FALSE(acceptGroup(f, QStringLiteral("Grupos")));
    EXPECT_EQ(f.filtro_grupo, QString());
    EXPECT_TRUE(acceptGroup(f, kAbarrotes));
    EXPECT_FALSE(acceptGroup(f, QStringLiteral("Grupos")));
    EXPECT_EQ(f.filtro_grupo, kAbarrotes);
    EXPECT_EQ(idsOf(fullListing(Variant::frm_mov3anglo2, f, kMay, false, kStk1, "1")),
              (std::vector<qint64>{2, 3, 6, 9}));
    EXPECT_TRUE(acceptGroup(f, QString()));
    EXPECT_EQ(idsOf(fullListing(Variant::frm_mov3anglo2, f, kMay, false, kStk1, "1")),
              (std::vector<qint64>{2, 3, 4, 6, 7, 9}));
}

// Date boxes: a box that holds no date is refused with the date reader's message,
// leaving the filters as they were.
TEST_F(StockCardViewsTest, DateBoxes)
{
    Filters f;
    f.fecha_desde = QStringLiteral("20050101");
    f.fecha_hasta = QStringLiteral("20050131");
    f.filtro_articulo = {ArticleFilter::By::Code, QStringLiteral("A1")};
    const Filters before = f;
    const Period badStart{QStringLiteral("32/13/2005"), QStringLiteral("31/05/2005")};
    const Period badEnd{QStringLiteral("01/05/2005"), QStringLiteral("mañana")};
    const QString startMsg =
        QStringLiteral("La fecha inicial \"32/13/2005\" no es una fecha. Escríbala como dd/mm/aaaa.");
    const QString endMsg = QStringLiteral("La fecha final \"mañana\" no es una fecha. Escríbala como dd/mm/aaaa.");
    const std::vector<std::pair<Prepared, QString>> refusals{
        {fullListing(Variant::frm_mov3anglo2, f, badStart, true, kStk1, "1"), startMsg},
        {articleCard(Variant::frm_mov3anglo2, f, badEnd, DateMode::All, {}, "A10"), endMsg},
        {search(Variant::frm_mov3anglo2, SearchBy::Name, f, badStart, DateMode::Range, {}, "AC", kStk1), startMsg},
        {monthView(f, badEnd, kMayMonth, kStk1, "1"), endMsg},
    };
    for (const auto& [p, msg] : refusals) {
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.messages, QStringList{msg});
    }
    EXPECT_EQ(f.fecha_desde, before.fecha_desde);
    EXPECT_EQ(f.fecha_hasta, before.fecha_hasta);
    EXPECT_EQ(f.filtro_articulo.text, before.filtro_articulo.text);
    // A start after the end lists nothing and says nothing.
    EXPECT_EQ(idsOf(fullListing(Variant::frm_mov3anglo2, f, {"31/05/2005", "01/05/2005"}, true, kStk1, "1")),
              std::vector<qint64>{});
}

// A query that fails gives a Spanish message instead of an exception.
TEST_F(StockCardViewsTest, FailingReadGivesAMessage)
{
    View v;
    v.source = QStringLiteral("movim_anglo9");
    const Read r = show(db, v);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages,
              QStringList{QStringLiteral("No se pudo leer el kardex: falló la base de datos (tabla movim_anglo9).")});
    Filters f;
    const Read fine = show(db, monthView(f, kMay, kMayMonth, kStk1, "1").view);
    EXPECT_TRUE(fine.ok);
    EXPECT_EQ(fine.listing.rowCount(), 6);
    EXPECT_EQ(fine.listing.columns.size(), 28);
}

// A listing holds its cells flat: each read back by row and column as the statement gave
// it (NULL and an empty text as empty text, texts of any length side by side), nothing
// outside; a row added by hand is cut or filled to the columns' width.
TEST_F(StockCardViewsTest, ListingGivesEachCellByRowAndColumn)
{
    const Listing read = readRows(db,
                                  QStringLiteral("SELECT 'ARROZ' AS a, NULL AS b, '' AS c, 12.5 AS d UNION ALL "
                                                 "SELECT 'ñandú', 7, 'x', NULL ORDER BY 1"),
                                  QStringLiteral("prueba"), {});
    EXPECT_EQ(read.columns, (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(read.rowCount(), 2);
    EXPECT_EQ(read.rowList(), (QList<QStringList>{{"ARROZ", "", "", "12.5"}, {"ñandú", "7", "x", ""}}));
    EXPECT_EQ(read.text(1, 0), QStringLiteral("ñandú"));
    EXPECT_EQ(read.cell(0, 3), QStringLiteral("12.5"));
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {2, 0}, {0, -1}, {0, 4}})
        EXPECT_TRUE(read.cell(row, column).isEmpty()) << row << ", " << column;
    EXPECT_EQ(read.row(2), QStringList{});

    const Listing made = Listing::of({"a", "b"}, {{"1", "2", "3"}, {"4"}, {}, {"5", "6"}});
    EXPECT_EQ(made.rowCount(), 4);
    EXPECT_EQ(made.rowList(), (QList<QStringList>{{"1", "2"}, {"4", ""}, {"", ""}, {"5", "6"}}));
}

// A text cell is decoded from the UTF-8 it is stored with, whatever it holds: plain ASCII,
// ASCII before and after other letters, other letters first, a byte-order mark that opens
// the text (dropped, as the decoder drops it) and one inside it (kept), and, in a file, a
// byte that is no UTF-8 (the replacement character); each beside the cells around it.
TEST_F(StockCardViewsTest, ListingDecodesEachTextAsStored)
{
    const std::vector<std::pair<QString, QString>> stored = {
        {QStringLiteral("ARROZ"), QStringLiteral("ARROZ")},
        {QStringLiteral("AÑO 1"), QStringLiteral("AÑO 1")},
        {QStringLiteral("ñadú"), QStringLiteral("ñadú")},
        {QStringLiteral("\uFEFFABC"), QStringLiteral("ABC")},
        {QStringLiteral("A\uFEFFB"), QStringLiteral("A\uFEFFB")},
        {QStringLiteral(""), QString()},
    };
    QStringList selects;
    QVariantList params;
    for (const auto& [text, shown] : stored) {
        selects << QStringLiteral("SELECT %1 AS n, 'x' AS a, CAST(? AS TEXT) AS b, 'y' AS c").arg(selects.size());
        params << text;
    }
    QStringList expected;
    for (const auto& [text, shown] : stored) expected << shown;
    if (Db::sqliteHandle(db)) {
        selects << QStringLiteral("SELECT %1 AS n, 'x' AS a, CAST(X'41ff42' AS TEXT) AS b, 'y' AS c").arg(selects.size());
        expected << QStringLiteral("A\uFFFDB");
    }
    const Listing read = readRows(db, selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY n"),
                                  QStringLiteral("prueba"), params);
    ASSERT_EQ(read.rowCount(), int(expected.size()));
    for (int r = 0; r < read.rowCount(); ++r) {
        EXPECT_EQ(read.cell(r, 2), expected[r]) << r;
        EXPECT_EQ(read.cell(r, 1), QStringLiteral("x")) << r;
        EXPECT_EQ(read.cell(r, 3), QStringLiteral("y")) << r;
    }
}

// ---- Totals ----

TEST_F(StockCardViewsTest, TotalsAddTheAmountsOfTheOrdinaryPostingsListed)
{
    struct TotalCase {
        const char* name;
        Command command;
        Variant variant;
        bool withMonthBook;
        QString typed;
        Cents compras, ventas;
    };
    // May 2005, STK1: purchases 30.00 (A10); sales 8.00 + 4.50 + 12.35 + 1.10 + 4.00.
    // clang-format off
    const std::vector<TotalCase> cases{
        {"full listing over movim_anglo2", Command::VerTodosPorMovimiento, Variant::frm_mov3anglo2, false, "", 3000, 2995},
        {"full listing with the month book", Command::VerTodosPorArticulo, Variant::frm_mov3anglo2, true, "", 3000, 2995},
        {"full listing over movim_anglo1", Command::VerTodosPorArticulo, Variant::frm_repgerencia1, true, "", 3000, 2995},
        {"month view", Command::Mes, Variant::frm_repgerencia2, false, "", 3000, 2995},
        {"month view with the month book", Command::Mes, Variant::frm_repgerencia2, true, "", 3000, 2995},
        {"code search over movim_anglo2", Command::Codigo, Variant::frm_mov3anglo2, false, "A1", 5600, 2835},
        {"code search with the month book", Command::Codigo, Variant::frm_mov3anglo2, true, "A1", 5600, 2835},
        {"name search", Command::Articulo, Variant::frm_mov3anglo2, true, "AR", 2600, 1600},
        {"card of both books", Command::Aceptar, Variant::frm_mov3anglo2, true, "A1", 3600, 1600},
        {"document", Command::NroDoc, Variant::frm_mov3anglo2, false, "15", 3000, 800},
    };
    // clang-format on
    for (const bool book : {false, true}) {
        if (book) post(monthBook());
        for (const TotalCase& t : cases) {
            if (t.withMonthBook != book) continue;
            SCOPED_TRACE(t.name);
            Filters f;
            const DateMode mode =
                t.command == Command::Codigo || t.command == Command::Aceptar || t.command == Command::Articulo
                    ? DateMode::All
                    : DateMode::Month;
            ViewCase c{t.name, t.command, t.variant, mode, "", kStk1, t.typed, kMayMonth, book, {}, "", {}};
            const Prepared p = prepare(c, f);
            ASSERT_TRUE(p.ok);
            const Listing listing = read(db, p.view);
            const StockCardTotals::Sums s = StockCardTotals::ofListing(listing);
            ASSERT_TRUE(s.ok) << s.messages.join(u'\n').toStdString();
            EXPECT_EQ(s.compras, t.compras);
            EXPECT_EQ(s.ventas, t.ventas);
            EXPECT_EQ(listing.columns[s.columnCompras], QStringLiteral("impC"));
            EXPECT_EQ(listing.columns[s.columnVentas], QStringLiteral("impV"));
        }
    }
}

// The sums of rows of text: by the columns' names, ordinary postings only, exact cents.
TEST(StockCardTotals, RowsOfText)
{
    const QStringList cols{"id_mov", "punitC", "impC", "inic", "punitV", "impV"};
    struct RowsCase {
        const char* name;
        QList<QStringList> rows;
        Cents compras, ventas;
    };
    // clang-format off
    const std::vector<RowsCase> cases{
        {"none", {}, 0, 0},
        {"two amounts", {{"1", "9", "12.50", "1", "9", ""}, {"2", "9", "7.5", "1", "9", "0.1"}}, 2000, 10},
        {"thousands", {{"1", "9", "1,234.50", "1", "9", "1,000,000"}}, 123450, 100000000},
        {"letters add nothing", {{"1", "9", "abc", "1", "9", "12x"}, {"2", "9", "1", "1", "9", "2"}}, 100, 200},
        {"book rows left out", {{"1", "9", "10", "0", "9", "5"}, {"2", "9", "3", "2", "9", "4"}, {"3", "9", "1", "1", "9", "1"}},
         100, 100},
        {"many small amounts stay exact",
         QList<QStringList>(1000, QStringList{"1", "9", "0.1", "1", "9", "0.30000000000000004"}), 10000, 30000},
        {"negative reversal", {{"1", "9", "25", "1", "9", ""}, {"2", "9", "-25", "1", "9", ""}}, 0, 0},
        {"short row", {{"1", "9", "3"}}, 0, 0},
    };
    // clang-format on
    for (const RowsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StockCardTotals::Sums s = StockCardTotals::ofRows(cols, c.rows);
        ASSERT_TRUE(s.ok);
        EXPECT_EQ(s.compras, c.compras);
        EXPECT_EQ(s.ventas, c.ventas);
        EXPECT_EQ(s.columnCompras, 2);
        EXPECT_EQ(s.columnVentas, 5);
    }
    const StockCardTotals::Sums none = StockCardTotals::ofRows({"id_mov", "fecha_num", "cantidad"}, {{"1", "2", "3"}});
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.messages, QStringList{QStringLiteral("El cuadro no muestra importes de compras y ventas del kardex; "
                                                        "liste primero los movimientos del kardex.")});
}

// Moving a product with its stock rows, the price list's columns and the literal searches.
#include "catalog/browser_support.h"
#include "catalog/catalog_logic_fixture.h"
#include "catalog/hotel_catalogue.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

using namespace BrowserRows;

// Runs the catalogue's product move, price list, literal searches and sub-category listing against
// a small set of rows and compares what comes back. SetUp files two products under
// BEBIDAS/GASEOSAS, BEGA1 with three stock rows and BEGA% with none, and adds DULCES/CHOCOLATES as
// a valid pair to move to. Moves are judged by reading the pair back from the product and stock
// tables, listings by executing the SQL and parameters they carry. The two codes differ in their
// last character alone, so a code taken as a LIKE pattern would show up as an extra row.
class HotelCatalogueTest : public CatalogLogicTest {
protected:
    void SetUp() override
    {
        CatalogLogicTest::SetUp();
        store(db, QStringLiteral("2"), QStringLiteral("SUCURSAL"));
        for (const char* g : {"BEBIDAS", "DULCES"}) category(db, QString::fromLatin1(g));
        subcategory(db, QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
        subcategory(db, QStringLiteral("DULCES"), QStringLiteral("CHOCOLATES"));
        product(db, QStringLiteral("BEGA1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"),
                QStringLiteral("Cola"));
        product(db, QStringLiteral("BEGA%"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"),
                QStringLiteral("Agua"));
        for (const char* local : {"1", "2"})
            stock(db, QStringLiteral("BEGA1"), QString::fromLatin1(local), QStringLiteral("BEBIDAS"),
                  QStringLiteral("GASEOSAS"));
        // A second row for store 1, told apart by its last argument; with the two from the loop it
        // gives BEGA1 the three stock rows that the tests count.
        stock(db, QStringLiteral("BEGA1"), QStringLiteral("1"), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"),
              3, QStringLiteral("2"));
    }
    // "grupo/subgrupo" of the product and of each of its stock rows.
    QStringList filing(const QString& id)
    {
        // UNION ALL keeps equal lines, where UNION would fold the three equal S lines into one and
        // hide a lost stock row. The id goes into the SQL text as it is, so it must hold no single
        // quote.
        return column(db,
                      QStringLiteral("SELECT 'P ' || grupo || '/' || subgrupo FROM articulos WHERE id_articulo = '%1' "
                                     "UNION ALL SELECT 'S ' || grupo || '/' || subgrupo FROM almacen "
                                     "WHERE id_articulo = '%1'")
                          .arg(id));
    }
    QStringList codes(const Catalogue::Listing& l)
    {
        // Only the first column is kept, which in the listings passed here is compared with
        // product codes or just counted.
        QSqlQuery q = Db::exec(db, l.sql, l.params);
        QStringList out;
        while (q.next()) out << q.value(0).toString();
        return out;
    }
};

TEST_F(HotelCatalogueTest, MoveFilesTheProductAndEveryStockRowTogether)
{
    const Outcome out = HotelCatalogue::moveProduct(db, QStringLiteral("BEGA1"), QStringLiteral("DULCES"),
                                                    QStringLiteral("CHOCOLATES"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.texts(), QStringList{QStringLiteral("ok")});
    EXPECT_EQ(filing(QStringLiteral("BEGA1")), (QStringList{"P DULCES/CHOCOLATES", "S DULCES/CHOCOLATES",
                                                            "S DULCES/CHOCOLATES", "S DULCES/CHOCOLATES"}));
    // The code is matched as itself: the product whose code holds "%" stays where it was.
    EXPECT_EQ(filing(QStringLiteral("BEGA%")), QStringList{"P BEBIDAS/GASEOSAS"});
}

TEST_F(HotelCatalogueTest, RefusedMovesWriteNothing)
{
    struct Case {
        const char* id;
        const char* grupo;
        const char* subgrupo;
        QString message;
    };
    // The first three cases fail on the target: a blank half, or two existing names that are not a
    // pair. The last two fail on the product; BEGA_ read as a pattern would reach BEGA1.
    const Case cases[] = {
        {"BEGA1", "DULCES", "", HotelCatalogue::msgMoveTarget()},
        {"BEGA1", "", "CHOCOLATES", HotelCatalogue::msgMoveTarget()},
        {"BEGA1", "BEBIDAS", "CHOCOLATES", HotelCatalogue::msgMoveTarget()},  // not a sub-category of BEBIDAS
        {"NOEXISTE", "DULCES", "CHOCOLATES", HotelCatalogue::msgMoveNoProduct()},
        {"BEGA_", "DULCES", "CHOCOLATES", HotelCatalogue::msgMoveNoProduct()},
    };
    for (const Case& c : cases) {
        const Outcome out = HotelCatalogue::moveProduct(db, QString::fromLatin1(c.id), QString::fromLatin1(c.grupo),
                                                        QString::fromLatin1(c.subgrupo));
        EXPECT_FALSE(out.ok) << c.id << c.grupo << c.subgrupo;
        EXPECT_EQ(out.texts(), QStringList{c.message}) << c.id << c.grupo << c.subgrupo;
    }
    // Read once after the five attempts, so a write by one of them that reached BEGA1 shows here.
    EXPECT_EQ(filing(QStringLiteral("BEGA1")),
              (QStringList{"P BEBIDAS/GASEOSAS", "S BEBIDAS/GASEOSAS", "S BEBIDAS/GASEOSAS", "S BEBIDAS/GASEOSAS"}));
}

TEST_F(HotelCatalogueTest, PriceListHasItsThirteenColumnsAndEveryStockRow)
{
    Db::exec(db, QStringLiteral("UPDATE articulos SET PV = 2.5, descripcion = 'Botella' WHERE id_articulo = 'BEGA1'"));
    const Catalogue::Listing l = HotelCatalogue::priceList(QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
    QSqlQuery q = Db::exec(db, l.sql, l.params);
    // Fatal on a mismatch, because the loop below reads columns by position, up to number 12.
    ASSERT_EQ(q.record().count(), HotelCatalogue::PriceLine::columns);
    QStringList rows;
    // BEGA% has neither price nor description, so its line ends in the two separating blanks:
    // "BEGA% Agua" and then nothing twice.
    while (q.next())
        rows << Db::valueAt(q, HotelCatalogue::PriceLine::id_articulo).toString() + QLatin1Char(' ') +
                    Db::valueAt(q, HotelCatalogue::PriceLine::articulo).toString() + QLatin1Char(' ') +
                    Db::valueAt(q, HotelCatalogue::PriceLine::PV).toString() + QLatin1Char(' ') +
                    Db::valueAt(q, 12).toString();
    // A product without stock rows is listed once; one with three stock rows three times.
    EXPECT_EQ(rows, (QStringList{"BEGA% Agua  ", "BEGA1 Cola 2.5 Botella", "BEGA1 Cola 2.5 Botella",
                                 "BEGA1 Cola 2.5 Botella"}));
    EXPECT_EQ(codes(HotelCatalogue::wholePriceList()).size(), 4);
}

TEST_F(HotelCatalogueTest, SearchesMatchTheTextLiterally)
{
    Db::exec(db,
             QStringLiteral("UPDATE articulos SET descripcion = 'vidrio 50% reciclado' WHERE id_articulo = 'BEGA1'"));
    EXPECT_EQ(codes(HotelCatalogue::searchByCode(QStringLiteral("BEGA%"))), QStringList{"BEGA%"});
    // Lower case finds both codes, so the code search ignores case.
    EXPECT_EQ(codes(HotelCatalogue::searchByCode(QStringLiteral("bega"))).size(), 2);
    EXPECT_EQ(codes(HotelCatalogue::searchByName(QStringLiteral("co"))), QStringList{"BEGA1"});
    // "la" ends Cola and still finds nothing, while "co" finds it: names are matched from their
    // start.
    EXPECT_EQ(codes(HotelCatalogue::searchByName(QStringLiteral("la"))), QStringList{});
    EXPECT_EQ(codes(HotelCatalogue::searchByDescription(QStringLiteral("50%"))), QStringList{"BEGA1"});
    // As a wildcard "_0" would match the "50" in the description, which is searched at any
    // position.
    EXPECT_EQ(codes(HotelCatalogue::searchByDescription(QStringLiteral("_0"))), QStringList{});
}

TEST_F(HotelCatalogueTest, SubcategoryCatalogueHasFourColumnsByCategory)
{
    const Catalogue::Listing l = HotelCatalogue::subcategoryCatalogue();
    QSqlQuery q = Db::exec(db, l.sql, l.params);
    EXPECT_EQ(q.record().count(), 4);
    QStringList rows;
    while (q.next()) rows << q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
    EXPECT_EQ(rows, (QStringList{"BEBIDAS/GASEOSAS", "DULCES/CHOCOLATES"}));
}

}  // namespace

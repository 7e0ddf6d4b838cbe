// The parts catalogue: numbering of new components, the deletes and their refusals,
// and the suppliers' offers with their prices.
#include "common/clock.h"
#include "common/db.h"
#include "common/values.h"
#include "dialogs/parts_catalogue.h"
#include "support/fixture.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Runs PartsCatalogue against the base1 database and compares what the tables hold afterwards with
// plain strings. rows() joins columns with "/" and txt() joins rows or message texts with "|", so
// one comparison covers a whole table, order included. The expected component numbers start at 1,
// so the tests rely on a partes table that starts empty. SetUp fixes the clock because offers
// carry the day they were written.
std::string txt(const QStringList& l) { return l.join(u'|').toStdString(); }

class PartsCatalogueTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    }
    void TearDown() override
    {
        // The fixed clock outlives the test object; tests run later in the same process would
        // otherwise still see March 2026.
        Clock::useSystem();
        InstallationTest::TearDown();
    }
    QSqlDatabase base1() { return Db::get(QStringLiteral("base1")); }
    // Rows of a query, columns joined with "/".
    std::string rows(const QString& sql)
    {
        QSqlQuery q = Db::exec(base1(), sql);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            // toString() turns NULL into an empty string, so NULL and '' look the same in the
            // result.
            for (int i = 0; i < q.record().count(); ++i) cols << q.value(i).toString();
            out << cols.join(u'/');
        }
        return txt(out);
    }
    std::string parts()
    {
        return rows(QStringLiteral("SELECT id_partes, partes, descripcion, grupo FROM partes ORDER BY 1"));
    }
    std::string offers()
    {
        // Sorted by the offer's own id, which is not among the columns shown, so two offers of one
        // supplier for one component come out in a fixed order.
        return rows(QStringLiteral("SELECT id_proveedor, id_partes, fecha, precio, observ FROM articulo ORDER BY id"));
    }
};

TEST_F(PartsCatalogueTest, NewComponentsTakeTheHighestNumberPlusOne)
{
    // Empty catalogue starts at 1; numbers past the 16-bit range go on counting.
    const struct {
        // Comma-separated numbers already taken. "1,2,7" must give 8, not 3: gaps are not filled.
        const char* existing;
        qint64 next;
    } cases[] = {{"", 1}, {"1,2,7", 8}, {"32767", 32768}, {"70000", 70001}};
    for (const auto& c : cases) {
        // The first case leaves a component numbered 1; without this the second would insert
        // another 1 beside it.
        Db::exec(base1(), QStringLiteral("DELETE FROM partes"));
        for (const QString& id : QString::fromLatin1(c.existing).split(u',', Qt::SkipEmptyParts))
            Db::exec(base1(), QStringLiteral("INSERT INTO partes (id_partes, partes) VALUES (?, 'X')"),
                     {id.toLongLong()});
        const auto o = PartsCatalogue::addComponent(QStringLiteral("FILTRO"), QStringLiteral("BOMBAS"));
        EXPECT_TRUE(o.ok) << c.existing;
        EXPECT_EQ(o.id, c.next) << c.existing;
        // A component added without a description holds one space there. A NULL would make the
        // whole || chain NULL, and the text would read empty.
        EXPECT_EQ(Db::scalar(base1(),
                             QStringLiteral("SELECT partes || '/' || descripcion || '/' || grupo FROM partes "
                                            "WHERE id_partes = ?"),
                             {c.next})
                      .toString()
                      .toStdString(),
                  "FILTRO/ /BOMBAS");
    }
}

TEST_F(PartsCatalogueTest, RenameStoresNameDescriptionAndGroup)
{
    const auto a = PartsCatalogue::addComponent(QStringLiteral("FILTRO"), QStringLiteral("BOMBAS"));
    // The apostrophe must reach the table intact. The two spaces given as description come back as
    // three, because one is appended.
    EXPECT_TRUE(PartsCatalogue::renameComponent(a.id, QStringLiteral("FILTRO O'RING"), QStringLiteral("  "),
                                                QStringLiteral("MOTORES"))
                    .ok);
    EXPECT_EQ(parts(), "1/FILTRO O'RING/   /MOTORES");
    const Outcome gone = PartsCatalogue::renameComponent(99, QStringLiteral("X"), {}, {});
    EXPECT_EQ(txt(gone.texts()), PartsCatalogue::msgGone().toStdString());
}

TEST_F(PartsCatalogueTest, ComponentWithOffersIsKeptOtherwiseDeletedByItsNumber)
{
    const qint64 a = PartsCatalogue::addComponent(QStringLiteral("A"), QStringLiteral("G")).id;
    const qint64 b = PartsCatalogue::addComponent(QStringLiteral("B"), QStringLiteral("G")).id;
    const qint64 offer = PartsCatalogue::addOffer(5, a, {}).id;

    // The offer from supplier 5 blocks this delete. Once deleteOffer() has removed it, the same
    // call succeeds.
    Outcome o = PartsCatalogue::deleteComponent(a);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(txt(o.texts()), PartsCatalogue::msgHasOffers().toStdString());
    EXPECT_EQ(parts(), "1/A/ /G|2/B/ /G");

    EXPECT_TRUE(PartsCatalogue::deleteComponent(b).ok);
    EXPECT_TRUE(PartsCatalogue::deleteOffer(offer).ok);
    EXPECT_TRUE(PartsCatalogue::deleteComponent(a).ok);
    EXPECT_EQ(parts(), "");
    EXPECT_EQ(txt(PartsCatalogue::deleteComponent(a).texts()), PartsCatalogue::msgGone().toStdString());
    // The refused delete and the one that found no row must leave no transaction open either.
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(PartsCatalogueTest, OffersArePricedAndDeletedByTheirOwnKey)
{
    const QString today = QString::number(toDayCount(QDate(2026, 3, 9)));
    // The same supplier twice for one component: each row keeps its own price.
    const qint64 first = PartsCatalogue::addOffer(3, 1, {}).id;
    const qint64 second = PartsCatalogue::addOffer(3, 1, QStringLiteral("caja")).id;
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ |3/1/%1/0/caja ").arg(today).toStdString());

    // One day later, so the date setPrice() writes can be told from the one addOffer() wrote.
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const QString tomorrow = QString::number(toDayCount(QDate(2026, 3, 10)));
    EXPECT_TRUE(PartsCatalogue::setPrice(second, QStringLiteral(" 12.5 ")).ok);
    // A refused price changes nothing: the first offer keeps price 0 and the earlier date.
    const Outcome bad = PartsCatalogue::setPrice(first, QStringLiteral("doce"));
    EXPECT_EQ(txt(bad.texts()), PartsCatalogue::msgBadPrice().toStdString());
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ |3/1/%2/12.5/caja ").arg(today, tomorrow).toStdString());

    EXPECT_TRUE(PartsCatalogue::deleteOffer(second).ok);
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ ").arg(today).toStdString());
    EXPECT_EQ(txt(PartsCatalogue::setPrice(second, QStringLiteral("1")).texts()),
              PartsCatalogue::msgGone().toStdString());
}

}  // namespace

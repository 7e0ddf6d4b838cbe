// The parts catalogue: numbering of new components, the deletes and their refusals,
// and the suppliers' offers with their prices.
#include "base/clock.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "office/grid_dialog.h"
#include "office/parts_catalogue.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "values/values.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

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
        return rows(QStringLiteral("SELECT id_proveedor, id_partes, fecha, precio, observ FROM articulo ORDER BY id"));
    }
};

TEST_F(PartsCatalogueTest, NewComponentsTakeTheHighestNumberPlusOne)
{
    // Empty catalogue starts at 1; numbers past the 16-bit range go on counting.
    const struct {
        const char* existing;
        qint64 next;
    } cases[] = {{"", 1}, {"1,2,7", 8}, {"32767", 32768}, {"70000", 70001}};
    for (const auto& c : cases) {
        Db::exec(base1(), QStringLiteral("DELETE FROM partes"));
        for (const QString& id : QString::fromLatin1(c.existing).split(u',', Qt::SkipEmptyParts))
            Db::exec(base1(), QStringLiteral("INSERT INTO partes (id_partes, partes) VALUES (?, 'X')"),
                     {id.toLongLong()});
        const auto o = PartsCatalogue::addComponent(QStringLiteral("FILTRO"), QStringLiteral("BOMBAS"));
        EXPECT_TRUE(o.ok) << c.existing;
        EXPECT_EQ(o.id, c.next) << c.existing;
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

    Outcome o = PartsCatalogue::deleteComponent(a);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(txt(o.texts()), PartsCatalogue::msgHasOffers().toStdString());
    EXPECT_EQ(parts(), "1/A/ /G|2/B/ /G");

    EXPECT_TRUE(PartsCatalogue::deleteComponent(b).ok);
    EXPECT_TRUE(PartsCatalogue::deleteOffer(offer).ok);
    EXPECT_TRUE(PartsCatalogue::deleteComponent(a).ok);
    EXPECT_EQ(parts(), "");
    EXPECT_EQ(txt(PartsCatalogue::deleteComponent(a).texts()), PartsCatalogue::msgGone().toStdString());
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(PartsCatalogueTest, OffersArePricedAndDeletedByTheirOwnKey)
{
    const QString today = QString::number(toDayCount(QDate(2026, 3, 9)));
    // The same supplier twice for one component: each row keeps its own price.
    const qint64 first = PartsCatalogue::addOffer(3, 1, {}).id;
    const qint64 second = PartsCatalogue::addOffer(3, 1, QStringLiteral("caja")).id;
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ |3/1/%1/0/caja ").arg(today).toStdString());

    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    const QString tomorrow = QString::number(toDayCount(QDate(2026, 3, 10)));
    EXPECT_TRUE(PartsCatalogue::setPrice(second, QStringLiteral(" 12.5 ")).ok);
    const Outcome bad = PartsCatalogue::setPrice(first, QStringLiteral("doce"));
    EXPECT_EQ(txt(bad.texts()), PartsCatalogue::msgBadPrice().toStdString());
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ |3/1/%2/12.5/caja ").arg(today, tomorrow).toStdString());

    EXPECT_TRUE(PartsCatalogue::deleteOffer(second).ok);
    EXPECT_EQ(offers(), QStringLiteral("3/1/%1/0/ ").arg(today).toStdString());
    EXPECT_EQ(txt(PartsCatalogue::setPrice(second, QStringLiteral("1")).texts()),
              PartsCatalogue::msgGone().toStdString());
}

// The window: groups on the left, their components, and the offers of the one chosen.
class PartsWindowTest : public PartsCatalogueTest {
protected:
    void SetUp() override
    {
        PartsCatalogueTest::SetUp();
        Db::exec(
            Db::get(QStringLiteral("daz")),
            QStringLiteral("INSERT INTO articulos (id_articulo, grupo, articulo) VALUES ('1', 'BOMBAS', 'BOMBA 1'), "
                           "('2', 'MOTORES', 'MOTOR 1'), ('3', 'BOMBAS', 'BOMBA 2')"));
        Db::exec(base1(), QStringLiteral("INSERT INTO partes VALUES (4, 'SELLO', ' ', 'BOMBAS'), "
                                         "(9, 'EJE', ' ', 'BOMBAS'), (12, 'BOBINA', ' ', 'MOTORES')"));
        Db::exec(base1(), QStringLiteral("INSERT INTO proveedores VALUES (1, 'ACME', 'AV. SOL 1', '555', ''), "
                                         "(2, 'BETA', 'JR. LUNA 2', '777', '')"));
        Forms::show(Win::frm_manten_almac);
        d = Forms::get<GridDialog>(Win::frm_manten_almac);
        groups = grid("MSFlexGrid4");
        offerGrid = grid("MSFlexGrid2");
    }
    FlexGrid* grid(const char* name) { return d->findChild<FlexGrid*>(QString::fromLatin1(name)); }
    void key(QWidget* w, int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    // The first column of a grid's rows under the heading.
    std::string column(FlexGrid* g, int col)
    {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, col);
        return txt(out);
    }
    // Chooses BOMBAS and lists the offers of its component in row `row` (EJE 1, SELLO 2).
    void listOffersOf(int row)
    {
        groups->setRow(1);
        key(groups, Qt::Key_Return);
        d->MSFlexGrid1->setRow(row);
        key(d->MSFlexGrid1, Qt::Key_Return);
    }
    GridDialog* d = nullptr;
    FlexGrid* groups = nullptr;
    FlexGrid* offerGrid = nullptr;
};

TEST_F(PartsWindowTest, GroupsListTheirComponentsAndNewOnesAreNumberedAfterTheHighest)
{
    EXPECT_EQ(column(groups, 0), "BOMBAS|MOTORES");
    EXPECT_EQ(column(d->MSFlexGrid1, 0), "");  // nothing listed before a group is chosen
    groups->setRow(2);
    EXPECT_EQ(column(d->MSFlexGrid1, 0), "BOBINA|");
    groups->setRow(1);
    key(groups, Qt::Key_Return);
    EXPECT_EQ(column(d->MSFlexGrid1, 0), "EJE|SELLO|");

    d->Option2->setChecked(true);
    d->MSFlexGrid1->setRow(3);  // the empty last row
    d->MSFlexGrid1->setCol(0);
    key(d->MSFlexGrid1, Qt::Key_Return);
    ASSERT_FALSE(d->Text2->isHidden());
    d->Text2->setText(QStringLiteral("VALVULA"));
    key(d->Text2, Qt::Key_Return);
    EXPECT_EQ(txt(messages->texts()), "");
    EXPECT_EQ(parts(), "4/SELLO/ /BOMBAS|9/EJE/ /BOMBAS|12/BOBINA/ /MOTORES|13/VALVULA/ /BOMBAS");
    EXPECT_EQ(column(d->MSFlexGrid1, 0), "EJE|SELLO|VALVULA|");
}

TEST_F(PartsWindowTest, DeletingAComponentAsksFirstAndKeepsOneWithOffers)
{
    PartsCatalogue::addOffer(1, 4, {});  // SELLO has an offer
    const struct {
        int row;  // EJE 1, SELLO 2
        int answer;
        const char* texts;
        const char* parts;
    } cases[] = {
        {1, Msg::No, "desea eliminar este componente?", "4/SELLO/ /BOMBAS|9/EJE/ /BOMBAS|12/BOBINA/ /MOTORES"},
        {2, Msg::Yes,
         "desea eliminar este componente?|"
         "Este componente tiene precios de proveedores; eliminelos antes de borrarlo",
         "4/SELLO/ /BOMBAS|9/EJE/ /BOMBAS|12/BOBINA/ /MOTORES"},
        {1, Msg::Yes, "desea eliminar este componente?", "4/SELLO/ /BOMBAS|12/BOBINA/ /MOTORES"},
    };
    groups->setRow(1);
    key(groups, Qt::Key_Return);
    for (const auto& c : cases) {
        messages->clear();
        messages->answer(c.answer);
        d->MSFlexGrid1->setRow(c.row);
        key(d->MSFlexGrid1, Qt::Key_Delete);
        EXPECT_EQ(txt(messages->texts()), c.texts) << c.row;
        EXPECT_EQ(messages->shown().at(0).buttons, Msg::YesNo | Msg::DefaultButton2);
        EXPECT_EQ(parts(), c.parts) << c.row;
    }
}

TEST_F(PartsWindowTest, PickingASupplierPricingAndDeletingAnOffer)
{
    d->findChild<QRadioButton*>(QStringLiteral("Option4"))->setChecked(true);
    listOffersOf(2);                      // SELLO
    EXPECT_EQ(column(offerGrid, 1), "");  // no offers, the empty add row
    offerGrid->setRow(1);
    offerGrid->setCol(1);
    key(offerGrid, Qt::Key_Return);
    FlexGrid* suppliers = grid("MSFlexGrid5");
    EXPECT_EQ(column(suppliers, 1), "ACME|BETA");
    suppliers->setRow(2);
    key(suppliers, Qt::Key_Return);
    const QString today = QString::number(toDayCount(QDate(2026, 3, 9)));
    EXPECT_EQ(offers(), QStringLiteral("2/4/%1/0/ ").arg(today).toStdString());
    EXPECT_EQ(column(offerGrid, 0) + " " + column(offerGrid, 1) + " " + column(offerGrid, 5), "09/03/2026 BETA 777");

    offerGrid->setRow(1);
    offerGrid->setCol(2);
    key(offerGrid, Qt::Key_Return);
    auto* editor = d->findChild<QLineEdit*>(QStringLiteral("Text5"));
    EXPECT_EQ(editor->text().toStdString(), "0");
    editor->setText(QStringLiteral("15.5"));
    key(editor, Qt::Key_Return);
    EXPECT_EQ(offers(), QStringLiteral("2/4/%1/15.5/ ").arg(today).toStdString());
    EXPECT_EQ(offerGrid->TextMatrix(1, 2).toStdString(), "15.5");

    messages->answer(Msg::No);
    key(offerGrid, Qt::Key_Delete);
    messages->answer(Msg::Yes);
    key(offerGrid, Qt::Key_Delete);
    EXPECT_EQ(txt(messages->texts()), "desea eliminar este proveedor?|desea eliminar este proveedor?");
    EXPECT_EQ(offers(), "");
}

TEST_F(PartsWindowTest, TheSupplierPanelDeletesTheChosenOfferAfterAsking)
{
    PartsCatalogue::addOffer(1, 4, QStringLiteral("a"));
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    PartsCatalogue::addOffer(2, 4, QStringLiteral("b"));
    listOffersOf(2);
    d->press(QStringLiteral("Command12"));
    FlexGrid* panel = grid("DBGrid2");
    EXPECT_EQ(column(panel, 1), "BETA|ACME");  // the latest first
    panel->setRow(2);
    messages->answer(Msg::No);
    d->press(QStringLiteral("Command14"));
    messages->answer(Msg::Yes);
    d->press(QStringLiteral("Command14"));
    EXPECT_EQ(txt(messages->texts()), "desea eliminar este proveedor?|desea eliminar este proveedor?");
    EXPECT_EQ(messages->shown().at(0).buttons, Msg::YesNo | Msg::DefaultButton2);
    EXPECT_EQ(column(panel, 1), "BETA");
    d->press(QStringLiteral("Command13"));
    EXPECT_EQ(column(offerGrid, 3), "b ");
}

TEST_F(PartsWindowTest, FoundProductsAreNoComponentsUntilAGroupIsChosenAgain)
{
    groups->setRow(1);
    key(groups, Qt::Key_Return);
    auto* search = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
    search->setText(QStringLiteral("bomba"));
    key(search, Qt::Key_Return);
    EXPECT_EQ(column(d->MSFlexGrid1, 3), "BOMBA 1|BOMBA 2");  // every column of the product table

    // Deleting, renaming, adding and listing offers all refuse the found rows.
    const QString refusal = PartsCatalogue::msgSearchRows();
    d->MSFlexGrid1->setRow(1);
    key(d->MSFlexGrid1, Qt::Key_Delete);  // no question is even asked
    key(d->MSFlexGrid1, Qt::Key_Return);  // editing off: the offers
    d->MSFlexGrid1->DblClick();
    d->Option2->setChecked(true);
    key(d->MSFlexGrid1, Qt::Key_Return);  // editing on: the rename editor
    EXPECT_TRUE(d->Text3->isHidden());
    EXPECT_EQ(txt(messages->texts()), txt({refusal, refusal, refusal, refusal}));
    EXPECT_EQ(parts(), "4/SELLO/ /BOMBAS|9/EJE/ /BOMBAS|12/BOBINA/ /MOTORES");
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("Label2"))->text().toStdString(), "  PARTES");

    // Choosing the group again brings its components back, and with them the editing.
    search->clear();
    key(search, Qt::Key_Return);
    EXPECT_EQ(column(d->MSFlexGrid1, 3), "BOMBA 1|MOTOR 1|BOMBA 2");  // an empty text finds every product
    groups->Click();
    EXPECT_EQ(column(d->MSFlexGrid1, 0), "EJE|SELLO|");
    messages->clear();
    messages->answer(Msg::Yes);
    d->MSFlexGrid1->setRow(1);
    key(d->MSFlexGrid1, Qt::Key_Delete);
    EXPECT_EQ(txt(messages->texts()), "desea eliminar este componente?");
    EXPECT_EQ(parts(), "4/SELLO/ /BOMBAS|12/BOBINA/ /MOTORES");
}

TEST_F(PartsWindowTest, TheSearchTakesPercentAndUnderscoreAsTheyAreTyped)
{
    Db::exec(Db::get(QStringLiteral("daz")),
             QStringLiteral("INSERT INTO articulos (id_articulo, grupo, articulo) VALUES ('4', 'TUBOS', 'TUBO 50 MM'), "
                            "('5', 'VALVULAS', 'VALVULA 50% ABIERTA'), ('6', 'TUBOS', 'CODO_2'), "
                            "('7', 'TUBOS', 'CODO 2')"));
    auto* search = d->findChild<QLineEdit*>(QStringLiteral("Text1"));
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"50%", "VALVULA 50% ABIERTA"},
        {"o_2", "CODO_2"},
        {"50", "TUBO 50 MM|VALVULA 50% ABIERTA"},
        {"%", "VALVULA 50% ABIERTA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        search->setText(QString::fromLatin1(c.typed));
        key(search, Qt::Key_Return);
        EXPECT_EQ(column(d->MSFlexGrid1, 3), c.found);
    }
}

TEST_F(PartsWindowTest, TheLookUpListPicksNothingAndAnOfferAtZeroOpensTheSupplierPanel)
{
    d->press(QStringLiteral("Image1"));
    auto* panel = d->findChild<QWidget*>(QStringLiteral("Picture1"));
    FlexGrid* suppliers = grid("MSFlexGrid5");
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(column(suppliers, 1), "ACME|BETA");
    listOffersOf(2);  // SELLO, no offers yet
    suppliers->setRow(2);
    key(suppliers, Qt::Key_Return);
    EXPECT_EQ(offers(), "");
    key(suppliers, Qt::Key_Escape);
    EXPECT_TRUE(panel->isHidden());

    // Only a price of exactly "0" opens the panel on a double click.
    PartsCatalogue::addOffer(1, 4, {});
    listOffersOf(2);
    auto* frame = d->findChild<QWidget*>(QStringLiteral("Frame2"));
    for (const char* price : {"0.00", "", "0"}) {
        offerGrid->setTextMatrix(1, 2, QString::fromLatin1(price));
        offerGrid->setRow(1);
        offerGrid->setCol(0);
        offerGrid->DblClick();
        EXPECT_EQ(frame->isHidden(), std::string(price) != "0") << price;
    }
    EXPECT_EQ(txt(messages->texts()), "");
}

TEST_F(PartsWindowTest, FitsTheSmallestScreen)
{
    EXPECT_LE(d->sizeHint().width(), 1366);
    EXPECT_LE(d->sizeHint().height(), 768 - 60);
}

// Not a check: the window for the documentation (docs/screens/frm_manten_almac.png).
// Run with --gtest_also_run_disabled_tests; the picture goes to the screenshot folder (support/screenshot.h).
TEST_F(PartsWindowTest, DISABLED_Screenshot)
{
    PartsCatalogue::addOffer(1, 4, QStringLiteral("original"));
    listOffersOf(2);
    QCoreApplication::processEvents();
    EXPECT_TRUE(saveScreenshot(d, QStringLiteral("frm_manten_almac")));
}

}  // namespace

// The transfer window's side of the hand-over: what a stock window hands it shows in its
// boxes, the window that opened it is told of an accepted move and asked for the origin,
// and an opener that is gone, or none, is never called.
#include "base/state.h"
#include "catalog/catalog_fixture.h"
#include "data/db.h"
#include "forms/flexgrid.h"
#include "stock/stock_transfer_window.h"
#include "stock/stock_handover.h"

#include <QLineEdit>
#include <QPointer>

namespace {

using StockHandover::Accepted;
using StockHandover::TransferRequest;

// A window that opens the transfer window: it records what it is told.
class OpenerWindow : public Form, public StockHandover::TransferOpener {
public:
    OpenerWindow() : Form(QStringLiteral("abridor_de_prueba")) {}
    void transferAccepted(Accepted kind) override
    {
        told << (kind == Accepted::BetweenPlaces ? "lugares" : "malogrados");
    }
    QString currentRowPlace() const override { return place; }

    QStringList told;
    QString place;
};

class TransferHandoverTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        Db::exec(db,
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, modelo) VALUES ('A1', 'Sabana', '1')"));
        Db::exec(db, QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, "
                                    "stock_actual_unid) VALUES ('A1', '1', '1', 10, 4)"));
        g.modo_edicion = QStringLiteral("2");
        g.traslado_desde_kardex = 1;
    }
    void TearDown() override
    {
        delete opener_.data();
        CatalogTest::TearDown();
    }

    StockTransferWindow* window() { return Forms::get<StockTransferWindow>(Win::frm_alma3F); }
    OpenerWindow* opener()
    {
        if (!opener_) opener_ = new OpenerWindow;
        return opener_;
    }
    double stock(const char* column)
    {
        return Db::scalar(db,
                          QStringLiteral("SELECT %1 FROM almacen WHERE id_articulo = 'A1'").arg(QLatin1String(column)))
            .toDouble();
    }

    QPointer<OpenerWindow> opener_;
};

}  // namespace

// Rows: what a stock window hands over -> the boxes, the destination row and the focus.
TEST_F(TransferHandoverTest, TheRequestFillsTheBoxesAndTheDestination)
{
    struct Case {
        const char* name;
        TransferRequest request;
        int destinationRow;
    };
    const Case cases[] = {
        {"own destination", {"A1", "Sabana", "", "1", 0}, 0},
        {"to the rooms, with the room", {"A1", "Sabana", "Habitacion 101", "1", 3}, 2},
        {"to the used linen", {"T9", "Toalla grande", "", "2", 4}, 3},
        {"a use that does not exist", {"A1", "Sabana", "", "1", 7}, 0},
    };
    for (const Case& c : cases) {
        StockTransferWindow* w = window();
        w->takeTransfer(c.request, nullptr);
        EXPECT_TRUE(w->isVisible()) << c.name;
        EXPECT_EQ(w->Text1->text(), c.request.idArticulo) << c.name;
        EXPECT_EQ(w->Text3->text(), c.request.articulo) << c.name;
        EXPECT_EQ(w->Text8->text(), c.request.comentario) << c.name;
        EXPECT_EQ(w->Text4->text(), c.request.cantidad) << c.name;
        EXPECT_EQ(w->MSFlexGrid3->Row(), c.destinationRow) << c.name;
        EXPECT_EQ(w->MSFlexGrid1->Row(), 0) << c.name;
        EXPECT_EQ(w->focusWidget(), w->Text4) << c.name;
        w->Unload();
        processEvents();
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

// Rows: (button, who opened the window, modo_edicion) -> what the opener is told, what is
// cleared, and that no other window is loaded to be refreshed.
TEST_F(TransferHandoverTest, AnAcceptedMoveTellsTheOpenerOnly)
{
    struct Case {
        const char* name;
        const char* button;
        bool withOpener;
        bool openerClosedFirst;
        const char* modo;
        QStringList told;
        qint16 kardexAfter;
    };
    const Case cases[] = {
        {"between places, told", "Command1", true, false, "2", {"lugares"}, 0},
        {"damaged goods, told", "Command9", true, false, "2", {"malogrados"}, 1},
        {"between places, no opener", "Command1", false, false, "2", {}, 0},
        {"damaged goods, no opener", "Command9", false, false, "2", {}, 1},
        {"opener closed before the accept", "Command1", true, true, "2", {}, 0},
        {"the catalogue browser's mode is its own", "Command1", true, false, "1", {}, 0},
    };
    for (const Case& c : cases) {
        g.modo_edicion = QString::fromLatin1(c.modo);
        g.traslado_desde_kardex = 1;
        Forms::clearRouteLog();
        OpenerWindow* o = c.withOpener ? opener() : nullptr;
        StockTransferWindow* w = window();
        w->takeTransfer({"A1", "Sabana", "prueba", "1", 2}, o);
        if (c.openerClosedFirst) {
            delete opener_.data();
            o = nullptr;
        }
        if (QLatin1String(c.button) == QLatin1String("Command9")) w->runHandler(QStringLiteral("tras1"));
        ASSERT_TRUE(w->runHandler(QString::fromLatin1(c.button))) << c.name;
        EXPECT_TRUE(messages->texts().isEmpty()) << c.name << ": " << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr) << c.name;
        if (o) {
            EXPECT_EQ(o->told, c.told) << c.name;
        }
        EXPECT_EQ(g.modo_edicion, QStringLiteral("0")) << c.name;
        EXPECT_EQ(g.traslado_desde_kardex, c.kardexAfter) << c.name;
        // No stock window is loaded behind the user's back to be refreshed.
        for (const WindowName& other : {Win::frm_kardex3, Win::frm_kardex3b, Win::frm_kardex3c})
            EXPECT_EQ(Forms::loaded(other), nullptr) << c.name << " " << other.name();
        processEvents();
        delete opener_.data();
    }
    // Four moves between places of 1 and two damaged packages.
    EXPECT_DOUBLE_EQ(stock("stock_actual"), 10 - 4 - 2);
    EXPECT_DOUBLE_EQ(stock("stk2"), 4);
    EXPECT_DOUBLE_EQ(stock("stock_actual1"), 2);
}

// Rows: the place the opener's row is in -> the origin chosen by "cambiar origen".
TEST_F(TransferHandoverTest, ChangingTheOriginAsksTheOpener)
{
    struct Case {
        const char* name;
        bool withOpener;
        const char* place;
        int originRow;
    };
    const Case cases[] = {
        {"laundry", true, "Lavanderia", 1},    {"rooms", true, "Habitaciones", 2},
        {"used", true, "Usados", 3},           {"the search starts below the main stock", true, "PRINCIPAL", 0},
        {"no row to offer", true, "", 0},      {"a place the window does not list", true, "Bodega", 0},
        {"no opener", false, "Lavanderia", 0},
    };
    for (const Case& c : cases) {
        OpenerWindow* o = c.withOpener ? opener() : nullptr;
        if (o) o->place = QString::fromLatin1(c.place);
        StockTransferWindow* w = window();
        w->takeTransfer({"A1", "Sabana", "", "1", 0}, o);
        ASSERT_TRUE(w->runHandler(QStringLiteral("Command5"))) << c.name;
        EXPECT_EQ(w->MSFlexGrid1->Row(), c.originRow) << c.name;
        EXPECT_TRUE(w->MSFlexGrid1->isEnabled()) << c.name;
        w->Unload();
        processEvents();
    }
    // An opener that closed meanwhile is not asked.
    StockTransferWindow* w = window();
    opener()->place = QStringLiteral("Lavanderia");
    w->takeTransfer({"A1", "Sabana", "", "1", 0}, opener());
    delete opener_.data();
    ASSERT_TRUE(w->runHandler(QStringLiteral("Command5")));
    EXPECT_EQ(w->MSFlexGrid1->Row(), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

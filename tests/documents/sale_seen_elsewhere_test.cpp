// A sale saved from "Ventas" as a new user makes it, on a catalogue filed the way the
// catalogue windows file it: the product search finds the products, the save lowers
// their stock, and the catalogue browser, the stock listing and the catalogue listing,
// opened afterwards, show the stock left; the valued stock card holds the sale's rows. Another PC saving
// a Factura while this one saves gets its own number, and this one the next.
#include "base/state.h"
#include "catalog/browser_support.h"
#include "catalog/catalogue.h"
#include "catalog/shop_catalogue_window.h"
#include "data/db.h"
#include "documents/save/save.h"
#include "documents/save_fixture.h"
#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "stock/catalogue_listing_window.h"
#include "stock/stock_listing.h"
#include "support/fixture.h"
#include "support/other_pc.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

using namespace Documents;

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

class SaleSeenElsewhereTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 2);
        g.variante_ventas = 0;
        g.alerta_stock_minimo = 0;
        using namespace BrowserRows;
        category(daz(), QStringLiteral("BEBIDAS"));
        subcategory(daz(), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"));
        // Two products with their cost and price, 5 packages each in the store "1".
        for (const auto& [id, name, cost, price] :
             {std::tuple{"BEGA1", "Cola 1L", 2.5, 4.0}, std::tuple{"BEGA2", "Agua con gas", 1.0, 1.5}}) {
            product(daz(), QString::fromLatin1(id), QStringLiteral("BEBIDAS"), QStringLiteral("GASEOSAS"),
                    QString::fromLatin1(name));
            Db::exec(daz(), QStringLiteral("UPDATE articulos SET PC = ?, PV = ?, mostrar = 1 WHERE id_articulo = ?"),
                     {cost, price, QString::fromLatin1(id)});
            stock(daz(), QString::fromLatin1(id), QStringLiteral("1"), QStringLiteral("BEBIDAS"),
                  QStringLiteral("GASEOSAS"), 5);
        }
        Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz')"));
        // The customer a sale without a chosen customer goes to.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE) VALUES (9, 'ANONIMO', '-')"));
    }

    DocumentWindow* openFromSales()
    {
        Forms::press(Win::frmprincip2, QStringLiteral("SSCommand3"));
        return dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
    }
    static void type(Form* w, const char* box, const QString& t)
    {
        w->control<QLineEdit>(QString::fromLatin1(box))->setText(t);
    }
    // The product of that code found by the window's own search, `quantity` of it on a line.
    static void sell(DocumentWindow* w, const QString& code, const QString& quantity)
    {
        w->control<QRadioButton>(QStringLiteral("Optcod"))->setChecked(true);
        type(w, "txtbusqueda", code);
        w->press(QStringLiteral("cmdbuscar"));
        ASSERT_FALSE(w->found().empty()) << code.toStdString();
        w->acceptFound(0);
        type(w, "Text11", quantity);
        w->press(QStringLiteral("Command23"));
    }
    static QStringList gridColumn(QTableView* grid, int col)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, col).data().toString();
        return out;
    }
    static void choose(QTableView* grid, const QString& text)
    {
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->model()->index(r, 0).data().toString() == text) {
                grid->setCurrentIndex(grid->model()->index(r, 0));
                return;
            }
        FAIL() << "no row " << text.toStdString();
    }
};

}  // namespace

TEST_F(SaleSeenElsewhereTest, AFacturaSavedFromVentasShowsItsStockInTheBrowserAndTheListing)
{
    DocumentWindow* w = openFromSales();
    ASSERT_TRUE(w);
    sell(w, QStringLiteral("BEGA1"), QStringLiteral("2"));
    sell(w, QStringLiteral("BEGA2"), QStringLiteral("3"));
    ASSERT_EQ(w->document().lines.size(), 2u) << messages->texts().join(u'|').toStdString();
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    w->press(QStringLiteral("Command29"));
    ASSERT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 1)})
        << messages->texts().join(u'|').toStdString();
    const QString number = w->control<QLineEdit>(QStringLiteral("Txtnro"))->text();

    // The catalogue browser, opened after the sale: the sub-category's lines in the store.
    auto* browser = Forms::get<ShopCatalogueWindow>(Win::frm_kardex1);
    ASSERT_TRUE(browser);
    choose(browser->MSFlexGrid1, QStringLiteral("BEBIDAS"));
    choose(browser->MSFlexGrid2, QStringLiteral("GASEOSAS"));
    QStringList shown;
    for (int r = 0; r < browser->MSFlexGrid4->model()->rowCount(); ++r) {
        const auto* m = browser->MSFlexGrid4->model();
        shown << m->index(r, Catalogue::StoreLine::id_articulo).data().toString() + u':' +
                     m->index(r, Catalogue::StoreLine::stock_actual).data().toString();
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("BEGA1:3"), QStringLiteral("BEGA2:2")}));

    // The stock listing, searched by code: the same stock in the store column.
    auto* listing = Forms::get<StockListing>(Win::frmlistado);
    ASSERT_TRUE(listing);
    listing->control<QLineEdit>(QStringLiteral("Text2"))->setText(QStringLiteral("BEGA"));
    listing->press(QStringLiteral("Command5"));
    QStringList listed;
    for (int r = 1; r < listing->list()->Rows(); ++r)
        listed << listing->list()->TextMatrix(r, 3) + u':' + listing->list()->TextMatrix(r, 4);
    listed.sort();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Agua con gas:2"), QStringLiteral("Cola 1L:3")}));

    // The catalogue listing ("Listado") that opens on the products for sale: the same stock.
    g.busqueda_producto = 0;
    g.listado_desde_venta.clear();
    auto* catalogue = Forms::get<CatalogueListingWindow>(Win::frmlistado2);
    ASSERT_TRUE(catalogue);
    QStringList inCatalogue;
    for (int r = 1; r < catalogue->gridRows(); ++r)
        inCatalogue << catalogue->gridText(r, 2) + u':' + catalogue->gridText(r, 4).trimmed();
    inCatalogue.sort();
    EXPECT_EQ(inCatalogue, (QStringList{QStringLiteral("BEGA1:3"), QStringLiteral("BEGA2:2")}));

    // The valued stock card holds one exit row of the Factura per product, with the stock left.
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT id_artic, cantV, CANTS, nro_doc FROM movim_anglo "
                                               "ORDER BY id_artic")),
              QStringLiteral("BEGA1|2|3|%1\nBEGA2|3|2|%1").arg(number));
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(DocType::Factura, number.toLongLong())});
}

// The second PC takes the lock, saves a Factura under the counter's number and lowers
// the stock; this PC's save, queued behind it, takes the next number and lowers the
// stock that PC left.
TEST_F(SaleSeenElsewhereTest, AnotherPcSavingAtTheSameTimeGetsItsOwnNumberAndThisOneTheNext)
{
    DocumentWindow* w = openFromSales();
    ASSERT_TRUE(w);
    sell(w, QStringLiteral("BEGA1"), QStringLiteral("2"));
    const QString proposed = w->control<QLineEdit>(QStringLiteral("Txtnro"))->text();
    whileAnotherPcWrites(
        Db::pathOf(QStringLiteral("daz")),
        [&](QSqlQuery& q) {
            q.exec(
                QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, total, ventana) VALUES ('FA', %1, 4, "
                               "'frm_busq_venta')")
                    .arg(proposed));
            q.exec(QStringLiteral("UPDATE datos_generales SET nro_fac = %1 + 1").arg(proposed));
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 1 WHERE id_articulo = 'BEGA1'"));
        },
        [&] {
            w->press(QStringLiteral("Command29"));
            return 0;
        });
    EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice(Documents::DocType::Factura, 2)});
    const qint64 mine = proposed.toLongLong() + 1;
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Txtnro"))->text(), QString::number(mine));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT nro_doc FROM doc_venta ORDER BY nro_doc")),
              QStringLiteral("%1\n%2").arg(proposed).arg(mine));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'BEGA1'")),
              QStringLiteral("2"));
    EXPECT_EQ(SaveFixture::rows(QStringLiteral("SELECT CANTS FROM movim_anglo WHERE nro_doc = %1").arg(mine)),
              QStringLiteral("2"));
}

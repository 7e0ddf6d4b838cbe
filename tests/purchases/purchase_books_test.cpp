// What a purchase saved in "Documento de compras" keeps in its own books and reads
// back: the document type chosen on its lines and cash rows, the supplier's number as
// typed, what was paid in the cash book, the kind of a service line once stored, and
// the serial numbers the sales windows sell by.
#include "purchases/purchase_window_fixture.h"

#include "catalog/service_line.h"
#include "documents/model/search_sql.h"
#include "registers/stock_card_repost.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PurchaseWindowFixture;

namespace {

class PurchaseBooksTest : public PurchaseWindowTest {
protected:
    // The service as the service dialog hands it to the line editor, then ">>".
    static void addService(PurchaseWindow* w, const char* id, const char* name, const char* price)
    {
        ServiceLineFields s;
        s.id_articulo = QString::fromLatin1(id);
        s.articulo = QString::fromLatin1(name);
        s.precio = QString::fromLatin1(price);
        s.cod_local = QStringLiteral("1");
        w->takeServiceLine(s);
        w->press(QStringLiteral("Command23"));
    }
    void save(PurchaseWindow* w)
    {
        messages->clear();
        w->press(QStringLiteral("Command5"));
    }
    // The stored purchase `number` shown in a fresh window.
    static PurchaseWindow* reopen(PurchaseWindow* w, qint64 number)
    {
        w->Unload();
        w = open(Win::FRMFACTUR1);
        EXPECT_TRUE(w->openSaved(number, {}));
        return w;
    }
    void answerYesAndPress(PurchaseWindow* w, const char* button)
    {
        messages->clear();
        messages->answer(Msg::Yes);
        w->press(QString::fromLatin1(button));
    }
};

// The type list names the document: its lines and cash rows carry its letter, and with
// two stock books the supplier's invoice or guide gives the lines theirs. The header keeps
// the supplier's number as typed, and the cash book what was paid, the IGV of a Factura
// included. Opened again, the window shows the type and the number as they were saved.
TEST_F(PurchaseBooksTest, TheTypeChosenAndTheSuppliersNumberAreStoredAsTyped)
{
    struct Case {
        const char* label;
        const char* type;  // Combo1
        int inventoryMode;
        const char* invoice;  // Tfac
        const char* guide;    // Tguia
        const char* header;   // doc_compra: tipo_doc|nro_guia
        const char* line;     // det_doc_compra.tipo_doc
        const char* cash;     // caja_almacen: tipo_doc|egreso
    };
    const Case cases[] = {
        {"an invoice numbered with its series", "Factura", 0, "F001-4521", "", "F|F001-4521", "F", "F|35.7"},
        {"a receipt keeps its leading zeros", "Boleta", 0, "000123", "", "F|000123", "B", "B|30"},
        {"a ticket whose guide number is past any integer", "Ticket", 0, "", "99999999999999999999",
         "G|99999999999999999999", "T", "T|30"},
        {"a receipt without a supplier's number", "Boleta", 0, "", "", "-|-", "B", "B|30"},
        {"two stock books: the guide gives the lines their letter", "Factura", 2, "", "GR-7", "G|GR-7", "G",
         "F|35.7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* t : {"doc_compra", "det_doc_compra", "caja_almacen", "movim_anglo"})
            Db::exec(PurchaseRows::daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        g.modo_inventario = qint16(c.inventoryMode);
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Soles"));
        box<QComboBox>(w, "Combo1")->setCurrentText(QString::fromLatin1(c.type));
        add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
        type(w, "Tfac", QString::fromLatin1(c.invoice));
        type(w, "Tguia", QString::fromLatin1(c.guide));
        save(w);
        const QString number = box<QLabel>(w, "Label14")->text();
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento %1 ha sido grabado").arg(number)});
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_guia FROM doc_compra")), QString::fromLatin1(c.header));
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc FROM det_doc_compra")), QString::fromLatin1(c.line));
        // 10 at 3.00: 35.70 paid with the 19 % IGV of a Factura, 30.00 for any other type.
        EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, egreso FROM caja_almacen WHERE mov = 'compra'")),
                  QString::fromLatin1(c.cash));
        EXPECT_EQ(rows(QStringLiteral("SELECT total FROM doc_compra")), QString::fromLatin1(c.cash).section(u'|', 1));

        w = reopen(w, number.toLongLong());
        EXPECT_EQ(box<QComboBox>(w, "Combo1")->currentText(), QString::fromLatin1(c.type));
        EXPECT_EQ(text(w, "Tfac") + u'|' + text(w, "Tguia"),
                  QString::fromLatin1(*c.guide ? "" : c.invoice) + u'|' + QString::fromLatin1(c.guide));
        w->Unload();
    }
}

// Only a Factura carries the IGV. Lines of 60.00 and 40.00: the totals shown follow the
// type and the IGV mode chosen, at once and both ways, and the header and the cash book
// keep what is shown: a Boleta or a Ticket is the lines' sum with an IGV of 0.00, in
// either mode.
TEST_F(PurchaseBooksTest, OnlyAFacturaCarriesTheIGV)
{
    struct Case {
        const char* type;
        bool included;       // "IGV disgregado"
        const char* shown;   // Text6|Text7|Text8
        const char* stored;  // doc_compra: subtotal|igv|total
    };
    const Case cases[] = {
        {"Factura", false, "100.00|19.00|119.00", "100|19|119"},
        {"Factura", true, "84.03|15.97|100.00", "84.03|15.97|100"},
        {"Boleta", false, "100.00|0.00|100.00", "100|0|100"},
        {"Boleta", true, "100.00|0.00|100.00", "100|0|100"},
        {"Ticket", false, "100.00|0.00|100.00", "100|0|100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.included ? " IGV disgregado" : " IGV normal"));
        for (const char* t : {"doc_compra", "det_doc_compra", "caja_almacen", "movim_anglo"})
            Db::exec(PurchaseRows::daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Soles"));
        add(w, pickOf("P1", "CUADERNO", "S", "5"), "12");
        add(w, pickOf("B1", "COLA 500ML", "S", "4"), "10");
        const auto shown = [w] { return QStringList{text(w, "Text6"), text(w, "Text7"), text(w, "Text8")}.join(u'|'); };
        EXPECT_EQ(shown(), QStringLiteral("100.00|19.00|119.00"));
        if (c.included) box<QRadioButton>(w, "optigv2")->setChecked(true);
        // Another type first, then the case's: the totals follow each choice.
        for (const char* t : {"Boleta", "Factura", c.type})
            box<QComboBox>(w, "Combo1")->setCurrentText(QString::fromLatin1(t));
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown));
        type(w, "Tfac", QStringLiteral("F-9"));
        save(w);
        EXPECT_EQ(messages->texts(), QStringList{savedMessage(box<QLabel>(w, "Label14")->text().toLongLong())});
        EXPECT_EQ(rows(QStringLiteral("SELECT subtotal, igv, total FROM doc_compra")), QString::fromLatin1(c.stored));
        // The cash book pays what the purchase costs, not a tax it does not carry.
        EXPECT_EQ(rows(QStringLiteral("SELECT SUM(egreso) FROM caja_almacen WHERE mov = 'compra'")),
                  QString::fromLatin1(c.stored).section(u'|', 2));
        EXPECT_EQ(shown(), QString::fromLatin1(c.shown));
        w->Unload();
    }
}

// The supplier's numbers stored before as whole numbers are kept as their digits, and the
// 0 that stood for none becomes none, when an older file is opened.
TEST_F(PurchaseBooksTest, AnOlderFileKeepsItsSuppliersNumbers)
{
    QTemporaryDir dir;
    {
        QSqlDatabase db = Db::openFile(dir.filePath(QStringLiteral("old.db")), QStringLiteral("antigua_compras"), QString());
        const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
        Db::migrate(db, std::vector<const char*>(steps.begin(), steps.begin() + 15), QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, nro_guia, tipo_doc) VALUES "
                                    "(1, 1, 4521, 'F'), (2, 2, 0, NULL), (3, 3, NULL, 'O')"));
        Db::exec(db, QStringLiteral("DELETE FROM doc_compra WHERE nro_doc = 3"));
        Db::exec(db, QStringLiteral("INSERT INTO det_doc_compra (id_compra, nro_doc, id_articulo) VALUES (1, 1, 'P1')"));
        Db::migrate(db, QStringLiteral("daz"));
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_compra, nro_doc, typeof(nro_guia), nro_guia, tipo_doc "
                                                  "FROM doc_compra ORDER BY id_compra"));
        QStringList stored;
        while (q.next())
            stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                  q.value(3).toString(), q.value(4).toString()}
                          .join(u'|');
        EXPECT_EQ(stored.join(u'\n'), QStringLiteral("1|1|text|4521|F\n2|2|null||"));
        // A key once given is never given again, and one number stays one purchase.
        Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, nro_guia) VALUES (4, 4, '007')"));
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT id_compra || '|' || nro_guia FROM doc_compra WHERE nro_doc = 4"))
                      .toString(),
                  QStringLiteral("4|007"));
        EXPECT_THROW(Db::exec(db, QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico) VALUES (5, 4)")), DbError);
        // The views over the headers read the new shape.
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT nro_guia FROM movimientos2a WHERE nro_doc = 1")).toString(),
                  QStringLiteral("4521"));
        EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT COUNT(*) FROM consul_compras1")).toInt(), 3);
    }
    Db::close(QStringLiteral("antigua_compras"));
}

// A service line is stored as a service: the purchase opened again is written again,
// re-posted and annulled without taking the service for a product out of the catalogue,
// and no card row is ever written for it.
TEST_F(PurchaseBooksTest, AServiceLineIsStillAServiceOnceStored)
{
    const QString services = QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE id_artic = 'SV1'");
    // A purchase of notebooks and their freight: written again with the freight changed.
    PurchaseWindow* w = open(Win::FRMFACTUR1);
    box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Soles"));
    add(w, pickOf("P1", "CUADERNO", "S", "3"), "10");
    addService(w, "SV1", "FLETE", "20");
    save(w);
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, uso FROM det_doc_compra ORDER BY id_detc")),
              QStringLiteral("P1|1\nSV1|SERVICIO_"));
    w = reopen(w, 1);
    chooseRow(w, 2);
    w->press(QStringLiteral("Command3"));
    type(w, "Text29", QStringLiteral("25"));
    w->press(QStringLiteral("Command23"));
    answerYesAndPress(w, "CMDborrar");
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("desea volver a generar este documento?"),
                                              QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT id_articulo, importe, uso FROM det_doc_compra ORDER BY id_detc")),
              QStringLiteral("P1|30|1\nSV1|25|SERVICIO_"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("60"));
    EXPECT_EQ(rows(services), QStringLiteral("0"));
    w->Unload();

    // A purchase of services only: re-posted (nothing to post) and annulled.
    w = open(Win::FRMFACTUR1);
    addService(w, "SV1", "FLETE", "20");
    save(w);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("El Documento 2 ha sido grabado")});
    const StockCardRepost::Result posted =
        StockCardRepost::postPurchase(PurchaseRows::daz(), 2, StockCardRepost::inputFromState());
    EXPECT_TRUE(posted.ok) << posted.texts().join(u'\n').toStdString();
    EXPECT_EQ(posted.cardRows, 0);
    w = reopen(w, 2);
    answerYesAndPress(w, "Command25");
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_compra WHERE nro_doc = 2")), QStringLiteral("Anulado"));
    EXPECT_EQ(rows(services), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM movim_anglo WHERE nro_doc = 2")), QStringLiteral("0"));
    // What the freight booked is given back: 20.00 and its IGV.
    EXPECT_EQ(rows(QStringLiteral("SELECT ingreso FROM caja_almacen WHERE nro_doc = '2' AND ingreso IS NOT NULL")),
              QStringLiteral("23.8"));
}

// The serial box shows under modo_inventario 1 and under rubro_negocio 2: what it holds
// is stored where modo_series is 1 or rubro_negocio is 2, and the sales windows' serial
// search then finds the item.
TEST_F(PurchaseBooksTest, SerialNumbersAreKeptWhereTheSerialBoxShows)
{
    struct Case {
        const char* label;
        int inventoryMode, tradeMode, serialMode;
        const char* stored;  // serie|cant_stk|est of the line
        bool found;          // by the sales windows' serial search
    };
    const Case cases[] = {
        {"rubro_negocio 2", 0, 2, 0, "SN-9|2|0", true},
        {"rubro_negocio 2 in two stock books", 2, 2, 0, "SN-9|2|0", true},
        {"serial numbers in modo_inventario 1", 1, 0, 1, "SN-9|2|0", true},
        {"modo_inventario 1 without modo_series", 1, 0, 0, "-|-|0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (const char* t : {"doc_compra", "det_doc_compra"})
            Db::exec(PurchaseRows::daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        g.modo_inventario = qint16(c.inventoryMode);
        g.rubro_negocio = qint16(c.tradeMode);
        g.modo_series = qint16(c.serialMode);
        PurchaseWindow* w = open(Win::FRMFACTUR1);
        box<QComboBox>(w, "Combo3")->setCurrentText(QStringLiteral("Soles"));
        ASSERT_TRUE(box<QWidget>(w, "Tserie")->isVisibleTo(w));
        add(w, pickOf("P1", "CUADERNO", "S", "3"), "2", nullptr, "SN-9");
        EXPECT_EQ(gridLines(w).section(u'|', 8), QStringLiteral("SN-9"));
        type(w, "Tfac", QStringLiteral("F1"));
        save(w);
        EXPECT_EQ(rows(QStringLiteral("SELECT serie, cant_stk, est FROM det_doc_compra")), QString::fromLatin1(c.stored));
        const DocSearch::Query q = DocSearch::serialLinesQuery(QStringLiteral("SN-9"));
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM (%1)").arg(q.sql), q.params),
                  c.found ? QStringLiteral("1") : QStringLiteral("0"));
        w->Unload();
    }
}

}  // namespace

// Annulling and correcting a stored purchase: each undoes what the purchase's save
// booked, on the stored rows, in one transaction that reads the purchase's state
// first; the correction then saves the window's lines again under the same number.
#include "purchases/purchase_annul.h"
#include "purchases/purchase_open.h"
#include "purchases/purchase_save.h"
#include "purchase_rows_fixture.h"
#include "support/other_pc.h"

#include <gtest/gtest.h>
#include <functional>

using namespace PurchaseRows;
using namespace Documents;

namespace {

PurchaseSave::Input input(int inventoryMode = 0)
{
    PurchaseSave::Input in;
    in.store = QStringLiteral("1");
    in.user = QStringLiteral("ANA");
    in.inventoryMode = inventoryMode;
    in.twoStockBooks = inventoryMode == 2;
    in.exchangeRate = {3'480'000};
    return in;
}

struct Saved {
    Purchases::PurchaseState opened;  // as the window shows it once opened
    PurchaseSave::Input in;
};

class PurchaseAnnulTest : public PurchaseRowsTest {
protected:
    void SetUp() override
    {
        PurchaseRowsTest::SetUp();
        freshShop();
    }
    // The shop before any purchase: three products, an empty card and register.
    static void freshShop()
    {
        for (const char* t :
             {"doc_compra", "det_doc_compra", "movim_anglo", "caja_almacen", "almacen", "articulos", "det_doc_venta"})
            Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET codigo_compra = 0, caja_almacen = 0"));
        product("A1", "Arroz", 10, "5");
        product("A2", "Aceite", 4, "20", 30, 8);
        product("S1", "Celular", 300, "2");
    }
    static QString stock() { return rows("SELECT id_articulo, stock_actual, stock_actual_unid, stk2 FROM almacen ORDER BY rowid"); }
    static QString balance() { return rows("SELECT COALESCE(total, 0) FROM caja_almacen ORDER BY id DESC LIMIT 1"); }
    static int count(const char* table)
    {
        return Db::scalar(daz(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }
    // Saves the purchase and opens it again, as the register does.
    static Saved saveAndOpen(const Purchases::PurchaseState& p, const PurchaseSave::Input& in)
    {
        const PurchaseSave::Result saved = PurchaseSave::run(daz(), p, in);
        EXPECT_TRUE(saved.ok) << saved.texts().join(u'\n').toStdString();
        const PurchaseOpen::Result opened = PurchaseOpen::read(daz(), saved.number);
        EXPECT_TRUE(opened.ok) << opened.texts().join(u'\n').toStdString();
        return {opened.purchase.value_or(Purchases::PurchaseState{}), in};
    }
};

struct RoundTrip {
    const char* name;
    std::function<Purchases::PurchaseState()> purchase;
    int inventoryMode;
    int tradeMode;
    int cardRows;   // rows the save posted to the stock card, each taken back by one
    int cashRows;   // rows the save booked in the cash register
    QString given;  // the cash register's give-back row: ingreso|descripcion|mov
};

std::vector<RoundTrip> roundTrips()
{
    return {
        {"plain, with a loose-unit line in the first book",
         [] {
             return purchase({line("A1", "Arroz", 10'000, 1200), line("A2", "Aceite", 6'000, 50, "unidades")});
         },
         0, 0, 2, 2, "146.37|COMPRA ANULADA 1|compra"},
        {"order only",
         [] {
             Purchases::PurchaseState p = purchase({line("A1", "Arroz", 10'000, 1200)});
             p.orderOnly = true;
             return p;
         },
         0, 0, 0, 0, ""},
        {"second book, loose units",
         [] {
             Purchases::PurchaseState p = purchase({line("A2", "Aceite", 24'000, 50, "unidades")});
             p.doc.flags.stockBook = StockBook::Two;
             return p;
         },
         2, 0, 1, 1, "14.28|COMPRA ANULADA 1|compra"},
        {"dollars", [] { return purchase({line("A1", "Arroz", 10'000, 300)}, Currency::Dolares); }, 0, 0, 1, 1,
         "124.24|COMPRA ANULADA 1|compra"},
        {"serial items",
         [] {
             Line s = line("S1", "Celular", 1'000, 25000);
             s.serial = QStringLiteral("SN-1");
             s.warranty = QStringLiteral("12");
             s.taxIncluded = true;
             return purchase({s, line("A1", "Arroz", 1'000, 1200)});
         },
         0, 2, 2, 2, "311.78|COMPRA ANULADA 1|compra"},
    };
}

}  // namespace

// Annulled, every stock row is back where it was, the card closes where the purchase
// opened and the cost goes back with it, the cash register is back to its balance with one row more; the header
// reads "Anulado" and keeps its amounts and lines. A second annulment is refused.
TEST_F(PurchaseAnnulTest, AnnulRoundTrips)
{
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.name);
        freshShop();
        PurchaseSave::Input in = input(c.inventoryMode);
        in.tradeMode = c.tradeMode;
        const QString stockBefore = stock();
        const QString cashBefore = balance();
        const QString pcBefore = rows("SELECT id_articulo, PC, PV FROM articulos ORDER BY rowid");
        const Saved s = saveAndOpen(c.purchase(), in);
        ASSERT_TRUE(s.opened.stored);
        const QString linesSaved = rows("SELECT id_detc, articulo, cantidad, serie, cant_stk FROM det_doc_compra ORDER BY id_detc");
        const int cashSaved = count("caja_almacen");
        EXPECT_EQ(count("movim_anglo"), c.cardRows);
        EXPECT_EQ(cashSaved, c.cashRows);

        const Outcome annulled = PurchaseAnnul::annul(daz(), *s.opened.stored, s.in);
        ASSERT_TRUE(annulled.ok) << annulled.texts().join(u'\n').toStdString();
        EXPECT_EQ(annulled.notices, QStringList{"Operacion terminada"});
        EXPECT_EQ(stock(), stockBefore);
        EXPECT_EQ(balance(), cashBefore.isEmpty() && c.cashRows == 0 ? QString() : QStringLiteral("0"));
        EXPECT_EQ(count("caja_almacen"), cashSaved + (c.cashRows ? 1 : 0));
        EXPECT_EQ(rows("SELECT ingreso, descripcion, mov FROM caja_almacen WHERE ingreso IS NOT NULL"), c.given);
        EXPECT_EQ(rows("SELECT nro_doc, estado, contab FROM doc_compra"), "1|Anulado|1");
        EXPECT_EQ(rows("SELECT id_detc, articulo, cantidad, serie, cant_stk FROM det_doc_compra ORDER BY id_detc"), linesSaved);
        EXPECT_EQ(rows("SELECT id_articulo, PC, PV FROM articulos ORDER BY rowid"), pcBefore)
            << "the cost goes back to the card's average before the purchase; the sale price stays";
        // One reversal row per row posted, in the purchase's own date, closing where
        // the purchase's row opened.
        const QStringList pairs =
            rows(
                "SELECT COALESCE(c.CANTi, '-'), COALESCE(c.impi, '-'), -c.impC, COALESCE(r.CANTS, '-'), "
                "COALESCE(r.impS, '-'), r.impC, r.tipo, r.fecha_tex, r.fecha_num, r.nro_doc, "
                "CASE WHEN COALESCE(c.STK, '-') = COALESCE(r.STK, '-') THEN 1 ELSE 0 END FROM movim_anglo c "
                "JOIN movim_anglo r "
                "ON r.id_mov = c.id_mov + " +
                QString::number(c.cardRows) + " WHERE c.tipo = 'compra'")
                .split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(pairs.size(), c.cardRows);
        EXPECT_EQ(count("movim_anglo"), 2 * c.cardRows);
        for (const QString& pair : pairs) {
            const QStringList v = pair.split(u'|');
            EXPECT_EQ(v.mid(3, 3), v.mid(0, 3)) << pair.toStdString();
            EXPECT_EQ(v.mid(6), QStringList({"devolucion a proveedor", "15 - 03 - 2024", "20240315", "1", "1"}))
                << pair.toStdString();
        }
        if (c.tradeMode == 2) {
            EXPECT_EQ(rows("SELECT serie, est FROM det_doc_compra WHERE serie <> ''"), "SN-1|1")
                << "a serial item taken back is no longer offered";
        }

        const QString tables = stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra");
        const Outcome again = PurchaseAnnul::annul(daz(), *s.opened.stored, s.in);
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.messages, QStringList{PurchaseAnnul::alreadyAnnulledMessage()});
        EXPECT_TRUE(again.notices.isEmpty());
        EXPECT_EQ(stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra"), tables);
    }
}

// Two PCs annul the same purchase at once: the one queued on the lock reads the state
// the first one saved, and is refused; the stock goes down once.
TEST_F(PurchaseAnnulTest, TwoPcsAnnullingOneWins)
{
    const Saved s = saveAndOpen(purchase({line("A1", "Arroz", 10'000, 1200)}), input());
    ASSERT_TRUE(s.opened.stored);
    const Outcome here = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [&](QSqlQuery& q) {
            // The other PC's annulment, committed while this one waits.
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 10 WHERE id_articulo = 'A1'"));
            q.exec(QStringLiteral("UPDATE doc_compra SET estado = 'Anulado', contab = 1 WHERE nro_doc = 1"));
        },
        [&] { return PurchaseAnnul::annul(daz(), *s.opened.stored, s.in); });
    EXPECT_FALSE(here.ok);
    EXPECT_EQ(here.messages, QStringList{PurchaseAnnul::alreadyAnnulledMessage()});
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo = 'A1'"), "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM movim_anglo WHERE tipo = 'devolucion a proveedor'"), "0");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM caja_almacen"), "1");
}

// A correction queued behind another PC's annulment reads the annulled state and is
// refused: the stock the other PC took back is not raised again.
TEST_F(PurchaseAnnulTest, CorrectionBehindAnotherPcsAnnulmentIsRefused)
{
    const Saved s = saveAndOpen(purchase({line("A1", "Arroz", 10'000, 1200)}), input());
    ASSERT_TRUE(s.opened.stored);
    const PurchaseSave::Result here = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [&](QSqlQuery& q) {
            q.exec(QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 10 WHERE id_articulo = 'A1'"));
            q.exec(QStringLiteral("UPDATE doc_compra SET estado = 'Anulado', contab = 1 WHERE nro_doc = 1"));
        },
        [&] { return PurchaseAnnul::correct(daz(), s.opened, s.in); });
    EXPECT_FALSE(here.ok);
    EXPECT_EQ(here.messages, QStringList{PurchaseAnnul::alreadyAnnulledMessage()});
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo = 'A1'"), "5");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM doc_compra"), "1");
}

TEST_F(PurchaseAnnulTest, RefusedWithNothingWritten)
{
    const Saved s = saveAndOpen(purchase({line("A1", "Arroz", 10'000, 1200)}), input());
    ASSERT_TRUE(s.opened.stored);
    const QString tables =
        stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra") + table("det_doc_compra");
    Purchases::StoredPurchase missing = *s.opened.stored;
    missing.number = 2;
    Purchases::PurchaseState noLines = s.opened;
    noLines.doc.lines.clear();
    Purchases::PurchaseState notOpened = s.opened;
    notOpened.stored.reset();
    Purchases::PurchaseState stale = s.opened;
    stale.stored->idCompra += 1;
    struct Case {
        const char* name;
        std::function<Outcome()> action;
        QString message;
    };
    const std::vector<Case> cases{
        {"annul of a number not stored", [&] { return PurchaseAnnul::annul(daz(), missing, s.in); },
         PurchaseOpen::msgNotFound()},
        {"correction without lines", [&] { return Outcome(PurchaseAnnul::correct(daz(), noLines, s.in)); },
         "no hay ningun dato para grabar"},
        {"correction with nothing opened", [&] { return Outcome(PurchaseAnnul::correct(daz(), notOpened, s.in)); },
         "No hay una compra grabada en la ventana."},
        {"correction of a purchase changed elsewhere since opened",
         [&] { return Outcome(PurchaseAnnul::correct(daz(), stale, s.in)); },
         "La compra fue cambiada en otra ventana u otro puesto desde que se abrió: ábrala de nuevo. No se cambió "
         "nada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = c.action();
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{c.message});
        EXPECT_TRUE(r.notices.isEmpty());
        EXPECT_EQ(
            stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra") + table("det_doc_compra"),
            tables);
    }
    // Annulled, it cannot be corrected either.
    ASSERT_TRUE(PurchaseAnnul::annul(daz(), *s.opened.stored, s.in).ok);
    const PurchaseSave::Result corrected = PurchaseAnnul::correct(daz(), s.opened, s.in);
    EXPECT_FALSE(corrected.ok);
    EXPECT_EQ(corrected.messages, QStringList{PurchaseAnnul::alreadyAnnulledMessage()});
}

// Corrected without a change, every table holds what it held, plus: per card row the
// reversal and the purchase posted again; in the register the give-back and the
// expenses booked again. The number and the counter stay; the stored rate is kept.
TEST_F(PurchaseAnnulTest, CorrectionRoundTrips)
{
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.name);
        freshShop();
        PurchaseSave::Input in = input(c.inventoryMode);
        in.tradeMode = c.tradeMode;
        const QString stockBefore = stock();
        const Saved s = saveAndOpen(c.purchase(), in);
        ASSERT_TRUE(s.opened.stored);
        const QString stockSaved = stock();
        const QString cashSaved = balance();
        const QString header = rows(
            "SELECT nro_doc, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, "
            "cambio_moneda, nro_guia, tipo_doc, stk, moneda, fecha_num, estado FROM doc_compra");
        const char* lineColumns =
            "SELECT nro_doc, tipo_doc, id_articulo, articulo, cantidad, precio_unit, "
            "porciento_desc, descuento, importe, medida, garantia, incIGV, STK, serie, cant_stk, "
            "est FROM det_doc_compra ORDER BY id_detc";
        const QString lines = rows(QString::fromLatin1(lineColumns));
        const QString card = rows("SELECT id_artic, tipo, STK, CANTi, impi, cantC, impC, CANTS, impS FROM movim_anglo");
        PurchaseSave::Input later = s.in;
        later.exchangeRate = {3'900'000};  // today's rate: the purchase keeps its own

        const PurchaseSave::Result r = PurchaseAnnul::correct(daz(), s.opened, later);
        ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
        EXPECT_EQ(r.notices, QStringList{"Operacion terminada"});
        EXPECT_EQ(r.number, 1);
        EXPECT_NE(r.idCompra, s.opened.stored->idCompra);
        EXPECT_EQ(rows("SELECT codigo_compra FROM datos_generales"), "1");
        EXPECT_EQ(stock(), stockSaved);
        EXPECT_EQ(balance(), cashSaved);
        EXPECT_EQ(rows("SELECT nro_doc, subtotal, igv, total, fecha_tex, id_proveedor, proveedor, cambio_moneda, "
                       "nro_guia, tipo_doc, stk, moneda, fecha_num, estado FROM doc_compra"),
                  header);
        EXPECT_EQ(rows(QString::fromLatin1(lineColumns)), lines);
        EXPECT_EQ(count("caja_almacen"), c.cashRows ? 2 * c.cashRows + 1 : 0);
        // The card: the purchase, each row taken back, and posted again on top.
        const QStringList after =
            rows("SELECT id_artic, tipo, STK, CANTi, impi, cantC, impC, CANTS, impS FROM movim_anglo")
                .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(after.size(), 3 * c.cardRows);
        EXPECT_EQ(after.mid(0, c.cardRows).join(u'\n'), card);
        EXPECT_EQ(after.mid(2 * c.cardRows).join(u'\n'), card) << "posted again as it was first posted";
        for (const QString& row : after.mid(c.cardRows, c.cardRows))
            EXPECT_EQ(row.section(u'|', 1, 1), "devolucion a proveedor");

        // Annulled after its correction, it takes back what the correction posted,
        // once: the shop is as it was before the purchase.
        const PurchaseOpen::Result reopened = PurchaseOpen::read(daz(), 1);
        ASSERT_TRUE(reopened.purchase);
        ASSERT_TRUE(PurchaseAnnul::annul(daz(), *reopened.purchase->stored, later).ok);
        EXPECT_EQ(stock(), stockBefore);
        EXPECT_EQ(count("movim_anglo"), 4 * c.cardRows);
        EXPECT_EQ(balance(), c.cashRows ? QStringLiteral("0") : QString());
    }
}

// A line whose serial item was sold stays: removing or changing it is refused; kept,
// it keeps what it sold and the sale keeps pointing at it.
TEST_F(PurchaseAnnulTest, CorrectionKeepsSoldSerialItems)
{
    PurchaseSave::Input in = input();
    in.tradeMode = 2;
    Line serial = line("S1", "Celular", 1'000, 25000);
    serial.serial = QStringLiteral("SN-1");
    serial.warranty = QStringLiteral("12");
    serial.taxIncluded = true;
    const Saved s = saveAndOpen(purchase({serial, line("A1", "Arroz", 2'000, 1200)}), in);
    ASSERT_EQ(s.opened.doc.lines.size(), 2u);
    const qint64 sold = s.opened.doc.lines[0].purchaseLineId;
    // Sold at the shop: the serial item is used up, the sale line points at it.
    Db::exec(daz(), QStringLiteral("UPDATE det_doc_compra SET cant_stk = 0, est = 1 WHERE id_detc = ?"), {sold});
    Db::exec(daz(),
             QStringLiteral("INSERT INTO det_doc_venta (nro_doc, tipo_doc, id_articulo, detc, serie) "
                            "VALUES (1, 'FA', 'S1', ?, 'SN-1')"),
             {QString::number(sold)});
    const QString tables = stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra") +
                           table("det_doc_compra") + table("det_doc_venta");

    Purchases::PurchaseState removed = s.opened;
    removed.doc.lines.erase(removed.doc.lines.begin());
    Purchases::PurchaseState changed = s.opened;
    changed.doc.lines[0].quantity = {2'000};
    for (const Purchases::PurchaseState& p : {removed, changed}) {
        const PurchaseSave::Result r = PurchaseAnnul::correct(daz(), p, s.in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{"La línea de Celular (serie SN-1) ya se vendió: no se puede quitar ni "
                                          "cambiar. No se cambió nada."});
        EXPECT_EQ(stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra") +
                      table("det_doc_compra") + table("det_doc_venta"),
                  tables);
    }

    // The other line changed, the sold one kept as stored (the window may have lost
    // its warranty, IGV mark and serial: the stored ones stay).
    Purchases::PurchaseState kept = s.opened;
    kept.doc.lines[1].quantity = {3'000};
    kept.doc.lines[0].warranty.clear();
    kept.doc.lines[0].taxIncluded = false;
    kept.doc.lines[0].serial.clear();
    const PurchaseSave::Result r = PurchaseAnnul::correct(daz(), kept, s.in);
    ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
    EXPECT_EQ(rows("SELECT id_articulo, cantidad, garantia, incIGV, serie, cant_stk, est FROM det_doc_compra "
                   "ORDER BY id_detc"),
              "S1|1|12|1|SN-1|0|1\nA1|3|0|0|-|3|0");
    EXPECT_EQ(rows("SELECT detc FROM det_doc_venta"),
              rows("SELECT id_detc FROM det_doc_compra WHERE id_articulo = 'S1'"));
    EXPECT_NE(rows("SELECT detc FROM det_doc_venta"), QString::number(sold));
    EXPECT_EQ(rows("SELECT stock_actual FROM almacen WHERE id_articulo IN ('A1', 'S1') ORDER BY id_articulo"), "8\n3");
}

// The stock rows the save raised go back exactly, whatever the station's settings are
// at the annulment: the store and the stock control the save worked with.
TEST_F(PurchaseAnnulTest, AnnulMovesBackTheRowsTheSaveRaised)
{
    Purchases::PurchaseState p = purchase({line("A2", "Aceite", 4'000, 300)});
    p.doc.flags.stockBook = StockBook::Two;
    const QString before = stock();
    const Saved s = saveAndOpen(p, input(2));
    ASSERT_TRUE(s.opened.stored);
    EXPECT_EQ(rows("SELECT stk2 FROM almacen WHERE id_articulo = 'A2'"), "12");
    PurchaseSave::Input now = s.in;
    now.noStockControl = true;  // sin_control_stock set since: the save's raise still goes back
    now.store = QStringLiteral("2");
    const Outcome r = PurchaseAnnul::annul(daz(), *s.opened.stored, now);
    ASSERT_TRUE(r.ok) << r.texts().join(u'\n').toStdString();
    EXPECT_EQ(stock(), before);
    EXPECT_EQ(rows("SELECT tipo, STK, CANTi, CANTS FROM movim_anglo WHERE tipo = 'devolucion a proveedor'"),
              "devolucion a proveedor|STK2|12|8");
}

// A purchase whose card rows are no longer on the card (a month cleared since) is
// taken back out from its stored lines, in soles at its own rate.
TEST_F(PurchaseAnnulTest, AnnulWithoutItsCardRowsTakesTheStoredLines)
{
    const Saved s = saveAndOpen(
        purchase({line("A1", "Arroz", 10'000, 300), line("A2", "Aceite", 6'000, 50, "unidades")}, Currency::Dolares),
        input());
    ASSERT_TRUE(s.opened.stored);
    Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM movim_anglo"));
    PurchaseSave::Input today = s.in;
    today.exchangeRate = {3'900'000};
    ASSERT_TRUE(PurchaseAnnul::annul(daz(), *s.opened.stored, today).ok);
    EXPECT_EQ(rows("SELECT id_artic, COALESCE(STK, '-'), COALESCE(cantC, '-'), punitC, impC, COALESCE(CANTS, '-'), "
                   "nro_doc FROM movim_anglo ORDER BY id_mov"),
              "A1|STK1|-10|10.44|-104.4|5|1\nA2|-|-|1.74|-10.44|-|1");
}

// A writer that fails rolls the whole action back and names its table; the purchase
// can then be annulled.
TEST_F(PurchaseAnnulTest, AFailingWriterLeavesEveryTableAsItWas)
{
    const Saved s = saveAndOpen(purchase({line("A1", "Arroz", 10'000, 1200)}), input());
    ASSERT_TRUE(s.opened.stored);
    const auto tables = [] {
        return stock() + table("movim_anglo") + table("caja_almacen") + table("doc_compra") + table("det_doc_compra") +
               table("asiento_stock");
    };
    const QString before = tables();
    struct Case {
        const char* name;
        const char* trigger;  // the table whose writes fail
        std::function<Outcome()> action;
        QString message;
    };
    const std::vector<Case> cases{
        {"annulment, on the card", "movim_anglo", [&] { return PurchaseAnnul::annul(daz(), *s.opened.stored, s.in); },
         "No se anuló la compra: falló la tabla movim_anglo. No se cambió nada."},
        {"annulment, in the register", "caja_almacen",
         [&] { return PurchaseAnnul::annul(daz(), *s.opened.stored, s.in); },
         "No se anuló la compra: falló la tabla caja_almacen. No se cambió nada."},
        {"correction, on the card", "movim_anglo",
         [&] { return Outcome(PurchaseAnnul::correct(daz(), s.opened, s.in)); },
         "No se volvió a generar la compra: falló la tabla movim_anglo. No se cambió nada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(daz(),
                 QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'falla'); END")
                     .arg(QLatin1String(c.trigger)));
        const Outcome r = c.action();
        Db::exec(daz(), QStringLiteral("DROP TRIGGER falla"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{c.message});
        EXPECT_TRUE(r.notices.isEmpty());
        EXPECT_EQ(tables(), before);
    }
    EXPECT_TRUE(PurchaseAnnul::annul(daz(), *s.opened.stored, s.in).ok);
}

// Annulling, settling and the purchase annulment from a register act on the document
// the row keeps (its table, type and number), through the document's own module: an
// invoice and a receipt sharing a number, or a remission guide and a sales guide
// sharing one, never stand in for each other; a refused action writes nothing.
#include "documents/save_fixture.h"
#include "purchases/purchase_rows_fixture.h"
#include "registers/register_rows_fixture.h"

#include "base/clock.h"
#include "documents/save/annul.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_save.h"
#include "receivables/bills.h"
#include "receivables/credit_schedule.h"
#include "registers/register_actions.h"
#include "support/other_pc.h"
#include "support/sale_rows.h"

#include <functional>

using namespace Documents;
using namespace SaveFixture;
using Registers::DocTable;
using Registers::ListedDoc;

using namespace RegisterRows;

namespace {

constexpr qint64 kGuide = 40;

// A shop with, under number 1, an invoice and a receipt on credit with two bills each,
// a remission guide 40 of the guide window beside an older sales guide header 40, and
// one purchase.
class RegisterActionsTest : public SaveTest {
protected:
    void SetUp() override
    {
        SaveTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
        product(QStringLiteral("P"), QStringLiteral("Pernos"), QStringLiteral("2.5"), QStringLiteral("10"));
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_letra = 57, nr_gr = ?"), {kGuide});
        for (DocType type : {DocType::Factura, DocType::Boleta}) {
            DocumentState doc = document(type, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 200)});
            DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
            in.header.total = Totals::compute(totalsInput(doc)).total;
            in.flags.credit = true;
            in.header.terms = HeaderWriter::Terms::Letra;
            in.bills = twoBills(in.header.total, QDate(2026, 3, 5));
            const DocumentSave::Result saved = save(doc, in);
            ASSERT_TRUE(saved.ok) << saved.texts().join(u' ').toStdString();
            ASSERT_EQ(saved.number, 1);
        }
        DocumentState guide = document(DocType::Guia, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 1000, 150)});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(guide);
        const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(Win::frm_busq_gr), guide, in);
        ASSERT_TRUE(saved.ok) << saved.texts().join(u' ').toStdString();
        ASSERT_EQ(saved.number, kGuide);
        Db::exec(daz(), QStringLiteral("UPDATE doc_gr SET estado = 'Por Cancelar'"));
        // The sales window's guide 40, beside the guide window's.
        SaleRows::store(daz(), Win::frm_busq_venta,
                        SaleRows::document(DocType::Guia, QDate(2026, 3, 5), QStringLiteral("1"), QStringLiteral("Ana Rojas")),
                        kGuide);

        PurchaseSave::Input pin;
        pin.store = QStringLiteral("1");
        pin.user = QStringLiteral("ADMIN");
        pin.exchangeRate = {3'480'000};
        const PurchaseSave::Result bought = PurchaseSave::run(
            daz(), PurchaseRows::purchase({PurchaseRows::line(QStringLiteral("P"), QStringLiteral("Pernos"), 5000, 250)}),
            pin);
        ASSERT_TRUE(bought.ok) << bought.texts().join(u' ').toStdString();
        purchase_ = bought.number;
    }
    void TearDown() override
    {
        Clock::useSystem();
        SaveTest::TearDown();
    }
    // The state of every header the cases touch, and the bills of each document.
    static QString states()
    {
        return rows(QStringLiteral("SELECT tipo_doc, nro_doc, estado, COALESCE(contab, 0), COALESCE(fecha_cancel, '') "
                                   "FROM doc_venta ORDER BY rid")) +
               u'\n' + rows(QStringLiteral("SELECT tipo_doc, nro_guia, estado, COALESCE(contab, 0) FROM doc_gr")) +
               u'\n' + rows(QStringLiteral("SELECT nro_doc, estado, contab FROM doc_compra")) + u'\n' +
               rows(QStringLiteral("SELECT tipo_doc, nro_doc, COUNT(*) FROM credito GROUP BY tipo_doc, nro_doc "
                                   "ORDER BY tipo_doc"));
    }
    static QString stock() { return rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE cod_local = '1'")); }
    qint64 purchase_ = 0;
};

QString before()
{
    return QStringLiteral(
        "FA|1|Por Cancelar|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
        "GR|40|Por Cancelar|1\n"
        "1|-|0\n"
        "BO|1|2\nFA|1|2");
}

}  // namespace

// Each action on a table of rows: the state before, what it answers and which rows it
// changed (given as the whole state after; unchanged where refused).
TEST_F(RegisterActionsTest, AnnulAndSettleActOnTheListedDocumentOnly)
{
    enum class Action { Annul, Settle, AnnulPurchase };
    struct Case {
        const char* label;
        Action action;
        ListedDoc doc;
        std::function<void()> beforeIt;
        QStringList texts;
        QString after;  // empty: as before
    };
    const QString today = QStringLiteral("18 - 12 - 2026");
    const auto annulled = [](const char* sql) { return [sql] { Db::exec(daz(), QString::fromLatin1(sql)); }; };
    const Case cases[] = {
        {"la factura 1 se anula; la boleta 1 y sus letras quedan", Action::Annul, sale("FA", 1), {},
         {QStringLiteral("DOC ANULADO")},
         QStringLiteral("FA|1|Anulado|1|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nBO|1|2")},
        {"la boleta 1 se anula con su codigo de una letra", Action::Annul, sale("B", 1), {},
         {QStringLiteral("DOC ANULADO")},
         QStringLiteral("FA|1|Por Cancelar|0|\nBO|1|Anulado|1|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nFA|1|2")},
        {"una factura anulada se rechaza", Action::Annul, sale("FA", 1),
         annulled("UPDATE doc_venta SET estado = 'ANULADO' WHERE tipo_doc = 'FA'"), {Annul::alreadyAnnulledMessage()},
         QStringLiteral("FA|1|ANULADO|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nBO|1|2\nFA|1|2")},
        {"la guia de remision 40 junto a una cabecera GR 40 de doc_venta: ninguna se toca", Action::Annul,
         remissionGuide(kGuide), {},
         {QStringLiteral("Hay otro documento Guia número 40 guardado en otra ventana: no se puede saber qué "
                         "movimientos de caja y de stock son de cada uno. No se anuló nada.")},
         {}},
        {"la guia de remision 40 es la de doc_gr", Action::Annul, remissionGuide(kGuide),
         annulled("UPDATE doc_venta SET tipo_doc = 'NP' WHERE tipo_doc = 'GR'"), {QStringLiteral("DOC ANULADO")},
         QStringLiteral("FA|1|Por Cancelar|0|\nBO|1|Por Cancelar|0|\nNP|40|-|1|\n"
                        "GR|40|Anulado|1\n1|-|0\nBO|1|2\nFA|1|2")},
        {"un documento que no existe", Action::Annul, sale("FA", 77), {}, {QStringLiteral("El documento no existe")},
         {}},
        {"un codigo que no es un tipo de documento", Action::Annul, sale("ZZ", 1), {},
         {QStringLiteral("La fila elegida tiene el tipo de documento \"ZZ\", que el sistema no conoce: "
                         "no se puede abrir ni anular.")}, {}},
        {"una compra no se anula como venta", Action::Annul, purchaseRow(1), {},
         {Registers::wrongTableMessage()}, {}},
        {"la factura 1 queda cancelada hoy; sus letras quedan", Action::Settle, sale("FA", 1), {},
         {QStringLiteral("DOC CANCELADO")},
         QStringLiteral("FA|1|Cancelado|0|%1\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nBO|1|2\nFA|1|2")
             .arg(today)},
        {"una factura anulada no se cancela", Action::Settle, sale("FA", 1),
         annulled("UPDATE doc_venta SET estado = 'Anulado' WHERE tipo_doc = 'FA'"), {Annul::alreadyAnnulledMessage()},
         QStringLiteral("FA|1|Anulado|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nBO|1|2\nFA|1|2")},
        {"una factura pagada no se cancela otra vez", Action::Settle, sale("FA", 1),
         annulled("UPDATE doc_venta SET estado = 'cancelado', fecha_cancel = '01 - 12 - 2026' WHERE tipo_doc = 'FA'"),
         {Annul::alreadyPaidMessage()},
         QStringLiteral("FA|1|cancelado|0|01 - 12 - 2026\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|-|0\nBO|1|2\nFA|1|2")},
        {"la guia de remision 40 se cancela en doc_gr", Action::Settle, remissionGuide(kGuide), {},
         {QStringLiteral("DOC CANCELADO")},
         QStringLiteral("FA|1|Por Cancelar|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Cancelado|1\n1|-|0\nBO|1|2\nFA|1|2")},
        {"Anular Doc anula la compra con su stock", Action::AnnulPurchase, purchaseRow(1), {},
         {PurchaseAnnul::doneNotice()},
         QStringLiteral("FA|1|Por Cancelar|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|Anulado|1\nBO|1|2\nFA|1|2")},
        {"Anular Doc de una compra ya anulada", Action::AnnulPurchase, purchaseRow(1),
         annulled("UPDATE doc_compra SET estado = 'Anulado'"), {PurchaseAnnul::alreadyAnnulledMessage()},
         QStringLiteral("FA|1|Por Cancelar|0|\nBO|1|Por Cancelar|0|\nGR|40|-|1|\n"
                        "GR|40|Por Cancelar|1\n1|Anulado|0\nBO|1|2\nFA|1|2")},
        {"Anular Doc no anula una venta", Action::AnnulPurchase, sale("FA", 1), {}, {Registers::wrongTableMessage()},
         {}},
    };
    ASSERT_EQ(purchase_, 1);
    ASSERT_EQ(states(), before());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Transaction scope(daz());  // every case starts from the same shop
        if (c.beforeIt) c.beforeIt();
        const QString was = states();
        const QString stockWas = stock();
        Outcome out;
        switch (c.action) {
            case Action::Annul:
                out = Registers::annul(daz(), c.doc, Win::frm_busq_venta);
                break;
            case Action::Settle:
                out = Registers::settle(daz(), c.doc, Win::frm_busq_venta);
                break;
            case Action::AnnulPurchase:
                out = Registers::annulPurchase(daz(), c.doc);
                break;
        }
        EXPECT_EQ(out.texts(), c.texts);
        EXPECT_EQ(out.ok, c.after.isEmpty() ? false : c.after != was);
        EXPECT_EQ(states(), c.after.isEmpty() ? was : c.after);
        // An annulment gives the stock back (a sale's up, the purchase's down); settling
        // and every refusal leave it.
        const bool moves = out.ok && c.action != Action::Settle && c.doc.table != DocTable::RemissionGuide;
        EXPECT_EQ(stock() != stockWas, moves) << stock().toStdString();
    }
}

// The sales windows share their documents but post them on the stock card under codes
// of their own ("F" in one, "FA" in the others): a sale saved in one window and annulled
// from the register, or from another sales window, takes back the very card rows its
// save posted, under their codes, and the stock comes back.
TEST_F(RegisterActionsTest, AnnullingTakesBackTheCardRowsOfTheWindowThatSaved)
{
    enum class From { Register, Window };
    struct Case {
        WindowName saved;
        From from;
        WindowName annulling;  // the register's sales window, or the window that annuls
        const char* cardCode;
    };
    const Case cases[] = {
        {Win::frm_busq_venta2, From::Register, Win::frm_busq_venta, "FA"},
        {Win::frm_busq_venta3, From::Register, Win::frm_busq_venta, "FA"},
        {Win::frm_busq_venta, From::Register, Win::frm_busq_venta2, "F"},
        {Win::frm_busq_venta, From::Window, Win::frm_busq_venta3, "F"},
        {Win::frm_busq_venta2, From::Window, Win::frm_busq_venta, "FA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.saved.name()) + " / " + c.annulling.name());
        Transaction scope(daz());  // every case starts from the same shop
        const QString stockWas = stock();
        DocumentState doc = document(DocType::Factura, {line(QStringLiteral("P"), QStringLiteral("Pernos"), 3000, 200)});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.header.total = Totals::compute(totalsInput(doc)).total;
        const DocumentSave::Result saved = DocumentSave::run(daz(), *profileOf(c.saved), doc, in);
        ASSERT_TRUE(saved.ok) << saved.texts().join(u' ').toStdString();
        ASSERT_EQ(saved.number, 2);
        ASSERT_NE(stock(), stockWas);
        const QString card = QStringLiteral("SELECT tipo, tipo_doc, cantV, STK, CANTi, CANTS FROM movim_anglo "
                                            "WHERE nro_doc = 2 ORDER BY id_mov");
        ASSERT_EQ(rows(card).toStdString(), "venta|" + std::string(c.cardCode) + "|3|STK1|13|10");
        const Outcome out =
            c.from == From::Register
                ? Registers::annul(daz(), sale("FA", 2), c.annulling)
                : Annul::annul(daz(), *profileOf(c.annulling), DocType::Factura, 2, Annul::inputFromState());
        ASSERT_TRUE(out.ok) << out.texts().join(u' ').toStdString();
        EXPECT_EQ(rows(card).toStdString(), "venta|" + std::string(c.cardCode) + "|3|STK1|13|10\ndevolucion de cliente|" +
                                                std::string(c.cardCode) + "|-3|STK1|10|13");
        EXPECT_EQ(stock(), stockWas);
        EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'FA' AND nro_doc = 2")),
                  QStringLiteral("Anulado"));
    }
}

// Two PCs annul the same guide: the one that waited for the lock reads the state the
// other saved, and is refused with nothing written.
TEST_F(RegisterActionsTest, TwoPcsAnnullingOneGuideOneWins)
{
    const QString reversals = QStringLiteral("SELECT COUNT(*) FROM asiento_doc");
    const QString booked = rows(reversals);
    const Outcome r = whileAnotherPcWrites(
        Db::dataFolder() + QStringLiteral("/daz.db"),
        [](QSqlQuery& q) {
            q.exec(QStringLiteral("UPDATE doc_gr SET estado = 'Anulado', contab = 1 WHERE nro_guia = 40"));
        },
        [&] { return Registers::annul(daz(), remissionGuide(kGuide), Win::frm_busq_venta); });
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.texts(), QStringList{Annul::alreadyAnnulledMessage()});
    EXPECT_EQ(rows(QStringLiteral("SELECT estado, contab FROM doc_gr")), QStringLiteral("Anulado|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT estado FROM doc_venta WHERE tipo_doc = 'GR'")), QStringLiteral("-"));
    EXPECT_EQ(rows(reversals), booked);
}

// The window whose annulment a listed header runs under: the tag it keeps (none for a
// tag no window keeps), else the register's sales window when it stores that code,
// else the window that does.
TEST_F(RegisterActionsTest, TheListedDocumentsOwnWindow)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, estado, ventana) VALUES "
                                   "('F', 8, 'Por Cancelar', 'frm_busq_guia'), ('F', 9, 'Por Cancelar', NULL), "
                                   "('F', 10, 'cancelado', 'frm_busq_venta1'), ('F', 11, 'Por Cancelar', 'otra')"));
    struct Case {
        ListedDoc doc;
        const char* owner;  // empty: none
    };
    const Case cases[] = {
        {sale("FA", 1), "frm_busq_venta"},       {sale("F", 8), "frm_busq_guia"},
        {sale("F", 9), "frm_busq_orden"},        {remissionGuide(kGuide), "frm_busq_gr"},
        {sale("F", 10), "frm_busq_venta1"},      {sale("F", 11), ""},
        {purchaseRow(1), ""},                    {sale("ZZ", 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc.code.toStdString() + " " + std::to_string(c.doc.number));
        const DocWindowProfile* p = Registers::ownerProfile(daz(), c.doc, Win::frm_busq_venta);
        EXPECT_EQ(p ? QString::fromLatin1(p->name.name()) : QString(), QString::fromLatin1(c.owner));
    }
    // The register's window when it stores the code: a one-letter register's.
    const DocWindowProfile* p = Registers::ownerProfile(daz(), sale("F", 9), Win::frm_busq_guia);
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->name.name(), "frm_busq_guia");
}

// "&Cuotas por cobrar" lists the bills of the one document: an invoice and a receipt
// sharing number 1 each keep their own two.
TEST_F(RegisterActionsTest, TheBillsOfOneDocument)
{
    EXPECT_EQ(Bills::byDocument(daz(), 1).size(), 4);
    for (const char* code : {"FA", "F", "BO", "B"}) {
        SCOPED_TRACE(code);
        const Bills::Rows bills = Bills::byTypedDocument(daz(), Registers::billCodes(sale(code, 1)), 1);
        ASSERT_EQ(bills.size(), 2);
        const QString stored = QString::fromLatin1(code).left(1) == u'F' ? QStringLiteral("FA") : QStringLiteral("BO");
        for (const QStringList& bill : bills) EXPECT_EQ(bill.value(Bills::kTipoDoc), stored);
    }
    EXPECT_TRUE(Registers::billCodes(purchaseRow(1)).isEmpty());
    EXPECT_TRUE(Registers::billCodes(sale("ZZ", 1)).isEmpty());
}

// The day a document is paid, as fecha_cancel keeps it.
TEST(PaidDay, IsWrittenDayFirstWithSpacedHyphens)
{
    EXPECT_EQ(Annul::paidDayText(QDate(2026, 3, 5)), QStringLiteral("05 - 03 - 2026"));
}

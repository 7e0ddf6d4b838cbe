// The saves that go beyond a sale paid in cash: a credit sale with its bills written
// in the save's transaction, and the remission guide's header in doc_gr, each
// replacing only its own rows when written again.
#include "documents/save_fixture.h"

#include "data/db.h"
#include "documents/save/credit_writer.h"
#include "documents/save/numbering.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

// Each test seeds an in-memory state of document and schedule, runs it through DocumentSave::run
// or one of the credit writers, and then compares stored rows as text joined with "|" and
// newlines. The helpers build input in layers: a document, the SaveInput derived from it, then the
// terms, total and bills set on top. Quantities are in thousandths and money in hundredths, so
// 3000 at 3334 is 3 x 33.34 = 100.02. The window profile passed to the save decides whether the
// header goes to doc_venta or to doc_gr. Expected numbers all follow from the counters seeded in
// SetUp, so changing a seed changes the results throughout.
class CreditSaveTest : public SaveTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first: the product and the counters below are written
        // into the database it prepares.
        SaveTest::SetUp();
        product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
        // The two seeds differ from each other so that a test can replace one of them in the text
        // of counters() and leave the rest as it was. The first bill saved takes 57, and the
        // search for a free guide number begins at 40.
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_letra = 57, nr_gr = 40"));
    }
    // A Factura of 100.02 on credit: one line of 3 x 33.34.
    static DocumentState creditSale() { return document(DocType::Factura, {line("P1", "Clavos", 3000, 3334)}); }
    // Builds a schedule in the order its parts need: value and dates first, then the split that
    // yields the standard amount, then one entry for each due date. With the default value, 10002
    // / 3 = 3334, so three bills of 33.34 make the total exactly, with no remainder to place. The
    // checks inside are EXPECT and not ASSERT because ASSERT can only be used in a function
    // returning void.
    static CreditSchedule::Schedule threeBills(CreditSchedule::Cents value = 10002)
    {
        CreditSchedule::Schedule s;
        s.invoiceValue = value;
        s.drawn = QDate(2026, 3, 5);
        s.place = QStringLiteral("Lima");
        EXPECT_TRUE(CreditSchedule::split(s, QStringLiteral("3")));
        // Due dates are typed text, day first with spaced dashes; they are stored in fechanum1 as
        // numbers, so "05 - 04 - 2026" becomes 20260405.
        for (const char* due : {"05 - 04 - 2026", "05 - 05 - 2026", "05 - 06 - 2026"}) {
            CreditSchedule::Entry e;
            e.amount = CreditSchedule::amountText(s.standard);
            e.due = QString::fromUtf8(due);
            EXPECT_TRUE(CreditSchedule::add(s, e));
        }
        return s;
    }
    // The credit flag, the terms, the total and the bills must agree for the save to go through.
    // The bills always add up to 100.02 whatever `total` is, so another total gives an input that
    // the save refuses.
    static DocumentSave::SaveInput creditInput(const DocumentState& doc, CreditSchedule::Cents total = 10002)
    {
        DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
        in.flags.credit = true;
        in.header.terms = HeaderWriter::Terms::Letra;
        in.header.total = total;
        in.bills = threeBills();
        return in;
    }
    // Rows come in order of insertion, so the text also shows the order in which the bills took
    // their numbers.
    static QString bills()
    {
        return rows(QStringLiteral("SELECT numint, monto, fechanum1, tipo_doc, nro_doc, refgirador, cliente, "
                                   "id_cliente FROM credito ORDER BY id_cred"));
    }
    // The order of the columns matters to the tests: nr_gr stands between two others and is found
    // as "|40|", while nro_letra stands last and is found at the end of the text.
    static QString counters()
    {
        return rows(QStringLiteral("SELECT nro_fac, nro_bol, nro_guia, nr_gr, nro_not, nro_tic, nro_pro, nro_letra "
                                   "FROM datos_generales"));
    }
    static const DocWindowProfile& guideWindow() { return *profileOf(Win::frm_busq_gr); }
    // Saves through the guide window's profile, which sends the header to doc_gr. `doc` is not
    // const because the save keeps its mark in doc.flags.save, which a later save of the same
    // state depends on.
    static DocumentSave::Result saveGuide(DocumentState& doc, DocumentSave::SaveInput in)
    {
        return DocumentSave::run(daz(), guideWindow(), doc, in);
    }
    // Sorted by type and number, not by insertion, so a header that was deleted and written again
    // keeps its place in this text.
    static QString guides()
    {
        return rows(QStringLiteral("SELECT tipo_doc, nro_guia, forma_entrega, total, nombre_cliente, vendedor, "
                                   "forma_pago, vencimiento, estado, fecha_num, contab, nro_fac FROM doc_gr "
                                   "ORDER BY tipo_doc, nro_guia"));
    }
};

}  // namespace

TEST_F(CreditSaveTest, ACreditSaleIsSavedWithItsThreeBillsInTheSaveTransaction)
{
    DocumentState doc = creditSale();
    const DocumentSave::Result r = save(doc, creditInput(doc));
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:1 cabecera:1 lineas:1 kardex:1 letras:3"));
    EXPECT_EQ(bills(), QStringLiteral("57|33.34|20260405|FA|1|1|Ana Rojas|1\n"
                                      "58|33.34|20260505|FA|1|1|Ana Rojas|1\n"
                                      "59|33.34|20260605|FA|1|1|Ana Rojas|1"));
    // The counter holds the next number to give out: 57 + 3 bills = 60.
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_letra FROM datos_generales")), QStringLiteral("60"));
    EXPECT_EQ(rows(QStringLiteral("SELECT estado, cond_pago FROM doc_venta")), QStringLiteral("Por Cancelar|Letra"));
    // The annulment finds the bills again from the stored rows.
    EXPECT_TRUE(storedFlags(daz(), sales(), DocType::Factura, 1).bills);
}

TEST_F(CreditSaveTest, TheCreditWriterRunAgainReplacesTheDocumentsBills)
{
    DocumentState doc = creditSale();
    const DocumentSave::SaveInput in = creditInput(doc);
    ASSERT_TRUE(save(doc, in).ok);
    // Another document's bill of the same number stays.
    Db::exec(daz(), QStringLiteral("INSERT INTO credito (numint, tipo_doc, nro_doc) VALUES ('9', 'BO', 1)"));
    // The type and number here are those of the document saved above; they select the bills to be
    // replaced. The flags and the remaining fields can stay empty for this writer.
    WriteContext ctx{.db = daz(),
                     .profile = sales(),
                     .doc = doc,
                     .type = DocType::Factura,
                     .number = 1,
                     .flags = {},
                     .store = {},
                     .user = {},
                     .exchangeRate = {}};
    {
        Transaction t(daz());
        EXPECT_EQ(CreditWriter::write(ctx, *in.bills), 3);
        t.commit();
    }
    // Still three bills for the Factura, not six, which shows the old ones were removed before the
    // new ones went in.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, COUNT(*) FROM credito GROUP BY tipo_doc ORDER BY tipo_doc")),
              QStringLiteral("BO|1\nFA|3"));
    // The replacing bills take fresh numbers from the counter, left at 60 by the first save; 57 to
    // 59 are not used again.
    EXPECT_EQ(rows(QStringLiteral("SELECT numint FROM credito WHERE tipo_doc = 'FA' ORDER BY id_cred")),
              QStringLiteral("60\n61\n62"));
}

TEST_F(CreditSaveTest, AFailureInTheCreditWriterRollsTheWholeSaveBack)
{
    // The trigger lets bills 57 and 58 in and fails on the third, so the stock, header, lines and
    // two bills are already written when the error comes. In SQLite, ABORT undoes only the failing
    // statement and leaves the transaction open, so the clean state checked below must come from
    // the save's own rollback.
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER credito_falla BEFORE INSERT ON main.credito "
                                   "WHEN NEW.numint = '59' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const QString before = everything() + bills();
    DocumentState doc = creditSale();
    const DocumentSave::SaveInput in = creditInput(doc);
    DocumentSave::Result r = save(doc, in);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.messages, QStringList{"Transaccion interrumpida en la tabla : credito"});
    EXPECT_EQ(everything() + bills(), before);
    // The mark must stay Pending after a failure, or the same document could not be saved again as
    // it is below.
    EXPECT_EQ(doc.flags.save, SaveMark::Pending);

    Db::exec(daz(), QStringLiteral("DROP TRIGGER credito_falla"));
    r = save(doc, in);
    ASSERT_TRUE(r.ok);
    // The retry starts at 57 again: the bill counter was rolled back together with the rows, so
    // the failed attempt leaves no gap.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*), MIN(numint), MAX(numint) FROM credito")),
              QStringLiteral("3|57|59"));
}

TEST_F(CreditSaveTest, BillsThatDoNotMakeTheDocumentsTotalAreRefused)
{
    const QString before = everything() + bills();
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*spoil)(DocumentSave::SaveInput&);
        const char* message;
    };
    // The two cases break the sum from opposite sides and get different messages. In the first the
    // schedule is whole but the document has moved to 120.00; in the second two bills of 33.34
    // make 66.68, short of the schedule's own value of 100.02.
    const Case cases[] = {
        {"total changed after the schedule", [](DocumentSave::SaveInput& in) { in.header.total = 12000; },
         "Las letras suman 100.02 y el documento 120.00: haga de nuevo el cronograma de letras. No se grabó el "
         "documento."},
        {"a bill deleted", [](DocumentSave::SaveInput& in) { in.bills->bills.pop_back(); },
         "NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Document and input are built anew for each case, so one case's change does not reach the
        // next. `before` serves both cases because a refused save writes nothing.
        DocumentState doc = creditSale();
        DocumentSave::SaveInput in = creditInput(doc);
        c.spoil(in);
        const DocumentSave::Result r = save(doc, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(everything() + bills(), before);
    }
}

// The same credit terms that come with bills in the sales window need none here: in.bills is left
// unset, the save is accepted and the report has no "letras" step.
TEST_F(CreditSaveTest, ACreditDocumentOfTheGuideWindowSavesWithoutBills)
{
    DocumentState doc = creditSale();
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.flags.credit = true;
    in.header.terms = HeaderWriter::Terms::Letra;
    in.header.total = 10002;
    const DocumentSave::Result r = saveGuide(doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    // "guia de remision" stands where a sales window save reports "cabecera". Stock and kardex
    // still move, since the document is a Factura and not a guide.
    EXPECT_EQ(report(r), QStringLiteral("numero:1 stock:1 guia de remision:1 lineas:1 kardex:1"));
    EXPECT_EQ(guides(), QStringLiteral("F|1|-|100.02|Ana Rojas|Luis Paz|CREDITO|05/03/2026|Por Cancelar|20260305|0| "));
    EXPECT_EQ(bills(), QString());
}

TEST_F(CreditSaveTest, AGuideIsSavedIntoDocGrAndRenumbersTheRemissionSeries)
{
    DocumentState doc = document(DocType::Guia, {line("P1", "Clavos", 2000, 500)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.header.total = 1000;
    in.guide = {.deliveryForm = QStringLiteral("Camion propio"), .invoiceNumber = QStringLiteral("125")};
    // The typed number is one past the seeded counter of 40 and is free, so it is taken as it
    // stands.
    in.typedNumber = 41;
    const QString countersBefore = counters();
    const DocumentSave::Result r = saveGuide(doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    EXPECT_EQ(r.number, 41);
    EXPECT_EQ(report(r), QStringLiteral("numero:1 guia de remision:1 lineas:1"));
    EXPECT_EQ(guides(), QStringLiteral("GR|41|Camion propio|10|Ana Rojas|Luis Paz|-|-|-|20260305|1|125"));
    // A guide goes by two codes: its header in doc_gr is stored under "GR", its lines in
    // det_doc_venta under "G".
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, cantidad FROM det_doc_venta")), QStringLiteral("G|41|2"));
    // Only the remission series moves, past the typed number; no stock moves for a guide.
    QString expected = countersBefore;
    // The counter goes to typed number + 1, 41 + 1 = 42, and not to 40 + 1. Comparing the whole
    // text also proves that no other counter moved.
    expected.replace(QStringLiteral("|40|"), QStringLiteral("|42|"));
    EXPECT_EQ(counters(), expected);
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen")), QStringLiteral("25"));
}

TEST_F(CreditSaveTest, SavingAGuideReplacesOnlyTheGuideThatWasOpened)
{
    // Guide 40 (the one opened), guide 41 of another delivery, a Factura 40 of the
    // guide window, and an order window's guide 42 whose lines go under the same code.
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, forma_entrega) VALUES ('GR', 40, 'antes'), "
                                   "('GR', 41, 'otra'), ('F', 40, 'factura')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, ventana) VALUES ('G', 42, "
                                   "'frm_busq_orden')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo) VALUES ('G', 42, 'orden')"));

    // A new guide typed over another stored guide's number, of either window, is
    // refused: nothing replaced.
    for (const qint64 typedNumber : {41, 42}) {
        // 41 is held by a header in doc_gr and 42 by one in doc_venta, so each value exercises the
        // check against a different table.
        SCOPED_TRACE(typedNumber);
        DocumentState typed = document(DocType::Guia, {line("P1", "Clavos", 1000, 500)});
        DocumentSave::SaveInput in = DocumentSave::inputFromState(typed);
        in.typedNumber = typedNumber;
        const DocumentSave::Result r = saveGuide(typed, in);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.messages, QStringList{QStringLiteral("ya existe este numero: %1").arg(typedNumber)});
    }

    // A new guide takes the first number no guide holds, in either table.
    DocumentState fresh = document(DocType::Guia, {line("P1", "Clavos", 1000, 500)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(fresh);
    DocumentSave::Result r = saveGuide(fresh, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    // The counter stands at 40, but 40 and 41 are held in doc_gr and 42 in doc_venta, so the guide
    // gets 43 and the counter goes on to 44.
    EXPECT_EQ(r.number, 43);
    EXPECT_EQ(rows(QStringLiteral("SELECT nr_gr FROM datos_generales")), QStringLiteral("44"));

    // The opened guide 40, handed over with its invoice, saved again: its own header only.
    DocumentState opened = document(DocType::Guia, {line("P1", "Clavos", 1000, 500)});
    in = DocumentSave::inputFromState(opened);
    // Naming the opened guide is what allows number 40 to be written again; without it, a stored
    // number is refused, as shown above.
    in.reopenedGuide = 40;
    // With this flag the save writes the header alone, as the single step in the report shows: no
    // number is taken and no lines are written.
    in.flags.linkedGuide = true;
    in.guide.deliveryForm = QStringLiteral("despues");
    in.guide.invoiceNumber = QStringLiteral("125");
    r = saveGuide(opened, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    EXPECT_EQ(r.number, 40);
    EXPECT_EQ(report(r), QStringLiteral("guia de remision:1"));
    // Ordered by rid, guide 40 comes last although it was inserted first: its old row was deleted
    // and a new one added. The Factura with the same number 40 keeps its row, so the replacement
    // goes by type as well as number.
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_guia, forma_entrega, nro_fac FROM doc_gr ORDER BY rid")),
              QStringLiteral("GR|41|otra|-\nF|40|factura|-\nGR|43|-| \nGR|40|despues|125"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo FROM det_doc_venta ORDER BY id_detv")),
              QStringLiteral("G|42|orden\nG|43|Clavos"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nr_gr FROM datos_generales")), QStringLiteral("44"));

    // Saved again with its lines: its own lines only; every other guide's stay.
    in.flags.linkedGuide = false;
    // The same state has already been through one save, so its mark is set back to Pending before
    // it is saved once more.
    opened.flags.save = SaveMark::Pending;
    r = saveGuide(opened, in);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_gr WHERE tipo_doc = 'GR' AND nro_guia = 40")),
              QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, nro_doc, articulo FROM det_doc_venta ORDER BY id_detv")),
              QStringLiteral("G|42|orden\nG|43|Clavos\nG|40|Clavos"));
}

TEST_F(CreditSaveTest, TheBillsScheduleAdvancesNoDocumentCounter)
{
    const QString before = counters();
    // Here the schedule is saved on its own, outside a document save, for a Factura 345 that this
    // test never stores.
    const CreditSchedule::Saved saved =
        CreditSchedule::save(daz(), threeBills(),
                             {.typeCode = QStringLiteral("F"),
                              .number = 345,
                              .reference = QStringLiteral("345"),
                              .customerId = QStringLiteral("1"),
                              .customerName = QStringLiteral("Ana Rojas")});
    ASSERT_TRUE(saved.ok);
    QString expected = before;
    // The pattern is anchored to the end of the text, where nro_letra stands, so only that counter
    // is expected to change: 57 + 3 = 60.
    expected.replace(QRegularExpression(QStringLiteral("57$")), QStringLiteral("60"));
    EXPECT_EQ(counters(), expected);
}

TEST_F(CreditSaveTest, InstalmentsAreSavedWithTheDocumentAndTakeNoBillNumber)
{
    DocumentState doc = creditSale();
    DocumentSave::SaveInput in = creditInput(doc);
    // Only the kind differs from the credit sale with bills; amounts and due dates are the same,
    // so the differences in the stored rows come from it alone.
    in.bills->kind = CreditSchedule::Kind::Instalments;
    const DocumentSave::Result r = save(doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u'|').toStdString();
    // Instalments keep their amount in cantidad and the whole value, 100.02, in valor_factura on
    // each row; numint reads "-" because they have no number of their own.
    EXPECT_EQ(rows(QStringLiteral("SELECT cantidad, fechanum1, valor_factura, tipo_doc, nro_doc, pagos, numint FROM "
                                  "credito ORDER BY id_cred")),
              QStringLiteral("33.34|20260405|100.02|FA|1|Pendiente|-\n33.34|20260505|100.02|FA|1|Pendiente|-\n"
                             "33.34|20260605|100.02|FA|1|Pendiente|-"));
    EXPECT_EQ(rows(QStringLiteral("SELECT nro_letra FROM datos_generales")), QStringLiteral("57"));
}

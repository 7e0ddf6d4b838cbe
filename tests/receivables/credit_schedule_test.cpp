// The schedule of a credit document: the split, the bills added and refused, in exact
// cents, the delete and the check again, the due dates, and the rows written.
#include "support/installation_folder.h"

#include "data/db.h"
#include "receivables/credit_schedule.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace CreditSchedule;

namespace {

// Value is in cents, so 10002 stands for 100.02. The drawing date, 5 March 2026, is the earliest
// due date a bill may carry. No bill is added and the kind keeps its default, which is the kind
// that takes numbers from the counter when saved.
Schedule schedule(Cents value)
{
    Schedule s;
    s.invoiceValue = value;
    s.drawn = QDate(2026, 3, 5);
    s.place = QStringLiteral("Lima");
    return s;
}

// Amount and due date are text, as typed, so each test also goes through the parsing in add. The
// default due date falls a month after the drawing date, so a case about the amount cannot be
// refused for its date.
Entry entry(const QString& amount, const QString& due = QStringLiteral("05 - 04 - 2026"))
{
    Entry e;
    e.amount = amount;
    e.due = due;
    return e;
}

}  // namespace

TEST(CreditScheduleTest, TheSplitProposesEachBillToTheCent)
{
    struct Case {
        Cents value;
        const char* count;
        Cents standard;
        const char* message;
    };
    // 10002 / 3 is exactly 3334, while 100000 / 3 is rounded down to 33333 and leaves one cent
    // over. The refused rows expect a standard of 0, the sign that no amount was proposed.
    const Case cases[] = {
        {10002, "3", 3334, ""},
        {100000, "3", 33333, ""},
        {100000, "1", 100000, ""},
        {10000, "", 0, "debe poner un valor"},
        {10000, "0", 0, "El número de letras debe ser un número entero de 1 a 120."},
        {10000, "dos", 0, "El número de letras debe ser un número entero de 1 a 120."},
        {0, "3", 0, "El valor de la factura debe ser mayor que cero."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Schedule s = schedule(c.value);
        const Outcome out = split(s, QString::fromUtf8(c.count));
        // Joining the messages compares the whole list at once: an accepted split must give no
        // message, and a refused one just the message of its row.
        EXPECT_EQ(out.messages.join(u'|'), QString::fromUtf8(c.message));
        EXPECT_EQ(s.standard, c.standard);
    }
}

TEST(CreditScheduleTest, ThreeBillsOf3334AddUpTo10002WithoutAFalseOverrun)
{
    Schedule s = schedule(10002);
    ASSERT_TRUE(split(s, QStringLiteral("3")));
    for (int i = 0; i < 3; ++i) {
        // The proposed cents go out as text and come back through add, so a cent lost in either
        // direction would show in the total.
        const Added a = add(s, entry(amountText(s.standard)));
        ASSERT_TRUE(a) << a.messages.join(u'|').toStdString();
        // The running totals are 3334, 6668 and 10002, so only the third bill may report the
        // schedule complete.
        EXPECT_EQ(a.complete, i == 2);
    }
    EXPECT_EQ(s.total(), 10002);
    EXPECT_TRUE(check(s));

    // 1000 in three: the fourth offer is the cent still missing, not a false overrun.
    Schedule thousand = schedule(100000);
    ASSERT_TRUE(split(thousand, QStringLiteral("3")));
    // Declared outside the loop because the outcome of the third bill is examined after it.
    Added last;
    for (int i = 0; i < 3; ++i) last = add(thousand, entry(amountText(thousand.standard)));
    EXPECT_FALSE(last.complete);
    // 3 x 33333 = 99999, one cent short of 100000.
    EXPECT_EQ(last.next, 1);
    EXPECT_TRUE(add(thousand, entry(amountText(last.next))).complete);
}

TEST(CreditScheduleTest, RefusedBillsChangeNothing)
{
    struct Case {
        const char* amount;
        const char* due;
        const char* message;
    };
    // Each case meets a schedule of 1000.00 with 666.67 already taken, so 333.33 is the most that
    // still fits. 333.34 goes over by one cent, and 1200 exceeds the whole invoice by itself,
    // which has its own message and does not also bring the one about the total. The last date is
    // one day before the drawing date.
    const Case cases[] = {
        {"", "05 - 04 - 2026", "Escriba el monto."},
        {"0", "05 - 04 - 2026", "El monto de la letra debe ser mayor que cero."},
        {"0.00", "05 - 04 - 2026", "El monto de la letra debe ser mayor que cero."},
        {"12,50", "05 - 04 - 2026", "El monto \"12,50\" no es un número: escríbalo con punto decimal (12.50)."},
        {"1200", "05 - 04 - 2026", "la cantidad a pagar no puede ser mayor a la factura"},
        {"333.34", "05 - 04 - 2026",
         "la cantidad total sobrepasa el valor de la factura, 333.34 + 666.67 es mas que 1000"},
        {"100", "31 - 02 - 2026", "La fecha de vencimiento \"31 - 02 - 2026\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"100", "mañana", "La fecha de vencimiento \"mañana\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"100", "04 - 03 - 2026", "La fecha de vencimiento no puede ser anterior a la fecha de giro (05 - 03 - 2026)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // A new schedule for each case keeps a bill accepted by mistake from changing the cases
        // after it.
        Schedule s = schedule(100000);
        ASSERT_TRUE(add(s, entry(QStringLiteral("333.33"))));
        ASSERT_TRUE(add(s, entry(QStringLiteral("333.34"))));
        const Added a = add(s, entry(QString::fromUtf8(c.amount), QString::fromUtf8(c.due)));
        EXPECT_FALSE(a);
        EXPECT_EQ(a.messages.join(u'|'), QString::fromUtf8(c.message));
        EXPECT_EQ(s.bills.size(), 2u);
        EXPECT_EQ(s.total(), 66667);
    }
}

TEST(CreditScheduleTest, ADeletedRowIsCheckedAgainstTheValue)
{
    Schedule s = schedule(10000);
    ASSERT_TRUE(add(s, entry(QStringLiteral("60"))));
    // The due date is written with slashes here: add takes that form as well as the one with
    // spaced hyphens.
    ASSERT_TRUE(add(s, entry(QStringLiteral("40"), QStringLiteral("05/05/2026"))));
    EXPECT_TRUE(check(s));
    // Rows count from 0, so this removes the bill of 40 and leaves 6000 of 10000 cents.
    ASSERT_TRUE(remove(s, 1));
    const Checked c = check(s);
    EXPECT_FALSE(c);
    EXPECT_EQ(c.messages, QStringList{"NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"});
    EXPECT_EQ(c.missing, 4000);
    // The amount still missing is taken again.
    EXPECT_TRUE(add(s, entry(QStringLiteral("40"))));
    EXPECT_TRUE(check(s));
    // Two bills are held again, at rows 0 and 1; a row past the end is refused.
    EXPECT_FALSE(remove(s, 5));

    // The value lowered below the bills: both messages, nothing missing.
    s.invoiceValue = 5000;
    const Checked over = check(s);
    EXPECT_EQ(over.messages, (QStringList{"NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS",
                                          "EL VALOR DE LAS CUOTAS ES MAYOR AL DE LA FACTURA"}));
    // The bills exceed the value by 5000 cents, and that excess must not come back as a negative
    // missing amount.
    EXPECT_FALSE(over.missing);
    // No bill at all passes the check.
    EXPECT_TRUE(check(schedule(5000)));
}

namespace {

class CreditScheduleDbTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // A known counter lets the tests state the exact bill numbers.
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET nro_letra = 57"));
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    // Gives a query's result as one text: cells parted by a bar, rows by a line break. NULL
    // becomes a hyphen so that it differs from an empty text, though a stored hyphen would read
    // the same.
    static QString rows(const QString& sql)
    {
        QSqlQuery q = Db::exec(daz(), sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << (q.value(c).isNull() ? QStringLiteral("-") : q.value(c).toString());
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    }
    // Each call returns a separate copy, so a test can clear the customer or change the type code
    // without touching the others.
    static DocumentRef invoice()
    {
        return {.typeCode = QStringLiteral("F"),
                .number = 345,
                .reference = QStringLiteral("345"),
                .customerId = QStringLiteral("25"),
                .customerName = QStringLiteral("ANA PEREZ")};
    }
    static qint64 counter()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT nro_letra FROM datos_generales")).toLongLong();
    }
};

}  // namespace

TEST_F(CreditScheduleDbTest, SavedBillsAreNumberedFromTheCounterInOneTransaction)
{
    Schedule s = schedule(10002);
    ASSERT_TRUE(split(s, QStringLiteral("3")));
    // The third date is typed with slashes, yet its row below must hold the same spaced form as
    // the other two.
    for (const char* due : {"05 - 04 - 2026", "05 - 05 - 2026", "15/06/2026"})
        ASSERT_TRUE(add(s, entry(QStringLiteral("33.34"), QString::fromUtf8(due))));
    const Saved out = save(daz(), s, invoice());
    ASSERT_TRUE(out) << out.messages.join(u'|').toStdString();
    // One notice holding a line break, not two notices.
    EXPECT_EQ(out.notices, QStringList{"grabo credito\nLas letras se grabaron con los números 57 a 59."});
    EXPECT_EQ(out.rows, 3);
    EXPECT_EQ(out.taken.first, 57);
    EXPECT_EQ(out.taken.last, 59);
    // typeof shows that fechanum1 is stored as text and not as a number, which the printed value
    // alone could not tell. Ordering by id_cred lists the rows as they were inserted.
    EXPECT_EQ(rows(QStringLiteral("SELECT numint, fecha1, fechanum1, typeof(fechanum1), monto, fecha2, estado, "
                                  "estpago, valor_factura, cliente, tipo_doc, nro_doc, refgirador, distrito, "
                                  "id_cliente, numunico FROM credito ORDER BY id_cred")),
              QStringLiteral("57|05 - 04 - 2026|20260405|text|33.34|05 - 03 - 2026|CARTERA|Pendiente|100.02|"
                             "ANA PEREZ|F|345|345|Lima|25|-\n"
                             "58|05 - 05 - 2026|20260505|text|33.34|05 - 03 - 2026|CARTERA|Pendiente|100.02|"
                             "ANA PEREZ|F|345|345|Lima|25|-\n"
                             "59|15 - 06 - 2026|20260615|text|33.34|05 - 03 - 2026|CARTERA|Pendiente|100.02|"
                             "ANA PEREZ|F|345|345|Lima|25|-"));
    // Numbers 57, 58 and 59 are used, so the counter stands at the next free one.
    EXPECT_EQ(counter(), 60);
}

TEST_F(CreditScheduleDbTest, ARefusedOrFailedSaveWritesNothing)
{
    Schedule s = schedule(10000);
    ASSERT_TRUE(add(s, entry(QStringLiteral("60"))));
    const Saved mismatch = save(daz(), s, invoice());
    EXPECT_EQ(mismatch.messages, QStringList{"NO COINCIDE EL VALOR DE LA FACTURA CON EL TOTAL DE LAS CUOTAS"});
    DocumentRef noCustomer = invoice();
    noCustomer.customerId.clear();
    // Completes the 100.00, so the missing customer is the only reason left to refuse.
    ASSERT_TRUE(add(s, entry(QStringLiteral("40"))));
    EXPECT_EQ(save(daz(), s, noCustomer).messages, QStringList{"Elija el cliente de las letras."});

    // The second row fails: the first one and the counter go back with it.
    Db::exec(daz(), QStringLiteral("CREATE TEMP TRIGGER credito_falla BEFORE INSERT ON main.credito "
                                   "WHEN NEW.numint = '58' BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    const Saved failed = save(daz(), s, invoice());
    EXPECT_FALSE(failed);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM credito")), QStringLiteral("0"));
    // Neither the two refusals nor the failure has used up a number.
    EXPECT_EQ(counter(), 57);
    Db::exec(daz(), QStringLiteral("DROP TRIGGER credito_falla"));
    // The same schedule is saved again unchanged, so a failed save must leave it fit for another
    // try. Two bills take the counter from 57 to 59.
    EXPECT_TRUE(save(daz(), s, invoice()));
    EXPECT_EQ(counter(), 59);
}

TEST_F(CreditScheduleDbTest, InstalmentsTakeNoNumberAndAreReplacedByTheirDocument)
{
    Schedule s = schedule(10000);
    // Set before the rows are written, since the kind decides which columns they fill and whether
    // they take numbers.
    s.kind = Kind::Instalments;
    ASSERT_TRUE(add(s, entry(QStringLiteral("60"))));
    ASSERT_TRUE(add(s, entry(QStringLiteral("40"), QStringLiteral("05 - 05 - 2026"))));
    DocumentRef doc = invoice();
    doc.typeCode = QStringLiteral("B");
    {
        // Here the caller opens and commits the transaction around writeRows, unlike save, which
        // is called without one.
        Transaction t(daz());
        EXPECT_EQ(writeRows(daz(), s, doc), 2);
        t.commit();
    }
    {
        Transaction t(daz());
        // The old rows are found from the document alone and go before the new ones are written;
        // otherwise the document would end with four rows. Sharing one transaction keeps it from
        // being left with none if the writing fails.
        EXPECT_EQ(removeRows(daz(), doc), 2);
        EXPECT_EQ(writeRows(daz(), s, doc), 2);
        t.commit();
    }
    // Instalments put the amount in cantidad and the state in pagos, leaving monto and numint
    // NULL, whereas numbered bills use monto and estpago.
    EXPECT_EQ(rows(QStringLiteral("SELECT cantidad, fecha1, fechanum1, typeof(fechanum1), valor_factura, cliente, "
                                  "tipo_doc, nro_doc, pagos, numint, monto FROM credito ORDER BY id_cred")),
              QStringLiteral("60|05 - 04 - 2026|20260405|text|100|ANA PEREZ|B|345|Pendiente|-|-\n"
                             "40|05 - 05 - 2026|20260505|text|100|ANA PEREZ|B|345|Pendiente|-|-"));
    EXPECT_EQ(counter(), 57);
}

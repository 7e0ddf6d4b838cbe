// Document numbers: the proposal a window shows and the number its save takes.
#include "support/installation_folder.h"
#include "support/sale_rows.h"

#include "data/db.h"
#include "documents/save/numbering.h"

#include <stdexcept>

using namespace Documents;

namespace {

class NumberingTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static const DocWindowProfile& row(const WindowName& name) { return *profileOf(name); }
    static void set(const QString& assignments)
    {
        Db::exec(daz(), QStringLiteral("UPDATE datos_generales SET ") + assignments);
    }
    static QString counters()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT nro_fac || ' ' || nro_bol || ' ' || nro_tic || ' ' || nro_not "
                                                "|| ' ' || nro_pro || ' ' || nro_guia || ' ' || nr_gr || ' ' || "
                                                "nro_letra || ' ' || nro_orden_produccion FROM datos_generales"))
            .toString();
    }
    // The header of a document stored under `code`: by the sales window for a two-letter
    // code, by the order window for a one-letter one, on `db`.
    static void storeHeader(const char* code, qint64 number, QSqlDatabase db = daz())
    {
        const QString c = QString::fromLatin1(code);
        SaleRows::store(db, c.size() == 2 ? Win::frm_busq_venta : Win::frm_busq_orden,
                        SaleRows::document(*typeFromCode(c), QDate(2026, 3, 5)), number);
    }
    // One save's numbering, committed.
    static Numbering::Taken save(const WindowName& window, DocType type, std::optional<qint64> typed = {})
    {
        Transaction t(daz());
        Numbering::Taken taken = Numbering::take(daz(), row(window), type, typed);
        if (taken) t.commit();
        return taken;
    }
};

}  // namespace

TEST_F(NumberingTest, TheProposalIsTheChosenTypesNextNumberIn64Bits)
{
    set(QStringLiteral("nro_fac = 5000000000, nro_bol = 40000, nro_guia = 9, nr_gr = 33"));
    const Numbering::Proposal invoice = Numbering::propose(daz(), row(Win::frm_busq_venta), DocType::Factura);
    ASSERT_TRUE(invoice.ok);
    EXPECT_EQ(invoice.number, 5000000000LL);
    EXPECT_EQ(invoice.guideNumber, 33);
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_busq_orden), DocType::Boleta).number, 40000);
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_busq_orden), DocType::Guia).number, 9);
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_busq_gr), DocType::Guia).number, 33);
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_busq_orden), DocType::Boleta).guideNumber, std::nullopt);
    // Proposing writes nothing.
    EXPECT_EQ(counters(), QStringLiteral("5000000000 40000 1 1 1 9 33 1 1"));
}

// A counter that could not be read left the window's number at 0, and a document
// was saved under it.
TEST_F(NumberingTest, ACounterThatCannotBeReadIsAnErrorNeverNumberZero)
{
    const struct {
        const char* sql;
        bool inFilesOnly;  // a server's whole-number column refuses to hold a text
    } damages[] = {{"DELETE FROM datos_generales", false},
                   {"UPDATE datos_generales SET nro_fac = 0", false},
                   {"UPDATE datos_generales SET nro_fac = -3", false},
                   {"UPDATE datos_generales SET nro_fac = 'x'", true},
                   {"UPDATE datos_generales SET nro_fac = 1000000000000", false}};
    const QString message = QStringLiteral(
        "No se puede leer el contador nro_fac de datos_generales: el documento no "
        "tiene número. Revise los contadores.");
    for (const auto& damage : damages) {
        if (damage.inFilesOnly && testServer()) continue;
        SCOPED_TRACE(damage.sql);
        Transaction scope(daz());  // rolled back: each case starts from the installation's counters
        Db::exec(daz(), QString::fromLatin1(damage.sql));
        const Numbering::Proposal shown = Numbering::propose(daz(), row(Win::frm_busq_venta2), DocType::Factura);
        EXPECT_FALSE(shown.ok);
        EXPECT_EQ(shown.number, std::nullopt);
        EXPECT_EQ(shown.messages, QStringList{message});
        const Numbering::Taken taken = Numbering::take(daz(), row(Win::frm_busq_venta2), DocType::Factura);
        EXPECT_FALSE(taken.ok);
        EXPECT_EQ(taken.messages, QStringList{message});
    }
}

TEST_F(NumberingTest, TheSaveTakesTheNumberAndAdvancesOnlyItsTypesCounter)
{
    set(QStringLiteral("nro_fac = 7, nro_bol = 30"));
    const Numbering::Taken first = save(Win::frm_busq_venta, DocType::Factura);
    EXPECT_TRUE(first.ok);
    EXPECT_EQ(first.number, 7);
    EXPECT_EQ(counters(), QStringLiteral("8 30 1 1 1 1 1 1 1"));
    // A typed number above the counter moves that type's counter past it, and only it.
    EXPECT_EQ(save(Win::frm_busq_venta, DocType::Factura, 20).number, 20);
    EXPECT_EQ(counters(), QStringLiteral("21 30 1 1 1 1 1 1 1"));
    // A typed number below it is taken, and the counter never goes back.
    EXPECT_EQ(save(Win::frm_busq_venta, DocType::Factura, 3).number, 3);
    EXPECT_EQ(counters(), QStringLiteral("21 30 1 1 1 1 1 1 1"));
    // A Boleta's number typed over the proposal leaves the invoice counter alone.
    EXPECT_EQ(save(Win::frm_busq_venta, DocType::Boleta, 31).number, 31);
    EXPECT_EQ(counters(), QStringLiteral("21 32 1 1 1 1 1 1 1"));
}

TEST_F(NumberingTest, ATypedNumberAlreadyStoredIsRefused)
{
    storeHeader("FA", 12);
    const Numbering::Taken taken = save(Win::frm_busq_venta2, DocType::Factura, 12);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.messages, QStringList{QStringLiteral("ya existe este numero: 12")});
    EXPECT_EQ(counters(), QStringLiteral("1 1 1 1 1 1 1 1 1"));
}

// One number of a type is one document whichever window stored it: a typed invoice
// number is looked up under the two-letter code and the one-letter code alike (an
// order window's Factura 15 next to "Ventas"' Factura 15 would share its cash rows).
TEST_F(NumberingTest, TheTypedNumberCheckLooksUnderEveryCodeOfTheType)
{
    set(QStringLiteral("nro_fac = 20"));
    storeHeader("FA", 15);
    storeHeader("F", 16);
    const QString earlier = QStringLiteral("esta poniendo un numero anterior de factura");
    struct Case {
        WindowName window;
        const char* typed;
        bool ok;
        QStringList texts;
    } cases[] = {
        {Win::frm_busq_venta, "15", false, {earlier, QStringLiteral("ya existe este numero: 15")}},
        {Win::frm_busq_venta, "16", false, {earlier, QStringLiteral("ya existe este numero: 16")}},
        {Win::frm_busq_venta, "0017", true, {earlier}},
        {Win::frm_busq_venta, "25", true, {}},
        {Win::frm_GR_ALMACEN, "15", false, {earlier, QStringLiteral("ya existe este numero: 15")}},
        // The order window does not warn of earlier numbers.
        {Win::frm_busq_orden, "16", false, {QStringLiteral("ya existe este numero: 16")}},
        {Win::frm_busq_orden, "15", false, {QStringLiteral("ya existe este numero: 15")}},
        {Win::frm_busq_orden, "17", true, {}},
        {Win::frm_busq_venta,
         "abc",
         false,
         {QStringLiteral("El número de documento debe ser un número entero de 1 a 999999999998.")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window.name()) + " " + c.typed);
        const Outcome o = Numbering::checkTyped(daz(), row(c.window), DocType::Factura, QString::fromLatin1(c.typed));
        EXPECT_EQ(o.ok, c.ok);
        EXPECT_EQ(o.texts(), c.texts);
    }
}

TEST_F(NumberingTest, TypedTextIsAWholeNumberInRange)
{
    const std::pair<const char*, std::optional<qint64>> cases[] = {{"15", 15},
                                                                   {" 0015 ", 15},
                                                                   {"999999999999", 999999999999LL},
                                                                   {"1000000000000", std::nullopt},
                                                                   {"0", std::nullopt},
                                                                   {"", std::nullopt},
                                                                   {"-4", std::nullopt},
                                                                   {"12a", std::nullopt},
                                                                   {"1.5", std::nullopt}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(Numbering::parseTyped(QString::fromLatin1(text)), number) << text;
}

// Each window wrote its own copy of the counter + 1 without reading the row: two PCs
// that showed the same number saved two documents under it.
TEST_F(NumberingTest, TwoPcsSavingAtOnceGetTwoNumbers)
{
    set(QStringLiteral("nro_bol = 41"));
    {
        QSqlDatabase other =
            Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("daz_other_pc"), QStringLiteral("daz"));
        const DocWindowProfile& venta = row(Win::frm_busq_venta);
        EXPECT_EQ(Numbering::propose(daz(), venta, DocType::Boleta).number, 41);
        EXPECT_EQ(Numbering::propose(other, venta, DocType::Boleta).number, 41);
        {
            Transaction first(daz());
            const Numbering::Taken mine = Numbering::take(daz(), venta, DocType::Boleta);
            EXPECT_EQ(mine.number, 41);
            storeHeader("BO", mine.number);
            // The other PC's save waits for the lock: it cannot read the counter meanwhile.
            EXPECT_THROW(Transaction(other, Transaction::Wait::Never), DbError);
            first.commit();
        }
        {
            Transaction second(other);
            const Numbering::Taken theirs = Numbering::take(other, venta, DocType::Boleta);
            EXPECT_EQ(theirs.number, 42);
            storeHeader("BO", theirs.number, other);
            second.commit();
        }
    }
    EXPECT_EQ(counters(), QStringLiteral("1 43 1 1 1 1 1 1 1"));
    Db::close(QStringLiteral("daz_other_pc"));
}

TEST_F(NumberingTest, TheDatabaseRefusesATypesNumberStoredTwice)
{
    storeHeader("FA", 5);
    EXPECT_THROW(storeHeader("FA", 5), DbError);
    EXPECT_THROW(storeHeader("fa", 5), DbError);
    storeHeader("F", 5);  // another code set, another window's series of rows
    storeHeader("BO", 5);
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT count(*) FROM doc_venta")).toInt(), 3);
}

TEST_F(NumberingTest, ACounterSetBackByHandNeverRepeatsAStoredNumber)
{
    storeHeader("BO", 1);
    storeHeader("BO", 2);
    storeHeader("BO", 4);
    const Numbering::Taken taken = save(Win::frm_busq_venta, DocType::Boleta);
    EXPECT_EQ(taken.number, 3);
    EXPECT_EQ(counters(), QStringLiteral("1 4 1 1 1 1 1 1 1"));
    EXPECT_EQ(save(Win::frm_busq_venta, DocType::Boleta).number, 5);
    EXPECT_EQ(counters(), QStringLiteral("1 6 1 1 1 1 1 1 1"));
}

// A production order took the next Boleta number and used up the receipt series.
TEST_F(NumberingTest, AProductionOrderTakesItsOwnSeries)
{
    set(QStringLiteral("nro_bol = 50, nro_orden_produccion = 8"));
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_PRODUC), DocType::Boleta).number, 8);
    EXPECT_EQ(save(Win::frm_PRODUC, DocType::Boleta).number, 8);
    EXPECT_EQ(save(Win::frm_PRODUC, DocType::Factura).number, 9);
    EXPECT_EQ(counters(), QStringLiteral("1 50 1 1 1 1 1 1 10"));
}

TEST_F(NumberingTest, TheRemissionGuideNumbersFromItsOwnSeriesIntoItsOwnTable)
{
    set(QStringLiteral("nr_gr = 120"));
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia) VALUES ('GR', 120)"));
    EXPECT_EQ(save(Win::frm_busq_gr, DocType::Guia).number, 121);
    EXPECT_EQ(counters(), QStringLiteral("1 1 1 1 1 1 122 1 1"));
    EXPECT_FALSE(save(Win::frm_busq_gr, DocType::Guia, 120).ok);
}

// The payments window stored its never-loaded copy + 1 over the chosen type's counter.
TEST_F(NumberingTest, ThePaymentsWindowNeverAdvancesADocumentCounter)
{
    set(QStringLiteral("nro_bol = 77"));
    const Numbering::Taken taken = save(Win::frm_pagarletra, DocType::Boleta);
    EXPECT_FALSE(taken.ok);
    EXPECT_EQ(taken.messages, QStringList{QStringLiteral("Esta ventana no numera documentos.")});
    EXPECT_EQ(Numbering::propose(daz(), row(Win::frm_pagarletra), DocType::Boleta).number, std::nullopt);
    EXPECT_EQ(counters(), QStringLiteral("1 77 1 1 1 1 1 1 1"));
    EXPECT_EQ(Numbering::readCounter(daz(), Counter::Letra).value, 1);
}

TEST_F(NumberingTest, ACreditNoteIsNumberedByHand)
{
    const DocWindowProfile& orden = row(Win::frm_busq_orden);
    EXPECT_EQ(Numbering::propose(daz(), orden, DocType::NotaCredito).number, std::nullopt);
    const Numbering::Taken untyped = save(Win::frm_busq_orden, DocType::NotaCredito);
    EXPECT_FALSE(untyped.ok);
    EXPECT_EQ(untyped.messages, QStringList{QStringLiteral("Escriba el número de la Nota de Credito.")});
    EXPECT_EQ(save(Win::frm_busq_orden, DocType::NotaCredito, 4).number, 4);
    EXPECT_EQ(counters(), QStringLiteral("1 1 1 1 1 1 1 1 1"));
}

TEST_F(NumberingTest, TakingANumberOutsideASaveIsAProgrammingError)
{
    EXPECT_THROW(Numbering::take(daz(), row(Win::frm_busq_venta), DocType::Factura), std::logic_error);
}

// A number typed at the top of the range moved the invoice counter past what its reader
// takes, and every later invoice, on every PC, had no number. A number is taken only
// when the counter can still hold the next one; the last number is still taken.
TEST_F(NumberingTest, ANumberIsTakenOnlyWhileItsCounterCanHoldTheNext)
{
    const QString tooHigh = QStringLiteral("El número de documento debe ser un número entero de 1 a 999999999998.");
    const QString ended = QStringLiteral(
        "La numeración de Factura llegó a su último número (999999999998): revise los contadores. No se grabó el "
        "documento.");
    const struct {
        const char* counter;          // nro_fac before the save
        std::optional<qint64> typed;  // the number typed, if any
        std::optional<qint64> taken;  // the number taken; none: refused
        QString message;
        const char* counterAfter;
    } cases[] = {
        {"5", 999'999'999'999LL, std::nullopt, tooHigh, "5"},
        {"5", 999'999'999'998LL, 999'999'999'998LL, {}, "999999999999"},
        {"999999999998", std::nullopt, 999'999'999'998LL, {}, "999999999999"},
        {"999999999999", std::nullopt, std::nullopt, ended, "999999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        Db::exec(daz(), QStringLiteral("DELETE FROM doc_venta"));
        set(QStringLiteral("nro_fac = ") + QString::fromLatin1(c.counter));
        EXPECT_EQ(Numbering::checkTyped(daz(), row(Win::frm_busq_venta), DocType::Factura,
                                        QString::number(c.typed.value_or(1)))
                      .messages,
                  c.typed && !c.taken ? QStringList{tooHigh} : QStringList{});
        const Numbering::Taken taken = save(Win::frm_busq_venta, DocType::Factura, c.typed);
        EXPECT_EQ(taken.ok, c.taken.has_value());
        EXPECT_EQ(taken.ok ? std::optional<qint64>(taken.number) : std::nullopt, c.taken);
        EXPECT_EQ(taken.messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT nro_fac FROM datos_generales")).toString(),
                  QString::fromLatin1(c.counterAfter));
    }
    // The invoice counter stays readable on every PC: another connection still proposes
    // the next invoice after a refused number.
    set(QStringLiteral("nro_fac = 5"));
    EXPECT_FALSE(save(Win::frm_busq_venta, DocType::Factura, 999'999'999'999LL));
    QSqlDatabase other =
        Db::openFile(Db::pathOf(QStringLiteral("daz")), QStringLiteral("daz_other_pc"), QStringLiteral("daz"));
    EXPECT_EQ(Numbering::propose(other, row(Win::frm_busq_venta), DocType::Factura).number, 5);
    other = {};
    Db::close(QStringLiteral("daz_other_pc"));
}

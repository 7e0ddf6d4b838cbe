// The bills-of-exchange portfolio: listings, the state edit, the letter laid out at
// the stored positions and the rows of the due-date notice.
#include "support/installation_folder.h"

#include "data/db.h"
#include "receivables/bills.h"
#include "receivables/bills_fixture.h"

#include <QSettings>
#include <QSqlQuery>

namespace {

// Calls the Bills functions directly on the database, with no window between, and checks both what
// they return and what they leave in the tables. The fixture's four bills go in after the base
// class has prepared the installation and the user is logged in. Listings come back as rows of
// text, which the tests cut down to bill numbers or pass on to the sum and the due-date notice.
// The notice is checked by reading its scratch table impres2 back in order.
class BillsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // The fixture empties clientes but only adds to credito, so the expected listings hold
        // only if credito has no bills of its own at this point.
        addBillFixture(daz());
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QStringList ids(const Bills::Rows& rows)
    {
        QStringList out;
        // value() gives an empty text for a row that is too short, so a malformed row shows up as
        // a failed comparison instead of stopping the run.
        for (const QStringList& r : rows) out << r.value(Bills::kIdCred);
        return out;
    }
    static QList<QStringList> noticeRows()
    {
        // The columns are named with digits and need the double quotes, without which SQL would
        // return the numbers themselves. Column "1" is read last, so it ends each expected row.
        QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT \"3\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", \"11\", "
                                                     "\"12\", \"13\", \"14\", \"15\", \"16\", \"1\" FROM impres2 "
                                                     "ORDER BY rid"));
        QList<QStringList> rows;
        while (q.next()) {
            QStringList row;
            // The bound must match the 14 columns selected above. A null is written out as <null>
            // to keep it apart from an empty text.
            for (int c = 0; c < 14; ++c)
                row << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
            rows << row;
        }
        return rows;
    }
};

}  // namespace

TEST_F(BillsTest, ListingsSelectAndOrderTheirBills)
{
    // On this day bills 1 and 4 are overdue, due 10 January and 1 June. Bill 2 is past its date
    // too but paid, so it is left out. Bill 3 is due in 2027.
    const QDate today(2026, 6, 2);
    struct Case {
        const char* name;
        Bills::Rows rows;
        QStringList ids;
    };
    // The lists run when the array is built, all against the untouched fixture. DueSoon also
    // returns the overdue bills, ordered by due date. Bill 4 has no client name, so an empty
    // client search misses it, and a typed % matches only a real percent sign.
    const Case cases[] = {
        {"pendientes, nuevos primero", Bills::pendingNewestFirst(daz()), {"4", "3", "1"}},
        {"documento 10", Bills::byDocument(daz(), 10), {"2", "1"}},
        {"documento sin letras", Bills::byDocument(daz(), 99), {}},
        {"cliente por prefijo", Bills::byClient(daz(), QStringLiteral("ana")), {"1", "2"}},
        {"cliente vacio: los que tienen nombre", Bills::byClient(daz(), {}), {"1", "2", "3"}},
        {"comodin escrito literal", Bills::byClient(daz(), QStringLiteral("%")), {}},
        {"vencidas", Bills::filtered(daz(), Bills::Filter::Overdue, today), {"1", "4"}},
        {"proximos a vencerse", Bills::filtered(daz(), Bills::Filter::DueSoon, today), {"1", "4", "3"}},
        {"todos", Bills::filtered(daz(), Bills::Filter::All, today), {"1", "2", "3", "4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(c.rows), c.ids) << c.name;

    // The document's bills come latest first, so index 1 is bill 1. Its row fixes the column order
    // that the other code reads by position.
    const Bills::Rows doc = Bills::byDocument(daz(), 10);
    EXPECT_EQ(doc[1], (QStringList{"1", "001-10", "10/01/2026", "Soles", "150", "450", "CARTERA", "U1", "BCP",
                                   "01/12/2025", "Lima", "20260110", "", "Pendiente", "10", "ANA PEREZ", "F", "1"}));
    // The sum takes the figures as they are, whatever the currency: 150 soles + 1250.5 dollars =
    // 1400.5.
    EXPECT_EQ(Bills::amountSum(doc), QStringLiteral("1400.5"));
    EXPECT_EQ(Bills::dayText(today), QStringLiteral("02 - 06 - 2026"));
}

TEST_F(BillsTest, SavingWritesOnlyTheStateThePaymentAndTheBanksNumber)
{
    // The state is free text and need not be one the fixture uses. Bank and amount are read back
    // below to show that the update leaves them alone.
    const Outcome saved =
        Bills::saveState(daz(), 3, QStringLiteral("OTRO ESTADO"), QStringLiteral("Pagado"), QStringLiteral("N-77"));
    EXPECT_TRUE(saved.ok);
    EXPECT_EQ(saved.texts(), QStringList{"LOS DATOS HAN SIDO GRABADOS"});
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT estado, estpago, numunico, banco, monto FROM credito "
                                                 "WHERE id_cred = 3"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("OTRO ESTADO"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Pagado"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("N-77"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("OTROS"));
    EXPECT_EQ(q.value(4).toDouble(), 200.0);

    // No bill has number 42, so the save must report failure and not pass as an update that
    // touched no rows.
    const Outcome missing = Bills::saveState(daz(), 42, QStringLiteral("CARTERA"), QStringLiteral("Pendiente"), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.texts(), QStringList{"SELECCIONE UNA LETRA DE LA LISTA"});
}

TEST_F(BillsTest, TheLetterPlacesEachFieldAtItsFirstStoredPosition)
{
    // The stored position is moved first and a second 'banco' row added after it. The letter must
    // use 4321, 5678 and ignore the later 1, 1.
    Db::exec(daz(),
             QStringLiteral("UPDATE impres_param SET numx = 4321, numy = 5678 WHERE tipo = 2 AND comen = 'banco'"));
    Db::exec(daz(), QStringLiteral("INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (2, 'banco', 1, 1)"));
    const Bills::Letter l = Bills::letter(daz(), 2, QStringLiteral("COMERCIAL EL SOL"));
    // Stops here on a refusal, since first() and last() below need a list that is not empty.
    ASSERT_TRUE(l.ok) << l.texts().join(u'|').toStdString();
    QStringList printed;
    for (const Bills::PlacedText& t : l.placed) printed << t.key + u'=' + t.text;
    // The name passed in goes under 'cliente', while the bill's own client goes under 'giradoa'.
    // Lugargiro is the district of the bill, Lima, and distrito that of the client, Lince. The
    // order of the fields is checked as well.
    EXPECT_EQ(printed, (QStringList{"nroletra= 2", "rgirador= 001-10", "lugargiro= Lima", "fgiro=01/12/2025",
                                    "fvenci=10/02/2026", "importe=US$ 1250.5", "cliente=COMERCIAL EL SOL",
                                    "enletras=SON :    MIL DOSCIENTOS CINCUENTA  Y  50/100    DOLARES AMERICANOS",
                                    "giradoa=ANA PEREZ", "RUC=10101", "direccion=Jr. Uno 1", "distrito=Lince",
                                    "telefono=555", "banco=CONTINENTAL"}));
    EXPECT_EQ(l.placed.last(), (Bills::PlacedText{"banco", 4321, 5678, "CONTINENTAL"}));
    EXPECT_EQ(l.placed.first(), (Bills::PlacedText{"nroletra", 1000, 800, " 2"}));

    // Index 5 is the amount. Euros have no sign of their own here, so the currency's name stands
    // right before the figure.
    EXPECT_EQ(Bills::letter(daz(), 4, {}).placed[5].text, QStringLiteral("Euros99"));
}

TEST_F(BillsTest, ALetterThatCannotBeCompletedIsRefusedWithNothingLaidOut)
{
    struct Case {
        const char* name;
        const char* setUp;
        qint64 bill;
        const char* message;
    };
    // Each statement spoils one thing the letter needs, and the message must be the only one.
    // Taking away a single position, 'telefono', is enough to refuse the whole letter.
    const Case cases[] = {
        {"importe muy alto", "UPDATE credito SET monto = 100000 WHERE id_cred = 1", 1, "MUY ALTO"},
        {"sin importe", "UPDATE credito SET monto = NULL WHERE id_cred = 1", 1, "NO ES UN NUMERO"},
        {"importe con letras", "UPDATE credito SET monto = '12abc' WHERE id_cred = 1", 1, "NO ES UN NUMERO"},
        {"importe vacio", "UPDATE credito SET monto = '' WHERE id_cred = 1", 1, "NO ES UN NUMERO"},
        {"sin cliente", "UPDATE credito SET id_cliente = 7 WHERE id_cred = 1", 1,
         "LA LETRA NRO 1 NO TIENE UN CLIENTE REGISTRADO"},
        {"sin posicion", "DELETE FROM impres_param WHERE tipo = 2 AND comen = 'telefono'", 1,
         "FALTA LA POSICION DE IMPRESION 'telefono' DE LA LETRA"},
        {"letra borrada", "DELETE FROM credito WHERE id_cred = 1", 1, "SELECCIONE UNA LETRA DE LA LISTA"},
    };
    for (const Case& c : cases) {
        // A text kept in the amount's column is a file's: a server's number column holds
        // numbers only.
        if (Db::server().isSet() && QByteArray(c.setUp).contains("monto = '")) continue;
        // The spoiling statement and the letter share this connection, so the letter sees the
        // change although it is not committed.
        Transaction t(daz());
        Db::exec(daz(), QString::fromLatin1(c.setUp));
        const Bills::Letter l = Bills::letter(daz(), c.bill, {});
        EXPECT_FALSE(l.ok) << c.name;
        EXPECT_EQ(l.messages, QStringList{QString::fromLatin1(c.message)}) << c.name;
        EXPECT_TRUE(l.placed.isEmpty()) << c.name;
    }  // rolled back: each case starts from the fixture
}

TEST_F(BillsTest, TheNoticeWritesEveryListedBillWithItsOwnClientAndInvoice)
{
    // A row left by another report must be gone afterwards, as the four expected rows are the
    // whole table.
    Db::exec(daz(), QStringLiteral("INSERT INTO impres2 (\"1\") VALUES ('de otro reporte')"));
    // Headers of the sales window (two-letter codes) and the order window (one-letter).
    Db::exec(daz(), QStringLiteral("INSERT INTO doc_venta (nro_doc, tipo_doc, vendedor, ventana) VALUES "
                                   "(10, 'FA', 'PEPE', 'frm_busq_venta'), (11, 'F', 'RITA', 'frm_busq_orden'), "
                                   "(11, 'BO', 'NADIE', 'frm_busq_venta')"));
    const Bills::Rows listed = Bills::filtered(daz(), Bills::Filter::All, QDate(2026, 6, 2));
    // The last argument is an index into the listed rows, counted from 0, so 2 is bill 3. Only
    // that bill's invoice has to exist: bill 4 has none and is still written, with a null seller.
    const Outcome o = Bills::writeNotice(daz(), listed, 2);
    EXPECT_TRUE(o.ok);
    // Type F finds headers stored as F or FA but not BO, hence RITA and not NADIE for document 11.
    // The name comes from the bill and the rest from the client's record, so bill 4 has no name
    // but does have a RUC. A missing district leaves the dash at the end of the address.
    const QList<QStringList> expected = {
        {"150", "F", "001-10", "10/01/2026", "Soles", "U1", "1", "CARTERA", "ANA PEREZ", "10101", "Jr. Uno 1 - Lince",
         "555", "PEPE", "<null>"},
        {"1250.5", "F", "001-10", "10/02/2026", "Dolares", "<null>", "2", "CARTERA", "ANA PEREZ", "10101",
         "Jr. Uno 1 - Lince", "555", "PEPE", "<null>"},
        {"200", "F", "001-11", "05/03/2027", "Soles", "<null>", "3", "X ACEPTAR", "LUIS DIAZ", "20202", "Av. Dos 2 - ",
         "<null>", "RITA", "<null>"},
        {"99", "F", "001-12", "01/06/2026", "Euros", "<null>", "4", "CARTERA", "<null>", "20202", "Av. Dos 2 - ",
         "<null>", "<null>", "<null>"},
    };
    EXPECT_EQ(noticeRows(), expected);

    // The selected bill's invoice is missing: the message, and the scratch rows stay.
    const Outcome refused = Bills::writeNotice(daz(), listed, 3);
    EXPECT_EQ(refused.messages, QStringList{"no existe la Factura nro : 12 , debe crearla"});
    EXPECT_EQ(noticeRows(), expected);
    EXPECT_EQ(Bills::writeNotice(daz(), listed, -1).messages, QStringList{"SELECCIONE UNA LETRA DE LA LISTA"});
}

TEST_F(BillsTest, TheDrawersNameIsAnInstallationSetting)
{
    // Without the setting the name is empty, and this first call must not fix that answer for the
    // one after the file is written.
    EXPECT_EQ(Bills::drawerName(folder()), QString());
    {
        // The inner block ends the life of the QSettings object, which writes the file out before
        // the name is read again.
        QSettings ini(folder() + QStringLiteral("/instalacion.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("nombre_girador"), QStringLiteral("COMERCIAL EL SOL"));
    }
    EXPECT_EQ(Bills::drawerName(folder()), QStringLiteral("COMERCIAL EL SOL"));
}

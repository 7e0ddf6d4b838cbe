// The client record on its own: numbering, names, changes by number, searches, and
// deletions refused while the business still refers to the client.
#include "support/installation_folder.h"

#include "data/db.h"
#include "partners/clients.h"

namespace {

// Runs the client functions on an installation folder with ADMIN logged in, and reads the table
// directly to check what they stored.
class ClientsTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
    // Inserts straight into the table, past the numbering and name checks of Clients::add, so a
    // test can choose the number. The other columns, such as the phone, are not filled in.
    static void client(qint64 id, const QString& name)
    {
        Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (?, ?)"), {id, name});
    }
    // The values after the name are phone, address, tax number and district, as the stored columns
    // in the numbering test show.
    static Clients::Fields named(const QString& name)
    {
        return {name, QStringLiteral("555"), QStringLiteral("Jr. Lima 1"), QStringLiteral("2010"),
                QStringLiteral("Ate")};
    }
};

// Column 1 of a listing row is the client's name.
QStringList names(const Clients::Listing& l)
{
    QStringList out;
    for (const QVariantList& r : l.rows) out << r[1].toString();
    return out;
}

}  // namespace

TEST_F(ClientsTest, NewClientsTakeTheNextNumberBeyondSixteenBits)
{
    // The next number is one above the highest in use: after 1, 2 and 7 comes 8, and the gap from
    // 3 to 6 stays open. 32768 is the first number a signed 16-bit integer cannot hold.
    const struct {
        std::vector<qint64> existing;
        qint64 expected;
    } cases[] = {{{}, 1}, {{1, 2, 7}, 8}, {{40}, 41}, {{32767}, 32768}};
    for (const auto& c : cases) {
        // Clearing the table makes each case count from its own rows alone.
        Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
        for (qint64 id : c.existing) client(id, QStringLiteral("C%1").arg(id));
        const Clients::AddOutcome first = Clients::add(named(QStringLiteral("NUEVO")));
        ASSERT_TRUE(first.ok);
        EXPECT_EQ(first.id, c.expected);
        EXPECT_EQ(first.texts(), QStringList{QStringLiteral("El cliente ha sido grabado")});
        // A different name is needed, since a repeated one would be refused.
        EXPECT_EQ(Clients::add(named(QStringLiteral("OTRO"))).id, c.expected + 1);
    }
    // The rows of the last case are still there, so 32768 is its NUEVO. Joining with || gives NULL
    // if one column is NULL, so a single missing field fails the comparison.
    EXPECT_EQ(one(QStringLiteral("SELECT CLIFONO || '|' || CLIDIRE || '|' || CLIRUC || '|' || clidifa FROM clientes"
                                 " WHERE id_cliente = 32768"))
                  .toString(),
              QStringLiteral("555|Jr. Lima 1|2010|Ate"));
}

TEST_F(ClientsTest, NamesAreUniqueIgnoringCaseAndAnEmptyNameIsOneBlank)
{
    ASSERT_TRUE(Clients::add(named(QStringLiteral("O'Brien S.A."))).ok);
    // Only the letter case differs, and the apostrophe has to pass through as plain text.
    const Clients::AddOutcome again = Clients::add(named(QStringLiteral("o'brien s.a.")));
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.texts(), QStringList{QStringLiteral("El cliente ya existe")});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 1);

    const Clients::AddOutcome blank = Clients::add(named(QString()));
    ASSERT_TRUE(blank.ok);
    EXPECT_EQ(one(QStringLiteral("SELECT nombre FROM clientes WHERE id_cliente = ?"), {blank.id}).toString(),
              QStringLiteral(" "));
    // Every row carries an address and a discount for the pick lists.
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM clientes WHERE CLIDIRE IS NULL OR CLIPDES IS NULL")).toInt(), 0);
}

TEST_F(ClientsTest, AChangeRewritesTheClientOfItsNumberOnly)
{
    client(1, QStringLiteral("ANA"));
    client(2, QStringLiteral("LUIS"));
    // Renamed to the name another client has: that other client is left alone.
    ASSERT_TRUE(Clients::update(1, named(QStringLiteral("LUIS"))).ok);
    // The inner query fixes the order of the names. IFNULL keeps client 2 in the result: its phone
    // is NULL, and group_concat skips NULL values.
    EXPECT_EQ(one(QStringLiteral("SELECT group_concat(nombre || ':' || IFNULL(CLIFONO, '-'), ',') FROM"
                                 " (SELECT * FROM clientes ORDER BY id_cliente)"))
                  .toString(),
              QStringLiteral("LUIS:555,LUIS:-"));
    const Outcome gone = Clients::update(9, named(QStringLiteral("X")));
    EXPECT_EQ(gone.texts(), QStringList{QStringLiteral("El cliente no existe")});
}

TEST_F(ClientsTest, SearchFindsThePieceAnywhereAndTheListHasTheDistrict)
{
    // Two of the names hold % and _, which are wildcards in a LIKE pattern.
    for (const char* n : {"Maria Lopez", "LOPEZ HNOS", "Ana", "Gomez_Lopez", "100% Lopez"})
        Clients::add(named(QString::fromUtf8(n)));
    EXPECT_EQ(names(Clients::search(QStringLiteral("lopez"))),
              (QStringList{QStringLiteral("100% Lopez"), QStringLiteral("Gomez_Lopez"), QStringLiteral("LOPEZ HNOS"),
                           QStringLiteral("Maria Lopez")}));
    // The typed % stands for itself: as a wildcard it would have brought back all five clients.
    EXPECT_EQ(names(Clients::search(QStringLiteral("%"))), QStringList{QStringLiteral("100% Lopez")});
    // An empty search text narrows nothing.
    EXPECT_EQ(Clients::search(QString()).rows.size(), 5);
    EXPECT_EQ(Clients::search(QString()).columns.size(), 5);
    EXPECT_EQ(Clients::listAll().columns.last(), QStringLiteral("clidifa"));
    EXPECT_EQ(Clients::listAll().rows.first()[1].toString(), QStringLiteral("100% Lopez"));
}

TEST_F(ClientsTest, AClientTheBusinessStillNamesIsNotDeleted)
{
    const QString refused =
        QStringLiteral("No se pudo borrar al cliente, posiblemente tiene datos relacionados, o figure en las facturas");
    const struct {
        const char* table;
        // The kardex row is given the client's number as text, the other tables as an integer;
        // both must block the deletion.
        QVariant id;
    } users[] = {{"doc_venta", 1}, {"doc_gr", 1}, {"credito", 1}, {"kardex", QStringLiteral("1")}};
    client(1, QStringLiteral("ANA"));
    for (const auto& u : users) {
        const QString table = QString::fromLatin1(u.table);
        Db::exec(daz(), QStringLiteral("INSERT INTO %1 (id_cliente) VALUES (?)").arg(table), {u.id});
        const Outcome out = Clients::remove(1, QStringLiteral("el cliente fue eliminado"));
        EXPECT_EQ(out.texts(), QStringList{refused}) << u.table;
        EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 1) << u.table;
        // Removing the reference leaves the next table as the one reason for its refusal, and no
        // reference at all for the deletion at the end.
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM %1").arg(table));
    }
    // A number that belongs to no client gets the same refusal as a client in use.
    EXPECT_EQ(Clients::remove(7, QStringLiteral("x")).texts(), QStringList{refused});
    // With the references gone the same client is deleted, and the text passed in comes back as
    // the success message.
    EXPECT_EQ(Clients::remove(1, QStringLiteral("el cliente fue eliminado")).texts(),
              QStringList{QStringLiteral("el cliente fue eliminado")});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM clientes")).toInt(), 0);
}

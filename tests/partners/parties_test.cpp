// The partners as the pick lists and record editors see them: what a choice hands
// over, the supplier's own number, and the client's cleaned-up boxes.
#include "support/installation_folder.h"

#include "data/db.h"
#include "partners/clients.h"
#include "partners/parties.h"
#include "partners/suppliers.h"
#include "support/query_plans.h"

namespace {

class PartiesTest : public InstallationFolderTest {
protected:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    static QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    static QVariant one(const QString& sql, const QVariantList& params = {}) { return Db::scalar(daz(), sql, params); }
    // Each table of the pick lists holds the same names under the same keys (a product's
    // key is its number after a "P"): two without a name, two pairs that differ only in
    // letter case, and one on its own, stored out of their order.
    static void fillPickLists()
    {
        const struct {
            const char* table;
            const char* key;
            const char* name;
        } tables[] = {{"clientes", "id_cliente", "nombre"},
                      {"proveedores", "id_proveedor", "nombre"},
                      {"vendedores", "id_vendedor", "nombre"},
                      {"articulos", "id_articulo", "articulo"}};
        const std::vector<std::pair<int, QVariant>> rows = {{5, "luis"}, {3, "ANA"},   {9, "ana"},   {7, QVariant()},
                                                            {2, "LUIS"}, {11, QVariant()}, {4, "BETO"}};
        for (const auto& t : tables) {
            Db::exec(daz(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(t.table)));
            for (const auto& [key, name] : rows) {
                const QVariant k = QLatin1String(t.table) == QLatin1String("articulos")
                                       ? QVariant(QStringLiteral("P%1").arg(key, 2, 10, QLatin1Char('0')))
                                       : QVariant(key);
                Db::exec(daz(),
                         QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                             .arg(QLatin1String(t.table), QLatin1String(t.key), QLatin1String(t.name)),
                         {k, name});
            }
        }
    }
    // Every page of a list of `size` rows, one after the other, as "key name".
    template <typename Read>
    static QStringList paged(Read read, int size)
    {
        QStringList out;
        QVariantList end;
        for (int guard = 0; guard < 50; ++guard) {
            const Parties::NamePage page = read(end, size);
            for (const auto& [key, name] : page.rows) out << key + u' ' + name;
            end = page.end;
            if (int(page.rows.size()) < size) break;
        }
        return out;
    }
    static QStringList supplierBoxes(const QString& name)
    {
        QStringList boxes;
        for (int b = 0; b < Suppliers::Card::kBoxes; ++b) boxes << QStringLiteral("v%1").arg(b);
        boxes[0] = name;
        boxes[int(Suppliers::Card::columns().indexOf(QStringLiteral("PROPDES")))] = QStringLiteral("2.5");
        return boxes;
    }
};

}  // namespace

TEST_F(PartiesTest, AChoiceHandsTheFirstExactMatchWithEmptyTextForEmptyColumns)
{
    Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
    Db::exec(daz(),
             QStringLiteral("INSERT INTO clientes (id_cliente, nombre, CLIDIRE, CLIFONO, CLIFAX, CLIRUC, CLIPDES)"
                            " VALUES (4, 'ANA', 'Jr. Uno', '555', '556', '20100', 5),"
                            " (9, 'ANA', 'Jr. Dos', '1', '2', '3', 0), (12, 'LUIS', '', NULL, NULL, NULL, 0)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO proveedores (nombre, direccion, telefono, ruc) VALUES"
                                   " ('ACME', NULL, NULL, NULL)"));
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (3, 'PEPE')"));
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PV, marca) VALUES"
                                   " ('P1', 'O''HIGGINS CAFE', 12.5, 'NES')"));

    const std::optional<PartyPick> ana = Parties::find(PartyKind::Customer, QStringLiteral("ANA"));
    ASSERT_TRUE(ana);
    EXPECT_EQ(QStringList({ana->id, ana->direccion, ana->telefono, ana->fax, ana->ruc, ana->descuento}),
              QStringList({"4", "Jr. Uno", "555", "556", "20100", "5"}));
    const std::optional<PartyPick> luis = Parties::find(PartyKind::Customer, QStringLiteral("LUIS"));
    ASSERT_TRUE(luis);
    EXPECT_EQ(QStringList({luis->telefono, luis->fax, luis->ruc}), QStringList({"", "", ""}));
    for (const QString& typed : {QStringLiteral("ana"), QStringLiteral("ANA "), QString()})
        EXPECT_FALSE(Parties::find(PartyKind::Customer, typed)) << typed.toStdString();

    const auto acme = Parties::find(PartyKind::Supplier, QStringLiteral("ACME"));
    ASSERT_TRUE(acme);
    EXPECT_EQ(QStringList({acme->direccion, acme->telefono, acme->ruc}), QStringList({"", "", ""}));
    EXPECT_EQ(Parties::find(PartyKind::Seller, QStringLiteral("PEPE"))->id, QStringLiteral("3"));
    // Products compare as the database does: letter case ignored, quotes are plain text.
    const auto cafe = Parties::find(PartyKind::Product, QStringLiteral("o'higgins cafe"));
    ASSERT_TRUE(cafe);
    EXPECT_EQ(QStringList({cafe->nombre, cafe->id, cafe->precio, cafe->marca}),
              QStringList({"O'HIGGINS CAFE", "P1", "12.5", "NES"}));
    EXPECT_EQ(Parties::names(PartyKind::Customer), QStringList({"ANA", "ANA", "LUIS"}));
}

TEST_F(PartiesTest, ANewSupplierGetsItsOwnNumber)
{
    Db::exec(daz(), QStringLiteral("DELETE FROM proveedores"));
    Db::exec(daz(), QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (500, 'X')"));
    const Parties::SaveOutcome first = Suppliers::Card::add(supplierBoxes(QStringLiteral("UNO")));
    const Parties::SaveOutcome second = Suppliers::Card::add(supplierBoxes(QStringLiteral("DOS")));
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_NE(first.id, second.id);
    for (const auto* o : {&first, &second})
        EXPECT_EQ(
            one(QStringLiteral("SELECT id_cliente FROM proveedores WHERE id_proveedor = ?"), {o->id}).toLongLong(),
            o->id);
    const auto dos = Parties::find(PartyKind::Supplier, QStringLiteral("DOS"));
    ASSERT_TRUE(dos);
    EXPECT_EQ(dos->id, QString::number(second.id));
    // The card's address, phone and tax number reach the pick list.
    EXPECT_EQ(QStringList({dos->direccion, dos->telefono, dos->ruc}), QStringList({"v2", "v5", "v9"}));
    EXPECT_EQ(Suppliers::Card::read(first.id), supplierBoxes(QStringLiteral("UNO")));

    // An empty discount is stored as 0, and the record reads back as it was shown.
    QStringList edited = supplierBoxes(QStringLiteral("UNO"));
    edited[17] = QString();
    ASSERT_TRUE(Suppliers::Card::update(first.id, edited).ok);
    EXPECT_EQ(one(QStringLiteral("SELECT PROPDES FROM proveedores WHERE id_proveedor = ?"), {first.id}).toDouble(), 0);
    EXPECT_EQ(Suppliers::Card::read(first.id)[17], QStringLiteral("0"));

    // A discount that is no number is refused whole, on a new card and on a saved one.
    QStringList wrong = supplierBoxes(QStringLiteral("TRES"));
    wrong[17] = QStringLiteral("5 soles");
    const qint64 suppliers = one(QStringLiteral("SELECT count(*) FROM proveedores")).toLongLong();
    EXPECT_EQ(Suppliers::Card::add(wrong).messages, QStringList{Suppliers::Card::msgDiscountNotNumber()});
    EXPECT_EQ(one(QStringLiteral("SELECT count(*) FROM proveedores")).toLongLong(), suppliers);
    EXPECT_EQ(Suppliers::Card::update(first.id, wrong).messages, QStringList{Suppliers::Card::msgDiscountNotNumber()});
    EXPECT_EQ(Suppliers::Card::read(first.id)[0], QStringLiteral("UNO"));
}

TEST_F(PartiesTest, ClientBoxesAreCleanedUpAsNumbers)
{
    const struct {
        QString dni, line, sold, balance;
        QStringList expected;  // dni, line, sold, balance as saved
    } cases[] = {
        {"00123", "1000", "250", "750", {"123", "1000", "250", "750"}},
        {"", "", "", "", {"0", "0", "0", "0"}},
        {"12a", "1000 soles", "250", "9", {"12", "1000", "250", "750"}},
        {"x", "2.50", "0.5", "", {"0", "2.5", "0.5", "2"}},
    };
    for (const auto& c : cases) {
        QStringList boxes(Clients::Card::kBoxes);
        boxes[12] = c.dni;
        boxes[13] = c.line;
        boxes[14] = c.sold;
        boxes[15] = c.balance;
        EXPECT_EQ(Clients::Card::cleaned(boxes).mid(12, 4), c.expected) << c.line.toStdString();
    }
}

TEST_F(PartiesTest, ClientsAreNumberedAndNamesAreChecked)
{
    Db::exec(daz(), QStringLiteral("DELETE FROM clientes"));
    QStringList boxes(Clients::Card::kBoxes);
    EXPECT_EQ(Clients::Card::add(boxes).texts(), QStringList{QStringLiteral("debe escribir el nombre del cliente")});
    boxes[0] = QStringLiteral("ROSA");
    boxes[1] = QStringLiteral("2010");
    const Parties::SaveOutcome added = Clients::Card::add(boxes);
    ASSERT_TRUE(added.ok);
    EXPECT_EQ(added.id, 1);
    EXPECT_EQ(Clients::Card::add(boxes).texts(), QStringList{QStringLiteral("EL CLIENTE YA EXISTE")});
    EXPECT_EQ(Clients::Card::read(1).mid(0, 2), QStringList({"ROSA", "2010"}));
    EXPECT_EQ(one(QStringLiteral("SELECT CLIRUC || '|' || CLIDNI || '|' || CLISALDO FROM clientes")).toString(),
              QStringLiteral("2010|0|0"));
    EXPECT_EQ(Clients::Card::idsByName(QStringLiteral("RO")), QList<qint64>{1});
    EXPECT_TRUE(Clients::Card::idsByName(QStringLiteral("X")).isEmpty());
}

// The pick lists read a page at a time after the last row shown: every page size lists
// each row once, by name (letter case aside) and then by key with the rows without a
// name first, or by key; what the user types narrows them to the names that begin with it.
TEST_F(PartiesTest, PickListsPageByNameThenKeyAndByKey)
{
    fillPickLists();
    const struct {
        PartyKind kind;
        bool keyedByName;  // a view's keyed list goes by name
    } kinds[] = {{PartyKind::Customer, false},
                 {PartyKind::Supplier, false},
                 {PartyKind::Seller, false},
                 {PartyKind::Product, true}};
    const QStringList byName = {"7 ", "11 ", "3 ANA", "9 ana", "4 BETO", "2 LUIS", "5 luis"};
    const QStringList byKey = {"2 LUIS", "3 ANA", "4 BETO", "5 luis", "7 ", "9 ana", "11 "};
    const auto asProducts = [](const QStringList& rows) {
        QStringList out;
        for (const QString& r : rows) {
            const int blank = int(r.indexOf(u' '));
            out << QStringLiteral("P%1").arg(r.left(blank).toInt(), 2, 10, QLatin1Char('0')) + r.mid(blank);
        }
        return out;
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.kind));
        const bool product = k.kind == PartyKind::Product;
        const auto expect = [&](const QStringList& rows) { return product ? asProducts(rows) : rows; };
        for (int size : {1, 2, 3, 200}) {
            SCOPED_TRACE(size);
            const auto names = [&](const QString& typed) {
                return paged([&](const QVariantList& end, int n) { return Parties::names(k.kind, typed, end, n); },
                             size);
            };
            const auto keyed = [&](const QString& typed) {
                return paged([&](const QVariantList& end, int n) { return Parties::keyedNames(k.kind, typed, end, n); },
                             size);
            };
            EXPECT_EQ(names(QString()), expect(byName));
            EXPECT_EQ(keyed(QString()), expect(k.keyedByName ? byName : byKey));
            EXPECT_EQ(names(QStringLiteral("lu")), expect({"2 LUIS", "5 luis"}));
            EXPECT_EQ(keyed(QStringLiteral("A")), expect({"3 ANA", "9 ana"}));
        }
    }
}

// Every page of every pick list is read on an index, in the list's order, wherever it
// starts: no table read whole, no sort of its rows.
TEST_F(PartiesTest, PickListPagesReadOnTheirIndexes)
{
    if (!Db::sqliteHandle(daz())) GTEST_SKIP() << "the plans are SQLite's";
    fillPickLists();
    for (PartyKind kind : {PartyKind::Customer, PartyKind::Supplier, PartyKind::Seller, PartyKind::Product}) {
        SCOPED_TRACE(int(kind));
        const bool product = kind == PartyKind::Product;
        const QVariant key = product ? QVariant(QStringLiteral("P03")) : QVariant(3);
        const QStringList byName = plansOf(daz(), [&] {
            for (const QVariantList& after :
                 {QVariantList(), QVariantList{QVariant(), key}, QVariantList{QStringLiteral("ANA"), key}}) {
                Parties::names(kind, QString(), after, 3);
                Parties::names(kind, QStringLiteral("an"), after.value(0).isNull() ? QVariantList() : after, 3);
            }
        });
        // The first page and the one after a nameless row read the nameless rows, then
        // the named ones.
        ASSERT_EQ(byName.size(), 2 + 1 + 2 + 1 + 1 + 1) << byName.join(u'\n').toStdString();
        for (const QString& plan : byName) {
            // From the start of the names' index, or from a name on.
            EXPECT_TRUE(plan.startsWith("SEARCH ") || plan.contains(" USING COVERING INDEX ")) << plan.toStdString();
            EXPECT_TRUE(plan.contains(product ? "INDEX articulos_nombre" : "_nombre")) << plan.toStdString();
            EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
        }
        if (product) continue;  // its keyed list is the list by name
        const QStringList byKey = plansOf(daz(), [&] {
            for (const QVariantList& after : {QVariantList(), QVariantList{key}})
                Parties::keyedNames(kind, QString(), after, 3);
        });
        ASSERT_EQ(byKey.size(), 2) << byKey.join(u'\n').toStdString();
        // The first page reads the table from its first key on; the next ones from their key.
        EXPECT_TRUE(byKey[0].startsWith("SCAN ")) << byKey[0].toStdString();
        EXPECT_TRUE(byKey[1].contains("USING INTEGER PRIMARY KEY (rowid>?)")) << byKey[1].toStdString();
        for (const QString& plan : byKey) EXPECT_FALSE(plan.contains("TEMP B-TREE")) << plan.toStdString();
    }
}

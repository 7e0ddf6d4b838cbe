// The partners as the pick lists and record editors see them: what a choice hands
// over, the supplier's own number, and the client's cleaned-up boxes.
#include "support/installation_folder.h"

#include "data/db.h"
#include "partners/clients.h"
#include "partners/parties.h"
#include "partners/suppliers.h"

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

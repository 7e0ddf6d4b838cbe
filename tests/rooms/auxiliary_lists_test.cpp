// The two auxiliary list windows: Form1 deletes its product group and the report
// staging rows only after asking, in one transaction; frmeventos sorts its list.
#include "support/fixture.h"

#include "data/db.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "rooms/computer_products_window.h"
#include "rooms/campaign_actions_window.h"

#include <QTableWidget>

namespace {

// Adds a logged-in user and short handles on the two databases these windows touch: daz holds
// articulos, almacen and acciones, red1 holds historico1. The handles are looked up again at each
// call, so the fixture itself stores no connection.
class AuxiliaryListsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so it has to be called by hand; the login
        // comes after it and each test body starts with a user in place.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
    int count(QSqlDatabase db, const char* sql) { return Db::scalar(db, QString::fromLatin1(sql)).toInt(); }
};

}  // namespace

TEST_F(AuxiliaryListsTest, Form1DeletesTheGroupAndTheStagingRowsOnlyWhenTheUserSaysYes)
{
    // C1 and C2 write the group in different case and both must count as Computadoras; O1 is the
    // bystander that has to survive with its stock row. C1 gets no purchase price while C2 gets 0,
    // the two values the price check below tells apart.
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO articulos (id_articulo, grupo, articulo) VALUES ('C1', 'Computadoras', 'PC'), ('C2', 'COMPUTADORAS', 'LAPTOP'),
    ('O1', 'Otros', 'SILLA');
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('C1', '1', '1', 3), ('O1', '1', '1', 5);
UPDATE articulos SET PC = 0 WHERE id_articulo = 'C2';
)sql"));
    Db::exec(red1(), QStringLiteral("INSERT INTO historico1 (maquina, costo) VALUES ('101', 40), ('102', 60)"));
    // The grids are read straight after this call with no reload between, so the rows above have
    // to be in place first.
    auto* w = Forms::get<ComputerProductsWindow>(Win::Form1);
    auto* grid = w->control<QTableWidget>(QStringLiteral("DBGrid1"));
    EXPECT_EQ(grid->rowCount(), 2);
    // The heading row counts here: two products and one heading make 3, while the QTableWidget
    // above counts data rows alone.
    EXPECT_EQ(w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"))->Rows(), 3);
    // Both grids are headed in Spanish over the products' stored columns, in their order.
    const QStringList headings{"Código",     "Artículo", "Grupo",       "Subgrupo", "Descripción",
                               "Marca",      "Modelo",   "P. Compra",   "P. Venta", "P. Venta unid.",
                               "Stock mín.", "Mostrar",  "Medida venta"};
    auto* flex = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    // Fatal on a mismatch, because the loop dereferences a header item for each column and Qt
    // returns null for one that does not exist.
    ASSERT_EQ(grid->columnCount(), headings.size());
    for (int c = 0; c < headings.size(); ++c) {
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), headings[c]) << c;
        // The flex grid has an extra leading column and keeps its headings in row 0. Table column
        // c is therefore flex column c + 1, and flex row r is table row r - 1 in the loop further
        // down.
        EXPECT_EQ(flex->TextMatrix(0, c + 1), headings[c]) << c;
    }
    // A product without a purchase price shows it empty, on the server too (whose driver
    // hands an empty number over as a typed null that would read "0"); a price of 0 shows 0.
    const int pc = headings.indexOf(QStringLiteral("P. Compra"));
    for (int r = 1; r < flex->Rows(); ++r) {
        const QString id = flex->TextMatrix(r, 1);
        SCOPED_TRACE(id.toStdString());
        const QString expected = id == QLatin1String("C2") ? QStringLiteral("0") : QString();
        EXPECT_EQ(flex->TextMatrix(r, pc + 1), expected);
        ASSERT_EQ(grid->item(r - 1, 0)->text(), id);
        // QTableWidget returns null for a cell that never received an item, which counts as empty
        // text here.
        EXPECT_EQ(grid->item(r - 1, pc) ? grid->item(r - 1, pc)->text() : QString(), expected);
    }

    const QString question = QStringLiteral(
        "Se eliminaran todos los productos del grupo Computadoras con su stock, y todas las filas de la tabla "
        "historico1.\nDesea continuar?");
    // The answer must be set before press(), which runs the handler and its question.
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(), QStringList{question});
    // The mask tests one flag whatever other buttons are set: the second button is the default, so
    // a bare Enter does not take the first.
    EXPECT_EQ(messages->shown().back().buttons & Msg::DefaultButton2, Msg::DefaultButton2);
    EXPECT_EQ(count(daz(), "SELECT count(*) FROM articulos"), 3);
    EXPECT_EQ(count(red1(), "SELECT count(*) FROM historico1"), 2);

    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts(),
              (QStringList{question, QStringLiteral("Se eliminaron 2 productos del grupo Computadoras y 2 filas de "
                                                    "historico1")}));
    // Of three products the two in the group go and O1 stays; of two stock rows C1's goes and O1's
    // stays.
    EXPECT_EQ(count(daz(), "SELECT count(*) FROM articulos"), 1);
    EXPECT_EQ(count(daz(), "SELECT count(*) FROM almacen"), 1);
    EXPECT_EQ(count(red1(), "SELECT count(*) FROM historico1"), 0);
    EXPECT_EQ(grid->rowCount(), 0);

    // A failure in either database keeps both as they were.
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, grupo) VALUES ('C3', 'Computadoras')"));
    Db::exec(red1(), QStringLiteral("INSERT INTO historico1 (maquina) VALUES ('101')"));
    // The trigger makes a delete on historico1 fail in red1, while C3 sits in daz. C3 still being
    // there afterwards shows that the failure in one database also holds back the other.
    Db::exec(red1(), QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON historico1 BEGIN SELECT RAISE(ABORT, "
                                    "'bloqueado'); END"));
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command1"));
    EXPECT_EQ(messages->texts().last(),
              QStringLiteral("No se pudo guardar la eliminacion del grupo Computadoras: "
                             "fallo la base de datos (tabla historico1). No se guardo nada."));
    EXPECT_EQ(count(daz(), "SELECT count(*) FROM articulos WHERE id_articulo = 'C3'"), 1);
    EXPECT_EQ(count(red1(), "SELECT count(*) FROM historico1"), 1);
}

TEST_F(AuxiliaryListsTest, TheActionListSortsByTheColumnDoubleClicked)
{
    // The values separate the sort rules: by character code "Visitar" would come before "enviar",
    // since capitals precede small letters, and as text 9 would come after 100.
    Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO acciones (accion, descripcion, prioridad) VALUES ('llamar', 'cliente A', 10), ('Visitar', 'cliente B', 9),
    ('enviar', 'cliente C', 100);
)sql"));
    auto* w = Forms::get<CampaignActionsWindow>(Win::frmeventos);
    auto* flex = w->control<FlexGrid>(QStringLiteral("MSFlexGrid1"));
    ASSERT_EQ(flex->Rows(), 4);
    EXPECT_EQ(flex->TextMatrix(0, 2), QStringLiteral("accion"));
    auto column = [flex](int col) {
        QStringList out;
        for (int r = 1; r < flex->Rows(); ++r) out << flex->TextMatrix(r, col);
        return out;
    };
    struct Case {
        int col;
        QStringList sorted;
    };
    const Case cases[] = {
        {2, {QStringLiteral("enviar"), QStringLiteral("llamar"), QStringLiteral("Visitar")}},
        {4, {QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("100")}},
    };
    for (const Case& c : cases) {
        // The handler takes no argument and works from the current cell, so the column has to be
        // chosen here first.
        flex->setCurrentCell(1, c.col);
        // A second double click on the same column must leave the order as it is, not reverse it.
        for (int twice = 0; twice < 2; ++twice) {
            w->MSFlexGrid1_DblClick();
            EXPECT_EQ(column(c.col), c.sorted);
        }
    }
    // Rows move whole.
    EXPECT_EQ(column(2), (QStringList{QStringLiteral("Visitar"), QStringLiteral("llamar"), QStringLiteral("enviar")}));
}

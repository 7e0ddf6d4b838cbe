// Every window says what it is: the grid editors by the table they show (named as the
// entry that opens them), the category editor by what it adds or modifies.
#include "base/state.h"
#include "catalog/category_editor_window.h"
#include "forms/forms.h"
#include "shell/grid_editor.h"
#include "support/fixture.h"

#include <QPushButton>

namespace {

// The login follows the base SetUp, so the tests here begin with ADMIN already logged in on a
// prepared installation.
class CaptionTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
};

}  // namespace

TEST_F(CaptionTest, EveryWindowHasItsCaption)
{
    struct Case {
        const WindowName* window;
        // A pointer to a ProcessState member lets one loop serve both kinds of window: the grid
        // editors take their value from tabla_edicion, the category editor from modo_edicion.
        QString ProcessState::*handOver;
        const char* value;
        const char* caption;
    };
    const Case cases[] = {
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "vendedores", "Empleados"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "proveedores", "Proveedores"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "marcas", "Marcas"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "impresion", "Margenes impresion"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "todoimpresion", "Margenes impresion"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "nro_de_doc", "Cambiar Nro de Doc"},
        {&Win::frm_usuarios3, &ProcessState::tabla_edicion, "tarifas", "Tarifas"},
        {&Win::frm_usuarios, &ProcessState::tabla_edicion, "usuario", "Usuarios"},
        {&Win::frm_usuarios, &ProcessState::tabla_edicion, "local", "Locales"},
        {&Win::frm_usuarios2, &ProcessState::tabla_edicion, "usuario", "Usuarios"},
        {&Win::frm_iniciales, &ProcessState::tabla_edicion, "", "Form2"},
        {&Win::frm_alma3a, &ProcessState::modo_edicion, "1", "Agregar grupo"},
        {&Win::frm_alma3a, &ProcessState::modo_edicion, "2", "Modificar grupo"},
        {&Win::frm_alma3a, &ProcessState::modo_edicion, "3", "Agregar subgrupo"},
        {&Win::frm_alma3a, &ProcessState::modo_edicion, "4", "Modificar subgrupo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window->name()) + " " + c.value);
        // The value is handed over before the window is shown, because a window picks its contents
        // while it loads. With "marcas" in tabla_edicion, frm_usuarios3 comes up as "Marcas".
        g.*(c.handOver) = QString::fromLatin1(c.value);
        Forms::show(*c.window);
        Form* w = Forms::loaded(*c.window);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        // frm_usuarios3 serves several rows in succession. Left open, it would keep the table and
        // caption of its first load, and the "proveedores" row would still find "Empleados".
        Forms::unloadAll();
        messages->clear();
    }
}

TEST_F(CaptionTest, TheCategoryEditorsUnitButtonsSayWhatTheyOpen)
{
    // Mode 3 is the one captioned "Agregar subgrupo". The two unit buttons have the same text,
    // "...", so their tooltips are what tells purchase units from sale units.
    g.modo_edicion = QStringLiteral("3");
    Forms::show(Win::frm_alma3a);
    Form* w = Forms::loaded(Win::frm_alma3a);
    ASSERT_TRUE(w);
    for (const auto& [button, tip] : {std::pair{"Command2", "Medidas de Compra"}, std::pair{"Command3", "Medidas de Venta"}}) {
        auto* b = w->control<QPushButton>(QString::fromLatin1(button));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QStringLiteral("..."));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(tip));
    }
}

TEST_F(CaptionTest, ThePrintPositionsAreHeadedByWhatTheyHold)
{
    // Both values list print positions with the same four columns, so the headings must agree
    // whichever one opened the grid.
    for (const char* table : {"impresion", "todoimpresion"}) {
        SCOPED_TRACE(table);
        g.tabla_edicion = QString::fromLatin1(table);
        auto* w = Forms::get<GridEditor>(Win::frm_usuarios3);
        ASSERT_TRUE(w);
        QStringList headers;
        // headerData gives the heading the user reads, while columnNames gives the database
        // column. "numx" is thus shown as "Posición X", and a change to one list must not leak
        // into the other.
        for (int c = 0; c < w->model()->columnCount(); ++c)
            headers << w->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(headers, QStringList({QStringLiteral("Formato"), QStringLiteral("Campo"),
                                        QStringLiteral("Posición X"), QStringLiteral("Posición Y")}));
        // The columns written are still the table's.
        EXPECT_EQ(w->model()->columnNames(), QStringList({QStringLiteral("tipo"), QStringLiteral("comen"),
                                                          QStringLiteral("numx"), QStringLiteral("numy")}));
        Forms::unloadAll();
    }
}

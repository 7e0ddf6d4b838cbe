// The sales movement window, opened as its business menu opens it: the sales lines at
// opening, the date range and the document number typed and shown, a date that is none
// refused by its box's name, the sort by a double-click, the units column, the print by
// the kind of movement through the scratch table to the report's preview, a failing
// staging said once with nothing printed, and the procedures and buttons no one shows.
#include "base/clock.h"
#include "base/state.h"
#include "forms/dialogs.h"
#include "registers/sales_movements_window.h"
#include "sales_windows_fixture.h"
#include "support/screenshot.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>

namespace {

int shownWidth(int twips) { return FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(twips)); }

class FrmMovTest : public SalesWindowsTest {
protected:
    // Opened as the business menu frmprincip3 opens it.
    SalesMovementsWindow* openFromMenu()
    {
        g.tipo_movimiento.clear();
        EXPECT_TRUE(Forms::press(Win::frmprincip3, "SSCommand30"));
        auto* w = dynamic_cast<SalesMovementsWindow*>(Forms::loaded(Win::frm_mov));
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static QLineEdit* box(SalesMovementsWindow* w, const char* name) { return w->control<QLineEdit>(name); }
    static void click(SalesMovementsWindow* w, const char* name) { w->control<QPushButton>(name)->click(); }
    QStringList impres1()
    {
        QStringList rows;
        QSqlQuery q = Db::exec(db, "SELECT \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\" FROM impres1 ORDER BY rid");
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 7; ++c) row << q.value(c).toString();
            while (!row.isEmpty() && row.last().isEmpty()) row.removeLast();
            rows << row.join(u'|');
        }
        return rows;
    }
};

}  // namespace

TEST_F(FrmMovTest, TheBusinessMenuOpensItOnEverySalesLineWithAMonthOfDates)
{
    SalesMovementsWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(g.tipo_movimiento, "ventas");
    EXPECT_EQ(w->windowTitle(), "Movimientos de Artículos");
    EXPECT_EQ(w->control<QLabel>("Label9")->text(), "Venta de Artículos");
    EXPECT_EQ(box(w, "Text10")->text(), "10/02/2026");
    EXPECT_EQ(box(w, "Text11")->text(), "10/03/2026");
    FlexGrid* grid = w->grid();
    EXPECT_EQ(headers(grid).mid(0, 6),
              (QStringList{"nro_doc", "Fecha venta", "articulo", "cantidad", "precio_unit", "Cliente"}));
    EXPECT_EQ(column(grid, "nro_doc"), (QStringList{"0", "40", "41", "42"}));
    EXPECT_EQ(column(grid, "Fecha venta"), (QStringList{"01/01/2026", "05/03/2026", "28/02/2026", "10/03/2026"}));
    EXPECT_EQ(grid->ColWidth(2), shownWidth(1500));
    EXPECT_EQ(grid->ColWidth(5), shownWidth(1900));
    // The register buttons are made hidden.
    EXPECT_TRUE(w->control<QPushButton>("Command7")->isHidden());
    EXPECT_TRUE(w->control<QPushButton>("Command8")->isHidden());
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(FrmMovTest, DatesAndDocumentNumbersTypedAreListedAndADateThatIsNoneIsRefusedByName)
{
    SalesMovementsWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    FlexGrid* grid = w->grid();
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        bool enter;  // Enter in the start box instead of "&Mostrar"
        QStringList numbers;
        QString message;
    };
    const Case cases[] = {
        {"March up to today", "01/03/2026", "10/03/2026", false, {"40", "42"}, {}},
        {"the fifth of March by Enter", "05/03/2026", "5/3/2026", true, {"40"}, {}},
        {"a start after the end", "10/03/2026", "01/03/2026", false, {}, {}},
        // Refused: the grid keeps what the last list showed.
        {"a word in the start box", "ayer", "10/03/2026", true, {},
         "La fecha inicial \"ayer\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"a day that is none at the end", "01/03/2026", "30/02/2026", false, {},
         "La fecha final \"30/02/2026\" no es una fecha. Escríbala como dd/mm/aaaa."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages->clear();
        const QStringList before = column(grid, "nro_doc");
        box(w, "Text10")->setText(c.start);
        box(w, "Text11")->setText(c.end);
        if (c.enter)
            key(box(w, "Text10"), Qt::Key_Return);
        else
            click(w, "Command1");
        EXPECT_EQ(messages->texts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(column(grid, "nro_doc"), c.message.isEmpty() ? c.numbers : before);
    }
    // After a date list the header row shows the field names.
    box(w, "Text10")->setText("01/03/2026");
    box(w, "Text11")->setText("10/03/2026");
    click(w, "Command1");
    EXPECT_EQ(grid->TextMatrix(0, 1), "fecha");
    // Enter in the end box does nothing.
    box(w, "Text11")->setText("01/01/2026");
    key(box(w, "Text11"), Qt::Key_Return);
    EXPECT_EQ(column(grid, "nro_doc"), (QStringList{"40", "42"}));

    struct Number {
        const char* typed;
        bool enter;
        QStringList articles;
    };
    const Number numbers[] = {{"42abc", true, {"INCA KOLA"}}, {" 41", false, {"AZUCAR"}},
                              {"", false, {"MUESTRA"}},       {"x40", true, {"MUESTRA"}}};
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.typed);
        box(w, "Text1")->setText(n.typed);
        if (n.enter)
            key(box(w, "Text1"), Qt::Key_Return);
        else
            click(w, "Command3");
        EXPECT_EQ(column(grid, "articulo"), n.articles);
    }
}

TEST_F(FrmMovTest, ADoubleClickSortsAndThePrintCarriesTheSortedRowsByTheKindOfMovement)
{
    SalesMovementsWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    FlexGrid* grid = w->grid();
    // A double-click on the article column sorts by it.
    grid->setCurrentCell(1, 2);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    EXPECT_EQ(column(grid, "articulo"), (QStringList{"ARROZ", "AZUCAR", "INCA KOLA", "MUESTRA"}));
    // "Ver unidades de medida" widens column 8.
    w->findChild<QAction*>("verunidades")->trigger();
    EXPECT_EQ(grid->ColWidth(8), shownWidth(2000));

    struct Case {
        QString kind;
        QStringList rows;  // impres1 afterwards
        QString title;     // of the report shown
        QString heading;   // one of its headings
    };
    const Case cases[] = {
        {"ventas",
         {"05/03/2026|ARROZ|2|10", "28/02/2026|AZUCAR|3|9", "10/03/2026|INCA KOLA|1|4", "01/01/2026|MUESTRA|1|0"},
         "VENTA DE ARTICULOS", "FECHA VENTA"},
        {"ingresos",
         {"05/03/2026|5|Ana Rojas|10|FA", "28/02/2026|3|Ana Rojas|9|BO", "10/03/2026|4|Beto Diaz|4|FA",
          "01/01/2026|0|Varios|0|BO"},
         "INGRESOS DE ARTICULOS", "LOCAL DESTINO"},
        {"traslados",
         {"05/03/2026|ARROZ|2|5|Ana Rojas|10|FA", "28/02/2026|AZUCAR|3|3|Ana Rojas|9|BO",
          "10/03/2026|INCA KOLA|1|4|Beto Diaz|4|FA", "01/01/2026|MUESTRA|1|0|Varios|0|BO"},
         "TRASLADOS DE ARTICULOS", "USO ORIGEN"},
        // Any other kind: the table emptied, no rows, the report still run.
        {"servicio", {}, "VENTA DE ARTICULOS", "ARTICULO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        g.tipo_movimiento = c.kind;
        messages->clear();
        click(w, "Command2");
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
        EXPECT_EQ(impres1(), c.rows);
        EXPECT_EQ(g.archivo_reporte, "\\IMPRES2.RPT");
        const QList<PreviewWindow*> shown = previews();
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0]->windowTitle(), c.title);
        EXPECT_TRUE(pageTexts(shown[0]).contains(c.heading)) << pageTexts(shown[0]).join(u'|').toStdString();
        closePreviews();
    }

    // A staging that fails half-way prints nothing, keeps the last print's rows and says so once.
    g.tipo_movimiento = QStringLiteral("ventas");
    Db::exec(db, "CREATE TEMP TRIGGER falla BEFORE INSERT ON impres1 WHEN NEW.\"2\" = 'INCA KOLA' "
                 "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    Db::exec(db, "INSERT INTO impres1 (\"1\") VALUES ('antes')");
    messages->clear();
    click(w, "Command2");
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("No se pudo guardar la lista para imprimir"))
        << messages->texts()[0].toStdString();
    EXPECT_EQ(impres1(), QStringList{"antes"});
    EXPECT_TRUE(previews().isEmpty());
}

TEST_F(FrmMovTest, TheProceduresAndButtonsNoOneShowsRunByName)
{
    Db::exec(db, "INSERT INTO locales (cod_local, local) VALUES ('91', 'INGRESOS'), ('81', 'PRINCIPAL')");
    Db::exec(db, "INSERT INTO MOVIMIENTOS (id_mov, articulo, local_o, uso_o, local_d, uso_d, cantidad, fecha_num) "
                 "VALUES (7, 'ARROZ', '91', 'U', '81', 'U', 5, '20260305')");
    SalesMovementsWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    FlexGrid* grid = w->grid();

    // A kind without a list: the grid keeps its rows, only the headings and a width change.
    g.tipo_movimiento = QStringLiteral("servicio");
    w->runHandler("ver_movimientos_tipo");
    EXPECT_EQ(column(grid, "nro_doc"), (QStringList{"0", "40", "41", "42"}));
    EXPECT_EQ(w->control<QLabel>("Label9")->text(), "Venta de Artículos");
    EXPECT_EQ(grid->TextMatrix(0, 2), "Local origen");
    EXPECT_EQ(grid->ColWidth(1), shownWidth(1500));

    g.tipo_movimiento = QStringLiteral("ingresos");
    w->runHandler("ver_movimientos_tipo");
    EXPECT_EQ(w->control<QLabel>("Label9")->text(), "Ingresos de Artículos");
    EXPECT_EQ(column(grid, "id_mov"), QStringList{"7"});
    EXPECT_EQ(column(grid, "Local destino"), QStringList{"PRINCIPAL"});
    EXPECT_EQ(grid->ColWidth(2), shownWidth(2));
    EXPECT_EQ(grid->ColWidth(3), shownWidth(2));
    // A date that is none: said, the grid as it was.
    box(w, "Text10")->setText("marzo");
    messages->clear();
    w->runHandler("ver_movimientos_tipo");
    EXPECT_EQ(messages->texts(), QStringList{"La fecha inicial \"marzo\" no es una fecha. Escríbala como dd/mm/aaaa."});
    EXPECT_EQ(column(grid, "id_mov"), QStringList{"7"});

    // buscar_articulo has neither a search text nor dates: nothing changes.
    messages->clear();
    w->runHandler("buscar_articulo");
    EXPECT_EQ(column(grid, "id_mov"), QStringList{"7"});
    EXPECT_TRUE(messages->texts().isEmpty());

    w->runHandler("reiniciar_lista");
    EXPECT_EQ(column(grid, "nro_doc"), (QStringList{"0", "40", "41", "42"}));
    EXPECT_EQ(grid->ColWidth(8), shownWidth(2));
    EXPECT_TRUE(w->control<QGroupBox>("Frame2")->isHidden());

    // The hidden register buttons.
    w->runHandler("Command7");
    EXPECT_EQ(g.tipo_movimiento, "servicio");
    ASSERT_NE(Forms::loaded(Win::frmcontrol), nullptr);
    EXPECT_TRUE(Forms::loaded(Win::frmcontrol)->isVisible());
    w->runHandler("Command8");
    EXPECT_EQ(g.tipo_movimiento, "ventas");

    // "&Salir" unloads it, and so does Esc.
    click(w, "Command10");
    EXPECT_EQ(Forms::loaded(Win::frm_mov), nullptr);
    w = openFromMenu();
    ASSERT_NE(w, nullptr);
    auto* escape = w->findChild<QShortcut*>();
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
    Q_EMIT escape->activated();
    EXPECT_EQ(Forms::loaded(Win::frm_mov), nullptr);
}

TEST_F(FrmMovTest, DISABLED_Screenshot)
{
    SalesMovementsWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    w->setWindowState(Qt::WindowNoState);
    w->resize(1366, 740);
    processEvents();
    EXPECT_LE(w->width(), 1366);
    EXPECT_LE(w->height(), 768);
    EXPECT_TRUE(saveScreenshot(w, "frm_mov"));
}

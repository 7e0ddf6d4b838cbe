// The register windows ("Reportes") driven as a user drives them: what each member shows
// after its set-up in each installation, the dates it starts with and whether it lists
// at once; "&Mostrar" filling the list and the total boxes; a header click sorting the
// rows with their documents; an action with no document selected; the pictures.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/grid_cells.h"
#include "print/preview.h"
#include "registers/register_window.h"
#include "support/fixture.h"
#include "support/grid_headings.h"
#include "support/sale_rows.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fetches the named connection on each call, so no test keeps a handle of its own between the
// statements it runs.
QSqlDatabase daz() { return Db::get(u"daz"_s); }

// Each test starts from the same four sales and one purchase. Tests that need other settings or
// rows change them before opening a window, because a window reads them during its set-up.
class RegisterWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first so that the login, the fixed clock and the settings below are
        // laid over whatever it leaves.
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        // Sunday 31 March 2024: the month before has no 31st, the year before no leap day.
        Clock::setFixed(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        // A plain starting point for the settings that decide a window's look.
        // EachMemberStartsAsItsInstallationAsks overwrites these for every case; most other tests
        // rely on them as they stand.
        g.tipo_instalacion = u"0"_s;
        g.modo_inventario = 0;
        g.rubro_negocio = 0;
        g.reporte_desde_hoy = 0;
        Db::exec(daz(), u"INSERT INTO clientes (id_cliente, nombre) VALUES (1, 'ANA ROJAS')"_s);
        // Amounts are in cents: 10000 + 1800 = 11800 shows as 118.00. The order by day (9, 57,
        // 120, 8) differs from the order by number (8, 9, 57, 120), so a sort on either column is
        // visible in the results.
        sale("F", 57, "20240330", 10000, 1800, 11800, "Por Cancelar");
        sale("F", 9, "20240331", 1000, 180, 1180, "Cancelado");
        sale("B", 120, "20240329", 5000, 900, 5900, "Cancelado");
        sale("F", 8, "20240301", 100, 18, 118, "Cancelado");  // outside the first listing's two days
        Db::exec(daz(),
                 u"INSERT INTO doc_compra (id_compra, nro_doc, fecha_num, fecha_tex, subtotal, igv, total, moneda, "
                 "tipo_doc, stk, nro_guia, estado) VALUES (1, 1, '20240310', '10/03/2024', 100, 18, 118, 'Soles', "
                 "'F', 'STK1', 45, 'Emitido')"_s);
    }
    // A document of the order window (one-letter codes) for ANA ROJAS, seller LUIS, in
    // cash or, "Por Cancelar", on credit.
    static void sale(const char* code, qint64 number, const char* day, Documents::Cents sub, Documents::Cents igv,
                     Documents::Cents total, const char* state)
    {
        // The code is dereferenced at once, so it has to be one that typeFromCode knows. The
        // client is the one inserted in the set-up, with id 1.
        Documents::DocumentState doc =
            SaleRows::document(*Documents::typeFromCode(QString::fromLatin1(code)),
                               QDate::fromString(QString::fromLatin1(day), u"yyyyMMdd"_s), u"1"_s, u"ANA ROJAS"_s);
        // The state text is not passed on: it only picks the terms. Exactly "Por Cancelar" gives
        // Letra, any other text gives Contado, so 57 is the one sale of the set-up on credit.
        const auto terms = QString::fromLatin1(state) == u"Por Cancelar"_s ? HeaderWriter::Terms::Letra
                                                                           : HeaderWriter::Terms::Contado;
        SaleRows::store(daz(), Win::frm_busq_orden, doc, number, SaleRows::figures(sub, igv, total, terms), u"LUIS"_s);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A null result
    // is recorded as a failure and still handed to the caller.
    static RegisterWindow* open(const WindowName& name)
    {
        auto* w = Forms::get<RegisterWindow>(name);
        EXPECT_NE(w, nullptr) << name.name();
        return w;
    }
    // isVisibleTo asks whether the control would show if the window did, so this works on a window
    // that was never shown. A misspelt name fails through the EXPECT instead of passing for a
    // hidden control.
    static bool shown(RegisterWindow* w, const QString& name)
    {
        auto* c = w->findChild<QWidget*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c && c->isVisibleTo(w);
    }
    static QString text(RegisterWindow* w, const char* name)
    {
        const QString n = QString::fromLatin1(name);
        if (auto* e = w->findChild<QLineEdit*>(n)) return e->text();
        if (auto* l = w->findChild<QLabel*>(n)) return l->text();
        return u"<none>"_s;
    }
    // QAbstractButton covers push buttons and radio buttons alike. The ASSERT leaves this helper
    // only: the test goes on after a missing button, with the failure recorded.
    static void click(RegisterWindow* w, const char* name)
    {
        auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->click();
    }
    // The sales window's register shown, its sales from `day` listed as the user lists
    // them: the day typed, "Ventas" chosen, "&Mostrar" pressed.
    static RegisterWindow* salesListedFrom(const QString& day)
    {
        // The window is shown first because callers go on to use clickCell, which aims at the
        // place a cell takes on screen.
        RegisterWindow* w = open(Win::frmcontrol2);
        w->Show();
        w->findChild<QLineEdit*>(u"Text10"_s)->setText(day);
        click(w, "Option1");
        click(w, "Command23");
        return w;
    }
    // A mouse click on a cell of the list, as the user makes it.
    static void clickCell(FlexGrid* grid, int row, int col)
    {
        // Row 0 holds the headings as an ordinary row of the model, so a header click is a click
        // on a cell of row 0. visualRect gives viewport coordinates, which is why the events go to
        // the viewport and not to the grid itself.
        const QPoint p = grid->visualRect(grid->model()->index(row, col)).center();
        const QPoint global = grid->viewport()->mapToGlobal(p);
        QMouseEvent press(QEvent::MouseButtonPress, p, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, p, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so a test can check the effect on the next line.
        // Press and release are both sent, as a complete click needs the two.
        QApplication::sendEvent(grid->viewport(), &press);
        QApplication::sendEvent(grid->viewport(), &release);
    }
    static void enter(QWidget* target)
    {
        // Goes straight to the target, so the widget needs no keyboard focus. There is no release
        // event: the windows are expected to act on the press.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    static QStringList column(FlexGrid* grid, int col)
    {
        // Starts at row 1 to leave out the headings. A list with nothing but its heading row gives
        // an empty result.
        QStringList out;
        for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, col);
        return out;
    }
};

// What a member shows after its set-up in one installation.
struct FamilyCase {
    WindowName name;
    // This and the next three values are copied into the global settings before the window is
    // opened.
    const char* tipoInstalacion;
    qint16 modoInventario;
    qint16 rubroNegocio;
    qint16 reporteDesdeHoy;
    // Control names separated by single spaces. A control named in neither list is not checked, so
    // a new one must be added here to be covered.
    const char* shown;   // controls the user sees
    const char* hidden;  // controls the user does not see
    const char* start;   // Text10 after the set-up ("" for none)
    const char* heading; // row 0, column 0 after the set-up: the listing's, or none when it did not list
};

// Start dates count back from the fixed 31/03/2024: two days give 29/03/2024, one day 30/03/2024,
// a year 31/03/2023. A month back has no 31 February and lands on the last day, 29/02/2024. With
// reporteDesdeHoy at 1, frmcontrol2a starts on the day itself.
TEST_F(RegisterWindowTest, EachMemberStartsAsItsInstallationAsks)
{
    // clang-format off
    const FamilyCase cases[] = {
        {Win::frmcontrol2, "0", 0, 0, 0,
         "Option1 Option2 Option3 Option4 Tclien Tvend Label5(3) Label5(1) Command1 Command9 Command10 Lsub Ligv Ltot Command21 MSFlexGrid1",
         "Command3 Command5 Command22 txtfecha Command2 Text5 Text6 Cbuscar Command7 Command12 Command8 Frame2",
         "29/03/2024", " Fecha"},
        {Win::frmcontrol2, "1", 2, 0, 0,
         "Ltot Label1 Command21 Frame3 Option1 Option2 Option3 Option4",
         "Command3 Tclien Tvend Label5(3) Label5(1) Command1 Command9 Command10 Lsub Ligv Label6 Label2",
         "29/03/2024", " Fecha"},
        {Win::frm_repventas1, "0", 1, 0, 0,
         "Option1 Option2 Command5 Command21",
         "Command3 Option5 Tclien Tvend Command9 Command1 Command10 Command22",
         "29/03/2024", ""},
        {Win::frmcontrol2gr, "1", 0, 0, 0,
         "Command22 Command9 Command5 Command21",
         "Command3 Tclien Tvend Command1 Option2 Lsub",
         "29/03/2024", "Clase"},
        {Win::frmcontrolORD, "1", 2, 0, 0,
         "Command3 Command22 Command21",
         "Tclien Tvend Label5(3) Command1 Lsub Ligv Ltot Label1",
         "29/03/2024", " Fecha"},
        {Win::frmcontrol2a, "1", 1, 0, 0,
         "Command2 Command22 Command1 Tclien Lsub Ltot",
         "Option1 Option2 Option3 Option4",
         "29/02/2024", "Fecha"},
        {Win::frmcontrol2a, "0", 1, 0, 1, "Command2", "Option1", "31/03/2024", "Fecha"},
        {Win::frmcontrol, "2", 0, 0, 0, "Command22 Command21 Label1", "Command7", "29/02/2024", "Fecha"},
        {Win::frmcontrol_compra, "0", 0, 0, 0,
         "Check2 Label8 Command21", "Frame1 Command22 Command1 Command5 Combo2 Command4 Lsub",
         "31/03/2023", "Fecha"},
        {Win::frmcontrol3, "0", 1, 0, 0,
         "Frame1 Tserie Command3 Command13 Command15 Text7 Command11 Text5 Label9 Ltot Label6",
         "Cmdprovee Cbuscar Text6 Command4 Combo1 Command1 Command22 Command5 Command9 Command2",
         "30/03/2024", ""},
        {Win::frmcontrol3, "2", 0, 0, 0, "Command15 Command21", "Frame1", "30/03/2024", ""},
        {Win::frmcontrol3, "1", 0, 2, 0, "Frame1", "Command4", "30/03/2024", ""},
        {Win::frm_repdetventas1, "0", 0, 0, 0,
         "Cmdprovee Tclie Command21", "Frame1 Command15 Command11 Label6 Label2", "30/03/2024", ""},
        {Win::frmcontrol1, "1", 0, 0, 0,
         "Command7 Command6 MSFlexGrid1", "MSFlexGrid2 MSFlexGrid3 Command13 Command14 Text8 Text9 Frame2",
         "", "NUMERO"},
    };
    // clang-format on
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(std::string(c.name.name()) + " tipo " + c.tipoInstalacion + " modo " +
                     std::to_string(c.modoInventario));
        // The settings must be in place before open, since the set-up that reads them runs there.
        g.tipo_instalacion = QString::fromLatin1(c.tipoInstalacion);
        g.modo_inventario = c.modoInventario;
        g.rubro_negocio = c.rubroNegocio;
        g.reporte_desde_hoy = c.reporteDesdeHoy;
        RegisterWindow* w = open(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), u"Reportes"_s);
        for (const QString& n : QString::fromLatin1(c.shown).split(u' ', Qt::SkipEmptyParts))
            EXPECT_TRUE(shown(w, n)) << n.toStdString() << " should be shown";
        for (const QString& n : QString::fromLatin1(c.hidden).split(u' ', Qt::SkipEmptyParts))
            EXPECT_FALSE(shown(w, n)) << n.toStdString() << " should be hidden";
        // An empty start means the window has no Text10 at all, not that the box is blank; the
        // Text11 check below is then skipped as well.
        EXPECT_EQ(text(w, "Text10"), QString::fromLatin1(*c.start ? c.start : "<none>"));
        if (*c.start) {
            EXPECT_EQ(text(w, "Text11"), u"31/03/2024"_s);
        }
        // A window that listed during its set-up has headings in row 0. One that waits for the
        // user has an empty cell there, as frm_repventas1 and frmcontrol3 do.
        EXPECT_EQ(w->grid()->TextMatrix(0, 0), QString::fromLatin1(c.heading));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        // Command6 unloads the window, and the next line proves it. Without this, a later case
        // with the same name, such as the second frmcontrol2, would get the window already set up
        // under the previous settings.
        w->press(u"Command6"_s);
        EXPECT_EQ(Forms::loaded(c.name), nullptr);
    }
}

TEST_F(RegisterWindowTest, TheOptionChosenAtTheStartHolds)
{
    struct Case {
        WindowName name;
        const char* selected;
    };
    for (const Case& c : {Case{Win::frmcontrol2, "Option2"}, Case{Win::frmcontrol2gr, "Option2"},
                          Case{Win::frm_repventas1, "Option2"}, Case{Win::frmcontrol2a, "Option1"}}) {
        RegisterWindow* w = open(c.name);
        // Searching for a QRadioButton also pins the kind of control: a button of another kind
        // with the same name would not be found.
        auto* o = w->findChild<QRadioButton*>(QString::fromLatin1(c.selected));
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->isChecked()) << c.name.name();
        w->press(u"Command6"_s);
    }
    // The purchases start unsorted by number, on the first stock book, with supplier guides.
    RegisterWindow* w = open(Win::frmcontrol_compra);
    EXPECT_FALSE(w->findChild<QCheckBox*>(u"Check2"_s)->isChecked());
    // Combo2 is hidden in this installation, as the cases above require, yet it still has to hold
    // its starting value.
    EXPECT_EQ(w->findChild<QComboBox*>(u"Combo2"_s)->currentText(), u"STK1"_s);
    EXPECT_EQ(w->findChild<QComboBox*>(u"Combo1"_s)->currentText(), u"G"_s);
    // No menu bar where the menu is hidden.
    for (const WindowName& n : {Win::frmcontrol2gr, Win::frmcontrol, Win::frmcontrol1})
        EXPECT_FALSE(open(n)->findChild<QMenuBar*>()->isVisibleTo(open(n))) << n.name();
    // The counterpart of the loop above: it shows that the check can tell a visible menu bar from
    // a hidden one.
    EXPECT_TRUE(open(Win::frmcontrol2)->findChild<QMenuBar*>()->isVisibleTo(open(Win::frmcontrol2)));
}

TEST_F(RegisterWindowTest, MostrarListsTheRangeIntoTheGridAndTheTotalBoxes)
{
    // The window is never shown here: typing, clicking and reading the grid work without it, and
    // no cell position is needed.
    RegisterWindow* w = open(Win::frmcontrol2);
    auto* from = w->findChild<QLineEdit*>(u"Text10"_s);
    from->setText(u"01/03/2024"_s);
    // Option2 is the choice at the start, so the receipt 120 would be left out without this click.
    click(w, "Option1");  // "Todos"
    click(w, "Command23");
    FlexGrid* grid = w->grid();
    // Newest day first: 9 of the 31st, 57 of the 30th, 120 of the 29th, 8 of the 1st. Both ends of
    // the range count, as 8 lies on the first day and 9 on the last.
    EXPECT_EQ(column(grid, 2), (QStringList{u"9"_s, u"57"_s, u"120"_s, u"8"_s}));
    EXPECT_EQ(column(grid, 1), (QStringList{u"F"_s, u"F"_s, u"B"_s, u"F"_s}));
    EXPECT_EQ(grid->TextMatrix(0, 6), u"TOTAL"_s);
    EXPECT_EQ(grid->TextMatrix(0, 10), u"RUC"_s);
    // The expected width makes the same trip through whole pixels as the real one, so rounding 2
    // twips cannot break the comparison.
    EXPECT_EQ(grid->ColWidth(16), FlexGrid::pixelsToTwips(FlexGrid::twipsToPixels(2)));
    // In cents, 10000 + 1000 + 5000 + 100 = 16100, shown as 161.00. The tax is 1800 + 180 + 900 +
    // 18 = 2898, and the two add up to the 189.98 of Ltot.
    EXPECT_EQ(text(w, "Lsub"), u"161.00"_s);
    EXPECT_EQ(text(w, "Ligv"), u"28.98"_s);
    EXPECT_EQ(text(w, "Ltot"), u"189.98"_s);

    // "Solo Facturas": the invoices alone, and their totals.
    click(w, "Option2");
    click(w, "Command23");
    EXPECT_EQ(column(grid, 2), (QStringList{u"9"_s, u"57"_s, u"8"_s}));
    // The 189.98 from before less the receipt's 59.00. The total follows the option only once the
    // list is filled again.
    EXPECT_EQ(text(w, "Ltot"), u"130.98"_s);

    // A box that holds no date lists nothing and says so.
    from->setText(u"31-02"_s);
    click(w, "Command23");
    EXPECT_EQ(messages->texts(),
              QStringList{u"La fecha inicial \"31-02\" no es una fecha. Escríbala como dd/mm/aaaa."_s});
    // The rejected date leaves the previous rows in place; the list is not emptied.
    EXPECT_EQ(column(grid, 2), (QStringList{u"9"_s, u"57"_s, u"8"_s}));

    // The purchases: the count of listed documents.
    RegisterWindow* p = open(Win::frmcontrol_compra);
    // No button is pressed: this window lists while opening, and its first range of a year takes
    // in the purchase of 10/03/2024.
    EXPECT_EQ(text(p, "Label8"), u"1"_s);
    EXPECT_EQ(p->grid()->TextMatrix(1, 1), u"1"_s);
}

// The headings of row 0 that do not fit their column with the cell's margins on both
// sides (a cell drawn narrower elides its text).
QStringList cutHeadings(FlexGrid* grid)
{
    const QFontMetrics metrics(grid->font());
    // Both sides together, in pixels: a heading 50 pixels wide needs a column of at least 58.
    const int margins = 8;
    QStringList out;
    for (int c = 0; c < grid->Cols(); ++c) {
        const int width = grid->columnWidth(c);
        // Columns hidden or squeezed to 3 twips or less are out of the user's sight, so a heading
        // that does not fit there is no fault.
        if (grid->isColumnHidden(c) || width <= FlexGrid::twipsToPixels(3)) continue;
        const QString heading = grid->TextMatrix(0, c);
        // The column number goes before the heading, so a failed comparison tells which column to
        // widen.
        if (metrics.horizontalAdvance(heading) + margins > width) out << QStringLiteral("%1 %2").arg(c).arg(heading);
    }
    return out;
}

TEST_F(RegisterWindowTest, TheListsAreHeadedInSpanishWithTheirAmountsAndDays)
{
    // The purchases, listed on opening: every column a user reads under its heading, the
    // amounts with two decimals, the day's key as a date.
    Db::exec(daz(), u"UPDATE doc_compra SET subtotal = 32.3, igv = 5.814, total = 38.114, proveedor = 'ALFA SAC'"_s);
    // Opened after the update above, because the window lists on opening and would otherwise hold
    // the old amounts.
    RegisterWindow* p = open(Win::frmcontrol_compra);
    // The order switch names the column by its heading.
    EXPECT_EQ(p->findChild<QCheckBox*>(u"Check2"_s)->text(), u"ordenar por Nro doc."_s);
    p->findChild<QLineEdit*>(u"Text10"_s)->setText(u"01/03/2024"_s);
    click(p, "Command23");
    FlexGrid* grid = p->grid();
    // The day shows once, under "Fecha": its key beside it stays out of sight.
    EXPECT_EQ(shownHeadings(grid).mid(0, 10),
              (QStringList{u"Fecha"_s, u"Nro. doc."_s, u"Subtotal"_s, u"IGV"_s, u"Total"_s, u"Tipo"_s, u"Moneda"_s,
                           u"Proveedor"_s, u"Estado"_s, u"Libro"_s}));
    // Reads the first eleven columns of the grid, hidden ones included, unlike the headings above.
    // That is why the day appears twice: column 7 is the key stored as 20240310, shown as
    // 10/03/2024.
    QStringList first;
    for (int c = 0; c < 11; ++c) first << grid->TextMatrix(1, c);
    // Amounts are rounded to two decimals for display: 5.814 gives 5.81, 38.114 gives 38.11, and
    // 32.3 is filled out to 32.30.
    EXPECT_EQ(first, (QStringList{u"10/03/2024"_s, u"1"_s, u"32.30"_s, u"5.81"_s, u"38.11"_s, u"F"_s, u"Soles"_s,
                                  u"10/03/2024"_s, u"ALFA SAC"_s, u"Emitido"_s, u"STK1"_s}));
    EXPECT_EQ(cutHeadings(grid), QStringList{});
    p->press(u"Command6"_s);

    // The sales under the layout's narrow columns: no heading cut, none a stored name.
    RegisterWindow* w = open(Win::frmcontrol2);
    w->findChild<QLineEdit*>(u"Text10"_s)->setText(u"01/03/2024"_s);
    click(w, "Option1");
    click(w, "Command23");
    grid = w->grid();
    EXPECT_EQ(shownHeadings(grid).mid(0, 10),
              (QStringList{u" Fecha"_s, u"Tipo"_s, u"Nro. doc."_s, u"Guía"_s, u"Subtotal"_s, u"IGV"_s, u"TOTAL"_s,
                           u"Moneda"_s, u"Estado"_s, u"Cliente"_s}));
    // Row 1 is the newest sale, invoice 9: 1000 cents read 10.00 and its total of 1180 reads
    // 11.80.
    EXPECT_EQ(grid->TextMatrix(1, 4), u"10.00"_s);
    EXPECT_EQ(grid->TextMatrix(1, 6), u"11.80"_s);
    EXPECT_EQ(cutHeadings(grid), QStringList{});
    w->press(u"Command6"_s);
}

TEST_F(RegisterWindowTest, AHeaderClickSortsTheRowsEachWithItsDocument)
{
    RegisterWindow* w = salesListedFrom(u"01/03/2024"_s);
    FlexGrid* grid = w->grid();
    clickCell(grid, 0, 2);  // the header of the numbers
    // Sorted as numbers. As text, "120" would come first and "8" after "57".
    EXPECT_EQ(column(grid, 2), (QStringList{u"8"_s, u"9"_s, u"57"_s, u"120"_s}));
    EXPECT_EQ(column(grid, 1), (QStringList{u"F"_s, u"F"_s, u"F"_s, u"B"_s}));
    const Registers::Listing& l = w->listing();
    ASSERT_EQ(l.rowCount(), 4);
    // Row r of the listing is row r + 1 of the grid, below the headings. The documents must be
    // moved together with the rows, or an action would work on a document other than the one the
    // user sees.
    for (int r = 0; r < l.rowCount(); ++r) {
        ASSERT_TRUE(l.docs[size_t(r)].has_value());
        EXPECT_EQ(QString::number(l.docs[size_t(r)]->number), grid->TextMatrix(r + 1, 2));
        EXPECT_EQ(l.docs[size_t(r)]->code, grid->TextMatrix(r + 1, 1));
    }
    // A click on a data row selects it: its document is the one every action gets.
    clickCell(grid, 4, 0);
    ASSERT_TRUE(w->selectedDocument().has_value());
    // After the sort the last row is receipt 120; before it, row 4 held invoice 8. A selection
    // that still used the old order would give 8.
    EXPECT_EQ(w->selectedDocument()->number, 120);
    EXPECT_EQ(w->selectedDocument()->type, Documents::DocType::Boleta);
    // The dates sort as text, the types too.
    clickCell(grid, 0, 1);
    EXPECT_EQ(column(grid, 1), (QStringList{u"B"_s, u"F"_s, u"F"_s, u"F"_s}));
    // Only the front row is checked: it holds the one receipt, while the three invoices tie and
    // their order among themselves is left open.
    EXPECT_EQ(w->listing().docs.front()->number, 120);
}

// Down a column a listing repeats its values (a day, a kind, a currency) and then changes
// them: each cell shows its own value as its column shows it, after a header click too.
TEST_F(RegisterWindowTest, EachCellShowsItsOwnValueDownRepeatsAndChanges)
{
    RegisterWindow* w = salesListedFrom(u"01/03/2024"_s);
    FlexGrid* grid = w->grid();
    // Compares each grid cell with the listing's raw value, formatted by the kind of its field.
    // The listing is read anew on each call, so the same check serves before and after a sort.
    const auto expectOwnValues = [&] {
        const Registers::Listing& l = w->listing();
        ASSERT_EQ(grid->Rows(), l.rowCount() + 1);
        int repeated = 0;
        for (int c = 0; c < l.columnCount(); ++c) {
            const GridCells::Kind kind = GridCells::kindOf(l.fields[c]);
            for (int r = 0; r < l.rowCount(); ++r) {
                EXPECT_EQ(grid->TextMatrix(r + 1, c), GridCells::text(l.value(r, c), kind)) << r << " " << c;
                // Counts values equal to the one just above, such as the second F of F, F, B, F.
                // The check after the loops needs at least one, or the test would pass without
                // meeting a repeat.
                if (r > 0 && l.value(r, c) == l.value(r - 1, c)) ++repeated;
            }
        }
        EXPECT_GT(repeated, 0);  // the listing has runs to show
    };
    expectOwnValues();
    EXPECT_EQ(column(grid, 1), (QStringList{u"F"_s, u"F"_s, u"B"_s, u"F"_s}));
    clickCell(grid, 0, 2);
    expectOwnValues();
    EXPECT_EQ(column(grid, 1), (QStringList{u"F"_s, u"F"_s, u"F"_s, u"B"_s}));
}

TEST_F(RegisterWindowTest, WithNoDocumentSelectedTheActionsSaySo)
{
    struct Case {
        WindowName name;
        const char* how;  // a button clicked, or "enter" on the list or in the start date
    };
    const Case cases[] = {
        {Win::frmcontrol2gr, "Command22"}, {Win::frmcontrol2gr, "Command9"}, {Win::frmcontrol2gr, "Command5"},
        {Win::frmcontrol, "Command22"},    {Win::frmcontrol2, "list"},       {Win::frmcontrol2, "Text10"},
        {Win::frmcontrol2a, "Command1"},   {Win::frmcontrol2a, "copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.name()) + " " + c.how);
        // Messages pile up across cases, and the check below wants exactly one.
        messages->clear();
        RegisterWindow* w = open(c.name);
        w->Show();
        const QString how = QString::fromLatin1(c.how);
        if (how == u"list"_s) {
            // Row 0 is the heading row, which stands for no document.
            w->grid()->setRow(0);
            enter(w->grid());
        } else if (how == u"Text10"_s) {
            enter(w->findChild<QLineEdit*>(how));
        } else if (how == u"copy"_s) {
            // After the copy for a spreadsheet the heading row is current.
            w->grid()->setRow(1);
            // Row 1 was made current first so that a document is selected; the copy has to move
            // the current row back to the heading for the next click to find none.
            w->findChild<QAction*>(u"cop1"_s)->trigger();
            // The copy shows a message of its own, which must not count for the click that
            // follows.
            messages->clear();
            click(w, "Command22");
        } else {
            click(w, c.how);
        }
        EXPECT_EQ(messages->texts(), QStringList{u"Seleccione un documento de la lista."_s});
        // A refused action leaves the window open.
        EXPECT_NE(Forms::loaded(c.name), nullptr);
        w->press(u"Command6"_s);
    }
}

TEST_F(RegisterWindowTest, EnterInTheStartDateShowsTheSelectedDocumentsLinesOverTheList)
{
    // Two lines under the same number, 57, one of an invoice and one of a receipt. A lookup by
    // number alone would bring both.
    Db::exec(daz(), u"INSERT INTO det_doc_venta (tipo_doc, nro_doc, id_articulo, articulo, cantidad, precio_unit, "
                    "importe) VALUES ('F', 57, 'A1', 'ARROZ', 2, 50, 100), ('B', 57, 'Z9', 'OTRO', 1, 1, 1)"_s);
    RegisterWindow* w = open(Win::frmcontrol2);
    // Needed for the isVisible checks further down, which are true only when the window itself is
    // on screen, and for clickCell.
    w->Show();
    click(w, "Option1");
    click(w, "Command23");
    FlexGrid* grid = w->grid();
    // An ASSERT, since the next step clicks row 2 and depends on invoice 57 being there. Invoice 8
    // is missing because the range still starts on 29/03/2024.
    ASSERT_EQ(column(grid, 2), (QStringList{u"9"_s, u"57"_s, u"120"_s}));
    clickCell(grid, 2, 0);
    enter(w->findChild<QLineEdit*>(u"Text10"_s));
    auto* panel = w->findChild<QGroupBox*>(u"FrameLineas"_s);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->geometry(), grid->geometry());
    // Searched inside the panel: the window also holds the main list, which is a FlexGrid too.
    auto* lines = panel->findChild<FlexGrid*>();
    ASSERT_NE(lines, nullptr);
    // Only the invoice's line: the receipt sharing its number has its own.
    ASSERT_EQ(lines->Rows(), 2);
    EXPECT_EQ(lines->TextMatrix(1, 1), u"ARROZ"_s);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // The list was not listed again.
    EXPECT_EQ(column(grid, 2), (QStringList{u"9"_s, u"57"_s, u"120"_s}));
    click(w, "CmdCerrarLineas");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(RegisterWindowTest, TheEarliestRegisterOpensOnAnEmptyListWithoutFailing)
{
    Db::exec(daz(), u"DELETE FROM doc_venta"_s);
    RegisterWindow* w = open(Win::frmcontrol1);
    // The heading row alone; it stays even when nothing is listed.
    EXPECT_EQ(w->grid()->Rows(), 1);
    EXPECT_EQ(w->grid()->TextMatrix(0, 1), u"RAZON SOCIAL"_s);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    // "&Mostrar" with nothing listed asks for a document.
    click(w, "Command7");
    EXPECT_EQ(messages->texts(), QStringList{u"Seleccione un documento de la lista."_s});
}

TEST_F(RegisterWindowTest, ImprimirCopiesTheListIntoTheScratchTableAndShowsTheReport)
{
    struct Case {
        WindowName name;
        // Also decides whether an answer is queued and whether the question is expected among the
        // messages.
        int answer;  // to the question; 0: none asked
        const char* table;
        int rows;  // scratch rows after; -1: the sentinel row left alone
        const char* report;
    };
    const Case cases[] = {
        {Win::frmcontrol2, Msg::Yes, "impres2", 2, "\\impventas.RPT"},
        {Win::frmcontrol2, Msg::No, "impres2", -1, ""},
        {Win::frmcontrol, 0, "impres1", 4, "\\IMPRES3.RPT"},
        {Win::frmcontrol_compra, 0, "impres2", 1, "\\reporcompra.RPT"},
        {Win::frmcontrolORD, 0, "impres1", 0, "\\IMPRES3.RPT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.name());
        const QString table = QString::fromLatin1(c.table);
        Db::exec(daz(), u"DELETE FROM "_s + table);
        // A leftover row that printing must clear before it copies. With it, frmcontrol2 ends with
        // 2 rows and not 3, and frmcontrolORD, whose list is empty, ends with 0. The column is
        // named by a digit, hence the quotes.
        Db::exec(daz(), u"INSERT INTO "_s + table + u" (\"1\") VALUES ('antes')"_s);
        // Emptied so that a report name left by the previous case cannot pass for this one's.
        g.archivo_reporte.clear();
        messages->clear();
        RegisterWindow* w = open(c.name);
        // Queued before the click, because the question is asked while the click is being handled.
        if (c.answer) messages->answer(c.answer);
        click(w, "Command21");
        const QStringList asked =
            c.answer ? QStringList{u"realmente desea IMPRIMIR este documento?"_s} : QStringList{};
        EXPECT_EQ(messages->texts(), asked);
        const int rows = Db::scalar(daz(), u"SELECT count(*) FROM "_s + table).toInt();
        if (c.rows < 0) {
            // After "No" the old row is still there and no report has been chosen: the question
            // comes before anything is changed.
            EXPECT_EQ(rows, 1);
            EXPECT_TRUE(g.archivo_reporte.isEmpty());
        } else {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(g.archivo_reporte, QString::fromLatin1(c.report));
        }
        // A preview is a top-level window of its own, so closing the register does not cover it.
        // The loop walks a list returned by value, which closing windows does not disturb.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top)) p->close();
        w->press(u"Command6"_s);
    }
}

TEST_F(RegisterWindowTest, CopiarAExcelPutsTheWholeListOnTheClipboard)
{
    RegisterWindow* w = open(Win::frmcontrol2);
    w->findChild<QAction*>(u"cop1"_s)->trigger();
    // Rows are parted by a carriage return and cells by a tab. The size check also shows that
    // nothing follows the last row, since a closing separator would add an empty piece.
    const QStringList lines = Clipboard::text().split(u'\r');
    ASSERT_EQ(lines.size(), w->grid()->Rows());
    EXPECT_TRUE(lines[0].startsWith(u" Fecha\t"_s));
    EXPECT_EQ(lines[0].split(u'\t').size(), w->grid()->Cols());
    EXPECT_EQ(messages->texts(), QStringList{u"Ahora debe abrir Excel y poner la opcion pegar"_s});
    EXPECT_EQ(w->grid()->Row(), 0);
    // The clipboard outlives the window, so it is emptied for whatever runs next.
    Clipboard::clear();
}

TEST_F(RegisterWindowTest, TheSearchesAndSpecialListingsRefillTheListWithTheirDocuments)
{
    Db::exec(daz(), u"INSERT INTO det_doc_venta (tipo_doc, nro_doc, id_articulo, articulo, cantidad, precio_unit, "
                    "importe, STK, serie) VALUES ('F', 57, 'A1', 'ARROZ COSTEÑO', 2, 50, 100, 'STK1', 'SN-100'), "
                    "('B', 120, 'B7', 'INCA KOLA', 10, 5, 50, 'STK1', NULL)"_s);
    struct Case {
        WindowName name;
        const char* box;  // typed into, "" for none
        const char* typed;
        const char* control;  // a button clicked or a menu entry chosen
        // -1 where the grid's column is not compared; the documents of the listing are checked in
        // any case.
        int column;           // the list's column of the numbers
        const char* numbers;
    };
    const Case cases[] = {
        {Win::frmcontrol3, "Text5", "ola", "Command11", -1, "120"},
        {Win::frmcontrol3, "Text7", "A", "Command15", -1, "57"},
        {Win::frmcontrol2a, "", "", "Command2", 1, "57"},
        {Win::frmcontrol_compra, "", "", "verul", 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.name()) + " " + c.control);
        RegisterWindow* w = open(c.name);
        w->findChild<QLineEdit*>(u"Text10"_s)->setText(u"01/03/2024"_s);
        if (*c.box) w->findChild<QLineEdit*>(QString::fromLatin1(c.box))->setText(QString::fromLatin1(c.typed));
        // Menu entries are actions and not buttons, so an action of that name is tried first and
        // click serves the rest.
        if (auto* a = w->findChild<QAction*>(QString::fromLatin1(c.control)))
            a->trigger();
        else
            click(w, c.control);
        const Registers::Listing& l = w->listing();
        QStringList numbers;
        // A row without a document adds "-", so it shows up in the comparison instead of being
        // skipped.
        for (const auto& d : l.docs) numbers << (d ? QString::number(d->number) : u"-"_s);
        EXPECT_EQ(numbers.join(u' '), QString::fromLatin1(c.numbers));
        if (c.column >= 0) {
            EXPECT_EQ(column(w->grid(), c.column).join(u' '), QString::fromLatin1(c.numbers));
        }
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        w->press(u"Command6"_s);
    }
}

// The DISABLED_ prefix keeps Google Test from running this unless disabled tests are asked for.
TEST_F(RegisterWindowTest, DISABLED_Screenshots)
{
    g.tipo_instalacion = u"0"_s;
    g.modo_inventario = 1;
    // A guide, an order note and a few sold lines, so every list shows rows.
    Db::exec(daz(), u"INSERT INTO doc_gr (tipo_doc, nro_guia, fecha_tex, fecha_num, nro_fac, total, moneda, estado, "
                    "vendedor, nombre_cliente, contab, id_cliente) VALUES ('G', 45, '30/03/2024', '20240330', '57', "
                    "118, 'Soles', 'Emitido', 'LUIS', 'ANA ROJAS', 0, 1)"_s);
    sale("G", 7, "20240330", 40, 7.2, 47.2, "Emitido");
    Db::exec(daz(), u"INSERT INTO det_doc_venta (tipo_doc, nro_doc, id_articulo, articulo, cantidad, precio_unit, "
                    "importe, STK, serie) VALUES ('F', 57, 'A1', 'ARROZ COSTEÑO', 2, 50, 100, 'STK1', 'SN-100'), "
                    "('B', 120, 'B7', 'INCA KOLA', 10, 5, 50, 'STK1', NULL)"_s);
    for (const RegisterWindowRow& row : registerWindowRows()) {
        RegisterWindow* w = open(row.name);
        // Windows without a start date, such as frmcontrol1, are pictured as they open.
        if (w->findChild<QLineEdit*>(u"Text10"_s)) {
            w->findChild<QLineEdit*>(u"Text10"_s)->setText(u"01/03/2024"_s);
            if (auto* show = w->findChild<QPushButton*>(u"Command23"_s)) show->click();
        }
        w->Show();
        // Leaves a maximized or full-screen state, in which the size set on the next line would
        // not hold.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1280, 700);
        QApplication::processEvents();
        // Asked for 1280 by 700, a window can still come out larger if its contents demand it;
        // these limits catch one that would not fit a 1366 by 768 screen.
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 768);
        EXPECT_TRUE(saveScreenshot(w, row.name.str()));
        w->press(u"Command6"_s);
    }
}

}  // namespace

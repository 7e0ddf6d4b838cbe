// The cash register's table editor driven as a user drives it: opened from the business
// menus, the grid shown by "&Modificar", an amount changed and the balances after it, a
// row deleted after asking, a refused amount, a long register read a page at a time, a
// user below level 1 reading only, the picture.
#include "base/state.h"
#include "cash/caja_almacen_window.h"
#include "cash/cash_register.h"
#include "data/db.h"
#include "shell/edit_grid.h"
#include "support/grid_headings.h"
#include "support/fixture.h"
#include "support/screenshot.h"
#include "support/shown_cells.h"
#include "values/money_text.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QSqlDatabase daz() { return Db::get(u"daz"_s); }

class CajaAlmacenWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(u"ADMIN"_s, 1);
        // A sale of 100, a manual expense of 40, a new balance of 500, a sale of 30.
        post(u"venta"_s, 10000, 0, u"ARROZ"_s);
        EXPECT_TRUE(CashRegister::addManual(daz(), CashRegister::Manual::Expense, u"Luz"_s, u"40"_s, u"09/03/2026"_s));
        EXPECT_TRUE(CashRegister::addManual(daz(), CashRegister::Manual::NewBalance, {}, u"500"_s, u"09/03/2026"_s));
        post(u"venta"_s, 3000, 0, u"AZUCAR"_s);
    }
    static void post(const QString& mov, CashRegister::Cents in, CashRegister::Cents out, const QString& what)
    {
        Transaction t(daz());
        CashRegister::Entry e{.mov = mov,
                              .fecha = QDate(2026, 3, 10),
                              .fechanum = u"20260310"_s,
                              .tipoDoc = u"F"_s,
                              .nroDoc = u"1"_s,
                              .descripcion = what};
        if (in) e.ingreso = in;
        if (out) e.egreso = out;
        CashRegister::append(daz(), CashRegister::balance(daz()), e);
        t.commit();
    }
    static QStringList totals()
    {
        QStringList out;
        QSqlQuery q = Db::exec(daz(), u"SELECT total FROM caja_almacen ORDER BY id"_s);
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // The window as the business menu's "CAJA DE ALMACEN" opens it.
    CajaAlmacenWindow* openFromMenu()
    {
        EXPECT_TRUE(Forms::press(Win::frmprincip2, u"CAJ1"_s));
        auto* w = Forms::get<CajaAlmacenWindow>(Win::CAJA_ALMACEN);
        EXPECT_NE(w, nullptr);
        return w;
    }
    static void click(CajaAlmacenWindow* w, const char* name)
    {
        w->control<QPushButton>(QString::fromLatin1(name))->click();
        processEvents();
    }
    static void key(QWidget* to, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(to, &press);
        processEvents();
    }
    // Types a cell's text and moves to the next row, as the user leaves the row.
    static void typeInto(EditGrid* grid, int row, const QString& column, const QString& text)
    {
        const int c = int(grid->data()->columnNames().indexOf(column));
        grid->setCurrentIndex(grid->model()->index(row, c));
        grid->model()->setData(grid->model()->index(row, c), text);
        key(grid, Qt::Key_Down);
    }
    // The balances as the grid shows them to the user.
    static QStringList shownTotals(EditGrid* grid)
    {
        QStringList out;
        const int c = int(grid->data()->columnNames().indexOf(u"total"_s));
        for (int r = 0; r < grid->data()->recordCount(); ++r) out << shownText(grid, r, c);
        return out;
    }
    // Stored balances as an amount is shown: with its two decimals.
    static QStringList asShown(const QStringList& stored)
    {
        QStringList out;
        for (const QString& s : stored) out << Money::twoDecimals(Money::centsOf(s.toDouble()));
        return out;
    }
};

TEST_F(CajaAlmacenWindowTest, BothBusinessMenusOpenTheEditorWithItsGridHidden)
{
    for (const WindowName& menu : {Win::frmprincip2, Win::frmprincip4}) {
        SCOPED_TRACE(menu.name());
        ASSERT_TRUE(Forms::press(menu, u"CAJ1"_s));
        auto* w = Forms::get<CajaAlmacenWindow>(Win::CAJA_ALMACEN);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), u"Form2"_s);
        EXPECT_TRUE(w->Frame1->isVisible());
        EXPECT_FALSE(w->grid()->isVisible());
        EXPECT_EQ(w->control<QPushButton>(u"Command3"_s)->text(), u"&Agregar"_s);
        EXPECT_EQ(w->control<QPushButton>(u"Command5"_s)->text(), u"&Modificar"_s);
        EXPECT_EQ(w->control<QPushButton>(u"Command6"_s)->text(), u"E&liminar"_s);
        EXPECT_EQ(w->control<QPushButton>(u"Command4"_s)->text(), u"Salir"_s);
        // "&Agregar" and "E&liminar" do nothing.
        click(w, "Command3");
        click(w, "Command6");
        EXPECT_FALSE(w->grid()->isVisible());
        EXPECT_EQ(totals().size(), 4);
        click(w, "Command4");
        EXPECT_FALSE(Forms::loaded(Win::CAJA_ALMACEN));
    }
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(CajaAlmacenWindowTest, AChangedAmountAndADeletedRowCarryTheBalancesAfterThem)
{
    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    EditGrid* grid = w->grid();
    ASSERT_TRUE(grid->isVisible());
    EXPECT_EQ(grid->data()->columnNames(),
              (QStringList{u"fecha"_s, u"ingreso"_s, u"egreso"_s, u"total"_s, u"fechanum"_s, u"mov"_s, u"tipo_doc"_s,
                           u"nro_doc"_s, u"descripcion"_s, u"id"_s}));
    EXPECT_EQ(shownTotals(grid).join(u'|'),
              (QStringList{u"100.00"_s, u"60.00"_s, u"500.00"_s, u"530.00"_s}).join(u'|'));

    // The first sale becomes 150.25: the expense after it follows; the new balance stops it.
    typeInto(grid, 0, u"ingreso"_s, u"150.25"_s);
    EXPECT_EQ(totals(), (QStringList{u"150.25"_s, u"110.25"_s, u"500"_s, u"530"_s}));
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals()).join(u'|'));

    // An amount that is no number is refused, the user stays on the row, nothing written.
    typeInto(grid, 1, u"egreso"_s, u"cuarenta"_s);
    EXPECT_EQ(messages->texts(),
              QStringList{u"El valor de \"egreso\" \"cuarenta\" no es un número: escríbalo con punto decimal (12.50)."_s});
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(totals(), (QStringList{u"150.25"_s, u"110.25"_s, u"500"_s, u"530"_s}));
    key(grid, Qt::Key_Escape);

    // A total typed on a sale is refused: only a "nuevo total " row keeps a total of its own.
    messages->clear();
    typeInto(grid, 3, u"total"_s, u"999"_s);
    EXPECT_EQ(messages->texts(), QStringList{CashRegister::msgTotalOnlyOnNewBalance()});
    EXPECT_EQ(totals(), (QStringList{u"150.25"_s, u"110.25"_s, u"500"_s, u"530"_s}));
    key(grid, Qt::Key_Escape);

    // The new balance deleted (after saying Yes): the last sale continues from the expense.
    messages->clear();
    grid->selectRecord(2);
    messages->answer(Msg::Yes);
    key(grid, Qt::Key_Delete);
    EXPECT_EQ(messages->texts(), QStringList{u"ESTA SEGURO DE ELIMINAR EL REGISTRO ACTUAL"_s});
    EXPECT_EQ(totals(), (QStringList{u"150.25"_s, u"110.25"_s, u"140.25"_s}));
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals()).join(u'|'));

    // A row typed into the grid's last row carries the balance after it.
    const int fresh = grid->data()->recordCount();
    grid->setCurrentIndex(grid->model()->index(fresh, 1));
    grid->model()->setData(grid->model()->index(fresh, 1), u"9.75"_s);
    grid->model()->setData(grid->model()->index(fresh, 5), u"venta"_s);
    key(grid, Qt::Key_Down);
    key(grid, Qt::Key_Up);
    EXPECT_EQ(totals(), (QStringList{u"150.25"_s, u"110.25"_s, u"140.25"_s, u"150"_s}));
    // The next sale continues from the editor's last balance.
    post(u"venta"_s, 100, 0, u"SAL"_s);
    EXPECT_EQ(totals().back(), u"151"_s);
    click(w, "Command4");
    EXPECT_FALSE(Forms::loaded(Win::CAJA_ALMACEN));
}

TEST_F(CajaAlmacenWindowTest, BelowLevelOneTheTableIsShownReadOnly)
{
    g.nivel_usuario = 2;
    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    EXPECT_EQ(messages->texts(), QStringList{CajaAlmacenWindow::readOnlyMessage()});
    EXPECT_EQ(CajaAlmacenWindow::readOnlyMessage(),
              u"Solo un usuario de nivel 1 puede cambiar la caja de almacén: la tabla se muestra solo para consulta."_s);
    EditGrid* grid = w->grid();
    EXPECT_TRUE(grid->isVisible());
    EXPECT_FALSE(grid->model()->flags(grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(grid->model()->rowCount(), 4);  // no row for a new record
    grid->selectRecord(0);
    key(grid, Qt::Key_Delete);
    EXPECT_EQ(totals().size(), 4);
}

TEST_F(CajaAlmacenWindowTest, ALongRegisterIsReadAPageAtATimeAndEditsKeepTheShownBalancesRight)
{
    // Three pages and a half more of sales of 1.00, written as the sales write them.
    const int page = CajaAlmacenWindow::kRegisterPage;
    const int sales = 3 * page + page / 2;
    {
        Transaction t(daz());
        CashRegister::Cents balance = CashRegister::balance(daz());
        CashRegister::Entry e{.mov = u"venta"_s,
                              .fecha = QDate(2026, 3, 11),
                              .fechanum = u"20260311"_s,
                              .tipoDoc = u"F"_s,
                              .nroDoc = u"2"_s,
                              .descripcion = u"PAN"_s,
                              .ingreso = 100};
        for (int i = 0; i < sales; ++i) balance = CashRegister::append(daz(), balance, e);
        t.commit();
    }
    const int stored = 4 + sales;
    ASSERT_EQ(totals().size(), stored);

    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    EditGrid* grid = w->grid();
    ASSERT_TRUE(grid->isVisible());
    // The grid opens on the first rows of the register, read one page of them.
    EXPECT_EQ(grid->data()->recordCount(), page);
    EXPECT_EQ(grid->currentIndex().row() < page, true);
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals().mid(0, page)).join(u'|'));

    // Scrolled to the end, the next page is read; the new-record row stays last.
    const auto scrollToEnd = [&] {
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        processEvents();
    };
    scrollToEnd();
    EXPECT_EQ(grid->data()->recordCount(), 2 * page);
    EXPECT_TRUE(grid->data()->isNewRecordRow(2 * page));
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals().mid(0, 2 * page)).join(u'|'));

    // The first sale becomes 150.25: every balance after it moves by 50.25, the shown
    // ones and those not read yet alike; the grid keeps the rows it had read.
    typeInto(grid, 0, u"ingreso"_s, u"150.25"_s);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    EXPECT_EQ(totals().mid(0, 4), (QStringList{u"150.25"_s, u"110.25"_s, u"500"_s, u"530"_s}));
    EXPECT_EQ(totals().back(), QString::number(530 + sales));
    EXPECT_EQ(grid->data()->recordCount(), 2 * page);
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals().mid(0, 2 * page)).join(u'|'));

    // A row typed into the new-record row is added at the register's end and carries
    // the last balance, although the rows before it are not all read; no page read
    // meanwhile moves the row being typed.
    const int fresh = grid->data()->recordCount();
    grid->model()->setData(grid->model()->index(fresh, 1), u"9.75"_s);
    grid->model()->setData(grid->model()->index(fresh, 5), u"venta"_s);
    grid->setCurrentIndex(grid->model()->index(fresh, 1));
    processEvents();
    EXPECT_EQ(grid->data()->recordCount(), 2 * page + 1);
    key(grid, Qt::Key_Down);
    key(grid, Qt::Key_Up);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    ASSERT_EQ(totals().size(), stored + 1);
    EXPECT_EQ(totals().back(), QString::number(530 + sales + 9.75));
    EXPECT_EQ(shownTotals(grid).back(), asShown(totals()).back());

    // The remaining pages come as the grid scrolls, each row once, the added one last;
    // the rows read after the edit show the balances it left.
    for (int i = 0; i < 4 && grid->data()->recordCount() < stored + 1; ++i) scrollToEnd();
    EXPECT_EQ(grid->data()->recordCount(), stored + 1);
    EXPECT_FALSE(grid->model()->canFetchMore({}));
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals()).join(u'|'));

    // An edit after every page is read still carries every balance after it.
    typeInto(grid, 3, u"ingreso"_s, u"29"_s);
    EXPECT_EQ(totals().back(), QString::number(530 + sales + 9.75 - 1));
    EXPECT_EQ(shownTotals(grid).join(u'|'), asShown(totals()).join(u'|'));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    click(w, "Command4");
    EXPECT_FALSE(Forms::loaded(Win::CAJA_ALMACEN));
}

TEST_F(CajaAlmacenWindowTest, TheGridShowsAmountsWithTwoDecimalsAndDaysAsDates)
{
    // Two sales of a night at the hotel, written as a sale writes them, and a manual
    // expense whose `ingreso` stays empty.
    {
        Transaction t(daz());
        CashRegister::Entry e{.mov = u"venta"_s,
                              .fecha = QDate(2026, 12, 28),
                              .fechanum = u"20261228"_s,
                              .tipoDoc = u"F"_s,
                              .nroDoc = u"17"_s,
                              .descripcion = u"SUITE"_s,
                              .ingreso = 35259259};
        CashRegister::Cents balance = CashRegister::append(daz(), CashRegister::balance(daz()), e);
        e.ingreso = 12345678;
        e.descripcion = u"SALON"_s;
        CashRegister::append(daz(), balance, e);
        t.commit();
    }
    QStringList ids;
    for (QSqlQuery q = Db::exec(daz(), u"SELECT id FROM caja_almacen ORDER BY id"_s); q.next();) ids << Db::text(q, 0);
    ASSERT_EQ(ids.size(), 6);

    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    EditGrid* grid = w->grid();
    ASSERT_TRUE(grid->isVisible());
    // fecha, ingreso, egreso, total, fechanum, mov, tipo_doc, nro_doc, descripcion, id
    EXPECT_EQ(shownHeadings(grid),
              (QStringList{u"Fecha"_s, u"Ingreso"_s, u"Egreso"_s, u"Total"_s, u"Día"_s, u"Movimiento"_s, u"Tipo doc."_s,
                           u"Nro doc."_s, u"Descripción"_s, u"Nro."_s}));
    EXPECT_EQ(shownRow(grid, 4).join(u'|'),
              (QStringList{u"28/12/2026"_s, u"352592.59"_s, u""_s, u"353122.59"_s, u"28/12/2026"_s, u"venta"_s, u"F"_s,
                           u"17"_s, u"SUITE"_s, ids[4]})
                  .join(u'|'));
    EXPECT_EQ(shownRow(grid, 5).join(u'|'),
              (QStringList{u"28/12/2026"_s, u"123456.78"_s, u""_s, u"476579.37"_s, u"28/12/2026"_s, u"venta"_s, u"F"_s,
                           u"17"_s, u"SALON"_s, ids[5]})
                  .join(u'|'));
    // The manual expense of 40: no income, its day typed as 09/03/2026.
    EXPECT_EQ(shownRow(grid, 1).join(u'|'),
              (QStringList{u"09/03/2026"_s, u""_s, u"40.00"_s, u"60.00"_s, u"09/03/2026"_s, u"compra "_s, u"Manual"_s,
                           u"-"_s, u"Luz"_s, ids[1]})
                  .join(u'|'));
    // The editor starts from the stored value; a day typed as the grid shows it is taken.
    const int fechanum = int(grid->data()->columnNames().indexOf(u"fechanum"_s));
    EXPECT_EQ(grid->model()->index(4, fechanum).data(Qt::EditRole).toString(), u"20261228"_s);
    typeInto(grid, 4, u"fechanum"_s, u"29/12/2026"_s);
    typeInto(grid, 4, u"fecha"_s, u"29/12/2026"_s);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    QSqlQuery q = Db::exec(daz(), u"SELECT fecha, fechanum FROM caja_almacen WHERE id = ?"_s, {ids[4].toLongLong()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toDouble(), 46385.0);
    EXPECT_EQ(Db::text(q, 1), u"20261229"_s);
    EXPECT_EQ(shownText(grid, 4, 0), u"29/12/2026"_s);
    EXPECT_EQ(shownText(grid, 4, fechanum), u"29/12/2026"_s);
}

TEST_F(CajaAlmacenWindowTest, AnEditorOpenedAndLeftUnchangedWritesNothing)
{
    // A row whose day carries a time of day, typed as the stored day count.
    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    EditGrid* grid = w->grid();
    typeInto(grid, 0, u"fecha"_s, u"46384.625"_s);
    ASSERT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
    const auto stored = [] {
        return Db::scalar(daz(), u"SELECT fecha FROM caja_almacen ORDER BY id LIMIT 1"_s).toDouble();
    };
    ASSERT_EQ(stored(), 46384.625);
    EXPECT_EQ(shownText(grid, 0, 0), u"28/12/2026"_s);

    // The user opens the cell's editor and leaves the row without typing: it starts from
    // the stored value, whole, and nothing is written.
    const QModelIndex at = grid->model()->index(0, 0);
    grid->setCurrentIndex(at);
    grid->edit(at);
    processEvents();
    ASSERT_TRUE(grid->editing());
    grid->setCurrentIndex(grid->model()->index(1, 0));  // a click on the next row
    processEvents();
    EXPECT_FALSE(grid->editing());
    EXPECT_FALSE(grid->data()->isPending(0));
    EXPECT_EQ(stored(), 46384.625);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'\n').toStdString();
}

TEST_F(CajaAlmacenWindowTest, DISABLED_CajaAlmacenScreenshot)
{
    CajaAlmacenWindow* w = openFromMenu();
    ASSERT_NE(w, nullptr);
    click(w, "Command5");
    const QSize size = w->frameGeometry().size();
    EXPECT_LE(size.width(), 1366);
    EXPECT_LE(size.height(), 768);
    EXPECT_TRUE(saveScreenshot(w, u"CAJA_ALMACEN"_s));
}

}  // namespace

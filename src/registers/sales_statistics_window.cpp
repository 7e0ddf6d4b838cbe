/*
 * Lays out the window, fills it in Form_Load with the undated views, and answers picks, Enter and
 * the buttons by filling the grids again. An action that heeds the dates takes this path: range()
 * reads the two boxes, a SalesStatistics function queries the `daz` connection, and showView fills
 * the tab's grid or says why not. The date boxes are the state the product and client tabs share:
 * chooseDate has them written without running a query, so a new range shows at the next pick or
 * "Vista General".
 */
#include "registers/sales_statistics_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "registers/date_chooser.h"
#include "values/values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The texts go into one message box, a line each; an outcome without texts opens none.
void say(const Outcome& out)
{
    const QStringList texts = out.texts();
    if (!texts.isEmpty()) msgbox(texts.join(u'\n'));
}

FlexGrid* listGrid(QWidget* parent, const QString& name)
{
    auto* grid = new FlexGrid(parent, name);
    // Row 0 is the heading row: showView writes the column names there and the data from row 1 on.
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    // Read-only: the lines are the sales documents', edited only through their windows.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

QComboBox* picker(QWidget* parent, const QString& name)
{
    auto* combo = named<QComboBox>(parent, name);
    // Editable, so a name pattern can be typed as well as a listed name picked; the queries take
    // the text, not the index.
    combo->setEditable(true);
    // Without this, Enter would add the typed text to the list of names.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(3600 / 15);
    return combo;
}

QLabel* dollars(QWidget* parent, const QString& name)
{
    return named<QLabel>(parent, name, QStringLiteral("* Precios en Dólares"));
}

}  // namespace

SalesStatisticsWindow::SalesStatisticsWindow() : Form(Win::FRMKARDEX2.str())
{
    setWindowTitle(QStringLiteral("Estadistica de ventas"));
    // Integer division: 766 by 533 pixels.
    resize(11500 / 15, 8000 / 15);
    auto* outer = new QVBoxLayout(this);

    SSTab1_ = named<QTabWidget>(this, QStringLiteral("SSTab1"));
    // The pages are built before the date boxes that their handlers read through range(), so those
    // handlers must not run until the constructor is done.
    SSTab1_->addTab(productsPage(), QStringLiteral("Productos"));
    SSTab1_->addTab(clientsPage(), QStringLiteral("Clientes"));
    SSTab1_->addTab(sellersPage(), QStringLiteral("Vendedores"));
    outer->addWidget(SSTab1_, 1);

    // The date row under the tabs; the boxes are locked: the chooser writes them.
    auto* dates = new QGridLayout;
    dates->addWidget(named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Entre las Fechas:")), 0, 0);
    Text1_ = named<QLineEdit>(this, QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    dates->addWidget(Text1_, 0, 1);
    dates->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("Fecha&1"), [this] { chooseDate(1); }), 0, 2);
    dates->addWidget(named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Y")), 0, 3);
    Text2_ = named<QLineEdit>(this, QStringLiteral("Text2"));
    Text2_->setReadOnly(true);
    dates->addWidget(Text2_, 0, 4);
    dates->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("Fecha&2"), [this] { chooseDate(2); }), 0, 5);
    // The masked boxes under the dates: nothing reads them.
    auto* mask1 = named<QLineEdit>(this, QStringLiteral("MaskEdBox1"));
    mask1->setInputMask(QStringLiteral("99/99/99;_"));
    auto* mask2 = named<QLineEdit>(this, QStringLiteral("MaskEdBox2"));
    mask2->setInputMask(QStringLiteral("99/99/9999;_"));
    dates->addWidget(mask1, 1, 1);
    dates->addWidget(mask2, 1, 4);
    // The empty column 6 takes the spare width, which keeps "Salir" in column 7 at the right edge.
    dates->setColumnStretch(6, 1);
    // "Aceptar" and "para fallas", made hidden: nothing shows them.
    QPushButton* c8 =
        addButton(QStringLiteral("Command8"), QStringLiteral("para fallas"), [this] { daysTypedFirst(); });
    // An explicit hide holds when the window is shown later; the button keeps its handler.
    c8->hide();
    dates->addWidget(c8, 2, 1);
    QPushButton* c7 = addButton(QStringLiteral("Command7"), QStringLiteral("Aceptar"), [this] { productView(); });
    c7->hide();
    dates->addWidget(c7, 1, 7);
    dates->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }), 0, 7);
    outer->addLayout(dates);
}

QWidget* SalesStatisticsWindow::productsPage()
{
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    top->addWidget(named<QLabel>(page, QStringLiteral("Label1"), QStringLiteral("Escoger el Producto:")));
    Combo1_ = picker(page, QStringLiteral("Combo1"));
    // `activated` comes from the user's choice, not from addItems or setCurrentIndex, so filling
    // the list in Form_Load runs no query.
    connect(Combo1_, &QComboBox::activated, this, Forms::guarded([this] { pickProduct(); }));
    registerHandler(QStringLiteral("Combo1"), [this] { pickProduct(); });
    // Typing in an editable combo happens in its inner line edit, so Enter is watched on both. It
    // goes to typedProduct, which leaves the dates aside, unlike a pick.
    Forms::onEnter({Combo1_, Combo1_->lineEdit()}, [this] { typedProduct(); });
    top->addWidget(Combo1_);
    QPushButton* general =
        addButton(QStringLiteral("Command3"), QStringLiteral("Vista General"), [this] { productView(); });
    // addButton belongs to the window; as a child of the page the button shows and hides with its
    // tab.
    general->setParent(page);
    top->addWidget(general);
    top->addStretch();
    l->addLayout(top);
    DBGrid1_ = listGrid(page, QStringLiteral("DBGrid1"));
    l->addWidget(DBGrid1_, 1);
    l->addWidget(dollars(page, QStringLiteral("Label2")));
    return page;
}

QWidget* SalesStatisticsWindow::clientsPage()
{
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    Combo2_ = picker(page, QStringLiteral("Combo2"));
    connect(Combo2_, &QComboBox::activated, this, Forms::guarded([this] { pickClient(); }));
    registerHandler(QStringLiteral("Combo2"), [this] { pickClient(); });
    Forms::onEnter({Combo2_, Combo2_->lineEdit()}, [this] { typedClient(); });
    top->addWidget(Combo2_);
    QPushButton* general =
        addButton(QStringLiteral("Command2"), QStringLiteral("Vista General"), [this] { clientView(); });
    general->setParent(page);
    top->addWidget(general);
    top->addStretch();
    l->addLayout(top);
    DBGrid2_ = listGrid(page, QStringLiteral("DBGrid2"));
    l->addWidget(DBGrid2_, 1);
    l->addWidget(dollars(page, QStringLiteral("Label3")));
    return page;
}

QWidget* SalesStatisticsWindow::sellersPage()
{
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    // Never filled, and its button lists nothing.
    Combo3_ = picker(page, QStringLiteral("Combo3"));
    top->addWidget(Combo3_);
    QPushButton* general = addButton(QStringLiteral("Command4"), QStringLiteral("Vista General"), [] {});
    general->setParent(page);
    top->addWidget(general);
    top->addStretch();
    l->addLayout(top);
    DBGrid3_ = listGrid(page, QStringLiteral("DBGrid3"));
    l->addWidget(DBGrid3_, 1);
    l->addWidget(dollars(page, QStringLiteral("Label4")));
    return page;
}

void SalesStatisticsWindow::Form_Load()
{
    centerOnScreen();
    setWindowState(windowState() | Qt::WindowMaximized);
    QSqlDatabase db = daz();
    // The empty braces are a DateRange that does not apply, so P1 is listed. A failure is said and
    // the load goes on with the next list.
    showView(DBGrid1_, SalesStatistics::products(db, {}));
    const SalesStatistics::Names products = SalesStatistics::productNames(db);
    if (products.ok)
        Combo1_->addItems(products.names);
    else
        say(products);
    // Filling an empty combo selects its first entry; -1 leaves the box blank, so no name looks
    // picked while the grid lists every product.
    Combo1_->setCurrentIndex(-1);
    showView(DBGrid2_, SalesStatistics::clients(db, {}));
    const SalesStatistics::Names clients = SalesStatistics::clientNames(db);
    if (clients.ok)
        Combo2_->addItems(clients.names);
    else
        say(clients);
    Combo2_->setCurrentIndex(-1);
    showView(DBGrid3_, SalesStatistics::sellers(db));
}

bool SalesStatisticsWindow::showView(FlexGrid* grid, const SalesMovements::ListResult& result)
{
    // Returns before the grid is touched; false tells the pick and Enter handlers to leave the
    // focus where it is.
    if (!result.ok) {
        say(result);
        return false;
    }
    const SalesMovements::Table& t = result.table;
    const int cols = int(t.fields.size());
    // Down to the heading row before the columns change, so that no row of the previous view is
    // left under the new headings.
    grid->setRows(1);
    grid->setCols(std::max(cols, 1));
    // One row more than the data: three lines make four rows, with the data in rows 1 to 3.
    grid->setRows(1 + int(t.rows.size()));
    for (int c = 0; c < cols; ++c) grid->setTextMatrix(0, c, t.fields[c]);
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < cols; ++c) {
            // value(c) gives an empty cell where a row is shorter than the headings; indexing
            // would run past its end.
            grid->setTextMatrix(1 + r, c, t.rows[r].value(c));
            // No cell takes an edit, whatever asks for one.
            if (QTableWidgetItem* item = grid->item(1 + r, c)) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
    grid->fitColumns();
    return true;
}

// Three answers: nothing when a box is refused, already said here; a range with `applies` false
// when a box is blank; the two days otherwise. Callers stop on the first alone and pass the second
// on, which gives the undated view.
std::optional<SalesStatistics::DateRange> SalesStatisticsWindow::range()
{
    SalesStatistics::DateRange r = SalesStatistics::readRange(Text1_->text(), Text2_->text());
    if (!r.ok) {
        say(r);
        return std::nullopt;
    }
    return r;
}

void SalesStatisticsWindow::pickProduct()
{
    const std::optional<SalesStatistics::DateRange> r = range();
    if (!r) return;
    // With dates this lists P1DP, without them P2, so the grid's columns can change between two
    // picks.
    if (showView(DBGrid1_, SalesStatistics::productPicked(daz(), Combo1_->currentText(), *r))) DBGrid1_->setFocus();
}

void SalesStatisticsWindow::typedProduct()
{
    // No call to range(): Enter lists the product's lines of all dates, and a bad date box does
    // not stop it.
    if (showView(DBGrid1_, SalesStatistics::productTyped(daz(), Combo1_->currentText()))) DBGrid1_->setFocus();
}

void SalesStatisticsWindow::pickClient()
{
    const std::optional<SalesStatistics::DateRange> r = range();
    if (!r) return;
    if (showView(DBGrid2_, SalesStatistics::clientPicked(daz(), Combo2_->currentText(), *r))) DBGrid2_->setFocus();
}

void SalesStatisticsWindow::typedClient()
{
    // As with typedProduct, the date boxes are not read.
    if (showView(DBGrid2_, SalesStatistics::clientTyped(daz(), Combo2_->currentText()))) DBGrid2_->setFocus();
}

void SalesStatisticsWindow::productView()
{
    const std::optional<SalesStatistics::DateRange> r = range();
    if (!r) return;
    // The name in Combo1 is not used or cleared: the combo may still show a product while the grid
    // lists them all.
    showView(DBGrid1_, SalesStatistics::products(daz(), *r));
}

void SalesStatisticsWindow::clientView()
{
    const std::optional<SalesStatistics::DateRange> r = range();
    if (!r) return;
    showView(DBGrid2_, SalesStatistics::clients(daz(), *r));
}

void SalesStatisticsWindow::daysTypedFirst()
{
    // Each box loses one leading blank, and must make a date, the first before the second.
    Text1_->setText(SalesStatistics::withoutLeadingBlank(Text1_->text()));
    // The first box is tested alone so that, when it fails, the second keeps its text, leading
    // blank included.
    if (!SalesStatistics::readDayFirst(Text1_->text())) {
        // Reads the first box again to get the message; the reading stops there, so the text names
        // "inicial" whatever the second box holds.
        say(SalesStatistics::readStrictRange(Text1_->text(), Text2_->text()));
        return;
    }
    Text2_->setText(SalesStatistics::withoutLeadingBlank(Text2_->text()));
    const SalesStatistics::DateRange r = SalesStatistics::readStrictRange(Text1_->text(), Text2_->text());
    if (!r.ok) {
        say(r);
        return;
    }
    showView(DBGrid1_, SalesStatistics::products(daz(), r));
}

void SalesStatisticsWindow::chooseDate(int box)
{
    g.tabla_edicion = QStringLiteral("kardex2");
    g.campo_fecha = qint16(box);
    // A chooser still loaded is used again for either box. The QPointer turns null when a chooser
    // is destroyed, so the first test keeps isLoaded() off a dead object.
    if (!chooser_ || !chooser_->isLoaded()) chooser_ = new DateChooser(this);
    QLineEdit* target = box == 2 ? Text2_ : Text1_;
    // A box that makes no date opens the chooser with a null QDate.
    const std::optional<QDate> current = SalesStatistics::readDayFirst(target->text());
    // The day is kept as text and read back by readDayFirst at the next query, so fmtDate must
    // write a form that DateBox reads. `target` is captured by value because the callback may run
    // after this function has returned.
    chooser_->choose(current.value_or(QDate()), [target](const QDate& day) { target->setText(fmtDate(day)); });
}

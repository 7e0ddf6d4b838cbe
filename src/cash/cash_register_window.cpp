/*
 * Shows the register's rows and totals in a read-only grid and books manual entries through panels
 * that float over it. Loading the window and accepting the date panel both end in showListing(),
 * which swaps the window's listing under the table model and refreshes the totals. The model only
 * points at that listing, so it must be detached before the listing is replaced or destroyed. The
 * manual panels hand their texts as typed to CashRegister::addManual(), which checks them and
 * writes in one transaction. A refused entry leaves its panel open, while a booked one unloads the
 * window.
 */
#include "cash/cash_register_window.h"

#include "base/clock.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/headings.h"
#include "values/date_box.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

using CashRegister::Cents;

// The listing as the grid shows it, read straight from the module's rows (a register of
// years holds hundreds of thousands of them): row 0 the columns' headings on green, then
// one row a listed row; the key column stays out of sight.
class CashListingModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    static QColor headingColor() { return QColor(144, 238, 144); }

    // Borrows the listing without copying it: the caller keeps it alive and unchanged until it
    // calls this again, and null detaches the model. The reset makes the view drop its old row and
    // column counts before it asks for cells again.
    void setListing(const CashRegister::Listing* listing)
    {
        beginResetModel();
        listing_ = listing;
        shown_.clear();
        // shown_ maps a grid column to its position in the listing, leaving out the key. Since
        // `id` comes last in the register's listings, the nine shown columns keep their positions
        // 0 to 8.
        if (listing_)
            for (int c = 0; c < listing_->columns.size(); ++c)
                if (listing_->columns[c] != QLatin1String("id")) shown_ << c;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The heading counts as a row, so a listing with no rows still gives 1 and three listed
        // rows give 4; only a detached model gives 0. A valid parent has no children because this
        // is a flat table.
        return parent.isValid() || !listing_ ? 0 : int(listing_->rows.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(shown_.size());
    }
    QString text(int row, int col) const
    {
        // `row` may equal the number of listed rows because row 0 is the heading: with three rows,
        // grid row 3 reads rows[2] and row 4 is refused.
        if (!listing_ || row < 0 || col < 0 || col >= shown_.size() || row > listing_->rows.size()) return {};
        const int c = shown_[col];
        if (row == 0) return headingOf(headings(), listing_->columns[c]);
        const QStringList& cells = listing_->rows[row - 1];
        return c < cells.size() ? cells[c] : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid()) return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(index.row(), index.column());
        case Qt::BackgroundRole:
            if (index.row() == 0) return headingColor();
            return {};
        // Columns 1 to 3 are grid positions that match the listing's ingreso, egreso and total; a
        // change in the order of the listed columns has to be followed here and in kWidths.
        case Qt::TextAlignmentRole:
            // The three amounts stand right, as figures do.
            if (index.row() > 0 && index.column() >= 1 && index.column() <= 3)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    // The day booked, the amounts and the balance after the row, the document's own day,
    // what moved the cash and the document it came from.
    static const Headings& headings()
    {
        // Keyed by the stored column name, so the headings do not depend on the column order. `id`
        // needs no entry since it is never shown.
        static const Headings h = {{QStringLiteral("fecha"), QStringLiteral("Fecha")},
                                   {QStringLiteral("ingreso"), QStringLiteral("Ingreso")},
                                   {QStringLiteral("egreso"), QStringLiteral("Egreso")},
                                   {QStringLiteral("total"), QStringLiteral("Saldo")},
                                   {QStringLiteral("fechanum"), QStringLiteral("Fecha doc.")},
                                   {QStringLiteral("mov"), QStringLiteral("Movimiento")},
                                   {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc.")},
                                   {QStringLiteral("nro_doc"), QStringLiteral("Nro. doc.")},
                                   {QStringLiteral("descripcion"), QStringLiteral("Descripción")}};
        return h;
    }
    // Not owned; it points at the window's listing_ member, or is null while that is being
    // replaced.
    const CashRegister::Listing* listing_ = nullptr;
    QList<int> shown_;
};

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// The grid's widths in pixels, column by column as the register keeps them: the day,
// the three amounts, the day's digits, the kind, the document and what it is for.
constexpr int kWidths[] = {80, 80, 80, 90, 75, 85, 65, 75, 220};

QLabel* caption(QWidget* parent, const QString& name, const QString& text)
{
    return named<QLabel>(parent, name, text);
}

}  // namespace

// The order of the build calls matters: the opening panel is a child of Frame2_, so the date panel
// must be built first, and placePanels() needs the grid and all four frames. The resize() below
// sends no event while the window is hidden, so resizeEvent() does not meet frames that are still
// null.
CashRegisterWindow::CashRegisterWindow() : Form(Win::frmcaja.str())
{
    setWindowTitle(QStringLiteral("Flujo de caja"));
    resize(900, 580);
    auto* layout = new QVBoxLayout(this);
    buildMenu();
    layout->setMenuBar(menuBar_);

    MSFlexGrid1_ = new QTableView(this);
    MSFlexGrid1_->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1_->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1_->horizontalHeader()->hide();
    // The header is hidden but still governs the widths: the last column, the description, takes
    // whatever room the others leave.
    MSFlexGrid1_->horizontalHeader()->setStretchLastSection(true);
    MSFlexGrid1_->verticalHeader()->hide();
    MSFlexGrid1_->verticalHeader()->setDefaultSectionSize(20);
    // Fixed row heights spare the view from measuring rows by their contents, which matters with
    // hundreds of thousands of them.
    MSFlexGrid1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    model_ = new CashListingModel(this);
    MSFlexGrid1_->setModel(model_);
    layout->addWidget(MSFlexGrid1_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }));
    bottom->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Opciones"), [this] { Command2_Click(); }));
    bottom->addStretch(1);
    buildTotals();
    // Found by the object name that buildTotals() gives the panel, so that call has to come first
    // and the two names must agree.
    bottom->addWidget(findChild<QWidget*>(QStringLiteral("totales")));
    layout->addLayout(bottom);

    buildDatePanel();
    buildOpeningPanel();
    buildEntryPanel();
    buildBalancePanel();

    // The cancel button: "&Salir", or "Cancelar" while the date panel is open.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // cancelButton() is asked at each key press, not once here, so Escape follows the state of the
    // window at that moment.
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(cancelButton()); }));
}

// Members are destroyed before the base class deletes its child objects, so without this the model
// and the view would outlive listing_ and hold a dangling pointer.
CashRegisterWindow::~CashRegisterWindow() { model_->setListing(nullptr); }

void CashRegisterWindow::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    QMenu* opciones = menuBar_->addMenu(QStringLiteral("Opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    // The word passed to openEntry() is what Command11_Click() later compares to choose the kind
    // of entry, so both places must spell it alike.
    addMenuEntry(opciones, QStringLiteral("agregaing"), QStringLiteral("Agregar ingreso"),
                 [this] { openEntry(QStringLiteral("ingreso")); });
    addMenuEntry(opciones, QStringLiteral("agregareg"), QStringLiteral("Agregar Egreso"),
                 [this] { openEntry(QStringLiteral("egreso")); });
    addMenuEntry(opciones, QStringLiteral("nuevot"), QStringLiteral("nuevo total"), [this] { nuevot_Click(); });
}

void CashRegisterWindow::buildTotals()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("totales"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto box = [this](const char* name) {
        auto* t = named<QLineEdit>(this, QString::fromLatin1(name));
        t->setReadOnly(true);
        t->setFixedWidth(110);
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    Tin_ = box("Tin");
    Teg_ = box("Teg");
    Tres_ = box("Tres");
    grid->addWidget(caption(panel, QStringLiteral("Label1"), QStringLiteral("Total Ingresos")), 0, 0);
    grid->addWidget(Tin_, 0, 1);
    grid->addWidget(caption(panel, QStringLiteral("Label2"), QStringLiteral("Total Egresos")), 1, 0);
    grid->addWidget(Teg_, 1, 1);
    grid->addWidget(caption(panel, QStringLiteral("Label3"), QStringLiteral("total general")), 0, 2);
    grid->addWidget(Tres_, 1, 2);
}

void CashRegisterWindow::buildDatePanel()
{
    Frame2_ = named<QGroupBox>(this, QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(Frame2_);
    Text10_ = named<QLineEdit>(Frame2_, QStringLiteral("Text10"));
    Text9_ = named<QLineEdit>(Frame2_, QStringLiteral("Text9"));
    grid->addWidget(caption(Frame2_, QStringLiteral("Label4"), QStringLiteral("Entre las Fechas:")), 0, 0, 1, 2);
    grid->addWidget(Text10_, 1, 0);
    // The two date buttons do nothing yet; Enter in the first box presses its button.
    grid->addWidget(addButton(QStringLiteral("Command7"), QStringLiteral("Fecha&1"), [] {}), 1, 1);
    grid->addWidget(caption(Frame2_, QStringLiteral("Label5"), QStringLiteral("Y")), 2, 0);
    grid->addWidget(Text9_, 3, 0);
    grid->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("Fecha&2"), [] {}), 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command8"), QStringLiteral("Aceptar"), [this] { Command8_Click(); }));
    buttons->addWidget(
        addButton(QStringLiteral("Command10"), QStringLiteral("Cancelar"), [this] { Command10_Click(); }));
    buttons->addWidget(
        addButton(QStringLiteral("Command9"), QStringLiteral("Mas Opciones"), [this] { Command9_Click(); }));
    grid->addLayout(buttons, 4, 0, 1, 2);
    Forms::onEnter({Text10_}, [this] { runHandler(QStringLiteral("Command7")); });
    // The frame is in no layout, so it needs a size of its own; placePanels() only moves it, and
    // derives the inner panel's size from it.
    Frame2_->resize(420, 200);
    Frame2_->hide();
}

void CashRegisterWindow::buildOpeningPanel()
{
    // Opens inside the date panel; what is typed in it is neither read nor stored.
    Frame1_ = named<QGroupBox>(Frame2_, QStringLiteral("Frame1"));
    Frame1_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(Frame1_);
    grid->addWidget(caption(Frame1_, QStringLiteral("Label6"), QStringLiteral("ESCRIBA EL VALOR DE SALDO INICIAL DE :")),
                    0, 0, 1, 3);
    const struct {
        const char* box;
        const char* label;
    } boxes[] = {{"Text7", "Ventas:  Subtotal"}, {"Text12", "Ventas:  IGV"},   {"Text11", "Ventas:  total"},
                 {"Text13", "Compars:  Subtotal"}, {"Text15", "Compras : IGV"}, {"Text14", "Compras : Total"}};
    for (int i = 0; i < 6; ++i) {
        // Two bands of three boxes, each with its labels in the row above: i = 4 gives row 3 and
        // column 1, so its label stands in row 3 and its box in row 4. The buttons follow in row
        // 5.
        const int row = 1 + (i / 3) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(boxes[i].label), Frame1_), row, i % 3);
        grid->addWidget(named<QLineEdit>(Frame1_, QString::fromLatin1(boxes[i].box)), row + 1, i % 3);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Aceptar"), [this] { Frame1_->hide(); }));
    buttons->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("Salir"), [this] { Frame1_->hide(); }));
    grid->addLayout(buttons, 5, 0, 1, 3);
    Frame1_->hide();
}

// One panel serves both incomes and expenses; tipo_manual_, set by openEntry(), tells them apart
// when it is accepted.
void CashRegisterWindow::buildEntryPanel()
{
    Frame3_ = named<QGroupBox>(this, QStringLiteral("Frame3"));
    Frame3_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(Frame3_);
    Text19_ = named<QLineEdit>(Frame3_, QStringLiteral("Text19"));
    Text20_ = named<QLineEdit>(Frame3_, QStringLiteral("Text20"));
    Text21_ = named<QLineEdit>(Frame3_, QStringLiteral("Text21"));
    Text20_->setMaximumWidth(140);
    Text21_->setMaximumWidth(140);
    grid->addWidget(caption(Frame3_, QStringLiteral("Label7"), QStringLiteral("ESCRIBA EL VALOR :")), 0, 0, 1, 2);
    grid->addWidget(caption(Frame3_, QStringLiteral("Label8"), QStringLiteral("Concepto :")), 1, 0);
    grid->addWidget(Text19_, 2, 0);
    grid->addWidget(caption(Frame3_, QStringLiteral("Label9"), QStringLiteral("Cantidad :")), 3, 0);
    grid->addWidget(Text20_, 4, 0);
    grid->addWidget(caption(Frame3_, QStringLiteral("Label10"), QStringLiteral("Fecha :")), 5, 0);
    grid->addWidget(Text21_, 6, 0);
    grid->addWidget(addButton(QStringLiteral("Command11"), QStringLiteral("Aceptar"), [this] { Command11_Click(); }),
                    2, 1);
    grid->addWidget(addButton(QStringLiteral("Command12"), QStringLiteral("Salir"), [this] { Frame3_->hide(); }), 4,
                    1);
    grid->setColumnStretch(0, 1);
    Frame3_->resize(460, 230);
    Frame3_->hide();
}

void CashRegisterWindow::buildBalancePanel()
{
    Frame4_ = named<QGroupBox>(this, QStringLiteral("Frame4"));
    Frame4_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(Frame4_);
    Text18_ = named<QLineEdit>(Frame4_, QStringLiteral("Text18"));
    Text17_ = named<QLineEdit>(Frame4_, QStringLiteral("Text17"));
    grid->addWidget(caption(Frame4_, QStringLiteral("Label11"), QStringLiteral("ESCRIBA EL VALOR DE SALDO INICIAL :")),
                    0, 0, 1, 2);
    grid->addWidget(caption(Frame4_, QStringLiteral("Label12"), QStringLiteral("total inicial:")), 1, 0);
    grid->addWidget(caption(Frame4_, QStringLiteral("Label13"), QStringLiteral("Cantidad :")), 2, 0);
    grid->addWidget(Text18_, 3, 0);
    grid->addWidget(caption(Frame4_, QStringLiteral("Label14"), QStringLiteral("Fecha :")), 4, 0);
    grid->addWidget(Text17_, 5, 0);
    grid->addWidget(addButton(QStringLiteral("Command14"), QStringLiteral("Aceptar"), [this] { Command14_Click(); }),
                    3, 1);
    grid->addWidget(addButton(QStringLiteral("Command13"), QStringLiteral("Salir"), [this] { Frame4_->hide(); }), 5,
                    1);
    Frame4_->resize(400, 210);
    Frame4_->hide();
}

void CashRegisterWindow::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    placePanels();
}

// The date panel and the new-balance panel open over the lower middle of the listing,
// the entry panel near its top; the opening-balance panel inside the date panel.
void CashRegisterWindow::placePanels()
{
    const QRect list = MSFlexGrid1_->geometry();
    const auto lowerMiddle = [&](QWidget* panel) {
        // Centred, with its lower edge about 20 pixels above the list's. The maximum keeps the
        // panel's top inside a short list: with the list from y 30 to 199 and a panel 200 high,
        // the sum gives -21 and the panel is put at 30.
        panel->move(list.x() + (list.width() - panel->width()) / 2,
                    std::max(list.y(), list.bottom() - panel->height() - 20));
    };
    lowerMiddle(Frame2_);
    lowerMiddle(Frame4_);
    Frame3_->move(list.x() + (list.width() - Frame3_->width()) / 2, list.y() + 20);
    Frame1_->setGeometry(7, 7, Frame2_->width() - 14, Frame2_->height() - 14);
}

void CashRegisterWindow::Form_Load()
{
    centerOnScreen();
    showListing(CashRegister::all(daz()));
}

void CashRegisterWindow::showListing(CashRegister::Listing listing)
{
    // Detached first, because moving the new rows into listing_ while the model still pointed at
    // it would change the counts behind the view's back.
    model_->setListing(nullptr);
    listing_ = std::move(listing);
    model_->setListing(&listing_);
    // The detached model has no columns, so the header has lost its widths and they are set again
    // after each swap. The second bound keeps the index inside kWidths if more columns are ever
    // shown.
    for (int c = 0; c < model_->columnCount() && c < int(std::size(kWidths)); ++c)
        MSFlexGrid1_->setColumnWidth(c, kWidths[c]);
    llenar_grid1();
}

void CashRegisterWindow::llenar_grid1()
{
    // A listing with no row leaves the three boxes empty.
    const bool any = !listing_.rows.isEmpty();
    Tin_->setText(any ? Money::twoDecimals(listing_.ingresos) : QString());
    Teg_->setText(any ? Money::twoDecimals(listing_.egresos) : QString());
    Tres_->setText(listing_.closing ? Money::twoDecimals(*listing_.closing) : QString());
}

// Counts the heading row, so callers find the first listed row at index 1 in gridText().
int CashRegisterWindow::gridRows() const { return model_->rowCount(); }
int CashRegisterWindow::gridCols() const { return model_->columnCount(); }
QString CashRegisterWindow::gridText(int row, int col) const { return model_->text(row, col); }

// Both boxes go back to today at each opening, so a range accepted earlier is not offered again.
// datesOpen_ stays set until the dates are accepted or cancelled.
void CashRegisterWindow::Command2_Click()
{
    datesOpen_ = true;
    const QString today = fmtDate(Clock::today());
    Text10_->setText(today);
    Text9_->setText(today);
    placePanels();
    Frame2_->show();
    Frame2_->raise();
    Text10_->setFocus();
}

void CashRegisterWindow::Command8_Click()
{
    const QString desde = Text10_->text().trimmed();
    const QString hasta = Text9_->text().trimmed();
    CashRegister::Listing listing;
    // One empty box is enough to list the whole register, even when the other holds a date. It is
    // also the way to see rows without a `fechanum`, which fall in no range.
    if (desde.isEmpty() || hasta.isEmpty()) {
        listing = CashRegister::all(daz());
    } else {
        // A box that holds no date is said, and the listing stays as it was.
        const BoxDates dates = boxDates(desde, hasta);
        if (!dates) {
            // The focus goes to the first box when its text is no date, otherwise to the second.
            // Returning here leaves the panel open with the typed texts.
            msgbox(dates.messages.value(0));
            (DateBox::date(desde, DateBox::Key::Taken) ? Text9_ : Text10_)->setFocus();
            return;
        }
        // The bounds are the ones boxDates() worked out, not the typed texts: range() compares
        // them as text with "yyyymmdd" keys, an order that matches the calendar, which day-first
        // dates would not.
        listing = CashRegister::range(daz(), dates.desde, dates.hasta);
    }
    // The window's state changes only after the reading has succeeded; a DbError thrown above
    // leaves the old listing and the open panel as they were.
    datesOpen_ = false;
    showListing(std::move(listing));
    Frame1_->hide();
    Frame2_->hide();
    setWindowTitle(QStringLiteral("Flujo de Caja   ") + Text10_->text() + QStringLiteral("  y   ") + Text9_->text());
}

void CashRegisterWindow::Command10_Click()
{
    datesOpen_ = false;
    // Hiding the date panel alone would not be enough: a child that was not hidden itself comes
    // back as soon as its parent is shown again.
    Frame1_->hide();
    Frame2_->hide();
}

void CashRegisterWindow::Command9_Click()
{
    Frame1_->setGeometry(7, 7, Frame2_->width() - 14, Frame2_->height() - 14);
    Frame1_->show();
    Frame1_->raise();
}

// Only the date is filled in anew; the concept and the amount keep what was typed before if the
// panel was closed with "Salir", also when the other kind is opened next.
void CashRegisterWindow::openEntry(const QString& tipoManual)
{
    tipo_manual_ = tipoManual;
    Text21_->setText(fmtDate(Clock::today()));
    placePanels();
    Frame3_->show();
    Frame3_->raise();
    Text19_->setFocus();
}

void CashRegisterWindow::nuevot_Click()
{
    Text17_->setText(fmtDate(Clock::today()));
    placePanels();
    Frame4_->show();
    Frame4_->raise();
    Text18_->setFocus();
}

void CashRegisterWindow::Command11_Click()
{
    // Whatever is not exactly "ingreso" is booked as an expense.
    const auto kind =
        tipo_manual_ == QLatin1String("ingreso") ? CashRegister::Manual::Income : CashRegister::Manual::Expense;
    const Outcome out = CashRegister::addManual(daz(), kind, Text19_->text(), Text20_->text(), Text21_->text());
    showOutcome(out);
    // On a refusal the panel stays open with its texts, so the user can correct the box named in
    // the message and accept again.
    if (!out.ok) return;
    Frame3_->hide();
    // The grid is not read again after the entry; the new row appears when the window is next
    // loaded. Unloading stays the last step, so nothing here touches the window afterwards.
    Unload();
}

// Sets the balance instead of moving it: at 480.00, a typed 300.00 books a row whose total is
// 300.00, and an expense of 20.00 after it gives 280.00. Unlike an income or an expense, the
// amount may be below zero. The concept is passed empty because addManual() writes "-" for this
// kind.
void CashRegisterWindow::Command14_Click()
{
    const Outcome out =
        CashRegister::addManual(daz(), CashRegister::Manual::NewBalance, QString(), Text18_->text(), Text17_->text());
    showOutcome(out);
    if (!out.ok) return;
    Frame4_->hide();
    Unload();
}

// Registers the class under the same Win::frmcaja that the constructor gives to Form, so the two
// must change together.
void registerCashRegisterWindow() { Forms::registerForm<CashRegisterWindow>(Win::frmcaja); }

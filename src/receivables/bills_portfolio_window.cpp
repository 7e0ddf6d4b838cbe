/*
 * Lists bills in a grid and lets the user search, filter, edit, print and copy them. rows_ holds
 * the listing behind the grid: bill i of rows_ stands in grid row i + 1, under the heading row,
 * and the handlers read bills from rows_ rather than from the cells. Searches and filters get
 * their rows from Bills and hand them to showBills(). A double click copies a bill into the edit
 * panel and enables saving, and a successful save returns to the pending list. The letter and the
 * notice both start from selectedBill().
 */
#include "receivables/bills_portfolio_window.h"

#include "receivables/bills_schedule.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "print/printer.h"
#include "print/reports.h"
#include "values/values.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

// Each text gets its own message box, one after the other. An outcome without texts shows nothing,
// so this serves successes and refusals alike.
void showAll(const Outcome& o)
{
    for (const QString& text : o.texts()) msgbox(text);
}

// A hidden box still holds a value for the handlers: T46, for example, keeps the number of the
// bill that Command23_Click() saves.
QLineEdit* newBox(QWidget* parent, const QString& name, bool visible = true)
{
    auto* box = named<QLineEdit>(parent, name);
    box->setVisible(visible);
    return box;
}

// Draws the letter's fields at their positions on one surface.
void drawLetter(PrintSurface& out, const QList<Bills::PlacedText>& texts)
{
    for (const Bills::PlacedText& t : texts) {
        // Print() writes at the surface's current position, so both coordinates are set again
        // before each text.
        out.CurrentX = t.x;
        out.CurrentY = t.y;
        out.Print(t.text);
    }
    out.EndDoc();
}

}  // namespace

BillsPortfolioWindow::BillsPortfolioWindow() : Form(Win::frm_credito.str())
{
    setWindowTitle(QStringLiteral("Cuotas"));
    auto* outer = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    QMenu* opcio = menu->addMenu(QStringLiteral("Opciones"));
    opcio->setObjectName(QStringLiteral("opcio"));
    copaexc = opcio->addAction(QStringLiteral("Copiar a Excel"));
    nuevo1 = opcio->addAction(QStringLiteral("Nuevo"));
    imprmir1 = opcio->addAction(QStringLiteral("imprimir la Letra"));
    copaexc->setObjectName(QStringLiteral("copaexc"));
    nuevo1->setObjectName(QStringLiteral("nuevo1"));
    imprmir1->setObjectName(QStringLiteral("imprmir1"));
    outer->setMenuBar(menu);

    // Search by document number or client.
    auto* frame1 = new QGroupBox(QStringLiteral("Buscar por :"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* search = new QGridLayout(frame1);
    Tnro = newBox(frame1, QStringLiteral("Tnro"));
    Tclien = newBox(frame1, QStringLiteral("Tclien"));
    search->addWidget(new QLabel(QStringLiteral("Nro Docum"), frame1), 0, 0);
    search->addWidget(Tnro, 0, 1);
    search->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("Buscar"), [this] { Command1_Click(); }), 0,
                      2);
    search->addWidget(new QLabel(QStringLiteral("Nombre Cliente :"), frame1), 0, 3);
    search->addWidget(Tclien, 0, 4);
    search->addWidget(addButton(QStringLiteral("Cmdbuscar2"), QStringLiteral("Buscar"), [this] { Cmdbuscar2_Click(); }),
                      0, 5);
    search->setColumnStretch(4, 1);
    outer->addWidget(frame1);

    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setFixedCols(0);
    // The listing marks its hidden columns with a width of 2 twips, far below a header's usual
    // minimum. A minimum of one pixel leaves them room to be that narrow.
    MSFlexGrid4->horizontalHeader()->setMinimumSectionSize(1);
    MSFlexGrid4->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid4->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(MSFlexGrid4, 1);

    Text1 = newBox(this, QStringLiteral("Text1"));
    auto* sumRow = new QHBoxLayout;
    sumRow->addStretch(1);
    sumRow->addWidget(new QLabel(QStringLiteral("Total :"), this));
    sumRow->addWidget(Text1);
    outer->addLayout(sumRow);

    // The edit panel.
    auto* panel = new QGridLayout;
    T41 = newBox(this, QStringLiteral("T41"));
    T42 = newBox(this, QStringLiteral("T42"));
    T45 = newBox(this, QStringLiteral("T45"));
    T47 = newBox(this, QStringLiteral("T47"));
    T43 = newBox(this, QStringLiteral("T43"), false);
    T44 = newBox(this, QStringLiteral("T44"), false);
    T46 = newBox(this, QStringLiteral("T46"), false);
    Combo7 = new QComboBox(this);
    Combo7->setObjectName(QStringLiteral("Combo7"));
    // Being editable matters beyond typing: a fixed combo box ignores setCurrentText() for a text
    // outside its list. A bill stored with another state would then show the state of the bill
    // edited before it.
    Combo7->setEditable(true);
    Combo7->addItems({QStringLiteral("CARTERA"), QStringLiteral("X ACEPTAR"), QStringLiteral("DEPOSITADA"),
                      QStringLiteral("VENCIDA"), QStringLiteral("PROTESTADA"), QStringLiteral("RENOVACION"),
                      QStringLiteral(" ")});
    Combo7->setCurrentText(QStringLiteral("CARTERA"));
    Combo9 = new QComboBox(this);
    Combo9->setObjectName(QStringLiteral("Combo9"));
    Combo9->setEditable(true);
    Combo9->addItems({QStringLiteral("Pagado"), QStringLiteral("Pendiente")});
    Combo9->setCurrentText(QStringLiteral("Pendiente"));
    const std::pair<const char*, QWidget*> fields[] = {{"Valor Factura", T41},     {"Monto a pagar", T42},
                                                       {"Estado de pago", Combo7}, {"Banco", T47},
                                                       {"Num interno", T45},       {"Pago", Combo9}};
    int column = 0;
    // Each field takes one column, its caption above its box. The six fields use columns 0 to 5,
    // which puts the edit button in 6 and the save button in 7.
    for (const auto& [caption, box] : fields) {
        panel->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, column);
        panel->addWidget(box, 1, column++);
    }
    panel->addWidget(addButton(QStringLiteral("Command42"), QStringLiteral("&Editar:"), [this] { Command42_Click(); }),
                     1, column++);
    command23_ = addButton(QStringLiteral("Command23"), QStringLiteral("Grabar"), [this] { Command23_Click(); });
    panel->addWidget(command23_, 1, column);
    outer->addLayout(panel);

    // Filters and printing.
    auto* bottom = new QHBoxLayout;
    auto* filters = new QGroupBox(this);
    auto* filterRow = new QHBoxLayout(filters);
    Option2 = named<QRadioButton>(filters, QStringLiteral("Option2"), QStringLiteral("Solo los pendientes"));
    Option1 = named<QRadioButton>(filters, QStringLiteral("Option1"), QStringLiteral("Ver Todos"));
    Option3 = named<QRadioButton>(filters, QStringLiteral("Option3"), QStringLiteral("Ver letras vencidas"));
    Option4 = named<QRadioButton>(filters, QStringLiteral("Option4"), QStringLiteral("Ver proximos a vencerse"));
    for (QRadioButton* o : {Option2, Option1, Option3, Option4}) filterRow->addWidget(o);
    filterRow->addWidget(
        addButton(QStringLiteral("Command3"), QStringLiteral("Mostrar"), [this] { Command3_Click(); }));
    Tfec = newBox(filters, QStringLiteral("Tfec"), false);
    bottom->addWidget(filters);
    bottom->addStretch(1);
    bottom->addWidget(addButton(QStringLiteral("Command6"), QStringLiteral("Imprimir aviso de Vencimiento"),
                                [this] { Command6_Click(); }));
    // This button stays hidden and out of the layout. It exists for its handler, which the menu
    // entry imprmir1 runs by the name "Command5".
    addButton(QStringLiteral("Command5"), QStringLiteral("imprimir"), [this] { Command5_Click(); })->hide();
    Text41 = newBox(this, QStringLiteral("Text41"), false);
    Text8 = newBox(this, QStringLiteral("Text8"), false);
    Text60 = newBox(this, QStringLiteral("Text60"), false);
    bottom->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("< &Salir"), [this] { Unload(); }));
    outer->addLayout(bottom);

    // Return runs the search button's handler by name, so the text here must stay equal to the
    // name given to addButton() above.
    connect(Tnro, &QLineEdit::returnPressed, this, Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    connect(Tclien, &QLineEdit::returnPressed, this,
            Forms::guarded([this] { runHandler(QStringLiteral("Cmdbuscar2")); }));
    // Return in the state box moves on to the save button, but only once a double click has
    // enabled it.
    connect(Combo7->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (command23_->isEnabled()) command23_->setFocus();
    });
    connect(MSFlexGrid4, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid4_DblClick(); }));
    connect(copaexc, &QAction::triggered, this, Forms::guarded([this] { copaexc_Click(); }));
    connect(nuevo1, &QAction::triggered, this, Forms::guarded([this] { nuevo1_Click(); }));
    connect(imprmir1, &QAction::triggered, this, Forms::guarded([this] { runHandler(QStringLiteral("Command5")); }));
    resize(1150, 620);
}

void BillsPortfolioWindow::Form_Load()
{
    centerOnScreen();
    // The checked option matches the pending list loaded at the end of this method.
    Option2->setChecked(true);
    // Saving stays off until a double click has put a bill in the panel, because the save takes
    // its key from there.
    command23_->setEnabled(false);
    if (!Forms::isBuilt(Win::frm_pagarletra)) {
        nuevo1->setEnabled(false);
        nuevo1->setToolTip(Forms::pendingTip(Win::frm_pagarletra, QStringLiteral("el cronograma de letras")));
    }
    showBills(Bills::pendingNewestFirst(daz()));
}

void BillsPortfolioWindow::showBills(const Bills::Rows& rows)
{
    // rows_ and the grid must change together, or selectedBill() would point at another bill than
    // the one on screen. The grid is resized before the cells are written, with one extra row for
    // the headings.
    rows_ = rows;
    const int cols = int(Bills::columns().size());
    MSFlexGrid4->setRows(1 + int(rows.size()));
    MSFlexGrid4->setCols(cols);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols; ++c) MSFlexGrid4->setTextMatrix(r + 1, c, rows[r].value(c));
    dibujagrid();
}

void BillsPortfolioWindow::dibujagrid()
{
    const std::vector<Bills::Column>& columns = Bills::columns();
    for (int c = 0; c < int(columns.size()); ++c) {
        const Bills::Column& col = columns[size_t(c)];
        // The headings come from the same columns() that built the SELECT, so heading c names the
        // field shown in column c.
        MSFlexGrid4->setTextMatrix(0, c, col.header.isEmpty() ? col.field : col.header);
        if (col.width > 0) MSFlexGrid4->setColWidth(c, col.width);
    }
    MSFlexGrid4->fitColumns();
}

int BillsPortfolioWindow::selectedBill() const
{
    const int row = MSFlexGrid4->Row();
    // Grid row 3 is bill 2 of rows_. The heading row, no row and a row past the listing all give
    // -1, which callers must test before indexing rows_.
    return row >= 1 && row <= rows_.size() ? row - 1 : -1;
}

void BillsPortfolioWindow::Command1_Click()
{
    const Bills::Rows rows = Bills::byDocument(daz(), qint64(Val(Tnro->text())));
    // rows_ and the grid are cut down before the empty case is tested. After the message no bill
    // of the previous listing can be selected, printed or edited.
    rows_ = rows;
    MSFlexGrid4->setRows(1 + int(rows.size()));
    if (rows.isEmpty()) {
        msgbox(Bills::msgNoBillsForDocument());
        return;
    }
    showBills(rows);
    Text1->setText(Bills::amountSum(rows));
    MSFlexGrid4->setFocus();
}

Outcome BillsPortfolioWindow::showBillsOf(const BillsOfDocument& document)
{
    // Show() comes first because loading the form runs Form_Load(), whose pending list would
    // otherwise replace the bills of the document.
    Show();
    Tnro->setText(QString::number(document.number));
    const Bills::Rows rows = Bills::byTypedDocument(daz(), document.typeCodes, document.number);
    rows_ = rows;
    MSFlexGrid4->setRows(1 + int(rows.size()));
    Text1->clear();
    // The refusal goes back to the calling window, which decides how to show it, whereas
    // Command1_Click() opens a message box itself. Text1 was cleared above, so no earlier sum
    // stays beside an empty grid.
    if (rows.isEmpty()) return Outcome::refused(Bills::msgNoBillsForDocument());
    showBills(rows);
    Text1->setText(Bills::amountSum(rows));
    MSFlexGrid4->setFocus();
    return {};
}

// A name that matches nothing simply leaves the grid with its heading row, without a message.
void BillsPortfolioWindow::Cmdbuscar2_Click() { showBills(Bills::byClient(daz(), Tclien->text())); }

void BillsPortfolioWindow::Command3_Click()
{
    Bills::Filter filter = Bills::Filter::Pending;
    // The radio buttons share one parent, so Qt keeps at most one of them checked and the order of
    // these tests does not matter. Option2 needs no test because Pending is the starting value.
    if (Option1->isChecked()) filter = Bills::Filter::All;
    if (Option4->isChecked()) filter = Bills::Filter::DueSoon;
    if (Option3->isChecked()) {
        filter = Bills::Filter::Overdue;
        Tfec->setText(Bills::dayText(Clock::today()));
    }
    showBills(Bills::filtered(daz(), filter, Clock::today()));
}

void BillsPortfolioWindow::Command42_Click()
{
    // Fills the panel from rows_ and writes nothing to the database. With no bill selected the
    // panel keeps its contents.
    const int bill = selectedBill();
    if (bill < 0) return;
    const QStringList& row = rows_[bill];
    T41->setText(row.value(Bills::kValorFactura));
    T42->setText(row.value(Bills::kMonto));
    Combo7->setCurrentText(row.value(Bills::kEstado));
    T43->setText(row.value(Bills::kMoneda));
    T44->setText(row.value(Bills::kFechaNum1));
    T45->setText(row.value(Bills::kNumUnico));
    // This hidden number ties the panel to its bill. The save goes by it and not by the grid's
    // selection, so moving to another row in the meantime does not change which bill is written.
    T46->setText(row.value(Bills::kIdCred));
    Combo9->setCurrentText(row.value(Bills::kEstPago));
    Tnro->setText(row.value(Bills::kRefGirador));
    T47->setText(row.value(Bills::kBanco));
    Combo7->setFocus();
}

void BillsPortfolioWindow::MSFlexGrid4_DblClick()
{
    runHandler(QStringLiteral("Command42"));
    // This is the one place that enables the save button. The edit button fills the same panel but
    // leaves the save button as it was.
    command23_->setEnabled(true);
}

// Of the panel's fields only the state, the payment state and T45 are written; changes typed in
// the other boxes are not stored. After a success the pending list is read again, so a bill just
// set to "Pagado" drops out of the grid. After a refusal the grid and the panel stay as they are.
void BillsPortfolioWindow::Command23_Click()
{
    const Outcome saved =
        Bills::saveState(daz(), qint64(Val(T46->text())), Combo7->currentText(), Combo9->currentText(), T45->text());
    showAll(saved);
    if (saved.ok) showBills(Bills::pendingNewestFirst(daz()));
}

void BillsPortfolioWindow::copaexc_Click()
{
    // The range starts at row 0 and runs to the last column, so the headings are copied too, and
    // so are the columns too narrow to see.
    Clipboard::setText(MSFlexGrid4->clipText(0, 0, MSFlexGrid4->Rows() - 1, MSFlexGrid4->Cols() - 1));
    msgbox(QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

void BillsPortfolioWindow::nuevo1_Click()
{
    // A schedule of its own: the user types the document in the schedule's panel and
    // the schedule saves the bills. One half made comes to the front as it is; the
    // document windows make schedules of their own and never take this one.
    if (Form* open = Forms::loaded(Win::frm_pagarletra); open && open->isVisible()) {
        open->Show();
        return;
    }
    // A window that is loaded but hidden also reaches this line and is opened again with an empty
    // document. Forms::get() hands back a general form, hence the cast, and nothing happens if it
    // is not a BillsSchedule.
    if (auto* schedule = dynamic_cast<BillsSchedule*>(Forms::get(Win::frm_pagarletra))) schedule->open({});
}

void BillsPortfolioWindow::Command5_Click()
{
    const int bill = selectedBill();
    if (bill < 0) {
        msgbox(Bills::msgNoBillSelected());
        return;
    }
    const QStringList& row = rows_[bill];
    Text41->setText(row.value(Bills::kIdCred));
    Text8->setText(row.value(Bills::kMonto));
    // The whole letter is worked out before any surface is touched, so a missing client or
    // position shows its message and nothing is previewed or printed.
    const Bills::Letter letter =
        Bills::letter(daz(), row.value(Bills::kIdCred).toLongLong(), Bills::drawerName(g.carpeta_programa));
    if (!letter.ok) {
        showAll(letter);
        return;
    }
    Text60->setText(letter.words);
    // The left margin is shared through g, so it is reset here and does not keep what another
    // print may have left.
    g.margen_izquierdo = 0;
    // An open preview is used again for the next letter. The window deletes itself when closed, so
    // preview_ has to become null with it for this test to build a new one.
    if (!preview_) {
        preview_ = new PreviewWindow(QStringLiteral("VISTA PRELIMINAR"));
        preview_->setAttribute(Qt::WA_DeleteOnClose);
    }
    preview_->show();
    drawLetter(*preview_->preview(), letter.placed);
    // The same placed texts go to the printer right after the preview, without waiting for an
    // answer from the user.
    drawLetter(Printer(), letter.placed);
}

void BillsPortfolioWindow::Command6_Click()
{
    // The notice covers all the bills listed, not just the selected one, so the current search or
    // filter decides its contents. With no selection the index is -1, and writeNotice() refuses it
    // before touching the scratch table.
    const Outcome written = Bills::writeNotice(daz(), rows_, selectedBill());
    if (!written.ok) {
        showAll(written);
        return;
    }
    g.archivo_reporte = Bills::noticeReport();
    // The report reads the scratch rows, so it runs only after writeNotice() has committed them.
    const Reports::Result result = Reports::run(g.archivo_reporte, Reports::Action::Preview);
    if (!result.ok()) msgbox(result.error);
}

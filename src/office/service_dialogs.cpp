/*
 * Builds the service dialogs from shared layout helpers. Where there is a service list, Enter
 * leads from it through the boxes to the accept button. The petty-cash entries are one class with
 * a flag and post through PettyCash. The picker and the typed services share a base that keeps the
 * opener as a taker: accepting hands the line to it and closes the dialog, or records the services
 * in the log when no taker was set. Constructors make the widgets and handlers, Form_Load gives
 * them their starting contents, and closing forgets the taker, so an opener has to set it anew.
 */
#include "office/service_dialogs.h"

#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/headings.h"
#include "office/petty_cash.h"
#include "office/petty_cash_list.h"
#include "office/services.h"
#include "values/money_text.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

const QString kCaption = QStringLiteral("Servicios");

// The service list inside its frame Frame1 (caption a single blank): read-only, one
// heading row with the column names, no fixed column.
FlexGrid* serviceList(QWidget* parent, QGridLayout* layout, int row)
{
    auto* frame = named<QFrame>(parent, QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* inside = new QVBoxLayout(frame);
    auto* grid = new FlexGrid(frame, QStringLiteral("MSFlexGrid1"));
    // Without fixed columns the first data column is column 0, which matters to currentRow: its
    // cells are looked up by the Services column numbers.
    grid->setFixedCols(0);
    // Qt would otherwise hold a section at its style's minimum width; ServiceEntryDialog sets the
    // first column to a width of 2.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setMinimumSize(4800 / 15, 3200 / 15);
    inside->addWidget(grid);
    layout->addWidget(frame, row, 0, 1, 3);
    return grid;
}

// Fills the list with the services offered; the first service is the current row.
void fillList(FlexGrid* grid)
{
    const Services::Listing list = Services::offered(daz());
    // Cutting down to the heading row first drops the services of an earlier filling; the rows are
    // added again once the columns are set.
    grid->setRows(1);
    grid->setCols(int(list.columns.size()));
    grid->setFixedRows(1);
    static const Headings headings = {{QStringLiteral("cod_servicio"), QStringLiteral("Código")},
                                      {QStringLiteral("servicio"), QStringLiteral("Servicio")},
                                      {QStringLiteral("precio"), QStringLiteral("Precio")}};
    for (int c = 0; c < list.columns.size(); ++c) grid->setTextMatrix(0, c, headingOf(headings, list.columns[c]));
    grid->setRows(1 + int(list.rows.size()));
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < list.rows[r].size(); ++c) grid->setTextMatrix(r + 1, c, list.rows[r][c]);
    // With no services there is no row 1 to make current, and row 0 is the heading.
    if (grid->Rows() > 1) {
        grid->setRow(1);
        grid->setCol(0);
    }
}

// The list's current service row, every column; empty when none is current.
QStringList currentRow(const FlexGrid* grid)
{
    // Row 0 is the heading, so it counts as no service. Callers test for the empty list before
    // they use a cell.
    const int row = grid->Row();
    if (row < 1 || row >= grid->Rows()) return {};
    QStringList cells;
    for (int c = 0; c < grid->Cols(); ++c) cells << grid->TextMatrix(row, c);
    return cells;
}

QLineEdit* boxRow(QWidget* parent, QGridLayout* layout, int row, const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    auto* box = named<QLineEdit>(parent, name);
    label->setBuddy(box);
    layout->addWidget(label, row, 0);
    layout->addWidget(box, row, 1);
    return box;
}

QLineEdit* dateRow(QWidget* parent, QGridLayout* layout)
{
    auto* label = new QLabel(QStringLiteral("Fecha"), parent);
    auto* box = named<QLineEdit>(parent, QStringLiteral("Text2"));
    box->setMaximumWidth(1400 / 15);
    layout->addWidget(label, 0, 0);
    layout->addWidget(box, 0, 1, Qt::AlignLeft);
    return box;
}

// "&Aceptar" and "&Salir" one under the other to the right of the boxes, level with the
// second and third boxes (`firstBoxRow` is the grid row of the first box).
void addButtons(Form* form, QGridLayout* layout, int firstBoxRow, std::function<void()> accept)
{
    layout->addWidget(form->addButton(QStringLiteral("Command2"), QStringLiteral("&Aceptar"), std::move(accept)),
                      firstBoxRow + 1, 2);
    layout->addWidget(form->addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [form] { form->Unload(); }),
                      firstBoxRow + 2, 2);
}

// Enter in the total moves to the button without pressing it, so accepting takes one more key or
// click.
void focusAccept(Form* form)
{
    if (auto* b = form->control<QPushButton>(QStringLiteral("Command2"))) b->setFocus();
}

}  // namespace

// ---- The petty-cash entries -------------------------------------------------------------

ServiceEntryDialog::ServiceEntryDialog(bool income)
    : Form(income ? Win::frm_servicios2.str() : Win::frm_servicios1.str()), income_(income)
{
    setWindowTitle(kCaption);
    auto* layout = new QGridLayout(this);
    Text2 = dateRow(this, layout);
    MSFlexGrid1 = serviceList(this, layout, 1);
    int row = 2;
    const int first = row;
    Text5 = boxRow(this, layout, row++, QStringLiteral("Text5"),
                   income_ ? QStringLiteral("Descripcion") : QStringLiteral("Servicio"));
    // The income dialog leaves Text1 and Text3 null, so code shared by both dialogs has to test
    // them or income_ first.
    if (!income_) {
        // The service comes from the list only.
        Text5->setEnabled(false);
        Text1 = boxRow(this, layout, row++, QStringLiteral("Text1"), QStringLiteral("Cantidad"));
        Text3 = boxRow(this, layout, row++, QStringLiteral("Text3"), QStringLiteral("Precio x Unid"));
    }
    Text4 = boxRow(this, layout, row++, QStringLiteral("Text4"),
                   income_ ? QStringLiteral("Cantidad") : QStringLiteral("total"));
    Text6 = boxRow(this, layout, row++, QStringLiteral("Text6"), QStringLiteral("Quien lo hizo"));
    Text7 = boxRow(this, layout, row++, QStringLiteral("Text7"), QStringLiteral("comentario"));
    Text9 = boxRow(this, layout, row++, QStringLiteral("Text9"), QStringLiteral("Para la oficina"));
    Text8 = boxRow(this, layout, row++, QStringLiteral("Text8"), QStringLiteral("Para el usuario"));
    addButtons(this, layout, first, [this] { post(); });

    // The handlers follow the order of work: a service, then the quantity, which works out the
    // total, then the accept button. Income has no quantity and goes from the list straight to the
    // amount.
    Forms::onEnter({MSFlexGrid1}, [this] { chooseService(); });
    if (Text1) Forms::onEnter({Text1}, [this] { workOutTotal(); });
    Forms::onEnter({Text4}, [this] { focusAccept(this); });
}

void ServiceEntryDialog::Form_Load()
{
    centerOnScreen();
    fillList(MSFlexGrid1);
    // Set at loading and left alone by emptyBoxes, so a date the user changes holds for the
    // entries that follow.
    Text2->setText(Services::dateText(Clock::today()));
    MSFlexGrid1->setColWidth(0, 2);
    MSFlexGrid1->setColWidth(1, 3000);
    emptyBoxes();
    MSFlexGrid1->setFocus();
}

void ServiceEntryDialog::emptyBoxes()
{
    // The null test covers the two boxes the income dialog lacks.
    for (QLineEdit* box : {Text5, Text1, Text3, Text4, Text6, Text7, Text9, Text8})
        if (box) box->clear();
}

void ServiceEntryDialog::chooseService()
{
    const QStringList row = currentRow(MSFlexGrid1);
    if (row.isEmpty()) return;
    Text5->setText(row.value(Services::Name));
    if (!income_) {
        Text3->setText(row.value(Services::Price));
        Text1->setFocus();
        return;
    }
    // The income dialog has no price box of its own: the listed price is the amount
    // proposed, which the user confirms or changes.
    Text4->setText(row.value(Services::Price));
    Text4->setFocus();
    Text4->selectAll();
}

// Bound just where Text1 exists, so neither box is null here. A refused quantity or price leaves
// the total and the shares as they were and puts the user back in the quantity.
void ServiceEntryDialog::workOutTotal()
{
    const Services::TotalOutcome t = Services::workOutTotal(Text1->text(), Text3->text());
    if (!t) {
        showOutcome(t);
        Text1->setFocus();
        return;
    }
    // Both shares start as the whole amount; the user may change either.
    const QString total = Money::plainText(t.total);
    // A total of 20 puts 20 in all three boxes; a total changed by hand later does not carry over
    // to the shares.
    Text4->setText(total);
    Text9->setText(total);
    Text8->setText(total);
    Text4->setFocus();
}

// Passes the boxes on as typed text and acts on the outcome PettyCash answers with. income_ picks
// the call, so Text1 and Text3 are read only where they exist.
void ServiceEntryDialog::post()
{
    Outcome out;
    if (income_) {
        out = PettyCash::postIncome(daz(), {.fecha = Text2->text(),
                                            .descripcion = Text5->text(),
                                            .amount = Text4->text(),
                                            .quien = Text6->text(),
                                            .comentario = Text7->text(),
                                            .paraOficina = Text9->text(),
                                            .paraUsuario = Text8->text()});
    } else {
        out = PettyCash::postService(daz(), {.fecha = Text2->text(),
                                             .servicio = Text5->text(),
                                             .quantity = Text1->text(),
                                             .price = Text3->text(),
                                             .total = Text4->text(),
                                             .quien = Text6->text(),
                                             .comentario = Text7->text(),
                                             .paraOficina = Text9->text(),
                                             .paraUsuario = Text8->text()});
    }
    if (!out) {
        // Refused: the dialog keeps what was typed.
        showOutcome(out);
        return;
    }
    // Posted: ready for the next entry, with the same date and the same current service.
    emptyBoxes();
    // The petty-cash window that opened the dialog shows the new row at once.
    PettyCashLists::listAgainFor(income_ ? Win::frm_servicios2 : Win::frm_servicios1);
    // Focus then goes back to where the next entry starts: the description for income, which is
    // typed, and the list for a service, whose name box is disabled.
    showOutcome(out);
    (income_ ? static_cast<QWidget*>(Text5) : static_cast<QWidget*>(MSFlexGrid1))->setFocus();
}

// ---- The hand-over ----------------------------------------------------------------------

void ServiceLineDialog::setTaker(ServiceLineTaker* taker)
{
    // Two pointers to one object: taker_ is what gets called, while takerObject_ turns null by
    // itself when the window is destroyed. The cast gives null for a taker that is not a QObject,
    // and takerState then reports it as gone.
    taker_ = taker;
    takerObject_ = dynamic_cast<QObject*>(taker);
}

// The order of the tests carries the meaning: a null taker_ says none was set, and a set one with
// a null QPointer says its object was destroyed. taker_ is compared here and not followed, because
// it may point to a deleted window. An unloaded form counts as gone even while its object still
// exists.
ServiceLineDialog::Taker ServiceLineDialog::takerState() const
{
    if (!taker_) return Taker::None;
    if (!takerObject_) return Taker::Gone;
    if (const Form* form = qobject_cast<Form*>(takerObject_.data()); form && !form->isLoaded())
        return Taker::Gone;
    return Taker::Alive;
}

void ServiceLineDialog::handOver(const ServiceLineFields& line)
{
    g.tabla_edicion.clear();
    if (takerState() == Taker::Alive) {
        // Kept in a local because closing runs Form_Unload, which sets taker_ to null; the dialog
        // closes before the taker is called.
        ServiceLineTaker* taker = taker_;
        Unload();
        taker->takeServiceLine(line);
        return;
    }
    // The taker is gone: the line goes neither to a window nor to the log, and the user is told
    // so.
    Unload();
    msgbox(Services::msgTakerGone());
}

void ServiceLineDialog::Form_Unload(bool& cancel)
{
    (void)cancel;
    // What the opener handed over ends with the dialog: a later opening with no taker,
    // as the menu's, records its services again.
    taker_ = nullptr;
    takerObject_.clear();
    // Cleared just for the two values the openers set; another value found here outlasts the
    // dialog.
    if (g.tabla_edicion == QLatin1String("ventas") || g.tabla_edicion == QLatin1String("compras"))
        g.tabla_edicion.clear();
}

// ---- The service picker -----------------------------------------------------------------

ServicePicker::ServicePicker() : ServiceLineDialog(Win::frm_servicios.str())
{
    setWindowTitle(kCaption);
    auto* layout = new QGridLayout(this);
    Text2 = dateRow(this, layout);
    Text2->setEnabled(false);
    MSFlexGrid1 = serviceList(this, layout, 1);
    Text5 = boxRow(this, layout, 2, QStringLiteral("Text5"), QStringLiteral("Servicio"));
    Text5->setEnabled(false);
    Text1 = boxRow(this, layout, 3, QStringLiteral("Text1"), QStringLiteral("Cantidad"));
    Text3 = boxRow(this, layout, 4, QStringLiteral("Text3"), QStringLiteral("Precio"));
    Text4 = boxRow(this, layout, 5, QStringLiteral("Text4"), QStringLiteral("total"));
    addButtons(this, layout, 2, [this] { accept(); });

    Forms::onEnter({MSFlexGrid1}, [this] { chooseService(); });
    Forms::onEnter({Text1}, [this] { workOutTotal(); });
    Forms::onEnter({Text4}, [this] { focusAccept(this); });
}

void ServicePicker::Form_Load()
{
    centerOnScreen();
    fillList(MSFlexGrid1);
    Text2->setText(Services::dateText(Clock::today()));
    for (QLineEdit* box : {Text5, Text1, Text3, Text4}) box->clear();
    MSFlexGrid1->setFocus();
}

void ServicePicker::chooseService()
{
    const QStringList row = currentRow(MSFlexGrid1);
    if (row.isEmpty()) return;
    Text5->setText(row.value(Services::Name));
    Text3->setText(row.value(Services::Price));
    Text1->setFocus();
}

void ServicePicker::workOutTotal()
{
    const Services::TotalOutcome t = Services::workOutTotal(Text1->text(), Text3->text());
    // A refusal is shown and the total in the box stays as it was.
    if (!t) {
        showOutcome(t);
        return;
    }
    Text4->setText(Money::plainText(t.total));
    Text4->setFocus();
}

void ServicePicker::accept()
{
    const QStringList row = currentRow(MSFlexGrid1);
    // fillList makes the first service current by itself, so a current row does not prove a
    // choice. The name box is filled by chooseService, and testing it as well makes the user pick
    // a service with Enter.
    if (row.isEmpty() || Text5->text().trimmed().isEmpty()) {
        msgbox(Services::msgChooseService());
        MSFlexGrid1->setFocus();
        return;
    }
    // A taker that is gone takes this branch too: handOver tells the user, and the service is not
    // logged as if the dialog had been opened without one.
    if (takerState() != Taker::None) {
        // The document gets the listed price and the quantity, and works the amount out itself.
        handOver(Services::pickedLine(row, Text5->text(), Text1->text(), g.cod_local_predefinido));
        return;
    }
    const Outcome out = Services::log(
        daz(), {.fecha = Text2->text(), .servicio = Text5->text(), .cantidad = Text1->text(), .precio = Text3->text(),
                .importe = Text4->text()});
    showOutcome(out);
    // On a refusal the boxes keep what was typed; once recorded, they are emptied and the picker
    // stays open for another service.
    if (!out) return;
    for (QLineEdit* box : {Text5, Text1, Text3, Text4}) box->clear();
    MSFlexGrid1->setFocus();
}

// ---- The typed services -----------------------------------------------------------------

TypedServices::TypedServices() : ServiceLineDialog(Win::frm_servicios3.str())
{
    setWindowTitle(kCaption);
    auto* layout = new QGridLayout(this);
    auto* nameCaption = new QLabel(QStringLiteral("Servicio"), this);
    Text5 = named<QLineEdit>(this, QStringLiteral("Text5"));
    Text5->setMinimumHeight(2 * Text5->sizeHint().height());
    nameCaption->setBuddy(Text5);
    layout->addWidget(nameCaption, 0, 0);
    layout->addWidget(Text5, 0, 1);
    auto* priceCaption = new QLabel(QStringLiteral("Precio"), this);
    Text3 = named<QLineEdit>(this, QStringLiteral("Text3"));
    priceCaption->setBuddy(Text3);
    layout->addWidget(priceCaption, 1, 0);
    layout->addWidget(Text3, 1, 1);
    layout->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Aceptar"), [this] { accept(); }), 1, 2);
    layout->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Unload(); }), 2, 2);
    Text6 = named<QPlainTextEdit>(this, QStringLiteral("Text6"));
    Text6->setReadOnly(true);
    Text6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text6->setMinimumSize(3600 / 15, 1800 / 15);
    layout->addWidget(Text6, 3, 0, 1, 3);
    // A store and not an input: it collects the names for the line that accept builds, while Text6
    // shows them to the user.
    Text7 = named<QLineEdit>(this, QStringLiteral("Text7"));
    Text7->hide();
    addButton(QStringLiteral("Command3"), QStringLiteral("&Terminar"), [this] { Unload(); })->hide();

    Forms::onEnter({Text5}, [this] { addName(); });
    Forms::onEnter({Text3}, [this] { enterPrice(); });
}

void TypedServices::Form_Load()
{
    centerOnScreen();
    Text5->clear();
    Text3->clear();
    // shown_ and Text7 are filled side by side from the same names, so both start empty; names
    // left in Text7 would go into the next line.
    shown_.clear();
    Text6->setPlainText(shown_);
    Text7->clear();
    Text5->setFocus();
}

// The name goes into both texts at once, one for the eye and one for the line. The price then gets
// the focus; going back to the name box and pressing Enter adds a further name.
void TypedServices::addName()
{
    shown_ += Text5->text() + QStringLiteral("\r\n");
    Text6->setPlainText(shown_);
    Text7->setText(Services::withTypedName(Text7->text(), Text5->text()));
    Text5->clear();
    Text3->setFocus();
}

void TypedServices::enterPrice()
{
    shown_ += QStringLiteral("\r\n") + Text5->text();
    Text6->setPlainText(shown_);
    // Runs the accept button's own handler by name, so Enter and a click take the same path
    // through accept.
    runHandler(QStringLiteral("Command2"));
}

void TypedServices::accept()
{
    g.tabla_edicion.clear();
    if (Text3->text().isEmpty()) {
        msgbox(Services::msgNoPrice());
        Text3->setFocus();
        return;
    }
    const ServiceLineFields line = Services::typedLine(Text7->text(), Text3->text(), g.cod_local_predefinido);
    if (takerState() != Taker::None) {
        handOver(line);
        return;
    }
    // No window to take the line: the services are recorded in the log instead.
    const Outcome out = Services::log(daz(), {.fecha = Services::dateText(Clock::today()),
                                              .servicio = line.articulo,
                                              .cantidad = line.cantidad,
                                              .precio = line.precio,
                                              .importe = line.precio});
    // The price covers the whole line, so it was recorded as the amount too, without multiplying
    // by the quantity.
    showOutcome(out);
    // A refusal leaves the dialog open with its names and price.
    if (out) Unload();
}

void registerServiceDialogs()
{
    // The constructor needs the income flag, so one class is registered under two names with a
    // lambda each; the other two dialogs take no arguments and are registered by type.
    Forms::registerForm(Win::frm_servicios1, [] { return new ServiceEntryDialog(false); });
    Forms::registerForm(Win::frm_servicios2, [] { return new ServiceEntryDialog(true); });
    Forms::registerForm<ServicePicker>(Win::frm_servicios);
    Forms::registerForm<TypedServices>(Win::frm_servicios3);
}

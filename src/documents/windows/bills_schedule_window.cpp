/*
 * Lets the user divide an invoice's value into bills ("letras") with due dates, then hands them to
 * the document that asked for them or saves them itself. One Schedule, schedule_, is the shared
 * state: open() resets it, the split, add and delete steps change it through the CreditSchedule
 * functions, and the grid and totals are redrawn from it. open() locks the entry frame and the
 * save button, so split() has to run before a bill can be entered. The header boxes are read again
 * into schedule_ before a split, an added bill and the final acceptance, so a late change to them
 * still counts. accept() checks the schedule, then gives it to the taker in request_ or, without
 * one, saves it under the document typed in the panel.
 */
#include "documents/windows/bills_schedule_window.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "catalog/service_line.h"
#include "data/db.h"
#include "documents/model/doc_type.h"
#include "documents/model/profile.h"
#include "documents/print/layout_common.h"
#include "documents/save/document_open.h"
#include "documents/save/numbering.h"
#include "documents/windows/earlier_handlers.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "partners/parties.h"
#include "values/date_box.h"
#include "values/values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CreditSchedule;

namespace {

// Looked up by name on each call, so the window keeps no connection of its own.
QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

QLineEdit* box(QWidget* parent, const char* name, int width)
{
    auto* b = named<QLineEdit>(parent, QString::fromLatin1(name));
    b->setFixedWidth(width);
    return b;
}

// The list is editable, so its text can be something outside `items`; code that reads it has to
// cope with unknown text.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, const QString& text)
{
    auto* c = named<QComboBox>(parent, QString::fromLatin1(name));
    c->setEditable(true);
    c->addItems(items);
    // Set after the items, because adding the first item to an empty combo box selects it and
    // would replace the text.
    c->setEditText(text);
    return c;
}

// A caption above its box.
QWidget* headed(QWidget* parent, const QString& caption, QWidget* control)
{
    auto* w = new QWidget(parent);
    // A fixed height keeps the caption next to its box when the row is given more room.
    w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, w));
    v->addWidget(control);
    return w;
}

}  // namespace

// Builds and wires the controls only: the customers are read in Form_Load() and the request's
// values arrive in open().
BillsScheduleWindow::BillsScheduleWindow(QWidget* parent) : Form(Win::frm_pagarletra.str(), parent)
{
    setWindowTitle(QStringLiteral("Documento de pagos"));
    auto* layout = new QVBoxLayout(this);

    // The document panel, shown over the schedule when the user types the document.
    Frame5 = named<QFrame>(this, QStringLiteral("Frame5"));
    Frame5->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QGridLayout(Frame5);
    Txtnro = box(Frame5, "Txtnro", 120);
    Text45 = box(Frame5, "Text45", 120);
    Text45->setStyleSheet(QStringLiteral("color: darkred"));
    Combo6 = list(Frame5, "Combo6", {}, Documents::anonymousName());
    Combo6->setMinimumWidth(360);
    Text2 = box(Frame5, "Text2", 80);
    // "ID CLIENTE" stands for no customer. open() and viewDocument() write the same text for an
    // empty id and accept() turns it back into one, so the literal has to stay equal in all of
    // them.
    Text2->setText(QStringLiteral("ID CLIENTE"));
    Text2->hide();
    // This hidden box and Text2 are what accept() takes the customer from, not the visible text of
    // Combo6. They are filled by open(), by picking an entry and by viewDocument().
    Text41 = box(Frame5, "Text41", 200);
    Text41->hide();
    panel->addWidget(new QLabel(QStringLiteral("Nro. Factura(s)."), Frame5), 0, 0);
    panel->addWidget(Txtnro, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Valor de Factura:"), Frame5), 1, 0);
    panel->addWidget(Text45, 1, 1);
    panel->addWidget(new QLabel(QStringLiteral("Cliente :"), Frame5), 2, 0);
    panel->addWidget(Combo6, 2, 1, 1, 2);
    panel->addWidget(addButton(QStringLiteral("Command10"), QStringLiteral("Siguiente >"), [this] { next(); }), 3, 1);
    // `activated` comes only from the user's choice, not from changes made in code, so refilling
    // the list in Form_Load() does not pick a customer.
    connect(Combo6, &QComboBox::activated, this, [this](int index) { Forms::guard([this, index] { chooseCustomer(index); }); });
    layout->addWidget(Frame5);

    // Drawing date and place, and the split.
    auto* top = new QHBoxLayout;
    Tgiro = box(this, "Tgiro", 130);
    Lgiro = box(this, "Lgiro", 130);
    Text34 = box(this, "Text34", 60);
    top->addWidget(headed(this, QStringLiteral("Fecha de Giro."), Tgiro));
    top->addWidget(headed(this, QStringLiteral("Lugar de Giro."), Lgiro));
    top->addWidget(headed(this, QStringLiteral("Numero de Letras :"), Text34));
    QPushButton* splitButton = addButton(QStringLiteral("Command4"), QStringLiteral("Dividir"), [this] { split(); });
    top->addWidget(splitButton, 0, Qt::AlignBottom);
    top->addStretch();
    Forms::onEnter({Text34}, [this] { split(); });
    layout->addLayout(top);

    // The bill entry, the bills and their totals.
    Frame10 = named<QGroupBox>(this, QStringLiteral("Frame10"), QStringLiteral("Cuotas"));
    auto* frame = new QVBoxLayout(Frame10);
    auto* entry = new QHBoxLayout;
    T21 = box(Frame10, "T21", 130);
    Combo8 = list(Frame10, "Combo8", {QStringLiteral("Dolares"), QStringLiteral("Soles")}, QStringLiteral("Soles"));
    T20 = box(Frame10, "T20", 100);
    C24 = list(Frame10, "C24", {QStringLiteral("BCP"), QStringLiteral("CONTINENTAL"), QStringLiteral("OTROS")},
               QStringLiteral("BCP"));
    T25 = box(Frame10, "T25", 130);
    Combo7 = list(
        Frame10, "Combo7",
        {QStringLiteral("CARTERA"), QStringLiteral("X ACEPTAR"), QStringLiteral("DEPOSITADA"),
         QStringLiteral("VENCIDA"), QStringLiteral("PROTESTADA"), QStringLiteral("RENOVACION"), QStringLiteral(" ")},
        QStringLiteral("CARTERA"));
    entry->addWidget(headed(Frame10, QStringLiteral("Fecha de Vencto."), T21));
    entry->addWidget(headed(Frame10, QStringLiteral("Moneda"), Combo8));
    entry->addWidget(headed(Frame10, QStringLiteral("Monto"), T20));
    entry->addWidget(headed(Frame10, QStringLiteral("Banco"), C24));
    entry->addWidget(headed(Frame10, QStringLiteral("Num. Unico"), T25));
    entry->addWidget(headed(Frame10, QStringLiteral("Estado de letra"), Combo7));
    entry->addWidget(addButton(QStringLiteral("Command44"), QStringLiteral(">"), [this] { addBill(); }), 0,
                     Qt::AlignBottom);
    frame->addLayout(entry);
    // Enter walks the entry and adds the bill from the state.
    Forms::onEnter({T21}, [this] { Combo8->setFocus(); });
    Forms::onEnter({Combo8}, [this] { T20->setFocus(); });
    // Enter goes from the amount straight to the unique number, passing over the bank, which keeps
    // its current text. open() does not reset the bank, currency or state either, so they carry
    // over from bill to bill.
    Forms::onEnter({T20}, [this] { T25->setFocus(); });
    Forms::onEnter({T25}, [this] { Combo7->setFocus(); });
    Forms::onEnter({Combo7}, [this] { addBill(); });
    auto* value = new QHBoxLayout;
    T22 = box(Frame10, "T22", 110);
    T22->setStyleSheet(QStringLiteral("font-weight: bold"));
    value->addWidget(new QLabel(QStringLiteral("Valor factura"), Frame10));
    value->addWidget(T22);
    value->addStretch();
    frame->addLayout(value);
    MSFlexGrid2 = new FlexGrid(Frame10, QStringLiteral("MSFlexGrid2"));
    frame->addWidget(MSFlexGrid2, 1);
    auto* sums = new QHBoxLayout;
    QPushButton* deleteButton =
        addButton(QStringLiteral("Command45"), QStringLiteral("Borrar fila"), [this] { deleteRow(); });
    // Hidden but still wired to deleteRow().
    deleteButton->hide();
    sums->addWidget(deleteButton);
    Tcuota = box(Frame10, "Tcuota", 110);
    Tcuota->setReadOnly(true);
    Tnletras = box(Frame10, "Tnletras", 50);
    Tnletras->setReadOnly(true);
    sums->addStretch();
    sums->addWidget(new QLabel(QStringLiteral("Monto acumulado:"), Frame10));
    sums->addWidget(Tcuota);
    sums->addWidget(new QLabel(QStringLiteral("Num Letras."), Frame10));
    sums->addWidget(Tnletras);
    frame->addLayout(sums);
    layout->addWidget(Frame10, 1);
    Tletra = box(this, "Tletra", 60);
    // Holds the next bill number out of sight; showTotals() moves it on as bills are added.
    Tletra->hide();

    // The stored document of the number handed over, looked at: its type, "Boleta" unless
    // changed, and its state once it is shown. Nothing on the window presses Command1.
    Combo1 = list(this, "Combo1",
                  {QStringLiteral("Factura"), QStringLiteral("Boleta"), QStringLiteral("Ticket"),
                   QStringLiteral("Nota de Pedido"), QStringLiteral("Nota de Credito"), QStringLiteral("Proforma"),
                   QStringLiteral("Guia")},
                  QStringLiteral("Boleta"));
    // Hidden, yet its text still decides the type in viewDocument() and in the earlier writers and
    // layouts registered below.
    Combo1->hide();
    txtestado = box(this, "txtestado", 120);
    txtestado->setReadOnly(true);
    txtestado->hide();
    registerHandler(QStringLiteral("Command1"), [this] { viewDocument(); });
    // Procedures no control of this window raises, kept for whoever presses them; their
    // statements that name controls the window lacks are left out.
    registerHandler(QStringLiteral("T20_KeyPress"), [this] { T25->setFocus(); });
    registerHandler(QStringLiteral("Command42_Click"), [this] { Frame5->hide(); });
    registerHandler(QStringLiteral("Command37_Click"), [this] {
        Txtnro->show();
        Txtnro->setFocus();
    });
    // "Se&rvicios": the schedule has no line editor, so the typed services are kept in
    // the services log.
    registerHandler(QStringLiteral("Command19_Click"), [] {
        g.tabla_edicion = QStringLiteral("ventas");
        if (!Forms::show(Win::frm_servicios3)) return;
        if (auto* dialog = dynamic_cast<ServiceLinePicker*>(Forms::loaded(Win::frm_servicios3)))
            dialog->setTaker(nullptr);
    });

    // The earlier writers and invoice layouts: the schedule's document has its type,
    // number, customer and value, and no lines; its value is owed, in bills.
    EarlierHandlers::registerOn(
        *this, EarlierHandlers::names(true), *Documents::profileOf(Win::frm_pagarletra),
        EarlierActions::Codes::OneLetter,
        [this]() -> std::optional<EarlierHandlers::OnScreen> {
            // Runs when a handler asks for the document, so it reads the boxes as they stand then.
            // A number that cannot be read becomes 0 and an unreadable date becomes today; only an
            // unreadable value stops the handler, by returning nothing after its message.
            EarlierWriters::Document d;
            d.typeName = Combo1->currentText();
            d.number = Numbering::parseTyped(Txtnro->text()).value_or(0);
            d.date = readDay(Tgiro->text()).value_or(Clock::today());
            d.customerId = Text2->text();
            d.customerName = Text41->text();
            const Documents::Parsed<Documents::Cents> amount =
                Documents::parseCents(T22->text(), QStringLiteral("El valor de la factura"));
            if (!amount) {
                msgbox(amount.message);
                return std::nullopt;
            }
            d.subtotal = d.total = *amount.value;
            d.paid = false;
            return EarlierHandlers::OnScreen{
                .document = d, .type = Documents::typeFromName(d.typeName), .exchangeRate = {}};
        },
        [this] {
            // For the layouts the date and total are passed as typed, without parsing. An unknown
            // type name falls back to Boleta here, while the writers' document above leaves its
            // type empty in that case.
            Documents::PrintView v;
            v.typeName = Combo1->currentText();
            v.type = Documents::typeFromName(v.typeName).value_or(Documents::DocType::Boleta);
            v.number = Txtnro->text().trimmed();
            v.date = Tgiro->text();
            v.customerName = Text41->text();
            v.total = T22->text();
            v.currencyName = QStringLiteral("Soles");
            v.symbol = Documents::currencySymbol(v.currencyName);
            return v;
        });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(txtestado);
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Command36"), QStringLiteral("Cancelar"), [this] { Unload(); }));
    // Kept as a member because open() locks it, split() unlocks it and addBill() moves the focus
    // to it once the bills are complete.
    command46_ = addButton(QStringLiteral("Command46"), QStringLiteral("Grabar"), [this] { accept(); });
    buttons->addWidget(command46_);
    layout->addLayout(buttons);
    resize(900, 600);
}

// The list is emptied before the read, so a failed read ends in the same "cero clientes" message
// as an empty table, with the error itself going to the log.
void BillsScheduleWindow::Form_Load()
{
    centerOnScreen();
    customers_.clear();
    try {
        customers_ = Parties::keyedNames(PartyKind::Customer);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
    }
    if (customers_.empty()) {
        msgbox(QStringLiteral("Hay cero clientes, Debe haber por lo menos un cliente"));
        return;
    }
    Combo6->clear();
    // Entries go in the order of customers_, because chooseCustomer() uses the entry's position as
    // the index into it. Sorting only one of the two would pick the wrong customer.
    for (const auto& [key, name] : customers_) Combo6->addItem(name);
    Combo6->setEditText(Documents::anonymousName());
}

// Prepares the window for one request. Everything left from an earlier opening that would affect
// the bills, meaning the schedule, amounts, totals and locks, is reset before the window is shown.
void BillsScheduleWindow::open(const ScheduleRequest& request)
{
    request_ = request;
    schedule_ = Schedule{};
    const QString today = dateText(Clock::today());
    Text2->setText(request.document.customerId.isEmpty() ? QStringLiteral("ID CLIENTE") : request.document.customerId);
    Text41->setText(request.document.customerName);
    Txtnro->setText(request.document.number > 0 ? QString::number(request.document.number) : QString());
    T22->setText(request.invoiceValue > 0 ? amountText(request.invoiceValue) : QString());
    // Text45 is only the panel's copy. The value that counts is T22, which next() overwrites from
    // here.
    Text45->setText(T22->text());
    T21->setText(today);
    Tgiro->setText(today);
    for (QLineEdit* b : {Text34, T20, T25, Tcuota, Tnletras}) b->clear();
    const Counter counter = nextBillNumber(daz());
    // 0 means the first number is unknown: the grid then leaves its number column blank and
    // showTotals() leaves Tletra alone. Bills can still be entered, and the reason is shown once
    // the window is up.
    firstNumber_ = counter ? counter.next : 0;
    Tletra->setText(counter ? QString::number(counter.next) : QString());
    drawGrid();
    // Locked until the split.
    Frame10->setEnabled(false);
    command46_->setEnabled(false);
    // With a taker the document is already known, so the panel for typing one stays hidden.
    Frame5->setVisible(request.taker == nullptr);
    // Has to come before the focus is chosen: isVisible() is false for a child of a hidden window,
    // which would send the focus to Text34 even with the panel open.
    Show();
    if (!counter) showOutcome(counter);
    (Frame5->isVisible() ? static_cast<QWidget*>(Txtnro) : Text34)->setFocus();
}

// Copies the value without checking it; readHeader() does that at the next step that needs it.
void BillsScheduleWindow::next()
{
    T22->setText(Text45->text());
    Frame5->hide();
    Text34->setFocus();
}

// The range check also covers typed text. By default Qt appends text entered in an editable combo
// box as a new item, so with 3 customers it arrives as index 3, which has no customer, and is
// ignored.
void BillsScheduleWindow::chooseCustomer(int index)
{
    // The customer of the entry picked, by its key: two customers may share a name.
    if (index < 0 || size_t(index) >= customers_.size()) return;
    Text2->setText(customers_[size_t(index)].first);
    Text41->setText(customers_[size_t(index)].second);
}

// Writes to schedule_ only after both the value and the date have been read, so a refused header
// leaves the earlier one whole. The place is taken as typed and may be empty.
bool BillsScheduleWindow::readHeader()
{
    const Amount value = parseAmount(T22->text(), QStringLiteral("El valor de la factura"));
    if (!value) {
        msgbox(value.messages.value(0));
        return false;
    }
    const std::optional<QDate> drawn = readDay(Tgiro->text());
    if (!drawn) {
        msgbox(DateBox::msgNotADate(QStringLiteral("La fecha de giro"), Tgiro->text()));
        return false;
    }
    schedule_.invoiceValue = value.value;
    schedule_.drawn = *drawn;
    schedule_.place = Lgiro->text();
    return true;
}

// Unlocks the entry before reading the header, so bills can be entered by hand even when the split
// is refused. Nothing locks it again until the next open().
void BillsScheduleWindow::split()
{
    Frame10->setEnabled(true);
    command46_->setEnabled(true);
    if (!readHeader()) return;
    const Outcome out = CreditSchedule::split(schedule_, Text34->text());
    showOutcome(out);
    // The standard amount is offered in the entry for the first bill; the user may change it
    // before adding.
    if (out) T20->setText(amountText(schedule_.standard));
}

// The entry is passed on as typed text, and add() decides whether to accept it. After a refusal
// the boxes, grid and totals stay as they were, so the user can correct and repeat.
void BillsScheduleWindow::addBill()
{
    if (!readHeader()) return;
    Entry e;
    e.due = T21->text();
    e.currency = Combo8->currentText();
    e.amount = T20->text();
    e.bank = C24->currentText();
    e.uniqueNumber = T25->text();
    e.estado = Combo7->currentText();
    const Added out = add(schedule_, e);
    showOutcome(out);
    if (!out) return;
    drawGrid();
    showTotals();
    // The amount for the following bill is offered at once, while the due date box keeps the date
    // just used. The focus goes to the save button when the schedule is complete, otherwise back
    // to the amount.
    T20->setText(amountText(out.next));
    (out.complete ? static_cast<QWidget*>(command46_) : T20)->setFocus();
}

void BillsScheduleWindow::deleteRow()
{
    // Grid row 0 is the heading, so row 2 is bill 1. The bills after a removed one move up and are
    // renumbered by drawGrid().
    showOutcome(remove(schedule_, MSFlexGrid2->Row() - 1));
    drawGrid();
    showTotals();
}

// The window closes when the bills were taken or saved, or when the asking document is gone. After
// a refusal it stays open with the entries intact.
void BillsScheduleWindow::accept()
{
    if (!readHeader()) return;
    const Checked checked = check(schedule_);
    if (!checked) {
        showOutcome(checked);
        // When the check knows what amount is missing, it is offered as the next bill's amount.
        if (checked.missing) T20->setText(amountText(*checked.missing));
        T20->setFocus();
        return;
    }
    // `taker` only tells that a document asked for the bills. Whether it still exists is told by
    // `takerObject`, which has to be tested before the taker is called.
    if (request_.taker) {
        // The document keeps the bills for its save, or writes them when it is saved already.
        if (!request_.takerObject) {
            msgbox(QStringLiteral("El documento de estas letras ya se cerró: no se grabaron."));
            Unload();
            return;
        }
        const Outcome taken = request_.taker->takeBills(schedule_);
        showOutcome(taken);
        if (taken) Unload();
        return;
    }
    DocumentRef doc;
    // The type is fixed on this path; Combo1 plays no part in it.
    doc.typeCode = QStringLiteral("F");
    const QString typed = Txtnro->text().trimmed();
    bool isNumber = false;
    doc.number = typed.toLongLong(&isNumber);
    // The box may hold more than one number or other text. "101, 102" is not a number, so `number`
    // becomes 0 while `reference` keeps the whole text; "101" gives both 101 and "101".
    if (!isNumber) doc.number = 0;
    doc.reference = typed;
    doc.customerId = Text2->text() == QLatin1String("ID CLIENTE") ? QString() : Text2->text();
    doc.customerName = Text41->text();
    const Saved saved = save(daz(), schedule_, doc);
    showOutcome(saved);
    if (saved) Unload();
}

// Rebuilds the grid from schedule_.bills, so it must be called after each change to the bills;
// with none it draws only the headings.
void BillsScheduleWindow::drawGrid()
{
    const QStringList heads = {
        QStringLiteral("Num Letra"), QStringLiteral("Fecha Vencto"), QStringLiteral("Moneda"), QStringLiteral("Monto"),
        QStringLiteral("Banco"),     QStringLiteral("Num unico"),    QStringLiteral("Estado"), QString(),
        QStringLiteral("      ")};
    MSFlexGrid2->setHeadedRows(heads, int(schedule_.bills.size()), 1);
    MSFlexGrid2->setColWidth(0, 2);
    MSFlexGrid2->setColWidth(1, 1500);
    for (size_t i = 0; i < schedule_.bills.size(); ++i) {
        const Bill& b = schedule_.bills[i];
        const int r = int(i) + 1;
        // The cells follow the order of `heads`, so a column has to be added to both lists at the
        // same place. Numbers are counted from the first one read in open(): with 120, the third
        // bill (i = 2) shows 122 in row 3.
        const QStringList cells = {firstNumber_ > 0 ? QString::number(firstNumber_ + qint64(i)) : QString(),
                                   dateText(b.due),
                                   b.currency,
                                   amountText(b.amount),
                                   b.bank,
                                   b.uniqueNumber,
                                   b.estado,
                                   b.payState,
                                   QString()};
        for (int c = 0; c < cells.size(); ++c) MSFlexGrid2->setTextMatrix(r, c, cells[c]);
    }
    MSFlexGrid2->fitColumns();
}

void BillsScheduleWindow::showTotals()
{
    Tcuota->setText(amountText(schedule_.total()));
    Tnletras->setText(QString::number(schedule_.bills.size()));
    // The number after the last bill entered: starting at 120, three bills give 123.
    if (firstNumber_ > 0) Tletra->setText(QString::number(firstNumber_ + qint64(schedule_.bills.size())));
}

// Shows a stored document's customer and state in the window. The boxes are written only after it
// has been opened, and neither T22 nor schedule_ is touched, so bills already entered remain.
void BillsScheduleWindow::viewDocument()
{
    const std::optional<Documents::DocType> type = Documents::typeFromName(Combo1->currentText());
    bool isNumber = false;
    const qint64 number = Txtnro->text().trimmed().toLongLong(&isNumber);
    // A type outside the list, or a number box holding no number, names no stored document.
    if (!type || !isNumber || number <= 0) {
        msgbox(DocumentOpen::msgNotFound());
        return;
    }
    const DocumentOpen::Opened opened =
        DocumentOpen::open(daz(), *Documents::profileOf(Win::frm_pagarletra), {*type, number});
    if (!opened) {
        showOutcome(opened);
        return;
    }
    const Documents::Customer& customer = opened.doc.header.customer;
    Text2->setText(customer.id.isEmpty() ? QStringLiteral("ID CLIENTE") : customer.id);
    Text41->setText(customer.name);
    Combo6->setEditText(customer.name);
    Txtnro->setText(QString::number(number));
    txtestado->setText(opened.state);
    txtestado->show();
    Frame5->hide();
}

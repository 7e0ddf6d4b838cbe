/*
 * Builds three document windows from one class, with a table row per window choosing the captions,
 * the working buttons and the boxes shown. The constructor creates the widgets and wires signals,
 * Enter keys and event filters. Form_Load then fills the lists, sets the starting values and runs
 * the first drawing and totals. Buttons and named procedures go through one registration step that
 * checks the row, so a window can draw a button it does not handle. The document in d_ is the
 * state that the handlers share, and the boxes must be brought into step with it whenever code
 * sets them without a user action.
 */
#include "earlier/earlier_window.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/payment_codes.h"
#include "documents/windows/document_window.h"
#include "earlier/earlier_products.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "partners/parties.h"
#include "partners/party_combo.h"
#include "partners/pick_list.h"
#include "values/values.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace Earlier {

using namespace Documents;

namespace {

// Turns the literals into QString once, so that handle() can test a button name with contains().
// The comparison is exact and case sensitive: "CMDCALCULAR" and "cmdlimpiar" have to be spelt here
// just as they are in the handle() calls.
QSet<QString> names(std::initializer_list<const char*> list)
{
    QSet<QString> out;
    for (const char* n : list) out.insert(QString::fromLatin1(n));
    return out;
}

}  // namespace

const std::vector<EarlierWindowRow>& earlierWindowRows()
{
    // Built on the first call and kept for the life of the program, so references to a row stay
    // valid. A field left out of a row takes its default from EarlierWindowRow: the first row
    // names no gridColumns and gets 9, and no party and gets PartyKind::Supplier. Designated
    // initializers must follow the order in which the struct declares its fields.
    static const std::vector<EarlierWindowRow> rows = {
        {.name = Win::frmcompras2,
         .kind = Kind::Purchase,
         .caption = "Documento de compras",
         .productLookup = true,
         .toolbar = Toolbar::Inert,
         .handlers =
             names({"Command1",  "Command2",  "Command3",  "Command5",     "Command6",    "Command7",  "Command8",
                    "Command9",  "Command12", "Command13", "Command14",    "Command15",   "Command17", "Command18",
                    "Command20", "Command22", "Command23", "cmdmanejador", "CMDCALCULAR", "cmdlimpiar"})},
        {.name = Win::frmcompras,
         .kind = Kind::SmallPurchase,
         .caption = "Documento de compra",
         .partyCaption = "Proveedor",
         .paidCaption = "Al contado",
         .creditCaption = "A plazos",
         .termsLists = false,
         .amountsFixed = false,
         .handlers = names({"Command2", "Command5", "Command6", "Command12", "Command23", "CMDCALCULAR"}),
         .addPicker = Win::frm_kardex2a,
         .addMode = "compras"},
        {.name = Win::FRMFACTURa,
         .kind = Kind::Sale,
         .caption = "Documento de ventas",
         .gridColumns = 11,
         .party = PartyKind::Customer,
         .partyCaption = "Cliente",
         .startType = "Boleta",
         .startCurrency = "Soles",
         .creditCaption = "Opciones de Pago",
         .startsOnCredit = true,
         .paymentShown = false,
         .toolbar = Toolbar::Commands,
         .handlers = names({"Command1",  "Command2",     "Command3",    "Command5",   "Command6",  "Command7",
                            "Command8",  "Command9",     "Command12",   "Command13",  "Command14", "Command15",
                            "Command17", "Command18",    "Command19",   "Command20",  "Command21", "Command22",
                            "Command23", "cmdmanejador", "CMDCALCULAR", "cmdlimpiar", "cmdnuevo"}),
         .addMode = "venta"},
    };
    return rows;
}

const EarlierWindowRow& earlierWindowRow(const WindowName& name)
{
    // A linear search by window name. A name that matches no row gets the first one, frmcompras2,
    // instead of an error, so the order of the table matters and the table must not be empty.
    for (const EarlierWindowRow& r : earlierWindowRows())
        if (r.name == name) return r;
    return earlierWindowRows().front();
}

QString savedMessage(qint64 number) { return QStringLiteral("El Documento %1 ha sido grabado").arg(number); }
QString msgPrintFormat() { return QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA"); }

namespace {

// The day's rate the shell took at start-up (tipo_cambio); zero when it took none.
Totals::Decimal startRate()
{
    // The negated test turns away negative rates as well as zero; both give the default Decimal.
    if (!(g.tipo_cambio > 0)) return {};
    // The rate goes through its text form to become a Decimal, so the calculation starts from the
    // digits of the text and not from a binary fraction. Text that does not parse also ends as the
    // default value.
    return Totals::decimalFromText(singleText(g.tipo_cambio)).value_or(Totals::Decimal{});
}

// The text is set at creation, before any signal is connected to the box. The parent given here is
// also the one place() later uses for the caption.
QLineEdit* lineBox(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* e = named<QLineEdit>(parent, name);
    e->setText(text);
    return e;
}

// Takes two neighbouring cells, the caption in column and the box in column + 1: a call with
// column 4 fills 4 and 5. The box must already have its parent, because the label is created under
// the same one.
void place(QGridLayout* grid, int row, int column, const QString& caption, QWidget* w)
{
    auto* label = new QLabel(caption, w->parentWidget());
    // The buddy link does more than pass on the keyboard focus: buildHeader() follows it at its
    // end to hide the caption of each hidden box. A caption made without a buddy has to be hidden
    // by hand.
    label->setBuddy(w);
    grid->addWidget(label, row, column);
    grid->addWidget(w, row, column + 1);
}

// A list read at load: an empty table leaves it empty, a failure is logged and the
// window goes on.
template <class F>
auto listed(F read) -> decltype(read())
{
    // Only DbError is absorbed here; any other exception passes on to the caller. The return type
    // is that of read, so the empty result after a failure has the same type as a real list and
    // the loops over it simply run zero times.
    try {
        return read();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return {};
    }
}

// Capital MM is the month in Qt's date formats, while mm would mean minutes. The fifth of March
// starts as 05/03. The date box and the due date label are both filled with this format at load.
const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

}  // namespace

// Each builder has to run before its frame is added to the layout, since the frame pointers are
// null until then. wireKeys() comes last because it looks up Command2 by name and uses boxes made
// by both buildHeader() and buildLines(). No list is read here; that waits for Form_Load().
EarlierWindow::EarlierWindow(const EarlierWindowRow& row) : Form(row.name.str()), row_(row)
{
    d_.kind = row_.kind;
    setWindowTitle(QString::fromUtf8(row_.caption));
    auto* layout = new QVBoxLayout(this);
    buildHeader();
    layout->addWidget(Frame1_);
    buildLines();
    layout->addWidget(Frame2_, 1);
    buildHidden();
    layout->addWidget(Frame4_);
    layout->addWidget(Frame3_);
    // Only the sales window has this bottom row. It registers cmdlimpiar here, and buildHidden()
    // registers it for the other kinds, so the name is created once in each window.
    if (row_.kind == Kind::Sale) {
        auto* bottom = new QHBoxLayout;
        handle(
            "cmdnuevo", "&Nuevo",
            [this] {
                // Lines not saved yet go only when the user says so.
                if (Documents::mayDropUnsavedLines(d_.doc, Documents::newUnsavedQuestion())) newDocument();
            },
            this);
        handle(
            "cmdlimpiar", "&Limpiar", [this] { clearLines(); }, this);
        handle(
            "Command21", "Salir", [this] { Unload(); }, this);
        // Created hidden through the last argument. It can still be added to the row below,
        // because a hidden widget takes no room in a Qt layout until it is shown.
        handle(
            "Command19", "Se&rvicios", [this] { openServices(); }, this, false);
        for (const char* n : {"cmdnuevo", "cmdlimpiar", "Command19"})
            bottom->addWidget(control<QWidget>(QString::fromLatin1(n)));
        bottom->addStretch();
        bottom->addWidget(control<QWidget>(QStringLiteral("Command21")));
        layout->addLayout(bottom);
    }
    // The actions are added disabled and connected to nothing. For the other toolbar settings this
    // block is skipped and Toolbar1_ stays null, so code using it must check first.
    if (row_.toolbar == Toolbar::Inert) {
        Toolbar1_ = named<QToolBar>(this, QStringLiteral("Toolbar1"));
        for (const char* caption :
             {"Grabar", "Limpiar", "Nuevo", "Vista previa", "Imprimir", "Ayuda", "Salir", "Calendario", "Opciones"})
            Toolbar1_->addAction(QString::fromLatin1(caption))->setEnabled(false);
        layout->addWidget(Toolbar1_);
    }
    wireKeys();
    resize(row_.kind == Kind::SmallPurchase ? 940 : 980, 600);
}

void EarlierWindow::handle(const char* name, const char* caption, std::function<void()> handler, QWidget* parent,
                           bool shown)
{
    // A button the window has no handler for is drawn, and does nothing.
    const QString n = QString::fromLatin1(name);
    QPushButton* b = nullptr;
    // The row decides whether the handler is kept. The frmcompras row has no "Command3", so its
    // "&Modificar" button is drawn disabled and the lambda passed for it is dropped. To make a
    // button work in a window, its name must be added to that row as well as passed here.
    if (row_.handlers.contains(n)) {
        b = addButton(n, QString::fromUtf8(caption), std::move(handler));
    } else {
        b = named<QPushButton>(this, n, QString::fromUtf8(caption));
        b->setEnabled(false);
    }
    // Changing the parent hides a visible widget in Qt, so setVisible() has to come after
    // setParent(). In the other order a button meant to be shown could be left out of sight.
    if (parent) b->setParent(parent);
    b->setVisible(shown);
}

// Creates the whole set of header boxes for every kind and then hides what a window does not use.
// Form_Load() and the signal handlers can therefore touch boxes such as Combo1_ without checking
// the kind or testing for null.
void EarlierWindow::buildHeader()
{
    Frame1_ = named<QFrame>(this, QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame1_);
    const bool sale = row_.kind == Kind::Sale;
    txtfecha_ = lineBox(Frame1_, QStringLiteral("txtfecha"));
    Text2_ = lineBox(Frame1_, QStringLiteral("Text2"), QStringLiteral("ID CLIENTE"));
    Text2_->setToolTip(QStringLiteral("identificador interno del cliente"));
    Text2_->setReadOnly(true);
    Combo1_ = named<QComboBox>(Frame1_, QStringLiteral("Combo1"));
    Text40_ = lineBox(Frame1_, QStringLiteral("Text40"));
    Label14_ = named<QLabel>(Frame1_, QStringLiteral("Label14"));
    Label14_->setFrameShape(QFrame::Box);
    Label14_->setMinimumWidth(70);
    Combo6_ = named<QComboBox>(Frame1_, QStringLiteral("Combo6"));
    Combo6_->setMinimumWidth(220);
    // Wraps the combo that was just created, so Combo6_ must exist first. The row's party kind
    // chooses suppliers or customers, and Form_Load() asks for the filling.
    parties_ = new PartyCombo(Combo6_, row_.party);
    Text41_ = lineBox(Frame1_, QStringLiteral("Text41"), Documents::anonymousName());
    Text41_->setToolTip(
        QStringLiteral("Para seleccionar un cliente, debe pulsar ENTER o hacer click en la flecha del costado."));
    Text41_->setReadOnly(true);
    handle(
        "Command18", "...", [] { Forms::show(Win::frmclientes1); }, Frame1_);
    auto* command18 = control<QPushButton>(QStringLiteral("Command18"));
    command18->setMaximumWidth(28);
    Text34_ = lineBox(Frame1_, QStringLiteral("Text34"));
    Text28_ = lineBox(Frame1_, QStringLiteral("Text28"));
    Text10_ = lineBox(Frame1_, QStringLiteral("Text10"));
    Text19_ = lineBox(Frame1_, QStringLiteral("Text19"));
    Text4_ = lineBox(Frame1_, QStringLiteral("Text4"));
    // The telephone, fax and R.U.C. take digits only.
    for (QLineEdit* digits : {Text10_, Text19_, Text4_})
        digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), digits));
    Combo3_ = named<QComboBox>(Frame1_, QStringLiteral("Combo3"));
    Combo3_->setToolTip(QStringLiteral("Para cambiar la moneda en que se está cotizando la factura."));
    Text33_ = lineBox(Frame1_, QStringLiteral("Text33"), sale ? QStringLiteral("D") : QStringLiteral("D"));
    Text33_->setMaximumWidth(30);
    Option1_ = named<QRadioButton>(Frame1_, QStringLiteral("Option1"), QString::fromUtf8(row_.paidCaption));
    Option2_ = named<QRadioButton>(Frame1_, QStringLiteral("Option2"), QString::fromUtf8(row_.creditCaption));
    Text3_ = lineBox(Frame1_, QStringLiteral("Text3"));
    Combo5_ = named<QComboBox>(Frame1_, QStringLiteral("Combo5"));
    Text39_ = lineBox(Frame1_, QStringLiteral("Text39"), QStringLiteral("ID vendedor"));
    Text39_->setReadOnly(true);
    Label31_ = named<QLabel>(Frame1_, QStringLiteral("Label31"));
    Label46_ = named<QLabel>(Frame1_, QStringLiteral("Label46"), QStringLiteral("modificando..."));
    Label46_->hide();
    Frame8_ = named<QFrame>(Frame1_, QStringLiteral("Frame8"));
    auto* terms = new QGridLayout(Frame8_);
    terms->setContentsMargins(0, 0, 0, 0);
    Combo2_ = named<QComboBox>(Frame8_, QStringLiteral("Combo2"));
    Combo4_ = named<QComboBox>(Frame8_, QStringLiteral("Combo4"));
    Label51_ = named<QLabel>(Frame8_, QStringLiteral("Label51"));
    Label51_->setFrameShape(QFrame::Box);
    place(terms, 0, 0, QStringLiteral("Cond. de Pago"), Combo2_);
    place(terms, 1, 0, QStringLiteral("Forma de Pago"), Combo4_);
    place(terms, 2, 0, QStringLiteral("Fecha vencimto"), Label51_);
    // The terms panel starts hidden in every window. A click on Option2_ shows it and a click on
    // Option1_ hides it again, except in the small purchase window, where those handlers leave it
    // alone.
    Frame8_->hide();

    auto* party = new QHBoxLayout;
    // Only the party box that this window shows goes into the layout. The other one stays a child
    // of Frame1_ with no place of its own, so it must be hidden below or it would be drawn over
    // the other boxes.
    party->addWidget(sale ? static_cast<QWidget*>(Text41_) : Combo6_, 1);
    party->addWidget(command18);
    grid->addWidget(new QLabel(QStringLiteral("Fecha :"), Frame1_), 0, 0);
    grid->addWidget(txtfecha_, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8(row_.partyCaption), Frame1_), 0, 2);
    grid->addLayout(party, 0, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nro. doc."), Frame1_), 0, 6);
    auto* number = new QHBoxLayout;
    number->addWidget(sale ? static_cast<QWidget*>(Label14_) : Text40_);
    number->addWidget(sale ? static_cast<QWidget*>(Text40_) : Label14_);
    grid->addLayout(number, 0, 7);
    place(grid, 1, 0, QStringLiteral("Tipo"), Combo1_);
    place(grid, 1, 2, QStringLiteral("Dirección:"), Text28_);
    place(grid, 1, 4, QStringLiteral("R.U.C."), Text4_);
    place(grid, 1, 6, QStringLiteral("Guia. N."), Text34_);
    place(grid, 2, 0, QStringLiteral("ID"), Text2_);
    place(grid, 2, 2, QStringLiteral("Teléfono:"), Text10_);
    place(grid, 2, 4, QStringLiteral("Fax:"), Text19_);
    auto* currency = new QHBoxLayout;
    currency->addWidget(Combo3_, 1);
    currency->addWidget(Text33_);
    grid->addWidget(new QLabel(QStringLiteral("Moneda"), Frame1_), 2, 6);
    grid->addLayout(currency, 2, 7);
    grid->addWidget(new QLabel(sale ? QStringLiteral("Vendedor") : QStringLiteral("Representante"), Frame1_), 3, 0);
    auto* person = new QHBoxLayout;
    person->addWidget(Text3_, 1);
    person->addWidget(Combo5_, 1);
    person->addWidget(Text39_);
    grid->addLayout(person, 3, 1, 1, 3);
    auto* pay = new QHBoxLayout;
    pay->addWidget(Option1_);
    pay->addWidget(Option2_);
    auto* discountCaption = new QLabel(QStringLiteral("Dsco Cliente:"), Frame1_);
    discountCaption->setBuddy(Label31_);
    pay->addWidget(discountCaption);
    pay->addWidget(Label31_);
    pay->addWidget(Label46_);
    pay->addStretch();
    grid->addLayout(pay, 3, 4, 1, 4);
    // Uses column 8, to the right of the pairs in columns 0 to 7, and spans all four rows. Showing
    // or hiding the panel therefore leaves the rows beside it in order.
    grid->addWidget(Frame8_, 0, 8, 4, 1);

    // What each window keeps out of sight.
    Text39_->hide();
    Text33_->setVisible(!sale);
    if (sale) {
        Combo1_->hide();
        Combo6_->hide();
        for (QWidget* w :
             std::initializer_list<QWidget*>{Text2_, Text28_, Text10_, Text19_, Text4_, Combo5_, Option1_, Option2_})
            w->hide();
        Text40_->hide();
    } else {
        Text41_->hide();
        Combo5_->setVisible(false);
    }
    if (!row_.paymentShown) {
        Option1_->hide();
        Option2_->hide();
    }
    if (row_.kind == Kind::SmallPurchase) command18->hide();
    // This and the other hiding steps above must run before the caption loop that follows. The
    // loop asks isHidden() and not isVisible(), because before the window is first shown
    // isVisible() is false for every box and all the linked captions would disappear.
    if (!sale) Label31_->hide();
    // A caption goes with the box it names.
    for (QLabel* l : Frame1_->findChildren<QLabel*>())
        if (l->buddy() && l->buddy()->isHidden()) l->hide();

    // activated is sent for a choice made by the user, not when code sets the current item. That
    // is why Form_Load() sets the type and the currency in the document itself after filling these
    // combos.
    connect(Combo1_, &QComboBox::activated, this, Forms::guarded([this] { typeChosen(); }));
    connect(Combo6_, &QComboBox::activated, this, Forms::guarded([this] { chooseParty(); }));
    connect(Combo5_, &QComboBox::activated, this, Forms::guarded([this] { chooseSeller(); }));
    connect(Option1_, &QRadioButton::clicked, this, Forms::guarded([this] {
                d_.paid = true;
                // The small purchase row has termsLists false, so its Combo2_ and Combo4_ are not
                // filled at load and the panel would have nothing to offer.
                if (row_.kind != Kind::SmallPurchase) Frame8_->hide();
            }));
    connect(Option2_, &QRadioButton::clicked, this, Forms::guarded([this] {
                d_.paid = false;
                if (row_.kind != Kind::SmallPurchase) Frame8_->show();
            }));
    connect(Combo2_, &QComboBox::activated, this, Forms::guarded([this] { showDueDate(); }));
    // The choice reaches the header only while the document has no lines. After the first line
    // this handler leaves header.currency as it was, so the amounts already entered are not
    // relabelled with another currency without being converted.
    connect(Combo3_, &QComboBox::activated, this, Forms::guarded([this] {
                // Before the first line the document simply takes the currency chosen.
                if (d_.doc.lines.empty()) d_.doc.header.currency = currencyNamed(Combo3_->currentText());
            }));
    // editingFinished comes on Enter and also when the box loses the focus, so the due date is
    // worked out again however the user leaves the date.
    connect(txtfecha_, &QLineEdit::editingFinished, this, Forms::guarded([this] { showDueDate(); }));
}

void EarlierWindow::buildLines()
{
    Frame2_ = named<QFrame>(this, QStringLiteral("Frame2"));
    auto* v = new QVBoxLayout(Frame2_);
    auto* top = new QHBoxLayout;
    grid_ = new FlexGrid(Frame2_, QStringLiteral("MSFlexGrid1"));
    grid_->setFixedCols(0);
    grid_->setCols(row_.gridColumns);
    top->addWidget(grid_, 1);
    auto* buttons = new QVBoxLayout;
    handle(
        "Command2", "&Agregar", [this] { openAddPicker(); }, Frame2_);
    handle(
        "Command3", "&Modificar", [this] { modifyLine(); }, Frame2_);
    handle(
        "Command22", "Terminar Modif", [this] { endModify(); }, Frame2_, false);
    handle(
        "Command13", "&Eliminar", [this] { deleteLine(); }, Frame2_);
    handle(
        "Command5", "&Grabar", [this] { save(); }, Frame2_);
    handle(
        "Command9", "&Imprimir", [this] { print(); }, Frame2_);
    handle(
        "Command12", "&Salir", [this] { Unload(); }, Frame2_);
    for (const char* n : {"Command2", "Command3", "Command22", "Command13", "Command5", "Command9", "Command12"})
        buttons->addWidget(control<QWidget>(QString::fromLatin1(n)));
    buttons->addStretch();
    top->addLayout(buttons);
    v->addLayout(top, 1);

    auto* editor = new QHBoxLayout;
    // Creates the line editor boxes inherited from LineEditorBoxes, such as Text11_, Text12_,
    // Text29_ and Label48_. It must come before the addWidget calls below and before the event
    // filters at the end of this method, which use those pointers.
    buildLineBoxes(Frame2_, {.currency = row_.kind == Kind::Sale ? QStringLiteral("S") : QStringLiteral("D"),
                             .framedCurrency = true,
                             .use = QStringLiteral("D"),
                             .productIdReadOnly = true});
    editor->addWidget(new QLabel(QStringLiteral("Designación"), Frame2_));
    editor->addWidget(Text12_, 4);
    editor->addWidget(new QLabel(QStringLiteral("Cantidad"), Frame2_));
    editor->addWidget(Text11_, 1);
    editor->addWidget(new QLabel(QStringLiteral("Prec. Unit"), Frame2_));
    editor->addWidget(Text29_, 1);
    if (row_.kind != Kind::SmallPurchase) editor->addWidget(Label48_);
    editor->addWidget(new QLabel(QStringLiteral("% dsc"), Frame2_));
    editor->addWidget(Text30_, 1);
    editor->addWidget(new QLabel(QStringLiteral("Descuento"), Frame2_));
    editor->addWidget(Text35_, 1);
    handle(
        "Command23", ">", [this] { acceptLine(); }, Frame2_);
    auto* command23 = control<QPushButton>(QStringLiteral("Command23"));
    command23->setMaximumWidth(28);
    editor->addWidget(command23);
    v->addLayout(editor);
    // In this window the label was not added to the editor row above, so without hide() it would
    // be drawn at the corner of Frame2_.
    if (row_.kind == Kind::SmallPurchase) Label48_->hide();

    auto* below = new QHBoxLayout;
    below->addWidget(new QLabel(
        row_.kind == Kind::Sale ? QStringLiteral("Codigo del Prducto") : QStringLiteral("id_articulo"), Frame2_));
    below->addWidget(Text31_);
    for (QWidget* w : std::initializer_list<QWidget*>{Text32_, Text15_, Text43_, Text44_}) {
        below->addWidget(w);
        w->hide();
    }
    below->addStretch();
    Text6_ = lineBox(Frame2_, QStringLiteral("Text6"));
    Text36_ = lineBox(Frame2_, QStringLiteral("Text36"), QStringLiteral("0.00"));
    Text37_ = lineBox(Frame2_, QStringLiteral("Text37"), QStringLiteral("0.00"));
    Text7_ = lineBox(Frame2_, QStringLiteral("Text7"));
    Text8_ = lineBox(Frame2_, QStringLiteral("Text8"));
    // The caption is made with the default rate that taxRate_ starts with. Form_Load() writes it
    // again once the installation's rate has been read.
    Label16_ = named<QLabel>(Frame2_, QStringLiteral("Label16"), Earlier::taxCaption(taxRate_));
    Label17_ = named<QLabel>(Frame2_, QStringLiteral("Label17"), QStringLiteral("TOTAL :"));
    auto* fletes = new QLabel(QStringLiteral("Fletes"), Frame2_);
    for (QLineEdit* e : {Text6_, Text36_, Text37_, Text7_, Text8_}) {
        e->setReadOnly(true);
        e->setMaximumWidth(95);
    }
    below->addWidget(new QLabel(QStringLiteral("Sub-total"), Frame2_));
    below->addWidget(Text6_);
    below->addWidget(new QLabel(QStringLiteral("Dsctos"), Frame2_));
    below->addWidget(Text36_);
    below->addWidget(fletes);
    below->addWidget(Text37_);
    below->addWidget(Label16_);
    below->addWidget(Text7_);
    below->addWidget(Label17_);
    below->addWidget(Text8_);
    // The "Fletes" caption is a plain label without a buddy, and the caption loop of buildHeader()
    // covers Frame1_ only, so the caption and its box are hidden together here.
    if (row_.kind == Kind::Sale) {
        fletes->hide();
        Text37_->hide();
    }
    // A click on the blank label beside the totals shows the working panel.
    auto* label20 = named<QLabel>(Frame2_, QStringLiteral("Label20"), QStringLiteral("   "));
    // A QLabel sends no clicked signal, so the click is caught in eventFilter(). The pointer is
    // not kept in a member: the filter knows the label by its object name, which must stay
    // "Label20" in both places.
    label20->installEventFilter(this);
    below->addWidget(label20);
    v->addLayout(below);
    // These boxes are watched for the arrival of the focus, when eventFilter() selects their text
    // so that typing replaces it.
    for (QLineEdit* focused : {Text11_, Text30_, Text12_}) focused->installEventFilter(this);
}

void EarlierWindow::buildHidden()
{
    // The settings panel: the tax rate the totals use and the day's dollar rate, shown only.
    Frame4_ = named<QFrame>(this, QStringLiteral("Frame4"));
    auto* s = new QHBoxLayout(Frame4_);
    Text22_ = lineBox(Frame4_, QStringLiteral("Text22"));
    Text42_ = lineBox(Frame4_, QStringLiteral("Text42"));
    for (QLineEdit* e : {Text22_, Text42_}) e->setReadOnly(true);
    s->addWidget(new QLabel(QStringLiteral("Valor de I.G.V."), Frame4_));
    s->addWidget(Text22_);
    if (row_.kind != Kind::SmallPurchase) {
        s->addWidget(new QLabel(QStringLiteral("Valor del Dolar :"), Frame4_));
        s->addWidget(Text42_);
    } else {
        Text42_->hide();
    }
    handle(
        "Command14", "&Cerrar", [this] { Frame4_->hide(); }, Frame4_);
    s->addWidget(control<QWidget>(QStringLiteral("Command14")));
    s->addStretch();
    Frame4_->hide();

    // The working panel: the save state, shown only, and the procedures other buttons press.
    Frame3_ = named<QFrame>(this, QStringLiteral("Frame3"));
    auto* h = new QHBoxLayout(Frame3_);
    h->addWidget(named<QLabel>(Frame3_, QStringLiteral("Label22"), QStringLiteral("grabo ?")));
    Text18_ = lineBox(Frame3_, QStringLiteral("Text18"));
    Text18_->setReadOnly(true);
    h->addWidget(Text18_);
    Text38_ = lineBox(Frame3_, QStringLiteral("Text38"));
    Text38_->setReadOnly(true);
    h->addWidget(Text38_);
    // Puts a button in the working panel. The buttons themselves are created as shown and only
    // Frame3_ is hidden, so showing the frame is enough to reveal them. The row still applies: of
    // the names below, frmcompras handles only CMDCALCULAR and Command6, and the rest are disabled
    // there.
    const auto hidden = [this, h](const char* name, const char* caption, std::function<void()> handler) {
        handle(name, caption, std::move(handler), Frame3_);
        h->addWidget(control<QWidget>(QString::fromLatin1(name)));
    };
    hidden("Command1", "boletas/facturas", [this] { applyType(); });
    hidden("Command8", "Nuevo", [this] { proposeNumber(); });
    hidden("cmdmanejador", "manejador de agregar", [this] { updateButtons(); });
    hidden("CMDCALCULAR", "CALCULAR", [this] { computeTotals(); });
    // Command6 and Command7 both end in acceptLine(), but each acts in one state only: this one
    // while no line is being modified, the other while one is. Pressing the wrong one does
    // nothing. Command23 calls acceptLine() in both states.
    hidden("Command6", "agregar linea", [this] {
        if (!d_.doc.modifying) acceptLine();
    });
    hidden("Command7", "modificar", [this] {
        if (d_.doc.modifying) acceptLine();
    });
    hidden("Command20", "cambio", [this] { convertToSoles(); });
    hidden("Command17", "vista previa (command17)", [this] { preview(); });
    hidden("Command15", "cerrar", [this] { Frame3_->hide(); });
    if (row_.kind != Kind::Sale) hidden("cmdlimpiar", "cmdlimpiar", [this] { clearLines(); });
    // The writer copies of "Documento de compras" that no button calls, by their names.
    if (row_.kind == Kind::Purchase)
        for (const EarlierSave::HiddenHandler& w : EarlierSave::hiddenHandlers()) {
            // The value is copied out so that the lambda keeps its own writer; w is a reference
            // that ends with each turn of the loop. These procedures are registered by name alone,
            // without a button and without the check against row_.handlers.
            const EarlierSave::HiddenWriter writer = w.writer;
            registerHandler(QString::fromLatin1(w.name), [this, writer] { runHiddenWriter(writer); });
        }
    h->addStretch();
    Frame3_->hide();
}

// Enter leads through the line editor: quantity Text11_, price Text29_, then the discount
// percentage Text30_, which runs lineDiscount(). Enter in the discount amount Text35_ runs the
// handler of Command23, the same one as its button, and so accepts the line.
void EarlierWindow::wireKeys()
{
    auto* agregar = control<QPushButton>(QStringLiteral("Command2"));
    // Returns a handler that holds the widget pointer, so the widget must already exist when
    // wireKeys() runs; a pointer that is still null would be stored as null.
    const auto focus = [](QWidget* w) { return [w] { w->setFocus(); }; };
    Forms::onEnter({Text11_}, focus(Text29_));
    Forms::onEnter({Text29_}, focus(Text30_));
    Forms::onEnter({Text30_}, [this] { lineDiscount(); });
    Forms::onEnter({Text35_}, [this] { runHandler(QStringLiteral("Command23")); });
    // The small purchase window has only the four Enter keys above. Anything wired after this line
    // does not reach it.
    if (row_.kind == Kind::SmallPurchase) return;
    Forms::onEnter({Text12_}, [this] { descriptionEnter(); });
    Forms::onEnter({Text40_}, focus(agregar));
    Forms::onEnter({Text28_}, focus(Text10_));
    Forms::onEnter({Text10_}, focus(Text19_));
    Forms::onEnter({Text19_}, focus(Text4_));
    Forms::onEnter({Text4_}, focus(agregar));
    // Only a capital "S" starts the conversion to soles; any other text leaves the document alone.
    // The box is hidden in the sales window.
    Forms::onEnter({Text33_}, [this] {
        if (Text33_->text() == QLatin1String("S")) runHandler(QStringLiteral("Command20"));
    });
    Forms::onEnter({Text3_}, [this] { PickList::openFor(Win::frmvendedor, row_.name); });
    // Enter opens the customer list in the sales window, where Text41_ is the party box shown. The
    // purchase window shows Combo6_ for its party, and its Enter key is used on the currency combo
    // instead.
    if (row_.kind == Kind::Sale)
        Forms::onEnter({Text41_}, [this] { PickList::openFor(Win::frmclientes, row_.name); });
    else
        Forms::onEnter({Combo3_}, [this] { currencyEnter(); });
}

bool EarlierWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The quantity and the percentage are selected each time they get the focus. The
        // description is selected only while a line is being modified, so in ordinary entry the
        // cursor stays where the focus put it.
        if (watched == Text11_ || watched == Text30_ || (watched == Text12_ && d_.doc.modifying)) {
            auto* box = static_cast<QLineEdit*>(watched);
            // The selection waits for the event loop: when a mouse click gives the focus, the
            // press is handled after FocusIn and would clear a selection made at once. With box as
            // the context object, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == QLatin1String("Label20")) {
        if (row_.kind != Kind::SmallPurchase) Frame3_->show();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Text41_) {
        Forms::guard([this] { PickList::openFor(Win::frmclientes, row_.name); });
    }
    // The event is always passed on, so the boxes still do their normal work after the steps
    // above.
    return Form::eventFilter(watched, event);
}

void EarlierWindow::Form_Load()
{
    centerOnScreen();
    // The rates are read before anything is calculated. computeTotals() near the end of this
    // method comes after taxRate_ has its installation value, and the tax box and caption are
    // written from that same value.
    rate_ = startRate();
    const Totals::RateSetting tax = Totals::installationTaxRate();
    taxRate_ = tax.rate;
    Text22_->setText(Totals::decimalText(taxRate_));
    Label16_->setText(taxCaption(taxRate_));
    showOutcome(tax);
    const QDate today = Clock::today();
    // The document and the date box get the same day, so they agree before the user edits
    // anything. The due date label also starts at today.
    d_.doc.header.date = today;
    txtfecha_->setText(today.toString(kDateFormat));
    Label51_->setText(today.toString(kDateFormat));
    // The combos are emptied before they are filled, so loading again does not double the entries.
    Combo1_->clear();
    Combo1_->addItems({kFactura, kBoleta, kGuiaRemision});
    Combo1_->setCurrentText(QString::fromLatin1(row_.startType));
    Combo3_->clear();
    Combo3_->addItems({QStringLiteral("Soles"), QStringLiteral("Dolares")});
    // On a combo that is not editable, setCurrentText() selects an entry with exactly this text
    // and otherwise changes nothing. "Dolares" moves to the second entry; a misspelt startCurrency
    // would leave "Soles", which became current when the entries were added.
    Combo3_->setCurrentText(QString::fromLatin1(row_.startCurrency));
    // Read back from the combo and not from the row, so the document holds the currency that is
    // really shown.
    d_.doc.header.currency = currencyNamed(Combo3_->currentText());
    (row_.startsOnCredit ? Option2_ : Option1_)->setChecked(true);
    // setChecked() does not send clicked, so the option handlers of buildHeader() do not run and
    // paid has to be set here. For the same reason the terms panel stays hidden at load even when
    // the row starts on credit.
    d_.paid = !row_.startsOnCredit;
    if (row_.kind == Kind::Sale) Text39_->setText(QStringLiteral("1"));
    // The lists as the tables hold them: an empty one stays empty and the set-up goes on.
    parties_->fill();
    Combo5_->clear();
    if (row_.kind == Kind::Sale)
        for (const auto& [id, name] : listed([] { return Parties::keyedNames(PartyKind::Seller); }))
            Combo5_->addItem(name, id);
    // Adding the first entry to an empty combo makes it current. Setting -1 takes that away, so no
    // seller looks chosen before the user picks one.
    Combo5_->setCurrentIndex(-1);
    Combo2_->clear();
    Combo4_->clear();
    if (row_.termsLists) {
        // The connection is fetched inside the lambda, so a DbError from Db::get() is caught by
        // listed() along with one from the query, and the window still opens with an empty list.
        Combo2_->addItems(listed([] { return paymentTerms(Db::get(QStringLiteral("daz"))); }));
        Combo4_->addItems(listed([] { return paymentForms(Db::get(QStringLiteral("daz"))); }));
    }
    drawGrid();
    computeTotals();
    updateButtons();
    // typeChosen() has not run, because the type was set by code, so the name is copied into the
    // document here. This comes before applyType(), which closes the set-up.
    d_.typeName = Combo1_->currentText();
    applyType();
}

}  // namespace Earlier

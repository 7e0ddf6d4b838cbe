/*
 * Builds and runs one window class that serves two documents, a purchase and a return of purchase,
 * told apart by the rows of purchaseWindowRows(). The state of the document is held in p_.
 * Handlers copy what was typed into it (readEditor, readSupplier, readDate), change it through the
 * Documents functions, and draw it back with showEditor, drawGrid, computeTotals and
 * updateButtons. A line goes from a picker into the editor boxes through takePick or
 * takeServiceLine, and acceptLine then puts it in the grid. Keys, the toolbar and hidden buttons
 * share handlers by running them under the button's object name, so those names are part of the
 * logic. The constructor builds the widgets, and Form_Load then resets the state before it fills
 * the lists and settings.
 */
#include "purchases/purchase_window.h"
#include "purchases/purchase_return.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "documents/model/document_currency.h"
#include "documents/model/payment_codes.h"
#include "documents/save/save_rights.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "partners/parties.h"
#include "partners/party_combo.h"
#include "partners/pick_list.h"
#include "values/date_box.h"
#include "values/values.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace Purchases {

using namespace Documents;

// Returns one static table, built on first use, so the reference stays valid for the life of the
// program.
const std::vector<PurchaseWindowRow>& purchaseWindowRows()
{
    // A field left out of a row takes the default declared in PurchaseWindowRow. The first row is
    // therefore nearly all defaults, and the second spells out where a return differs; changing a
    // default in the struct changes each row that does not name the field.
    static const std::vector<PurchaseWindowRow> rows = {
        {.name = Win::FRMFACTUR1,
         .caption = "Documento de compras",
         .invoiceTip = "alli debe poner de que factura proviene esta compra"},
        {.name = Win::FRMFACTUR1D,
         .kind = Kind::Return,
         .caption = "Documento de devolucion de compra",
         .dateFormat = "dd/MM/yyyy",
         .grid = {.codeColumn = 8},
         .pickerMode = "compraD",
         .lineRules = &LineEditorConfig::purchaseReturn,
         .tradeShowsSerial = false,
         .installationHidesCurrency = false,
         .orderControls = false,
         .stockBookShown = true,
         .stockBookClearsEditor = false,
         .taxIncludedShown = true,
         .warrantyCaption = "Garantia",
         .warrantyDesign = "",
         .focusQuantityAfterModify = false,
         .save = SaveAction::Return},
    };
    return rows;
}

namespace {

// The day's rate the shell took at start-up (tipo_cambio); zero when it took none.
Totals::Decimal startRate()
{
    // A rate of zero or below counts as no rate, and takeSettings() then leaves the dollar box
    // empty.
    if (!(g.tipo_cambio > 0)) return {};
    // The rate becomes a Decimal by way of its text, so it holds the digits a user would read and
    // not the binary expansion of the number. A text that does not parse gives zero as well.
    return Totals::decimalFromText(singleText(g.tipo_cambio)).value_or(Totals::Decimal{});
}

qint64 rateMicros(Totals::Decimal d) { return d.micros; }

// The object name matters beyond the layout: findChild() and control() look boxes up by it, as
// applySettings() does with "Tserie", so renaming one here breaks those lookups without a compile
// error.
QLineEdit* lineBox(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* e = named<QLineEdit>(parent, name);
    e->setText(text);
    return e;
}

// A caption and its control side by side in a grid row.
void place(QGridLayout* grid, int row, int column, const QString& caption, QWidget* w, const QString& labelName = {})
{
    // The label takes the control's own parent, so the control must already have been created
    // inside its frame. Naming the label lets code hide a caption together with its control, as is
    // done with Label10, Label19 and Label38.
    auto* l = new QLabel(caption, w->parentWidget());
    if (!labelName.isEmpty()) l->setObjectName(labelName);
    grid->addWidget(l, row, column);
    grid->addWidget(w, row, column + 1);
}

// A failed read is logged and gives an empty list, so Form_Load() goes on and the window still
// opens. Errors other than DbError pass up to the caller.
QStringList sellerNames()
{
    try {
        return Parties::names(PartyKind::Seller);
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        return {};
    }
}

// The kind of the pick is not checked here: takeParty() tests it first, and readSupplier()
// searches among suppliers alone.
Customer supplierOf(const PartyPick& pick)
{
    Customer c;
    c.id = pick.id;
    c.name = pick.nombre;
    c.address = pick.direccion;
    c.phone = pick.telefono;
    c.ruc = pick.ruc;
    return c;
}

// The anonymous supplier, with the R.U.C. a purchase without a supplier shows.
Customer noSupplier()
{
    Customer c;
    c.name = Documents::anonymousName();
    c.ruc = Documents::taxNumberFiller();
    return c;
}

}  // namespace

// The order of the builders matters. buildHidden() creates the two buttons that are then moved to
// the bottom row, and wireKeys() looks up "Command2", which buildLines() creates, so it runs after
// them all.
PurchaseWindow::PurchaseWindow(const PurchaseWindowRow& row) : Form(row.name.str()), row_(row), rules_(row.lineRules())
{
    setWindowTitle(QString::fromUtf8(row_.caption));
    auto* layout = new QVBoxLayout(this);
    buildHeader(this);
    layout->addWidget(Frame1_);
    buildLines(this);
    layout->addWidget(Frame2_, 1);
    buildTotals(this);
    layout->addWidget(Frame5_);
    layout->addWidget(Frame4_);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addButton(QStringLiteral("cmdnuevo"), QStringLiteral("&Nuevo"), [this] { newPurchase(); }));
    // A return has no Check1_, so code that reads it tests the pointer first, as lineContext()
    // does.
    if (row_.orderControls) {
        Check1_ = named<QCheckBox>(this, QStringLiteral("Check1"), QStringLiteral("varios nro de serie"));
        bottom->addWidget(Check1_);
    }
    bottom->addStretch();
    // This exit also unloads the product picker; the hidden "Command12", which the toolbar's
    // "Salir" runs, leaves the picker open.
    bottom->addWidget(addButton(QStringLiteral("Command21"), QStringLiteral("&Salir"), [this] { leave(true); }));
    layout->addLayout(bottom);
    // Runs before the loop below, which takes Command25 and CMDborrar out of the hidden panel.
    // Both are inserted at position 1, so Command25, placed last, ends up right after "&Nuevo"
    // with CMDborrar behind it. A return has no CMDborrar and the loop passes over it.
    buildHidden();
    layout->addWidget(Frame3_);
    // The stored purchase's buttons stand beside "&Nuevo", hidden until one is opened.
    for (const char* n : {"CMDborrar", "Command25"})
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(n))) bottom->insertWidget(1, b);
    wireKeys();
    resize(1000, 640);
}

void PurchaseWindow::buildHeader(QWidget* parent)
{
    Frame1_ = named<QFrame>(parent, QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(Frame1_);
    txtfecha_ = lineBox(Frame1_, QStringLiteral("txtfecha"));
    Label14_ = named<QLabel>(Frame1_, QStringLiteral("Label14"));
    Label14_->setMinimumWidth(80);
    Tfac_ = lineBox(Frame1_, QStringLiteral("Tfac"));
    Tfac_->setToolTip(QString::fromLatin1(row_.invoiceTip));
    Tguia_ = lineBox(Frame1_, QStringLiteral("Tguia"));
    Text41_ = lineBox(Frame1_, QStringLiteral("Text41"), anonymousName());
    Text28_ = lineBox(Frame1_, QStringLiteral("Text28"));
    Text4_ = lineBox(Frame1_, QStringLiteral("Text4"));
    Text10_ = lineBox(Frame1_, QStringLiteral("Text10"));
    Text19_ = lineBox(Frame1_, QStringLiteral("Text19"));
    // The telephone, fax and R.U.C. take digits only.
    for (QLineEdit* digits : {Text10_, Text19_, Text4_})
        digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), digits));
    Combo3_ = named<QComboBox>(Frame1_, QStringLiteral("Combo3"));
    Combo3_->setToolTip(QStringLiteral("Para cambiar la moneda en que se está cotizando la factura."));
    auto* command18 = addButton(QStringLiteral("Command18"), QStringLiteral("..."), [this] { openSupplierList(); });
    // Made a child of the frame so that it is enabled, disabled and hidden with the rest of the
    // header.
    command18->setParent(Frame1_);
    command18->setMaximumWidth(30);

    grid->addWidget(new QLabel(QStringLiteral("Fecha :"), Frame1_), 0, 0);
    grid->addWidget(txtfecha_, 0, 1);
    auto* numberCaption = new QLabel(QStringLiteral("Nro. doc."), Frame1_);
    grid->addWidget(numberCaption, 0, 2);
    grid->addWidget(Label14_, 0, 3);
    // A return records no document, so it has no number to show.
    if (row_.save == SaveAction::Return)
        for (QLabel* l : {numberCaption, Label14_}) l->hide();
    place(grid, 0, 4, QStringLiteral("Fact. N."), Tfac_);
    place(grid, 0, 6, QStringLiteral("Guia. N."), Tguia_);
    grid->addWidget(new QLabel(QStringLiteral("Proveedor :"), Frame1_), 1, 0);
    auto* supplier = new QHBoxLayout;
    supplier->addWidget(Text41_, 1);
    supplier->addWidget(command18);
    grid->addLayout(supplier, 1, 1, 1, 3);
    place(grid, 1, 4, QStringLiteral("R.U.C."), Text4_);
    place(grid, 1, 6, QStringLiteral("Moneda"), Combo3_, QStringLiteral("Label38"));
    place(grid, 2, 0, QStringLiteral("Dirección:"), Text28_);
    // place() has just put the box in the single cell of column 1; adding it again moves it, now
    // spanning columns 1 to 3, under the supplier's name.
    grid->addWidget(Text28_, 2, 1, 1, 3);
    place(grid, 2, 4, QStringLiteral("Teléfono:"), Text10_, QStringLiteral("Label10"));
    place(grid, 2, 6, QStringLiteral("Fax:"), Text19_, QStringLiteral("Label19"));
    for (const char* n : {"Label10", "Label19"}) Frame1_->findChild<QLabel*>(QString::fromLatin1(n))->hide();
    // With the telephone and the fax hidden, ENTER in the address passes over both and lands on
    // Text4_, since focusFirstReachable() skips hidden boxes.
    Text10_->hide();
    Text19_->hide();

    // The type of the supplier's document: a Boleta or a Ticket carries no IGV to book,
    // so a purchase names its type wherever it is recorded. The totals follow the type
    // chosen at once.
    Combo1_ = named<QComboBox>(Frame1_, QStringLiteral("Combo1"));
    // Filling the list in Form_Load() fires this too, when the first item becomes current. By then
    // clearWindow() has reset p_ and the tax rate has been read, and that order must be kept.
    connect(Combo1_, &QComboBox::currentTextChanged, this, Forms::guarded([this] { computeTotals(); }));
    // In the cell of the fax, which the window never shows.
    place(grid, 2, 6, QStringLiteral("Tipo"), Combo1_, QStringLiteral("Label1"));
    if (row_.kind == Kind::Return)
        for (QWidget* w : std::initializer_list<QWidget*>{Combo1_, Frame1_->findChild<QLabel*>(QStringLiteral("Label1"))})
            w->hide();

    // Kept out of sight, as the window was designed: the supplier id and list, the
    // seller, the payment choice, the currency key and the stored state.
    Text2_ = lineBox(Frame1_, QStringLiteral("Text2"));
    Combo6_ = named<QComboBox>(Frame1_, QStringLiteral("Combo6"));
    Combo6_->setEditable(true);
    suppliers_ = new PartyCombo(Combo6_, PartyKind::Supplier);
    Text3_ = lineBox(Frame1_, QStringLiteral("Text3"));
    Combo5_ = named<QComboBox>(Frame1_, QStringLiteral("Combo5"));
    Combo5_->setEditable(true);
    Text39_ = lineBox(Frame1_, QStringLiteral("Text39"));
    Option1_ = named<QRadioButton>(Frame1_, QStringLiteral("Option1"), QStringLiteral("Cancelado"));
    Option2_ = named<QRadioButton>(Frame1_, QStringLiteral("Option2"), QStringLiteral("Opciones de Pago"));
    // ENTER in this box converts the lines to soles, but only once it reads exactly "S"; it starts
    // at "D", so nothing happens until it is changed.
    Text33_ = lineBox(Frame1_, QStringLiteral("Text33"), QStringLiteral("D"));
    Label46_ = named<QLabel>(Frame1_, QStringLiteral("Label46"), QStringLiteral("modificando..."));
    txtestado_ = lineBox(Frame1_, QStringLiteral("txtestado"));
    txtestado_->setReadOnly(true);
    auto* label31 = named<QLabel>(Frame1_, QStringLiteral("Label31"));
    Frame8_ = named<QFrame>(Frame1_, QStringLiteral("Frame8"));
    auto* terms = new QGridLayout(Frame8_);
    Combo2_ = named<QComboBox>(Frame8_, QStringLiteral("Combo2"));
    Combo2_->setEditable(true);
    Combo4_ = named<QComboBox>(Frame8_, QStringLiteral("Combo4"));
    Combo4_->setEditable(true);
    Label51_ = named<QLabel>(Frame8_, QStringLiteral("Label51"));
    place(terms, 0, 0, QStringLiteral("Cond. de Pago"), Combo2_);
    place(terms, 0, 2, QStringLiteral("Forma de Pago"), Combo4_);
    place(terms, 0, 4, QStringLiteral("Fecha vencimto"), Label51_);
    // These controls are out of sight but still in use: showSupplier() and takeParty() write some
    // of them, and chooseSupplier(), chooseSeller() and showDueDate() read others. Removing one
    // because it is never seen would break those methods.
    auto* hidden = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Text2_, Combo6_, Text3_, Combo5_, Text39_, Option1_,
                                                      Option2_, Text33_, label31, Frame8_}) {
        hidden->addWidget(w);
        w->hide();
    }
    hidden->addWidget(Label46_);
    Label46_->hide();
    hidden->addWidget(txtestado_);
    txtestado_->hide();
    // In a return Check2_ is not created, so each use of it has to test the pointer.
    if (row_.orderControls) {
        Check2_ = named<QCheckBox>(Frame1_, QStringLiteral("Check2"),
                                   QStringLiteral("Es solo orden de compra para el proveedor"));
        Check2_->hide();
        hidden->addWidget(Check2_);
        auto* label64 = named<QLabel>(Frame1_, QStringLiteral("Label64"), QStringLiteral("Meses"));
        label64->hide();
    }
    // The two stock book buttons need a frame of their own: Qt makes radio buttons exclusive among
    // those with the same parent, so placed directly in Frame1_ they would share one choice with
    // Option1_ and Option2_.
    Frame12_ = named<QFrame>(Frame1_, QStringLiteral("Frame12"));
    auto* books = new QHBoxLayout(Frame12_);
    STK1_ = named<QRadioButton>(Frame12_, QStringLiteral("STK1"), QStringLiteral("STOCK1"));
    STK2_ = named<QRadioButton>(Frame12_, QStringLiteral("STK2"), QStringLiteral("STOCK2"));
    STK1_->setChecked(true);
    books->addWidget(STK1_);
    books->addWidget(STK2_);
    hidden->addWidget(Frame12_);
    // The row decides about the frame as a whole; applySettings() can still hide the two buttons
    // inside it.
    Frame12_->setVisible(row_.stockBookShown);
    hidden->addStretch();
    grid->addLayout(hidden, 3, 0, 1, 8);

    // The signal activated comes from the user's choice alone, so filling the list or blanking its
    // text in clearWindow() does not pick a supplier.
    connect(Combo6_, &QComboBox::activated, this, Forms::guarded([this] { chooseSupplier(); }));
    connect(Combo5_, &QComboBox::activated, this, Forms::guarded([this] { chooseSeller(); }));
    connect(Option1_, &QRadioButton::clicked, this, Forms::guarded([this] { Frame8_->hide(); }));
    connect(Option2_, &QRadioButton::clicked, this, Forms::guarded([this] { Frame8_->show(); }));
    connect(Combo2_->lineEdit(), &QLineEdit::editingFinished, this, Forms::guarded([this] { showDueDate(); }));
    // textEdited, unlike textChanged, is not sent when code sets the text. typedInvoice() clears
    // the other box, and with textChanged that would call it again and wipe the number being
    // typed.
    connect(Tfac_, &QLineEdit::textEdited, this, Forms::guarded([this] { typedInvoice(true); }));
    connect(Tguia_, &QLineEdit::textEdited, this, Forms::guarded([this] { typedInvoice(false); }));
    // toggled is also sent when code changes the box, so the setChecked(false) in clearWindow()
    // keeps p_.orderOnly in step with what is shown.
    if (Check2_) connect(Check2_, &QCheckBox::toggled, this, [this](bool on) { p_.orderOnly = on; });
    if (row_.stockBookClearsEditor) {
        connect(STK1_, &QRadioButton::clicked, this, Forms::guarded([this] { chooseStockBook(StockBook::One); }));
        connect(STK2_, &QRadioButton::clicked, this, Forms::guarded([this] { chooseStockBook(StockBook::Two); }));
    } else {
        // The return window only notes the book; its editor stays as it is.
        connect(STK1_, &QRadioButton::clicked, this, [this] { p_.doc.flags.stockBook = StockBook::One; });
        connect(STK2_, &QRadioButton::clicked, this, [this] { p_.doc.flags.stockBook = StockBook::Two; });
    }
}

void PurchaseWindow::buildLines(QWidget* parent)
{
    Frame2_ = named<QFrame>(parent, QStringLiteral("Frame2"));
    auto* v = new QVBoxLayout(Frame2_);
    grid_ = new FlexGrid(Frame2_, QStringLiteral("MSFlexGrid1"));
    grid_->setFixedCols(0);
    grid_->setCols(kGridColumns);
    v->addWidget(grid_, 1);

    auto* editor = new QHBoxLayout;
    // Comes before the layout because it provides the shared line boxes (Text12_, Text11_, Text29_
    // and the others) that are added to the row below.
    buildLineBoxes(Frame2_, {});
    Cincluido_ = named<QCheckBox>(Frame2_, QStringLiteral("Cincluido"), QStringLiteral("Incluido IGV"));
    Cincluido_->setToolTip(QStringLiteral("Indica si en el precio viene incluido el IGV"));
    Tserie_ = lineBox(Frame2_, QStringLiteral("Tserie"));
    Tgaran_ = named<QComboBox>(Frame2_, QStringLiteral("Tgaran"));
    Tgaran_->setEditable(true);
    Tgaran_->addItems({QStringLiteral("3 meses"), QStringLiteral("6 meses"), QStringLiteral("1 año")});
    // Written after the items: adding them to an empty list makes the first one current and puts
    // "3 meses" in the edit field, which this line replaces with the row's own text.
    Tgaran_->setEditText(QString::fromUtf8(row_.warrantyDesign));
    editor->addWidget(new QLabel(QStringLiteral("Designación"), Frame2_));
    editor->addWidget(Text12_, 3);
    editor->addWidget(new QLabel(QStringLiteral("Cantidad"), Frame2_));
    editor->addWidget(Text11_, 1);
    editor->addWidget(new QLabel(QStringLiteral("Prec. Unit"), Frame2_));
    editor->addWidget(Text29_, 1);
    editor->addWidget(Label48_);
    auto* warrantyCaption =
        named<QLabel>(Frame2_, QStringLiteral("Label40_1"), QString::fromUtf8(row_.warrantyCaption));
    auto* serialCaption = named<QLabel>(Frame2_, QStringLiteral("Label40_2"), QStringLiteral("Serie:"));
    editor->addWidget(serialCaption);
    editor->addWidget(Tserie_, 1);
    editor->addWidget(warrantyCaption);
    editor->addWidget(Tgaran_, 1);
    editor->addWidget(Cincluido_);
    for (QWidget* w : std::initializer_list<QWidget*>{Text31_, Text32_, Text15_, Text30_, Text35_, Text43_, Text44_}) {
        editor->addWidget(w);
        w->hide();
    }
    // These start hidden, and applySettings() shows them when the installation's modes call for
    // serial numbers and warranties.
    for (QWidget* w : std::initializer_list<QWidget*>{Tserie_, Tgaran_, warrantyCaption, serialCaption}) w->hide();
    Cincluido_->setVisible(row_.taxIncludedShown);
    // The focus behaviour of these four boxes is in eventFilter(): three of them select their
    // text, and the description changes colour. A box left out of this list gets neither.
    for (QLineEdit* focused : {Text11_, Text29_, Text30_, Text12_}) focused->installEventFilter(this);
    editor->addWidget(addButton(QStringLiteral("Command23"), QStringLiteral(">>"), [this] { acceptLine(); }));
    v->addLayout(editor);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Agregar"), [this] { openPicker(); }));
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("&Modificar"), [this] { modifyLine(); }));
    buttons->addWidget(
        addButton(QStringLiteral("Command22"), QStringLiteral("Terminar Modif"), [this] { endModify(); }));
    buttons->addWidget(addButton(QStringLiteral("Command13"), QStringLiteral("&Eliminar"), [this] { deleteLine(); }));
    buttons->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("&Grabar"), [this] { save(); }));
    buttons->addWidget(addButton(QStringLiteral("Command9"), QStringLiteral("&Imprimir"), [this] { print(); }));
    buttons->addStretch();
    v->addLayout(buttons);
    // Stands hidden until showModifying() finds a line being changed.
    control<QPushButton>(QStringLiteral("Command22"))->hide();
}

void PurchaseWindow::buildTotals(QWidget* parent)
{
    Frame5_ = named<QFrame>(parent, QStringLiteral("Frame5"));
    Frame5_->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(Frame5_);
    Text6_ = lineBox(Frame5_, QStringLiteral("Text6"));
    Text7_ = lineBox(Frame5_, QStringLiteral("Text7"));
    Text8_ = lineBox(Frame5_, QStringLiteral("Text8"));
    for (QLineEdit* e : {Text6_, Text7_, Text8_}) e->setReadOnly(true);
    optigv1_ = named<QRadioButton>(Frame5_, QStringLiteral("optigv1"), QStringLiteral("IGV normal"));
    optigv2_ = named<QRadioButton>(Frame5_, QStringLiteral("optigv2"), QStringLiteral("IGV disgregado"));
    // Checked before toggled is connected further down, so no totals are worked out while the
    // window is still being built.
    optigv1_->setChecked(true);
    h->addWidget(optigv1_);
    h->addWidget(optigv2_);
    h->addStretch();
    h->addWidget(new QLabel(QStringLiteral("Sub-total"), Frame5_));
    h->addWidget(Text6_);
    h->addWidget(new QLabel(QStringLiteral("IGV  "), Frame5_));
    h->addWidget(Text7_);
    h->addWidget(new QLabel(QStringLiteral("TOTAL :"), Frame5_));
    h->addWidget(Text8_);
    // The totals panel stays hidden until "Command11" shows it; computeTotals() fills its boxes
    // all the same.
    Frame5_->hide();
    // A change of the IGV mode is worked out at once: what the save and the print read
    // is always what the lines and the mode give.
    connect(optigv1_, &QRadioButton::toggled, this, Forms::guarded([this] { computeTotals(); }));

    // The settings: the tax rate the totals read and the day's dollar, the documents'
    // current numbers and a password box, which nothing here acts on.
    Frame4_ = named<QFrame>(parent, QStringLiteral("Frame4"));
    auto* s = new QGridLayout(Frame4_);
    Text22_ = lineBox(Frame4_, QStringLiteral("Text22"));
    Text22_->setReadOnly(true);
    Text42_ = lineBox(Frame4_, QStringLiteral("Text42"));
    Text42_->setReadOnly(true);
    QLineEdit* password = lineBox(Frame4_, QStringLiteral("Text25"));
    password->setEchoMode(QLineEdit::Password);
    place(s, 0, 0, QStringLiteral("Valor de I.G.V."), Text22_);
    place(s, 0, 2, QStringLiteral("Valor del Dolar :"), Text42_);
    place(s, 0, 4, QStringLiteral("Ingrese Password :"), password);
    place(s, 1, 0, QStringLiteral("N. de Factura actual :"), lineBox(Frame4_, QStringLiteral("Text23")));
    place(s, 1, 2, QStringLiteral("N. de Boleta actual :"), lineBox(Frame4_, QStringLiteral("Text24")));
    QPushButton* accept = addButton(QStringLiteral("Command16"), QStringLiteral("&Aceptar"), [] {});
    accept->setParent(Frame4_);
    s->addWidget(accept, 1, 4);
    QPushButton* close = addButton(QStringLiteral("Command14"), QStringLiteral("&Cerrar"), [this] { Frame4_->hide(); });
    close->setParent(Frame4_);
    s->addWidget(close, 1, 5);
    Frame4_->hide();
}

void PurchaseWindow::buildHidden()
{
    // The state panel and the buttons the window presses as its own procedures.
    Frame3_ = named<QFrame>(this, QStringLiteral("Frame3"));
    auto* h = new QHBoxLayout(Frame3_);
    // This box holds the window's mode as text: "agregar", "modificar" or "no modificar". Changing
    // it has effects, through the connection below.
    Text38_ = lineBox(Frame3_, QStringLiteral("Text38"));
    h->addWidget(Text38_);
    // A menu that opens the window to add writes "agregar": no line is being changed.
    connect(Text38_, &QLineEdit::textChanged, this, [this](const QString& mode) {
        if (mode != QLatin1String("modificar") && p_.doc.modifying) endModify();
    });
    // Each button is hidden itself as well as being in a hidden panel, so showing Frame3_ reveals
    // none of them. They exist to give a handler a name that runHandler() can call.
    const auto hiddenButton = [this, h](const char* name, const char* caption, std::function<void()> handler) {
        QPushButton* b = addButton(QString::fromLatin1(name), QString::fromUtf8(caption), std::move(handler));
        b->setParent(Frame3_);
        h->addWidget(b);
        b->hide();
        return b;
    };
    hiddenButton("Command1", "boletas/facturas", [this] { proposeNumber(); });
    hiddenButton("Command8", "Nuevo", [this] { proposeNumber(); });
    hiddenButton("cmdmanejador", "manejador de agregar", [this] { updateButtons(); });
    hiddenButton("CMDCALCULAR", "CALCULAR", [this] { computeTotals(); });
    hiddenButton("Command15", "cerrar", [this] { Frame3_->hide(); });
    hiddenButton("Command26", "Command26 - ver docum", [this] { openFromRegister(); });
    hiddenButton("Command25", "Anular", [this] { annul(); });
    hiddenButton("cmdlimpiar", "&Limpiar", [this] { clearLines(); });
    hiddenButton("Command20", "cambio", [this] { convertToSoles(); });
    hiddenButton("Command19", "Se&rvicios", [this] { openServices(); });
    hiddenButton("Command11", "ayuda", [this] {
        Frame5_->move(0, 0);
        Frame5_->show();
    });
    hiddenButton("Command17", "vista previa (command17)", [this] { preview(); });
    hiddenButton("Command12", "Salir", [this] { leave(false); });
    // Empties the lines through the same handler as "&Limpiar", then marks the guide box and puts
    // the cursor in it.
    hiddenButton("Command24", "Buscar", [this] {
        runHandler(QStringLiteral("cmdlimpiar"));
        Tguia_->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 255);"));
        Tguia_->setFocus();
    });
    // The return window lacks these two buttons, which is why clearWindow() tests for "CMDborrar"
    // before hiding it.
    if (row_.orderControls) {
        hiddenButton("CMDborrar", "Volver a generar", [this] { generateAgain(); });
        hiddenButton("Command27", "orden de compra", [] { Forms::show(Win::frm_busq_orden); });
    }
    Frame3_->hide();
}

// ENTER walks the user through the boxes. Where a box ends the entry, the key runs the button's
// handler by name, so the key and the click cannot drift apart.
void PurchaseWindow::wireKeys()
{
    auto* agregar = control<QPushButton>(QStringLiteral("Command2"));
    Forms::onEnter({Text41_}, [this] { openSupplierList(); });
    Forms::onEnter({Text28_}, [this, agregar] { focusFirstReachable({Text10_, Text19_, Text4_, agregar}); });
    Forms::onEnter({Text10_}, [this, agregar] { focusFirstReachable({Text19_, Text4_, agregar}); });
    Forms::onEnter({Text19_}, [this, agregar] { focusFirstReachable({Text4_, agregar}); });
    Forms::onEnter({Text4_}, [this, agregar] { focusFirstReachable({agregar, Text12_}); });
    Forms::onEnter({Text3_}, [this] { openSellerList(); });
    Forms::onEnter({Tfac_, Tguia_}, [this] { enterInNumberBox(); });
    // Any other text in the box leaves the lines in the currency they are in.
    Forms::onEnter({Text33_}, [this] {
        if (Text33_->text() == QLatin1String("S")) runHandler(QStringLiteral("Command20"));
    });
    Forms::onEnter({Text12_}, [this] { openPickerFromBox(); });
    Forms::onEnter({Text11_}, [this] { enterInQuantity(); });
    Forms::onEnter({Text29_, Text35_}, [this] { runHandler(QStringLiteral("Command23")); });
    Forms::onEnter({Text30_}, [this] { lineDiscount(); });
    // ENTER goes on to the warranty when its box is shown; otherwise the serial number is the last
    // field and the line is accepted at once.
    Forms::onEnter({Tserie_}, [this] {
        focusFirstReachable({Tgaran_});
        if (!Tgaran_->isVisible()) runHandler(QStringLiteral("Command23"));
    });
    Forms::onEnter({Tgaran_}, [this] { runHandler(QStringLiteral("Command23")); });
}

// Null entries in the chain are passed over, and when nothing qualifies the focus stays where it
// was. isVisibleTo(this) asks whether a box would show once the window does, so the answer is
// right even before the window is on screen.
void PurchaseWindow::focusFirstReachable(std::initializer_list<QWidget*> chain)
{
    // A box hidden or disabled now passes the focus on to the next one of the chain.
    for (QWidget* w : chain)
        if (w && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus();
            return;
        }
}

// clearWindow() must come first, since filling the combos below already fires handlers that read
// p_.
void PurchaseWindow::Form_Load()
{
    centerOnScreen();
    clearWindow();
    const Totals::RateSetting tax = Totals::installationTaxRate();
    // Replaces the tax rate that clearWindow() has just taken through takeSettings(), and the box
    // is rewritten to match it. showOutcome() then passes on whatever the reading had to report.
    taxRate_ = tax.rate;
    Text22_->setText(Totals::decimalText(taxRate_));
    showOutcome(tax);
    Combo1_->clear();
    Combo1_->addItems({QStringLiteral("Factura"), QStringLiteral("Boleta"), QStringLiteral("Ticket")});
    Combo3_->clear();
    Combo3_->addItems({QStringLiteral("Soles"), QStringLiteral("Dolares")});
    Combo3_->setEnabled(true);
    applySettings();
    // Read after applySettings(), because inventory mode 2 switches the box to "Dolares"; taken
    // earlier, the state would say soles while the box says dollars.
    p_.doc.header.currency = currencyNamed(Combo3_->currentText());

    // The lists are filled as the tables hold them; an empty one leaves the window whole.
    suppliers_->fill();
    Combo5_->clear();
    Combo5_->addItems(sellerNames());
    proposeNumber();
    drawGrid();
    // Although the three boxes are blanked right after, this call is not idle: it also stores the
    // tax mode and the document type in p_.
    computeTotals();
    // Nothing entered yet: the totals stand empty as the window opens; the first line fills them.
    for (QLineEdit* total : {Text6_, Text7_, Text8_}) total->clear();
    updateButtons();
}

// The steps run from general to specific. The modes decide first whether serial numbers show, and
// the installation type then overrides them by hiding the same controls, so swapping the two
// blocks would bring the boxes back.
void PurchaseWindow::applySettings()
{
    // Inventory mode 1 shows the boxes in both windows. Trade mode 2 does so only where the row
    // allows it, and the return's row does not.
    const bool serials = g.modo_inventario == 1 || (row_.tradeShowsSerial && g.rubro_negocio == 2);
    for (const char* n : {"Tserie", "Tgaran", "Label40_1", "Label40_2"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->setVisible(serials);
    if (g.modo_inventario == 2) Combo3_->setCurrentText(QStringLiteral("Dolares"));
    // Only the first character counts: a text starting with 1 to 9 hides the controls, while one
    // that starts with 0 or a letter, or is empty, converts to 0 and hides nothing.
    if (g.tipo_instalacion.left(1).toInt() > 0) {
        for (const char* n : {"Tserie", "Tgaran", "Label40_1", "Label40_2", "STK1", "STK2"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
        // A return keeps its currency box in such an installation, because its row turns this off.
        if (row_.installationHidesCurrency)
            for (const char* n : {"Check1", "Combo3", "Label38"})
                if (auto* w = findChild<QWidget*>(QString::fromLatin1(n))) w->hide();
    }
}

// Never cancels: the question about unsaved lines is put by closeEvent() and leave().
void PurchaseWindow::Form_Unload(bool& cancel) { (void)cancel; }

bool PurchaseWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == Text11_ || watched == Text29_ || watched == Text30_) {
            auto* box = static_cast<QLineEdit*>(watched);
            // Selecting waits for the next turn of the event loop: the mouse click that brings the
            // focus is handled after FocusIn and would undo a selection made now. The box is the
            // timer's context, so the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        } else if (watched == Text12_) {
            Text12_->setStyleSheet(QStringLiteral("background-color: rgb(0, 255, 255);"));
            // The text is selected only while a line is being changed, when typing should replace
            // the product; otherwise what was typed stays as it is.
            if (p_.doc.modifying) QTimer::singleShot(0, Text12_, [this] { Text12_->selectAll(); });
        }
    } else if (event->type() == QEvent::FocusOut && watched == Text12_) {
        Text12_->setStyleSheet(QString());
    }
    // The event is always handed on, so the box still gets its own focus handling.
    return Form::eventFilter(watched, event);
}

void PurchaseWindow::closeEvent(QCloseEvent* event)
{
    // Answering no ignores the event, and the window stays open with its lines. The question is
    // put only while the form counts as loaded.
    if (isLoaded() && !mayDropLines()) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Header.

void PurchaseWindow::showSupplier()
{
    // The boxes are written from the state in one go because readSupplier() later compares the
    // name box with customer.name. If the two were set apart, it would take the difference for a
    // name the user typed.
    const Customer& c = p_.doc.header.customer;
    Text2_->setText(c.id);
    Text41_->setText(c.name);
    Text28_->setText(c.address);
    // setText() does not apply the digits-only validator, so a stored telephone or R.U.C. with
    // other characters is still shown as stored.
    Text10_->setText(c.phone);
    Text4_->setText(c.ruc);
}

// Suppliers and sellers both arrive here; a pick of another kind changes nothing. The focus then
// moves on, to the supplier's name or to the line's description.
void PurchaseWindow::takeParty(const PartyPick& pick)
{
    if (pick.kind == PartyKind::Supplier) {
        p_.doc.header.customer = supplierOf(pick);
        showSupplier();
        Text41_->setFocus();
    } else if (pick.kind == PartyKind::Seller) {
        p_.doc.header.seller = {pick.id, pick.nombre};
        Text39_->setText(pick.id);
        Text3_->setText(pick.nombre);
        Text12_->setFocus();
    }
}

void PurchaseWindow::openSupplierList() { PickList::openFor(Win::frmproveed, row_.name); }

void PurchaseWindow::openSellerList() { PickList::openFor(Win::frmvendedor, row_.name); }

void PurchaseWindow::chooseSupplier()
{
    // A name chosen from the list is that row's supplier; a name typed, the first of it.
    const std::optional<QString> chosen = suppliers_->chosenId();
    const std::optional<PartyPick> pick = chosen ? Parties::findById(PartyKind::Supplier, *chosen)
                                                 : Parties::find(PartyKind::Supplier, Combo6_->currentText());
    // When nothing is found, the supplier already in the document stays.
    if (pick) takeParty(*pick);
}

// Builds the refusal that readSupplier() shows, with the typed name in place of %1.
QString unknownSupplierMessage(const QString& name)
{
    return QStringLiteral("El proveedor \"%1\" no está en la lista de proveedores: elíjalo con la flecha "
                          "\"...\" o pulsando ENTER en el nombre. No se grabó la compra.")
        .arg(name);
}

bool PurchaseWindow::readSupplier()
{
    // The name in the box is the supplier saved: the one chosen, or else the supplier
    // of that name; a name no supplier has is refused, never saved as another.
    const QString typed = Text41_->text().trimmed();
    // Equal names mean the supplier was not retyped, so the id already chosen is kept. This
    // matters when two suppliers share a name: a search by name would replace the second one,
    // picked from the list, with the first.
    if (typed == p_.doc.header.customer.name.trimmed()) return true;
    if (typed.isEmpty() || typed == Documents::anonymousName()) {
        // An emptied box and the anonymous name both count as a purchase without a supplier, and
        // any id held before is replaced.
        p_.doc.header.customer = noSupplier();
        showSupplier();
        return true;
    }
    if (const std::optional<PartyPick> pick = Parties::find(PartyKind::Supplier, typed)) {
        p_.doc.header.customer = supplierOf(*pick);
        showSupplier();
        return true;
    }
    // The state is left untouched on this path; false tells the caller to stop, and the cursor
    // goes back to the name.
    msgbox(unknownSupplierMessage(typed));
    Text41_->setFocus();
    return false;
}

// The seller is looked up by the text shown and not by the row chosen, unlike chooseSupplier(). An
// unknown name leaves the seller as it was.
void PurchaseWindow::chooseSeller()
{
    if (const std::optional<PartyPick> pick = Parties::find(PartyKind::Seller, Combo5_->currentText()))
        takeParty(*pick);
}

// State and boxes are cleared together. Clearing only the state would not last, as the next
// readEditor() copies the boxes back into it.
void PurchaseWindow::chooseStockBook(StockBook book)
{
    p_.doc.flags.stockBook = book;
    p_.doc.editor.article.clear();
    p_.doc.editor.quantity.clear();
    p_.doc.editor.unitPrice.clear();
    Text12_->clear();
    Text11_->clear();
    Text29_->clear();
}

void PurchaseWindow::showDueDate()
{
    // The date of the purchase plus the days of the term; shown only.
    const QDate date = QDate::fromString(txtfecha_->text(), QString::fromLatin1(row_.dateFormat));
    // A date that does not parse in the row's format is replaced by today's, so a due date is
    // shown even while the date box is half typed.
    const QDate due = PaymentCodes::dueDate(date.isValid() ? date : Clock::today(), Combo2_->currentText());
    Label51_->setText(due.toString(QString::fromLatin1(row_.dateFormat)));
}

void PurchaseWindow::typedInvoice(bool invoice)
{
    // The purchase comes from the supplier's invoice or from its guide, never both.
    (invoice ? Tguia_ : Tfac_)->clear();
    // Both fields are copied after the other box is cleared, so the state never keeps a number
    // that the window no longer shows.
    p_.supplierInvoice = Tfac_->text();
    p_.supplierGuide = Tguia_->text();
}

// ENTER on the supplier's number saves once "&Grabar" is enabled, which takes at least one line
// and a user allowed to save. Before that it goes on to add a product.
void PurchaseWindow::enterInNumberBox()
{
    auto* grabar = control<QPushButton>(QStringLiteral("Command5"));
    runHandler(grabar && grabar->isEnabled() ? QStringLiteral("Command5") : QStringLiteral("Command2"));
}

void PurchaseWindow::newPurchase()
{
    // Lines not saved yet go only when the user says so.
    if (!Documents::mayDropUnsavedLines(p_.doc, Documents::newUnsavedQuestion())) return;
    // The date the user set stays for the next purchase.
    const QString dateText = txtfecha_->text();
    // Both the text and the date are kept aside here, since clearWindow() sets them back to today.
    const QDate date = p_.doc.header.date;
    clearWindow();
    txtfecha_->setText(dateText);
    // The due date goes back to the purchase date, as no term has been chosen yet.
    Label51_->setText(dateText);
    p_.doc.header.date = date;
    // clearWindow() resets the state but leaves the currency box alone, so the new document has to
    // take its currency from what the box shows.
    p_.doc.header.currency = currencyNamed(Combo3_->currentText());
    proposeNumber();
    drawGrid();
    computeTotals();
    updateButtons();
    control<QPushButton>(QStringLiteral("Command2"))->setFocus();
}

// Empties the lines and the editor but keeps the header: the supplier, the date and the invoice or
// guide number stay, unlike in newPurchase().
void PurchaseWindow::clearLines()
{
    p_.doc.lines.clear();
    // Must fall with the lines; a count left above zero would refer to lines that are gone, and
    // new ones could be taken as already saved.
    p_.doc.savedLines = 0;
    p_.doc.modifying.reset();
    p_.doc.flags.headerLocked = false;
    LineEditor& e = p_.doc.editor;
    for (QString* box : {&e.article, &e.quantity, &e.unitPrice, &e.productId}) box->clear();
    e.discountPercent = QStringLiteral("0");
    e.discount = QStringLiteral("0");
    Frame1_->setEnabled(true);
    control<QPushButton>(QStringLiteral("Command2"))->setEnabled(true);
    // Comes after the editor fields are reset, so that the boxes are blanked from them.
    showEditor();
    showModifying();
    drawGrid();
    computeTotals();
    updateButtons();
}

// Expects the save mark to be current: callers that change it must do so first, or the early
// return keeps the old button states.
void PurchaseWindow::updateButtons()
{
    const bool saved = p_.doc.flags.save == SaveMark::Saved;
    const bool lines = !p_.doc.lines.empty();
    // Once saved the buttons stay as the save left them, until a new line is added.
    if (saved) return;
    for (const char* n : {"Command3", "Command13", "Command9"})
        control<QPushButton>(QString::fromLatin1(n))->setEnabled(lines);
    // A purchase opened from the register is looked at: its lines are never saved again.
    control<QPushButton>(QStringLiteral("Command5"))
        ->setEnabled(lines && SaveRights::levelSaves(g.nivel_usuario) && !viewing_);
}

void PurchaseWindow::convertToSoles()
{
    // On a refusal the currency box, the grid and the totals stay as they were, and the message is
    // all the user sees. On success the box is changed after the lines, followed by a redraw at
    // the new amounts.
    const Outcome r = linesToSoles(p_.doc, rate_);
    if (r) {
        Combo3_->setCurrentText(QStringLiteral("Soles"));
        drawGrid();
        computeTotals();
    }
    showOutcome(r);
}

// ---------------------------------------------------------------------------------------
// Line editor.

int PurchaseWindow::stockBook() const { return p_.doc.flags.stockBook == StockBook::Two ? 2 : 1; }

// Receives the product chosen in the picker. The pick fills the editor but adds no line; the user
// still gives the quantity and accepts it.
void PurchaseWindow::takePick(const PurchasePick& picked)
{
    // Takes in what is typed first, because showEditor() below rewrites the boxes from the state
    // and would lose a serial number or warranty not yet read.
    readEditor();
    // A return ignores the price picked and uses the one pricedAtCost() gives; a purchase takes
    // the pick as it came.
    const PurchasePick pick = row_.kind == Kind::Return ? PurchaseReturn::pricedAtCost(picked) : picked;
    LineEditor& e = p_.doc.editor;
    takePickInto(e, pick, u' ');
    // Set from the pick so that the "Incluido IGV" box follows the product and does not keep the
    // previous line's choice.
    e.taxIncluded = pick.incluido_igv;
    showEditor();
    Text43_->setText(pick.stock);
    if (isVisible()) raise();
    Text11_->setFocus();
    Text11_->selectAll();
}

void PurchaseWindow::openServices()
{
    g.tabla_edicion = QStringLiteral("compras");
    if (!Forms::show(Win::frm_servicios)) return;
    // The cast gives null if the loaded form is not a service picker, and then nothing is handed
    // over. Once set as taker, this window receives the chosen service in takeServiceLine().
    if (auto* picker = dynamic_cast<ServiceLinePicker*>(Forms::loaded(Win::frm_servicios))) picker->setTaker(this);
}

// Follows the same course as takePick(): read the boxes, lay the service over the editor, show it,
// and wait for the quantity.
void PurchaseWindow::takeServiceLine(const ServiceLineFields& line)
{
    readEditor();
    LineEditor& e = p_.doc.editor;
    takeServiceInto(e, line);
    showEditor();
    Show();
    Text11_->setFocus();
    Text11_->selectAll();
}

// Copies the boxes into the editor state. Any method that changes the editor and then calls
// showEditor() must call this first, or text typed since the last read is overwritten.
void PurchaseWindow::readEditor()
{
    LineEditor& e = p_.doc.editor;
    readLineBoxes(e, true);
    e.warranty = Tgaran_->currentText();
    e.serial = Tserie_->text();
    e.taxIncluded = Cincluido_->isChecked();
}

// The inverse of readEditor(); the two must cover the same fields, since one that is only read or
// only shown would carry over from line to line.
void PurchaseWindow::showEditor()
{
    const LineEditor& e = p_.doc.editor;
    showLineBoxes(e);
    Tgaran_->setEditText(e.warranty);
    Tserie_->setText(e.serial);
    Cincluido_->setChecked(e.taxIncluded);
}

// Built anew for each call, so a changed rate, mode or "varios nro de serie" box counts from the
// next line on.
LineContext PurchaseWindow::lineContext() const
{
    LineContext ctx;
    ctx.rateMicros = rateMicros(rate_);
    ctx.inventoryMode = g.modo_inventario;
    // Serial numbers are asked for only where the window shows their box: a business
    // installation hides it, and its lines then go without one.
    if (ctx.inventoryMode == 1 && !Tserie_->isVisibleTo(this)) ctx.inventoryMode = 0;
    ctx.tradeMode = g.rubro_negocio;
    // A return has no such box, and the test for null then gives false.
    ctx.severalSerials = Check1_ && Check1_->isChecked();
    return ctx;
}

void PurchaseWindow::openPicker()
{
    WaitCursor busy;
    // Ends a change in progress, so the product chosen next makes a new line and does not
    // overwrite the one being changed.
    endModify();
    Text38_->setText(QStringLiteral("agregar"));
    // The destination and the query are set before the picker is shown. The row's mode tells the
    // picker whether a purchase or a return asks.
    g.destino_busqueda = QString::fromLatin1(row_.pickerMode);
    g.consulta_busqueda = QStringLiteral("precios");
    if (!Forms::show(Win::frm_kardex2)) return;
    if (Form* picker = Forms::loaded(Win::frm_kardex2))
        for (const char* n : {"Frame1", "Command11"})
            if (auto* w = picker->control<QWidget>(QString::fromLatin1(n))) w->hide();
}

// Unlike openPicker(), this does not end a change in progress, so ENTER in the description can
// replace the product of the line being modified.
void PurchaseWindow::openPickerFromBox()
{
    g.destino_busqueda = QString::fromLatin1(row_.pickerMode);
    g.consulta_busqueda = QStringLiteral("precios");
    Forms::show(Win::frm_kardex2);
}

// Turns the editor into a line, new or changed. The rules are applied by acceptEditor(); this
// method feeds it the boxes and then brings the window into line with the result.
void PurchaseWindow::acceptLine()
{
    readEditor();
    // The document's currency is what the box shows until the first line fixes it.
    if (!p_.doc.flags.currencyLocked) p_.doc.header.currency = currencyNamed(Combo3_->currentText());
    const AcceptOutcome r = acceptEditor(p_.doc, rules_, lineContext());
    // Shown before the result is looked at, so whatever acceptEditor() left in the editor is on
    // screen after a refusal too.
    showEditor();
    if (!r) {
        showOutcome(r);
        // The message comes first and the focus after it, so the cursor is in the serial box when
        // the user returns to the window.
        if (r.messages.contains(LineMessages::noSerial)) Tserie_->setFocus();
        return;
    }
    if (r.handed == AcceptOutcome::Handed::Appended) {
        // Set before showModifying() and updateButtons() below: both look at the mark, and while
        // it still says Saved the buttons would stay as the save left them. Changing an existing
        // line does not come this way.
        p_.doc.flags.save = SaveMark::Pending;
        Text43_->setText(QStringLiteral("stock actual"));
    }
    showModifying();
    drawGrid();
    computeTotals();
    updateButtons();
    showOutcome(r);
    // With "varios nro de serie" the product stays for its next serial number.
    (!p_.doc.editor.empty() && Tserie_->isVisibleTo(this) ? static_cast<QWidget*>(Tserie_) : Text12_)->setFocus();
}

void PurchaseWindow::modifyLine()
{
    WaitCursor busy;
    // Grid row 0 is the header, so row 1 is the first line. After each redraw the grid stands on
    // the empty row below the lines, and the user has to choose a row first.
    const Outcome r = loadLineForModify(p_.doc, rules_, lineContext(), grid_->Row());
    showOutcome(r);
    // What decides is whether a line is under change now, not the outcome, whose message has
    // already been shown.
    if (!p_.doc.modifying) return;
    // Written after the line is loaded. "modificar" is the one text the handler of this box lets
    // pass without ending the change.
    Text38_->setText(QStringLiteral("modificar"));
    showEditor();
    showModifying();
    (row_.focusQuantityAfterModify ? Text11_ : Text12_)->setFocus();
}

// Can be called at any time, with or without a change in progress.
void PurchaseWindow::endModify()
{
    // The mark is cleared before the text is changed. Writing "no modificar" fires the box's
    // handler, which calls this method again if a change still seems to be in progress; with the
    // mark gone it does nothing.
    if (p_.doc.modifying) Documents::endModify(p_.doc);
    if (Text38_->text() == QLatin1String("modificar")) Text38_->setText(QStringLiteral("no modificar"));
    showModifying();
}

void PurchaseWindow::showModifying()
{
    const bool modifying = p_.doc.modifying.has_value();
    Label46_->setVisible(modifying);
    control<QPushButton>(QStringLiteral("Command22"))->setVisible(modifying);
    // "&Agregar" is closed while a line is being changed and after a save; clearing the mark or
    // starting a new purchase opens it again.
    control<QPushButton>(QStringLiteral("Command2"))->setEnabled(!modifying && p_.doc.flags.save != SaveMark::Saved);
}

void PurchaseWindow::deleteLine()
{
    // Read before the deletion, which may clear the mark itself. endModify() is still needed
    // afterwards to reset the mode text and the buttons.
    const bool wasModifying = p_.doc.modifying.has_value();
    const Outcome r = Documents::deleteLine(p_.doc, rules_, grid_->Row());
    if (!r) {
        showOutcome(r);
        return;
    }
    // A change in progress ends: the next ">>" adds, never writes over another row.
    if (wasModifying) endModify();
    drawGrid();
    computeTotals();
    updateButtons();
}

void PurchaseWindow::lineDiscount()
{
    readEditor();
    const Outcome r = computeLineDiscount(p_.doc);
    showOutcome(r);
    if (!r) return;
    // Only the amount is written back; the focus goes to it, and ENTER there accepts the line.
    Text35_->setText(p_.doc.editor.discount);
    Text35_->setFocus();
}

// Where ENTER goes after the quantity depends on the inventory mode: mode 0 accepts the line at
// once, mode 1 asks for the serial number or warranty, and mode 2 asks for the price. Another
// value does nothing.
void PurchaseWindow::enterInQuantity()
{
    switch (g.modo_inventario) {
        case 0:
            runHandler(QStringLiteral("Command23"));
            break;
        case 1:
            focusFirstReachable({Tserie_, Tgaran_});
            // When the installation hides both boxes there is nowhere to go, so the line is
            // accepted as in mode 0.
            if (!Tserie_->isVisible() && !Tgaran_->isVisible()) runHandler(QStringLiteral("Command23"));
            break;
        case 2:
            // ENTER in the price then accepts the line.
            Text29_->setFocus();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------
// Grid and totals.

void PurchaseWindow::drawGrid()
{
    const int lines = int(p_.doc.lines.size());
    grid_->setCols(kGridColumns);
    // Eight empty rows at least below the lines.
    grid_->setRows(lines + 9);
    grid_->setFixedRows(1);
    grid_->setFixedCols(0);
    for (int c = 0; c < kGridColumns; ++c) {
        grid_->setTextMatrix(0, c, gridHeader(row_.grid, c));
        // The empty rows are blanked one by one, since after a deletion a row can still hold the
        // text of a line that stood there.
        for (int r = lines + 1; r < lines + 9; ++r) grid_->setTextMatrix(r, c, QString());
    }
    for (int i = 0; i < lines; ++i)
        for (int c = 0; c < kGridColumns; ++c) grid_->setTextMatrix(i + 1, c, gridCell(p_, row_.grid, i, c));
    for (int c = 0; c < kGridColumns; ++c)
        if (const int w = gridWidth(row_.grid, c)) grid_->setColWidth(c, w);
    grid_->fitColumns();
    // Puts the selection on the first empty row, so no line is left selected by accident for
    // "&Modificar" or "&Eliminar".
    grid_->setRow(lines + 1);
    // The currency stays open until the document locks it and is closed for a purchase that is
    // only being viewed; the stock book below follows the same rule with its own lock.
    Combo3_->setEnabled(!p_.doc.flags.currencyLocked && !viewing_);
    const bool bookOpen = !p_.doc.flags.stockBookLocked && !viewing_;
    STK1_->setEnabled(bookOpen);
    STK2_->setEnabled(bookOpen);
}

DocType PurchaseWindow::chosenType() const
{
    // A text that names no type, such as that of a list not filled yet, counts as Factura.
    return Documents::typeFromName(Combo1_->currentText()).value_or(DocType::Factura);
}

Totals::Result PurchaseWindow::figures() const
{
    // Works on a copy, so the method can be const: it takes the mode and the type from the
    // controls as they stand now, even if p_ has not caught up with them.
    PurchaseState p = p_;
    p.taxMode = optigv2_->isChecked() ? Totals::TaxMode::Included : Totals::TaxMode::Added;
    p.doc.header.type = chosenType();
    return Purchases::totals(p, taxRate_);
}

void PurchaseWindow::computeTotals()
{
    // The mode and the type are stored even when the totals then fail, so p_ agrees with the
    // controls in either case.
    p_.taxMode = optigv2_->isChecked() ? Totals::TaxMode::Included : Totals::TaxMode::Added;
    p_.doc.header.type = chosenType();
    const Totals::Result r = figures();
    if (!r) {
        // On failure the three boxes keep their earlier figures.
        showOutcome(r);
        return;
    }
    Text6_->setText(Totals::moneyText(r.subTotal));
    Text7_->setText(Totals::moneyText(r.tax));
    Text8_->setText(Totals::moneyText(r.total));
}

// ---------------------------------------------------------------------------------------
// Opening, leaving.

void PurchaseWindow::clearWindow()
{
    // Reset before any control is touched: clearing Text38_ or checking optigv1_ can fire
    // handlers, and these must find the empty document and not the old one.
    p_ = PurchaseState{};
    p_.doc.header.date = Clock::today();
    p_.doc.header.customer = noSupplier();
    p_.doc.header.seller.id = QStringLiteral("1");
    viewing_ = false;
    txtfecha_->setText(Clock::today().toString(QString::fromLatin1(row_.dateFormat)));
    Label51_->setText(txtfecha_->text());
    Tfac_->clear();
    Tguia_->clear();
    Text3_->clear();
    // The same seller id as set in the state above; the two have to agree.
    Text39_->setText(QStringLiteral("1"));
    Combo5_->setEditText(QString());
    Combo6_->setEditText(QString());
    Text19_->clear();
    showSupplier();
    txtestado_->clear();
    txtestado_->hide();
    if (Check2_) Check2_->setChecked(false);
    Text38_->clear();
    Frame1_->setEnabled(true);
    Frame2_->setEnabled(true);
    // Enables nearly all the controls of the lines panel, and so must come before the lines
    // further down that disable some of its buttons again.
    lockLines(false);
    optigv1_->setChecked(true);
    STK1_->setChecked(true);
    Text43_->setText(QStringLiteral("stock actual"));
    control<QPushButton>(QStringLiteral("cmdnuevo"))->setEnabled(true);
    control<QPushButton>(QStringLiteral("Command23"))->setEnabled(true);
    control<QPushButton>(QStringLiteral("Command25"))->hide();
    if (auto* again = control<QPushButton>(QStringLiteral("CMDborrar"))) again->hide();
    // With no lines there is nothing to modify, delete, save or print; updateButtons() opens these
    // once a line is in.
    for (const char* n : {"Command3", "Command13", "Command5", "Command9"})
        control<QPushButton>(QString::fromLatin1(n))->setEnabled(false);
    // The day's rate again: a purchase opened before leaves its own rate behind.
    takeSettings(FigureSettings::current());
    showEditor();
    showModifying();
}

void PurchaseWindow::takeSettings(const FigureSettings::Settings& s)
{
    settings_ = s;
    // Without a rate in the settings, the one the shell took at start-up is used, and that may be
    // zero.
    rate_ = s.rate ? *s.rate : startRate();
    // No usable rate shows as an empty box and not as 0.
    Text42_->setText(rate_.micros > 0 ? Totals::decimalText(rate_) : QString());
    taxRate_ = s.taxRate;
    Text22_->setText(Totals::decimalText(taxRate_));
}

// False means the date was refused: the message has been shown, the cursor is in the box, and the
// date in the header is still the earlier one.
bool PurchaseWindow::readDate()
{
    const DateBox::Read read = DateBox::read(txtfecha_->text(), QStringLiteral("La fecha de la compra"));
    if (!read) {
        msgbox(read.message);
        txtfecha_->setFocus();
        return false;
    }
    p_.doc.header.date = *read.date;
    return true;
}

// Disabling Frame2_ itself would also disable the print button, because a child cannot be enabled
// inside a disabled parent. The panel's direct children are therefore switched one by one, and
// whatever they contain follows them.
void PurchaseWindow::lockLines(bool locked)
{
    // The lines panel, but for "&Imprimir": a saved purchase is still printed.
    for (QWidget* w : Frame2_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName() != QLatin1String("Command9")) w->setEnabled(!locked);
}

bool PurchaseWindow::mayDropLines()
{
    return Documents::mayDropUnsavedLines(p_.doc, Documents::leaveUnsavedQuestion());
}

// Asks before doing anything, so a no leaves both the window and the picker open.
void PurchaseWindow::leave(bool closePicker)
{
    if (!mayDropLines()) return;
    if (closePicker) Forms::unload(Win::frm_kardex2);
    Unload();
}

void PurchaseWindow::openFromRegister()
{
    bool ok = false;
    // The whole text must be a number once trimmed: " 125 " opens document 125, while an empty
    // text or "12-5" ends in the message.
    const qint64 number = g.nro_doc_compra.trimmed().toLongLong(&ok);
    if (!ok) {
        msgbox(QStringLiteral("El documento no existe"));
        return;
    }
    showOutcome(openSaved(number, {}));
}

// Toolbar keys are translated to the window's own button handlers, and a key not listed does
// nothing.
void PurchaseWindow::toolbarCommand(const QString& key)
{
    if (key == QLatin1String("Grabar"))
        runHandler(QStringLiteral("Command5"));
    else if (key == QLatin1String("Limpiar"))
        runHandler(QStringLiteral("cmdlimpiar"));
    else if (key == QLatin1String("Nuevo"))
        runHandler(QStringLiteral("cmdnuevo"));
    else if (key == QLatin1String("Vista previa"))
        runHandler(QStringLiteral("Command17"));
    else if (key == QLatin1String("Imprimir"))
        msgbox(QStringLiteral("DE ACUERDO AL FORMATO DE LA FACTURA DE LA EMPRESA"));
    else if (key == QLatin1String("Ayuda"))
        Forms::show(Win::frmayud);
    else if (key == QLatin1String("Salir"))
        runHandler(QStringLiteral("Command12"));
    else if (key == QLatin1String("Opciones")) {
        Text42_->setText(singleText(g.tipo_cambio));
        Frame4_->show();
    } else if (key == QLatin1String("Boleta") || key == QLatin1String("Factura")) {
        // One series for every purchase: the type list only names the document.
        Combo1_->setCurrentText(key);
        // Changing the type above has already refreshed the totals through the combo's signal;
        // this proposes the number.
        runHandler(QStringLiteral("Command1"));
    }
}

void registerPurchaseWindows()
{
    // The row is captured by copy and outlives the loop: the factory runs later, whenever the
    // window is opened, and makes a new window for that row.
    for (const PurchaseWindowRow& row : purchaseWindowRows())
        Forms::registerForm(row.name, [row] { return new PurchaseWindow(row); });
}

}  // namespace Purchases

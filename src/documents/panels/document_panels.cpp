/*
 * Builds and lays out the controls of a document window's panels, and works out and shows the
 * totals. The header and state panels only create controls; the line editor and the product search
 * finish their construction with wire(), and the search can grow two optional strips afterwards.
 * In the totals panel the controls themselves hold the choices: figures() reads them together with
 * the document and computes, refresh() writes the result back, and a choice by the user reaches
 * the window through the `changed` callback.
 */
#include "documents/panels/document_panels.h"

#include "documents/windows/document_window.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "values/money_text.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Documents {

namespace {

QLabel* caption(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

// The text is real content, not a placeholder hint, so a box built with words in it is not empty
// when read. A width of 0 leaves the size to the layout.
QLineEdit* box(QWidget* parent, const QString& name, const QString& text = {}, int width = 0)
{
    auto* b = named<QLineEdit>(parent, name);
    b->setText(text);
    if (width > 0) b->setFixedWidth(width);
    return b;
}

}  // namespace

// The grid has four rows: type, customer, address and seller. Rows 0 and 3 span all six columns;
// rows 1 and 2 keep column 0 for their caption and give the other five to a nested row. No signal
// is connected here, so the handlers of these controls have to be attached from outside.
HeaderPanel::HeaderPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame1"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);

    Combo1 = named<QComboBox>(this, QStringLiteral("Combo1"));
    typeLabel = named<QLabel>(this, QStringLiteral("Label1_2"), QStringLiteral("Tipo doc:"));
    typeLabel->hide();
    Txtnro = box(this, QStringLiteral("Txtnro"), {}, 110);
    Tguia = box(this, QStringLiteral("Tguia"), {}, 80);
    Torden = box(this, QStringLiteral("Torden"), {}, 80);
    txtfecha = box(this, QStringLiteral("txtfecha"), {}, 110);
    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(Combo1);
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(caption(this, QStringLiteral("Nro.")));
    typeRow->addWidget(Txtnro);
    typeRow->addWidget(named<QLabel>(this, QStringLiteral("Label39"), QStringLiteral("GR. Nro.")));
    typeRow->addWidget(Tguia);
    typeRow->addWidget(named<QLabel>(this, QStringLiteral("Label59"), QStringLiteral("NP Nro.")));
    typeRow->addWidget(Torden);
    typeRow->addWidget(caption(this, QStringLiteral("Fecha:")));
    typeRow->addWidget(txtfecha);
    typeRow->addStretch();
    grid->addLayout(typeRow, 0, 0, 1, 6);

    // Holds a value without being shown: it belongs to the panel but to no layout. It starts with
    // words instead of an id, so being non-empty does not mean that a customer was chosen.
    Text2 = box(this, QStringLiteral("Text2"), QStringLiteral("ID CLIENTE"));
    Text2->hide();
    Combo6 = named<QComboBox>(this, QStringLiteral("Combo6"));
    Combo6->setEditable(true);
    Combo6->setMinimumWidth(180);
    Text41 = box(this, QStringLiteral("Text41"));
    Text41->setToolTip(
        QStringLiteral("Para seleccionar un cliente, debe pulsar ENTER o hacer click en la flecha del costado."));
    // Read-only stops typing only; setText still fills the box from code.
    Text41->setReadOnly(true);
    Command2 = named<QPushButton>(this, QStringLiteral("Command2"), QStringLiteral("..."));
    Command2->setFixedWidth(30);
    Text28 = box(this, QStringLiteral("Text28"));
    Text10 = box(this, QStringLiteral("Text10"), {}, 110);
    Text19 = box(this, QStringLiteral("Text19"), {}, 110);
    Text19->hide();  // the pick list fills it; no one types a fax here
    Text4 = box(this, QStringLiteral("Text4"), {}, 120);
    Label31 = named<QLabel>(this, QStringLiteral("Label31"));
    grid->addWidget(caption(this, QStringLiteral("Cliente")), 1, 0);
    auto* customerRow = new QHBoxLayout;
    customerRow->addWidget(Combo6);
    customerRow->addWidget(Text41, 1);
    customerRow->addWidget(Command2);
    customerRow->addWidget(caption(this, QStringLiteral("R.U.C.")));
    customerRow->addWidget(Text4);
    rucWarning = named<QLabel>(this, QStringLiteral("rucWarning"));
    rucWarning->setStyleSheet(QStringLiteral("color: darkred; font-weight: bold"));
    rucWarning->hide();
    customerRow->addWidget(rucWarning);
    grid->addLayout(customerRow, 1, 1, 1, 5);
    grid->addWidget(caption(this, QStringLiteral("Dirección:")), 2, 0);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(Text28, 1);
    addressRow->addWidget(caption(this, QStringLiteral("Teléfono:")));
    addressRow->addWidget(Text10);
    addressRow->addWidget(Text19);
    addressRow->addWidget(caption(this, QStringLiteral("Dsco Cliente:")));
    addressRow->addWidget(Label31);
    grid->addLayout(addressRow, 2, 1, 1, 5);

    Combo5 = named<QComboBox>(this, QStringLiteral("Combo5"));
    Combo5->setEditable(true);
    // Wide enough for a seller's full name, however crowded the row.
    Combo5->setMinimumContentsLength(16);
    // The size hint follows the 16 characters set above and not the longest item, so filling the
    // list with long names does not widen the row.
    Combo5->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Text39 = box(this, QStringLiteral("Text39"), QStringLiteral("ID vendedor"));
    Text39->hide();
    Option1 = named<QRadioButton>(this, QStringLiteral("Option1"), QStringLiteral("Contado"));
    Option2 = named<QRadioButton>(this, QStringLiteral("Option2"), QStringLiteral("Letra"));
    Option9 = named<QRadioButton>(this, QStringLiteral("Option9"), QStringLiteral("Cheque"));
    Option1->setChecked(true);
    auto* terms = new QButtonGroup(this);
    for (QRadioButton* o : {Option1, Option2, Option9}) terms->addButton(o);
    // The bank's caption, box and button are children of this frame, so showing or hiding the
    // frame takes all three with it.
    Frame9 = named<QFrame>(this, QStringLiteral("Frame9"));
    auto* bills = new QHBoxLayout(Frame9);
    bills->setContentsMargins(0, 0, 0, 0);
    Tbanco = box(Frame9, QStringLiteral("Tbanco"), {}, 140);
    Command4 = named<QPushButton>(Frame9, QStringLiteral("Command4"), QStringLiteral("formulario de letras >"));
    bills->addWidget(caption(Frame9, QStringLiteral("Banco :")));
    bills->addWidget(Tbanco);
    bills->addWidget(Command4);
    Frame9->hide();
    Combo3 = named<QComboBox>(this, QStringLiteral("Combo3"));
    Combo3->setToolTip(QStringLiteral("Para cambiar la moneda en que se está cotizando la factura."));
    Label38 = named<QLabel>(this, QStringLiteral("Label38"), QStringLiteral("Moneda"));
    Text33 = box(this, QStringLiteral("Text33"), QStringLiteral("D"), 30);
    // The box starts full with its one letter, so an S gets in only by replacing the D, not by
    // being typed after it.
    Text33->setMaxLength(1);
    Text33->setToolTip(QStringLiteral("Escriba S y pulse ENTER para pasar a soles los precios en dólares."));
    auto* sellerRow = new QHBoxLayout;
    sellerRow->addWidget(named<QLabel>(this, QStringLiteral("Label6_0"), QStringLiteral("Vendedor")));
    sellerRow->addWidget(Combo5);
    sellerRow->addSpacing(20);
    sellerRow->addWidget(Option1);
    sellerRow->addWidget(Option2);
    sellerRow->addWidget(Option9);
    sellerRow->addWidget(Frame9);
    sellerRow->addWidget(Combo3);
    sellerRow->addWidget(Label38);
    sellerRow->addWidget(Text33);
    sellerRow->addStretch();
    Command28 = named<QPushButton>(this, QStringLiteral("Command28"), QStringLiteral("PRODUCTOS  >"));
    sellerRow->addWidget(Command28);
    grid->addLayout(sellerRow, 3, 0, 1, 6);
}

// `doc` and `host` are kept as references and must outlive the panel; `rules` is copied.
LineEditorPanel::LineEditorPanel(QWidget* parent, DocumentState& doc, LineEditorConfig rules, LineEditorHost& host)
    : QFrame(parent), doc_(doc), rules_(rules), host_(host)
{
    setObjectName(QStringLiteral("Frame2"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    Text12 = box(this, QStringLiteral("Text12"));
    Text12->setReadOnly(true);
    Text11 = box(this, QStringLiteral("Text11"), {}, 70);
    Text29 = box(this, QStringLiteral("Text29"), {}, 80);
    if (rules_.listsPrices) {
        // The price stays a box the user types in; its list offers the product's other prices.
        priceList = new QComboBox(this);
        // An editable combo makes a line edit of its own; setLineEdit below replaces it with
        // Text29 and takes ownership of that box. The Text29 pointer stays valid, so code can read
        // the price through it whether or not there is a list. NoInsert keeps a typed price from
        // being added to the offered ones on Enter.
        priceList->setEditable(true);
        priceList->setInsertPolicy(QComboBox::NoInsert);
        priceList->setLineEdit(Text29);
        priceList->setMinimumWidth(100);
    }
    Label48 = named<QLabel>(this, QStringLiteral("Label48"), QStringLiteral("S"));
    Text30 = box(this, QStringLiteral("Text30"), QStringLiteral("0"), 50);
    Text35 = box(this, QStringLiteral("Text35"), QStringLiteral("0"), 70);
    Tgaran = named<QComboBox>(this, QStringLiteral("Tgaran"));
    Tgaran->setEditable(true);
    Tgaran->hide();
    warrantyLabel = named<QLabel>(this, QStringLiteral("LabelGarantia"), QStringLiteral("Garantia  (meses)"));
    warrantyLabel->hide();
    Label46 = named<QLabel>(this, QStringLiteral("Label46"), QStringLiteral("modificando..."));
    Label46->hide();
    Command22 = named<QPushButton>(this, QStringLiteral("Command22"), QStringLiteral("Terminar Modif"));
    Command22->hide();
    row->addWidget(caption(this, QStringLiteral("Artículo")));
    row->addWidget(Text12, 1);
    row->addWidget(caption(this, QStringLiteral("Cantidad")));
    row->addWidget(Text11);
    row->addWidget(caption(this, QStringLiteral("Prec. Unit")));
    // With a price list Text29 already sits inside the combo, and adding it to the row as well
    // would pull it out again. Without one priceList stays null, so it must be tested before use.
    if (priceList)
        row->addWidget(priceList);
    else
        row->addWidget(Text29);
    row->addWidget(Label48);
    row->addWidget(named<QLabel>(this, QStringLiteral("Label35"), QStringLiteral("% dsc")));
    row->addWidget(Text30);
    row->addWidget(named<QLabel>(this, QStringLiteral("Label40_0"), QStringLiteral("Descuento")));
    row->addWidget(Text35);
    row->addWidget(warrantyLabel);
    row->addWidget(Tgaran);
    row->addWidget(Label46);
    row->addWidget(Command22);
    // Comes last, when the controls its handlers are attached to exist.
    wire();
}

// `doc`, `profile` and `host` are kept as references and must outlive the panel; the options are
// copied.
ProductSearchPanel::ProductSearchPanel(QWidget* parent, DocumentState& doc, const DocWindowProfile& profile,
                                       ProductSearchHost& host, Options options)
    : QFrame(parent), doc_(doc), profile_(profile), host_(host), options_(options)
{
    setObjectName(QStringLiteral("Frame5"));
    setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Label53 = named<QLabel>(this, QStringLiteral("Label53"), QStringLiteral("Ingrese nombre del Producto:"));
    txtbusqueda = box(this, QStringLiteral("txtbusqueda"));
    OptNom = named<QRadioButton>(this, QStringLiteral("OptNom"), QStringLiteral("Busq por Nombre"));
    Optcod = named<QRadioButton>(this, QStringLiteral("Optcod"), QStringLiteral("Busq por Codigo"));
    // These two exclude each other because Qt makes radio buttons with the same parent exclusive.
    // The unit and stock book pairs have frames and groups of their own, so choosing in one pair
    // does not clear another. A further radio button placed directly on this panel would join this
    // pair.
    OptNom->setChecked(true);
    Cserie = named<QCheckBox>(this, QStringLiteral("Cserie"), QStringLiteral("Con numero de Serie"));
    Check2 = named<QCheckBox>(this, QStringLiteral("Check2"), QStringLiteral("Busqueda avanzada"));
    row->addWidget(Label53);
    row->addWidget(txtbusqueda, 1);
    row->addWidget(OptNom);
    row->addWidget(Optcod);
    row->addWidget(Cserie);
    row->addWidget(Check2);
    // The document's discount, given to every product taken from the search after it.
    TxtDesc = box(this, QStringLiteral("TxtDesc"), QStringLiteral("0"), 50);
    row->addWidget(TxtDesc);
    row->addWidget(named<QLabel>(this, QStringLiteral("Label60"), QStringLiteral("%")));
    Command42 = named<QPushButton>(this, QStringLiteral("Command42"), QStringLiteral("<"));
    Command42->setFixedWidth(30);
    row->addWidget(Command42);
    column->addLayout(row);

    Picture2 = named<QFrame>(this, QStringLiteral("Picture2"));
    auto* advanced = new QHBoxLayout(Picture2);
    advanced->setContentsMargins(0, 0, 0, 0);
    tgrupo = named<QComboBox>(Picture2, QStringLiteral("tgrupo"));
    tgrupo->setEditable(true);
    tgrupo->setMinimumWidth(150);
    tsubgrupo = box(Picture2, QStringLiteral("tsubgrupo"), {}, 150);
    tdescrip = box(Picture2, QStringLiteral("tdescrip"));
    Cmdbuscar2 = named<QPushButton>(Picture2, QStringLiteral("Cmdbuscar2"), QStringLiteral("Buscar"));
    advanced->addWidget(caption(Picture2, QStringLiteral("Grupo:")));
    advanced->addWidget(tgrupo);
    advanced->addWidget(caption(Picture2, QStringLiteral("Subgrupo:")));
    advanced->addWidget(tsubgrupo);
    advanced->addWidget(caption(Picture2, QStringLiteral("Producto :")));
    advanced->addWidget(tdescrip, 1);
    advanced->addWidget(Cmdbuscar2);
    // Hidden widgets take no room in a Qt layout, so the grid moves up until the advanced search
    // is shown.
    Picture2->hide();
    column->addWidget(Picture2);

    auto* gridRow = new QHBoxLayout;
    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setMinimumHeight(110);
    gridRow->addWidget(MSFlexGrid4, 1);
    Frame6 = named<QFrame>(this, QStringLiteral("Frame6"));
    auto* package = new QVBoxLayout(Frame6);
    package->setContentsMargins(0, 0, 0, 0);
    Command26 = named<QPushButton>(Frame6, QStringLiteral("Command26"), QStringLiteral("&Desempacar"));
    Option3 = named<QRadioButton>(Frame6, QStringLiteral("Option3"), QStringLiteral("Por Paquetes"));
    Option4 = named<QRadioButton>(Frame6, QStringLiteral("Option4"), QStringLiteral("Por Unidades"));
    Option3->setChecked(true);
    auto* units = new QButtonGroup(Frame6);
    units->addButton(Option3);
    units->addButton(Option4);
    package->addWidget(Command26);
    package->addWidget(Option3);
    package->addWidget(Option4);
    package->addStretch();
    gridRow->addWidget(Frame6);
    column->addLayout(gridRow);

    Frame12 = named<QFrame>(this, QStringLiteral("Frame12"));
    auto* books = new QHBoxLayout(Frame12);
    books->setContentsMargins(0, 0, 0, 0);
    STK1 = named<QRadioButton>(Frame12, QStringLiteral("STK1"), QStringLiteral("STOCK1"));
    STK2 = named<QRadioButton>(Frame12, QStringLiteral("STK2"), QStringLiteral("STOCK2"));
    STK1->setChecked(true);
    auto* bookGroup = new QButtonGroup(Frame12);
    bookGroup->addButton(STK1);
    bookGroup->addButton(STK2);
    books->addWidget(STK1);
    books->addWidget(STK2);
    Frame12->hide();
    // Placed by looking up its neighbour: Cserie is at index 4, after the prompt, the text box and
    // the two search options, so the stock book choice takes index 4 and Cserie moves to 5.
    row->insertWidget(row->indexOf(Cserie), Frame12);

    extras_ = new QHBoxLayout;
    extras_->setContentsMargins(0, 0, 0, 0);
    // The column holds the search row at 0, Picture2 at 1 and the grid row at 2, so this index is
    // 2 and the extra strips land between the advanced search and the grid. addCodeBox() and
    // addBarcodePanel() add to this layout, so it has to exist before either is called.
    column->insertLayout(column->indexOf(Picture2) + 1, extras_);
    wire();
}

// Meant to be called once, after construction. Until then Picture1 and its boxes are null, so code
// that touches them must test for that; a second call would build another strip and point the
// members at it. The strip starts hidden, and its handlers are attached here because the
// constructor's wire() ran before these controls existed.
void ProductSearchPanel::addCodeBox()
{
    Picture1 = named<QFrame>(this, QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(4, 2, 4, 2);
    Text51 = box(Picture1, QStringLiteral("Text51"), {}, 70);
    Text53 = box(Picture1, QStringLiteral("Text53"), QStringLiteral("1"), 40);
    Text52 = box(Picture1, QStringLiteral("Text52"), {}, 50);
    for (QLineEdit* b : {Text51, Text53, Text52})
        b->setStyleSheet(QStringLiteral("background-color: #C0C0C0; color: #404040;"));
    Label61 = named<QLabel>(Picture1, QStringLiteral("Label61"),
                            QStringLiteral("Escoja un  producto a vender, luego que fraccion quiere y pulse ENTER."));
    strip->addWidget(caption(Picture1, QStringLiteral("Buscar por codigo")));
    strip->addWidget(Text51);
    strip->addWidget(caption(Picture1, QStringLiteral("Fraccion de cantidad :")));
    strip->addWidget(Text53);
    strip->addWidget(caption(Picture1, QStringLiteral("/")));
    strip->addWidget(Text52);
    strip->addWidget(Label61, 1);
    // Tab goes from the code to the denominator and only then to the numerator, against the order
    // on screen. The numerator already holds 1, so for a quarter the user types the code, Tab and
    // 4.
    setTabOrder(Text51, Text52);
    setTabOrder(Text52, Text53);
    Picture1->hide();
    extras_->addWidget(Picture1, 1);
    wireCodeBox();
}

// Like the code box, built after construction, with null members until then and its own wiring at
// the end. The caller gives the button's object name.
void ProductSearchPanel::addBarcodePanel(const QString& buttonName)
{
    // The header panel has a Frame9 too, so a lookup by this name should start from the search
    // panel and not from the window.
    Frame9 = named<QFrame>(this, QStringLiteral("Frame9"));
    Frame9->setFrameShape(QFrame::StyledPanel);
    auto* panel = new QHBoxLayout(Frame9);
    panel->setContentsMargins(4, 2, 4, 2);
    Text34 = box(Frame9, QStringLiteral("Text34"), {}, 160);
    barcodeEnter = named<QPushButton>(Frame9, buttonName, QStringLiteral("ENTER"));
    Label66 = named<QLabel>(Frame9, QStringLiteral("Label66"), QStringLiteral("Cerrar"));
    panel->addWidget(caption(Frame9, QStringLiteral("CODIGO DE BARRAS")));
    panel->addWidget(Text34);
    panel->addWidget(barcodeEnter);
    panel->addWidget(Label66);
    Frame9->hide();
    // Added without a stretch factor, while the code box has 1: when both are visible, the code
    // box takes the spare width.
    extras_->addWidget(Frame9);
    wireBarcodePanel();
}

TotalsPanel::TotalsPanel(QWidget* parent, bool discountFromPercent)
    : QFrame(parent), discountFromPercent_(discountFromPercent)
{
    setObjectName(QStringLiteral("FrameTotals"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    Frame7 = named<QFrame>(this, QStringLiteral("Frame7"));
    auto* modes = new QHBoxLayout(Frame7);
    modes->setContentsMargins(0, 0, 0, 0);
    optigv1 = named<QRadioButton>(Frame7, QStringLiteral("optigv1"), QStringLiteral("IGV normal"));
    optigv2 = named<QRadioButton>(Frame7, QStringLiteral("optigv2"), QStringLiteral("IGV disgregado"));
    // figures() reads this choice even while its frame is hidden, so the tax is added to the
    // amounts unless the other mode gets checked.
    optigv1->setChecked(true);
    modes->addWidget(optigv1);
    modes->addWidget(optigv2);
    Frame7->hide();

    Frame11 = named<QFrame>(this, QStringLiteral("Frame11"));
    auto* taxSwitch = new QHBoxLayout(Frame11);
    taxSwitch->setContentsMargins(0, 0, 0, 0);
    // Neither side is checked at the start, which is a third state: figures() then leaves the tax
    // switch as totalsInput() set it. Once one is checked, clicking can only move the choice to
    // the other side, not back to none.
    Option5 = named<QRadioButton>(Frame11, QStringLiteral("Option5"), QStringLiteral("Sin IGV"));
    Option6 = named<QRadioButton>(Frame11, QStringLiteral("Option6"), QStringLiteral("Con IGV"));
    taxSwitch->addWidget(Option5);
    taxSwitch->addWidget(Option6);
    Frame11->hide();

    // The panel keeps the tax rate nowhere else: figures() parses it from this text at each
    // calculation. The box is in no layout, and neither is Text37; showing either one means giving
    // it a place first.
    Text22 = box(this, QStringLiteral("Text22"), Totals::decimalText(Totals::kDefaultTaxRate), 60);
    Text22->setEnabled(false);
    Text22->hide();
    Text6 = box(this, QStringLiteral("Text6"), QStringLiteral("0.00"), 90);
    Text36 = box(this, QStringLiteral("Text36"), QStringLiteral("0.00"), 80);
    Text7 = box(this, QStringLiteral("Text7"), QStringLiteral("0.00"), 80);
    Text8 = box(this, QStringLiteral("Text8"), QStringLiteral("0.00"), 100);
    Text37 = box(this, QStringLiteral("Text37"), QStringLiteral("0.00"), 80);
    Text37->hide();
    // Text36 is left out because the document's discount can be typed. When the discount comes
    // from a percentage, figures() does not read the box and refresh() overwrites it.
    for (QLineEdit* b : {Text6, Text7, Text8}) b->setReadOnly(true);
    for (QLineEdit* b : {Text6, Text36, Text7, Text8}) b->setAlignment(Qt::AlignRight);
    Label15 = named<QLabel>(this, QStringLiteral("Label15"), QStringLiteral("Sub-total"));
    Label16 = named<QLabel>(this, QStringLiteral("Label16"), QStringLiteral("IGV"));
    Label17 = named<QLabel>(this, QStringLiteral("Label17"), QStringLiteral("TOTAL :"));
    row->addWidget(Frame7);
    row->addWidget(Frame11);
    row->addStretch();
    row->addWidget(Label15);
    row->addWidget(Text6);
    row->addWidget(named<QLabel>(this, QStringLiteral("Label41"), QStringLiteral("Dsctos")));
    row->addWidget(Text36);
    row->addWidget(Label16);
    row->addWidget(Text7);
    row->addWidget(Label17);
    row->addWidget(Text8);

    const auto tell = [this] {
        // Tested at the time of the call, so the window may set `changed` after construction.
        // Calling an empty std::function would throw.
        if (changed) changed();
    };
    // "Sin IGV" puts the IGV line away, "Con IGV" brings it back; each choice works the
    // figures out again.
    const auto onChoice = [this](QRadioButton* option, std::function<void()> action) {
        // Moving the choice emits `toggled` twice, once for the button that goes off and once for
        // the one that comes on; acting only on the latter runs the action once. The signal also
        // fires when code checks a button, which is why refresh() blocks it. The action is
        // captured by copy because the parameter is gone when the signal arrives.
        connect(option, &QRadioButton::toggled, this, [action](bool on) {
            if (on) Forms::guard(action);
        });
    };
    onChoice(Option5, [this, tell] {
        showTaxLine(false);
        tell();
    });
    onChoice(Option6, [this, tell] {
        showTaxLine(true);
        tell();
    });
    onChoice(optigv1, tell);
    onChoice(optigv2, tell);
    // The document's discount (and the freight) count once Enter is pressed; every press
    // works the figures out again from the lines, so nothing is taken off twice.
    Forms::onEnter({Text36, Text37}, tell);
}

// Only changes the text; the figures shown keep the old rate until the next refresh(). Being
// disabled keeps the user out of the box, not setText.
void TotalsPanel::setTaxRate(Totals::Decimal rate) { Text22->setText(Totals::decimalText(rate)); }

void TotalsPanel::showSubTotalLine(bool shown)
{
    Label15->setVisible(shown);
    Text6->setVisible(shown);
}

// Affects only what is seen: refresh() goes on writing the tax into the hidden box, and whether
// tax is charged is decided by the switch in figures().
void TotalsPanel::showTaxLine(bool shown)
{
    Label16->setVisible(shown);
    Text7->setVisible(shown);
}

void TotalsPanel::showTotalLine(bool shown)
{
    Label17->setVisible(shown);
    Text8->setVisible(shown);
}

// Changes no control, so it can be called just to learn the figures. The document gives the
// starting input, then the panel's rate, mode, switch, discount and freight are laid over it. An
// unreadable rate or amount comes back as a failed result with a message, before anything is
// computed.
Totals::Result TotalsPanel::figures(const DocumentState& doc, Totals::Decimal exchangeRate,
                                    Totals::Decimal percent) const
{
    Totals::Input in = totalsInput(doc, exchangeRate);
    in.discountPercent = percent;
    const std::optional<Totals::Decimal> rate = Totals::decimalFromText(Text22->text().trimmed());
    // Tests whether a rate could be read, not its value: a rate of zero passes on to the
    // calculation.
    if (!rate) {
        Totals::Result refused;
        refused.fail(Totals::msgBadTaxRate());
        return refused;
    }
    in.taxRate = *rate;
    in.mode = optigv2->isChecked() ? Totals::TaxMode::Included : Totals::TaxMode::Added;
    // A side picked holds until another is picked; none picked: the type decides.
    if (Option6->isChecked()) in.taxSwitch = Totals::TaxSwitch::With;
    if (Option5->isChecked()) in.taxSwitch = Totals::TaxSwitch::Without;
    // The discount on the whole document and the freight, apart from the lines' own
    // discounts, which the line amounts already carry.
    const auto amount = [](const QLineEdit* box, const QString& what) {
        return Money::read(box->text(), {what, Money::Sign::ZeroOrMore, true, Totals::kMaxCents});
    };
    // With a percentage, Text36 holds the result of the last refresh(), and reading it back would
    // take the discount off twice. For lines of 200.00 at 10 percent, refresh() shows 20.00; the
    // next run must start from zero cents here and let discountPercent produce the 20.00 again.
    const Money::Read discount = discountFromPercent_ ? Money::Read{Cents(0), {}}
                                                      : amount(Text36, QStringLiteral("El descuento del documento"));
    const Money::Read freight = amount(Text37, QStringLiteral("El flete"));
    // Both amounts are read first, and if both are bad only the discount's message is returned.
    // The cents below are dereferenced only after this check.
    if (!discount || !freight) {
        Totals::Result refused;
        refused.fail(!discount ? discount.message : freight.message);
        return refused;
    }
    in.discount = *discount.cents;
    in.freight = *freight.cents;
    return Totals::compute(in);
}

// Either repeats a saved document's figures or computes new ones. In the saved case the exchange
// rate and the percentage are not used, and the outcome is a success.
Outcome TotalsPanel::refresh(const DocumentState& doc, Totals::Decimal exchangeRate, Totals::Decimal percent)
{
    // While storedTotals has a value, the saved figures win over the lines, the rate and the
    // choices on screen; it must be emptied before anything is worked out again. Both mode buttons
    // are blocked because checking one unchecks the other, and either signal could run `changed`
    // from inside this method.
    if (const std::optional<StoredTotals>& s = doc.storedTotals) {
        // As saved: the mode it was saved in, its figures and its discount.
        const QSignalBlocker a(optigv1), b(optigv2);
        (s->mode == Totals::TaxMode::Included ? optigv2 : optigv1)->setChecked(true);
        Text6->setText(Totals::moneyText(s->subTotal));
        Text36->setText(Totals::moneyText(s->discount));
        // Restored although the constructor hides the box, because figures() reads the freight
        // from here if the document is computed later.
        Text37->setText(Totals::moneyText(s->freight));
        Text7->setText(Totals::moneyText(s->tax));
        Text8->setText(Totals::moneyText(s->total));
        return {};
    }
    const Totals::Result r = figures(doc, exchangeRate, percent);
    // Returns before any box is written, so the earlier figures stay on screen beside the refusal.
    // The cast keeps just the Outcome part of the result.
    if (!r) return static_cast<const Outcome&>(r);
    Text6->setText(Totals::moneyText(r.subTotal));
    // Otherwise the box holds what the user typed and is left as it was; the freight is likewise
    // not rewritten.
    if (discountFromPercent_) Text36->setText(Totals::moneyText(r.discount));
    Text7->setText(Totals::moneyText(r.tax));
    Text8->setText(Totals::moneyText(r.total));
    return {};
}

// The whole frame is hidden, which keeps its children off screen while their text can still be set
// and read.
StatePanel::StatePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Frame3"));
    auto* row = new QHBoxLayout(this);
    Text18 = box(this, QStringLiteral("Text18"));
    row->addWidget(Text18);
    hide();
}

}  // namespace Documents

// The product card and its copies.
#include "catalog/product_card.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "catalog/catalogue.h"
#include "catalog/catalogue_browser.h"
#include "catalog/hotel_marks.h"
#include "catalog/product_codes.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "values/values.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown when the database fails while the card opens, and when the product or its stock row is not
// found. The database's own text goes to the error log instead.
const QString kBadOperation = QStringLiteral("SE DETECTO UNA MALA OPERACION");

// Where Enter, Up and Down lead in the model card; the copies name what they change.
const std::vector<FieldMove>& modelMoves()
{
    // The columns are the field, then where Enter, Up and Down lead. An empty name leads nowhere,
    // and a name starting with "@" is an action that enterMove carries out.
    static const std::vector<FieldMove> moves{
        {"Text3", "Text6", "", "Text6"},
        {"Text6", "Text7", "Text3", "Text7"},
        {"Text7", "Text8", "Text6", "Text8"},
        {"Text8", "Text12", "Text7", "Text12"},
        {"Text4", "Text11", "Text8", "Text12"},
        {"Text12", "Text13", "Text4", "Text11"},
        {"Text11", "Text12", "Text12", "Text13"},
        {"Text13", "@brandOrAccept", "Text11", ""},
        {"Text5", "Text11", "", ""},
        {"Text10", "Text5", "", ""},
        {"Tmodelo", "@Command3", "", ""},
    };
    return moves;
}

// Qt gives the main key and the numeric pad's key different codes; both count as Enter.
bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

// One row per window name, giving just what differs from the defaults of ProductCardVariant. The
// designated initializers must keep the order in which the struct declares its members, or the
// code does not compile. Some options depend on others, as noted where the frames and the menu are
// built.
const std::vector<ProductCardVariant>& productCardVariants()
{
    static const std::vector<ProductCardVariant> rows{
        {.name = Win::frmalma3},
        {.name = Win::frmalma4,
         .width = 7035,
         .height = 7830,
         .marc22Caption = QStringLiteral("marvcas y modelos"),
         .hasIqpf = false,
         .stockMinAsValueWhenNew = false,
         .brandPanelShown = true,
         .brandBothModes = true,
         .loadsBrandsAtOpening = true,
         .loadsBrandModel = true,
         .clearsBrandAfterSave = true,
         .unitPriceShown = true,
         .levelShown = true,
         .minStockStart = QStringLiteral("1"),
         .descriptionCaption = QStringLiteral("Observacion:"),
         .moves = {{"Text8", "Text4", "Text7", "Text4"}}},
        {.name = Win::frmalma3b,
         .height = 5235,
         .marc22Caption = QStringLiteral("implementos de habitaciones"),
         .hotelMenus = true,
         .brandBothModes = true,
         .brandListsHidden = true,
         .hotelFlags = true,
         .loadsBrandModel = true,
         .extraPrices = true,
         .moves = {{"Text12", "Text13", "Text8", "Text11"}}},
        {.name = Win::frmalma3a,
         .height = 5280,
         .hasMenu = false,
         .newOnly = true,
         .ownCategoryBoxes = true,
         .readsOpener = false,
         .hidesByInstallation = false,
         .hasIqpf = false,
         .stockMinAsValueWhenNew = false,
         .brandPanel = false,
         .writesMostrarMarcaIgv = false,
         .writesStockMax = true,
         .advancesCounter = false,
         .pricesFollow = false,
         .namePrefixRule = false,
         .emptyPrice = QStringLiteral("0"),
         .unitPriceShown = true,
         .minStockShown = true,
         .closesPicker = true,
         .refreshesOpener = false,
         .refusal = Products::msgRefusedShort(),
         .stockCaption = QStringLiteral("Stock maximo :"),
         .descriptionCaption = QStringLiteral("Descripcion :"),
         .captionEnd = QStringLiteral(" :"),
         .moves = {{"Text8", "Text4", "Text7", "Text4"},
                   {"Text4", "Text11", "Text8", "Text11"},
                   {"Text12", "Text13", "Text11", "Text13"},
                   {"Text11", "Text12", "Text4", "Text12"},
                   {"Text13", "@Command1", "Text12", ""},
                   {"Text10", "", "", ""}}},
    };
    return rows;
}

void registerProductCards()
{
    // The factory holds its own copy of the variant, because it runs long after this loop has
    // ended.
    for (const ProductCardVariant& v : productCardVariants())
        Forms::registerForm(v.name, [v] { return new ProductCard(v); });
}

// The building order matters: buildFrames adds to the layout and connects boxes that buildFields
// made, and the menu's entries act on the frames.
ProductCard::ProductCard(const ProductCardVariant& variant) : Form(variant.name.str()), v_(variant)
{
    moves_ = modelMoves();
    // A variant's move replaces the model's whole row for that field, so it has to repeat the
    // directions it does not change. A move for a field the model lacks has no effect. In
    // frmalma4, Enter and Down on Text8 lead to Text4 instead of Text12, and Up still leads to
    // Text7.
    for (const FieldMove& m : v_.moves)
        for (FieldMove& own : moves_)
            if (qstrcmp(own.field, m.field) == 0) own = m;

    setWindowTitle(QStringLiteral("Ficha de datos"));
    buildFields();
    buildFrames();
    if (v_.hasMenu) buildMenu();
    // The variants' sizes are divided by 15 to get pixels: 7035 by 7830 opens at 469 by 522.
    resize(v_.width / 15, v_.height / 15);
}

// The object names are part of the logic: the move table and control() find the boxes and labels
// by them. A hidden box still holds a value that fieldsToSave may write, so hiding one does not
// take it out of the save.
void ProductCard::buildFields()
{
    auto* grid = new QGridLayout(this);
    const QString end = v_.captionEnd;
    Text1_ = named<QLineEdit>(this, QStringLiteral("Text1"));
    Text1_->hide();
    Text3_ = named<QLineEdit>(this, QStringLiteral("Text3"));
    Text6_ = named<QLineEdit>(this, QStringLiteral("Text6"));
    Text7_ = named<QLineEdit>(this, QStringLiteral("Text7"));
    Text8_ = named<QLineEdit>(this, QStringLiteral("Text8"));
    Text4_ = named<QLineEdit>(this, QStringLiteral("Text4"));
    Text12_ = named<QLineEdit>(this, QStringLiteral("Text12"), QStringLiteral("0"));
    Text11_ = named<QLineEdit>(this, QStringLiteral("Text11"), v_.minStockStart);
    Text13_ = named<QLineEdit>(this, QStringLiteral("Text13"), QStringLiteral(" "));
    // With ownCategoryBoxes this box holds the group and Text9 the sub-group, which
    // currentSelection reads. Elsewhere they are saved as mostrar and marca, hence the different
    // starting texts.
    Text5_ = named<QLineEdit>(this, QStringLiteral("Text5"),
                              v_.ownCategoryBoxes ? QStringLiteral("Text5") : QStringLiteral("1"));
    Text5_->setToolTip(QStringLiteral("Es para ver si se muestra o no "));
    Text10_ = named<QLineEdit>(this, QStringLiteral("Text10"), QStringLiteral(" "));
    Text9_ = named<QLineEdit>(this, QStringLiteral("Text9"),
                              v_.ownCategoryBoxes ? QStringLiteral("Text9") : QStringLiteral("--"));
    // These four labels are also storage: readOpener puts the two currencies and the formula in
    // them, and proposeSalePrice reads their texts back. Changing how they are displayed would
    // change the proposed price.
    Label11_ = named<QLabel>(this, QStringLiteral("Label11"), QStringLiteral("Descripcion :"));
    Label12_ = named<QLabel>(this, QStringLiteral("Label12"), QStringLiteral("Descripcion :"));
    lfor1_ = named<QLabel>(this, QStringLiteral("lfor1"), QStringLiteral("Descripcion :"));
    lfor2_ = named<QLabel>(this, QStringLiteral("lfor2"), QStringLiteral("Descripcion :"));
    lfor1_->hide();
    lfor2_->hide();

    struct Row {
        const char* label;
        QString caption;
        QLineEdit* box;
        bool shown;
    };
    // The position in this list is the row in the grid. The currency labels below are placed at
    // rows 2 and 3 by number, beside the cost and the sale price, so a row inserted above those
    // two would part them.
    const Row rows[] = {
        {"Label10", QStringLiteral("Codigo") + end, Text3_, true},
        {"Label3", QStringLiteral("Artículo :"), Text6_, true},
        {"Label6_0", QStringLiteral("P. costo") + end, Text7_, true},
        {"Label1", QStringLiteral("P. Venta") + end, Text8_, true},
        {"Label9", QStringLiteral("P Venta X Unidad") + end, Text4_, v_.unitPriceShown},
        {"Label7", v_.stockCaption, Text12_, true},
        {"Label5", QStringLiteral("Stock minimo :"), Text11_, v_.minStockShown},
        {"Label8", v_.descriptionCaption, Text13_, true},
    };
    int r = 0;
    for (const Row& row : rows) {
        QLabel* label = named<QLabel>(this, QString::fromLatin1(row.label), row.caption);
        grid->addWidget(label, r, 0);
        grid->addWidget(row.box, r, 1, 1, 2);
        label->setVisible(row.shown);
        row.box->setVisible(row.shown);
        ++r;
    }
    grid->addWidget(Label11_, 2, 3);
    grid->addWidget(lfor1_, 2, 4);
    grid->addWidget(Label12_, 3, 3);
    grid->addWidget(lfor2_, 3, 4);

    Option3_ = new QRadioButton(QStringLiteral("IQPF"), this);
    Option3_->setObjectName(QStringLiteral("Option3"));
    Option4_ = new QRadioButton(QStringLiteral("NO IQPF"), this);
    Option4_->setObjectName(QStringLiteral("Option4"));
    // Neither may be chosen (a product stored without the mark), so the two are kept
    // apart by hand.
    for (QRadioButton* o : {Option3_, Option4_}) o->setAutoExclusive(false);
    // Switching one on switches the other off. The other's signal then arrives with false and does
    // nothing, so the two handlers do not chase each other.
    connect(Option3_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option4_->setChecked(false);
    });
    connect(Option4_, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Option3_->setChecked(false);
    });
    // fieldsToSave looks at the check and not at the visibility, so this starting mark counts even
    // while both buttons stay hidden.
    Option3_->setChecked(v_.hasIqpf);
    Option3_->hide();
    Option4_->hide();
    grid->addWidget(Option3_, r, 1);
    grid->addWidget(Option4_, r, 2);
    ++r;

    Label2_0_ = named<QLabel>(this, QStringLiteral("Label2_0"), QStringLiteral("Nivel de muestra"));
    auto* hint = named<QLabel>(this, QStringLiteral("Label2_1"),
                               QStringLiteral("1 es el mas alto, 2 es menos alto, 3 es menos"));
    grid->addWidget(Label2_0_, r, 0);
    grid->addWidget(Text5_, r, 1);
    grid->addWidget(hint, r, 2, 1, 3);
    Label2_0_->setVisible(v_.levelShown);
    hint->setVisible(v_.levelShown);
    // Where it holds the group, the box is shown without the level's label and hint.
    Text5_->setVisible(v_.levelShown || v_.ownCategoryBoxes);
    ++r;
    auto* label13 = named<QLabel>(this, QStringLiteral("Label13"), QStringLiteral("Ubicacion :"));
    grid->addWidget(label13, r, 0);
    grid->addWidget(Text10_, r, 1, 1, 2);
    label13->hide();
    Text10_->hide();
    ++r;
    Label4_ = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("Marca :"));
    grid->addWidget(Label4_, r, 0);
    grid->addWidget(Text9_, r, 1, 1, 2);
    Label4_->hide();
    Text9_->setVisible(v_.ownCategoryBoxes);
    ++r;
    if (v_.hotelFlags) {
        cboUso_ = new QComboBox(this);
        cboUso_->setObjectName(QStringLiteral("cboUso"));
        // The list keeps the order of productChoices(), because buildFrames uses the position
        // picked here as an index into it.
        for (const HotelMarks::Choice& c : HotelMarks::productChoices()) cboUso_->addItem(c.caption);
        cboUso_->setToolTip(QStringLiteral("Amenidad: sale del stock en cada salida. Ropa de cama: va a la "
                                           "lavanderia al terminar la estadia"));
        grid->addWidget(named<QLabel>(this, QStringLiteral("Label26"), QStringLiteral("Uso en el hotel :")), r, 0);
        grid->addWidget(cboUso_, r, 1, 1, 2);
        ++r;
    }
    Check2_ = new QCheckBox(QStringLiteral("Incluye IGV en el precio"), this);
    Check2_->setObjectName(QStringLiteral("Check2"));
    Label14_ = named<QLabel>(this, QStringLiteral("Label14"), QStringLiteral("Precio con IGV :"));
    grid->addWidget(Check2_, r, 1);
    grid->addWidget(Label14_, r, 2);
    Check2_->setVisible(v_.levelShown);
    Label14_->setVisible(v_.levelShown);
    ++r;
    Label17_ =
        named<QLabel>(this, QStringLiteral("Label17"),
                      QStringLiteral("2 = producto compuesto (osea tiene componentes)   3=es solamente insumo (no "
                                     "aparecen en facturacion)"));
    Label17_->setWordWrap(true);
    Label17_->hide();
    grid->addWidget(Label17_, r, 0, 1, 5);
    ++r;

    auto* buttons = new QHBoxLayout;
    if (v_.hotelMenus) {
        auto* copy = addButton(QStringLiteral("Command4"), QStringLiteral("crear este prod en otro local"),
                               [this] { Command4_Click(); });
        cboLocal_ = new QComboBox(this);
        cboLocal_->setObjectName(QStringLiteral("cboLocal"));
        cboLocal_->setToolTip(QStringLiteral("Local en el que se crea el producto"));
        buttons->addWidget(copy);
        buttons->addWidget(cboLocal_);
    }
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Command8"), QStringLiteral("&Salir"), [this] { Unload(); }));
    Command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    // A second Enter, once the description sent the focus here, saves.
    Command1_->setAutoDefault(true);
    buttons->addWidget(Command1_);
    grid->addLayout(buttons, r, 0, 1, 5);
    ++r;
    Check1_ = new QCheckBox(QStringLiteral("no cerrar despues de grabar"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Ctintas_ = new QCheckBox(QStringLiteral("Poner Marca y Modelo"), this);
    Ctintas_->setObjectName(QStringLiteral("Ctintas"));
    Ctintas_->hide();
    connect(Ctintas_, &QCheckBox::stateChanged, this, Forms::guarded([this] { fillBrandLists(); }));
    grid->addWidget(Check1_, r, 0, 1, 3);
    grid->addWidget(Ctintas_, r, 3);
    // Keeping the card open needs the menu: afterSave then reads top1 and top2, which buildFrames
    // makes only for a variant with a menu. Hidden, the box stays unchecked and the card closes.
    Check1_->setVisible(v_.hasMenu);
    ++r;

    // Brings the keys and focus changes of these boxes to eventFilter, where the moves, the
    // selecting and the rules for empty boxes start. A new box left out of this list gets none of
    // them.
    for (QLineEdit* t : {Text3_, Text6_, Text7_, Text8_, Text4_, Text12_, Text11_, Text13_, Text5_, Text10_, Text9_})
        t->installEventFilter(this);
    // textChanged also fires for a text set by code, so a sale price put in by proposeSalePrice
    // renews the unit price as typing does. It also overwrites a unit price typed earlier.
    if (v_.pricesFollow)
        connect(Text8_, &QLineEdit::textChanged, this, [this](const QString& s) { Text4_->setText(proposedUnitPrice(s)); });
}

// Builds the panels the variant asks for. A panel it does not ask for is not made, so code shared
// by the variants tests Frame2_ before using it.
void ProductCard::buildFrames()
{
    // The cast holds because buildFields has already given the card a grid layout.
    auto* grid = static_cast<QGridLayout*>(layout());
    const int r = grid->rowCount();
    if (v_.hasMenu) {
        Frame1_ = new QGroupBox(QStringLiteral("opciones de edicion"), this);
        Frame1_->setObjectName(QStringLiteral("Frame1"));
        auto* f = new QGridLayout(Frame1_);
        top1_ = named<QLineEdit>(Frame1_, QStringLiteral("top1"));
        top2_ = named<QLineEdit>(Frame1_, QStringLiteral("top2"));
        f->addWidget(named<QLabel>(Frame1_, QStringLiteral("Label15"), QStringLiteral("empezarcodigo con ...")), 0, 0);
        f->addWidget(top1_, 0, 1);
        f->addWidget(
            named<QLabel>(Frame1_, QStringLiteral("Label16"), QStringLiteral("empezar nombre de articulo con ...")), 1,
            0);
        f->addWidget(top2_, 1, 1);
        auto* back = addButton(QStringLiteral("Command2"), QStringLiteral("<<"), [this] { Frame1_->hide(); });
        // Moved into the frame so that it hides and shows with it.
        back->setParent(Frame1_);
        f->addWidget(back, 2, 1, Qt::AlignRight);
        Frame1_->hide();
        grid->addWidget(Frame1_, r, 0, 1, 5);
    }
    if (v_.brandPanel) {
        Frame2_ = new QGroupBox(QStringLiteral("opciones de edicion"), this);
        Frame2_->setObjectName(QStringLiteral("Frame2"));
        auto* f = new QGridLayout(Frame2_);
        Combo4_ = new QComboBox(Frame2_);
        Combo4_->setObjectName(QStringLiteral("Combo4"));
        Combo3_ = new QComboBox(Frame2_);
        Combo3_->setObjectName(QStringLiteral("Combo3"));
        const struct {
            QComboBox* list;
            QStringList items;
            QString shown;
        } lists[] = {{Combo4_, {QStringLiteral("BASA"), QStringLiteral("REY")}, QStringLiteral("No Definida")},
                     {Combo3_, {QStringLiteral("LOZA"), QStringLiteral("PLASTICO")}, QStringLiteral("Ninguna")}};
        for (const auto& l : lists) {
            // Has to come before lineEdit() below, which returns null until the list is editable.
            l.list->setEditable(true);
            l.list->setInsertPolicy(QComboBox::NoInsert);
            l.list->addItems(l.items);
            // Comes after addItems, because filling an empty list selects its first item: the box
            // would show "BASA" instead of "No Definida".
            l.list->setEditText(l.shown);
            l.list->lineEdit()->installEventFilter(this);
        }
        Tmarca_ = named<QLineEdit>(Frame2_, QStringLiteral("Tmarca"));
        Tmodelo_ = named<QLineEdit>(Frame2_, QStringLiteral("Tmodelo"));
        Tmodelo_->installEventFilter(this);
        // activated comes from the user's choice and not from changes made by code, so refilling
        // the lists does not overwrite the brand and model loaded from the product. Picking
        // replaces the box's text, while Enter in the list adds to it.
        connect(Combo4_, &QComboBox::activated, this, [this](int i) { Tmarca_->setText(Combo4_->itemText(i)); });
        connect(Combo3_, &QComboBox::activated, this, [this](int i) { Tmodelo_->setText(Combo3_->itemText(i)); });
        auto* brandLabel = named<QLabel>(Frame2_, QStringLiteral("Label18"), QStringLiteral("marca"));
        auto* modelLabel = named<QLabel>(Frame2_, QStringLiteral("Label19"), QStringLiteral("Modelo"));
        f->addWidget(brandLabel, 0, 0);
        f->addWidget(Combo4_, 0, 1);
        f->addWidget(modelLabel, 1, 0);
        f->addWidget(Combo3_, 1, 1);
        // With hotelFlags the same two boxes, and the marca and modelo they are saved as, carry
        // two yes/no marks instead of a brand and a model; "1" is yes.
        const QString brandCaption =
            v_.hotelFlags ? QStringLiteral("va en cada habitacion") : QStringLiteral("Marcas:");
        const QString modelCaption =
            v_.hotelFlags ? QStringLiteral("va a lavanderia al terminar") : QStringLiteral("Modelos:");
        f->addWidget(named<QLabel>(Frame2_, QStringLiteral("Label20"), brandCaption), 2, 0);
        f->addWidget(Tmarca_, 2, 1);
        f->addWidget(named<QLabel>(Frame2_, QStringLiteral("Label21"), modelCaption), 3, 0);
        f->addWidget(Tmodelo_, 3, 1);
        if (v_.hotelFlags) {
            f->addWidget(named<QLabel>(Frame2_, QStringLiteral("Label22"), QStringLiteral("1=si")), 2, 2);
            f->addWidget(named<QLabel>(Frame2_, QStringLiteral("Label23"), QStringLiteral("1=si")), 3, 2);
            Tmarca_->setMaximumWidth(60);
            Tmodelo_->setMaximumWidth(60);
            // Text9 follows the first mark because fieldsToSave takes marca from it while the
            // panel is hidden. The copy goes one way: text put in Text9 does not come back here.
            connect(Tmarca_, &QLineEdit::textChanged, Text9_, &QLineEdit::setText);
            // The choice is looked up by i and not by the list's current position, which showUse
            // already moves when the first text is set. usePicked_ makes fieldsToSave write both
            // marks although the panel may never have been opened.
            connect(cboUso_, &QComboBox::activated, this, [this](int i) {
                const HotelMarks::Choice& c = HotelMarks::productChoices().at(i);
                Tmarca_->setText(c.first);
                Tmodelo_->setText(c.second);
                usePicked_ = true;
            });
            // The choice names what the flags say, typed or stored.
            const auto showUse = [this] {
                cboUso_->setCurrentIndex(HotelMarks::productChoiceOf(Tmarca_->text(), Tmodelo_->text()));
            };
            // showUse sets the list by code, which does not fire activated, so these connections
            // and the one above do not call each other in a circle.
            connect(Tmarca_, &QLineEdit::textChanged, this, showUse);
            connect(Tmodelo_, &QLineEdit::textChanged, this, showUse);
        }
        // The lists are hidden, not left out: eventFilter and fillBrandLists go on using them.
        if (v_.brandListsHidden)
            for (QWidget* w : {static_cast<QWidget*>(Combo4_), static_cast<QWidget*>(Combo3_),
                               static_cast<QWidget*>(brandLabel), static_cast<QWidget*>(modelLabel)})
                w->hide();
        auto* save = addButton(QStringLiteral("Command3"), QStringLiteral("&Graba"), [this] { Command3_Click(); });
        save->setParent(Frame2_);
        f->addWidget(save, 4, 1, Qt::AlignRight);
        // eventFilter does the hiding. A panel shown from the start has no filter on it, so a
        // double-click leaves it open.
        if (!v_.brandPanelShown) Frame2_->installEventFilter(this);  // a double-click hides it
        Frame2_->setVisible(v_.brandPanelShown);
        grid->addWidget(Frame2_, r + 1, 0, 1, 5);
    }
    // Goes in a column of its own beside the first four rows. The two prices are saved whether or
    // not the panel was opened: "0" for a new product, the stored ones for one being modified.
    if (v_.extraPrices) {
        Picture1_ = new QGroupBox(this);
        Picture1_->setObjectName(QStringLiteral("Picture1"));
        auto* f = new QGridLayout(Picture1_);
        Tpv2_ = named<QLineEdit>(Picture1_, QStringLiteral("Tpv2"), QStringLiteral("0"));
        Tpv3_ = named<QLineEdit>(Picture1_, QStringLiteral("Tpv3"), QStringLiteral("0"));
        f->addWidget(named<QLabel>(Picture1_, QStringLiteral("Label24"), QStringLiteral("P. Venta2")), 0, 0);
        f->addWidget(Tpv2_, 0, 1);
        f->addWidget(named<QLabel>(Picture1_, QStringLiteral("Label25"), QStringLiteral("P. Venta3")), 1, 0);
        f->addWidget(Tpv3_, 1, 1);
        Picture1_->hide();
        grid->addWidget(Picture1_, 0, 5, 4, 1);
    }
}

void ProductCard::buildMenu()
{
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("menuBar"));
    layout()->setMenuBar(menuBar_);
    QMenu* opc1 = menuBar_->addMenu(QStringLiteral("Opciones"));
    opc1->setObjectName(QStringLiteral("opc1"));
    auto entry = [this, opc1](const QString& name, const QString& caption, std::function<void()> handler) {
        addMenuEntry(opc1, name, caption, std::move(handler));
    };
    // The table's name travels in g.tabla_edicion, so it is set before the window is shown.
    auto editList = [](const QString& table) {
        g.tabla_edicion = table;
        Forms::show(Win::frm_usuarios3, true);
    };
    entry(QStringLiteral("ver1"), QStringLiteral("ver opciones"), [this] { Frame1_->show(); });
    // Uses Frame2_ without a test, so a variant with a menu must also have the brand panel.
    // Opening the panel has an effect on saving: while it is visible its two boxes can replace the
    // brand taken from Text9. The focus goes to the list only where the list is shown.
    entry(QStringLiteral("marc22"), v_.marc22Caption, [this] {
        Frame2_->show();
        fillBrandLists();
        if (!v_.brandListsHidden) Combo4_->setFocus();
    });
    entry(QStringLiteral("edimar2"), QStringLiteral("editar marcas"),
          [editList] { editList(QStringLiteral("marcas")); });
    entry(QStringLiteral("edtmo2"), QStringLiteral("editar modelos"),
          [editList] { editList(QStringLiteral("modelos")); });
    // The entries below are for the hotel's card.
    if (!v_.hotelMenus) return;
    // Picture1_ exists only with extraPrices, so a variant with hotelMenus needs that option too.
    entry(QStringLiteral("definirmas"), QStringLiteral("definir precios de venta"), [this] {
        Picture1_->show();
        showMaximized();
    });
    // The word is saved as the product's marca through Text9, unless the brand panel is open or a
    // hotel use was picked: the panel's box is then saved in its place.
    entry(QStringLiteral("parares"), QStringLiteral("Para restaurante"), [this] {
        Label4_->setText(QStringLiteral("tipo"));
        Text9_->setText(QStringLiteral("RESTAURANT"));
        Label4_->show();
        Text9_->show();
    });
    // Reveals the box saved as mostrar, with the note that explains its values 2 and 3.
    entry(QStringLiteral("decla"), QStringLiteral("declarar producto compuesto/insumo"), [this] {
        Text5_->show();
        Label17_->show();
    });
    entry(QStringLiteral("deflos"), QStringLiteral("definir los compuestos"),
          [editList] { editList(QStringLiteral("compuestos")); });
    entry(QStringLiteral("crearest"), QStringLiteral("Crear este rpoducto en otro local"),
          [this] { Command4_Click(); });
}

// Has to run before openFor: readOpener decides between a new and a stored product by the mode
// that is put in Text1 here.
void ProductCard::Form_Load()
{
    centerOnScreen();
    // The hidden controls keep their values and are still saved, such as the "1" that Text5 starts
    // with.
    if (v_.hidesByInstallation && Val(g.tipo_instalacion) > 0)
        for (QWidget* w : {static_cast<QWidget*>(Text5_), static_cast<QWidget*>(Check2_),
                           static_cast<QWidget*>(Label14_), static_cast<QWidget*>(Label2_0_)})
            w->hide();
    // A shop opens the hotel's card too: the hotel's use of a product is not asked there.
    if (cboUso_ && Val(g.tipo_instalacion) > 0)
        for (QWidget* w : {static_cast<QWidget*>(cboUso_), control<QWidget>(QStringLiteral("Label26"))})
            if (w) w->hide();
    // The card keeps its own copy of the mode, so a later change of the global does not turn a new
    // product into a modification.
    Text1_->setText(g.modo_edicion);
    // Wherever loose units are sold the card shows their price, right after the sale
    // price, so that a unit is never sold at the package's price.
    if (v_.pricesFollow && !v_.unitPriceShown && Products::looseUnitsSold(g.tipo_instalacion, g.modo_series)) {
        for (QWidget* w : {static_cast<QWidget*>(Text4_), control<QWidget>(QStringLiteral("Label9"))}) w->show();
        // Showing the box is not enough, because the model's row for Text8 leads past it to
        // Text12. Both keys are redirected, in this card's own copy of the table.
        for (FieldMove& m : moves_)
            if (qstrcmp(m.field, "Text8") == 0) m.enter = m.down = "Text4";
    }
    try {
        if (v_.hotelMenus) {
            // Store codes reading as 0 are not stores a product is kept in.
            for (const Products::Store& s : Products::stores(Db::get(QStringLiteral("daz"))))
                if (Val(s.cod_local) != 0) cboLocal_->addItem(s.local, s.cod_local);
            // Preselects the first store that is not this installation's own, since the button is
            // for creating the product elsewhere. When there is none, the selection stays as
            // filling the list left it.
            for (int i = 0; i < cboLocal_->count(); ++i)
                if (cboLocal_->itemData(i).toString() != g.cod_local_predefinido) {
                    cboLocal_->setCurrentIndex(i);
                    break;
                }
        }
        if (v_.loadsBrandsAtOpening) fillBrandLists();
    } catch (const DbError& e) {
        // A failed read does not close the card: it stays with what was filled in so far.
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(kBadOperation);
    }
}

// The browser is kept even where the variant does not read it here, because a save may still
// refresh it. It can be gone by the time it is needed, so each use asks opener_ again and tests
// the answer.
void ProductCard::openFor(CatalogueBrowser* opener)
{
    opener_.set(opener);
    if (!v_.readsOpener) return;
    try {
        readOpener();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(kBadOperation);
    }
}

QString ProductCard::modeText() const { return Text1_->text(); }

// Takes the currencies, the formula, the group and the sub-group from the browser, then acts on
// the mode: 5 proposes a code for a new product, 6 loads the selected one. Any other mode leaves
// the boxes at their starting texts. Without a browser the labels and the group stay as they are.
void ProductCard::readOpener()
{
    if (CatalogueBrowser* browser = opener_.get()) {
        const SubcategoryChoice sub = browser->currentSubcategory();
        Label11_->setText(sub.moneda_compra);
        Label12_->setText(sub.moneda_venta);
        lfor1_->setText(sub.con_formula);
        lfor2_->setText(sub.formula);
        grupo_ = browser->currentCategory();
        subgrupo_ = sub.subgrupo;
    }
    // Comes after the group and sub-group are known, and before a sale price can be typed: the
    // unit price is worked out from this number.
    readUnitsPerPackage();
    if (v_.hasIqpf && grupo_ == QLatin1String("INSUMOS")) {
        Option3_->show();
        Option4_->show();
    }
    const int mode = int(Val(modeText()));
    if (mode == 5) {
        Text3_->setText(ProductCodes::propose(Db::get(QStringLiteral("daz")), ProductCodes::schemeOf(g.esquema_codigo),
                                              grupo_, subgrupo_));
        Text3_->setCursorPosition(Text3_->text().size());
    } else if (mode == 6) {
        loadProduct();
    }
}

// Fills the card from the browser's current product. If the product is not found it returns before
// openedCode_ is set, and Command1_Click refuses to update while that code is empty.
void ProductCard::loadProduct()
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    CatalogueBrowser* browser = opener_.get();
    const auto p = browser ? Products::find(db, browser->currentProductCode()) : std::nullopt;
    if (!p) {
        msgbox(kBadOperation);
        return;
    }
    // A product is changed where it is filed, whatever the browser lists at the moment
    // (all the products, or another category's).
    grupo_ = p->grupo;
    subgrupo_ = p->subgrupo;
    // Read again because the product's own group can differ from the browser's, and the unit price
    // below depends on it.
    readUnitsPerPackage();
    Text3_->setText(p->id_articulo);
    Text6_->setText(p->articulo);
    Text7_->setText(p->PC);
    // Must come before Text4 is filled: where prices follow, this text makes textChanged write a
    // proposed unit price, which the product's own then replaces. The other way round the proposal
    // would win.
    Text8_->setText(p->PV);
    if (v_.extraPrices) {
        Tpv2_->setText(p->PV1);
        Tpv3_->setText(p->PV2);
    }
    // A unit price never set, or the package's price copied into it, shows what one unit
    // sells at.
    Text4_->setText(Products::priceText(Products::looseUnitPrice(Val(p->PV), Val(p->PV_unidad), unitsPerPackage_)));
    Text11_->setText(p->stock_min);
    // An empty description leaves the blank the box starts with, and an empty marca below leaves
    // Text9 as it was.
    if (!p->descripcion.isEmpty()) Text13_->setText(p->descripcion);
    Text5_->setText(p->mostrar);
    if (!p->marca.isEmpty()) Text9_->setText(p->marca);
    Check2_->setChecked(p->igv != 0);
    // With hotelFlags, setting Tmarca also rewrites Text9 whenever the text changes, and both
    // texts move the list of uses to the matching choice.
    if (v_.loadsBrandModel) {
        Tmarca_->setText(p->marca);
        Tmodelo_->setText(p->modelo);
    }
    // The code is the key of the product and of every stock row of it: it is shown,
    // not changed here.
    openedCode_ = p->id_articulo;
    // Still takes the focus, so the moves through the boxes work as for a new product. The update
    // goes by openedCode_, not by this text.
    Text3_->setReadOnly(true);
    if (v_.hasIqpf) {
        // Both are set because IQPF starts checked: a product stored without a mark has to end
        // with neither.
        Option3_->setChecked(p->observacion == QLatin1String("IQPF"));
        Option4_->setChecked(p->observacion == QLatin1String("NO IQPF"));
    }
    const auto row = Products::firstStockRow(db, p->id_articulo);
    if (!row) {
        msgbox(kBadOperation);
        return;
    }
    Text12_->setText(row->stock_actual);
    // The count as loaded is what Command1_Click compares with, to tell a correction by the user
    // from a number merely shown. The row's id below tells the update which stock row to write.
    openedStock_ = row->stock_actual;
    stockRowId_ = row->id_almacen;
}

// Refills both lists from the database. It runs when the panel is opened from the menu, when
// Ctintas changes and, in some variants, at opening.
void ProductCard::fillBrandLists()
{
    if (!Frame2_) return;
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const QStringList lists[] = {Products::brands(db), Products::models(db)};
    QComboBox* combos[] = {Combo4_, Combo3_};
    for (int i = 0; i < 2; ++i) {
        if (lists[i].isEmpty()) continue;  // an empty table leaves the list as it was
        combos[i]->clear();
        combos[i]->addItems(lists[i]);
        // Filling the list selects its first item; this undoes it, so that no brand or model looks
        // chosen.
        combos[i]->setCurrentIndex(-1);
    }
}

// Tells which group and sub-group a save or a copy goes to. The sources, in order, are the card's
// own boxes, the stored filing of a product being modified, and the browser's present position.
void ProductCard::currentSelection(QString& grupo, QString& subgrupo) const
{
    if (v_.ownCategoryBoxes) {
        grupo = Text5_->text();
        subgrupo = Text9_->text();
        return;
    }
    // These stand when the browser has been closed since: the place read at opening is still valid
    // for the save.
    grupo = grupo_;
    subgrupo = subgrupo_;
    // A new product goes where the browser that opened the card stands now; a modified
    // one stays where it is filed.
    if (int(Val(modeText())) == 6) return;
    if (CatalogueBrowser* browser = opener_.get()) {
        grupo = browser->currentCategory();
        subgrupo = browser->currentSubcategory().subgrupo;
    }
}

// Gathers the boxes for both the insert and the update, hidden ones included. Later steps may
// replace earlier ones: marca comes from Text9 first and then, under the condition below, from the
// brand panel.
Products::ProductFields ProductCard::fieldsToSave(bool newMode) const
{
    Products::ProductFields f;
    f.id_articulo = Text3_->text();
    f.articulo = Text6_->text();
    f.PC = Text7_->text();
    f.PV = Text8_->text();
    f.PV_unidad = Text4_->text();
    f.stock_min = Text11_->text();
    f.stockMinAsValue = newMode && v_.stockMinAsValueWhenNew;
    f.descripcion = Text13_->text();
    // In this variant Text12 is the maximum stock and not a count, which is why Command1_Click
    // opens the product with a stock of 0 there.
    if (v_.writesStockMax) f.stock_max = Text12_->text();
    if (v_.writesMostrarMarcaIgv) {
        f.mostrar = Text5_->text();
        f.marca = Text9_->text();
        f.igv = Check2_->isChecked() ? 1 : 0;
    }
    // The panel counts when it is open or a hotel use was picked, and for a modified product only
    // in variants with brandBothModes. isVisibleTo(this) asks about the panel itself, so the
    // answer does not depend on the card being on screen.
    if (Frame2_ && (Frame2_->isVisibleTo(this) || usePicked_) && (newMode || v_.brandBothModes)) {
        f.marca = Tmarca_->text();
        f.modelo = Tmodelo_->text();
    }
    currentSelection(f.grupo, f.subgrupo);
    // With neither button checked, observacion is left unset.
    if (v_.hasIqpf) {
        if (Option3_->isChecked()) f.observacion = QStringLiteral("IQPF");
        if (Option4_->isChecked()) f.observacion = QStringLiteral("NO IQPF");
    }
    if (v_.extraPrices) {
        f.PV1 = Tpv2_->text();
        f.PV2 = Tpv3_->text();
    }
    return f;
}

// Mode 5 inserts, mode 6 updates and any other mode writes nothing; a card with newOnly does not
// update either. The messages are shown on success as well as on refusal, and a refusal leaves the
// card open with what was typed.
void ProductCard::Command1_Click()
{
    // A save reached by its access key straight from a field runs that field's
    // leaving rules first, as a click does.
    if (auto* field = qobject_cast<QLineEdit*>(focusWidget()); field && field->parent() == this) fieldLeft(field);
    // Other windows share this global and may have changed it since the card opened, so the card's
    // own mode is put back before the save.
    g.modo_edicion = modeText();
    const int mode = int(Val(modeText()));
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Outcome out;
    bool wrote = false;
    if (mode == 5) {
        // The counter moves on only when codes come from the running scheme and the variant allows
        // it.
        const bool counts =
            v_.advancesCounter && ProductCodes::schemeOf(g.esquema_codigo) == ProductCodes::Scheme::Running;
        // An empty box opens the product with no stock; anything else must read as a count.
        const std::optional<double> opening = v_.writesStockMax || Text12_->text().trimmed().isEmpty()
                                                  ? std::optional<double>(0.0)
                                                  : Catalogue::stockCount(Text12_->text());
        // A count that cannot be read ends here as a refusal, before anything is inserted.
        out = opening ? Products::insertProduct(db, fieldsToSave(true), *opening, g.cod_local_predefinido, counts,
                                                v_.refusal)
                      : Outcome::refused(Catalogue::msgStockNotNumber());
        wrote = true;
    } else if (mode == 6 && !v_.newOnly) {
        // The stock is written only when the user changed the count shown: otherwise
        // what other PCs sold or corrected since the card opened stays.
        std::optional<Products::StockEdit> stock;
        std::optional<double> typed;
        // Compared as text first, so an untouched box is never read as a number: whatever was
        // stored cannot cause a refusal.
        const bool changed = Text12_->text().trimmed() != openedStock_.trimmed();
        if (changed) typed = Catalogue::stockCount(Text12_->text());
        // A second test by value: "5" retyped as "5.0" is another text but the same count, so no
        // correction is recorded under the user's name.
        if (changed && typed && *typed != Val(openedStock_))
            stock = Products::StockEdit{*typed, g.nivel_usuario, g.nombre_usuario};
        // The order decides the message: first a card that loaded no product, then an unreadable
        // count, and only then the write.
        out = openedCode_.isEmpty() ? Outcome::refused(v_.refusal)
              : changed && !typed   ? Outcome::refused(Catalogue::msgStockNotNumber())
                                    : Products::updateProduct(db, openedCode_, stockRowId_, fieldsToSave(false), stock);
        wrote = true;
    }
    for (const QString& text : out.texts()) msgbox(text);
    if (!out.ok) return;
    // A card kept open edits the same rows again: the count just saved is what it shows now.
    if (mode == 6) openedStock_ = Text12_->text();
    // The refresh comes before afterSave, which may unload this card.
    if (wrote && v_.refreshesOpener)
        if (CatalogueBrowser* browser = opener_.get()) browser->refreshProducts();
    afterSave();
}

// Closes the card, or prepares it for the next product when Check1 is checked.
void ProductCard::afterSave()
{
    // The product list is shown before the picker and the card are unloaded. This comes first and
    // returns, so such a variant does not reach the boxes below that it lacks.
    if (v_.closesPicker) {
        Forms::show(Win::frmlistado);
        Forms::unload(Win::frm_kardex2);
        Unload();
        return;
    }
    if (!Check1_->isChecked()) {
        Unload();
        return;
    }
    msgbox(Products::msgSaved());
    // A new product needs another code, proposed for where the browser stands now and after the
    // insert, so that the code just used is taken into account.
    if (int(Val(modeText())) == 5) {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        QString grupo;
        QString subgrupo;
        currentSelection(grupo, subgrupo);
        Text3_->setText(ProductCodes::propose(db, ProductCodes::schemeOf(g.esquema_codigo), grupo, subgrupo));
        // A start typed in top1 takes the place of the proposal.
        if (!top1_->text().isEmpty()) Text3_->setText(top1_->text());
    }
    // The next name begins with the text of top2, or empty when there is none; fieldEntered then
    // sets the cursor to suit.
    Text6_->setText(top2_->text());
    if (v_.clearsBrandAfterSave) {
        Tmarca_->clear();
        Tmodelo_->clear();
    }
    Text3_->setCursorPosition(Text3_->text().size());
    Text3_->setFocus();
}

// The panel's button saves the whole product through the same handler as "Aceptar", not just the
// brand and model.
void ProductCard::Command3_Click()
{
    runHandler(QStringLiteral("Command1"));
    // The save may have unloaded the card, so that is asked before touching the panel.
    if (isLoaded()) Frame2_->hide();
}

// Creates the product shown in the chosen store, under its code, with the count in Text12 as the
// stock there; an empty box means 0. The card stays open afterwards.
void ProductCard::Command4_Click()
{
    QString grupo;
    QString subgrupo;
    currentSelection(grupo, subgrupo);
    // Empty when the list has no store, since the code is kept as the item's data; the copy is
    // then refused below.
    const QString store = cboLocal_->currentData().toString();
    const std::optional<double> stock = Text12_->text().trimmed().isEmpty() ? std::optional<double>(0.0)
                                                                           : Catalogue::stockCount(Text12_->text());
    const Outcome out =
        store.isEmpty() ? Outcome::refused(QStringLiteral("ELIJA EL LOCAL"))
        : !stock        ? Outcome::refused(Catalogue::msgStockNotNumber())
                        : Products::copyToStore(Db::get(QStringLiteral("daz")), Text3_->text(), store, *stock, grupo,
                                                subgrupo);
    for (const QString& text : out.texts()) msgbox(text);
    if (out.ok)
        if (CatalogueBrowser* browser = opener_.get()) browser->refreshProducts();
}

// Adds to the box instead of replacing, with a blank after each word: "BASA" and then "REY" give
// "BASA REY ". The focus goes on to the model.
void ProductCard::Combo4_Enter()
{
    Tmarca_->setText(Tmarca_->text() + Combo4_->currentText() + u' ');
    Combo3_->setFocus();
}

// Leaves the focus where it is, so further models can be added one after another.
void ProductCard::Combo3_Enter() { Tmodelo_->setText(Tmodelo_->text() + Combo3_->currentText() + u' '); }

// Handles the brand panel first, then Enter in its two lists, then the ordinary boxes. Returning
// true keeps the event from its control; false lets the control handle it too.
bool ProductCard::eventFilter(QObject* watched, QEvent* event)
{
    if (Frame2_ && watched == Frame2_) {
        if (event->type() == QEvent::MouseButtonDblClick) Frame2_->hide();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Combo4_ && watched == Combo4_->lineEdit() && isEnter(key)) {
            Forms::guard([this] { Combo4_Enter(); });
            return true;
        }
        if (Combo3_ && watched == Combo3_->lineEdit() && isEnter(key)) {
            Forms::guard([this] { Combo3_Enter(); });
            return true;
        }
    }
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The text boxes inside the lists have no moves or leaving rules, so their other events go to
    // the base class. Testing Combo4_ covers Combo3_ as well, because the two are made together.
    if (!field || (Combo4_ && (field == Combo4_->lineEdit() || field == Combo3_->lineEdit())))
        return Form::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key)) {
                Forms::guard([this, field] { enterMove(field); });
                // Consumed, so the same Enter does not reach the box as well.
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                const bool up = key->key() == Qt::Key_Up;
                Forms::guard([this, field, up] { arrowMove(field, up); });
                return true;
            }
            return false;
        }
        case QEvent::FocusIn:
            // The field's own handling first (a Tab selects everything), then the card's rule.
            static_cast<QObject*>(field)->event(event);
            fieldEntered(field);
            // The box has already had this event. Returning false would deliver it a second time
            // and could undo the selection just made.
            return true;
        // The rule runs before the box's own handling, and false lets that handling follow.
        case QEvent::FocusOut:
            Forms::guard([this, field] { fieldLeft(field); });
            return false;
        default:
            return false;
    }
}

// Finds where a key leads, passing over hidden boxes by going on in the same direction from them.
// With Text4 hidden, Up from Text12 finds Text4 first, takes that row's own Up and ends at Text8.
// Null means the focus stays.
QWidget* ProductCard::moveTarget(const QString& from, int key) const
{
    QString name = from;
    // The limit ends the search when hidden boxes lead to one another in a circle.
    for (size_t hops = 0; hops <= moves_.size(); ++hops) {
        const FieldMove* m = nullptr;
        for (const FieldMove& own : moves_)
            if (name == QLatin1String(own.field)) m = &own;
        if (!m) return nullptr;
        const char* next = key == Qt::Key_Return ? m->enter : key == Qt::Key_Up ? m->up : m->down;
        name = QString::fromLatin1(next);
        // An action is not a box to focus, so the search ends here; enterMove deals with actions
        // before it calls this.
        if (name.isEmpty() || name.startsWith(u'@')) return nullptr;
        auto* w = findChild<QWidget*>(name);
        if (!w) return nullptr;
        // Asks whether the box is hidden within the card, which has an answer even before the card
        // is on screen.
        if (w->isVisibleTo(this)) return w;
    }
    return nullptr;
}

// Carries out the actions of the move table and leaves plain names to moveTarget.
void ProductCard::enterMove(QLineEdit* field)
{
    const QString name = field->objectName();
    for (const FieldMove& m : moves_) {
        if (name != QLatin1String(m.field)) continue;
        const QString special = QString::fromLatin1(m.enter);
        if (special == QLatin1String("@Command3")) {
            runHandler(QStringLiteral("Command3"));
            return;
        }
        // Opens the brand panel only with Ctintas checked and a panel to open. Otherwise it falls
        // through to the next test, which sends the focus to "Aceptar".
        if (special == QLatin1String("@brandOrAccept") && Ctintas_->checkState() != Qt::Unchecked && Frame2_) {
            Frame2_->show();
            Combo4_->setFocus();
            return;
        }
        // Moves the focus and does not save, so that saving takes a second Enter.
        if (special.startsWith(u'@')) {
            Command1_->setFocus();
            return;
        }
    }
    if (QWidget* target = moveTarget(name, Qt::Key_Return)) target->setFocus();
}

void ProductCard::arrowMove(QLineEdit* field, bool up)
{
    if (QWidget* target = moveTarget(field->objectName(), up ? Qt::Key_Up : Qt::Key_Down)) target->setFocus();
}

// Runs when a box takes the focus. It notes the cost, so that fieldLeft can tell whether it was
// changed, and selects the text that typing should replace.
void ProductCard::fieldEntered(QLineEdit* field)
{
    if (field == Text7_) costAtEntry_ = Text7_->text();
    const bool selectsAll = field == Text7_ || field == Text8_ || field == Text4_ || field == Text12_ ||
                            field == Text11_ || (field == Text6_ && !v_.namePrefixRule);
    if (selectsAll) {
        field->selectAll();
    } else if (field == Text6_) {
        // With a start text in top2 the cursor goes to the end, so that typing continues the name.
        // Selecting it would make the first key erase that start. top2 exists only with the menu,
        // so namePrefixRule needs it too.
        if (top2_->text().isEmpty()) {
            field->selectAll();
        } else {
            field->deselect();
            field->setCursorPosition(field->text().size());
        }
    }
}

// Puts the substitute text in an emptied box and proposes a sale price after a new cost. It runs
// when the focus leaves and also at the start of a save, so it can run twice for one change.
void ProductCard::fieldLeft(QLineEdit* field)
{
    // Measured before the empty box is filled below, so clearing the cost counts as a change.
    const bool changed = field == Text7_ && field->text() != costAtEntry_;
    if (field->text().isEmpty()) {
        QString fallback;
        if (field == Text7_ || field == Text8_) fallback = v_.emptyPrice;
        if (field == Text4_ || field == Text11_) fallback = QStringLiteral("0");
        if (field == Text12_) fallback = QStringLiteral("1");
        if (field == Text13_) fallback = QStringLiteral(" ");
        if (!fallback.isEmpty()) field->setText(fallback);
    }
    if (field != Text7_) return;
    // The cost is noted again so that a second call without a new change proposes nothing and
    // leaves a sale price corrected by hand alone.
    costAtEntry_ = Text7_->text();
    if (changed && v_.pricesFollow) proposeSalePrice();
}

// Has to be called again whenever grupo_ or subgrupo_ changes. The number is kept because
// proposedUnitPrice needs it at each change of the sale price, and this way does so without a
// query.
void ProductCard::readUnitsPerPackage()
{
    unitsPerPackage_ = Products::unitsPerPackage(Db::get(QStringLiteral("daz")), grupo_, subgrupo_);
}

// Works out the price of a loose unit from the package's price. When the units per package are
// unknown the text comes back as typed.
QString ProductCard::proposedUnitPrice(const QString& salePrice) const
{
    // Nothing typed yet proposes nothing; a package of one unit sells it at its price.
    if (salePrice.trimmed().isEmpty() || !unitsPerPackage_ || *unitsPerPackage_ <= 1) return salePrice;
    // The 0 stands for no unit price of its own, where loadProduct passes the stored one.
    return Products::priceText(Products::looseUnitPrice(Val(salePrice), 0, unitsPerPackage_));
}

// Works from the cost in Text7 and the labels that readOpener filled. The currency names are
// compared without regard to case.
void ProductCard::proposeSalePrice()
{
    // Without the day's exchange rate a cost in dollars cannot be priced in soles:
    // the sale price is then left as it is.
    const bool converts =
        Label11_->text().toUpper() == QLatin1String("DOLARES") && Label12_->text().toUpper() == QLatin1String("SOLES");
    // The rate is kept as a Single: read it as the text it was written as (3.45, not
    // 3.4500000476...).
    const double rate = Val(singleText(g.tipo_cambio));
    // Written as a negation so that a rate that is not a number stops here as well as zero or a
    // negative one. With other currency pairs a missing rate does not matter.
    if (converts && !(rate > 0)) return;
    // The formula applies only when lfor1 reads exactly "1"; its value is the number in lfor2.
    const Products::PriceRule rule{Label11_->text(), Label12_->text(), lfor1_->text() == QLatin1String("1"),
                                   Val(lfor2_->text())};
    // When no price comes out, the sale price stays as it is. Setting it renews the unit price
    // too, through the connection made in buildFields.
    if (const auto price = Products::proposedSalePrice(Text7_->text(), rule, rate))
        Text8_->setText(Products::priceText(*price));
}

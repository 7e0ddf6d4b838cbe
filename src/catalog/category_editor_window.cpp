/*
 * Builds the window that adds or modifies a category or a sub-category, and registers it together
 * with the lookup table window. The mode copied from g.modo_edicion into the hidden Text1 steers
 * it: 1 and 2 add and modify a category, 3 and 4 a sub-category. openFor takes the browser that
 * opened the window and loads its current choice into the boxes; Command1_Click turns the boxes
 * into a record, hands it to Categories and, once it is stored, has the browser refresh and
 * closes. Hidden boxes carry what the user does not edit directly, such as the codes as loaded and
 * the unit codes.
 */
#include "catalog/category_editor_window.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "catalog/catalogue_browser.h"
#include "catalog/categories.h"
#include "catalog/hotel_marks.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "values/values.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString kCurrencyTip = QStringLiteral("Para cambiar la moneda en que se está cotizando la factura.");

// Editable, so the user can type something other than the two items; NoInsert only keeps such text
// out of the list. Combo3's text is tested with validCurrency.
QComboBox* makeCurrency(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems({QStringLiteral("Dolares"), QStringLiteral("Soles")});
    c->setCurrentText(QStringLiteral("Soles"));
    c->setToolTip(kCurrencyTip);
    return c;
}

// A box the user reads but does not type into.
QLineEdit* shownOnly(QLineEdit* t)
{
    t->setEnabled(false);
    return t;
}

// An exact match: "soles" or "Soles " is rejected.
bool validCurrency(const QString& text) { return text == QLatin1String("Soles") || text == QLatin1String("Dolares"); }

// Key_Return is the main key and Key_Enter the one on the number pad. The event's type is tested
// first because the cast holds only for key events.
bool isEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Builds all the panels up front and leaves the choice between them to showPanel. Nothing is
// loaded here: the mode is read in Form_Load and openFor, and the record needs the browser that
// openFor brings.
CategoryEditorWindow::CategoryEditorWindow() : Form(Win::frm_alma3a.str())
{
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opc = menuBar->addMenu(QStringLiteral("opciones"));
    opc->setObjectName(QStringLiteral("opc"));
    con_formu = addMenuEntry(opc, QStringLiteral("con_formu"), QStringLiteral("En subgrupos con formula"),
                             [this] { con_formu_Click(); });
    layout->setMenuBar(menuBar);

    // The category panel.
    Frame1 = new QGroupBox(QStringLiteral("grupos"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QGridLayout(Frame1);
    Text3 = named<QLineEdit>(Frame1, QStringLiteral("Text3"));
    Text4 = named<QLineEdit>(Frame1, QStringLiteral("Text4"));
    auto* label9 = named<QLabel>(Frame1, QStringLiteral("Label9"), QStringLiteral("Descripcion"));
    f1->addWidget(named<QLabel>(Frame1, QStringLiteral("Label10"), QStringLiteral("grupo")), 0, 0);
    f1->addWidget(Text3, 0, 1);
    f1->addWidget(label9, 1, 0);
    f1->addWidget(Text4, 1, 1);
    label9->hide();
    // Hidden but still in use: loadChoice fills it and Command1_Click writes it back, so modifying
    // a category keeps its stored description.
    Text4->hide();
    layout->addWidget(Frame1);

    // The sub-category panel.
    Frame2 = new QGroupBox(QStringLiteral("subgrupos"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QGridLayout(Frame2);
    Text6 = shownOnly(named<QLineEdit>(Frame2, QStringLiteral("Text6")));
    QPalette menuColour = Text6->palette();
    // A line edit paints its background with Base; giving it the Button colour makes the category
    // look like part of the panel, not a box to fill in.
    menuColour.setColor(QPalette::Base, menuColour.color(QPalette::Button));
    Text6->setPalette(menuColour);
    Text5 = named<QLineEdit>(Frame2, QStringLiteral("Text5"));
    Combo3 = makeCurrency(Frame2, QStringLiteral("Combo3"));
    Combo1 = makeCurrency(Frame2, QStringLiteral("Combo1"));
    Text7 = shownOnly(named<QLineEdit>(Frame2, QStringLiteral("Text7"), QStringLiteral("Unidades")));
    Text8 = named<QLineEdit>(Frame2, QStringLiteral("Text8"), QStringLiteral("01"));
    Text9 = shownOnly(named<QLineEdit>(Frame2, QStringLiteral("Text9"), QStringLiteral("Unidades")));
    Text10 = named<QLineEdit>(Frame2, QStringLiteral("Text10"), QStringLiteral("01"));
    Text11 = named<QLineEdit>(Frame2, QStringLiteral("Text11"));
    // Text8 and Text10 hold the unit codes that are saved, while Text7 and Text9 show their names.
    // Their starting "01" is what a new sub-category is stored with when no unit is chosen.
    Text8->hide();
    Text10->hide();
    // "..." opens the units editor; the tip names the units it lists.
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("..."), [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("..."), [this] { Command3_Click(); });
    Command2->setToolTip(QStringLiteral("Medidas de Compra"));
    Command3->setToolTip(QStringLiteral("Medidas de Venta"));
    for (QPushButton* b : {Command2, Command3}) {
        // As children of Frame2 the two buttons show and hide with the panel.
        b->setParent(Frame2);
        b->setFixedWidth(32);
    }
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label2"), QStringLiteral("grupo")), 0, 0);
    f2->addWidget(Text6, 0, 1);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label1"), QStringLiteral("sub grupo")), 1, 0);
    f2->addWidget(Text5, 1, 1);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label3"), QStringLiteral("Moneda compra")), 2, 0);
    f2->addWidget(Combo3, 2, 1);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label5"), QStringLiteral("Moneda venta")), 3, 0);
    f2->addWidget(Combo1, 3, 1);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label4"), QStringLiteral("Medida compra")), 4, 0);
    f2->addWidget(Text7, 4, 1);
    f2->addWidget(Command2, 4, 2);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label6"), QStringLiteral("Medida venta")), 5, 0);
    f2->addWidget(Text9, 5, 1);
    f2->addWidget(Command3, 5, 2);
    f2->addWidget(named<QLabel>(Frame2, QStringLiteral("Label7"), QStringLiteral("Descripcion")), 6, 0);
    f2->addWidget(Text11, 6, 1, 1, 2);
    labelUso = named<QLabel>(Frame2, QStringLiteral("Label8"), QStringLiteral("Uso en el hotel"));
    cboUso = new QComboBox(Frame2);
    cboUso->setObjectName(QStringLiteral("cboUso"));
    // Item i must stay choice i, since both connections below use the combo's index as an index
    // into subcategoryChoices().
    for (const HotelMarks::Choice& c : HotelMarks::subcategoryChoices()) cboUso->addItem(c.caption);
    cboUso->setToolTip(QStringLiteral("Venta a habitaciones: sus productos se venden a las habitaciones. "
                                      "Roperia: sus productos son los implementos de las habitaciones"));
    // The choice is written into Text11, the description that gets saved; cboUso itself is not
    // read when saving. activated comes only from the user's choice, so the setCurrentIndex in the
    // next connection does not come back here and overwrite a description being typed.
    connect(cboUso, &QComboBox::activated, this, [this](int i) {
        // "Ninguno" takes a mark away and leaves any other description as it is.
        if (i > 0 || HotelMarks::subcategoryChoiceOf(Text11->text()) > 0)
            Text11->setText(HotelMarks::subcategoryChoices().at(i).first);
    });
    // textChanged also fires for setText, so the combo follows a description loaded by loadChoice
    // as well as one typed by hand.
    connect(Text11, &QLineEdit::textChanged, this,
            [this](const QString& text) { cboUso->setCurrentIndex(HotelMarks::subcategoryChoiceOf(text)); });
    f2->addWidget(labelUso, 7, 0);
    f2->addWidget(cboUso, 7, 1, 1, 2);
    labelUso->hide();
    cboUso->hide();
    layout->addWidget(Frame2);

    // The formula panel, hidden until the menu asks for it.
    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* f3 = new QHBoxLayout(Frame3);
    Text12 = named<QLineEdit>(Frame3, QStringLiteral("Text12"), QStringLiteral("10"));
    Text12->setMaximumWidth(60);
    Check1 = new QCheckBox(QStringLiteral("Aceptar fórmula"), Frame3);
    Check1->setObjectName(QStringLiteral("Check1"));
    // Hiding the panel does not give up the formula: Command1_Click looks at Check1 whether Frame3
    // is shown or not.
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("<"), [this] { Frame3->hide(); });
    Command4->setParent(Frame3);
    f3->addWidget(named<QLabel>(Frame3, QStringLiteral("Label1_0"), QStringLiteral("precio de venta =")));
    f3->addWidget(Text12);
    f3->addWidget(named<QLabel>(Frame3, QStringLiteral("Label1_1"), QStringLiteral(" %, del precio de compra")));
    f3->addWidget(Check1);
    f3->addWidget(Command4);
    layout->addWidget(Frame3);
    Frame3->hide();

    auto* buttons = new QHBoxLayout;
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    Command8 = addButton(QStringLiteral("Command8"), QStringLiteral("&Salir"), [this] { Unload(); });
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command8);
    layout->addLayout(buttons);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command8")); }));

    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    tcopia1 = named<QLineEdit>(this, QStringLiteral("tcopia1"));
    tcopia2 = named<QLineEdit>(this, QStringLiteral("tcopia2"));
    for (QLineEdit* t : {Text1, tcopia1, tcopia2}) t->hide();

    // The keys typed in an editable combo go to its inner line edit, so both are watched and Enter
    // is caught in either.
    for (QObject* o :
         std::initializer_list<QObject*>{Text3, Text5, Combo3, Combo3->lineEdit(), Combo1, Combo1->lineEdit()})
        o->installEventFilter(this);
}

// Chooses the panel only. The browser is not known yet, so openFor chooses it again and then loads
// the record.
void CategoryEditorWindow::Form_Load()
{
    centerOnScreen();
    Text1->setText(g.modo_edicion);
    if (modeNumber() == 1 || modeNumber() == 2) showPanel(Frame1);
    if (modeNumber() == 3 || modeNumber() == 4) showPanel(Frame2);
}

// Text that is not a number gives 0, which matches no panel and loads nothing.
int CategoryEditorWindow::modeNumber() const
{
    return isNumeric(Text1->text()) ? static_cast<int>(Val(Text1->text())) : 0;
}

void CategoryEditorWindow::openFor(CatalogueBrowser* opener)
{
    opener_.set(opener);
    // The hotel's catalogue, not a shop's (which opens the same browser), names the uses.
    const bool hotel = opener && opener->browserName() == Win::frm_kardex1b && Val(g.tipo_instalacion) == 0;
    labelUso->setVisible(hotel);
    cboUso->setVisible(hotel);
    Text1->setText(g.modo_edicion);
    if (modeNumber() == 1 || modeNumber() == 2) showPanel(Frame1);
    if (modeNumber() == 3 || modeNumber() == 4) showPanel(Frame2);
    // Mode 1 starts from empty boxes and has nothing to load. Modes 2 to 4 need at least the
    // category chosen in the browser.
    if (modeNumber() < 2 || modeNumber() > 4) return;
    // Stays false when loadChoice throws, so a database failure is written to the log and the user
    // gets the same message as for a record that is not stored.
    bool loaded = false;
    try {
        loaded = loadChoice(modeNumber());
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
    }
    if (!loaded) msgbox(Categories::msgNotFound());
}

void CategoryEditorWindow::showPanel(QGroupBox* panel)
{
    // Captioned as the browser's button that opened it.
    static const char* const captions[] = {"Agregar grupo", "Modificar grupo", "Agregar subgrupo", "Modificar subgrupo"};
    const int mode = modeNumber();
    // Mode 3 takes captions[2], "Agregar subgrupo". The range test keeps the index within the
    // array, and any other mode leaves the title as it was.
    if (mode >= 1 && mode <= 4) setWindowTitle(QString::fromLatin1(captions[mode - 1]));
    Frame1->setVisible(panel == Frame1);
    Frame2->setVisible(panel == Frame2);
    (panel == Frame1 ? Text3 : Text5)->setFocus();
    // The layout gives a hidden panel no room, so the window is fitted again to the one that is
    // shown.
    adjustSize();
}

// Takes only the chosen codes from the browser and reads the rest from the database. False when
// the browser is gone, no category is chosen or the row is not stored; in mode 4 the category box
// may already be filled by then.
bool CategoryEditorWindow::loadChoice(int mode)
{
    CatalogueBrowser* browser = opener_.get();
    if (!browser) return false;
    const QString grupo = browser->currentCategory();
    if (grupo.isEmpty()) return false;
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    if (mode == 2) {
        const auto c = Categories::findCategory(db, grupo);
        if (!c) return false;
        Text3->setText(c->grupo);
        Text4->setText(c->descripcion1);
        // Kept apart from Text3, which the user may change. Loaded as "A" and retyped as "B", the
        // record goes to updateCategory with "A" as the code to find and "B" as the one to write.
        tcopia1->setText(c->grupo);
        return true;
    }
    Text6->setText(grupo);
    // A new sub-category needs only its category; the other boxes keep the values the constructor
    // gave them, such as "Soles" and "01".
    if (mode == 3) return true;
    const auto s = Categories::findSubcategory(db, grupo, browser->currentSubcategory().subgrupo);
    if (!s) return false;
    Text5->setText(s->subgrupo);
    Combo3->setCurrentText(s->moneda_compra);
    Combo1->setCurrentText(s->moneda_venta);
    Text7->setText(s->medida_compra_nombre);
    Text8->setText(s->medida_compra);
    Text9->setText(s->medida_venta_nombre);
    Text10->setText(s->medida_venta);
    Text11->setText(s->descripcion2);
    Check1->setChecked(s->con_formula.isValid() && s->con_formula.toInt() == 1);
    // Without a stored formula the box keeps its own value, "10" in a newly built window. That
    // does no more than offer a percentage, since it is saved only when Check1 is ticked.
    if (s->formula.isValid()) Text12->setText(QString::number(s->formula.toDouble()));
    tcopia2->setText(s->subgrupo);
    return true;
}

// Saves by mode and closes the window only when the record was stored. With a mode outside "1" to
// "4" it closes and writes nothing.
void CategoryEditorWindow::Command1_Click()
{
    const QString mode = Text1->text();
    const bool category = mode == QLatin1String("1") || mode == QLatin1String("2");
    const bool subcategory = mode == QLatin1String("3") || mode == QLatin1String("4");
    if (!category && !subcategory) {
        Unload();
        return;
    }
    // Tested again before storing because the check on leaving Combo3 does not cover every way
    // out: Enter moves the focus by setFocus(), whose reason eventFilter does not act on.
    // Combo3_LostFocus gives the message and returns the focus.
    if (subcategory && !validCurrency(Combo3->currentText())) {
        Combo3_LostFocus();
        return;
    }
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Outcome out;
    if (category) {
        const Categories::Category c{Text3->text(), Text4->text()};
        out = mode == QLatin1String("1") ? Categories::addCategory(db, c)
                                         : Categories::updateCategory(db, tcopia1->text(), c);
    } else {
        Categories::Subcategory s;
        s.grupo = Text6->text();
        s.subgrupo = Text5->text();
        s.moneda_compra = Combo3->currentText();
        s.moneda_venta = Combo1->currentText();
        s.medida_compra = Text8->text();
        s.medida_venta = Text10->text();
        s.descripcion2 = Text11->text();
        // Ticked with "25" in Text12, this gives con_formula 1 and formula 25. Unticked, both stay
        // invalid, and as updateSubcategory writes every column, clearing the box removes a stored
        // formula.
        if (Check1->isChecked()) {
            s.con_formula = 1;
            s.formula = Val(Text12->text());
        }
        // Text6 is disabled and serves as both the old and the new category: this window renames a
        // sub-category within its category but does not move it to another.
        out = mode == QLatin1String("3") ? Categories::addSubcategory(db, s)
                                         : Categories::updateSubcategory(db, Text6->text(), tcopia2->text(), s);
    }
    if (!out) {
        showOutcome(out);  // the window keeps what was typed
        return;
    }
    // The record is already committed here, so a browser that is no longer there only means that
    // no list is refreshed and no confirmation is added.
    if (CatalogueBrowser* browser = opener_.get()) {
        if (category)
            browser->refreshCategories(Text3->text().trimmed());
        else
            browser->refreshSubcategories(Text5->text().trimmed());
        // The hotel's browser confirms an addition.
        if (browser->browserName() == Win::frm_kardex1b && mode == QLatin1String("1"))
            out.notice(QStringLiteral("SE AGREGO UNA CATEGORIA        "));
        if (browser->browserName() == Win::frm_kardex1b && mode == QLatin1String("3"))
            out.notice(QStringLiteral("SE AGREGO UNA SUB CATEGORIA        "));
    }
    // A success closes the window before the notices gathered in out are shown, whereas a refusal
    // is shown above with the window still open.
    Unload();
    showOutcome(out);
}

// mode is a Lookup number as text: "2" for purchase units, "1" for sale units. It overwrites
// g.modo_edicion, which is why this window works from its own copy in Text1; reading the global
// again when saving would take the unit's mode for the editor's.
void CategoryEditorWindow::askForUnit(const QString& mode, const QString& caption)
{
    g.modo_edicion = mode;
    if (!Forms::show(Win::frm_alma3b)) return;
    if (auto* units = Forms::get<LookupTableWindow>(Win::frm_alma3b)) {
        units->setWindowTitle(caption);
        units->setRequester(this);
    }
}

void CategoryEditorWindow::Command2_Click() { askForUnit(QStringLiteral("2"), QStringLiteral("Medidas de Compra")); }
void CategoryEditorWindow::Command3_Click() { askForUnit(QStringLiteral("1"), QStringLiteral("Medidas de Venta")); }

// The code goes into the hidden box that is saved and the name into the one the user reads. Both
// must change together, or the stored unit would differ from the one on screen. Stores and uses
// are ignored.
void CategoryEditorWindow::receiveUnit(Categories::Lookup kind, const QString& code, const QString& name)
{
    if (kind == Categories::Lookup::SaleUnits) {
        Text10->setText(code);
        Text9->setText(name);
    } else if (kind == Categories::Lookup::PurchaseUnits) {
        Text8->setText(code);
        Text7->setText(name);
    }
}

void CategoryEditorWindow::con_formu_Click() { Frame3->show(); }

void CategoryEditorWindow::Combo3_LostFocus()
{
    if (validCurrency(Combo3->currentText())) return;
    msgbox(QStringLiteral("solo puede poner Soles o Dolares"));
    Combo3->setFocus();
}

// Enter leads from Text5 to Combo3, Combo1 and then Command1. In Text3 it saves at once, as that
// is the only box showing in the category panel. Returning true keeps the key from being handled a
// second time by the box.
bool CategoryEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (isEnter(event)) {
        if (watched == Text3)
            runHandler(QStringLiteral("Command1"));
        else if (watched == Text5)
            Combo3->setFocus();
        else if (watched == Combo3 || watched == Combo3->lineEdit())
            Combo1->setFocus();
        else
            Command1->setFocus();
        return true;
    }
    if (event->type() == QEvent::FocusOut && watched == Combo3) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only moves made by the user count. Opening the drop-down list or the message box of
        // Combo3_LostFocus also takes the focus away, but for popup or window reasons; acting on
        // those would check a choice still being made or repeat the message.
        const bool userMoved = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                               reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
        // Leaving for "&Salir" closes without saving, so it is let through.
        if (userMoved && !Command8->hasFocus() && !Combo3->hasFocus()) Forms::guard([this] { Combo3_LostFocus(); });
    }
    // The focus event is passed on even after the check, as the combo needs it for its own
    // handling.
    return Form::eventFilter(watched, event);
}

// The category and sub-category editor, and the units, stores and uses editor.
void registerCatalogueEditors()
{
    Forms::registerForm<CategoryEditorWindow>(Win::frm_alma3a);
    Forms::registerForm<LookupTableWindow>(Win::frm_alma3b);
}

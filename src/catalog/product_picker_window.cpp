/*
 * Shows a product list in which the user searches, picks a row for a purchase window or unpacks a
 * package; one form class serves two variants, the full picker and an earlier one over articulos2.
 * Searches, the first listing and the stock view all fill the list through bind, which shows every
 * column again, so a caller's own widths must be set after it. The state kept between a search and
 * a pick is the stock column, the current row and the globals, among them g.destino_busqueda,
 * which names the receiving window. The registration at the end must have run before a picker can
 * be opened through the form registry or a pick delivered, since it also installs the resolver
 * that finds purchase windows.
 */
#include "catalog/product_picker_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/values.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using ProductPicker::FieldSearch;
using ProductPicker::SearchField;

namespace {

const QString kFieldTip = QStringLiteral("Digite las iniciales o una cadena cualquiera");
const QString kButtonTip = QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado");

// The widths the earlier picker gives its list of articulos2 (twips; 2 hides).
const std::pair<int, int> kEarlierWidths[] = {{1, 2}, {2, 2},  {3, 2500}, {4, 2},  {5, 2},     {6, 1000}, {8, 2},
                                              {9, 2}, {10, 2}, {12, 2},   {13, 2}, {14, 1500}, {15, 1500}};

// The differences between the two pickers are data here, and the form tests these fields instead
// of having a subclass for each. A field not named keeps its default from PickerVariant, and those
// named must follow the order of its declaration. pickButton has to be the object name of a button
// the variant really creates, because Enter and the double click run it by that name.
const PickerVariant kVariants[] = {
    {.name = Win::frm_kardex2,
     .title = QStringLiteral("Consulta de Productos"),
     .levelWithoutPick = 3,
     .targetOf = ProductPicker::targetOf},
    {.name = Win::frm_kardex2a,
     .title = QStringLiteral("Mantenimiento"),
     .widthTwips = 9660,
     .heightTwips = 6975,
     .mainSearch = false,
     .fieldSearchShown = true,
     .doubleClickPicks = false,
     .targetOf = ProductPicker::earlierTargetOf,
     .pickButton = QStringLiteral("Command1_0")},
};

}  // namespace

// The controls are created first and laid out afterwards, so the two build functions must run
// before the layout code that uses their members. The members made by buildMainSearch exist only
// in a variant with mainSearch, and code shared by both variants has to test that flag before
// using them.
ProductPickerForm::ProductPickerForm(const PickerVariant& variant) : Form(variant.name.str()), variant_(variant)
{
    setWindowTitle(variant.title);
    // Fifteen twips make a pixel: the earlier picker's 9660 by 6975 becomes 644 by 465.
    resize(variant.widthTwips / 15, variant.heightTwips / 15);
    auto* layout = new QVBoxLayout(this);

    Data7 = new DataSource(this);
    Data7->setObjectName(QStringLiteral("Data7"));
    Data7->setDatabase(QStringLiteral("daz"));
    MSFlexGrid3 = new QTableView(this);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid3->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid3->verticalHeader()->hide();
    // Lowers the header's own minimum, which would otherwise widen very narrow columns.
    MSFlexGrid3->horizontalHeader()->setMinimumSectionSize(1);
    Data7->attach(MSFlexGrid3);
    // The list offers a choice: it reads a page of its rows at a time as it scrolls.
    Data7->readByPages(MSFlexGrid3);
    MSFlexGrid3->installEventFilter(this);
    // In the earlier picker a double click does not pick. It brings out columns 1, 2, 4 and 5,
    // which kEarlierWidths hides, at 100 pixels each, and the next bind hides them again.
    connect(MSFlexGrid3, &QTableView::doubleClicked, this, Forms::guarded([this] {
                if (variant_.doubleClickPicks) {
                    pressPick();
                } else {
                    for (int col : {1, 2, 4, 5}) setListWidth(col, 1500);
                }
            }));

    if (variant.mainSearch) buildMainSearch();
    buildFieldSearch();
    if (variant.mainSearch) {
        layout->setMenuBar(menuBar);
        auto* top = new QHBoxLayout;
        top->addWidget(Label53);
        top->addWidget(txtbusqueda, 1);
        top->addWidget(cmdbuscar);
        top->addWidget(Frame13);
        layout->addLayout(top);
    }
    auto* fields = new QGridLayout;
    fields->addWidget(Label9, 0, 0, 2, 1);
    // Must stand in the order of fieldBoxes_, since the loop pairs the two by index to put each
    // button above its box. The numbers in the names do not match: Text1 belongs to Command6.
    QPushButton* fieldButtons[] = {
        control<QPushButton>(QStringLiteral("Command6")), control<QPushButton>(QStringLiteral("Command2")),
        control<QPushButton>(QStringLiteral("Command3")), control<QPushButton>(QStringLiteral("Command4")),
        control<QPushButton>(QStringLiteral("Command5"))};
    for (int i = 0; i < fieldBoxes_.size(); ++i) {
        fields->addWidget(fieldButtons[i], 0, i + 1);
        fields->addWidget(fieldBoxes_[i], 1, i + 1);
    }
    auto* fieldPanel = new QWidget(this);
    fieldPanel->setObjectName(QStringLiteral("fieldPanel"));
    fieldPanel->setLayout(fields);
    // The panel is built in both variants and only hidden where it is not wanted, so its boxes and
    // buttons exist either way.
    fieldPanel->setVisible(variant.fieldSearchShown);
    if (variant.mainSearch) layout->addWidget(fieldPanel);
    layout->addWidget(MSFlexGrid3, 1);
    if (!variant.mainSearch) layout->addWidget(fieldPanel);

    auto* bottom = new QHBoxLayout;
    Command1_3 = addButton(QStringLiteral("Command1_3"), QStringLiteral("&Salir"), [this] { Unload(); });
    if (variant.mainSearch) {
        bottom->addWidget(Command7);
        bottom->addWidget(Check2);
        bottom->addWidget(Check3);
        bottom->addStretch();
        bottom->addWidget(Command12);
        bottom->addWidget(Frame1);
        bottom->addWidget(Command9);
    } else {
        // The earlier variant's pickButton refers to this name, so renaming the button would cut
        // Enter off from the pick.
        Command1_0 = addButton(QStringLiteral("Command1_0"), QStringLiteral("Venta"), [this] { pickCurrent(); });
        Command1_1 = addButton(QStringLiteral("Command1_1"), QStringLiteral("Otros movimientos"), [] {});
        Command1_1->setEnabled(false);
        bottom->addWidget(Command1_0);
        bottom->addWidget(Command1_1);
        bottom->addStretch();
    }
    bottom->addWidget(Command1_3);
    layout->addLayout(bottom);
}

void ProductPickerForm::buildMainSearch()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opciones = menuBar->addMenu(QStringLiteral("opciones"));
    opciones->setObjectName(QStringLiteral("opciones"));
    stockunidades = addMenuEntry(opciones, QStringLiteral("stockunidades"),
                                 QStringLiteral("ver stock actual de unidades"), [this] { stockunidades_Click(); });
    moss = addMenuEntry(opciones, QStringLiteral("moss"), QStringLiteral("mostrar subgrupo"), [this] { moss_Click(); });

    Label53 = new QLabel(QStringLiteral("Ingrese nombre del Producto :"), this);
    Label53->setObjectName(QStringLiteral("Label53"));
    txtbusqueda = named<QLineEdit>(this, QStringLiteral("txtbusqueda"));
    // Enter runs the button's handler and then moves to the list, where a second Enter picks the
    // row the search made current.
    connect(txtbusqueda, &QLineEdit::returnPressed, this, Forms::guarded([this] {
                runHandler(QStringLiteral("cmdbuscar"));
                MSFlexGrid3->setFocus();
            }));
    cmdbuscar = addButton(QStringLiteral("cmdbuscar"), QStringLiteral("Buscar"), [this] { cmdbuscar_Click(); });
    Frame13 = new QGroupBox(this);
    Frame13->setObjectName(QStringLiteral("Frame13"));
    auto* options = new QHBoxLayout(Frame13);
    // Radio buttons exclude each other within one parent. Having their own frame keeps these two
    // apart from Option1 and Option2, which sit in Frame1.
    OptNom = new QRadioButton(QStringLiteral("Busq por Nombre"), Frame13);
    OptNom->setObjectName(QStringLiteral("OptNom"));
    OptNom->setChecked(true);
    Optcod = new QRadioButton(QStringLiteral("Busq por Codigo"), Frame13);
    Optcod->setObjectName(QStringLiteral("Optcod"));
    options->addWidget(OptNom);
    options->addWidget(Optcod);

    Command7 = addButton(QStringLiteral("Command7"), QStringLiteral("&Aceptar"), [this] { pickCurrent(); });
    Check2 = new QCheckBox(QStringLiteral("No cerrar la ventana, hasta terminar compras."), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3 = new QCheckBox(QStringLiteral("Buscar todo"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Command12 =
        addButton(QStringLiteral("Command12"), QStringLiteral("&Nuevo produc"), [] { Forms::show(Win::frm_kardex1); });
    Forms::markPending(Command12, Win::frm_kardex1, QStringLiteral("el mantenimiento de articulos"));

    // Kept in the window but never shown: the unpacking panel with the unit of the
    // pick, and the stock view of the current product.
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* unpack = new QHBoxLayout(Frame1);
    Command11 = addButton(QStringLiteral("Command11"), QStringLiteral("&Desempacar"), [this] { Command11_Click(); });
    Command11->setParent(Frame1);
    Option1 = new QRadioButton(QStringLiteral("Unidades de medida"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    // Since the frame stays hidden, this default decides: pickCurrent makes a package pick unless
    // code checks Option2.
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Unidades"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    unpack->addWidget(Command11);
    unpack->addWidget(Option1);
    unpack->addWidget(Option2);
    Frame1->hide();
    Command9 = addButton(QStringLiteral("Command9"), QStringLiteral("Ver &S&tock"), [this] { Command9_Click(); });
    Command9->hide();
}

void ProductPickerForm::buildFieldSearch()
{
    Label9 = new QLabel(QStringLiteral("Buscar por :"), this);
    Label9->setObjectName(QStringLiteral("Label9"));
    struct FieldControl {
        const char* box;
        const char* button;
        const char* caption;
        std::optional<FieldSearch> field;  // none: the description search
    };
    // One row makes one box with its button, and the order matters: the Text members below and the
    // constructor's grid both take the boxes by index.
    const FieldControl controls[] = {
        {"Text1", "Command6", "Código", FieldSearch::Code},
        {"Text2", "Command2", "Artículo", FieldSearch::Articulo},
        {"Text3", "Command3", "Descripcion", std::nullopt},
        {"Text4", "Command4", variant_.mainSearch ? "Subgrupo" : "subgrupo", FieldSearch::Subgrupo},
        {"Text5", "Command5", variant_.mainSearch ? "Grupo" : "grupo", FieldSearch::Grupo}};
    for (const FieldControl& c : controls) {
        QLineEdit* box = named<QLineEdit>(this, QString::fromLatin1(c.box));
        box->setToolTip(kFieldTip);
        fieldBoxes_.append(box);
        const QString button = QString::fromLatin1(c.button);
        // The row is captured by copy because the table is local and gone by the time the button
        // is pressed. Its char pointers stay valid, as they point to literals.
        QPushButton* b = addButton(button, QString::fromUtf8(c.caption), [this, c, box] { fieldSearch(c.field, box); });
        b->setToolTip(kButtonTip);
        connect(box, &QLineEdit::returnPressed, this, Forms::guarded([this, button] { runHandler(button); }));
    }
    Text1 = fieldBoxes_[0];
    Text2 = fieldBoxes_[1];
    Text3 = fieldBoxes_[2];
    Text4 = fieldBoxes_[3];
    Text5 = fieldBoxes_[4];
}

void ProductPickerForm::Form_Load()
{
    centerOnScreen();
    // The earlier picker lists all of articulos2 at once and needs none of the settings below,
    // which belong to the main search.
    if (!variant_.mainSearch) {
        bind(ProductPicker::articulos2All());
        return;
    }
    // Set here for the case where no search runs at loading, so that a pick from a field search
    // already has a stock column to read.
    stockColumn_ = QStringLiteral("stock_actual");
    g.consulta_busqueda = QStringLiteral("venta");
    // Must come before the first search, which reads this box to decide between all categories and
    // "INSUMOS" alone.
    if (g.rubro_negocio != 1) Check3->setChecked(true);
    // When the mode is 2 the list stays empty until the user searches.
    if (g.modo_inventario != 2) cmdbuscar_Click();
}

// Every listing passes through here. The headings are set after the refresh because they depend on
// the columns of the new result.
void ProductPickerForm::bind(const ProductPicker::Query& query)
{
    Data7->setRecordSource(query.sql, query.params, query.order);
    Data7->Refresh();
    Data7->rowCount();
    const int columns = Data7->model()->columnCount();
    const QSqlRecord fields = Data7->model()->record();
    for (int c = 0; c < columns; ++c) {
        // The view remembers hidden columns by position, not by field. Without this, a column
        // hidden for the previous list would hide whatever field now stands in its place.
        MSFlexGrid3->setColumnHidden(c, false);
        Data7->model()->setHeaderData(c, Qt::Horizontal, ProductPicker::headingOf(fields.fieldName(c)));
    }
    if (!variant_.mainSearch) {
        // Columns missing from the table, such as 0 and 7, stay shown after the loop above.
        for (const auto& [col, twips] : kEarlierWidths) setListWidth(col, twips);
        Data7->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral("Código"));
    }
    fitShownColumns(MSFlexGrid3);
    // Makes the first row current, so a pick works right after a search. An empty list is left
    // with no current row.
    if (Data7->model()->rowCount() > 0) MSFlexGrid3->setCurrentIndex(Data7->model()->index(0, 0));
}

void ProductPickerForm::setListWidth(int column, int twips)
{
    // A width of a few twips hides the column; a negative one shows it at the default width.
    const bool hidden = twips >= 0 && twips <= 30;
    // From 0 to 30 twips the column is hidden. Larger values lose their fraction in the division:
    // 2500 gives 166 pixels. A negative value shows the column and leaves its width as it is.
    MSFlexGrid3->setColumnHidden(column, hidden);
    if (twips > 30) MSFlexGrid3->setColumnWidth(column, twips / 15);
}

// The reverse of setListWidth, but not an exact one: a column set to 2500 twips is 166 pixels wide
// and reads back as 2490, and a hidden column reads as 2 whatever value hid it.
int ProductPickerForm::listColumnWidth(int column) const
{
    return MSFlexGrid3->isColumnHidden(column) ? 2 : MSFlexGrid3->columnWidth(column) * 15;
}

void ProductPickerForm::cmdbuscar_Click()
{
    // Read once for the whole search, so that the view queried and the stock column kept for the
    // later pick belong to the same book, even if the purchase window changes its book afterwards.
    const int book = PurchaseLines::currentStockBook();
    stockColumn_ = ProductPicker::stockColumnOf(book);
    searchField_ = Optcod->isChecked() ? SearchField::Code : SearchField::Description;
    bind(ProductPicker::searchQuery({.text = txtbusqueda->text(),
                                     .field = searchField_,
                                     .allCategories = Check3->isChecked(),
                                     .stockBook = book,
                                     .local = g.local_predefinido}));
    // After bind, because bind shows all columns again. The shown columns are then fitted a second
    // time, to the widths set here.
    for (int c = 0; c < ProductPicker::ColumnCount; ++c) setListWidth(c, ProductPicker::columnWidth(c, searchField_));
    fitShownColumns(MSFlexGrid3);
    // The box is hidden, not cleared, so its state still decides the categories of later searches.
    if (Val(g.tipo_instalacion) == 2) Check3->hide();
    Command9->setEnabled(true);
    // bind left the current cell in column 0, which a search by name has just hidden, so it moves
    // to the product name, shown in both kinds of search.
    if (Data7->model()->rowCount() > 0)
        MSFlexGrid3->setCurrentIndex(Data7->model()->index(0, ProductPicker::ColArticulo));
}

// Checks the user's level, the destination, the row and the receiving line in that order. Only a
// refused level gives a message; the other cases return nothing and leave the picker open.
std::optional<PurchasePick> ProductPickerForm::pickCurrent()
{
    if (variant_.levelWithoutPick != 0 && g.nivel_usuario == variant_.levelWithoutPick) {
        msgbox(ProductPicker::msgNoPermission());
        return std::nullopt;
    }
    // The variant's own function reads the destination, so the same value can lead to different
    // windows from the two pickers.
    const std::optional<WindowName> target = variant_.targetOf(g.destino_busqueda);
    if (!target) return std::nullopt;
    const int row = MSFlexGrid3->currentIndex().row();
    const QSqlRecord record = row >= 0 ? Data7->model()->record(row) : QSqlRecord();
    // The flag is tested first because Option2 is not created in the earlier picker.
    const bool loose = variant_.mainSearch && Option2->isChecked();
    std::optional<PurchasePick> pick = ProductPicker::pickOf(
        record, stockColumn_, loose ? ProductPicker::PickUnit::Loose : ProductPicker::PickUnit::Package,
        Db::get(QStringLiteral("daz")));
    if (!pick) return std::nullopt;
    // The receiving window is shown only now, when there is a valid pick to give it, so a failed
    // pick opens nothing.
    PurchaseLine* line = PurchaseLines::resolve(*target, true);
    if (!line) return std::nullopt;
    line->takePick(*pick);
    // The earlier picker closes after each pick; the main one stays open while Check2 is checked.
    // After unloading, only the local pick is used.
    if (!variant_.mainSearch || !Check2->isChecked()) Unload();
    return pick;
}

// Goes through the button's handler, so that Enter and the double click do exactly what pressing
// the button does.
void ProductPickerForm::pressPick() { runHandler(variant_.pickButton); }

void ProductPickerForm::Command11_Click()
{
    const int row = MSFlexGrid3->currentIndex().row();
    const QSqlRecord record = row >= 0 ? Data7->model()->record(row) : QSqlRecord();
    // The product comes from the current row, its code by position 0, but the store is the current
    // one from the globals, not the store of the row.
    const ProductPicker::UnpackOutcome out = ProductPicker::unpack(
        Db::get(QStringLiteral("daz")), {.id_articulo = Db::text(record, 0),
                                         .articulo = Db::text(record, QStringLiteral("articulo")),
                                         .cod_local = g.cod_local_predefinido,
                                         .nivel = g.nivel_usuario,
                                         .usuario = g.nombre_usuario});
    // The list is read again before the message, so the new stock is already on screen behind it.
    // The cursor returns to the same row number, and a column of -1, meaning no current cell,
    // becomes 0.
    if (out.ok) {
        const int column = std::max(0, MSFlexGrid3->currentIndex().column());
        Data7->Refresh();
        Data7->rowCount();
        MSFlexGrid3->setCurrentIndex(Data7->model()->index(row, column));
    }
    showOutcome(out);
}

void ProductPickerForm::Command9_Click()
{
    const int row = MSFlexGrid3->currentIndex().row();
    if (row < 0) return;
    // The code is read before bind replaces the rows it comes from. stockColumn_ is not changed,
    // so a later pick from this view may depend on pickOf falling back to stock_actual.
    bind(ProductPicker::stockViewQuery(Data7->model()->record(row).value(0).toString()));
    for (int c : {1, 2, 7, 8, 9, 10, 12, 14, 15, 16}) setListWidth(c, 2);
    setListWidth(3, 2500);
    fitShownColumns(MSFlexGrid3);
    Command7->setEnabled(true);
    MSFlexGrid3->setFocus();
}

void ProductPickerForm::fieldSearch(std::optional<FieldSearch> field, QLineEdit* box)
{
    const QString text = box->text();
    // No field means the description search, the same in both variants. It returns early, so the
    // focus does not move to the list.
    if (!field) {
        bind(ProductPicker::descriptionQuery(text));
        return;
    }
    if (!variant_.mainSearch) {
        bind(ProductPicker::articulos2Query(*field, text));
    } else {
        bind(
            ProductPicker::fieldQuery(*field, g.consulta_busqueda, text, g.cod_local_predefinido, g.local_predefinido));
        Command9->setEnabled(true);
        // Shows the group column at 100 pixels, and for "precios" the next column too. This has to
        // follow bind, which resets what is shown.
        if (*field == FieldSearch::Grupo) {
            setListWidth(1, 1500);
            if (g.consulta_busqueda == QLatin1String("precios")) setListWidth(2, 1500);
            fitShownColumns(MSFlexGrid3);
        }
    }
    // A search by code moves to the list in both pickers, one by product name only in the main
    // one. Otherwise the focus is left where it was.
    if (*field == FieldSearch::Code || (variant_.mainSearch && *field == FieldSearch::Articulo))
        MSFlexGrid3->setFocus();
}

void ProductPickerForm::stockunidades_Click()
{
    // Looked up by name because its position depends on the listing. The main search does not
    // select this column, so there the index is -1 and no column is changed.
    const int column = Data7->model()->record().indexOf(QStringLiteral("stock_actual_unid"));
    if (column >= 0) setListWidth(column, 1500);
    fitShownColumns(MSFlexGrid3);
}

void ProductPickerForm::moss_Click()
{
    // Uses the main search's fixed position and gives the column 133 pixels. The next main search
    // hides it again.
    setListWidth(ProductPicker::ColSubgrupo, 2000);
    fitShownColumns(MSFlexGrid3);
}

bool ProductPickerForm::eventFilter(QObject* watched, QEvent* event)
{
    // Both the main Enter key and the keypad's are taken. Qt calls this filter directly, not
    // through a guarded connection, so the guard is put around the pick by hand. Returning true
    // keeps the key from the table, and nothing of the form is used after the pick, which may have
    // unloaded it.
    if (watched == MSFlexGrid3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Forms::guard([this] { pressPick(); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// The windows layer reaches a purchase window's line editor through the registry of
// windows: a purchase window implements PurchaseLine.
void registerProductPickers()
{
    // Each factory holds its own copy of the variant, so it does not depend on the loop variable.
    for (const PickerVariant& v : kVariants) Forms::registerForm(v.name, [v] { return new ProductPickerForm(v); });
    PurchaseLines::setResolver([](const WindowName& w, bool show) -> PurchaseLine* {
        // With show set, a window that does not open ends the search here. Without it, only a
        // window already loaded can be found.
        if (show && !Forms::show(w)) return nullptr;
        // The cast gives null both for a window that is not loaded and for one that does not
        // implement PurchaseLine, so callers meet one kind of failure.
        return dynamic_cast<PurchaseLine*>(Forms::loaded(w));
    });
}

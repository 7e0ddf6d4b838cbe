/*
 * Builds and runs the hotel's catalogue window in two forms, the browser and the price-list copy,
 * from one class steered by v_. Choosing a category loads its sub-categories into Data11 and
 * Combo2; choosing a sub-category binds its product lines to the grid through Data6. bindProducts
 * records in showing_ what the grid holds, and the double click and the refreshes go by it. The
 * add, modify and delete buttons go through route, which sets nivel_actual before the shared
 * command runs. After an edit the refresh methods reload a list and then restore or set the
 * choice.
 */
#include "catalog/hotel_catalogue_window.h"

#include "base/state.h"
#include "catalog/hotel_catalogue.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQueryModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so a control can be created, named and stored in
// one expression. The names matter: controls are found and pressed by them elsewhere in this
// class.
template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The item chosen from a list; text typed into an editable list chooses nothing.
QString chosen(const QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->itemText(c->currentIndex()); }

// The same listing with no row: the grid keeps its headings.
Catalogue::Listing emptied(const Catalogue::Listing& l)
{
    // WHERE 0 rejects each row, but the result still has the columns of the inner query. The
    // parameters go along because the inner query keeps its placeholders.
    return {QStringLiteral("SELECT * FROM (%1) WHERE 0").arg(l.sql), l.params};
}

// The products grid's look, and its headings with and without the focus.
const QString kGridLook = QStringLiteral(
    "QTableView { background-color: rgb(224, 224, 224); color: black; "
    "selection-background-color: rgb(204, 255, 255); selection-color: black; }");
const QString kFocusedHeader =
    QStringLiteral("QHeaderView::section { background-color: rgb(128, 255, 255); color: rgb(64, 64, 64); }");
const QString kIdleHeader =
    QStringLiteral("QHeaderView::section { background-color: black; color: rgb(192, 192, 192); }");

const QString kChooseCategory = QStringLiteral("PRIMERO DEBE ESCOGER UNA CATEGORIA");
const QString kNoCategories = QStringLiteral("Hay cero grupos");
const QString kNotValid = QStringLiteral("no es un elemento valido");

}  // namespace

HotelCatalogueWindow::HotelCatalogueWindow(const HotelBrowserVariant& variant)
    : CatalogueBrowserWindow(variant.name.str(), kFocusedHeader, kIdleHeader), v_(variant)
{
    editsStock_ = v_.editsStock;
    setWindowTitle(QStringLiteral("ALMACEN"));
    setStyleSheet(
        QStringLiteral("frm_kardex1b { background-color: rgb(0, 72, 96); } "
                       "frm_kardex1b QLabel, frm_kardex1b QGroupBox { color: white; font-weight: bold; }"));
    auto* layout = new QVBoxLayout(this);
    // buildMenu creates menuBar, so it has to run before the layout takes it.
    buildMenu();
    layout->setMenuBar(menuBar);

    // The choosers: on the window, or in the strip that the opener of the price list shows.
    Frame5 = named(new QGroupBox(this), QStringLiteral("Frame5"));
    Frame5->hide();
    // Frame5 has two uses: the strip of choosers here, or the panel that moves a product further
    // down. Each use gives it a layout, and a widget accepts only one, so a variant may turn on
    // choosersInStrip or hasMovePanel but not both.
    if (v_.choosersInStrip) {
        auto* strip = new QHBoxLayout(Frame5);
        buildChoosers(Frame5);
        strip->addWidget(Frame5->findChild<QLabel*>(QStringLiteral("Label6")));
        strip->addWidget(Combo1, 1);
        strip->addWidget(Frame5->findChild<QLabel*>(QStringLiteral("Label7")));
        strip->addWidget(Combo2, 1);
        layout->addWidget(Frame5);
    } else {
        buildChoosers(this);
        auto* top = new QHBoxLayout;
        top->addWidget(findChild<QLabel*>(QStringLiteral("Label6")));
        top->addWidget(Combo1, 1);
        // The picture buttons exist only when the variant has them; otherwise findChild returns
        // null and the place is left out. The same holds for the three after Combo2.
        for (const char* image : {"Image1", "Image2", "Image3"})
            if (auto* b = findChild<QToolButton*>(QString::fromLatin1(image))) top->addWidget(b);
        top->addSpacing(24);
        top->addWidget(findChild<QLabel*>(QStringLiteral("Label7")));
        top->addWidget(Combo2, 1);
        for (const char* image : {"Image4", "Image5", "Image6"})
            if (auto* b = findChild<QToolButton*>(QString::fromLatin1(image))) top->addWidget(b);
        layout->addLayout(top);
    }
    Text5 = named(new QPlainTextEdit(this), QStringLiteral("Text5"));
    Text5->setReadOnly(true);
    Text5->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text5->setMaximumHeight(48);
    Text5->hide();
    layout->addWidget(Text5);

    if (v_.hasMovePanel) {
        Frame5->setTitle(QStringLiteral("Cambiar de grupo"));
        auto* panel = new QHBoxLayout(Frame5);
        Combo4 = named(new QComboBox(Frame5), QStringLiteral("Combo4"));
        Combo3 = named(new QComboBox(Frame5), QStringLiteral("Combo3"));
        panel->addWidget(new QLabel(QStringLiteral("CATEGORIA:"), Frame5));
        panel->addWidget(Combo4, 1);
        panel->addWidget(new QLabel(QStringLiteral("SUB CATEGORIA:"), Frame5));
        panel->addWidget(Combo3, 1);
        panel->addWidget(
            addButton(QStringLiteral("Command19"), QStringLiteral("GRABAR"), [this] { Command19_Click(); }));
        connect(Combo4, &QComboBox::activated, this, Forms::guarded([this] { Combo4_Click(); }));
        // Lets eventFilter see clicks on the panel, which close it.
        Frame5->installEventFilter(this);
        layout->addWidget(Frame5);
    }

    buildProductFrame();
    layout->addWidget(Frame1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame4);
    bottom->addStretch();
    QPushButton* all = addButton(QStringLiteral("Command18"), v_.allCaption, [this] { Command18_Click(); });
    // In the strip variant the button sits hidden beside the choosers, so showing Frame5 alone
    // does not bring it up; it has to be shown by itself.
    if (v_.choosersInStrip) {
        Frame5->layout()->addWidget(all);
        all->hide();
    } else {
        bottom->addWidget(all);
    }
    addLevelCommands(bottom, [this](int i) { Command1_Click(i); });
    layout->addLayout(bottom);
    buildHiddenControls();

    // Escape closes what is open inside the window first (the stock editor, the panel that
    // moves a product to another group), and only then the window, as "&Salir".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { escapePressed(); }));

    // Restored from maximized it still fits the work area of a 1366x768 screen, under a
    // title bar and above a task bar.
    resize(1280, 660);
    setWindowState(Qt::WindowMaximized);
}

// Creates the two lists and their labels as children of `host` but lays none of them out. The
// constructor finds the labels by the names Label6 and Label7, so those names must stay in step
// with it. The picture buttons are children of `host` too, while their hidden routing buttons come
// from addButton.
void HotelCatalogueWindow::buildChoosers(QWidget* host)
{
    named(new QLabel(QStringLiteral("CATEGORIA:"), host), QStringLiteral("Label6"));
    named(new QLabel(QStringLiteral("SUB CATEGORIA:"), host), QStringLiteral("Label7"));
    Combo1 = named(new QComboBox(host), QStringLiteral("Combo1"));
    Combo2 = named(new QComboBox(host), QStringLiteral("Combo2"));
    for (QComboBox* c : {Combo1, Combo2}) {
        c->setEditable(v_.choosersInStrip);
        // Without this, pressing Enter in an editable list would add the typed text as an item,
        // and chosen() would then take it for a real choice.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumContentsLength(20);
    }
    // Only a choice from the list acts; typed text fills nothing.
    connect(Combo1, &QComboBox::activated, this, Forms::guarded([this] { Combo1_Click(); }));
    connect(Combo2, &QComboBox::activated, this, Forms::guarded([this] { Combo2_Click(); }));
    if (!v_.hasPictureButtons) return;

    struct Picture {
        const char* image;
        const char* button;  // its hidden routing button
        const char* level;
        int index;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    // Each row ties a picture to its hidden button, a level and a command index: 0 adds, 1
    // modifies, 2 deletes. The same index picks the caption, so Image5 gives "Modificar" and
    // route("subgrupo", 1).
    const Picture pictures[] = {
        {"Image1", "Command7", "grupo", 0, QStyle::SP_FileDialogNewFolder, "Agregar categoría"},
        {"Image2", "Command8", "grupo", 1, QStyle::SP_FileDialogDetailedView, "Modificar categoría"},
        {"Image3", "Command9", "grupo", 2, QStyle::SP_TrashIcon, "Eliminar categoría"},
        {"Image4", "Command10", "subgrupo", 0, QStyle::SP_FileDialogNewFolder, "Agregar sub categoría"},
        {"Image5", "Command11", "subgrupo", 1, QStyle::SP_FileDialogDetailedView, "Modificar sub categoría"},
        {"Image6", "Command12", "subgrupo", 2, QStyle::SP_TrashIcon, "Eliminar sub categoría"},
    };
    static const char* const captions[] = {"Agregar", "Modificar", "Eliminar"};
    for (const Picture& p : pictures) {
        const QString level = QString::fromLatin1(p.level);
        // The level and index are copied into locals because the handler runs long after the
        // `pictures` table is gone.
        const int index = p.index;
        addButton(QString::fromLatin1(p.button), QString::fromLatin1(captions[index]), [this, level, index] {
            route(level, index);
        })->hide();
        auto* image = named(new QToolButton(host), QString::fromLatin1(p.image));
        image->setIcon(style()->standardIcon(p.icon));
        image->setToolTip(QString::fromUtf8(p.tip));
        const QString button = QString::fromLatin1(p.button);
        // The picture presses its hidden button by name instead of calling route itself, so both
        // ways in run the same handler.
        connect(image, &QToolButton::clicked, this, Forms::guarded([this, button] { runHandler(button); }));
    }
}

void HotelCatalogueWindow::buildProductFrame()
{
    Frame1 = named(new QGroupBox(QStringLiteral("PRODUCTOS"), this), QStringLiteral("Frame1"));
    auto* box = new QVBoxLayout(Frame1);
    MSFlexGrid4 = makeGrid(Frame1, QStringLiteral("MSFlexGrid4"), Data6, QAbstractItemView::ContiguousSelection,
                           QAbstractItemView::SelectItems);
    MSFlexGrid4->setStyleSheet(kGridLook);
    MSFlexGrid4->horizontalHeader()->setStyleSheet(kIdleHeader);
    MSFlexGrid4->installEventFilter(this);
    box->addWidget(MSFlexGrid4);
    // Command14 is "&Modificar". The test on showing_ keeps a double click from acting on the
    // sub-category catalogue, whose first column is a sub-category id and not a product code, or
    // on an emptied grid.
    connect(MSFlexGrid4, &QTableView::doubleClicked, this, Forms::guarded([this] {
                if (showing_ == Showing::Products) runHandler(QStringLiteral("Command14"));
            }));

    buildStockEditor();
    QPushButton* back = addButton(QStringLiteral("Command5"), QStringLiteral("&Volver"), [this] {
        // Back to the sub-category's listing, by article.
        listChosen();
        Frame1->hide();
        // This comes last because listChosen checks Option2 on its way. setChecked does not emit
        // clicked, so the handler that hides Frame1 does not run and the frame is hidden by hand
        // above.
        Option1->setChecked(true);
    });
    back->setParent(Frame1);
    back->hide();

    Frame4 = named(new QGroupBox(v_.productFrameCaption, this), QStringLiteral("Frame4"));
    auto* buttons = new QHBoxLayout(Frame4);
    static const char* const captions[] = {"&Agregar Nuevo", "&Modificar", "&Eliminar"};
    // The button number and the command index move together: i = 0 gives Command13 and add, 1
    // gives Command14 and modify, 2 gives Command15 and delete. Other code presses these buttons
    // by name, so the order of the captions cannot change alone.
    for (int i = 0; i < 3; ++i)
        buttons->addWidget(addButton(QStringLiteral("Command%1").arg(13 + i), QString::fromLatin1(captions[i]),
                                     [this, i] { route(QStringLiteral("articulo"), i); }));
    if (v_.hasMovePanel)
        buttons->addWidget(
            addButton(QStringLiteral("Command20"), QStringLiteral("Cambiar de grupo"), [this] { Frame5->show(); }));
    struct Hidden {
        const char* name;
        const char* caption;
        std::function<void()> handler;
    };
    // Command4 only sets the mode: "1" when Frame1 is hidden, "2a" when it is showing. isHidden
    // asks about the frame's own state, so the answer does not depend on the window being on
    // screen.
    const Hidden hidden[] = {
        {"Command16", "precios de mercado", [this] { Command16_Click(); }},
        {"Command17", "copiar a Excel", [this] { Command17_Click(); }},
        {"Command4", "&Registrar en almacen",
         [this] { g.modo_edicion = Frame1->isHidden() ? QStringLiteral("1") : QStringLiteral("2a"); }},
    };
    for (const Hidden& h : hidden)
        buttons->addWidget(addButton(QString::fromLatin1(h.name), QString::fromLatin1(h.caption), h.handler));
    for (const char* name : {"Command16", "Command17", "Command4"})
        control<QPushButton>(QString::fromLatin1(name))->hide();
    if (v_.hasRefreshButton)
        addButton(QStringLiteral("Cact"), QStringLiteral("ACTUALIZAR"), [this] { Cact_Click(); })->hide();
    Frame4->setVisible(v_.productFrameShown);
}

void HotelCatalogueWindow::buildHiddenControls()
{
    // ref1 and ref2 are never shown, but refreshCategories and refreshSubcategories press them by
    // name, so they must exist in both variants.
    addButton(QStringLiteral("ref1"), QStringLiteral("refresh"), [this] { ref1_Click(); })->hide();
    addButton(QStringLiteral("ref2"), QStringLiteral("refresh"), [this] { ref2_Click(); })->hide();
    Option1 = named(new QRadioButton(QStringLiteral("Ver por Artículos"), this), QStringLiteral("Option1"));
    Option2 = named(new QRadioButton(QStringLiteral("Ver por Almacén"), this), QStringLiteral("Option2"));
    // The later connections listen to clicked, which setChecked does not emit. Code that checks an
    // option therefore changes only the mark and must show or hide Frame1 itself.
    Option2->setChecked(true);
    connect(Option1, &QRadioButton::clicked, this, Forms::guarded([this] { Frame1->hide(); }));
    connect(Option2, &QRadioButton::clicked, this, Forms::guarded([this] { Frame1->show(); }));
    Label1 = named(new QLabel(this), QStringLiteral("Label1"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"));
    Label3 = named(new QLabel(this), QStringLiteral("Label3"));
    for (QWidget* w : std::initializer_list<QWidget*>{Option1, Option2, Label1, Label2, Label3}) w->hide();

    // The search block: its results go to Data7, which no grid shows.
    named(new QLabel(QStringLiteral("Buscar por :"), this), QStringLiteral("Label9"))->hide();
    // `box` is a reference to the member pointer, so assigning to s.box in the loop fills Text1,
    // Text2 and Text3 themselves.
    struct Search {
        QLineEdit*& box;
        const char* boxName;
        const char* button;
        const char* caption;
        Catalogue::Listing (*listing)(const QString&);
    };
    const Search searches[] = {
        {Text1, "Text1", "Command6", "Código", HotelCatalogue::searchByCode},
        {Text2, "Text2", "Command2", "Artículo", HotelCatalogue::searchByName},
        {Text3, "Text3", "Command3", "Descripcion", HotelCatalogue::searchByDescription},
    };
    for (const Search& s : searches) {
        s.box = named(new QLineEdit(this), QString::fromLatin1(s.boxName));
        s.box->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192);"));
        s.box->setToolTip(QStringLiteral("Digite las iniciales o una cadena cualquiera"));
        s.box->hide();
        // The handler captures a copy of the pointer and of the listing function, since the
        // `searches` table ends with this method. The text is read at the press, so the search
        // uses what the box holds then.
        QLineEdit* box = s.box;
        const auto listing = s.listing;
        QPushButton* b = addButton(QString::fromLatin1(s.button), QString::fromUtf8(s.caption), [this, box, listing] {
            const Catalogue::Listing l = listing(box->text());
            Data7->setRecordSource(l.sql, l.params);
            Data7->Refresh();
        });
        b->setToolTip(QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado"));
        b->hide();
    }
    connect(Text2, &QLineEdit::returnPressed, this, Forms::guarded([this] { runHandler(QStringLiteral("Command2")); }));
    connect(Text3, &QLineEdit::returnPressed, this, Forms::guarded([this] { runHandler(QStringLiteral("Command3")); }));
}

void HotelCatalogueWindow::buildMenu()
{
    buildMenuBar(v_.menuTitle);
    // Hiding the menu's own action takes the whole menu off the bar, while its entries are still
    // created and can be found by name.
    opc->menuAction()->setVisible(v_.menuShown);
    opc->setToolTipsVisible(true);
    // Returns a handler that owns a copy of the listing. The query and its values are fixed when
    // the menu is built, and each use of the entry runs that same query again.
    const auto listAll = [this](const Catalogue::Listing& l) {
        return [this, l] {
            // The binding goes first: dibujar_grid_articulos sets widths and hides columns of the
            // listing that is in the grid at that moment.
            bindProducts(l, Showing::Products);
            Option2->setChecked(true);
            dibujar_grid_articulos();
            Frame1->setEnabled(true);
        };
    };
    if (v_.browserViews) {
        QMenu* all = opc->addMenu(QStringLiteral("Ver todos los productos"));
        all->setObjectName(QStringLiteral("vertod"));
        menuEntry(all, QStringLiteral("alfabe"), QStringLiteral("En orden alfabetico"),
                  listAll(Catalogue::allStoreLines()));
        menuEntry(all, QStringLiteral("ocodigo"), QStringLiteral("Por orden de creacion"),
                  listAll(HotelCatalogue::newestStoreLines()));
    } else {
        menuEntry(opc, QStringLiteral("vertod"), QStringLiteral("ver todos los productos"),
                  listAll(Catalogue::allStoreLines()));
    }
    // Entries the user does not see; their commands are the hidden buttons'.
    struct Pressing {
        const char* entry;
        const char* caption;
        const char* button;
    };
    for (const Pressing& p :
         {Pressing{"prec1", "Precios del mercado", "Command16"}, Pressing{"cop1", "Copiar a Excel", "Command17"}}) {
        const QString button = QString::fromLatin1(p.button);
        menuEntry(opc, QString::fromLatin1(p.entry), QString::fromLatin1(p.caption), [this, button] {
            runHandler(button);
        })->setVisible(!v_.browserViews);
    }
    // The import entries follow the rule of the two above: hidden with browserViews on. The
    // price-list variant leaves them visible but hides the menu that holds them.
    importEntry(opc, QStringLiteral("impo"), Win::mensaj3)->setVisible(!v_.browserViews);
    importEntry(opc, QStringLiteral("avan2"), Win::mensaj4)->setVisible(!v_.browserViews);
    menuEntry(opc, QStringLiteral("masda"),
              v_.browserViews ? QStringLiteral("Ver mas datos") : QStringLiteral("Mas datos"), [this] {
                  // Columns 6 and 8 are normally narrowed to 2 by dibujar_grid_articulos; this
                  // opens them. They close again the next time the products are drawn.
                  setWidths(MSFlexGrid4, {{6, 2000}, {8, 2000}});
              });
    // The entries from here on exist only with browserViews on, so code that looks them up by name
    // finds nothing in the price list.
    if (!v_.browserViews) return;
    menuEntry(opc, QStringLiteral("comppppp"), QStringLiteral("Productos compuestos"), [] {
        g.tabla_edicion = QStringLiteral("compuestos");
        Forms::show(Win::frm_usuarios3);
    });
    menuEntry(opc, QStringLiteral("mosgrup"), QStringLiteral("Mostrar categoria y subcategoria"), [this] {
        // Columns 1 and 2, the category and sub-category, are in the product listings but narrowed
        // to 2; this widens them until the next drawing.
        setWidths(MSFlexGrid4, {{1, 1500}, {2, 1500}});
    });
    menuEntry(opc, QStringLiteral("versuni"), QStringLiteral("ver stock de undidades"), [this] {
        setWidths(MSFlexGrid4, {{8, 1500}});
    });
    menuEntry(opc, QStringLiteral("sologr"), QStringLiteral("Ver solo categorias y subcategorias"), [this] {
        // The listing is marked as Subcategories, so a double click opens no product and
        // refreshProducts does not apply the product widths to its four columns.
        bindProducts(HotelCatalogue::subcategoryCatalogue(), Showing::Subcategories);
        MSFlexGrid4->setEnabled(true);
        // Set after the binding, because bindProducts runs headColumns on each new listing.
        Data6->model()->setHeaderData(0, Qt::Horizontal, QStringLiteral(" Código"));
        setWidths(MSFlexGrid4, {{1, 2000}, {2, 2000}});
    });
    menuEntry(opc, QStringLiteral("agregarven"), QStringLiteral("Ayuda - como agregar para Venta"), [] {
        g.archivo_ayuda = QStringLiteral("\\ayuda3.RTF");
        Forms::show(Win::frmayud);
    });
}

void HotelCatalogueWindow::Form_Load()
{
    // Inventory mode 1 works with the card frmalma4, the same choice that openProductCard makes
    // when it opens one.
    loadCommon(g.modo_inventario == 1 ? Win::frmalma4 : Win::frmalma3b, {"Image1", "Image2", "Image4", "Image5"});
    if (!v_.allListsPrices)
        Forms::markPending(control<QPushButton>(QStringLiteral("Command18")), Win::frmlistado2,
                           QStringLiteral("el listado de productos"));

    Data10->setRecordSource(Catalogue::categories().sql);
    Data10->Refresh();
    // An empty catalogue ends the loading here, with both category lists empty after the message.
    if (Data10->rowCount() == 0) {
        msgbox(kNoCategories);
        return;
    }
    for (int r = 0; r < Data10->rowCount(); ++r) {
        const QString grupo = Data10->value(r, 0).toString();
        Combo1->addItem(grupo);
        // Combo4 is built only with the move panel, hence the test. Both lists take the same
        // categories in the same order.
        if (Combo4) Combo4->addItem(grupo);
    }
    // The first item added to an empty list becomes its current one. Going back to -1 leaves
    // nothing chosen, so currentCategory stays empty until the user picks.
    Combo1->setCurrentIndex(-1);
    if (Combo4) Combo4->setCurrentIndex(-1);
}

// ---- what the editors read -------------------------------------------------------------

QString HotelCatalogueWindow::currentCategory() const { return chosen(Combo1); }

// Finds the chosen name among the rows of Data11, ignoring case, and copies the first match. The
// result is left blank when nothing is chosen or no row matches, and callers test its subgrupo for
// that.
SubcategoryChoice HotelCatalogueWindow::currentSubcategory() const
{
    SubcategoryChoice c;
    const QString subgrupo = chosen(Combo2);
    if (subgrupo.isEmpty()) return c;
    for (int r = 0; r < Data11->rowCount(); ++r) {
        if (Data11->value(r, QStringLiteral("subgrupo")).toString().compare(subgrupo, Qt::CaseInsensitive) != 0)
            continue;
        // The name comes from the row and not from the list, so the editors receive the spelling
        // that is stored.
        c.subgrupo = Data11->value(r, QStringLiteral("subgrupo")).toString();
        c.grupo = Data11->value(r, QStringLiteral("grupo")).toString();
        c.moneda_compra = Data11->value(r, QStringLiteral("moneda_compra")).toString();
        c.moneda_venta = Data11->value(r, QStringLiteral("moneda_venta")).toString();
        c.con_formula = Data11->value(r, QStringLiteral("con_formula")).toString();
        c.formula = Data11->value(r, QStringLiteral("formula")).toString();
        break;
    }
    return c;
}

QString HotelCatalogueWindow::currentProductCode() const
{
    // The sub-category catalogue holds no products: product actions stay away from it.
    return currentLineProduct();
}

// ---- choosing ----------------------------------------------------------------------------

void HotelCatalogueWindow::Combo1_Click()
{
    const QString grupo = currentCategory();
    const Catalogue::Listing subs = Catalogue::subcategories(grupo);
    Data11->setRecordSource(subs.sql, subs.params);
    Data11->Refresh();
    Label1->setText(grupo);
    Label2->setText(QStringLiteral("  "));
    // The grid drops the previous products at once, since no sub-category of the new category is
    // chosen yet, but keeps its headings. Showing::Nothing stops the double click meanwhile.
    bindProducts(emptied(v_.listsPrices ? HotelCatalogue::priceList({}, {})
                                        : Catalogue::storeLines({}, {}, g.local_predefinido)),
                 Showing::Nothing);
    // With this variant setting, a category without sub-categories leaves the former names in
    // Combo2. Data11 is already empty by then, so currentSubcategory returns a blank choice for
    // them.
    if (Data11->rowCount() == 0 && v_.keepsSubcategoriesWhenEmpty) return;
    Combo2->clear();
    for (int r = 0; r < Data11->rowCount(); ++r) Combo2->addItem(Data11->value(r, 0).toString());
    Combo2->setCurrentIndex(-1);
}

void HotelCatalogueWindow::Combo2_Click()
{
    {
        // The inner block ends the wait cursor as soon as the listing is done, before the controls
        // are enabled.
        WaitCursor wait;
        listChosen();
    }
    Frame1->setEnabled(true);
    Frame4->setEnabled(true);
    MSFlexGrid4->setEnabled(true);
    // Moving the focus also sets the level: eventFilter answers FocusIn by making nivel_actual
    // "articulo", so the level commands then act on products.
    MSFlexGrid4->setFocus();
}

// The products of the chosen category and sub-category, with the sub-category's labels and
// long description.
void HotelCatalogueWindow::listChosen()
{
    const SubcategoryChoice sub = currentSubcategory();
    Label2->setText(sub.subgrupo);
    Label3->setText(QStringLiteral("Moneda venta : ") + sub.moneda_venta);
    llenar_grid_articulos();
    showDescription(chosen(Combo2));
}

void HotelCatalogueWindow::showDescription(const QString& subgrupo)
{
    const QString description = Catalogue::secondDescription(daz(), subgrupo);
    Text5->setPlainText(description);
    // A description of up to three characters counts as none: "abc" stays hidden, "abcd" shows the
    // box.
    Text5->setVisible(description.size() > 3);
}

void HotelCatalogueWindow::llenar_grid_articulos()
{
    const QString grupo = currentCategory();
    const QString subgrupo = chosen(Combo2);
    // The stock listing takes the default store from g.local_predefinido, while the price list
    // takes no store and covers them all.
    bindProducts(v_.listsPrices ? HotelCatalogue::priceList(grupo, subgrupo)
                                : Catalogue::storeLines(grupo, subgrupo, g.local_predefinido),
                 Showing::Products);
    Option2->setChecked(true);
    dibujar_grid_articulos();
}

// The common way into the products grid, for each listing including the emptied ones. It must set
// showing_ together with the query, because later clicks and refreshes trust that mark to tell
// what column 0 holds.
void HotelCatalogueWindow::bindProducts(const Catalogue::Listing& listing, Showing showing)
{
    // The stock editor belongs to a cell of the old listing, so it is closed before the rows
    // change.
    Text4->hide();
    Data6->setRecordSource(listing.sql, listing.params);
    Data6->Refresh();
    headColumns(Data6);
    showing_ = showing;
    // An earlier listing may have left columns hidden from 12 on, and the grid keeps that by
    // position. All are shown again here, and dibujar_grid_articulos hides what a product listing
    // should not show.
    for (int c = 0; c < Data6->model()->columnCount(); ++c) MSFlexGrid4->setColumnHidden(c, false);
}

void HotelCatalogueWindow::dibujar_grid_articulos()
{
    ListingModel* m = Data6->model();
    // The stock lines' observation under its short heading.
    if (!v_.listsPrices && m->columnCount() > Catalogue::StoreLine::lastCopied)
        m->setHeaderData(Catalogue::StoreLine::lastCopied, Qt::Horizontal, QStringLiteral(" Obs"));
    // A width of 2 leaves a column all but closed while its data stays readable by code. In the
    // price list that closes grupo, subgrupo, signomv, PV1, moneda_venta and observacion. Its 13
    // columns do not exceed PriceLine::columns, so column 12, the description, stays visible;
    // stock lines hide everything from 12 on.
    setWidths(MSFlexGrid4,
              {{1, 2}, {2, 2}, {3, v_.nameWidth}, {5, 1000}, {6, 2}, {7, 1000}, {8, 2}, {9, 1500}, {10, 2}, {11, 2}});
    // The stock lines' own keys and extra data stay in the grid without being shown.
    if (!v_.listsPrices || m->columnCount() > HotelCatalogue::PriceLine::columns)
        for (int c = 12; c < m->columnCount(); ++c) MSFlexGrid4->setColumnHidden(c, true);
}

// ---- refreshes ---------------------------------------------------------------------------

void HotelCatalogueWindow::Cact_Click()
{
    // Goes by the row in Data11 and not by the text in Combo2, so a name left over from another
    // category is refused too.
    if (currentSubcategory().subgrupo.isEmpty()) {
        msgbox(kNotValid);
        return;
    }
    listChosen();
    Frame1->setEnabled(true);
    Frame4->setEnabled(true);
    MSFlexGrid4->setEnabled(true);
}

void HotelCatalogueWindow::ref1_Click()
{
    // Remembered before clear(), which drops the current choice along with the items.
    const QString chosen = currentCategory();
    Data10->setRecordSource(Catalogue::categories().sql);
    Data10->Refresh();
    // With no categories left the method returns before clearing, so Combo1 keeps its former
    // items.
    if (Data10->rowCount() == 0) {
        msgbox(kNoCategories);
        return;
    }
    Combo1->clear();
    for (int r = 0; r < Data10->rowCount(); ++r) Combo1->addItem(Data10->value(r, 0).toString());
    // The match is on the whole name, ignoring case. A category that is gone gives -1, so nothing
    // is chosen. Setting the index does not emit activated, so Combo1_Click does not run and the
    // sub-categories and the grid stay as they were.
    Combo1->setCurrentIndex(chosen.isEmpty() ? -1 : Combo1->findText(chosen, Qt::MatchFixedString));
}

// Reloading the sub-categories is the same work as choosing the category again, so it also clears
// the choice in Combo2 and empties the grid.
void HotelCatalogueWindow::ref2_Click() { Combo1_Click(); }

// Reloads the list first, so that a category just added is there to be found, then chooses
// `written` and runs Combo1_Click for it. With an empty `written`, only the reload with its own
// restored choice takes place.
void HotelCatalogueWindow::refreshCategories(const QString& written)
{
    runHandler(QStringLiteral("ref1"));
    chooseWritten(Combo1, written, &HotelCatalogueWindow::Combo1_Click);
}

void HotelCatalogueWindow::refreshSubcategories(const QString& written)
{
    runHandler(QStringLiteral("ref2"));
    chooseWritten(Combo2, written, &HotelCatalogueWindow::Combo2_Click);
}

void HotelCatalogueWindow::chooseWritten(QComboBox* list, const QString& written,
                                         void (HotelCatalogueWindow::*chosen)())
{
    // An empty or unknown name leaves the list as it stands and runs no handler. Otherwise the
    // handler is called directly, because setCurrentIndex does not emit the activated signal that
    // would start it.
    const int i = written.isEmpty() ? -1 : list->findText(written, Qt::MatchFixedString);
    if (i < 0) return;
    list->setCurrentIndex(i);
    (this->*chosen)();
}

void HotelCatalogueWindow::refreshProducts()
{
    // The list again with its current query, on the same line (product, store and use of a
    // stock line) and column.
    if (Data6->recordSource().isEmpty()) return;
    const QModelIndex at = MSFlexGrid4->currentIndex();
    // Column 0, the product code, is enough for the price list. In the stock listing one product
    // has a line for each store and use, so those two codes join the key; without them the cursor
    // could land on another store's line.
    std::vector<int> keys{0};
    if (!v_.listsPrices) keys.insert(keys.end(), {Catalogue::StoreLine::cod_local, Catalogue::StoreLine::cod_u});
    const auto keyOf = [this, &keys](int row) {
        QStringList key;
        for (int c : keys) key << Data6->value(row, c).toString();
        return key;
    };
    // The key is read before the refresh, while the row number still points at the old data. An
    // empty product code gives an empty key, and the search below is skipped.
    const QStringList chosen = currentProductCode().isEmpty() ? QStringList() : keyOf(at.row());
    Data6->Refresh();
    if (showing_ == Showing::Products) dibujar_grid_articulos();
    if (chosen.isEmpty()) return;
    for (int r = 0; r < Data6->rowCount(); ++r) {
        // The first row with the same key wins, so in the price list, where a product may have
        // several rows, the cursor goes to the first of them. If the line is gone, no position is
        // restored.
        if (keyOf(r) != chosen) continue;
        MSFlexGrid4->setCurrentIndex(Data6->model()->index(r, std::max(0, at.column())));
        return;
    }
}

// ---- the dispatcher ------------------------------------------------------------------------

void HotelCatalogueWindow::route(const QString& level, int index)
{
    // Only adding a sub-category needs a chosen category here; modifying and deleting pass on to
    // the command.
    if (level == u"subgrupo" && index == 0 && currentCategory().isEmpty()) {
        msgbox(kChooseCategory);
        return;
    }
    // Must come before the call, since Command1_Click reads the level from nivel_actual.
    nivel_actual = level;
    Command1_Click(index);
}

void HotelCatalogueWindow::Command1_Click(int index) { runCommand(nivel_actual, index); }

void HotelCatalogueWindow::openProductCard(const QString& mode)
{
    // Set before the card is opened, so the mode is already in place when it loads.
    g.modo_edicion = mode;
    // The serial-number variant has its own card; the other known variants share the basic one.
    switch (g.modo_inventario) {
        case 1:
            CatalogueBrowsers::openEditor(*this, Win::frmalma4, true);
            break;
        case 0:
        case 2:
        case 3:
        case 4:
            CatalogueBrowsers::openEditor(*this, Win::frmalma3b, true);
            break;
        // Any other inventory mode opens no card.
        default:
            break;
    }
}

// Reloads what the deletion can have changed. After a category both the product lines and the
// category list are read again, and a deleted category ends up unchosen. After a sub-category
// ref2_Click reloads the names and empties the grid. Any other level only repeats the product
// query.
void HotelCatalogueWindow::refreshAfterDelete(const QString& level)
{
    if (level == u"grupo") {
        refreshProducts();
        ref1_Click();
    } else if (level == u"subgrupo") {
        ref2_Click();
    } else {
        refreshProducts();
    }
}

// ---- moving a product -----------------------------------------------------------------------

void HotelCatalogueWindow::Combo4_Click()
{
    const Catalogue::Listing subs = Catalogue::subcategories(Combo4->currentText());
    // A local source is used so that Data11 stays untouched: it describes the sub-category chosen
    // on the window, and currentSubcategory would otherwise search the wrong category's rows.
    DataSource targets;
    targets.setDatabase(QStringLiteral("daz"));
    targets.setRecordSource(subs.sql, subs.params);
    targets.Refresh();
    Combo3->clear();
    for (int r = 0; r < targets.rowCount(); ++r) Combo3->addItem(targets.value(r, 0).toString());
    // Leaves the target unchosen, so the user has to pick it. Until then currentText is empty and
    // moveProduct refuses the move.
    Combo3->setCurrentIndex(-1);
}

void HotelCatalogueWindow::Command19_Click()
{
    if (!Combo4 || !Combo3) return;
    const Outcome out =
        HotelCatalogue::moveProduct(daz(), currentProductCode(), Combo4->currentText(), Combo3->currentText());
    // The list is refreshed before the message appears. A moved product no longer meets the query
    // of its former sub-category, so it has left the grid by the time "ok" is shown.
    if (out.ok) refreshProducts();
    showOutcome(out);
}

// ---- the other commands -------------------------------------------------------------------

void HotelCatalogueWindow::escapePressed()
{
    // One press closes one thing. With the stock editor and the move panel both open, the first
    // press cancels the editor, the second hides the panel and the third runs Command1_3.
    if (Text4 && !Text4->isHidden()) {
        Text4_Cancel();
        return;
    }
    // The variant is tested because without a move panel Frame5 may be the strip with the
    // choosers, which Escape must not hide.
    if (v_.hasMovePanel && !Frame5->isHidden()) {
        Frame5->hide();
        return;
    }
    runHandler(QStringLiteral("Command1_3"));
}

void HotelCatalogueWindow::Command18_Click()
{
    // The same button has two jobs: with allListsPrices off it opens the frmlistado2 window, and
    // with it on it fills this window's own grid.
    if (!v_.allListsPrices) {
        Forms::show(Win::frmlistado2);
        return;
    }
    // The whole price list, undressed.
    bindProducts(HotelCatalogue::wholePriceList(), Showing::Products);
    Option2->setChecked(true);
    Frame1->setEnabled(true);
}

bool HotelCatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == MSFlexGrid4) {
        if (type == QEvent::FocusIn) {
            // From here the level commands act on products. Losing the focus changes only the
            // heading colours, so the level survives a click on a button.
            nivel_actual = QStringLiteral("articulo");
            markFocus(MSFlexGrid4, true);
        } else if (type == QEvent::FocusOut) {
            markFocus(MSFlexGrid4, false);
        } else if (type == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
            Forms::guard([this] { MSFlexGrid4_KeyPress(); });
            // Enter is consumed here, so the grid does not handle it a second time.
            return true;
        }
    } else if (watched == Frame5 && v_.hasMovePanel && type == QEvent::MouseButtonPress) {
        // A click on the move panel's background closes it.
        Frame5->hide();
        return true;
    }
    // Focus events and other keys also go on to the base class, so the grid still gets its usual
    // behaviour.
    return CatalogueBrowserWindow::eventFilter(watched, event);
}

// The hotel's catalogue browser and its price-list copy.
void registerHotelCatalogueBrowser()
{
    // Both variants are static because the registered functions keep only a pointer to them and
    // may be called at any time after this one has returned.
    static const HotelBrowserVariant browser{.name = Win::frm_kardex1b};
    // The price list puts the choosers in the strip and turns off the panels, pictures and stock
    // editing. Designated initialisers must follow the order in which the struct declares its
    // fields, so a new setting goes in at its declared place.
    static const HotelBrowserVariant priceList{.name = Win::frm_listaprec,
                                               .choosersInStrip = true,
                                               .hasMovePanel = false,
                                               .hasRefreshButton = false,
                                               .hasPictureButtons = false,
                                               .productFrameCaption = {},
                                               .productFrameShown = false,
                                               .allCaption = QStringLiteral("lista de prec"),
                                               .allListsPrices = true,
                                               .menuTitle = QStringLiteral("opciones"),
                                               .menuShown = false,
                                               .browserViews = false,
                                               .listsPrices = true,
                                               .editsStock = false,
                                               .keepsSubcategoriesWhenEmpty = true,
                                               .nameWidth = 2500};
    // Registers each variant under its own name. `v` is captured by value, so each function keeps
    // its own variant after the loop moves on, and each call builds a new window.
    for (const HotelBrowserVariant* v : {&browser, &priceList})
        Forms::registerForm(v->name, [v] { return new HotelCatalogueWindow(*v); });
}

/*
 * Builds the window in which a user picks a product group, sees its components and works on the
 * suppliers' offers for one of them. The base GridDialog runs the component list from the config
 * made by catalogue(), and the chosen group reaches that config through a shared string that
 * listGroup() sets before refilling. listOffers() copies the selected component's number to
 * partId_, which the offer list, the supplier panel and new offers then use. searchProducts() puts
 * products into the same component grid and sets searching_, so that Enter, Delete and a double
 * click there show a message until a group is listed again.
 */
#include "office/parts_catalogue_dialog.h"

#include "catalog/product_picker.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "office/grid_dialog.h"
#include "office/parts_catalogue.h"
#include "values/values.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QStyle>
#include <memory>

namespace {

// Component grid: 0 name, 1 description, 2 number, 3 group.
constexpr int kName = 0, kDescription = 1, kNumber = 2;
// Offer grid: 0 date, 1 supplier, 2 price, 3 observation, 4 address, 5 telephone,
// 6 component, 7 component number, 8 supplier number, 9 the offer's key.
constexpr int kPrice = 2, kOfferKey = 9;

// The headings of the components', groups', offers' and suppliers' columns; the
// products found are headed as the product picker heads them.
const Headings& partsHeadings()
{
    // One table serves four queries that each show only some of these columns, so entries are
    // keyed by the column name the query returns; an alias such as id_oferta must be spelled the
    // same in both.
    static const Headings headings = {{QStringLiteral("partes"), QStringLiteral("Componente")},
                                      {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                                      {QStringLiteral("id_partes"), QStringLiteral("Nro componente")},
                                      {QStringLiteral("grupo"), QStringLiteral("Grupo")},
                                      {QStringLiteral("fecha"), QStringLiteral("Fecha")},
                                      {QStringLiteral("nombre"), QStringLiteral("Proveedor")},
                                      {QStringLiteral("precio"), QStringLiteral("Precio")},
                                      {QStringLiteral("observ"), QStringLiteral("Observación")},
                                      {QStringLiteral("direccion"), QStringLiteral("Dirección")},
                                      {QStringLiteral("telefono"), QStringLiteral("Teléfono")},
                                      {QStringLiteral("email"), QStringLiteral("Correo")},
                                      {QStringLiteral("id_proveedor"), QStringLiteral("Cód. proveedor")},
                                      {QStringLiteral("id_oferta"), QStringLiteral("Nro oferta")}};
    return headings;
}

// The product search selects every column of its table, so the names are taken from the query's
// record and not from a fixed list.
Headings productHeadings(const QSqlQuery& q)
{
    Headings out;
    const QSqlRecord fields = q.record();
    for (int c = 0; c < fields.count(); ++c)
        out.emplace_back(fields.fieldName(c), ProductPicker::headingOf(fields.fieldName(c)));
    return out;
}

void showAll(const Outcome& o)
{
    for (const QString& text : o.texts()) msgbox(text);
}

FlexGrid* newGrid(QWidget* parent, const QString& name, QObject* filter)
{
    auto* grid = new FlexGrid(parent, name);
    grid->setFixedCols(0);
    // Key columns get widths of 2 or 0; the header's usual minimum would hold them wider and bring
    // the numbers into view.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->installEventFilter(filter);
    return grid;
}

// The lambdas keep the shared pointer and not a copy of the name, so they read whichever group is
// current when they run. That matters because this config is built once, before the dialog exists,
// while the group changes later.
GridDialogConfig catalogue(std::shared_ptr<QString> group)
{
    auto number = [](GridDialog& d) { return d.cell(kNumber).toLongLong(); };
    return {
        .name = Win::frm_manten_almac,
        .title = QStringLiteral("Listado de componentes"),
        .listDb = QStringLiteral("base1"),
        .listSql = QStringLiteral("SELECT partes, descripcion, id_partes, grupo FROM partes WHERE grupo = ? "
                                  "ORDER BY partes, id_partes"),
        .listParams = [group] { return QVariantList{*group}; },
        .columns = {{0, 4000}, {1, 3000}, {2, 2}, {3, 2}},
        .headings = partsHeadings(),
        .edits = GridDialogConfig::ListEdits{
            .table = QStringLiteral("partes"),
            .nameColumn = QStringLiteral("partes"),
            .keyColumn = QStringLiteral("id_partes"),
            .keyCol = kNumber,
            .add = [group](GridDialog&, const QString& name) -> Outcome {
                // The declared return type reduces the AddOutcome to its Outcome base, so the new
                // component's number is dropped here.
                return PartsCatalogue::addComponent(name, *group);
            },
            .rename =
                [group, number](GridDialog& d, const QString& name) {
                    // The UPDATE behind this sets name, description and group together, so the two
                    // that are not being edited are sent along: the description from the row, the
                    // group from the shared string.
                    return PartsCatalogue::renameComponent(number(d), name, d.cell(kDescription), *group);
                },
            .remove = [number](GridDialog& d) { return PartsCatalogue::deleteComponent(number(d)); },
            .removeQuestion = PartsCatalogue::msgAskDeleteComponent()},
    };
}

class PartsCatalogueDialog : public GridDialog {
public:
    explicit PartsCatalogueDialog(std::shared_ptr<QString> group) : GridDialog(catalogue(group)), group_(group)
    {
        // No entry area and no help texts: the lists are the whole window.
        for (const char* name : {"Label1", "Text6", "Label6", "Label5"})
            if (auto* w = findChild<QWidget*>(QString::fromLatin1(name))) w->hide();

        MSFlexGrid4 = newGrid(this, QStringLiteral("MSFlexGrid4"), this);
        MSFlexGrid4->setMinimumSize(2535 / 15, 3615 / 15);
        layout_->removeWidget(MSFlexGrid1);
        layout_->addWidget(MSFlexGrid4, 0, 0);
        layout_->addWidget(MSFlexGrid1, 0, 1, 1, 3);
        MSFlexGrid1->setMinimumSize(5655 / 15, 3615 / 15);

        Label2 = new QLabel(QStringLiteral("  PARTES"), this);
        Label2->setObjectName(QStringLiteral("Label2"));
        layout_->addWidget(new QLabel(QStringLiteral("PROVEEDOR :"), this), 6, 0);
        layout_->addWidget(Label2, 6, 1, 1, 3);
        MSFlexGrid2 = newGrid(this, QStringLiteral("MSFlexGrid2"), this);
        MSFlexGrid2->setMinimumSize(7815 / 15, 1575 / 15);
        layout_->addWidget(MSFlexGrid2, 7, 0, 1, 4);

        if (auto* editing = findChild<QWidget*>(QStringLiteral("Picture2")))
            if (auto* caption = editing->findChild<QLabel*>()) {
                caption->setObjectName(QStringLiteral("Label3"));
                caption->setText(QStringLiteral("Editar Componentes"));
            }

        auto [prices, no, yes] = newSwitch(3, QStringLiteral("Editar Precios"));
        Option3 = no;
        Option4 = yes;
        layout_->addWidget(prices, 7, 4);

        // The editor is a child of the grid's viewport because enterOnOffer() places it with
        // visualRect(), which answers in viewport coordinates.
        Text5 = new QLineEdit(MSFlexGrid2->viewport());
        Text5->setObjectName(QStringLiteral("Text5"));
        Text5->hide();
        Text5->installEventFilter(this);

        // The suppliers to pick the one of a new offer from.
        Picture1 = new QWidget(this);
        Picture1->setObjectName(QStringLiteral("Picture1"));
        auto* panel = new QHBoxLayout(Picture1);
        MSFlexGrid5 = newGrid(Picture1, QStringLiteral("MSFlexGrid5"), this);
        MSFlexGrid5->setSelectionBehavior(QAbstractItemView::SelectRows);
        panel->addWidget(MSFlexGrid5);
        layout_->addWidget(Picture1, 8, 0, 1, 5);
        Picture1->hide();
        Picture1->installEventFilter(this);

        // The general search over the products of the main catalogue.
        Search = new QLineEdit(this);
        Search->setObjectName(QStringLiteral("Text1"));
        Search->setStyleSheet(QStringLiteral("background-color: #ffffc0;"));
        Search->setToolTip(QStringLiteral("Digite las iniciales o una cadena cualquiera"));
        Search->installEventFilter(this);
        // eventFilter() starts this search on Enter by passing the same name to runHandler(), so
        // both spellings must change together.
        QPushButton* find = addButton(QStringLiteral("Command6"), QStringLiteral("<< &Buscar Componente"),
                                      [this] { searchProducts(); });
        find->setToolTip(QStringLiteral("Busca los componentes en general, y no solo del cuadro seleccionado"));
        QPushButton* lookUp = addButton(QStringLiteral("Image1"), QString(), [this] { openSuppliers(true); });
        lookUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        lookUp->setFlat(true);
        auto* searchRow = new QHBoxLayout;
        searchRow->addWidget(Search);
        searchRow->addWidget(find);
        searchRow->addWidget(lookUp);
        searchRow->addStretch();
        layout_->addLayout(searchRow, 9, 0, 1, 4);

        // The supplier panel: the offers of the component, read-only, to delete from.
        layout_->addWidget(addButton(QStringLiteral("Command12"), QStringLiteral("<<  E&ditar Proveedores"),
                                     [this] { openSupplierPanel(); }),
                           6, 4);
        Frame2 = new QWidget(this);
        Frame2->setObjectName(QStringLiteral("Frame2"));
        auto* frame = new QGridLayout(Frame2);
        frame->setContentsMargins(0, 0, 0, 0);
        DBGrid2 = newGrid(Frame2, QStringLiteral("DBGrid2"), this);
        DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
        frame->addWidget(DBGrid2, 0, 0, 3, 1);
        frame->addWidget(addButton(QStringLiteral("Command14"), QStringLiteral("Eliminar Proveedor"),
                                   [this] { deleteOffer(DBGrid2); }),
                         0, 1);
        frame->addWidget(addButton(QStringLiteral("Command13"), QStringLiteral("<<"), [this] { closeSupplierPanel(); }),
                         1, 1);
        // This is the cell MSFlexGrid2 already occupies; openSupplierPanel() and
        // closeSupplierPanel() keep just one of the two visible.
        layout_->addWidget(Frame2, 7, 0, 1, 4);
        Frame2->hide();
        // While the supplier panel is open "<<" is the Cancel button instead of "&Salir".
        for (QShortcut* s : findChildren<QShortcut*>())
            if (s->key() == QKeySequence(Qt::Key_Escape)) salirOnEscape_ = s;
        // Created after the search above, which would otherwise pick this shortcut up as the
        // base's own.
        panelOnEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        // Qt treats two enabled shortcuts on one key in the same window as ambiguous and does not
        // emit activated for them, so only one of the pair may be enabled at a time.
        panelOnEscape_->setEnabled(false);
        connect(panelOnEscape_, &QShortcut::activated, this,
                Forms::guarded([this] { runHandler(QStringLiteral("Command13")); }));

        // A double click on an offer: one still at price 0 opens the supplier panel.
        addButton(QStringLiteral("Command15"), QStringLiteral("Command15"), [this] { offerDoubleClicked(); })->hide();
        connect(MSFlexGrid2, &FlexGrid::DblClick, this,
                Forms::guarded([this] { runHandler(QStringLiteral("Command15")); }));

        connect(MSFlexGrid4, &FlexGrid::Click, this, Forms::guarded([this] { chooseGroup(); }));
        // Moving through the groups lists each one's components, leaving the offers as they are.
        connect(MSFlexGrid4, &FlexGrid::currentCellChanged, this, [this](int row, int, int previous, int) {
            // A move along the same row needs no new query, and loading_ holds the listing back
            // while Form_Load() fills the grid.
            if (row > 0 && row != previous && !loading_) Forms::guard([this] { listGroup(); });
        });
        connect(MSFlexGrid1, &FlexGrid::DblClick, this, Forms::guarded([this] {
                    // With found products in the list, listOffers() has already shown its message,
                    // and no empty row may be added to the offers of an earlier component.
                    if (!listOffers()) return;
                    // The empty last row is where a new offer starts: Enter on one of its cells
                    // makes enterOnOffer() open the suppliers.
                    MSFlexGrid2->setRows(MSFlexGrid2->Rows() + 1);
                }));
        connect(MSFlexGrid5, &FlexGrid::Click, this, Forms::guarded([this] { pickSupplier(); }));
        setTabOrder(MSFlexGrid4, MSFlexGrid1);
        setTabOrder(MSFlexGrid1, MSFlexGrid2);
    }

    void Form_Load() override
    {
        GridDialog::Form_Load();
        Option3->setChecked(true);
        // Selecting row 1 below moves the current cell and would list that group's components at
        // once. Under this flag the group is only highlighted, and a later move, click or Enter
        // lists components.
        loading_ = true;
        // The groups come from the products in daz, not from the components in base1, so a group
        // without components can still be chosen and given its first one.
        fillGrid(MSFlexGrid4,
                 Db::exec(Db::get(QStringLiteral("daz")),
                          QStringLiteral("SELECT grupo FROM articulos GROUP BY grupo ORDER BY grupo")),
                 partsHeadings());
        MSFlexGrid4->setColWidth(0, 2000);
        if (MSFlexGrid4->Rows() > 1) MSFlexGrid4->setRow(1);
        loading_ = false;
        MSFlexGrid4->setFocus();
    }

    FlexGrid* MSFlexGrid4 = nullptr;  // groups
    FlexGrid* MSFlexGrid2 = nullptr;  // offers of the component
    FlexGrid* MSFlexGrid5 = nullptr;  // suppliers
    QLabel* Label2 = nullptr;
    QLineEdit* Text5 = nullptr;  // price editor
    QRadioButton* Option3 = nullptr;
    // While checked, Enter on a component also adds the empty row for a new offer.
    QRadioButton* Option4 = nullptr;
    // Holds the supplier list; pickSupplier() takes its visibility as the sign that a choice is
    // pending.
    QWidget* Picture1 = nullptr;
    QWidget* Frame2 = nullptr;
    FlexGrid* DBGrid2 = nullptr;
    QLineEdit* Search = nullptr;  // `Text1`: the general search

protected:
    // Keys are told apart by the widget they were sent to. The first matching branch wins, and
    // returning true ends the event there; whatever is not handled goes on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A click on the supplier list's panel outside the list closes it.
        if (watched == Picture1 && event->type() == QEvent::MouseButtonPress) {
            Picture1->hide();
            return true;
        }
        if (event->type() != QEvent::KeyPress) return GridDialog::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        bool handled = true;
        // Has to come before the other branches on MSFlexGrid1, and it consumes the key so that
        // the base class does not act on it either.
        if (searching_ && watched == MSFlexGrid1 && (enter || key == Qt::Key_Delete)) {
            // Found products have no component number: nothing may edit, delete or price them.
            msgbox(PartsCatalogue::msgSearchRows());
        } else if (enter && watched == Search) {
            runHandler(QStringLiteral("Command6"));
            MSFlexGrid1->setFocus();
        } else if (enter && watched == MSFlexGrid4) {
            Forms::guard([this] { chooseGroup(); });
            MSFlexGrid1->setCol(0);
            MSFlexGrid1->setFocus();
        } else if (enter && watched == MSFlexGrid1 && !Option2->isChecked()) {
            Forms::guard([this] { listOffers(); });
            if (Option4->isChecked()) MSFlexGrid2->setRows(MSFlexGrid2->Rows() + 1);
            MSFlexGrid2->setFocus();
        } else if (key == Qt::Key_Left && watched == MSFlexGrid1) {
            MSFlexGrid4->setFocus();
        } else if (enter && watched == MSFlexGrid2) {
            Forms::guard([this] { enterOnOffer(); });
        } else if (key == Qt::Key_Delete && watched == MSFlexGrid2) {
            Forms::guard([this] { deleteOffer(MSFlexGrid2); });
        } else if (enter && watched == Text5) {
            Forms::guard([this] { savePrice(); });
        } else if (key == Qt::Key_Escape && watched == Text5) {
            Text5->hide();
            MSFlexGrid2->setFocus();
        } else if (enter && watched == MSFlexGrid5) {
            Forms::guard([this] { pickSupplier(); });
        } else if (key == Qt::Key_Escape && watched == MSFlexGrid5) {
            Picture1->hide();
            MSFlexGrid2->setFocus();
        } else {
            handled = false;
        }
        return handled || GridDialog::eventFilter(watched, event);
    }

private:
    // The group name goes into the shared string first, because fillList() runs the query whose
    // parameter is read from it. With no group row selected the name is empty. Clearing searching_
    // makes the list count as components again, which ends a product search.
    void listGroup()
    {
        searching_ = false;
        *group_ = MSFlexGrid4->Row() > 0 ? MSFlexGrid4->TextMatrix(MSFlexGrid4->Row(), 0) : QString();
        fillList();
    }

    // A group chosen by click or Enter also empties the offers of the last component.
    void chooseGroup()
    {
        MSFlexGrid4->setCol(0);
        listGroup();
        MSFlexGrid2->Clear();
    }

    qint64 component() const { return cell(kNumber).toLongLong(); }

    // The offers of component `partId_` into a grid, the latest first.
    void fillOffers(FlexGrid* grid)
    {
        // The order of this SELECT fixes kPrice, kOfferKey and the observation's 3 in
        // pickSupplier(); a column inserted in the middle shifts them all.
        fillGrid(grid,
                 Db::exec(Db::get(QStringLiteral("base1")),
                          QStringLiteral("SELECT fecha, nombre, precio, observ, direccion, telefono, partes, "
                                         "id_partes, id_proveedor, id_oferta FROM consulta1 WHERE id_partes = ? "
                                         "ORDER BY fecha DESC, id_oferta DESC"),
                          {partId_}),
                 partsHeadings(), [](int col, const QVariant& v) {
                     // Dates are stored as day counts, so column 0 is converted before formatting.
                     // A null date stays an empty text and does not turn into day 0.
                     return col == 0 && !v.isNull() ? fmtDate(fromDayCount(v.toDouble()).date()) : v.toString();
                 });
        // One width for each of the ten selected columns; a query with an eleventh would read past
        // the array.
        const int widths[] = {1500, 2500, 1000, 1500, 2500, 1500, 2500, 2, 2, 0};
        for (int c = 0; c < grid->Cols(); ++c) grid->setColWidth(c, widths[c]);
    }

    // The offers of the current component; false while the list holds found products.
    bool listOffers()
    {
        if (searching_) {
            msgbox(PartsCatalogue::msgSearchRows());
            return false;
        }
        // Kept apart from the grid's selection: the supplier panel, new offers and their refills
        // use this number even after the selection moves.
        partId_ = component();
        Label2->setText(cell(kName));
        fillOffers(MSFlexGrid2);
        return true;
    }

    // The products of the main catalogue whose name holds the typed text, in place of
    // the components, until a group is chosen again.
    void searchProducts()
    {
        Text2->hide();
        Text3->hide();
        searching_ = true;
        // The leading % lets the text match anywhere in the name. ESCAPE makes backslash the
        // character that turns a following % or _ into an ordinary one.
        QSqlQuery found =
            Db::exec(Db::get(QStringLiteral("daz")),
                     QStringLiteral("SELECT * FROM articulos WHERE articulo LIKE ? ESCAPE '\\' ORDER BY rowid"),
                     {QStringLiteral("%") + Db::likePrefix(Search->text())});
        // Taken before the move below, which hands the query over to fillGrid().
        const Headings headings = productHeadings(found);
        fillGrid(MSFlexGrid1, std::move(found), headings);
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c) MSFlexGrid1->setColWidth(c, 1500);
        if (MSFlexGrid1->Rows() > 1) MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(0);
    }

    void offerDoubleClicked()
    {
        if (MSFlexGrid2->Row() < 1) return;
        MSFlexGrid2->setCol(kPrice);
        // Any other offer would be handed to a window of its own, which this system has not.
        if (MSFlexGrid2->Text() == QStringLiteral("0")) openSupplierPanel();
    }

    void openSupplierPanel()
    {
        fillOffers(DBGrid2);
        if (DBGrid2->Rows() > 1) DBGrid2->setRow(1);
        MSFlexGrid2->hide();
        Frame2->show();
        if (salirOnEscape_) salirOnEscape_->setEnabled(false);
        panelOnEscape_->setEnabled(true);
        DBGrid2->setFocus();
    }

    void closeSupplierPanel()
    {
        Frame2->hide();
        panelOnEscape_->setEnabled(false);
        if (salirOnEscape_) salirOnEscape_->setEnabled(true);
        MSFlexGrid2->show();
        fillOffers(MSFlexGrid2);
        MSFlexGrid2->setFocus();
    }

    // An empty text stands both for no selected row and for a grid with too few columns, so a key
    // read from such a grid converts to 0.
    static QString offerCell(const FlexGrid* grid, int col)
    {
        const int r = grid->Row();
        return r > 0 && col < grid->Cols() ? grid->TextMatrix(r, col) : QString();
    }
    QString offerCell(int col) const { return offerCell(MSFlexGrid2, col); }

    // Enter on an offer: a price opens its editor; an empty cell starts a new offer.
    void enterOnOffer()
    {
        if (MSFlexGrid2->Row() < 1) return;
        const QString text = MSFlexGrid2->Text();
        if (text.isEmpty()) {
            if (partId_ == 0) return;  // no component listed
            openSuppliers(false);
        } else if (MSFlexGrid2->Col() == kPrice && !offerCell(kOfferKey).isEmpty()) {
            Text5->setText(text);
            Text5->setGeometry(MSFlexGrid2->visualRect(MSFlexGrid2->currentIndex()));
            Text5->show();
            Text5->setFocus();
            Text5->selectAll();
        }
    }

    // The supplier list, to pick the supplier of a new offer or (`lookUp`) only to look.
    void openSuppliers(bool lookUp)
    {
        // pickSupplier() runs for clicks and Enter in both modes; this flag makes it ignore them
        // when the list is only for looking.
        lookUp_ = lookUp;
        fillGrid(MSFlexGrid5,
                 Db::exec(Db::get(QStringLiteral("base1")),
                          QStringLiteral("SELECT id_proveedor, nombre, direccion, telefono, email "
                                         "FROM proveedores ORDER BY nombre")),
                 partsHeadings());
        const int widths[] = {2, 3000, 4000, 1500, 4000};
        for (int c = 0; c < MSFlexGrid5->Cols(); ++c) MSFlexGrid5->setColWidth(c, widths[c]);
        if (MSFlexGrid5->Rows() > 1) MSFlexGrid5->setRow(1);
        Picture1->show();
        MSFlexGrid5->setFocus();
    }

    void pickSupplier()
    {
        // Hiding the panel ends the choice, so a second click or Enter arriving late adds no
        // further offer.
        if (lookUp_ || !Picture1->isVisible() || MSFlexGrid5->Row() < 1) return;
        const qint64 supplier = MSFlexGrid5->TextMatrix(MSFlexGrid5->Row(), 0).toLongLong();
        Picture1->hide();
        // The observation comes from the current offer row and so has to be read before
        // listOffers() refills the grid. On an empty row it is an empty text, which addOffer()
        // stores as one blank.
        showAll(PartsCatalogue::addOffer(supplier, partId_, offerCell(3)));
        listOffers();
        MSFlexGrid2->setFocus();
    }

    void savePrice()
    {
        const Outcome o = PartsCatalogue::setPrice(offerCell(kOfferKey).toLongLong(), Text5->text());
        // A refused price leaves the cell as it was. setPrice() trims its text itself, so the cell
        // gets the trimmed form too: " 12.5 " is shown as "12.5".
        if (o.ok) MSFlexGrid2->setText(Text5->text().trimmed());
        Text5->hide();
        showAll(o);
        MSFlexGrid2->setFocus();
    }

    // Deletes the offer of the grid's current row after asking.
    void deleteOffer(FlexGrid* grid)
    {
        const qint64 key = offerCell(grid, kOfferKey).toLongLong();
        if (key == 0) return;  // an add row has no offer behind it
        // The second button is the default, so a hasty Enter answers No and keeps the offer.
        if (msgbox(PartsCatalogue::msgAskDeleteOffer(), Msg::YesNo | Msg::DefaultButton2,
                   QStringLiteral("ADVERTENCIA")) != Msg::Yes)
            return;
        showAll(PartsCatalogue::deleteOffer(key));
        // Also runs after a refusal: msgGone() tells the user that the list has been updated, and
        // this makes it so.
        fillOffers(grid);
    }

    std::shared_ptr<QString> group_;
    // 0 until a component is listed; enterOnOffer() then starts no new offer.
    qint64 partId_ = 0;
    bool loading_ = false;
    bool searching_ = false;  // the component grid holds found products
    bool lookUp_ = false;     // the supplier list is open only to look
    // The base's Escape shortcut, or null when none was found; off while the supplier panel is
    // open.
    QShortcut* salirOnEscape_ = nullptr;
    QShortcut* panelOnEscape_ = nullptr;
};

}  // namespace

Form* newPartsCatalogueDialog() { return new PartsCatalogueDialog(std::make_shared<QString>()); }

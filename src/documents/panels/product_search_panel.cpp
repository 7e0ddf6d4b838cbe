// The product search panel's handlers: the searches by name or code, by group, by the
// code box and by a serial number, the grid of products or serial items and their pick,
// the unpacking, the package or loose-unit choice, the quantity fraction and the stock
// book the searches read (STOCK1 / STOCK2). The panel changes the window's document
// state and asks the window's line editor through ProductSearchHost.
#include "base/state.h"
#include "data/db.h"
#include "documents/model/line_rules.h"
#include "documents/panels/document_panels.h"
#include "documents/save/unpack.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "forms/grid_cells.h"
#include "forms/headings.h"
#include "values/money_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Documents {

namespace {

// A click on `watched` hides `target` (the code box's strip, the barcode panel's "Cerrar").
class ClickHides : public QObject {
public:
    ClickHides(QObject* parent, QWidget* target) : QObject(parent), target_(target) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) target_->hide();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* target_;
};

// Shows a search's rows in the grid: every column, in the rows' order, headed by the
// layout's header or else the view's column name, with the layout's widths. A column
// the layout does not name stays hidden, readable by position; the shown columns are
// widened to their titles and values.
void showRows(FlexGrid* grid, const QStringList& columns, const std::vector<QStringList>& rows,
              const DocSearch::GridLayout& layout)
{
    const int count = int(columns.size());
    QStringList headings;
    std::vector<bool> amounts;
    for (const QString& column : columns) {
        headings << shownHeadingOf(Headings{}, column);
        amounts.push_back(GridCells::kindOf(column) == GridCells::Kind::Amount);
    }
    for (const DocSearch::ColumnStyle& s : layout)
        if (s.column < count && !s.header.isEmpty()) headings[s.column] = s.header;
    grid->setHeadedRows(headings, int(rows.size()));
    grid->setFixedCols(0);
    // An amount read as text ("15") shows with its two decimals, as every amount does.
    const auto shown = [&](const QString& text, int c) {
        if (!amounts[size_t(c)]) return text;
        const std::optional<Money::Cents> cents = Money::readCents(text, false);
        return cents ? Money::twoDecimals(*cents) : text;
    };
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < count; ++c) grid->setTextMatrix(int(r) + 1, c, shown(rows[r].value(c), c));
    for (int c = 0; c < count; ++c) grid->setColWidth(c, 2);
    for (const DocSearch::ColumnStyle& s : layout) {
        if (s.column >= count) continue;
        // A column the layout gives neither a width nor a heading carries data for the
        // program only: it stays hidden, readable by position.
        if (s.width)
            grid->setColWidth(s.column, *s.width);
        else if (!s.header.isEmpty())
            grid->setColumnHidden(s.column, false);
    }
    grid->fitColumns();
}

}  // namespace

DocSearch::StockBook searchBookOf(const DocumentState& doc)
{
    return doc.flags.stockBook == StockBook::Two ? DocSearch::StockBook::Second : DocSearch::StockBook::First;
}

void ProductSearchPanel::wire()
{
    Forms::onEnter({txtbusqueda}, [this] { search(); });
    Forms::onEnter({MSFlexGrid4}, [this] { acceptFound(MSFlexGrid4->Row() - 1); });
    connect(MSFlexGrid4, &FlexGrid::cellDoubleClicked, this,
            Forms::guarded([this] { acceptFound(MSFlexGrid4->Row() - 1); }));
    connect(Check2, &QCheckBox::toggled, Picture2, &QWidget::setVisible);
    connect(Cmdbuscar2, &QPushButton::clicked, this, Forms::guarded([this] { searchByGroup(); }));
    // Enter in the group box lists the group alone and stands on the description; in the
    // sub-group box, on the sub-group.
    Forms::onEnter({tgrupo}, [this] {
        tsubgrupo->clear();
        searchByGroup();
        if (MSFlexGrid4->Row() > 0) MSFlexGrid4->setCol(DocSearch::ColName);
        MSFlexGrid4->setFocus();
    });
    Forms::onEnter({tsubgrupo}, [this] {
        searchByGroup();
        if (MSFlexGrid4->Row() > 0) MSFlexGrid4->setCol(DocSearch::ColBeside2);
        MSFlexGrid4->setFocus();
    });
    connect(Cserie, &QCheckBox::toggled, this, [this](bool on) { searchState_.setSerialSwitch(on); });
    // "<" puts the search away; "PRODUCTOS  >" of the header brings it back as it was.
    connect(Command42, &QPushButton::clicked, this, &QWidget::hide);
    // The sales variants sell no packages: their Command26 is "Descontar".
    if (options_.sellsPackages) {
        connect(Command26, &QPushButton::clicked, this, Forms::guarded([this] { unpack(); }));
    } else {
        delete Frame6;
        Frame6 = nullptr;
        Command26 = nullptr;
        Option3 = nullptr;
        Option4 = nullptr;
    }
    // The two options are one group: a change always toggles STK2.
    connect(STK2, &QRadioButton::toggled, this, Forms::guarded([this] { chooseStockBook(); }));
    for (QRadioButton* o : {Option3, Option4}) {
        if (!o) continue;
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Forms::guard([this] { chooseUnits(); });
        });
    }
}

// The document's discount as typed; a text that is no percentage leaves the last one read.
void ProductSearchPanel::readDiscount()
{
    const Parsed<Percent> desc = parsePercent(TxtDesc->text(), QStringLiteral("El descuento"));
    if (desc) doc_.defaultDiscount = *desc.value;
}

void ProductSearchPanel::wireCodeBox()
{
    Forms::onEnter({Text51}, [this] { searchByCodeBox(); });
    Forms::onEnter({Text52}, [this] { fractionQuantity(); });
    Picture1->installEventFilter(new ClickHides(Picture1, Picture1));
}

void ProductSearchPanel::wireBarcodePanel()
{
    // "ENTER" is pressed by its name in the window, which runs searchBySerialNumber; Enter
    // in the box presses it.
    Forms::onEnter({Text34}, [this] { barcodeEnter->click(); });
    Label66->installEventFilter(new ClickHides(Label66, Frame9));
}

void ProductSearchPanel::openWith(bool serials)
{
    searchState_ = DocSearch::SearchState(serials);
    Cserie->setChecked(serials);
    Cserie->setVisible(serials);
    tgrupo->clear();
    tgrupo->addItems(saleGroups());
    tgrupo->setCurrentText(QString());
}

void ProductSearchPanel::load()
{
    const bool simple = g.tipo_instalacion.left(1).toInt() > 0;
    // Two stock books: the user chooses the one the searches read, until the first line.
    Frame12->setVisible(!profile_.firstStockBookOnly && g.modo_inventario == 2 && !simple);
    {
        const QSignalBlocker block(STK2);
        STK1->setChecked(true);
    }
    doc_.flags.stockBook = StockBook::One;
    // Loose units from the start where the settings sell by the unit.
    if (Option4 && g.modo_series == 2) Option4->setChecked(true);
    if (Picture1) Picture1->hide();
    if (Frame9) Frame9->setVisible(g.modo_inventario == 1);
    showStockBook();
}

void ProductSearchPanel::reset()
{
    tgrupo->setCurrentText(QString());
    tsubgrupo->clear();
    if (Text34) Text34->clear();
    // The stock book chosen stays chosen, and may be changed again until the first line.
    doc_.flags.stockBook = STK2->isChecked() ? StockBook::Two : StockBook::One;
    if (Option4 && g.modo_series == 2) Option4->setChecked(true);
    showStockBook();
}

void ProductSearchPanel::forgetFound()
{
    found_.clear();
    foundRows_.clear();
}

void ProductSearchPanel::keepFound(FoundProducts&& result)
{
    found_ = std::move(result.products);
    foundRows_ = std::move(result.rows);
    foundColumns_ = std::move(result.columns);
}

DocSearch::AcceptInput ProductSearchPanel::acceptInput() const
{
    return {.looseUnits = looseUnits(), .alternativeGrid = g.formato_grilla == 3, .discount = TxtDesc->text()};
}

void ProductSearchPanel::showStockBook()
{
    const QSignalBlocker block(STK2);
    (doc_.flags.stockBook == StockBook::Two ? STK2 : STK1)->setChecked(true);
    STK1->setEnabled(!doc_.flags.stockBookLocked);
    STK2->setEnabled(!doc_.flags.stockBookLocked);
}

void ProductSearchPanel::chooseStockBook()
{
    // The document's lines take their stock from one book: once ">>" was pressed it stays.
    if (!doc_.flags.stockBookLocked) doc_.flags.stockBook = STK2->isChecked() ? StockBook::Two : StockBook::One;
    showStockBook();
}

void ProductSearchPanel::chooseUnits()
{
    // The product is taken again for the unit chosen.
    if (!host_.takesLines()) return;
    doc_.editor.article.clear();
    host_.showArticle();
}

bool ProductSearchPanel::looseUnits() const { return Option4 && Option4->isChecked(); }

ProductPick ProductSearchPanel::foundPick(int index, const DocSearch::AcceptInput& input) const
{
    const size_t i = size_t(index);
    ProductPick p = found_.at(i);
    const bool hasRow = i < foundRows_.size();
    // Without the unit choice the product is taken as the search gave it.
    if (Option3) {
        if (input.looseUnits && hasRow)
            p = pickOf(foundRows_[i], true);
        else
            p.measureKind = QStringLiteral("medida");
    }
    if (hasRow)
        p.article = DocSearch::describedArticle(foundRows_[i], options_.articleAfterColumn2, input.alternativeGrid);
    return p;
}

void ProductSearchPanel::search()
{
    const bool byCode = Optcod->isChecked();
    g.busqueda_producto = byCode ? 1 : 0;
    doc_.flags.servicesMode = false;
    const QString text = txtbusqueda->text();
    FoundProducts result;
    {
        WaitCursor wait;
        result = runSearch(text, byCode);
    }
    if (!result) {
        showOutcome(result);
        return;
    }
    // A window without the name/code choice searched by name whatever was asked.
    const DocSearch::SearchKey key = result.key.value_or(DocSearch::SearchKey::Name);
    keepFound(std::move(result));
    lastSearch_ = [this, text, byCode] { return runSearch(text, byCode); };
    DocSearch::SearchResult listed;
    listed.key = key;
    searchState_.show(listed);  // a new search ends serial mode
    listFound(DocSearch::nameOrCodeLayout(options_.grid, key, g.formato_grilla == 3));
    MSFlexGrid4->setFocus();
}

FoundProducts ProductSearchPanel::runSearch(const QString& text, bool byCode) const
{
    return searchProducts(profile_, text, byCode, searchBookOf(doc_));
}

void ProductSearchPanel::listFound(const DocSearch::GridLayout& layout)
{
    foundLayout_ = layout;
    showRows(MSFlexGrid4, foundColumns_, foundRows_, layout);
    // On the first product, its description the current column; with none, no cell is
    // current (the header row is never chosen).
    if (foundRows_.empty())
        MSFlexGrid4->setCurrentCell(-1, -1);
    else
        MSFlexGrid4->setCurrentCell(1, DocSearch::ColName);
}

void ProductSearchPanel::refreshFound()
{
    // Only a product list is searched again: a serial list stays as the user sees it.
    if (!lastSearch_ || searchState_.serialMode()) return;
    const int row = MSFlexGrid4->Row();
    FoundProducts again;
    {
        WaitCursor wait;
        again = lastSearch_();
    }
    if (!again) return;  // the list shown stays; the next search says what failed
    keepFound(std::move(again));
    listFound(foundLayout_);
    if (row > 0 && row < MSFlexGrid4->Rows()) MSFlexGrid4->setRow(row);
}

void ProductSearchPanel::searchByGroup()
{
    const DocSearch::GroupQuery query{
        .group = tgrupo->currentText(), .subgroup = tsubgrupo->text(), .description = tdescrip->text()};
    GroupFound result;
    {
        WaitCursor wait;
        result = Documents::searchByGroup(profile_, options_.groupSearch, query);
    }
    if (!result.ran) return;  // no group and no sub-group: the grid keeps its rows
    if (!result) {
        showOutcome(result);
        return;
    }
    keepFound(std::move(result));
    lastSearch_ = [this, query] { return Documents::searchByGroup(profile_, options_.groupSearch, query); };
    searchState_.show(DocSearch::SearchResult{});  // products again, whatever was listed
    listFound(DocSearch::groupLayout(options_.grid));
}

void ProductSearchPanel::acceptFound(int index)
{
    if (searchState_.serialMode()) {
        acceptSerialItem(index);
        return;
    }
    if (index < 0 || size_t(index) >= found_.size() || !host_.takesLines()) return;
    readDiscount();
    host_.readEditor();
    const ProductPick pick = foundPick(index, acceptInput());
    if (!host_.takeFound(pick)) return;
    // With the serial switch on, the product's unsold items are listed to pick one.
    if (Cserie->isChecked()) {
        listSerialItems(pick.productId);
        return;
    }
    host_.focusQuantity();
}

void ProductSearchPanel::listSerialItems(const QString& productId)
{
    const DocSearch::SearchResult r = DocSearch::serialItems(Db::get(QStringLiteral("daz")), productId);
    if (!r) {
        // No unsold item: the products stay listed, and the message says why.
        showOutcome(r);
        return;
    }
    searchState_.show(r);
    serialRows_ = r.rows;
    FlexGrid* g4 = MSFlexGrid4;
    // The code shows only after a search by code; after one by name the description is
    // the current column.
    showRows(g4, r.columns, serialRows_, DocSearch::serialLayout(searchState_.key()));
    g4->setCurrentCell(1, searchState_.key() == DocSearch::SearchKey::Code ? DocSearch::SerCode : DocSearch::SerName);
    g4->setFocus();
}

void ProductSearchPanel::acceptSerialItem(int index)
{
    if (index < 0 || size_t(index) >= serialRows_.size() || !host_.takesLines()) return;
    if (doc_.editor.empty()) {
        showOutcome(Outcome::refused(LineMessages::noProduct));
        return;
    }
    // The item is read again: one sold since the list was shown is refused.
    const DocSearch::SerialAcceptance out =
        DocSearch::acceptSerialItem(Db::get(QStringLiteral("daz")), serialRows_[size_t(index)]);
    showOutcome(out);
    if (!out) return;
    doc_.editor.warranty = out.item.garantia;
    doc_.editor.purchaseLineId = out.item.id_detc.toLongLong();
    doc_.editor.serial = out.item.serie;
    host_.showWarranty();
    host_.focusQuantity();
}

void ProductSearchPanel::unpack()
{
    const int index = MSFlexGrid4->Row() - 1;
    if (g.nivel_usuario == 5) {
        msgbox(ProductPicker::msgNoPermission());
        return;
    }
    if (msgbox(unpackQuestion(), Msg::YesNoCancel, unpackTitle()) != Msg::Yes) return;
    if (searchState_.serialMode() || index < 0 || size_t(index) >= found_.size()) {
        msgbox(QStringLiteral("Elija en la lista el producto que quiere desempacar."));
        return;
    }
    const ProductPick& p = found_[size_t(index)];
    const ProductPicker::UnpackOutcome out =
        unpackPackage(Db::get(QStringLiteral("daz")), {.productId = p.productId,
                                                       .article = p.article,
                                                       .store = g.cod_local_predefinido,
                                                       .level = g.nivel_usuario,
                                                       .user = g.nombre_usuario});
    showOutcome(out);
    if (out) refreshFound();
}

void ProductSearchPanel::showCodeBox()
{
    if (!Picture1) return;
    Picture1->show();
    Text51->setFocus();
}

void ProductSearchPanel::searchByCodeBox()
{
    if (!Text51) return;
    const QString code = Text51->text();
    const DocSearch::StockBook book = searchBookOf(doc_);
    FoundProducts result;
    {
        WaitCursor wait;
        result = Documents::searchByCodeBox(profile_, code, book);
    }
    if (!result) {
        showOutcome(result);
        return;
    }
    keepFound(std::move(result));
    lastSearch_ = [this, code, book] { return Documents::searchByCodeBox(profile_, code, book); };
    searchState_.show(DocSearch::SearchResult{});  // products again, whatever was listed
    listFound(DocSearch::codeBoxLayout(options_.grid));
    // Nothing is taken, even for one row: the user picks it, the focus stays in the box.
}

void ProductSearchPanel::fractionQuantity()
{
    if (!Text52) return;
    const DocSearch::FractionResult r = DocSearch::fractionQuantity(Text53->text(), Text52->text());
    if (!r) {
        showOutcome(r);
        return;
    }
    if (!host_.takesLines()) return;
    doc_.editor.quantity = r.quantity;
    host_.showQuantity();
}

void ProductSearchPanel::searchBySerialNumber()
{
    if (!Text34 || !host_.takesLines()) return;
    readDiscount();
    host_.readEditor();
    DocSearch::SearchFilter filter = searchFilterOf(profile_);
    filter.book = searchBookOf(doc_);
    filter.unitChoice = Option3 != nullptr;
    const DocSearch::AcceptInput input = acceptInput();
    DocSearch::SerialNumberAcceptance found;
    {
        WaitCursor wait;
        found = DocSearch::bySerialNumber(Db::get(QStringLiteral("daz")), filter, Text34->text(), input);
    }
    // Refused: the number stays in the box to be corrected.
    if (!found) {
        showOutcome(found);
        return;
    }
    if (!host_.takeFound(pickOfSerialNumber(found))) return;
    host_.addLine();
    Text34->clear();
}

}  // namespace Documents

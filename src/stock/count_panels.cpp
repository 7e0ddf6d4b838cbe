/*
 * Fills a stock count sheet from the database, takes quantities and verification marks into it and
 * stores it. A search loads sheet_ first and then copies it into grid_, whose row 0 holds the
 * headings, so sheet row r stands at grid row r + 1. Entries come from the window's entry panel
 * through Command20, or from the barcode panels, where Command21 finds the product and Command9
 * receives its quantity. Both work on sheet_ and redraw the grid row from it. The barcode path
 * stores the sheet with each receipt; after other entries Command23 does it.
 */
#include "stock/count_panels.h"

#include "base/clock.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "print/printer.h"
#include "stock/stock_location.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace WeeklySheet;

namespace {

QSqlDatabase mainDb() { return Db::get(QStringLiteral("daz")); }

// The column a box names: a whole number, or -1 (a column no rule acts on).
int columnOf(const QString& text)
{
    // Works in thousandths so that fractions can be told from whole numbers: "21" reads as 21000
    // and gives 21, "2.5" reads as 2500 and gives -1. Unreadable text becomes -1000, which the
    // range test turns into -1; above 1000 the result is -1 too.
    const qint64 t = readThousandths(text).value_or(-1000);
    return t % 1000 == 0 && t >= 0 && t <= 1000 * 1000 ? int(t / 1000) : -1;
}

// Widths of the sheet's columns (twips) after a filling; the code column keeps its own.
constexpr int kNameWidth = 3500;
constexpr int kCellWidth = 1000;
// Narrow enough to take the column out of sight while its text stays in the grid, where mark()
// reads the code.
constexpr int kHiddenWidth = 3;
// Entries for this column go through mark(), which writes to the database before it touches the
// sheet.
constexpr int kVerificationColumn = 21;

QFrame* panelFrame(QWidget* parent, const QString& name)
{
    auto* f = named<QFrame>(parent, name);
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
    return f;
}

}  // namespace

// The form is the QObject parent and so deletes this object. The form and the grid are held by
// reference and must outlive it. An empty reader is allowed: fill() then reads the main database
// itself.
CountPanels::CountPanels(Form& form, FlexGrid& sheet, EntryPanel entry, Reader reader)
    : QObject(&form), form_(form), grid_(sheet), entry_(entry), reader_(std::move(reader))
{
    buildControls();
    buildBarcodePanels();
}

void CountPanels::buildControls()
{
    controls_ = new QWidget(&form_);
    controls_->setObjectName(QStringLiteral("countControls"));
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(0, 0, 0, 0);
    Label10 = named<QLabel>(controls_, QStringLiteral("Label10"), QStringLiteral("Semana :"));
    Text10 = named<QLineEdit>(controls_, QStringLiteral("Text10"));
    Text10->setMaximumWidth(160);
    Command19 = form_.addButton(QStringLiteral("Command19"), QStringLiteral("LECTOR DE COD BARRAS"),
                                [this] { Command19_Click(); });
    Command23 =
        form_.addButton(QStringLiteral("Command23"), QStringLiteral("Grabar en la BD"), [this] { Command23_Click(); });
    Command19->setParent(controls_);
    Command23->setParent(controls_);
    row->addWidget(Label10);
    row->addWidget(Text10);
    row->addSpacing(12);
    row->addWidget(Command19);
    row->addWidget(Command23);
    row->addStretch();
}

void CountPanels::buildBarcodePanels()
{
    // The barcode panel: the scanned code and its "ACEPTAR".
    Picture2 = panelFrame(&form_, QStringLiteral("Picture2"));
    {
        auto* l = new QHBoxLayout(Picture2);
        Text8 = named<QLineEdit>(Picture2, QStringLiteral("Text8"), QStringLiteral("7750182001205"));
        Command21 =
            form_.addButton(QStringLiteral("Command21"), QStringLiteral("ACEPTAR"), [this] { Command21_Click(); });
        Command21->setParent(Picture2);
        l->addWidget(Text8, 1);
        l->addWidget(Command21);
        Picture2->resize(340, 52);
        // The panel is a plain QFrame with no click signal, so its mouse presses are caught in
        // eventFilter().
        Picture2->installEventFilter(this);
    }
    // The receipt log.
    Frame2 = named<QGroupBox>(&form_, QStringLiteral("Frame2"), QStringLiteral("LISTADO DE INGRESOS"));
    Frame2->setAutoFillBackground(true);
    Frame2->hide();
    {
        auto* l = new QVBoxLayout(Frame2);
        Text9 = named<QPlainTextEdit>(Frame2, QStringLiteral("Text9"));
        Text9->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Command22 =
            form_.addButton(QStringLiteral("Command22"), QStringLiteral("IMPRIMIR"), [this] { Command22_Click(); });
        Command22->setParent(Frame2);
        l->addWidget(Text9, 1);
        l->addWidget(Command22);
        Frame2->resize(340, 300);
    }
    // The barcode quantity panel: quantity "X" multiplier, the hidden column box.
    Picture3 = panelFrame(&form_, QStringLiteral("Picture3"));
    {
        auto* l = new QHBoxLayout(Picture3);
        Text17 = named<QLineEdit>(Picture3, QStringLiteral("Text17"));
        auto* times = named<QLabel>(Picture3, QStringLiteral("Label17"), QStringLiteral("X"));
        Text15 = named<QLineEdit>(Picture3, QStringLiteral("Text15"), QStringLiteral("1"));
        Text16 = named<QLineEdit>(Picture3, QStringLiteral("Text16"), QStringLiteral("row"));
        Text16->hide();
        Command9 = form_.addButton(QStringLiteral("Command9"), QStringLiteral("&Grabar"), [this] { Command9_Click(); });
        Command8 = form_.addButton(QStringLiteral("Command8"), QStringLiteral("Cerrar"), [this] { Command8_Click(); });
        Command9->setParent(Picture3);
        Command8->setParent(Picture3);
        Text17->setMaximumWidth(90);
        Text15->setMaximumWidth(90);
        l->addWidget(Text17);
        l->addWidget(times);
        l->addWidget(Text15);
        l->addWidget(Text16);
        l->addWidget(Command9);
        l->addWidget(Command8);
        Picture3->resize(400, 52);
        Text15->installEventFilter(this);
    }
    // Enter alone carries a whole receipt: code, quantity, multiplier, then Command9, which
    // returns the focus to the code box for the next scan.
    Forms::onEnter({Text8}, [this] { form_.runHandler(QStringLiteral("Command21")); });
    Forms::onEnter({Text17}, [this] { Text15->setFocus(); });
    Forms::onEnter({Text15}, [this] { form_.runHandler(QStringLiteral("Command9")); });
}

bool CountPanels::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text15 && event->type() == QEvent::FocusIn) {
        // The multiplier stays from one receipt to the next, so it is selected on entry: typing
        // replaces it, Enter keeps it.
        Text15->selectAll();
    } else if (watched == Picture2 && event->type() == QEvent::MouseButtonPress) {
        Picture2->hide();  // a click on the panel itself, outside its controls
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CountPanels::load()
{
    // The proposed label, such as "DEL 05-03-24"; the user may change it, and store() receives
    // whatever the box holds at that moment.
    Text10->setText(QStringLiteral("DEL ") + Clock::today().toString(QStringLiteral("dd-MM-yy")));
    if (grid_.Rows() > 0 && grid_.Cols() > 0) grid_.setTextMatrix(0, 0, QStringLiteral("Código"));
}

// --- Filling ---

bool CountPanels::fill(const StockLists::Query& query, const QString& orderBy)
{
    if (reader_) {
        const auto rows = reader_(query, orderBy);
        if (!rows) return false;
        sheet_.fill(*rows);
    } else {
        sheet_.fill(StockLists::read(mainDb(), query, orderBy).rows);
    }
    // From here the grid shows the sheet itself, so drawRow() may also write empty cells.
    showsSheet_ = true;
    setUpSheet();
    return true;
}

void CountPanels::setUpSheet()
{
    const int rows = sheet_.rowCount();
    grid_.setHeadedRows(headings(outletNames()), rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kColumns; ++c) grid_.setTextMatrix(r + 1, c, sheet_.cell(r, c));
    grid_.setColWidth(Name, kNameWidth);
    for (int c = Stock; c < kColumns; ++c) grid_.setColWidth(c, kCellWidth);
}

// Tells the user when there is no own store; callers then only have to stop.
std::optional<QString> CountPanels::ownStore()
{
    const std::optional<QString> store = StockLists::ownStore(mainDb());
    if (!store) msgbox(msgNoOwnStoreToFill());
    return store;
}

void CountPanels::fillBySubgroup(const QString& grupo, const QString& subgrupo)
{
    const auto store = ownStore();
    if (store && fill(productsOf(grupo, subgrupo, *store), productsOfOrder())) grid_.setColWidth(Code, kHiddenWidth);
}

void CountPanels::fillByCode(const QString& typed)
{
    const auto store = ownStore();
    if (!store || !fill(productsByCode(typed, *store), {})) return;
    // The fill has already emptied the sheet and the grid by now, so there is no row to select.
    if (sheet_.rowCount() == 0) {
        msgbox(QStringLiteral("ERROR EN EL CODIGO"));
        return;
    }
    // Grid row 1 is sheet row 0, the row that currentSheetRow() will hand to the posting.
    grid_.setCurrentCell(1, Ingreso);
    if (entry_.open) {
        entry_.open();
    } else {
        // Without an opener of its own, the entry panel is set up here: Command20 reads the column
        // from this box, so it must be written before the user can confirm.
        entry_.column->setText(QString::number(Ingreso));
        entry_.panel->show();
        entry_.panel->raise();
        entry_.quantity->clear();
        entry_.quantity->setFocus();
    }
}

void CountPanels::fillByName(const QString& typed)
{
    if (const auto store = ownStore()) fill(productsByName(typed, *store), {});
}

// Call after a stock listing has been put in the grid. It copies code, name and stock of each data
// row into the sheet, in the same order, so that entries can be posted on the listing's rows too.
void CountPanels::listingShown()
{
    QList<QStringList> rows;
    for (int r = 1; r < grid_.Rows(); ++r)
        rows << QStringList{grid_.TextMatrix(r, Code), grid_.TextMatrix(r, Name), grid_.TextMatrix(r, Stock)};
    sheet_.fill(rows);
    showsSheet_ = false;
}

// --- Postings ---

int CountPanels::currentSheetRow() const
{
    const int r = grid_.Row() - 1;
    // Gives -1 for the heading row and for rows beyond the sheet; callers must not post then.
    return r >= 0 && r < sheet_.rowCount() ? r : -1;
}

// The scan panel, not the log's own frame, decides whether entries are logged: a click that closes
// the panel ends the logging though the log stays in view.
bool CountPanels::logOpen() const { return !Picture2->isHidden(); }

void CountPanels::drawRow(int r)
{
    if (r < 0) return;
    // Code and name don't change with a posting, so drawing starts at the stock column. A listing
    // may have fewer columns than the sheet, hence the second bound.
    for (int c = Stock; c < kColumns && c < grid_.Cols(); ++c) {
        // A stock listing keeps its own cells where the sheet has nothing to say.
        if (!showsSheet_ && sheet_.cell(r, c).isEmpty()) continue;
        grid_.setTextMatrix(r + 1, c, sheet_.cell(r, c));
    }
}

void CountPanels::appendLog(const QString& line)
{
    // Every entry begins with a line break, so the log's first line stays empty.
    if (line.isEmpty()) return;
    // Text is inserted at the cursor, which the user may have moved by clicking in the log.
    Text9->moveCursor(QTextCursor::End);
    Text9->insertPlainText(u'\n' + line);
    Text9->verticalScrollBar()->setValue(Text9->verticalScrollBar()->maximum());
}

void CountPanels::mark(int gridRow, const QString& typed, bool logging)
{
    // The database goes first: if it refuses, neither the grid nor the sheet shows a mark that
    // wasn't saved.
    const Outcome out = StockLocation::markVerified(mainDb(), grid_.TextMatrix(gridRow, Code));
    if (!out.ok) {
        showOutcome(out);
        return;
    }
    grid_.setTextMatrix(gridRow, kVerificationColumn, QStringLiteral("SI"));
    const Posting logged = sheet_.post(gridRow - 1, kVerificationColumn, typed, logging);
    appendLog(logged.logLine);
}

void CountPanels::Command20_Click()
{
    const int column = columnOf(entry_.column->text());
    const QString typed = entry_.quantity->text();
    const bool logging = logOpen();
    const int r = currentSheetRow();
    // A grid without a verification column sends the entry to postEntry() like any other column.
    if (column == kVerificationColumn && grid_.Cols() > kVerificationColumn) {
        if (r >= 0) mark(r + 1, typed, logging);
    } else if (r >= 0) {
        const Posting p = postEntry(mainDb(), sheet_, r, column, typed, logging);
        if (p.ok) {
            drawRow(r);
            appendLog(p.logLine);
        }
        showOutcome(p);
    }
    // The panel closes whether or not the entry was accepted; after a refusal it has to be opened
    // again.
    entry_.panel->hide();
    grid_.setFocus();
}

void CountPanels::Command21_Click()
{
    const auto store = ownStore();
    if (!store || !fill(productsByCode(Text8->text(), *store), {})) return;
    if (sheet_.rowCount() == 0) {
        msgbox(QStringLiteral("ERROR EN EL CODIGO"));
        return;
    }
    grid_.setCurrentCell(1, Ingreso);
    // Command9 receives a quantity only if this hidden box names the Ingreso column.
    Text16->setText(QString::number(Ingreso));
    // Cleared only once the product is found; after a failed search the code stays for correction.
    Text8->clear();
    showPanel(Picture3, 40, 120);
    Text17->clear();
    Text17->setFocus();
}

void CountPanels::Command9_Click()
{
    // The quantity panel's "&Grabar": the double-click on the sheet presses it too, and
    // posts only while the panel is open.
    if (Picture3->isHidden()) return;
    const int r = currentSheetRow();
    if (columnOf(Text16->text()) == Ingreso && r >= 0) {
        const Posting p = sheet_.receive(r, Text17->text(), Text15->text(), logOpen());
        if (!p.ok) {
            showOutcome(p);
            // A refused quantity leaves the panel open with its values, and the sheet isn't
            // stored.
            return;
        }
        drawRow(r);
        appendLog(p.logLine);
    }
    // Every receipt stores the sheet; what is posted after it is stored again by hand.
    showOutcome(store(mainDb(), sheet_, Text10->text()));
    Picture3->hide();
    Text8->setFocus();
}

void CountPanels::Command8_Click() { Picture3->hide(); }

void CountPanels::Command19_Click()
{
    // At the sheet's lower right, clear of its first rows and columns.
    const int x = grid_.width() - Frame2->width() - 30;
    const int y = grid_.height() - Frame2->height() - 10;
    showPanel(Picture2, x, y - Picture2->height() - 6);
    // Repeats the clamp of showPanel() so that the log stays below the scan panel on a low grid.
    // With heights 300 and 52, a grid 700 high puts them at 390 and 332; one 320 high gives y =
    // 10, so the scan panel wants -48, lands at 0, and the log goes to 58 instead of 10.
    showPanel(Frame2, x, std::max(0, y - Picture2->height() - 6) + Picture2->height() + 6);
    Text8->setFocus();
}

void CountPanels::Command22_Click()
{
    PrintSurface& p = Printer();
    p.CurrentX = 900;
    p.CurrentY = 800;
    // Prints the whole log gathered so far; printing doesn't clear it, so a later print repeats
    // these lines.
    p.Print(Text9->toPlainText());
    p.EndDoc();
}

void CountPanels::Command23_Click()
{
    showOutcome(store(mainDb(), sheet_, Text10->text()));
}

void CountPanels::sheetDoubleClicked() { Command9_Click(); }

void CountPanels::showPanel(QWidget* panel, int x, int y)
{
    // The panels stand over the sheet, as the window's floating boxes.
    const QPoint origin = grid_.mapTo(&form_, QPoint(0, 0));
    panel->move(origin.x() + std::max(0, x), origin.y() + std::max(0, y));
    panel->show();
    panel->raise();
}

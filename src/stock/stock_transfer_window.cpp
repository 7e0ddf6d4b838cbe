/*
 * Gathers a product, a quantity and two places from boxes and grids and hands them to the
 * StockTransfer module, one move per press of an accept button. The opening window passes its
 * product in through takeTransfer, which also remembers that window as the opener. Command1_Click
 * and Command9_Click read the typed quantities, run the move through post and, once it is
 * accepted, bring either the frm_kardex1 data source or the opener up to date, reset the shared
 * mode in g.modo_edicion and unload. A refusal returns before those last steps, so the inputs stay
 * for another try. Command8_Click goes its own way and overwrites the package stock directly.
 */
#include "stock/stock_transfer_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/datasource.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "stock/stock_transfer.h"
#include "values/quantity_text.h"
#include "values/values.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

namespace {

// Grey changes the base colour and nothing else: a grey box still takes typing, and Text8, Text9
// and Text5 are read by the click handlers.
QLineEdit* makeText(QWidget* parent, const QString& name, bool grey = false)
{
    auto* t = named<QLineEdit>(parent, name);
    if (grey) {
        QPalette p = t->palette();
        p.setColor(QPalette::Base, QColor(192, 192, 192));
        t->setPalette(p);
    }
    return t;
}

// Re-reads a bound data source of another window, loading that window hidden when it
// is not loaded. Windows not built yet have nothing to bring up to date.
void refreshDataSource(const WindowName& window, const QString& sourceName)
{
    if (!Forms::isBuilt(window)) return;
    Form* f = Forms::get(window);
    if (!f) return;
    // The source is found by its object name among the window's children; a window without one of
    // that name is left as it is.
    if (auto* source = f->findChild<DataSource*>(sourceName)) {
        try {
            source->Refresh();
        } catch (const DbError&) {
            // The move is posted; the other window shows its own state when next used.
        }
    }
}

}  // namespace

// Creates the hidden controls along with the visible ones, so the handlers can use the member
// pointers without null tests.
StockTransferWindow::StockTransferWindow() : Form(Win::frm_alma3F.str())
{
    setWindowTitle(QStringLiteral("Traslados"));
    auto* grid = new QGridLayout(this);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    opc1 = menuBar->addMenu(QStringLiteral("Opciones"));
    opc1->setObjectName(QStringLiteral("opc1"));
    tras1 =
        addMenuEntry(opc1, QStringLiteral("tras1"), QStringLiteral("trasladar malogrados"), [this] { tras1_Click(); });
    grid->setMenuBar(menuBar);

    Text1 = makeText(this, QStringLiteral("Text1"));
    Text3 = makeText(this, QStringLiteral("Text3"));
    Text4 = makeText(this, QStringLiteral("Text4"));
    Text8 = makeText(this, QStringLiteral("Text8"), true);
    Text9 = makeText(this, QStringLiteral("Text9"), true);
    Label10 = named<QLabel>(this, QStringLiteral("Label10"), QStringLiteral("unidades"));
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("id articulo")), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label9"), QStringLiteral("Artículo")), 1, 0);
    grid->addWidget(Text3, 1, 1);
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("Cantidad")), 2, 0);
    grid->addWidget(Text4, 2, 1);
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label8"), QStringLiteral("Comentario")), 3, 0);
    grid->addWidget(Text8, 3, 1);
    grid->addWidget(Label10, 4, 0);
    grid->addWidget(Text9, 4, 1);
    // The loose units belong to the damaged-goods move alone: tras1_Click shows this pair together
    // with the panel, and Command1_Click does not read Text9.
    Label10->hide();
    Text9->hide();

    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    QFont bold = Command1->font();
    bold.setBold(true);
    Command1->setFont(bold);
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("&Salir"), [this] { Command4_Click(); });
    grid->addWidget(Command1, 0, 3);
    grid->addWidget(Command4, 3, 3);
    // "&Salir" answers the Escape key wherever the focus is.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape runs the handler registered under the button's name, so key and click share one path
    // and a change to Command4 reaches both.
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command4")); }));

    // The two place grids, origin on the left and destination on the right.
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid3 = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    // No heading row and four rows mean that grid row r stands for place code r + 1. fillPlaces,
    // takeTransfer and Command1_Click all rely on that.
    for (FlexGrid* g3 : {MSFlexGrid1, MSFlexGrid3}) {
        g3->setFixedRows(0);
        g3->setFixedCols(0);
        g3->setRows(4);
        g3->setCols(3);
        g3->setMinimumHeight(1575 / 15);
        // The code column is narrower than the style's default minimum.
        g3->horizontalHeader()->setMinimumSectionSize(1);
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::VLine);
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label7_0"), QStringLiteral("LUGAR ORIGEN")), 5, 0, 1, 2);
    grid->addWidget(named<QLabel>(this, QStringLiteral("Label7_1"), QStringLiteral("LUGAR DESTINO")), 5, 3);
    grid->addWidget(MSFlexGrid1, 6, 0, 1, 2);
    grid->addWidget(line, 5, 2, 2, 1);
    grid->addWidget(MSFlexGrid3, 6, 3);

    // Damaged-goods panel, shown by the menu entry.
    Frame1 = new QGroupBox(QStringLiteral("Frame1"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QHBoxLayout(Frame1);
    Command9 = addButton(QStringLiteral("Command9"), QStringLiteral("&Aceptar"), [this] { Command9_Click(); });
    // The panel becomes the button's parent, so showing or hiding Frame1 takes the button along.
    Command9->setParent(Frame1);
    frameLayout->addWidget(Command9);
    frameLayout->addStretch();
    grid->addWidget(Frame1, 7, 0, 1, 4);
    Frame1->hide();

    // Controls that stay hidden: their handlers can only be pressed from code.
    Check1 = new QCheckBox(QStringLiteral("Origen no definido"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Destino no definido"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check3 = new QCheckBox(QStringLiteral("ver uso"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check4 = new QCheckBox(QStringLiteral("articulos malogrados"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    // Ticking a box hides its grid without touching the grid's current row, which stays what
    // Command1_Click reads.
    connect(Check1, &QCheckBox::toggled, this,
            Forms::guarded([this] { MSFlexGrid1->setVisible(!Check1->isChecked()); }));
    connect(Check2, &QCheckBox::toggled, this,
            Forms::guarded([this] { MSFlexGrid3->setVisible(!Check2->isChecked()); }));
    auto* label4 = named<QLabel>(this, QStringLiteral("Label4"), QStringLiteral("A que Ubicación se traslada :"));
    Text2 = makeText(this, QStringLiteral("Text2"), true);
    auto* label5 = named<QLabel>(this, QStringLiteral("Label5"), QStringLiteral("Stock Actual"));
    Text5 = makeText(this, QStringLiteral("Text5"), true);
    auto* label6 = named<QLabel>(this, QStringLiteral("Label6"), QStringLiteral("Stock Actual Unid"));
    Text6 = makeText(this, QStringLiteral("Text6"));
    Command8 = addButton(QStringLiteral("Command8"), QStringLiteral("Modif. Stock"), [this] { Command8_Click(); });
    Command8->setEnabled(false);
    // textChanged also fires when code sets the text, so filling Text5 from outside enables the
    // button just as typing does.
    connect(Text5, &QLineEdit::textChanged, this, Forms::guarded([this] { Command8->setEnabled(true); }));
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("cambiar origen"), [this] { Command5_Click(); });
    auto* command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Nuevo Uso"), [this] { nuevo_uso(); });
    auto* command7 = addButton(QStringLiteral("Command7"), QStringLiteral("Nuevo Uso"), [this] { nuevo_uso(); });
    auto* command3 = addButton(QStringLiteral("Command3"), QStringLiteral("Nuevo Local"), [this] { nuevo_local(); });
    auto* command6 = addButton(QStringLiteral("Command6"), QStringLiteral("Nuevo Local"), [this] { nuevo_local(); });
    for (QWidget* w :
         std::initializer_list<QWidget*>{Check1, Check2, Check3, Check4, label4, Text2, label5, Text5, label6, Text6,
                                         Command8, Command5, command2, command7, command3, command6})
        w->hide();

    // The quantity comes first, then the comment and the two places; the product the
    // opening window filled in comes last.
    setTabOrder(Text4, Text8);
    // Each call places its second widget right after its first, so the pairs have to stay in chain
    // order; a pair moved ahead of the one before it would break the sequence.
    setTabOrder(Text8, MSFlexGrid1);
    setTabOrder(MSFlexGrid1, MSFlexGrid3);
    setTabOrder(MSFlexGrid3, Command1);
    setTabOrder(Command1, Command4);
    setTabOrder(Command4, Text1);
    setTabOrder(Text1, Text3);
    // eventFilter compares the watched object with these four widgets. A widget given an Enter
    // rule there must be added here too, or its keys never arrive.
    for (QWidget* w : std::initializer_list<QWidget*>{Text4, Text2, MSFlexGrid1, MSFlexGrid3})
        w->installEventFilter(this);
    resize(9030 / 15, 6420 / 15);
}

// Gives Enter, on the main keys and on the keypad, a meaning that depends on the focus: the
// quantity accepts the move, the origin grid passes on to the destination grid, and the
// destination grid and Text2 pass on to the accept button. Returning true ends the event there, so
// the widget does not handle the key as well.
bool StockTransferWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text4) {
                // An accepted move unloads the window inside this call, so nothing after it should
                // touch a member.
                runHandler(QStringLiteral("Command1"));
                return true;
            }
            if (watched == Text2 || watched == MSFlexGrid3) {
                Command1->setFocus();
                return true;
            }
            if (watched == MSFlexGrid1) {
                MSFlexGrid3->setFocus();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

// Writes the code in column 0 and the name in column 1. Code 1 lands in row 0 and code 4 in row 3;
// Command1_Click reads the code back from column 0, and Command5_Click searches column 1 for a
// name.
void StockTransferWindow::fillPlaces(FlexGrid* grid)
{
    for (const StockTransfer::Place& p : StockTransfer::places()) {
        grid->setTextMatrix(p.code - 1, 0, QString::number(p.code));
        grid->setTextMatrix(p.code - 1, 1, p.name);
    }
    grid->setColWidth(0, 300);
    grid->setColWidth(1, 2000);
    // Both grids therefore start on code 1 until the user or takeTransfer chooses another row.
    grid->setCurrentCell(0, 0);
}

void StockTransferWindow::Form_Load()
{
    centerOnScreen();
    fillPlaces(MSFlexGrid1);
    fillPlaces(MSFlexGrid3);
}

void StockTransferWindow::takeTransfer(const StockHandover::TransferRequest& request,
                                       StockHandover::TransferOpener* opener)
{
    opener_ = opener;
    openerObject_ = dynamic_cast<QObject*>(opener);
    // Remembers whether there was a QObject to watch. A null openerObject_ alone could mean two
    // things later: a window destroyed since, or an opener that is no QObject at all.
    openerWatched_ = openerObject_ != nullptr;
    // Showing comes before filling because Form_Load puts both grids back on row 0; a load after
    // the lines below would lose the requested destination.
    Show();
    Text1->setText(request.idArticulo);
    Text3->setText(request.articulo);
    Text8->setText(request.comentario);
    Text4->setText(request.cantidad);
    // A destination of 2 selects row 1. A code outside 1 to 4 names no place and leaves the grid
    // on its current row.
    if (StockTransfer::placeByCode(request.destino)) MSFlexGrid3->setCurrentCell(request.destino - 1, 1);
    Text4->setFocus();
}

StockHandover::TransferOpener* StockTransferWindow::opener() const
{
    // The QPointer turns null when the watched window is destroyed, and opener_ would then dangle.
    // An opener that is no QObject cannot be watched and comes back as given, so whoever passes
    // one must keep it alive while this window may call it.
    if (openerWatched_ && !openerObject_) return nullptr;
    return opener_;
}

void StockTransferWindow::tellOpener(StockHandover::Accepted kind)
{
    StockHandover::TransferOpener* o = opener();
    if (!o) return;
    try {
        // A DbError raised while the opener re-lists stops here, so the caller still gets to reset
        // the mode and unload. Other exceptions pass through and would skip both.
        o->transferAccepted(kind);
    } catch (const DbError&) {
        // The move is posted; the opener shows its own state when next listed.
    }
}

// Runs one stock move. Its refusal, or the failure of the database (the move's own
// transaction already rolled back), is shown once the move is over.
Outcome StockTransferWindow::post(const std::function<Outcome(QSqlDatabase)>& move)
{
    Outcome out;
    try {
        // The connection is fetched inside the try, so a DbError raised there is reported in the
        // same way as one from the move.
        out = move(Db::get(QStringLiteral("daz")));
    } catch (const DbError& e) {
        out = Outcome::refused(StockTransfer::msgDatabaseFailure(e));
    }
    showOutcome(out);
    return out;
}

namespace {

// A typed quantity through the quantity reader; its refusal is said in the window.
std::optional<double> typedQuantity(const QLineEdit* box, const Quantities::Box& rules, Outcome& out)
{
    // On a refusal the message goes into `out` and nothing is shown yet; the caller shows it,
    // which lets Command9_Click read two boxes and still report once.
    const Quantities::Read q = Quantities::read(box->text(), rules);
    if (!q) {
        out.fail(q.message);
        return std::nullopt;
    }
    // The reader delivers whole thousandths, 2.5 being 2500, and stored() turns them into the
    // double that the moves take.
    return Quantities::stored(*q.thousandths);
}

}  // namespace

Outcome StockTransferWindow::Command1_Click()
{
    Outcome refused;
    const std::optional<double> cantidad = typedQuantity(Text4, {}, refused);
    if (!cantidad) {
        showOutcome(refused);
        return refused;
    }
    StockTransfer::PlaceMove move;
    // The codes come from column 0 of each grid's current row: origin on row 0 and destination on
    // row 1 give 1 and 2, a move from the first place to the second.
    move.origen = int(Val(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 0)));
    move.destino = int(Val(MSFlexGrid3->TextMatrix(MSFlexGrid3->Row(), 0)));
    move.idArticulo = Text1->text();
    move.articulo = Text3->text();
    move.cantidad = *cantidad;
    move.comentario = Text8->text();
    move.usuario = g.nombre_usuario;
    // The lambda's return type cuts the PlaceMoveResult down to its Outcome base. The new
    // quantities and the movement number are dropped, as this window shows neither.
    const Outcome out = post([&](QSqlDatabase db) -> Outcome { return StockTransfer::moveBetweenPlaces(db, move); });
    if (!out) return out;

    // The mode picks who hears of the move, so it has to be read before the reset below. With "1"
    // the frm_kardex1 source is read again and the opener is not told; StockWindow::transfer sets
    // "2", which leads to the opener.
    if (g.modo_edicion == QLatin1String("1"))
        refreshDataSource(Win::frm_kardex1, QStringLiteral("Data7"));
    else
        tellOpener(StockHandover::Accepted::BetweenPlaces);
    g.modo_edicion = QStringLiteral("0");
    if (g.traslado_desde_kardex == 1) g.traslado_desde_kardex = 0;
    // `out` is a local value, so returning it after the unload reads nothing from the window.
    Unload();
    return out;
}

void StockTransferWindow::Command4_Click() { Unload(); }

void StockTransferWindow::tras1_Click()
{
    Frame1->show();
    Label10->show();
    Text9->show();
}

Outcome StockTransferWindow::Command9_Click()
{
    // The packages may be none when loose units move.
    Outcome refused;
    // The units are read first because they decide whether the packages may be zero: 3 units allow
    // 0 packages, while 0 units do not.
    const std::optional<double> unidades =
        typedQuantity(Text9, {.what = QStringLiteral("Las unidades"), .zeroAllowed = true}, refused);
    // When the units were refused the packages are not read, so `refused` holds the first message
    // alone.
    const std::optional<double> paquetes =
        unidades ? typedQuantity(Text4, {.zeroAllowed = *unidades > 0}, refused) : std::nullopt;
    // Packages are present only if the units were too, so this one test covers both and both
    // values can be dereferenced below.
    if (!paquetes) {
        showOutcome(refused);
        return refused;
    }
    StockTransfer::DamagedMove move;
    move.idArticulo = Text1->text();
    move.articulo = Text3->text();
    move.paquetes = *paquetes;
    move.unidades = *unidades;
    move.comentario = Text8->text();
    move.usuario = g.nombre_usuario;
    const Outcome out = post([&](QSqlDatabase db) -> Outcome { return StockTransfer::moveToDamaged(db, move); });
    if (!out) return out;

    if (g.modo_edicion == QLatin1String("1"))
        refreshDataSource(Win::frm_kardex1, QStringLiteral("Data7"));
    else
        tellOpener(StockHandover::Accepted::ToDamaged);
    g.modo_edicion = QStringLiteral("0");
    Unload();
    return out;
}

void StockTransferWindow::Command8_Click()
{
    // The stock row of the current store, main use.
    Outcome out;
    const std::optional<double> stock =
        typedQuantity(Text5, {.what = QStringLiteral("El stock actual"), .zeroAllowed = true}, out);
    if (!stock) {
        showOutcome(out);
        return;
    }
    // Does not go through post(), because a database failure is reported here in the same words as
    // a missing stock row.
    try {
        out = StockTransfer::setPackageStock(Db::get(QStringLiteral("daz")), Text1->text(), g.cod_local_predefinido,
                                             QStringLiteral("1"), *stock);
    } catch (const DbError&) {
        out = Outcome::refused(StockTransfer::msgDirectChangeFailed());
    }
    if (!out) {
        showOutcome(out);
        return;
    }
    // The mode tested here is "2a" and the source is Data8, unlike the "1" and Data7 of the two
    // moves. The mode is left unchanged.
    if (g.modo_edicion == QLatin1String("2a")) refreshDataSource(Win::frm_kardex1, QStringLiteral("Data8"));
    msgbox(QStringLiteral("el stock ha sido cambiado"));
    Unload();
}

void StockTransferWindow::Command5_Click()
{
    // The origin grid is enabled even when there is no opener to ask, so the user can still choose
    // the row by hand.
    MSFlexGrid1->setEnabled(true);
    StockHandover::TransferOpener* o = opener();
    if (!o) return;
    const QString wanted = o->currentRowPlace();
    if (wanted.isEmpty()) return;
    // The search starts below the first row and stops at the last one.
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        // The opener's text must equal the name from fillPlaces exactly, letter case included.
        // When no row matches, the current origin stays selected.
        if (MSFlexGrid1->TextMatrix(r, 1) == wanted) {
            MSFlexGrid1->setCurrentCell(r, 1);
            return;
        }
    }
}

void StockTransferWindow::nuevo_uso()
{
    // nuevo_local opens the same window, and only the mode tells the two requests apart ("4" here,
    // "3" there), so it is set before the window shows.
    g.modo_edicion = QStringLiteral("4");
    Forms::show(Win::frm_alma3b);
}

void StockTransferWindow::nuevo_local()
{
    g.modo_edicion = QStringLiteral("3");
    Forms::show(Win::frm_alma3b);
}

void StockTransferWindow::reponer(int modo)
{
    // Mode 2 before any mode 1 finds no saved rows and does nothing. The saved pair is kept after
    // a restore, so mode 2 can be repeated; other values are ignored.
    if (modo == 1) {
        savedRows_ = {MSFlexGrid1->Row(), MSFlexGrid3->Row()};
    } else if (modo == 2 && savedRows_.size() == 2) {
        MSFlexGrid1->setCurrentCell(savedRows_[0], 1);
        MSFlexGrid3->setCurrentCell(savedRows_[1], 1);
    }
}

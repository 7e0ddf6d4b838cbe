/*
 * Builds the hotel's main menu window: a grid of nine rows, the Adicionales menu and a set of
 * hidden controls. Two static tables, rows() and entries(), say which window a choice opens; the
 * constructor and Form_Load make and fill the controls from them, markPending greys what is not
 * built, and openRow and runEntry act on a choice. Clicks on menu entries and on the help label
 * pass through press(), so code that presses them by name runs the same handler. Choices that
 * carry a setting to a window write it to the shared state g before showing that window.
 */
#include "shell/frmmenu1.h"

#include "common/db.h"
#include "common/dialogs.h"
#include "common/files.h"
#include "common/flexgrid.h"
#include "common/state.h"
#include "common/values.h"
#include "shell/frmayud.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kSinConfig = QStringLiteral("no existe el archivo de config");
const QString kStockMinimo = QStringLiteral("hay productos menos del stock minimo");
const QString kSinInternet = QStringLiteral("NO SE ACCESó A INTERNET EXPLORER");
const QColor kPendingColor(Qt::gray);
// Has to equal the size of rows(), because the loops below index that table up to kRows; the two
// row numbers that follow are positions in the same table.
constexpr int kRows = 9;
constexpr int kSalirRow = 8;
constexpr int kLavanderiaRow = 5;

// Level 1 passes every gate, level 2 all but Level1, and any other level, such as 3 or 0, only
// Everyone.
bool allowed(frmmenu1::Gate gate, qint16 level)
{
    switch (gate) {
        case frmmenu1::Gate::Everyone:
            return true;
        case frmmenu1::Gate::Level1:
            return level == 1;
        case frmmenu1::Gate::Levels1And2:
            return level == 1 || level == 2;
    }
    return false;
}

QString agendaPath() { return g.ruta_datos + QStringLiteral("/agenda.db"); }

// A label that acts as a link. QLabel has no clicked signal, so the left press itself runs the
// callback, without waiting for the release.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && isEnabled() && onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

// The position in this table is the grid row, so reordering it means changing kSalirRow,
// kLavanderiaRow and the row tests in openRow too. The icon is the object name of a hidden label
// made in the constructor. Salir alone has no target, which rowAvailable takes as always
// available.
const std::vector<frmmenu1::Row>& frmmenu1::rows()
{
    static const std::vector<Row> all = {
        {QStringLiteral("Recepcion"), QStringLiteral("Image7"), Gate::Everyone, QStringLiteral("frm_excel"),
         QStringLiteral("el tablero de habitaciones")},
        {QStringLiteral("Reservaciones"), QStringLiteral("Image8"), Gate::Everyone, QStringLiteral("frm_comprom1"),
         QStringLiteral("el calendario de reservaciones")},
        {QStringLiteral("Listado de prod."), QStringLiteral("Image12"), Gate::Levels1And2,
         QStringLiteral("frmlistado2"), QStringLiteral("el listado de productos")},
        {QStringLiteral("Reportes"), QStringLiteral("Image9"), Gate::Level1, QStringLiteral("internet9"),
         QStringLiteral("los reportes de habitaciones")},
        {QStringLiteral("Inventario"), QStringLiteral("Image13"), Gate::Level1, QStringLiteral("frm_kardex1b"),
         QStringLiteral("el inventario de productos")},
        {QStringLiteral("Lavanderia y Sotck"), QStringLiteral("Image10"), Gate::Level1, QStringLiteral("frm_kardex3b"),
         QStringLiteral("el stock de lavanderia")},
        {QStringLiteral("Control de depositos"), QStringLiteral("Image14"), Gate::Levels1And2,
         QStringLiteral("frm_kardex3"), QStringLiteral("el control de depositos")},
        {QStringLiteral("Configurar"), QStringLiteral("Image16"), Gate::Level1, QStringLiteral("MATRIZ2b"),
         QStringLiteral("la configuracion de habitaciones")},
        {QStringLiteral("Salir"), QStringLiteral("Image11"), Gate::Everyone, QString(), QString()},
    };
    return all;
}

// The control name ties an entry to its action, its handler and the special cases in runEntry, so
// it must be unique. The repf entry has an empty target because repfTarget picks the window from
// the settings.
const std::vector<frmmenu1::Entry>& frmmenu1::entries()
{
    static const std::vector<Entry> all = {
        {QStringLiteral("kard"), QStringLiteral("Kardex"), QStringLiteral("frm_mov3anglo2"), true,
         QStringLiteral("el kardex valorizado")},
        {QStringLiteral("rerop"), QStringLiteral("Reporte de Roperia"), QStringLiteral("internet9a"), true,
         QStringLiteral("el reporte de roperia")},
        {QStringLiteral("esdealmacen"), QStringLiteral("E / S de Almacen"), QStringLiteral("frm_GR_ALMACEN"), true,
         QStringLiteral("las entradas y salidas de almacen")},
        {QStringLiteral("cajachica"), QStringLiteral("Caja chica"), QStringLiteral("frmgastos"), true,
         QStringLiteral("la caja chica")},
        {QStringLiteral("ayuda"), QStringLiteral("Ayuda"), QStringLiteral("frmayud"), true, QStringLiteral("la ayuda")},
        {QStringLiteral("ayudagregar"), QStringLiteral("Ayuda como agregar productos"), QStringLiteral("frmayud"), true,
         QStringLiteral("la ayuda")},
        // Built but never offered: no code shows these entries.
        {QStringLiteral("fact"), QStringLiteral("Facturacion"), QStringLiteral("frm_busq_venta"), false,
         QStringLiteral("la facturacion")},
        {QStringLiteral("comp"), QStringLiteral("Compras"), QStringLiteral("FRMFACTUR1"), false,
         QStringLiteral("las compras")},
        {QStringLiteral("almagen"), QStringLiteral("Almacen general"), QStringLiteral("frm_kardex4"), false,
         QStringLiteral("el almacen general")},
        {QStringLiteral("repf"), QStringLiteral("reporte de facturacion"), QString(), false,
         QStringLiteral("el reporte de facturacion")},
        {QStringLiteral("detfac"), QStringLiteral("detalle de fact"), QStringLiteral("frmcontrol3"), false,
         QStringLiteral("el detalle de facturacion")},
        {QStringLiteral("esalma"), QStringLiteral("E/S de almacen"), QStringLiteral("frm_GR_ALMACEN"), false,
         QStringLiteral("las entradas y salidas de almacen")},
        {QStringLiteral("caja"), QStringLiteral("caja"), QStringLiteral("frmcaja"), false,
         QStringLiteral("el flujo de caja")},
    };
    return all;
}

// For the kardex entry this gives "Abrirá el kardex valorizado (frm_mov3anglo2); aún no está
// disponible". Both values go into one arg call, which keeps a percent sign in the first from
// being taken as a place marker.
QString frmmenu1::pendingTip(const QString& description, const QString& target)
{
    return QStringLiteral("Abrirá %1 (%2); aún no está disponible").arg(description, target);
}

frmmenu1::frmmenu1() : Form(QStringLiteral("frmmenu1"))
{
    setWindowTitle(QStringLiteral("Menú Principal"));
    auto* layout = new QHBoxLayout(this);

    auto* bar = new QMenuBar(this);
    ADICIO = bar->addMenu(QStringLiteral("Adicionales"));
    ADICIO->setObjectName(QStringLiteral("ADICIO"));
    // Qt menus hide action tooltips by default; without this the reason that markPending gives for
    // a disabled entry would not be seen.
    ADICIO->setToolTipsVisible(true);
    for (const Entry& e : entries()) {
        QAction* a = ADICIO->addAction(e.caption);
        a->setObjectName(e.control);
        a->setVisible(e.visible);
        // The handler captures the name and looks the entry up again when pressed, so the menu
        // click and a press() by name both end in runEntry.
        registerHandler(e.control, [this, control = e.control] {
            for (const Entry& x : entries())
                if (x.control == control) runEntry(x);
        });
        connect(a, &QAction::triggered, this, [this, control = e.control] { press(control); });
    }
    layout->setMenuBar(bar);

    // The main grid: an icon and a caption per row.
    auto* left = new QVBoxLayout();
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setRows(kRows);
    MSFlexGrid1->setIconSize(QSize(32, 32));
    // Twips are 1440 to the inch, so at 96 dpi the columns take 50 and about 167 pixels and each
    // row 45.
    MSFlexGrid1->setColWidth(0, 750);
    MSFlexGrid1->setColWidth(1, 2500);
    for (int r = 0; r < kRows; ++r) MSFlexGrid1->setRowHeightTwips(r, 675);
    // The sum of both column widths, the frame on either side and 4 spare pixels, so that the two
    // columns fit without scrolling sideways.
    MSFlexGrid1->setFixedWidth(FlexGrid::twipsToPixels(750 + 2500) + 2 * MSFlexGrid1->frameWidth() + 4);
    MSFlexGrid1->setMinimumHeight(FlexGrid::twipsToPixels(675 * kRows) + 2 * MSFlexGrid1->frameWidth() + 4);
    MSFlexGrid1->installEventFilter(this);
    registerHandler(QStringLiteral("MSFlexGrid1"), [this] { MSFlexGrid1_Click(); });
    connect(MSFlexGrid1, &FlexGrid::Click, this, &frmmenu1::MSFlexGrid1_Click);
    // MSFlexGrid1_SelChange writes to Text1, which is created further down, so nothing between
    // here and there may move the current cell.
    connect(MSFlexGrid1, &QTableWidget::currentCellChanged, this,
            [this](int, int, int, int) { MSFlexGrid1_SelChange(); });
    left->addWidget(MSFlexGrid1);

    Check1 = new QCheckBox(QStringLiteral("Traslados automaticos"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral(
        "es para que automaticamente se trasladen los implementos de habitacion cada vez que se alquila"));
    connect(Check1, &QCheckBox::toggled, this, [this](bool) { Check1_Click(); });
    left->addWidget(Check1);
    layout->addLayout(left);

    // The about panel and the online help.
    auto* right = new QVBoxLayout();
    Label1 = new QLabel(QStringLiteral("Mostrador - Hotel"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    Label1->setFont(big);
    right->addWidget(Label1);

    Frame1 = new QGroupBox(QStringLiteral("Acerca de "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* about = new QVBoxLayout(Frame1);
    auto* frame13 = new QGroupBox(QStringLiteral("Presentacion"), Frame1);
    frame13->setObjectName(QStringLiteral("Frame13"));
    auto* presentation = new QVBoxLayout(frame13);
    presentation->addWidget(new QLabel(QStringLiteral("Recepción, habitaciones, reservaciones,\n"
                                                      "almacén y reportes del hotel."),
                                       frame13));
    about->addWidget(frame13);
    Label3 = new QLabel(QStringLiteral("Desarrollado por :"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    about->addWidget(Label3);
    about->addWidget(new QLabel(QStringLiteral("El equipo de Mostrador"), Frame1));
    right->addWidget(Frame1);

    registerHandler(QStringLiteral("Label5"), [this] { Label5_Click(); });
    Label5 = new ClickLabel(QStringLiteral("Ver ayuda en linea"), this, [this] { press(QStringLiteral("Label5")); });
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont link = Label5->font();
    link.setUnderline(true);
    Label5->setFont(link);
    Label5->setCursor(Qt::PointingHandCursor);
    right->addWidget(Label5);
    right->addStretch();
    layout->addLayout(right);

    // Controls the user does not see.
    auto hiddenButton = [this](const QString& name, const QString& caption, std::function<void()> handler) {
        // These buttons stay hidden but keep their handlers, so press() can reach them by name, as
        // Form_Load does with Command3.
        QPushButton* b = addButton(name, caption, std::move(handler));
        b->hide();
        return b;
    };
    hiddenButton(QStringLiteral("Command1"), QStringLiteral("Salir"), [this] { Unload(); });
    hiddenButton(QStringLiteral("Command2"), QStringLiteral("AGREGAR FIGURA antiguo"), [this] { Command2_Click(); });
    hiddenButton(QStringLiteral("Command3"), QStringLiteral("AGREGAR FIGURA"), [this] { Command3_Click(); });
    hiddenButton(QStringLiteral("Command4"), QStringLiteral("Command4"),
                 [] { Forms::show(QStringLiteral("frm_mov5")); });
    hiddenButton(QStringLiteral("Command5"), QStringLiteral("Command5"),
                 [] { Forms::show(QStringLiteral("internet9a")); });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Picture1->hide();
    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->hide();
    MSFlexGrid3 = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->setFixedRows(0);
    MSFlexGrid3->setFixedCols(0);
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setCols(6);
    MSFlexGrid3->hide();
    MSFlexGrid3->installEventFilter(this);
    connect(MSFlexGrid3, &FlexGrid::Click, this, &frmmenu1::MSFlexGrid3_Click);

    struct Picture {
        const char* name;
        QStyle::StandardPixmap pixmap;
    };
    // The hidden labels serve as a picture store: Command3_Click finds them by the object name
    // given in Row::icon, so a name used there must be listed here.
    const Picture pictures[] = {
        {"Image1", QStyle::SP_MessageBoxInformation},
        {"Image3", QStyle::SP_MessageBoxWarning},
        {"Image4", QStyle::SP_DesktopIcon},
        {"Image5", QStyle::SP_DriveNetIcon},
        {"Image6", QStyle::SP_DirHomeIcon},
        {"Image7", QStyle::SP_ComputerIcon},
        {"Image8", QStyle::SP_FileDialogDetailedView},
        {"Image9", QStyle::SP_FileDialogContentsView},
        {"Image10", QStyle::SP_DriveHDIcon},
        {"Image11", QStyle::SP_DialogCloseButton},
        {"Image12", QStyle::SP_FileDialogListView},
        {"Image13", QStyle::SP_DirIcon},
        {"Image14", QStyle::SP_DriveFDIcon},
        {"Image16", QStyle::SP_FileDialogInfoView},
    };
    for (const Picture& p : pictures) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(p.name));
        image->setPixmap(style()->standardIcon(p.pixmap).pixmap(32, 32));
        image->hide();
        images_.push_back(image);
    }
    Image3 = control<QLabel>(QStringLiteral("Image3"));
    registerHandler(QStringLiteral("Image3"), [this] { Image3_Click(); });

    resize(760, 560);
}

void frmmenu1::Form_Load()
{
    // The data folder chosen at login holds for the whole run: only the current
    // folder goes back to the program's.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    g.ruta_hotel = g.ruta_datos;

    // The captions go in before Command3 is pressed, because that handler moves the current cell
    // and so copies the first caption to Text1.
    for (int r = 0; r < kRows; ++r) MSFlexGrid1->setTextMatrix(r, 1, rows()[size_t(r)].caption);
    MSFlexGrid1->setColWidth(1, 2500);
    MSFlexGrid1->setColAlignment(1, 4);

    const char* strip[] = {"Citas y Reuniones", "Fechas importantes y aniversarios",
                           "Contactos",         "Agenda Web",
                           "Listado de prod.",  "Reportes"};
    for (int c = 0; c < 6; ++c) MSFlexGrid3->setTextMatrix(0, c, QString::fromLatin1(strip[c]));

    // Command3 places the icons in full colour and markPending then greys some of them; in the
    // reverse order the grey icons would be overwritten.
    press(QStringLiteral("Command3"));
    markPending();
    leyendo_archivo_config();
    g.ruta_agenda = agendaPath();

    // The alarm window keeps running hidden for the rest of the run.
    if (Forms::show(QStringLiteral("frm_alarma")))
        if (Form* alarm = Forms::loaded(QStringLiteral("frm_alarma"))) alarm->Hide();

    Image3->setEnabled(false);
    if (g.alerta_stock_minimo == 1) lowStockWarning();
    // Levels 2 and 3 lose the whole Adicionales menu, while the grid rows are judged one by one by
    // their gate when clicked.
    if (g.nivel_usuario == 2 || g.nivel_usuario == 3) {
        ADICIO->setEnabled(false);
        ADICIO->menuAction()->setEnabled(false);
    }
}

void frmmenu1::Command3_Click()
{
    for (int r = 0; r < kRows; ++r) {
        MSFlexGrid1->setTextMatrix(r, 0, QString());
        const QLabel* image = control<QLabel>(rows()[size_t(r)].icon);
        if (QTableWidgetItem* cell = MSFlexGrid1->item(r, 0); cell && image) cell->setIcon(QIcon(image->pixmap()));
    }
    MSFlexGrid1->setColAlignment(0, 4);
    MSFlexGrid1->setCurrentCell(0, 1);
}

void frmmenu1::Command2_Click()
{
    // The old icon loader: its picture file of a fixed path does not exist here, so
    // only the picture of Image1 is placed.
    MSFlexGrid1->setTextMatrix(2, 1, MSFlexGrid1->TextMatrix(2, 1));
    if (QTableWidgetItem* cell = MSFlexGrid1->item(2, 1))
        cell->setIcon(QIcon(control<QLabel>(QStringLiteral("Image1"))->pixmap()));
    MSFlexGrid1->setColAlignment(0, 4);
}

// Greys the choices whose window is not built and says so in a tooltip. For grid rows it works one
// way and never restores the colour or icon; menu entries are enabled or disabled on each run.
void frmmenu1::markPending()
{
    for (int r = 0; r < kRows; ++r) {
        if (rowAvailable(r)) continue;
        const Row& row = rows()[size_t(r)];
        const QString tip = pendingTip(row.description, row.target);
        MSFlexGrid1->setCellForeColor(r, 1, kPendingColor);
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* cell = MSFlexGrid1->item(r, c)) cell->setToolTip(tip);
        if (QTableWidgetItem* icon = MSFlexGrid1->item(r, 0))
            icon->setIcon(QIcon(icon->icon().pixmap(32, 32, QIcon::Disabled)));
    }
    for (const Entry& e : entries()) {
        QAction* a = entry(e.control);
        // The repf entry has no fixed target, so the test is made for the window that the present
        // settings select.
        const QString target = e.control == QLatin1String("repf") ? repfTarget() : e.target;
        const bool built = Forms::isBuilt(target);
        a->setEnabled(built);
        if (!built) a->setToolTip(pendingTip(e.description, target));
    }
}

// Says whether a row leads somewhere: an empty target counts as available, which keeps Salir
// usable, and a row outside 0 to 8, such as -1, does not.
bool frmmenu1::rowAvailable(int row) const
{
    if (row < 0 || row >= kRows) return false;
    const Row& r = rows()[size_t(row)];
    return r.target.isEmpty() || Forms::isBuilt(r.target);
}

// Finds the action by the object name set in the constructor. The result is null for an unknown
// name; markPending uses it directly because it passes names from entries() only.
QAction* frmmenu1::entry(const QString& control) const { return ADICIO->findChild<QAction*>(control); }

void frmmenu1::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1->Row();
    // A greyed row ignores the click silently, before the level is looked at, so its tooltip is
    // the only explanation.
    if (!rowAvailable(row)) return;
    openRow(row);
}

// Opens a row's window after checking the user's level. Whether the window is built is not tested
// here: MSFlexGrid1_Click does that first, and another caller would have to do the same.
void frmmenu1::openRow(int row)
{
    if (row < 0 || row >= kRows) return;
    const Row& r = rows()[size_t(row)];
    if (!allowed(r.gate, g.nivel_usuario)) {
        msgbox(refusal());
        return;
    }
    // Salir has no target, so it must leave before Forms::show is reached.
    if (row == kSalirRow) {
        Forms::endProgram();
        return;
    }
    const bool hourglass = row == 0 || row == 1 || row == kLavanderiaRow;
    // Held by a pointer so that the hourglass can be optional and still last until the method
    // returns, covering both the show and the press of Clavand.
    std::unique_ptr<WaitCursor> wait;
    if (hourglass) wait = std::make_unique<WaitCursor>();
    // Rebuilt from g.ruta_datos before the window is shown, so the room board and the calendar
    // start with the agenda path of the present data folder.
    if (row == 0 || row == 1) g.ruta_agenda = agendaPath();
    Forms::show(r.target);
    if (row == kLavanderiaRow) Forms::press(r.target, QStringLiteral("Clavand"));
}

void frmmenu1::MSFlexGrid1_SelChange()
{
    const int row = MSFlexGrid1->Row();
    if (row >= 0) Text1->setText(MSFlexGrid1->TextMatrix(row, 1));
}

void frmmenu1::MSFlexGrid3_Click()
{
    // Menu rights of the strip (a laundry-shop menu): none of its captions opens a
    // window here, so the lookup only refuses or reports a missing right.
    QVariant rights;
    try {
        rights = Db::scalar(Db::get(QStringLiteral("menu")),
                            QStringLiteral("SELECT derechos FROM tabla1 WHERE descripcion = ? AND submenu = ?"),
                            {MSFlexGrid1->Text(), MSFlexGrid3->Text()}, QStringLiteral("tabla1"));
    } catch (const DbError&) {
        rights = QVariant();
    }
    // A database error, a missing record and a null field all end here with the same message.
    if (!rights.isValid() || rights.isNull()) {
        msgbox(QStringLiteral("El campo esta vacio"));
        return;
    }
    // The stored right is the highest level number let in: with 2, levels 1 and 2 pass silently
    // and level 3 is refused.
    if (g.nivel_usuario > rights.toInt()) msgbox(QStringLiteral("No tiene acceso a esta opcion"));
}

void frmmenu1::Check1_Click() { g.traslado_automatico = Check1->isChecked() ? 1 : 0; }

void frmmenu1::Label5_Click()
{
    WaitCursor wait;
    if (!OnlineHelp::open()) msgbox(kSinInternet);
}

// Sends three entries to their own methods, because they need more than a plain show; the rest
// just show their target. The two help entries share frmayud and differ only in the file name left
// in g.archivo_ayuda, which is set before the window is shown.
void frmmenu1::runEntry(const Entry& e)
{
    if (e.control == QLatin1String("comp")) return comp_Click();
    if (e.control == QLatin1String("repf")) return repf_Click();
    if (e.control == QLatin1String("detfac")) return detfac_Click();
    if (e.control == QLatin1String("ayuda")) g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    if (e.control == QLatin1String("ayudagregar")) g.archivo_ayuda = QStringLiteral("\\ayuda3.RTF");
    Forms::show(e.target);
}

// Opens the purchase window with "agregar" in its Text38, then the product picker with its search
// already run. A purchase window that fails to open does not stop the picker, but without the
// picker the method ends.
void frmmenu1::comp_Click()
{
    if (Forms::show(QStringLiteral("FRMFACTUR1"))) {
        if (Form* purchase = Forms::loaded(QStringLiteral("FRMFACTUR1"))) {
            if (auto* l = purchase->control<QWidget>(QStringLiteral("Label46"))) l->hide();
            if (auto* t = purchase->control<QLineEdit>(QStringLiteral("Text38"))) t->setText(QStringLiteral("agregar"));
        }
    }
    g.destino_busqueda = QStringLiteral("compra");
    g.consulta_busqueda = QStringLiteral("precios");
    if (!Forms::show(QStringLiteral("frm_kardex2"))) return;
    Form* picker = Forms::loaded(QStringLiteral("frm_kardex2"));
    if (!picker) return;
    if (auto* f = picker->control<QWidget>(QStringLiteral("Frame1"))) f->hide();
    if (auto* b = picker->control<QWidget>(QStringLiteral("Command11"))) b->hide();
    picker->press(QStringLiteral("cmdbuscar"));
    if (auto* grid = picker->control<QWidget>(QStringLiteral("MSFlexGrid3"))) grid->setFocus();
}

// The stock mode wins over the installation kind: with modo_inventario 1 the result is
// frmcontrol2a even for kind 2. Otherwise kind 2 gives frmcontrol and any other kind, such as 1,
// frm_repventas1.
QString frmmenu1::repfTarget() const
{
    if (g.modo_inventario == 1) return QStringLiteral("frmcontrol2a");
    if (Val(g.tipo_instalacion) != 2) return QStringLiteral("frm_repventas1");
    return QStringLiteral("frmcontrol");
}

void frmmenu1::repf_Click()
{
    WaitCursor wait;
    g.tipo_movimiento = QStringLiteral("ventas");
    const QString target = repfTarget();
    if (!Forms::show(target) || target != QLatin1String("frm_repventas1")) return;
    Form* reg = Forms::loaded(target);
    if (!reg) return;
    // Option1 is chosen before the four options are hidden and Command23 is pressed, so that
    // handler runs with a choice the user can no longer change.
    if (auto* all = reg->control<QRadioButton>(QStringLiteral("Option1"))) all->setChecked(true);
    for (const char* name : {"Option1", "Option2", "Option3", "Option4"})
        if (auto* o = reg->control<QWidget>(QString::fromLatin1(name))) o->hide();
    reg->press(QStringLiteral("Command23"));
}

void frmmenu1::detfac_Click()
{
    WaitCursor wait;
    g.tipo_movimiento = QStringLiteral("ventas");
    Forms::show(QStringLiteral("frmcontrol3"));
}

void frmmenu1::Image3_Click()
{
    if (Forms::show(QStringLiteral("frm_alarma")))
        if (Form* alarm = Forms::loaded(QStringLiteral("frm_alarma"))) alarm->Hide();
    msgbox(QStringLiteral("LA ALARMA AUTOMATICA HA SIDO ACTIVADA"));
    Image3->setEnabled(false);
}

void frmmenu1::leyendo_archivo_config()
{
    // Nothing is read here: the file is only tested for, and loading goes on after the message.
    if (!QFileInfo::exists(Files::dataFile(QStringLiteral("config_kalendo.txt")))) msgbox(kSinConfig);
}

void frmmenu1::lowStockWarning()
{
    try {
        // One record is enough to warn, hence LIMIT 1. A stock of 4 with a minimum of 5 counts, 5
        // with 5 does not, and a null in either field never matches.
        QSqlQuery q = Db::exec(Db::get(QStringLiteral("daz")),
                               QStringLiteral("SELECT id_articulo FROM almacen_artic2 WHERE stock_actual < stock_min "
                                              "ORDER BY stock_actual LIMIT 1"),
                               {}, QStringLiteral("almacen_artic2"));
        if (!q.next()) return;
    } catch (const DbError& e) {
        // A failed check is reported and the menu still opens, since the error goes no further
        // than here.
        msgbox(QStringLiteral("No se pudo revisar el stock minimo: ") + e.detail);
        return;
    }
    msgbox(kStockMinimo);
    // The button is pressed before the window is shown, the reverse of the laundry row in openRow,
    // so its handler comes ahead of the display.
    Forms::press(QStringLiteral("frmlistado2"), QStringLiteral("minimo"));
    Forms::show(QStringLiteral("frmlistado2"), true);
}

// Makes Enter, on the main keys or the keypad, work as a click in either grid. Returning true ends
// the event there, so the table does not handle the key as well.
bool frmmenu1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == MSFlexGrid1) {
                MSFlexGrid1_Click();
                return true;
            }
            if (watched == MSFlexGrid3) {
                MSFlexGrid3_Click();
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

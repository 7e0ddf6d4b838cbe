/*
 * Builds and runs the hotel's main menu from two static tables, one for the rows of the grid and
 * one for the "Adicionales" entries. The constructor makes the controls, hidden ones included;
 * Form_Load then fills the grid, greys out what cannot be opened and makes the start-up checks. A
 * chosen row or entry is checked against the user's level, turned into a list of steps and run
 * step by step while the window stays loaded. Session state is shared through the global g, and
 * the pictures through one cache for the process.
 */
#include "shell/hotel_menu_window.h"

#include "base/files.h"
#include "base/state.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "shell/business_menu_tables.h"
#include "shell/help_viewer_window.h"
#include "shell/hotel_menu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kSinConfig = QStringLiteral("no existe el archivo de config");
const QString kStockMinimo = QStringLiteral("hay productos menos del stock minimo");
const QString kSinInternet = QStringLiteral("NO SE ACCESó A INTERNET EXPLORER");
const QColor kPendingColor(Qt::gray);
// Must match the number of elements in rows(): the loops below index that table up to this bound
// without looking at its size.
constexpr int kRows = 9;
// A zero-based index into rows(), used by lowStockWarning to borrow that row's gate. Moving the
// row in the table means changing this number as well.
constexpr size_t kListingRow = 2;  // "Listado de prod."

// Compares exact level numbers, not a scale: level 3 passes NotLevel4 but fails Level1 and
// Levels1And2, and level 4 passes only Everyone. The switch has no default, so a compiler can warn
// when a new Gate lacks a case; a value that matches no case is refused.
bool allowed(HotelMenuWindow::Gate gate, qint16 level)
{
    switch (gate) {
        case HotelMenuWindow::Gate::Everyone:
            return true;
        case HotelMenuWindow::Gate::Level1:
            return level == 1;
        case HotelMenuWindow::Gate::Levels1And2:
            return level == 1 || level == 2;
        case HotelMenuWindow::Gate::NotLevel4:
            return level != 4;
    }
    return false;
}

// Put together at each call, so the path follows g.ruta_datos as it stands at that moment.
QString agendaPath() { return g.ruta_datos + QStringLiteral("/agenda.db"); }

// A label that runs a callback on a left press. It acts on the press without waiting for the
// release, and does nothing while disabled or when the callback is empty.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && isEnabled() && onClick_) Forms::guard(onClick_);
    }

private:
    std::function<void()> onClick_;
};

// The image controls and the picture each shows (pictures/*.png, drawn as the Fusion
// style draws its standard icons at 32 pixels), read once at the size shown. Asked for
// its standard icons, the style would look each up in the desktop's icon theme first and
// keep its larger source pictures in Qt's pixmap cache for the rest of the run.
struct Picture {
    // The object name given to the hidden label; Row::icon holds the same name to find the
    // picture.
    const char* name;
    // The file's name without folder or extension, which is also its key in the cache.
    const char* file;
};
constexpr Picture kPictures[] = {
    {"Image1", "information"}, {"Image3", "warning"},        {"Image4", "desktop"},
    {"Image5", "network_drive"}, {"Image6", "home"},         {"Image7", "computer"},
    {"Image8", "detailed_view"}, {"Image9", "contents_view"}, {"Image10", "hard_disk"},
    {"Image11", "close"},      {"Image12", "list_view"},     {"Image13", "folder"},
    {"Image14", "floppy"},     {"Image16", "info_view"},
};

// The pictures read, kept for the run (never destroyed: the application that drew them
// may be gone by the end of the process).
QHash<QString, QPixmap>& pictures()
{
    static auto* read = new QHash<QString, QPixmap>;
    return *read;
}

// Only reads the cache: before preparePictures has run, or for an unknown name, the result is a
// null pixmap.
QPixmap picture(const char* file) { return pictures().value(QLatin1String(file)); }

// The format is fixed to PNG and detection is off, so the content is not tried as another format.
// A failed read gives a null pixmap rather than an error.
QPixmap readPicture(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace

// The pictures are in this static library; naming their resource here keeps the linker
// from dropping them.
static void initPictureResources() { Q_INIT_RESOURCE(pictures); }

// Fills the cache once per process; later calls find it filled and return at once. It needs the
// GUI application to exist already, because it creates pixmaps.
void HotelMenuWindow::preparePictures()
{
    if (!pictures().isEmpty()) return;
    // Has to come before the loop, since the ":/pictures/" paths can be opened only once the
    // resource is registered.
    initPictureResources();
    for (const Picture& p : kPictures)
        pictures().insert(QLatin1String(p.file), readPicture(u":/pictures/"_s + QLatin1String(p.file) + u".png"_s));
}

// The grid's rows in screen order: the position in this table is the grid's row number. The table
// is built on the first call and never changes, so references to its elements stay valid. "Salir"
// names no window, which is what makes rowSteps end the program.
const std::vector<HotelMenuWindow::Row>& HotelMenuWindow::rows()
{
    static const std::vector<Row> all = {
        {.caption = u"Recepcion"_s,
         .icon = u"Image7"_s,
         .window = Win::frm_excel,
         .description = u"el tablero de habitaciones"_s,
         .hourglass = true,
         .setsAgenda = true},
        {.caption = u"Reservaciones"_s,
         .icon = u"Image8"_s,
         .window = Win::frm_comprom1,
         .description = u"el calendario de reservaciones"_s,
         .hourglass = true,
         .setsAgenda = true},
        {.caption = u"Listado de prod."_s,
         .icon = u"Image12"_s,
         .gate = Gate::Levels1And2,
         .window = Win::frmlistado2,
         .description = u"el listado de productos"_s},
        {.caption = u"Reportes"_s,
         .icon = u"Image9"_s,
         .gate = Gate::Level1,
         .window = Win::internet9,
         .description = u"los reportes de habitaciones"_s},
        {.caption = u"Inventario"_s,
         .icon = u"Image13"_s,
         .gate = Gate::Level1,
         .window = Win::frm_kardex1b,
         .description = u"el inventario de productos"_s},
        {.caption = u"Lavanderia y Stock"_s,
         .icon = u"Image10"_s,
         .gate = Gate::Level1,
         .window = Win::frm_kardex3b,
         .description = u"el stock de lavanderia"_s,
         .hourglass = true,
         .pressAfter = u"Clavand"_s},
        {.caption = u"Control de depositos"_s,
         .icon = u"Image14"_s,
         .gate = Gate::Levels1And2,
         .window = Win::frm_kardex3,
         .description = u"el control de depositos"_s},
        {.caption = u"Configurar"_s,
         .icon = u"Image16"_s,
         .gate = Gate::Level1,
         .window = Win::MATRIZ2b,
         .description = u"la configuracion de habitaciones"_s},
        {.caption = u"Salir"_s, .icon = u"Image11"_s},
    };
    return all;
}

// The "Adicionales" entries in menu order. The control text serves as the action's object name,
// the handler's name and the key for entry(), so it must be unique even where two entries open the
// same window, as "esdealmacen" and "esalma" do. Handlers keep references to the elements, so the
// table must stay static and unchanged.
const std::vector<HotelMenuWindow::Entry>& HotelMenuWindow::entries()
{
    using namespace BizMenu;
    static const std::vector<Entry> all = {
        {.control = u"kard"_s,
         .caption = u"Kardex"_s,
         .route = opens(Win::frm_mov3anglo2),
         .description = u"el kardex valorizado"_s},
        {.control = u"rerop"_s,
         .caption = u"Reporte de Roperia"_s,
         .route = opens(Win::internet9a),
         .description = u"el reporte de roperia"_s},
        {.control = u"esdealmacen"_s,
         .caption = u"E / S de Almacen"_s,
         .route = opens(Win::frm_GR_ALMACEN),
         .description = u"las entradas y salidas de almacen"_s,
         .gate = Gate::NotLevel4},
        {.control = u"cajachica"_s,
         .caption = u"Caja chica"_s,
         .route = opens(Win::frmgastos),
         .description = u"la caja chica"_s},
        {.control = u"ayuda"_s,
         .caption = u"Ayuda"_s,
         .route = go({setVar(&ProcessState::archivo_ayuda, u"\\ayuda1.rtf"_s), showWindow(Win::frmayud)}),
         .description = u"la ayuda"_s},
        {.control = u"ayudagregar"_s,
         .caption = u"Ayuda como agregar productos"_s,
         .route = go({setVar(&ProcessState::archivo_ayuda, u"\\ayuda3.RTF"_s), showWindow(Win::frmayud)}),
         .description = u"la ayuda"_s},
        // The copy of the installation's databases and its restore, as the shop's menus make them.
        {.control = u"generarba"_s,
         .caption = u"Generar Backup"_s,
         .route = go({call(u"manual copy"_s, copyToAskedFolder)}),
         .description = u"la copia de seguridad"_s},
        {.control = u"rec"_s,
         .caption = u"Recuperar Datos desde el Backup"_s,
         .route = go({call(u"restore"_s, restoreFromCopy)}),
         .description = u"la recuperacion de los datos"_s,
         .gate = Gate::Level1},
        // Built but never offered: no code shows these entries.
        {.control = u"fact"_s,
         .caption = u"Facturacion"_s,
         .route = opens(Win::frm_busq_venta),
         .visible = false,
         .description = u"la facturacion"_s},
        {.control = u"comp"_s,
         .caption = u"Compras"_s,
         .route = go(purchaseWithPicker()),
         .visible = false,
         .description = u"las compras"_s},
        {.control = u"almagen"_s,
         .caption = u"Almacen general"_s,
         .route = opens(Win::frm_kardex4),
         .visible = false,
         .description = u"el almacen general"_s},
        {.control = u"repf"_s,
         .caption = u"reporte de facturacion"_s,
         .route = [](const Form&) { return Steps{busy()} + salesRegisterListed(); },
         .visible = false,
         .description = u"el reporte de facturacion"_s},
        {.control = u"detfac"_s,
         .caption = u"detalle de fact"_s,
         .route = flow(salesDetail),
         .visible = false,
         .description = u"el detalle de facturacion"_s},
        {.control = u"esalma"_s,
         .caption = u"E/S de almacen"_s,
         .route = opens(Win::frm_GR_ALMACEN),
         .visible = false,
         .description = u"las entradas y salidas de almacen"_s,
         .gate = Gate::NotLevel4},
        {.control = u"caja"_s,
         .caption = u"caja"_s,
         .route = opens(Win::frmcaja),
         .visible = false,
         .description = u"el flujo de caja"_s},
    };
    return all;
}

// Turns a row into steps, in an order that matters: the wait cursor comes first to cover the rest,
// and the agenda path is set before the window that follows it is shown. "Recepcion" gives busy,
// set ruta_agenda, show frm_excel; "Lavanderia y Stock" gives busy, show frm_kardex3b, press
// "Clavand" in it.
BizMenu::Steps HotelMenuWindow::rowSteps(const Row& row)
{
    using namespace BizMenu;
    Steps s;
    if (row.hourglass) s << busy();
    if (row.setsAgenda) s << setVar(&ProcessState::ruta_agenda, agendaPath());
    // Returns here because the lines below read row.window, which is empty for such a row.
    if (!row.window) return s << call(u"end"_s, [](Form&) { Forms::endProgram(); });
    s << showWindow(*row.window);
    if (!row.pressAfter.isEmpty()) s << pressIn(*row.window, row.pressAfter);
    return s;
}

// Creates the controls and connects them, but leaves what depends on the session, such as the
// user's level, to Form_Load and to the moment of each click.
HotelMenuWindow::HotelMenuWindow() : Form(Win::frmmenu1.str())
{
    setWindowTitle(QStringLiteral("Menú Principal"));
    auto* layout = new QHBoxLayout(this);

    auto* bar = new QMenuBar(this);
    ADICIO = bar->addMenu(QStringLiteral("Adicionales"));
    ADICIO->setObjectName(QStringLiteral("ADICIO"));
    ADICIO->setToolTipsVisible(true);
    for (const Entry& e : entries()) {
        QAction* a = ADICIO->addAction(e.caption);
        a->setObjectName(e.control);
        a->setVisible(e.visible);
        // The entry is captured by reference, which holds because entries() returns a static table
        // that outlives the window.
        registerHandler(e.control, [this, &e] { openEntry(e); });
        // The action calls the handler by its name, so choosing the entry and running "kard" or
        // another control from code take the same path, gate check included.
        connect(a, &QAction::triggered, this, Forms::guarded([this, control = e.control] { runHandler(control); }));
    }
    layout->setMenuBar(bar);

    // The main grid: an icon and a caption per row.
    auto* left = new QVBoxLayout();
    MSFlexGrid1 = new FlexGrid(this, QStringLiteral("MSFlexGrid1"));
    // Without fixed rows or columns the first data row is grid row 0, so grid row numbers can
    // index rows() directly.
    MSFlexGrid1->setFixedRows(0);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setRows(kRows);
    MSFlexGrid1->setIconSize(QSize(32, 32));
    MSFlexGrid1->setColWidth(0, 750);
    MSFlexGrid1->setColWidth(1, 2500);
    for (int r = 0; r < kRows; ++r) MSFlexGrid1->setRowHeightTwips(r, 675);
    // Wide enough for both columns, 750 + 2500 = 3250 twips, plus the frame on both sides and 4
    // pixels to spare. The width is fixed, while the height below is only a minimum: 9 rows of 675
    // make 6075 twips.
    MSFlexGrid1->setFixedWidth(FlexGrid::twipsToPixels(750 + 2500) + 2 * MSFlexGrid1->frameWidth() + 4);
    MSFlexGrid1->setMinimumHeight(FlexGrid::twipsToPixels(675 * kRows) + 2 * MSFlexGrid1->frameWidth() + 4);
    // Lets eventFilter see the grid's keys first, so that Enter can act as a click.
    MSFlexGrid1->installEventFilter(this);
    registerHandler(QStringLiteral("MSFlexGrid1"), [this] { MSFlexGrid1_Click(); });
    // A double click is a click and nothing more: no row closes the menu by it.
    connect(MSFlexGrid1, &FlexGrid::Click, this, Forms::guarded([this] { MSFlexGrid1_Click(); }));
    // The handler writes to Text1, which is created further down, so no line between here and
    // there may move the grid's current cell.
    connect(MSFlexGrid1, &FlexGrid::currentCellChanged, this, Forms::guarded([this] { MSFlexGrid1_SelChange(); }));
    left->addWidget(MSFlexGrid1);

    Check1 = new QCheckBox(QStringLiteral("Traslados automaticos"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setToolTip(QStringLiteral(
        "es para que automaticamente se trasladen los implementos de habitacion cada vez que se alquila"));
    // toggled is also emitted when code changes the box, so g.traslado_automatico follows those
    // changes as well as the user's clicks.
    connect(Check1, &QCheckBox::toggled, this, Forms::guarded([this] { Check1_Click(); }));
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

    // Registered under its name so that the label below and any call by name share one handler.
    registerHandler(QStringLiteral("Label5"), [this] { Label5_Click(); });
    Label5 =
        new ClickLabel(QStringLiteral("Ver ayuda en linea"), this, [this] { runHandler(QStringLiteral("Label5")); });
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
        // A child widget would appear together with the window; one hidden explicitly stays
        // hidden. Its handler can still be run by name, as Form_Load does with "Command3".
        QPushButton* b = addButton(name, caption, std::move(handler));
        b->hide();
        return b;
    };
    hiddenButton(QStringLiteral("Command1"), QStringLiteral("Salir"), [this] { Unload(); });
    hiddenButton(QStringLiteral("Command2"), QStringLiteral("AGREGAR FIGURA antiguo"), [this] { Command2_Click(); });
    hiddenButton(QStringLiteral("Command3"), QStringLiteral("AGREGAR FIGURA"), [this] { Command3_Click(); });
    hiddenButton(QStringLiteral("Command4"), QStringLiteral("Command4"), [] { Forms::show(Win::frm_mov5); });
    hiddenButton(QStringLiteral("Command5"), QStringLiteral("Command5"), [] { Forms::show(Win::internet9a); });

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A child of Picture1, so hiding that frame hides this field too. It still receives the
    // caption of the selected row from MSFlexGrid1_SelChange.
    Text1 = new QLineEdit(Picture1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Picture1->hide();
    MSFlexGrid2 = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    MSFlexGrid2->hide();
    MSFlexGrid3 = new FlexGrid(this, QStringLiteral("MSFlexGrid3"));
    // No fixed cells here either: the strip is a single row whose six columns Form_Load fills with
    // captions.
    MSFlexGrid3->setFixedRows(0);
    MSFlexGrid3->setFixedCols(0);
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setCols(6);
    MSFlexGrid3->hide();
    MSFlexGrid3->installEventFilter(this);
    connect(MSFlexGrid3, &FlexGrid::Click, this, Forms::guarded([this] { MSFlexGrid3_Click(); }));

    // Must run before the loop, which takes its pixmaps from the cache and would otherwise get
    // null ones.
    preparePictures();
    for (const Picture& p : kPictures) {
        auto* image = new QLabel(this);
        image->setObjectName(QString::fromLatin1(p.name));
        image->setPixmap(picture(p.file));
        image->hide();
        images_.push_back(image);
    }
    // Looked up among the labels just made, so "Image3" has to remain in kPictures: Form_Load uses
    // this pointer without testing it.
    Image3 = control<QLabel>(QStringLiteral("Image3"));
    registerHandler(QStringLiteral("Image3"), [this] { Image3_Click(); });

    resize(760, 560);
}

// The order of the steps counts: captions first, then icons, then the greying that reworks those
// icons, and the stock warning only once the menu is complete.
void HotelMenuWindow::Form_Load()
{
    // The data folder chosen at login holds for the whole run: only the current
    // folder goes back to the program's.
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    g.ruta_hotel = g.ruta_datos;

    for (int r = 0; r < kRows; ++r) MSFlexGrid1->setTextMatrix(r, 1, rows()[size_t(r)].caption);
    MSFlexGrid1->setColWidth(1, 2500);
    MSFlexGrid1->setColAlignment(1, 4);

    // The captions are also search values: MSFlexGrid3_Click passes the strip's text to
    // stripAccess, which compares it with the submenu column. A reworded caption would look for a
    // different row.
    const char* strip[] = {"Citas y Reuniones", "Fechas importantes y aniversarios",
                           "Contactos",         "Agenda Web",
                           "Listado de prod.",  "Reportes"};
    for (int c = 0; c < 6; ++c) MSFlexGrid3->setTextMatrix(0, c, QString::fromLatin1(strip[c]));

    // Places the icons before markPending replaces some with grey versions; the other way round,
    // the full-colour icons would cover the grey ones.
    runHandler(QStringLiteral("Command3"));
    markPending();
    leyendo_archivo_config();
    // Gives the path a value for the whole menu; the rows with setsAgenda set it again just before
    // their window is shown.
    g.ruta_agenda = agendaPath();

    // The alarm window keeps running hidden for the rest of the run.
    if (Forms::show(Win::frm_alarma))
        if (Form* alarm = Forms::loaded(Win::frm_alarma)) alarm->Hide();

    Image3->setEnabled(false);
    if (g.alerta_stock_minimo == 1) lowStockWarning();
    // Levels 2 and 3 lose the whole menu, whatever the gates of its entries allow. Level 4 keeps
    // it and is stopped entry by entry, for instance at "E / S de Almacen", whose gate is
    // NotLevel4.
    if (g.nivel_usuario == 2 || g.nivel_usuario == 3) {
        ADICIO->setEnabled(false);
        ADICIO->menuAction()->setEnabled(false);
    }
}

// Copies each row's icon from the hidden label named in rows(), so the labels must exist by now. A
// missing cell or label leaves that row without an icon instead of failing.
void HotelMenuWindow::Command3_Click()
{
    for (int r = 0; r < kRows; ++r) {
        MSFlexGrid1->setTextMatrix(r, 0, QString());
        const QLabel* image = control<QLabel>(rows()[size_t(r)].icon);
        if (QTableWidgetItem* cell = MSFlexGrid1->item(r, 0); cell && image) cell->setIcon(QIcon(image->pixmap()));
    }
    MSFlexGrid1->setColAlignment(0, 4);
    // If this moves the current cell, MSFlexGrid1_SelChange copies the first caption to Text1, so
    // the captions have to be in the grid beforehand.
    MSFlexGrid1->setCurrentCell(0, 1);
}

void HotelMenuWindow::Command2_Click()
{
    // The old icon loader: its picture file of a fixed path does not exist here, so
    // only the picture of Image1 is placed.
    MSFlexGrid1->setTextMatrix(2, 1, MSFlexGrid1->TextMatrix(2, 1));
    // Row 2, column 1 is the caption cell of "Listado de prod.", so this icon goes beside the text
    // and not into the icon column.
    if (QTableWidgetItem* cell = MSFlexGrid1->item(2, 1))
        cell->setIcon(QIcon(control<QLabel>(QStringLiteral("Image1"))->pixmap()));
    MSFlexGrid1->setColAlignment(0, 4);
}

// Shows in advance which rows and entries lead to a window that is not built. Rows are only greyed
// and given a tooltip, and MSFlexGrid1_Click ignores them; entries are really disabled.
void HotelMenuWindow::markPending()
{
    for (int r = 0; r < kRows; ++r) {
        if (rowAvailable(r)) continue;
        const Row& row = rows()[size_t(r)];
        // row.window holds a value here, because rowAvailable accepts a row without a window and
        // the loop has already skipped it.
        const QString tip = Forms::pendingTip(*row.window, row.description);
        MSFlexGrid1->setCellForeColor(r, 1, kPendingColor);
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* cell = MSFlexGrid1->item(r, c)) cell->setToolTip(tip);
        // The icon is drawn in its disabled look at 32 pixels and set as the cell's normal icon,
        // so it looks grey although the cell itself is not disabled.
        if (QTableWidgetItem* icon = MSFlexGrid1->item(r, 0))
            icon->setIcon(QIcon(icon->icon().pixmap(32, 32, QIcon::Disabled)));
    }
    for (const Entry& e : entries()) {
        QAction* a = entry(e.control);
        // Keeps the first window that is not built. One is enough to disable an entry that opens
        // several, and the tooltip names that one.
        std::optional<WindowName> missing;
        for (const WindowName& w : entryWindows(e))
            if (!missing && !Forms::isBuilt(w)) missing = w;
        a->setEnabled(!missing);
        if (missing) a->setToolTip(Forms::pendingTip(*missing, e.description));
    }
}

// Builds the entry's steps without running them and collects their windows. markPending does this
// for all entries at load, hidden ones included, so a route must do its work inside its steps and
// not while it builds them.
std::vector<WindowName> HotelMenuWindow::entryWindows(const Entry& e) const
{
    return BizMenu::windowsOf(e.route(*this));
}

// A row outside 0 to 8, such as -1 when no cell is current, is not available. A row without a
// window, such as "Salir", is available since there is nothing to be built.
bool HotelMenuWindow::rowAvailable(int row) const
{
    if (row < 0 || row >= kRows) return false;
    const Row& r = rows()[size_t(row)];
    return !r.window || Forms::isBuilt(*r.window);
}

// Finds the action by the object name set in the constructor; a name that is not in the menu gives
// null.
QAction* HotelMenuWindow::entry(const QString& control) const { return ADICIO->findChild<QAction*>(control); }

void HotelMenuWindow::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1->Row();
    // A pending row is passed over without a message, even before the level is checked; its
    // tooltip already tells why.
    if (!rowAvailable(row)) return;
    openRow(row);
}

// Checks the range and the user's level but not whether the window is built, which is left to
// MSFlexGrid1_Click. A caller that comes here directly has to test rowAvailable itself.
void HotelMenuWindow::openRow(int row)
{
    if (row < 0 || row >= kRows) return;
    const Row& r = rows()[size_t(row)];
    if (!allowed(r.gate, g.nivel_usuario)) {
        msgbox(refusal());
        return;
    }
    run(rowSteps(r));
}

void HotelMenuWindow::openEntry(const Entry& e)
{
    // The level is read at each choice, and the route is built only after the gate lets the user
    // through.
    if (!allowed(e.gate, g.nivel_usuario)) {
        msgbox(refusal());
        return;
    }
    run(e.route(*this));
}

// Runs the steps in order and gives up the rest as soon as one of them unloads or destroys this
// window.
void HotelMenuWindow::run(const BizMenu::Steps& steps)
{
    // Declared outside the loop so that a wait cursor started by one step lasts through the next
    // ones and ends when this method returns, early or not.
    std::optional<WaitCursor> hourglass;
    QStringList trace;
    // Becomes null if a step deletes the window. It must be tested before isLoaded(), which would
    // otherwise be called on a destroyed object.
    QPointer<HotelMenuWindow> self(this);
    for (const BizMenu::Step& s : steps) {
        BizMenu::runStep(*this, s, hourglass, trace);
        if (!self || !isLoaded()) return;
    }
}

void HotelMenuWindow::MSFlexGrid1_SelChange()
{
    const int row = MSFlexGrid1->Row();
    // The row is -1 when the grid has no current cell; Text1 then keeps its last caption.
    if (row >= 0) Text1->setText(MSFlexGrid1->TextMatrix(row, 1));
}

void HotelMenuWindow::MSFlexGrid3_Click()
{
    // Menu rights of the strip (a laundry-shop menu): none of its captions opens a
    // window here, so the check only refuses or reports a missing right.
    showOutcome(HotelMenu::stripAccess(MSFlexGrid1->Text(), MSFlexGrid3->Text(), g.nivel_usuario));
}

void HotelMenuWindow::Check1_Click() { g.traslado_automatico = Check1->isChecked() ? 1 : 0; }

void HotelMenuWindow::Label5_Click()
{
    WaitCursor wait;
    // open() gives false both when there is no usable web address and when the page could not be
    // opened, so this one message answers both cases.
    if (!OnlineHelp::open()) msgbox(kSinInternet);
}

void HotelMenuWindow::Image3_Click()
{
    if (Forms::show(Win::frm_alarma))
        if (Form* alarm = Forms::loaded(Win::frm_alarma)) alarm->Hide();
    msgbox(QStringLiteral("LA ALARMA AUTOMATICA HA SIDO ACTIVADA"));
    Image3->setEnabled(false);
}

void HotelMenuWindow::leyendo_archivo_config()
{
    // Only tests that the file is there, without reading it. When it is missing the user is told
    // and the load goes on.
    if (!QFileInfo::exists(Files::dataFile(QStringLiteral("config_kalendo.txt")))) msgbox(kSinConfig);
}

void HotelMenuWindow::lowStockWarning()
{
    const HotelMenu::LowStockOutcome low = HotelMenu::checkLowStock();
    // Comes before the look at below, which is also false after a failed check: without this test
    // a database error would pass for sufficient stock.
    if (!low) {
        showOutcome(low);
        return;
    }
    if (!low.below) return;
    // Shown to users of any level. With the listing row's gate at Levels1And2, level 3 gets this
    // message and nothing more, while levels 1 and 2 go on to the listing.
    msgbox(kStockMinimo);
    // The listing of those products opens for whoever may open "Listado de prod."
    // (the shop's listing leads on to the store guide).
    if (!allowed(rows()[kListingRow].gate, g.nivel_usuario)) return;
    // The press on "minimo" comes before the window is shown, the reverse of rowSteps, where
    // pressIn follows showWindow.
    Forms::press(Win::frmlistado2, QStringLiteral("minimo"));
    Forms::show(Win::frmlistado2, true);
}

// Makes Enter on either grid do what a click does. Returning true keeps the key from the grid
// itself; other keys, and Enter on any other watched object, go on to the base class.
bool HotelMenuWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main keyboard's key and Key_Enter the keypad's, so both are accepted.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == MSFlexGrid1) {
                Forms::guard([this] { MSFlexGrid1_Click(); });
                return true;
            }
            if (watched == MSFlexGrid3) {
                Forms::guard([this] { MSFlexGrid3_Click(); });
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

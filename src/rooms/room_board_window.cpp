#include "rooms/room_board_window.h"

#include "agenda/notice_window.h"
#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/grid_cells.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/text_label.h"
#include "rooms/hourly_chart.h"
#include "rooms/room_items.h"
#include "rooms/station_link.h"
#include "stock/stock_handover.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kRed1 = QStringLiteral("red1");
const QString kDaz = QStringLiteral("daz");

QString key(const QString& room) { return room.trimmed().toUpper(); }

// The board's looks come from palettes and fonts, not style sheets: a style sheet puts
// every widget under it through the style sheet engine, which made the board take
// half again as long to open and paint.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
}

// The board keeps the window's font throughout: every other size or weight is a font of
// its own to load, which the first opening of the board waited for.
void setUnderline(QWidget* w, bool underline)
{
    QFont f = w->font();
    f.setUnderline(underline);
    w->setFont(f);
}

// Clickable captions of the board are buttons in the board's green.
void styleDrawn(QPushButton* b) { setColour(b, QPalette::Button, QColor(0xe8, 0xf0, 0xe8)); }

// Links are flat buttons with blue underlined text.
void styleLink(QPushButton* b, const QColor& colour = QColor(0x00, 0x33, 0x99), bool underline = true)
{
    b->setFlat(true);
    setColour(b, QPalette::ButtonText, colour);
    setUnderline(b, underline);
}

// The board's scroll bars with their grooves in one flat colour, the rest painted in
// bands. The style paints the groove as a gradient the height of the bar, and the raster
// engine hands any blended fill taller than about a hundred lines (a gradient, a
// half-transparent outline) to a pool of threads, waking them and waiting for them: the
// board's first paint waited 2 to 4 ms for that. A band of fewer lines is filled at once,
// pixel for pixel the same. The slider and the arrows are the style's own.
class FlatGrooveStyle : public QProxyStyle {
public:
    explicit FlatGrooveStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) { setParent(owner); }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        QStyleOptionSlider rest(*bar);
        if (rest.subControls & SC_ScrollBarGroove) {
            painter->fillRect(rest.rect, rest.palette.window().color().darker(104));
            rest.subControls &= ~SC_ScrollBarGroove;
        }
        const QRect r = rest.rect;
        if (bar->orientation != Qt::Vertical || r.height() <= kBand)
            return QProxyStyle::drawComplexControl(control, &rest, painter, widget);
        for (int top = r.top(); top <= r.bottom(); top += kBand) {
            painter->save();
            painter->setClipRect(QRect(r.left(), top, r.width(), kBand), Qt::IntersectClip);
            QProxyStyle::drawComplexControl(control, &rest, painter, widget);
            painter->restore();
        }
    }

private:
    // The raster engine fills up to 95 lines on the calling thread.
    static constexpr int kBand = 90;
};

}  // namespace

RoomBoardWindow::RoomBoardWindow() : Form(Win::frm_excel.str())
{
    setWindowTitle(QStringLiteral("Quintara"));
    buildLayout();
}

// ---------------------------------------------------------------------------
// Layout

QLabel* RoomBoardWindow::addSwatch(QWidget* parent, QGridLayout* grid, int row, const QString& swatchName,
                                   const QColor& colour, const QString& captionName, const QString& caption)
{
    auto* swatch = new QLabel(parent);
    swatch->setObjectName(swatchName);
    swatch->setFixedSize(975 / 15, 255 / 15);
    swatch->setFrameShape(QFrame::Box);
    swatch->setAutoFillBackground(true);
    QPalette pal = swatch->palette();
    pal.setColor(QPalette::Window, colour);
    swatch->setPalette(pal);
    auto* text = new TextLabel(caption, parent);
    text->setObjectName(captionName);
    grid->addWidget(swatch, row, 0);
    grid->addWidget(text, row, 1);
    return swatch;
}

QPushButton* RoomBoardWindow::addLink(const QString& name, const QString& caption, std::function<void()> handler)
{
    QPushButton* b = addButton(name, caption, std::move(handler));
    styleLink(b);
    return b;
}

QWidget* RoomBoardWindow::buildInfoPanel()
{
    // A plain framed panel with its caption on top: the style draws a group box's panel as
    // a picture stretched over the whole of it, which took as long to paint as everything
    // inside the panel together.
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(frame);
    v->addWidget(new TextLabel(QStringLiteral("Datos de Habitaciones"), frame));

    // Clock.
    auto* clock = new QWidget(frame);
    clock->setAutoFillBackground(true);
    QPalette cp = clock->palette();
    cp.setColor(QPalette::Window, QColor(0, 64, 0));
    clock->setPalette(cp);
    auto* ch = new QHBoxLayout(clock);
    label38_ = new TextLabel(QStringLiteral("time"), clock);
    label38_->setObjectName(QStringLiteral("Label38"));
    setColour(label38_, QPalette::WindowText, Qt::white);
    label39_ = new TextLabel(QStringLiteral("date"), clock);
    label39_->setObjectName(QStringLiteral("Label39"));
    setColour(label39_, QPalette::WindowText, QColor(64, 64, 64));
    ch->addWidget(label38_);
    ch->addStretch();
    ch->addWidget(label39_);
    v->addWidget(clock);

    // The selected room.
    auto* info = new QGridLayout();
    auto caption = [&](const QString& name, const QString& text, int row) {
        auto* l = new TextLabel(text, frame);
        l->setObjectName(name);
        info->addWidget(l, row, 0);
        return l;
    };
    auto value = [&](const QString& name, const QString& text, int row) {
        auto* l = new TextLabel(text, frame);
        l->setObjectName(name);
        info->addWidget(l, row, 1);
        return l;
    };
    caption(QStringLiteral("Label31"), QStringLiteral("Habit :"), 0);
    label6_ = value(QStringLiteral("Label6"), QStringLiteral(" "), 0);
    caption(QStringLiteral("Label13"), QStringLiteral("Costo :"), 1);
    label14_ = value(QStringLiteral("Label14"), QStringLiteral("-"), 1);
    caption(QStringLiteral("Label12"), QStringLiteral("Tiempo pedido:"), 2);
    label15_ = value(QStringLiteral("Label15"), QStringLiteral("-"), 2);
    label7_ = caption(QStringLiteral("Label7"), QStringLiteral("Quedan:"), 3);
    label16_ = value(QStringLiteral("Label16"), QStringLiteral("-"), 3);
    lhoras_ = new QLabel(frame);
    lhoras_->setObjectName(QStringLiteral("Lhoras"));
    lhoras_->hide();
    v->addLayout(info);

    // Legend: the swatches are where the board's colours live.
    auto* legendTitle = new TextLabel(QStringLiteral("Leyenda:"), frame);
    legendTitle->setObjectName(QStringLiteral("Label28"));
    v->addWidget(legendTitle);
    auto* legend = new QWidget(frame);
    auto* lg = new QGridLayout(legend);
    lg->setContentsMargins(4, 0, 4, 0);
    swatch8_ = addSwatch(legend, lg, 0, QStringLiteral("Label8"), QColor(255, 255, 128), QStringLiteral("Label24"),
                         QStringLiteral("Ocupada"));
    swatch32_ = addSwatch(legend, lg, 1, QStringLiteral("Label32"), QColor(224, 224, 224), QStringLiteral("Label35"),
                          QStringLiteral(" por limpiar "));
    swatch11_ = addSwatch(legend, lg, 2, QStringLiteral("Label11"), QColor(0, 255, 255), QStringLiteral("Label37"),
                          QStringLiteral("Habitacion lista"));
    swatch18_ = addSwatch(legend, lg, 3, QStringLiteral("Label18"), QColor(192, 192, 192), QStringLiteral("Label50"),
                          QStringLiteral("no existe"));
    swatch9_ = addSwatch(legend, lg, 4, QStringLiteral("Label9"), QColor(192, 255, 255), QStringLiteral("Label25"),
                         QStringLiteral("Le falta menos de 15 minuos"));
    swatch10_ = addSwatch(legend, lg, 5, QStringLiteral("Label10"), QColor(192, 0, 0), QStringLiteral("Label26"),
                          QStringLiteral("ya termino su tiempo"));
    swatch20_ = addSwatch(legend, lg, 6, QStringLiteral("Label20"), QColor(0, 64, 64), QStringLiteral("Label36"),
                          QStringLiteral("Fuera de servicio"));
    // The last three rows only lend their colours.
    for (const char* n : {"Label9", "Label25", "Label10", "Label26", "Label20", "Label36"})
        legend->findChild<QLabel*>(QString::fromLatin1(n))->hide();
    v->addWidget(legend);

    // Amenities every clean room holds (shown with automatic transfers).
    label34_ = new TextLabel(QStringLiteral("Cada habitacion limpia     dispone de :"), frame);
    label34_->setObjectName(QStringLiteral("Label34"));
    label34_->hide();
    v->addWidget(label34_);
    // Their list (MSFlexGrid3) goes below, made only when it is shown (buildAmenityList).
    infoLayout_ = v;

    check1_ = new QCheckBox(QStringLiteral("juegos"), frame);
    check1_->setObjectName(QStringLiteral("Check1"));
    v->addWidget(check1_);
    v->addStretch();
    return frame;
}

// A floating panel of the board with its own closing "X" link in the top corner.
QGroupBox* RoomBoardWindow::makePanel(const QString& name, const QString& background, const QString& closeName,
                                      const QString& closeText, QVBoxLayout*& layout)
{
    auto* panel = new QGroupBox(this);
    panel->setObjectName(name);
    panel->setAutoFillBackground(true);
    // Its title is the room it shows.
    setColour(panel, QPalette::Window, QColor(background));
    layout = new QVBoxLayout(panel);
    auto* top = new QHBoxLayout();
    top->addStretch();
    QPushButton* close = addLink(closeName, closeText, [panel] { panel->hide(); });
    close->setParent(panel);
    top->addWidget(close);
    layout->addLayout(top);
    return panel;
}

QWidget* RoomBoardWindow::buildStayDialog()
{
    QVBoxLayout* v = nullptr;
    frame2_ = makePanel(QStringLiteral("Frame2"), QStringLiteral("#f4f4ec"), QStringLiteral("Label29"),
                        QStringLiteral("X"), v);

    auto* form = new QGridLayout();
    int row = 0;
    auto label = [&](const QString& text) {
        auto* l = new QLabel(text, frame2_);
        form->addWidget(l, row, 0);
        return l;
    };
    label(QStringLiteral("Tipo de habitacion"));
    combo3_ = new QComboBox(frame2_);
    combo3_->setObjectName(QStringLiteral("Combo3"));
    combo3_->setEditable(true);
    combo3_->addItems({QStringLiteral("SIMPLE"), QStringLiteral("DOBLE"), QStringLiteral("MATRIMONIAL")});
    combo3_->setCurrentText(QString());
    form->addWidget(combo3_, row++, 1);
    label(QStringLiteral("Habit:"));
    combo4_ = new QComboBox(frame2_);
    combo4_->setObjectName(QStringLiteral("Combo4"));
    combo4_->setEditable(true);
    form->addWidget(combo4_, row++, 1);
    // Picking from the lists runs the room-type and room look-ups.
    connect(combo3_, &QComboBox::activated, this, Forms::guarded([this] { Combo3_Click(); }));
    connect(combo4_, &QComboBox::activated, this, Forms::guarded([this] { Combo4_Click(); }));
    label(QStringLiteral("Dias"));
    combo2_ = new QComboBox(frame2_);
    combo2_->setObjectName(QStringLiteral("Combo2"));
    combo2_->setEditable(true);
    combo2_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                       QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("10"),
                       QStringLiteral("15")});
    combo2_->setCurrentText(QStringLiteral("1"));
    form->addWidget(combo2_, row++, 1);
    label(QStringLiteral("Horas"));
    combo1_ = new QComboBox(frame2_);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    combo1_->setEditable(true);
    combo1_->addItems({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("6"), QStringLiteral("12"),
                       QStringLiteral("24"), QStringLiteral("LIBRE")});
    combo1_->setCurrentText(QStringLiteral("0"));
    form->addWidget(combo1_, row++, 1);
    // A length picked or typed by the receptionist prices the stay again; the board's
    // own filling of the boxes does not.
    for (QComboBox* length : {combo1_, combo2_}) {
        connect(length, &QComboBox::activated, this, Forms::guarded([this] { proposeCost(); }));
        connect(length->lineEdit(), &QLineEdit::textEdited, this, Forms::guarded([this] { proposeCost(); }));
    }
    // One captioned row of the dialog: its caption, then the named control.
    auto field = [&](const QString& caption, auto* control, const QString& name) {
        label(caption);
        control->setObjectName(name);
        form->addWidget(control, row++, 1);
        return control;
    };
    tcliente_ = field(QStringLiteral("Nombre de cliente:"), new QLineEdit(frame2_), QStringLiteral("Tcliente"));
    tdni_ = field(QStringLiteral("IDENTIDAD / DNI"), new QLineEdit(frame2_), QStringLiteral("Tdni"));
    tcosto_ = field(QStringLiteral("Costo :"), new QLineEdit(QStringLiteral("20"), frame2_), QStringLiteral("Tcosto"));
    label21_ = field(QStringLiteral("Dia/hora ingreso :"), new QLabel(frame2_), QStringLiteral("Label21"));
    label22_ = field(QStringLiteral("Dia/hora salida :"), new QLabel(frame2_), QStringLiteral("Label22"));
    v->addLayout(form);

    QPushButton* ventas =
        addButton(QStringLiteral("Label53"), QStringLiteral("VENTAS"), [] { Forms::show(Win::frm_almacen); });
    registerHandler(QStringLiteral("Label54"), [] { Forms::show(Win::frm_almacen); });
    ventas->setParent(frame2_);
    styleDrawn(ventas);
    v->addWidget(ventas);

    v->addWidget(new QLabel(QStringLiteral("Observaciones"), frame2_));
    tnotas_ = new QPlainTextEdit(frame2_);
    tnotas_->setObjectName(QStringLiteral("Tnotas"));
    tnotas_->setMaximumHeight(60);
    v->addWidget(tnotas_);

    auto* buttons = new QHBoxLayout();
    cEmpezar_ = addButton(QStringLiteral("cEmpezar"), QStringLiteral("Aceptar"), [this] { cEmpezar_Click(); });
    cTerminar_ =
        addButton(QStringLiteral("cTerminar"), QStringLiteral("Registrar salida"), [this] { cTerminar_Click(); });
    cEmpezar_->setParent(frame2_);
    cTerminar_->setParent(frame2_);
    cEmpezar_->setEnabled(false);
    cTerminar_->setEnabled(false);
    buttons->addWidget(cEmpezar_);
    buttons->addWidget(cTerminar_);
    v->addLayout(buttons);

    auto* links = new QHBoxLayout();
    QPushButton* modificar =
        addLink(QStringLiteral("Label52"), QStringLiteral("Modificar"), [this] { Label52_Click(); });
    QPushButton* roperia =
        addLink(QStringLiteral("Label51"), QStringLiteral("ir a roperia"), [] { Forms::show(Win::frm_almacen1); });
    modificar->setParent(frame2_);
    roperia->setParent(frame2_);
    links->addWidget(modificar);
    links->addStretch();
    links->addWidget(roperia);
    v->addLayout(links);

    command2_ = addButton(QStringLiteral("Command2"), QStringLiteral("modificar"), [this] { Command2_Click(); });
    command2_->setParent(frame2_);
    command2_->setEnabled(false);
    command2_->hide();
    // Quick-hours labels of the design, hidden for the window's whole life.
    const std::pair<const char*, const char*> quick[] = {
        {"Label3", "15 Min"}, {"Label2", "1/2 Hora"}, {"Label1", "1 Hora"}};
    for (const auto& [name, caption] : quick) {
        auto* l = new QLabel(QString::fromLatin1(caption), frame2_);
        l->setObjectName(QString::fromLatin1(name));
        l->hide();
    }
    registerHandler(QStringLiteral("Label3"), [this] { combo1_->setCurrentText(QStringLiteral("15")); });
    registerHandler(QStringLiteral("Label2"), [this] { combo1_->setCurrentText(QStringLiteral("30")); });
    registerHandler(QStringLiteral("Frame2"), [] {});
    frame2_->installEventFilter(this);

    auto* check2 = new QCheckBox(QStringLiteral("no registrar como valido"), frame2_);
    check2->setObjectName(QStringLiteral("Check2"));
    v->addWidget(check2);

    frame2_->hide();
    return frame2_;
}

QWidget* RoomBoardWindow::buildCleaningPanel()
{
    QVBoxLayout* v = nullptr;
    frame3_ = makePanel(QStringLiteral("Frame3"), QStringLiteral("#eeeeee"), QStringLiteral("Label33"),
                        QStringLiteral(" X"), v);
    auto* notice = new QLineEdit(QStringLiteral("LA HABITACION ESTA POR LIMPIAR"), frame3_);
    notice->setObjectName(QStringLiteral("Tficha"));
    notice->setReadOnly(true);
    // Wide enough for the whole notice: inside the frame a line box keeps two pixels free
    // on each side.
    const int frame = notice->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, notice);
    notice->setMinimumWidth(notice->fontMetrics().horizontalAdvance(notice->text()) + 2 * frame + 8);
    notice->setCursorPosition(0);
    v->addWidget(notice);
    QPushButton* ready =
        addButton(QStringLiteral("Command10"), QStringLiteral("Poner Disponible"), [this] { Command10_Click(); });
    ready->setParent(frame3_);
    v->addWidget(ready);
    // Hidden buttons of the panel: nothing shows them.
    QPushButton* toStock = addButton(QStringLiteral("Command1"), QStringLiteral("TRASLADAR DE STK PRINCIPAL A STK2"),
                                     [this] { Command1_Click(); });
    QPushButton* grabar = addButton(QStringLiteral("Command12"), QStringLiteral("grabar"), [] {});
    QPushButton* limpia = addButton(QStringLiteral("Command11"), QStringLiteral("limpia"), [] {});
    for (QPushButton* b : {toStock, grabar, limpia}) {
        b->setParent(frame3_);
        b->hide();
    }
    registerHandler(QStringLiteral("Frame3"), [this] { frame3_->hide(); });
    frame3_->installEventFilter(this);
    frame3_->hide();
    frame3_->adjustSize();
    return frame3_;
}

void RoomBoardWindow::buildLayout()
{
    auto* main = new QHBoxLayout(this);

    auto* left = new QVBoxLayout();
    grid_ = new FlexGrid(this, QStringLiteral("MSFlexGrid2"));
    grid_->setFixedRows(0);
    grid_->setFixedCols(0);
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setCols(kColumns);
    grid_->setRows(11);
    // The current cell keeps its state colour: no selection fill over it.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setFixedWidth(kColumns * (1000 / 15) + grid_->verticalScrollBar()->sizeHint().width() +
                         2 * grid_->frameWidth() + 2);
    grid_->verticalScrollBar()->setStyle(new FlatGrooveStyle(grid_));
    // Three rows at least; the rest of the board scrolls, so the window fits a
    // 1366 x 768 screen.
    grid_->setMinimumHeight(3 * (1100 / 15) + 2 * grid_->frameWidth() + 2);
    left->addWidget(grid_, 1);
    connect(grid_, &FlexGrid::Click, this, Forms::guarded([this] { MSFlexGrid2_Click(); }));
    connect(grid_, &FlexGrid::DblClick, this, Forms::guarded([this] { MSFlexGrid2_DblClick(); }));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Forms::guard([this, pos] { MSFlexGrid2_MouseDown(Qt::RightButton, pos); }); });
    derecho_ = new QMenu(this);
    derecho_->setObjectName(QStringLiteral("DERECHO"));
    // The two entries of the board's menu have no action.
    derecho_->addAction(QStringLiteral("MENU1"))->setObjectName(QStringLiteral("MENU1"));
    derecho_->addAction(QStringLiteral("MENU2"))->setObjectName(QStringLiteral("MENU2"));

    auto* bar = new QHBoxLayout();
    QPushButton* nuevo = addButton(QStringLiteral("Label44"), QStringLiteral("NUEVO"), [this] { limpia_frame(); });
    registerHandler(QStringLiteral("Label45"), [this] { limpia_frame(); });
    QPushButton* reporte = addButton(QStringLiteral("Label42"), QStringLiteral("REPORTE"), [this] { openReport(); });
    registerHandler(QStringLiteral("Label43"), [this] { openReport(); });
    QPushButton* salir = addButton(QStringLiteral("Label40"), QStringLiteral("Salir"), [this] { Unload(); });
    registerHandler(QStringLiteral("Label41"), [this] { Unload(); });
    for (QPushButton* b : {nuevo, reporte, salir}) {
        styleDrawn(b);
        bar->addWidget(b);
    }
    bar->addStretch();
    // "<" lifts the stay dialog 1000 twips above the window's top; ">" puts it back at the top.
    QPushButton* up = addLink(QStringLiteral("Label46"), QStringLiteral("<"), [this] {
        ensurePanels();
        frame2_->move(frame2_->x(), -1000 / 15);
    });
    QPushButton* down = addLink(QStringLiteral("Label47"), QStringLiteral(">"), [this] {
        ensurePanels();
        frame2_->move(frame2_->x(), 0);
    });
    for (QPushButton* b : {up, down}) {
        styleLink(b, Qt::gray, false);
        bar->addWidget(b);
    }
    left->addLayout(bar);

    // The warning box (Text11) goes below the commands, made by the first warning.
    leftLayout_ = left;
    main->addLayout(left, 1);

    frame1_ = buildInfoPanel();
    frame1_->setMinimumWidth(300);
    main->addWidget(frame1_);
    // The stay dialog and the cleaning panel are hidden until the receptionist works a
    // room: they are made then (ensurePanels), not with every opening of the board.

    // The hidden boxes through which the steps hand the room on, and the hidden command
    // buttons, are made with the stay dialog (buildHiddenControls); their handlers answer
    // from the start. The hidden box with the state file as the link last read it (Text27)
    // is made by the first link that reads one.
    registerHandler(QStringLiteral("Command7"), [this] { Command7_Click(); });
    registerHandler(QStringLiteral("Command4"), [this] { Command4_Click(); });
    registerHandler(QStringLiteral("Command3"), [] { Forms::show(Win::MATRIZ2b); });
    registerHandler(QStringLiteral("Command5"), [this] { Unload(); });
    registerHandler(QStringLiteral("Command6"), [] { Forms::show(Win::internet9); });
    registerHandler(QStringLiteral("Command9"), [] { Forms::show(Win::frm_almacen); });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(300);
    connect(timer1_, &QTimer::timeout, this, Forms::guarded([this] { Timer1_Timer(); }));
    timer4_ = new QTimer(this);
    timer4_->setObjectName(QStringLiteral("Timer4"));
    timer4_->setInterval(2000);
    connect(timer4_, &QTimer::timeout, this, Forms::guarded([this] { Timer4_Timer(); }));
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(60 * 1000);
    connect(timer2_, &QTimer::timeout, this, Forms::guarded([this] { Timer2_Timer(); }));

    resize(kDesignedSize);
}

// ---------------------------------------------------------------------------
// Load and unload

void RoomBoardWindow::Form_Load()
{
    markPendingEntries();

    columnas_tablero = kColumns;
    for (int c = 0; c < kColumns; ++c) grid_->setColWidth(c, 1000);

    // The amenities' list shows only with automatic transfers; otherwise nothing ever
    // shows it, and it is neither made nor read.
    if (g.traslado_automatico == 1) {
        buildAmenityList();
        label34_->show();
        amenities_->show();
    }
    // The room database lives in the data folder, as every other database.
    g.ruta_hotel = g.ruta_datos;

    // The clock steps first, so that the cells are made in the states the stays have
    // come to while no board was open.
    FrontDesk::ClockOutcome clock = FrontDesk::runClock(Db::get(kRed1), Clock::now());
    if (!clock) showWarning(clock.messages.value(0), false);
    announceEnded(clock);
    clockStates_ = std::move(clock.states);
    try {
        // The cells are made in their rooms' colours, so the refresh the board opens with
        // is only its timer: reading the states and painting every cell again would
        // repeat what was just done.
        LLENA_FLEX();
        timer4_->start();
    } catch (const DbError& e) {
        // The details go to the error log; the board opens empty.
        ErrorLog::write(QStringLiteral("frm_excel: ") + e.step + u' ' + e.table + u' ' + e.detail);
        msgbox(QStringLiteral("No se pudo leer la base de datos de habitaciones."), Msg::OKOnly);
    }
    clockStates_.reset();  // only the step's own board takes them
    if (amenities_) loadAmenityList();
    Timer1_Timer();
    timer1_->start();
    timer2_->start();
    fitOnScreen();
}

void RoomBoardWindow::markPendingEntries()
{
    // Entries that open windows still to come stay disabled, saying what they will open.
    const struct {
        const char* control;
        WindowName target;
        const char* description;
    } later[] = {{"Label42", Win::internet9, "el reporte de habitaciones"},
                 {"Label53", Win::frm_almacen, "las ventas a habitaciones"},
                 {"Label51", Win::frm_almacen1, "la roperia"},
                 {"Command1", Win::frm_kardex3c, "el stock por local"},
                 {"Command3", Win::MATRIZ2b, "la configuracion"},
                 {"Command6", Win::internet9, "el reporte de habitaciones"},
                 {"Command9", Win::frm_almacen, "las ventas a habitaciones"}};
    for (const auto& l : later)
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(l.control)))
            Forms::markPending(b, l.target, QString::fromLatin1(l.description));
}

void RoomBoardWindow::buildHiddenControls()
{
    for (auto [name, ptr] : {std::pair{"Text2", &text2_}, std::pair{"Text3", &text3_}, std::pair{"Text4", &text4_}}) {
        *ptr = new QLineEdit(this);
        (*ptr)->setObjectName(QString::fromLatin1(name));
        (*ptr)->hide();
    }
    addButton(QStringLiteral("Command7"), QStringLiteral("COMMAND7   (traslado a historico)"), [this] {
        Command7_Click();
    })->hide();
    QPushButton* c4 = addButton(QStringLiteral("Command4"), QStringLiteral("refrescar datos - habilitar timer"),
                                [this] { Command4_Click(); });
    c4->setEnabled(false);
    c4->hide();
    addButton(QStringLiteral("Command3"), QStringLiteral("CONFIGURAR"), [] { Forms::show(Win::MATRIZ2b); })->hide();
    addButton(QStringLiteral("Command5"), QStringLiteral("&Salir"), [this] { Unload(); })->hide();
    addButton(QStringLiteral("Command6"), QStringLiteral("REPORTES"), [] { Forms::show(Win::internet9); })->hide();
    addButton(QStringLiteral("Command9"), QStringLiteral("VENTAS"), [] { Forms::show(Win::frm_almacen); })->hide();
}

bool RoomBoardWindow::ensurePanels()
{
    if (frame2_) return false;
    buildHiddenControls();
    buildStayDialog();
    buildCleaningPanel();
    fillRoomList();
    markPendingEntries();
    return true;
}

void RoomBoardWindow::fillRoomList()
{
    if (!combo4_) return;
    QStringList names;
    for (const CatalogueRoom& room : rooms_) names << room.maquina;
    combo4_->clear();
    combo4_->addItems(names);
    combo4_->setCurrentText(QString());
}

void RoomBoardWindow::fitOnScreen()
{
    // The board is designed for 780 x 700; a smaller screen gets a smaller board whose
    // room grid scrolls, always whole on the screen with its clock and commands.
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect avail = s->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    resize(std::min(kDesignedSize.width(), avail.width() - frame.width()),
           std::min(kDesignedSize.height(), avail.height() - frame.height()));
    centerOnScreen();
    move(std::max(x(), avail.x()), std::max(y(), avail.y()));
}

void RoomBoardWindow::Form_Unload(bool& cancel)
{
    (void)cancel;
    timer1_->stop();
    timer4_->stop();
    timer2_->stop();
    // The alarm watcher is left running: it lives as long as the program.
}

void RoomBoardWindow::buildAmenityList()
{
    amenities_ = new QTableWidget(1, 2, frame1_);
    amenities_->setObjectName(QStringLiteral("MSFlexGrid3"));
    amenities_->horizontalHeader()->hide();
    amenities_->verticalHeader()->hide();
    amenities_->setColumnWidth(0, 200 / 15);
    amenities_->setColumnWidth(1, 3500 / 15);
    amenities_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    amenities_->setMaximumHeight(140);
    amenities_->verticalScrollBar()->setStyle(new FlatGrooveStyle(amenities_));
    amenities_->hide();
    infoLayout_->insertWidget(infoLayout_->indexOf(label34_) + 1, amenities_);
}

void RoomBoardWindow::loadAmenityList()
{
    QStringList names;
    try {
        names = RoomItems::names(Db::get(kDaz));
    } catch (const DbError&) {
        // An unreadable main database leaves the list as designed.
        return;
    }
    for (int k = 0; k < names.size(); ++k) {
        amenities_->setRowCount(k + 2);
        amenities_->setItem(k, 0, new QTableWidgetItem(QStringLiteral("1")));
        amenities_->setItem(k, 1, new QTableWidgetItem(names[k]));
    }
}

// ---------------------------------------------------------------------------
// Grid

QColor RoomBoardWindow::occupiedColour() const { return swatch8_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::cleaningColour() const { return swatch32_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::readyColour() const { return swatch11_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::noRoomColour() const { return swatch18_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::warningColour() const { return swatch9_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::endedColour() const { return swatch10_->palette().color(QPalette::Window); }
QColor RoomBoardWindow::openEndedColour() const { return swatch20_->palette().color(QPalette::Window); }

void RoomBoardWindow::LLENA_FLEX()
{
    QSqlDatabase db = Db::get(kRed1);
    rooms_ = LiveRows::catalogue(db);
    readStates(db);
    // Every catalogue room has its cell: 63 cells at least, more rows for a larger hotel.
    const int n = int(rooms_.size());
    const int cells = std::max(63, n);
    const int rows = std::max(11, (cells + kColumns - 1) / kColumns);
    grid_->clear();
    grid_->setRows(rows);
    grid_->setCols(kColumns);
    for (int r = 0; r < rows; ++r) grid_->setRowHeightTwips(r, 1100);
    // Every cell centred; each written straight into the grid's store in its room's colours.
    constexpr int kCentred = 4;
    for (int c = 0; c < kColumns; ++c) grid_->setColAlignment(c, kCentred);
    const StateColours colours = stateColours();
    for (int i = 0; i < cells; ++i) {
        const int r = i / columnas_tablero, c = i % columnas_tablero;
        if (i >= n) {
            grid_->setTextMatrix(r, c, QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            grid_->setCellForeColor(r, c, noRoomColour());
        } else {
            grid_->setTextMatrix(r, c, rooms_[size_t(i)].maquina);
            const QColor colour = stateColour(liveRowOf(rooms_[size_t(i)].maquina), colours);
            grid_->setCellBackColor(r, c, colour);
            grid_->setCellForeColor(r, c, textColourOn(colour));
        }
    }
    fillRoomList();
}

void RoomBoardWindow::Command4_Click()
{
    repaintBoard();
    timer4_->start();
}

void RoomBoardWindow::repaintBoard()
{
    readStates(Db::get(kRed1));
    {
        // The whole board is repainted once, after every cell has its colours.
        const QSignalBlocker quiet(grid_->model());
        const StateColours colours = stateColours();
        for (int i = 0; i < int(rooms_.size()); ++i) paintCell(i, colours);
    }
    grid_->viewport()->update();
}

void RoomBoardWindow::readStates(QSqlDatabase db)
{
    // The colours need only each room's state; a room's whole row is read when it is worked.
    // Those the clock's step just left are read already.
    if (clockStates_) {
        live_ = std::move(*clockStates_);
        clockStates_.reset();
    } else {
        live_ = LiveRows::readStates(db);
    }
    liveIndex_.clear();
    liveIndex_.reserve(qsizetype(live_.size()));
    for (int i = 0; i < int(live_.size()); ++i) liveIndex_.insert(key(live_[size_t(i)].maquina()), i);
}

const LiveRow* RoomBoardWindow::liveRowOf(const QString& room) const
{
    auto it = liveIndex_.find(key(room));
    if (it == liveIndex_.end()) return nullptr;
    return &live_[size_t(it.value())];
}

RoomBoardWindow::StateColours RoomBoardWindow::stateColours() const
{
    return {occupiedColour(), warningColour(), openEndedColour(), endedColour(), cleaningColour(), readyColour()};
}

// Dark state colours take light text.
QColor RoomBoardWindow::textColourOn(const QColor& background)
{
    return background.lightness() < 100 ? QColor(Qt::white) : QColor(Qt::black);
}

QColor RoomBoardWindow::stateColour(const LiveRow* row, const StateColours& c)
{
    switch (LiveRows::stateOf(row)) {
        case RoomState::Occupied:
            return c.occupied;
        case RoomState::Warning:
            return c.warning;
        case RoomState::OpenEnded:
            return c.openEnded;
        case RoomState::Ended:
            return c.ended;
        case RoomState::Cleaning:
            return c.cleaning;
        case RoomState::Ready:
            break;
    }
    return c.ready;
}

void RoomBoardWindow::paintCell(int index) { paintCell(index, stateColours()); }

void RoomBoardWindow::paintCell(int index, const StateColours& colours)
{
    if (index < 0 || index >= int(rooms_.size())) return;
    const int r = index / columnas_tablero;
    const int c = index % columnas_tablero;
    const QColor colour = stateColour(liveRowOf(rooms_[size_t(index)].maquina), colours);
    const QColor text = textColourOn(colour);
    // A cell already in its colours is left as it is: when the board opens most are.
    if (grid_->CellBackColor(r, c) != colour) grid_->setCellBackColor(r, c, colour);
    if (grid_->CellForeColor(r, c) != text) grid_->setCellForeColor(r, c, text);
}

void RoomBoardWindow::refreshRoom(const QString& room)
{
    reloadRoom(room);
    paintCell(cellOf(room));
}

void RoomBoardWindow::reloadRoom(const QString& room)
{
    const auto row = LiveRows::read(Db::get(kRed1), room);
    auto it = liveIndex_.find(key(room));
    if (row) {
        if (it == liveIndex_.end()) {
            live_.push_back(*row);
            liveIndex_.insert(key(room), int(live_.size()) - 1);
        } else {
            live_[size_t(it.value())] = *row;
        }
    }
}

int RoomBoardWindow::cellOf(const QString& room) const
{
    for (int i = 0; i < int(rooms_.size()); ++i)
        if (key(rooms_[size_t(i)].maquina) == key(room)) return i;
    return -1;
}

bool RoomBoardWindow::selectRoom(const QString& room)
{
    const int k = cellOf(room);
    if (k < 0) return false;
    grid_->setCurrentCell(k / columnas_tablero, k % columnas_tablero);
    return true;
}

QColor RoomBoardWindow::cellColour(const QString& room) const
{
    const int k = cellOf(room);
    if (k < 0) return {};
    return grid_->CellBackColor(k / columnas_tablero, k % columnas_tablero);
}

int RoomBoardWindow::currentCellIndex() const
{
    const int r = grid_->currentRow();
    const int c = grid_->currentColumn();
    if (r < 0 || c < 0) return -1;
    return r * columnas_tablero + c;
}

void RoomBoardWindow::MSFlexGrid2_Click()
{
    ensurePanels();
    frame2_->hide();
    label14_->setText(QStringLiteral("-"));
    label15_->setText(QStringLiteral("-"));
    label16_->setText(QStringLiteral("-"));
    label7_->setText(QStringLiteral("Quedan:"));
    cEmpezar_->setEnabled(true);
    cTerminar_->setEnabled(true);

    const int k = currentCellIndex();
    if (k < 0 || k >= int(rooms_.size())) return;
    const CatalogueRoom& room = rooms_[size_t(k)];
    // The room as it is now, whole: another PC may have worked it since the board was read.
    refreshRoom(room.maquina);
    const LiveRow* row = liveRowOf(room.maquina);
    if (!row) return;
    text2_->setText(row->maquina());
    text3_->setText(room.ruta);
    text4_->setText(room.descripcion);
    showStayTime(*row, grid_->CellBackColor(k / columnas_tablero, k % columnas_tablero));
    if (row->occupied()) {
        cEmpezar_->setEnabled(false);
        cTerminar_->setEnabled(true);
        command2_->setEnabled(true);
    } else {
        cEmpezar_->setEnabled(true);
        cTerminar_->setEnabled(false);
        command2_->setEnabled(false);
    }
    label6_->setText(grid_->TextMatrix(k / columnas_tablero, k % columnas_tablero));
    label14_->setText(row->at(LiveRow::Total).isEmpty() ? QStringLiteral("-") : GridCells::listedText(row->at(LiveRow::Total), GridCells::Kind::Amount));
    if (const auto d = Stay::parseDayCount(row->at(LiveRow::Duracion))) {
        label15_->setText(QString::number(Stay::hourOf(*d)) + QStringLiteral(" horas"));
        lhoras_->setText(QString::number(Stay::hourOf(*d)));
    }
}

void RoomBoardWindow::MSFlexGrid2_DblClick()
{
    ensurePanels();
    const int k = currentCellIndex();
    if (k >= 0 && k < int(rooms_.size())) refreshRoom(rooms_[size_t(k)].maquina);
    const LiveRow* row = (k >= 0 && k < int(rooms_.size())) ? liveRowOf(rooms_[size_t(k)].maquina) : nullptr;
    if (!row) {
        msgbox(QStringLiteral("Esa casilla no tiene habitacion: haga doble click en una habitacion del tablero."));
        label6_->setText(QStringLiteral(" "));
        return;
    }
    const int r = k / columnas_tablero;
    const int c = k % columnas_tablero;
    const QString cellText = grid_->TextMatrix(r, c);

    if (grid_->CellBackColor(r, c) == cleaningColour()) {
        frame2_->hide();
        frame3_->setTitle(cellText);
        frame3_->adjustSize();
        frame3_->move(grid_->x() + 2000 / 15, grid_->y() + 1000 / 15);
        frame3_->show();
        frame3_->raise();
        return;
    }

    limpia_frame();
    combo4_->setCurrentText(cellText);
    eleccion_por_lista = 0;
    busca_habit();
    if (row->occupied()) {
        cEmpezar_->setEnabled(false);
        cTerminar_->setEnabled(true);
        command2_->setEnabled(true);
        label21_->setText(row->at(LiveRow::HoraInicial));
        label22_->setText(row->at(LiveRow::HoraFinal));
        tcliente_->setText(row->at(LiveRow::Cliente));
        tdni_->setText(row->at(LiveRow::Dni));
        tcosto_->setText(GridCells::listedText(row->at(LiveRow::Total), GridCells::Kind::Amount));
        tnotas_->setPlainText(row->at(LiveRow::Comentario));
        combo1_->setCurrentText(row->at(LiveRow::Horas));
        combo2_->setCurrentText(row->at(LiveRow::Dias));
        label21_->setText(row->at(LiveRow::Ficha));
        label22_->setText(row->at(LiveRow::Ficha2));
    }
    if (row->at(LiveRow::Modo).compare(QLatin1String("ILIM"), Qt::CaseInsensitive) == 0)
        label22_->setText(QStringLiteral("LIBRE"));
    frame2_->setTitle(cellText);
    showStayDialog();
}

// ---------------------------------------------------------------------------
// Stay dialog

void RoomBoardWindow::showStayDialog()
{
    ensurePanels();
    frame2_->adjustSize();
    const QSize size = frame2_->sizeHint().expandedTo(QSize(frame1_->width(), 0));
    frame2_->setGeometry(QRect(frame1_->pos(), size));
    frame2_->show();
    frame2_->raise();
}

void RoomBoardWindow::limpia_frame()
{
    ensurePanels();
    tnotas_->clear();
    tcliente_->clear();
    tdni_->clear();
    combo1_->setCurrentText(QStringLiteral("0"));
    combo2_->setCurrentText(QStringLiteral("1"));
    combo3_->setCurrentText(QString());
    combo4_->setCurrentText(QString());
    text2_->clear();
    frame2_->setTitle(QString());
    showStayDialog();
    cEmpezar_->setEnabled(true);
    cTerminar_->setEnabled(false);
    command2_->setEnabled(false);
    label21_->clear();
    label22_->clear();
}

void RoomBoardWindow::busca_habit()
{
    ensurePanels();
    const QString room = combo4_->currentText();
    frame2_->setTitle(room);
    combo2_->setCurrentText(QStringLiteral("1"));
    try {
        if (const auto cat = LiveRows::catalogueRoom(Db::get(kRed1), room)) {
            combo3_->setCurrentText(cat->ruta);
            text3_->setText(cat->ruta);
            text4_->setText(cat->descripcion);
        }
    } catch (const DbError&) {
        // The room keeps the dialog's values.
    }
    text2_->setText(room);
    proposeCost();
    ver_habitacion();
}

void RoomBoardWindow::proposeCost()
{
    ensurePanels();
    try {
        if (const auto cost = FrontDesk::proposedCost(Db::get(kRed1), text2_->text(), combo2_->currentText(),
                                                      combo1_->currentText(), Clock::now()))
            tcosto_->setText(Format(*cost, QStringLiteral("0.00")));
    } catch (const DbError&) {
        // The box keeps its price.
    }
}

void RoomBoardWindow::ver_habitacion()
{
    if (eleccion_por_lista != 1) return;
    const QString room = combo4_->currentText();
    const int k = cellOf(room);
    if (k < 0) {
        msgbox(QStringLiteral("La habitacion ") + room + QStringLiteral(" no se encuentra disponible"));
        frame2_->hide();
        return;
    }
    grid_->setCurrentCell(k / columnas_tablero, k % columnas_tablero);
    const QColor colour = grid_->CellBackColor(k / columnas_tablero, k % columnas_tablero);
    if (colour == cleaningColour()) {
        msgbox(QStringLiteral("La habitacion ") + room + QStringLiteral(" esta por limpiar"));
        frame2_->hide();
    } else if (colour != readyColour()) {
        msgbox(QStringLiteral("La habitacion ") + room + QStringLiteral(" no se encuentra disponible"));
        frame2_->hide();
    }
}

void RoomBoardWindow::Combo3_Click()
{
    ensurePanels();
    combo4_->clear();
    try {
        combo4_->addItems(LiveRows::roomsOfType(Db::get(kRed1), combo3_->currentText()));
    } catch (const DbError&) {
    }
}

void RoomBoardWindow::Combo4_Click()
{
    ensurePanels();
    eleccion_por_lista = 1;
    busca_habit();
}

void RoomBoardWindow::showWarning(const QString& text, bool append)
{
    if (text.isEmpty()) return;
    if (!text11_) {
        text11_ = new QPlainTextEdit(this);
        text11_->setObjectName(QStringLiteral("Text11"));
        text11_->setReadOnly(true);
        text11_->setMaximumHeight(50);
        setColour(text11_, QPalette::Text, QColor(0xa0, 0x00, 0x00));
        leftLayout_->addWidget(text11_);
    }
    const QString before = text11_->toPlainText();
    text11_->setPlainText(append && !before.isEmpty() ? before + u'\n' + text : text);
    text11_->show();
}

void RoomBoardWindow::cEmpezar_Click()
{
    ensurePanels();
    if (tcosto_->text().isEmpty()) {
        msgbox(QStringLiteral("DEBE PONER EL COSTO DE LA HABITACION"));
        tcosto_->setFocus();
        return;
    }
    const Stay::Length length = Stay::readLength(combo2_->currentText(), combo1_->currentText());
    if (!length) {
        showOutcome(length);
        return;
    }
    const double hours = length.hours;
    const double days = length.days;
    // An open-ended stay runs until the guest leaves and is charged by the time used: it
    // needs no length, so "LIBRE" with 0 days is taken.
    const bool openEnded = Stay::isOpenEndedChoice(combo1_->currentText());
    if (hours == 0 && days == 0 && !openEnded) {
        msgbox(QStringLiteral("DEBE PONER TIEMPO DE ESTADIA"));
        combo1_->setFocus();
        return;
    }
    combo1_->setCurrentText(Stay::numberText(hours));

    const QDateTime now = Clock::now();
    g.dia_semana_num = QString::number(weekdaySundayFirst(now.date()));
    g.dia_mes = QString::number(now.date().day());
    g.dia_semana = weekdayName(now.date());
    label21_->setText(Stay::caption(now));
    const QDateTime end = fromDayCount(toDayCount(now) + hours / 24.0 + days);
    g.dia_semana_num = QString::number(weekdaySundayFirst(end.date()));
    g.dia_mes = QString::number(end.date().day());
    g.dia_semana = weekdayName(end.date());
    label22_->setText(Stay::caption(end));

    g.maquina_actual = Stay::roomNumber(text2_->text());
    g.modo_alquiler = QStringLiteral("EMPEZAR");
    g.tiempo_ilimitado = openEnded ? QStringLiteral("ILIMITADO") : QString();

    const QString room = text2_->text();
    FrontDesk::StayRequest r;
    r.room = room;
    r.mode = Stay::Mode::Empezar;
    r.openEnded = openEnded;
    r.hoursText = combo1_->currentText();
    r.daysText = combo2_->currentText();
    r.priceText = tcosto_->text();
    r.cliente = tcliente_->text();
    r.dni = tdni_->text();
    r.notas = tnotas_->toPlainText();
    r.roomType = combo3_->currentText();
    r.startCaption = label21_->text();
    r.endCaption = label22_->text();
    r.ticket = g.maquina_actual;
    r.now = now;
    const FrontDesk::StayOutcome out = FrontDesk::recordStay(Db::get(kRed1), r);
    if (!out) {
        showWarning(out.warning, false);
        showOutcome(out);
        return;
    }
    refreshRoom(room);
    frame2_->hide();
    g.ultima_accion_habitacion = QStringLiteral("1a");
    showOutcome(out);
}

void RoomBoardWindow::Command2_Click() { modifyStay(false); }

void RoomBoardWindow::Label52_Click() { modifyStay(true); }

void RoomBoardWindow::modifyStay(bool fromLabel)
{
    ensurePanels();
    g.modo_alquiler = QStringLiteral("MODIFICAR");
    g.maquina_actual = fromLabel ? qint16(0) : Stay::roomNumber(text2_->text());

    const QString room = text2_->text();
    FrontDesk::StayRequest r;
    r.room = room;
    r.mode = Stay::Mode::Modificar;
    // "LIBRE" or nothing asks for an open-ended stay; a running open-ended stay stays
    // one unless the change gives it a length (the save decides on its live row).
    r.openEnded = Stay::isOpenEndedChoice(combo1_->currentText());
    r.hoursText = combo1_->currentText();
    r.daysText = combo2_->currentText();
    r.priceText = tcosto_->text();
    r.cliente = tcliente_->text();
    r.dni = tdni_->text();
    r.notas = tnotas_->toPlainText();
    r.roomType = combo3_->currentText();
    r.startCaption = label21_->text();
    r.endCaption = label22_->text();
    r.ticket = g.maquina_actual;
    r.now = Clock::now();
    const FrontDesk::StayOutcome out = FrontDesk::recordStay(Db::get(kRed1), r);
    g.tiempo_ilimitado = (out ? out.openEnded : r.openEnded) ? QStringLiteral("ILIMITADO") : QString();
    if (!out) {
        showWarning(out.warning, false);
        showOutcome(out);
        return;
    }
    // A corrected stay keeps its cell's colour; only the board's copy of the row changes.
    reloadRoom(room);
    showOutcome(out);
    runStationLink(out.room, false, true);
    frame2_->hide();
    g.ultima_accion_habitacion = QStringLiteral("1a");
    if (fromLabel) msgbox(QStringLiteral("    REGISTRO MODIFICADO"));
}

void RoomBoardWindow::runStationLink(const std::optional<CatalogueRoom>& room, bool end, bool modify)
{
    if (!room) return;
    StationLink::Request r;
    r.baseFolder = g.carpeta_programa.isEmpty() ? g.ruta_datos : g.carpeta_programa;
    r.ruta = room->ruta;
    r.address = room->descripcion;
    r.hoursText = combo1_->currentText();
    r.games = check1_->isChecked();
    r.modifyMode = modify;
    r.action = end ? StationLink::Action::End : StationLink::Action::Start;
    const StationLink::Result res = StationLink::act(r);
    if (!end && !res.folder.isEmpty()) ruta_estacion = res.folder;
    if (!res.stateText.isEmpty()) {
        if (!text27_) {
            text27_ = new QPlainTextEdit(this);
            text27_->setObjectName(QStringLiteral("Text27"));
            text27_->hide();
        }
        text27_->setPlainText(res.stateText);
    }
    showOutcome(res);
    if (!res.warning.isEmpty()) {
        // The empty-data notice replaces the box; the others add to it.
        const bool replace = res.warning.startsWith(QLatin1String("(datos vacios"));
        showWarning(res.warning, !replace);
    }
}

FrontDesk::CheckoutOutcome RoomBoardWindow::checkOutPosting(const QString& room, bool automatic)
{
    FrontDesk::CheckoutRequest r;
    r.room = room;
    r.now = Clock::now();
    r.automaticTransfer = automatic;
    r.store = g.cod_local_predefinido;
    r.usuario = g.nombre_usuario;
    FrontDesk::CheckoutOutcome out;
    try {
        // Stock and linen live in the main database, the stay in the room database:
        // one connection to both, so the check-out is one commit.
        out = FrontDesk::checkOut(Db::joint(kDaz, {kRed1}), r);
    } catch (const DbError& e) {
        out.fail(FrontDesk::failureMessage(e, QStringLiteral("la salida de la habitacion ") + room));
    }
    if (out.priced) label14_->setText(Money::twoDecimals(Money::centsOf(out.charge)));
    return out;
}

void RoomBoardWindow::cTerminar_Click()
{
    ensurePanels();
    if (label22_->text() == QLatin1String("LIBRE")) g.tiempo_ilimitado = QStringLiteral("ILIMITADO");
    g.ultima_accion_habitacion = QStringLiteral("1b");
    const QString room = text2_->text();

    const FrontDesk::CheckoutOutcome out = checkOutPosting(room, g.traslado_automatico == 1);
    if (!out) {
        showOutcome(out);
        return;
    }
    runStationLink(out.room, true, false);
    refreshRoom(room);
    frame2_->hide();
    tcliente_->clear();
    tdni_->clear();
    tnotas_->clear();
    showOutcome(out);
}

void RoomBoardWindow::Command7_Click()
{
    ensurePanels();
    const QString room = text2_->text();
    if (g.ultima_accion_habitacion == QLatin1String("1a")) {
        showOutcome(FrontDesk::postStay(Db::get(kRed1), room, combo3_->currentText(), Clock::now()));
    } else if (g.ultima_accion_habitacion == QLatin1String("1b") && g.traslado_automatico == 1) {
        // The check-out posting: amenities, stock, linen, and the room left for cleaning.
        const FrontDesk::CheckoutOutcome out = checkOutPosting(room, true);
        if (out) refreshRoom(room);
        showOutcome(out);
    }
}

void RoomBoardWindow::Command1_Click()
{
    ensurePanels();
    const QString room = frame3_->title();
    if (!Forms::show(Win::frm_kardex3c)) return;
    // The hotel's stock control takes the room itself; a window that does not take one
    // is only shown.
    if (auto* taker = dynamic_cast<StockHandover::RoomStockTaker*>(Forms::loaded(Win::frm_kardex3c)))
        taker->takeRoom(room);
}

void RoomBoardWindow::escribir_archivo_tcp(const QString& value)
{
    // The file path is formed afresh each time; the station folder itself stays as it is.
    if (ruta_estacion.isEmpty()) return;
    Files::writeLines(Files::findFile(ruta_estacion, QStringLiteral("tcp.TXT")), {value});
}

void RoomBoardWindow::MSFlexGrid2_MouseDown(Qt::MouseButton button, const QPoint& pos)
{
    if (button != Qt::RightButton) return;
    derecho_->popup(grid_->viewport()->mapToGlobal(pos));
}

bool RoomBoardWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the cleaning panel's background closes it; a double click on the
    // stay dialog's background closes the dialog.
    const auto onBackground = [](QObject* panel, QEvent* e) {
        auto* w = static_cast<QWidget*>(panel);
        return w->childAt(static_cast<QMouseEvent*>(e)->position().toPoint()) == nullptr;
    };
    if (watched == frame3_ && event->type() == QEvent::MouseButtonPress && onBackground(watched, event)) {
        runHandler(QStringLiteral("Frame3"));
        return true;
    }
    if (watched == frame2_ && event->type() == QEvent::MouseButtonDblClick && onBackground(watched, event)) {
        frame2_->hide();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void RoomBoardWindow::Command10_Click()
{
    ensurePanels();
    const QString room = frame3_->title();
    const Outcome out = FrontDesk::makeReady(Db::get(kRed1), room);
    if (!out) {
        showOutcome(out);
        return;
    }
    refreshRoom(room);
    frame3_->hide();
}

// ---------------------------------------------------------------------------
// Commands and clock

void RoomBoardWindow::llenar_tabla_horas()
{
    ensurePanels();
    const QString room = text2_->text();
    const LiveRow* row = liveRowOf(room);
    const auto start = row ? Stay::parseDayCount(row->at(LiveRow::HoraInicial)) : std::nullopt;
    if (!start) return;
    try {
        HourlyChart::markStay(Db::get(kRed1), room, Clock::today(), Stay::hourOf(*start), int(Val(lhoras_->text())));
    } catch (const DbError&) {
        msgbox(QStringLiteral("error al crear en la tabla horas"));
    }
}

void RoomBoardWindow::openReport()
{
    if (g.nivel_usuario == 3) {
        msgbox(QStringLiteral("NO TIENE ACCESO A ESTA OPCION"));
        return;
    }
    Forms::show(Win::internet9);
}

void RoomBoardWindow::showStayTime(const LiveRow& row, const QColor& cellColour)
{
    if (cellColour == openEndedColour()) label7_->setText(QStringLiteral("Van: "));
    // The time as the clock reads it now, not as the last step wrote it; a stay of days
    // counts its hours past 24.
    if (const auto clock = FrontDesk::stayClock(row, Clock::now()))
        label16_->setText(
            QStringLiteral("%1:%2").arg(clock->minutes / 60).arg(clock->minutes % 60, 2, 10, QLatin1Char('0')));
}

void RoomBoardWindow::Timer2_Timer()
{
    // Never inside a save of this PC (a timer may fire while one waits): the next step runs.
    if (Db::openTransactions() > 0) return;
    FrontDesk::ClockOutcome out = FrontDesk::runClock(Db::get(kRed1), Clock::now());
    // A timer shows no box: what failed goes to the warning box, and the next step tries again.
    if (!out) showWarning(out.messages.value(0), false);
    announceEnded(out);
    clockStates_ = std::move(out.states);
    try {
        // Other PCs' steps and stays change colours too.
        repaintBoard();
        const QString shown = label6_->text();
        const int k = cellOf(shown);
        if (k < 0 || !frame1_->isVisibleTo(this)) return;
        reloadRoom(shown);
        if (const LiveRow* row = liveRowOf(shown); row && row->occupied())
            showStayTime(*row, grid_->CellBackColor(k / columnas_tablero, k % columnas_tablero));
    } catch (const DbError&) {
        // The board keeps its colours until the next step.
    }
    clockStates_.reset();
}

void RoomBoardWindow::announceEnded(const FrontDesk::ClockOutcome& clock)
{
    // The step's write is over: the notice is a window of its own, shown without waiting.
    for (const FrontDesk::ClockOutcome::Ended& e : clock.ended) {
        if (!Forms::show(Win::frmaviso)) return;
        auto* notice = Forms::get<NoticeWindow>(Win::frmaviso);
        if (!notice) return;
        notice->Label2->setText(QStringLiteral("YA TERMINO EL TIEMPO DE LA HABITACION :   ") + e.room);
        notice->Text2->setText(e.indice1);
    }
}

void RoomBoardWindow::Timer1_Timer()
{
    const QDateTime now = Clock::now();
    label38_->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    label39_->setText(fmtDate(now.date()));
}

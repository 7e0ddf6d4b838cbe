#include "rooms/configuration_window.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "rooms/live_row.h"
#include "rooms/master_password.h"
#include "rooms/room_catalogue.h"
#include "rooms/station_link.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kRed1 = QStringLiteral("red1");
const QString kSinAcceso = QStringLiteral("NO TIENE ACCESO A ESTA OPCION");
const QString kPasswordMask = QStringLiteral("********");
const QColor kAlive(0, 192, 0);
const QColor kSilent(192, 0, 0);
const QColor kServed(255, 255, 192);  // the background of the server-path box: stations already sent the path

int px(int twips) { return twips / 15; }

GridEditorModel::Source roomSource(const QString& table, const QStringList& columns, const QString& orderBy)
{
    GridEditorModel::Source s;
    s.database = kRed1;
    s.table = table;
    s.columns = columns;
    s.orderBy = orderBy;
    return s;
}

GridEditorModel::Source catalogueSource()
{
    GridEditorModel::Source s =
        roomSource(QStringLiteral("rutas_de_red"),
                   {QStringLiteral("maquina"), QStringLiteral("ruta"), QStringLiteral("descripcion"),
                    QStringLiteral("orden"), QStringLiteral("precio"), QStringLiteral("flag1")},
                   QStringLiteral("orden, rowid"));
    // A station folder typed as a path must be one the stations can be reached in.
    s.checks = {{QStringLiteral("ruta"), StationLink::folderRefusal}};
    return s;
}

GridEditorModel::Source serverSource()
{
    GridEditorModel::Source s =
        roomSource(QStringLiteral("VALORES_GENERALES"), {QStringLiteral("NOMBRE_SERVIDOR")}, QString());
    s.canAdd = false;
    s.canDelete = false;
    return s;
}

QFrame* line(QWidget* parent, const QString& name, QFrame::Shape shape)
{
    auto* l = new QFrame(parent);
    l->setObjectName(name);
    l->setFrameShape(shape);
    l->setLineWidth(2);
    return l;
}

QToolButton* imageButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    return b;
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

ConfigurationWindow::ConfigurationWindow() : Form(Win::MATRIZ2b.str())
{
    setWindowTitle(QStringLiteral("Configuracion"));
    auto* v = new QVBoxLayout(this);
    buildMenu();
    v->setMenuBar(findChild<QMenuBar*>(QStringLiteral("MenuOpciones")));

    picture2_ = buildCataloguePanel();
    v->addWidget(picture2_, 1);
    picture1_ = buildStationPanel();
    picture1_->hide();
    v->addWidget(picture1_, 1);

    // The server path box and its notice, used from either panel.
    auto* server = new QHBoxLayout();
    text16_ = new QLineEdit(this);
    text16_->setObjectName(QStringLiteral("Text16"));
    text16_->setPlaceholderText(QStringLiteral("ruta del servidor"));
    text16_->setFixedWidth(px(2100));
    text16_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; }").arg(kServed.name()));
    text16_->hide();
    serverHint_ = new QLabel(QStringLiteral("Debe compartir la carpeta DATOS del servidor"), this);
    serverHint_->setObjectName(QStringLiteral("Label15"));
    serverHint_->hide();
    server->addWidget(text16_);
    server->addWidget(serverHint_);
    server->addStretch();
    v->addLayout(server);

    picture3_ = new QLabel(this);
    picture3_->setObjectName(QStringLiteral("Picture3"));
    picture3_->setWordWrap(true);
    picture3_->setStyleSheet(QStringLiteral("QLabel { background: #ffffe0; color: #800000; padding: 6px; }"));
    picture3_->setToolTip(QStringLiteral("Doble click para ocultar el aviso"));
    picture3_->installEventFilter(this);
    picture3_->hide();
    v->addWidget(picture3_);

    txterror_ = new QLineEdit(this);
    txterror_->setObjectName(QStringLiteral("txterror"));
    txterror_->setReadOnly(true);
    txterror_->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #a00000; }"));
    txterror_->installEventFilter(this);
    txterror_->hide();
    v->addWidget(txterror_);

    auto* bottom = new QHBoxLayout();
    command1_ = addButton(QStringLiteral("Command1"), QStringLiteral("ver la red"), [this] { Command1_Click(); });
    bottom->addWidget(command1_);
    bottom->addStretch();
    bottom->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("< &Salir"), [this] { Unload(); }));
    v->addLayout(bottom);

    auto timer = [this](const QString& name, int interval, void (ConfigurationWindow::*tick)()) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(interval);
        connect(t, &QTimer::timeout, this, Forms::guarded([this, tick] { (this->*tick)(); }));
        return t;
    };
    timer1_ = timer(QStringLiteral("Timer1"), 2100, &ConfigurationWindow::Timer1_Timer);
    timer2_ = timer(QStringLiteral("Timer2"), 200, &ConfigurationWindow::Timer2_Timer);
    timer3_ = timer(QStringLiteral("Timer3"), 10000, &ConfigurationWindow::Timer3_Timer);

    resize(1160, 660);
}

QAction* ConfigurationWindow::addEntry(QMenu* menu, const QString& name, const QString& caption,
                                       std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    entries_.insert(name, a);
    if (!handler) {
        // An entry with no action of its own is shown, never offered.
        a->setEnabled(false);
        return a;
    }
    registerHandler(name, std::move(handler));
    connect(a, &QAction::triggered, this, [this, name] { runHandler(name); });
    return a;
}

void ConfigurationWindow::buildMenu()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuOpciones"));
    QMenu* m = bar->addMenu(QStringLiteral("Opciones"));
    m->setObjectName(QStringLiteral("Opciones"));
    addEntry(m, QStringLiteral("menuconf"), QStringLiteral("menu de configuracion"), [this] { menuconf_Click(); });
    addEntry(m, QStringLiteral("modificaradmin"), QStringLiteral("Modificar Administradores"),
             [this] { modificaradmin_Click(); });
    addEntry(m, QStringLiteral("verlared"), QStringLiteral("Ver la Red"), nullptr);
    addEntry(m, QStringLiteral("mostrar"), QStringLiteral("Mostrar las Estaciones"), [this] { mostrar_Click(); });
    addEntry(m, QStringLiteral("monitorear"), QStringLiteral("Mostrar los Password"), [this] { monitorear_Click(); });
    addEntry(m, QStringLiteral("aceptardesde"), QStringLiteral("Aceptar desde la estacion"), nullptr);
    addEntry(m, QStringLiteral("indicar"), QStringLiteral("Indicar ruta del servidor"), [this] { indicar_Click(); });
    addEntry(m, QStringLiteral("enviar"), QStringLiteral("Enviar la ruta a todas las estaciones"), [this] {
        enviar_Click();
    })->setEnabled(false);
    addEntry(m, QStringLiteral("passworddelasest"), QStringLiteral("Enviar Password a las Estaciones"), [this] {
        passworddelasest_Click();
    })->setEnabled(false);
    addEntry(m, QStringLiteral("actbarra"), QStringLiteral("Activar barra desplazamiento"),
             [this] { actbarra_Click(); });
    addEntry(m, QStringLiteral("ALM"), QStringLiteral("Almacen"), [this] { ALM_Click(); });
    addEntry(m, QStringLiteral("traslad"), QStringLiteral("Trasladar Configuracion"), [this] { traslad_Click(); });
    addEntry(m, QStringLiteral("definirprecios"), QStringLiteral("Definir Precios"),
             [this] { definirprecios_Click(); });
    addEntry(m, QStringLiteral("recu"), QStringLiteral("Recuperar los alquileres"), [this] { recuperar(); });
    addEntry(m, QStringLiteral("ayud1"), QStringLiteral("Ayuda"), [this] { verAyuda(); });
}

QWidget* ConfigurationWindow::buildCataloguePanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture2"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);

    auto* rooms = new QLabel(QStringLiteral("Habitaciones"), panel);
    rooms->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(rooms, 0, 0);
    auto* liveTitle = new QLabel(QStringLiteral("Tabla : tiempo_real"), panel);
    liveTitle->setObjectName(QStringLiteral("Label5"));
    liveTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(liveTitle, 0, 1);

    auto editGrid = [panel](const QString& name) {
        auto* view = new EditGrid(name, panel, {.renamesHeadings = true});
        view->verticalHeader()->setDefaultSectionSize(22);
        return view;
    };
    dbgrid1_ = editGrid(QStringLiteral("DBGrid1"));
    dbgrid1_->setMinimumWidth(px(7200));
    grid->addWidget(dbgrid1_, 1, 0);
    dbgrid2_ = editGrid(QStringLiteral("DBGrid2"));
    dbgrid2_->setMinimumWidth(px(7200));
    grid->addWidget(dbgrid2_, 1, 1, 3, 1);

    auto* server = new QLabel(QStringLiteral("Servidor"), panel);
    server->setStyleSheet(QStringLiteral("font-weight: bold;"));
    grid->addWidget(server, 2, 0);
    dbgrid3_ = editGrid(QStringLiteral("DBGrid3"));
    dbgrid3_->setFixedHeight(60);
    grid->addWidget(dbgrid3_, 3, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout();
    command8_ = addButton(QStringLiteral("Command8"), QStringLiteral("&Grabar"), [this] { Command8_Click(); });
    buttons->addWidget(command8_);
    buttons->addWidget(addButton(QStringLiteral("Command5"), QStringLiteral("&Salir"), [this] {
        picture2_->hide();
        Unload();
    }));
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("Recuperar"), [this] { recuperar(); }));
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("VER AYUDA"), [this] { verAyuda(); }));
    buttons->addWidget(
        addButton(QStringLiteral("Command7"), QStringLiteral("Clave principal"), [this] { Command7_Click(); }));
    buttons->addStretch();

    auto addImage = [&](const QString& name, QStyle::StandardPixmap icon, const QString& tip,
                        std::function<void()> handler) {
        QToolButton* b = imageButton(panel, name, icon, tip);
        registerHandler(name, std::move(handler));
        connect(b, &QToolButton::clicked, this, [this, name] { runHandler(name); });
        buttons->addWidget(b);
        return b;
    };
    image3_ = addImage(QStringLiteral("Image3"), QStyle::SP_FileDialogDetailedView,
                       QStringLiteral("Opciones del programa"), [this] { menuconf_Click(); });
    addImage(QStringLiteral("Image4"), QStyle::SP_DirHomeIcon, QStringLiteral("Usuarios"),
             [this] { modificaradmin_Click(); });
    QPushButton* options =
        addButton(QStringLiteral("Label11"), QStringLiteral(">"), [] { Forms::show(Win::frmconfig); });
    options->setFlat(true);
    options->setFixedWidth(28);
    buttons->addWidget(options);
    auto* check1 = new QCheckBox(QStringLiteral("Avisar reseteo"), panel);
    check1->setObjectName(QStringLiteral("Check1"));
    check1->setEnabled(false);
    buttons->addWidget(check1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    return panel;
}

QWidget* ConfigurationWindow::buildStationPanel()
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* v = new QVBoxLayout(panel);

    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(QStringLiteral("Estaciones:"), panel));
    text1_ = new QLineEdit(panel);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setFixedWidth(50);
    top->addWidget(text1_);
    command6_ = addButton(QStringLiteral("Command6"), QStringLiteral("Command6"), [this] { Command6_Click(); });
    top->addWidget(command6_);
    QToolButton* image2 = imageButton(panel, QStringLiteral("Image2"), QStyle::SP_ArrowRight,
                                      QStringLiteral("Mostrar la barra de desplazamiento"));
    registerHandler(QStringLiteral("Image2"), [this] {
        matrixArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        matrix_->setMinimumWidth(matrix_->minimumWidth() + px(3000));
    });
    connect(image2, &QToolButton::clicked, this, [this] { runHandler(QStringLiteral("Image2")); });
    top->addWidget(image2);
    top->addStretch();
    v->addLayout(top);

    passwordTitle_ = new QLabel(QStringLiteral(" PASSWORD"), panel);
    passwordTitle_->setObjectName(QStringLiteral("Label7"));
    passwordTitle_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    passwordTitle_->hide();
    v->addWidget(passwordTitle_);
    line3_ = line(panel, QStringLiteral("Line3"), QFrame::HLine);
    line3_->hide();
    v->addWidget(line3_);

    matrixArea_ = new QScrollArea(panel);
    matrixArea_->setObjectName(QStringLiteral("MatrizEstaciones"));
    matrixArea_->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll2"));
    matrixArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    matrixArea_->setWidgetResizable(true);
    matrix_ = new QWidget(matrixArea_);
    auto* mv = new QVBoxLayout(matrix_);
    line2_ = line(matrix_, QStringLiteral("Line2_0"), QFrame::HLine);
    line2_->hide();
    mv->addWidget(line2_);
    matrixRow_ = new QHBoxLayout();
    matrixRow_->setSpacing(px(100));
    matrixRow_->addStretch();
    mv->addLayout(matrixRow_);
    mv->addStretch();
    matrixArea_->setWidget(matrix_);
    v->addWidget(matrixArea_, 1);

    auto* hints = new QHBoxLayout();
    label13_ = new QLabel(panel);
    label13_->setObjectName(QStringLiteral("Label13"));
    hint_ = new QLabel(QStringLiteral("De doble click para enviar la ruta"), panel);
    hint_->setObjectName(QStringLiteral("Label14"));
    hint_->hide();
    hints->addWidget(label13_);
    hints->addWidget(hint_);
    hints->addStretch();
    v->addLayout(hints);
    v->addWidget(buildPasswordFrame());
    return panel;
}

QWidget* ConfigurationWindow::buildPasswordFrame()
{
    frame1_ = new QGroupBox(QStringLiteral("Password de las estaciones"), this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* h = new QHBoxLayout(frame1_);
    h->addWidget(addButton(QStringLiteral("Command10"), QStringLiteral("&Password de las Estaciones"),
                           [this] { Command10_Click(); }));
    label9_ = new QLabel(QStringLiteral("NUEVO PASSWORD"), frame1_);
    label9_->setObjectName(QStringLiteral("Label9"));
    label9_->hide();
    h->addWidget(label9_);
    text15_ = new QLineEdit(frame1_);
    text15_->setObjectName(QStringLiteral("Text15"));
    // The station password is typed, never shown.
    text15_->setEchoMode(QLineEdit::Password);
    text15_->hide();
    connect(text15_, &QLineEdit::returnPressed, this, [this] { runHandler(QStringLiteral("Command11")); });
    h->addWidget(text15_);
    command11_ =
        addButton(QStringLiteral("Command11"), QStringLiteral("Enviar password"), [this] { Command11_Click(); });
    command11_->hide();
    h->addWidget(command11_);
    text7_ = new QLineEdit(frame1_);
    text7_->setObjectName(QStringLiteral("Text7"));
    text7_->setReadOnly(true);
    text7_->hide();
    h->addWidget(text7_);
    h->addStretch();
    frame1_->hide();
    return frame1_;
}

// One station of the matrix: its icon and connector to the bus, its room, folder and
// password boxes; the lamp and the monitor's own boxes stay hidden.
void ConfigurationWindow::addStation(int i)
{
    auto* column = new QWidget(matrix_);
    column->setObjectName(QStringLiteral("Estacion_%1").arg(i));
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    const Station& s = monitor_.station(i - 1);
    auto keep = [&](const QString& array, QWidget* w, bool shown, bool watched) {
        w->setObjectName(QStringLiteral("%1_%2").arg(array).arg(i));
        w->setProperty("array", array);
        w->setProperty("station", i);
        QVector<QWidget*>& members = stations_[array];
        if (members.size() <= i) members.resize(i + 1);
        members[i] = w;
        if (watched) w->installEventFilter(this);
        v->addWidget(w, 0, Qt::AlignHCenter);
        w->setVisible(shown);
    };
    auto box = [&](const QString& text) {
        auto* e = new QLineEdit(text, column);
        e->setReadOnly(true);
        e->setFixedWidth(px(1400));
        return e;
    };
    QFrame* connector = line(column, QString(), QFrame::VLine);
    connector->setFixedHeight(16);
    keep(QStringLiteral("Line1"), connector, true, false);
    auto* icon = new QLabel(column);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    icon->setToolTip(QStringLiteral("Doble click para enviar la ruta del servidor"));
    keep(QStringLiteral("Image1"), icon, true, true);
    keep(QStringLiteral("Text2"), box(QStringLiteral("PC%1").arg(i)), false, false);
    auto* lamp = new QLabel(column);
    lamp->setFixedSize(14, 14);
    lamp->setAutoFillBackground(true);
    keep(QStringLiteral("Label1"), lamp, false, false);
    keep(QStringLiteral("Text3"), box(s.descripcion), false, true);
    keep(QStringLiteral("Text8"), box(s.maquina), true, true);
    keep(QStringLiteral("Text4"), box(s.ruta), true, true);
    keep(QStringLiteral("Text5"), box(QString()), false, false);
    keep(QStringLiteral("Text6"), box(QString()), false, false);
    keep(QStringLiteral("Text9"), box(QStringLiteral("0")), false, false);
    keep(QStringLiteral("Text13"), box(QString()), false, false);
    keep(QStringLiteral("Text14"), box(QString()), true, false);
    matrixRow_->insertWidget(matrixRow_->count() - 1, column);
    column->show();
}

QWidget* ConfigurationWindow::stationControl(const QString& name, int i) const
{
    const QVector<QWidget*> members = stations_.value(name);
    return i >= 0 && i < members.size() ? members[i] : nullptr;
}

QTimer* ConfigurationWindow::timer(int n) const
{
    return n == 1 ? timer1_ : n == 2 ? timer2_ : n == 3 ? timer3_ : nullptr;
}

// ---------------------------------------------------------------------------
// Load, activation, closing

void ConfigurationWindow::Form_Load()
{
    centerOnScreen();
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    label13_->clear();
    try {
        openGrids();
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        showError(QStringLiteral("error al cargar el formulario"));
    }
}

void ConfigurationWindow::openGrids()
{
    dbgrid1_->open(catalogueSource(), {QStringLiteral("Habitacion"), QStringLiteral("Tipo"), QStringLiteral("Descripción"),
                                       QStringLiteral("Orden"), QStringLiteral("Precio")});
    dbgrid1_->setColumnHidden(5, true);  // flag1
    dbgrid2_->open(roomSource(QStringLiteral("tiempo_real"), {}, QStringLiteral("indice1, rowid")));
    dbgrid3_->open(serverSource(), {QStringLiteral("IP_servidor")});
}

void ConfigurationWindow::Form_Activate()
{
    dbgrid1_->setColumnWidth(1, px(2500));
    dbgrid3_->setColumnWidth(0, px(2500));
}

void ConfigurationWindow::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

bool ConfigurationWindow::commitGrids() { return dbgrid1_->commit() && dbgrid2_->commit() && dbgrid3_->commit(); }

void ConfigurationWindow::Form_Unload(bool& cancel)
{
    if (!EditGrid::mayClose({dbgrid1_, dbgrid2_, dbgrid3_})) {
        cancel = true;
        return;
    }
    timer1_->stop();
    timer2_->stop();
    timer3_->stop();
}

bool ConfigurationWindow::adminOnly()
{
    if (g.nivel_usuario == 1) return true;
    msgbox(kSinAcceso);
    return false;
}

void ConfigurationWindow::showNotice(const QString& text)
{
    picture3_->setText(text);
    picture3_->show();
}

void ConfigurationWindow::showError(const QString& text)
{
    txterror_->setText(text);
    txterror_->show();
}

bool ConfigurationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picture3_ && event->type() == QEvent::MouseButtonDblClick) {
        picture3_->hide();
        return true;
    }
    if (watched == txterror_ && event->type() == QEvent::MouseButtonPress) {
        txterror_->hide();
        return true;
    }
    const QVariant station = watched->property("station");
    if (station.isValid()) {
        const int i = station.toInt();
        const QString array = watched->property("array").toString();
        if (event->type() == QEvent::MouseButtonDblClick) {
            Forms::guard([&] {
                if (array == QLatin1String("Image1"))
                    Image1_DblClick(i);
                else if (array == QLatin1String("Text3"))
                    Text3_DblClick(i);
                else if (array == QLatin1String("Text4"))
                    Text4_DblClick(i);
                else if (array == QLatin1String("Text8"))
                    Text8_DblClick(i);
            });
            return true;
        }
        if (array == QLatin1String("Text4") && event->type() == QEvent::Enter) {
            label13_->setText(monitor_.station(i - 1).ruta);
            hint_->show();
        } else if (array == QLatin1String("Text4") && event->type() == QEvent::Leave) {
            label13_->clear();
            hint_->hide();
        }
    }
    return Form::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Catalogue panel

void ConfigurationWindow::Command8_Click()
{
    if (!commitGrids()) return;
    QSqlDatabase red1 = Db::get(kRed1);
    const RoomCatalogue::RebuildPlan plan = RoomCatalogue::planRebuild(red1);
    if (!plan) {
        showOutcome(plan);
        return;
    }
    if (msgbox(RoomCatalogue::rebuildQuestion(plan), Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return;
    const RoomCatalogue::RebuildPlan done = RoomCatalogue::rebuild(red1);
    showOutcome(done);
    if (!done) return;
    picture2_->hide();
    Unload();
}

void ConfigurationWindow::recuperar()
{
    if (!commitGrids()) return;
    QSqlDatabase red1 = Db::get(kRed1);
    // The backup file lies beside the room database.
    const QString folder = Db::dataFolder();
    const RoomCatalogue::RestorePlan plan = RoomCatalogue::planRestore(red1, folder);
    if (!plan) {
        showOutcome(plan);
        return;
    }
    if (msgbox(RoomCatalogue::restoreQuestion(plan), Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes)
        return;
    const RoomCatalogue::RestorePlan done = RoomCatalogue::restore(red1, folder);
    showOutcome(done);
    if (done) Unload();
}

void ConfigurationWindow::verAyuda()
{
    const QString guide = Files::dataFile(QStringLiteral("como_configurar.doc"));
    if (!openDocument(guide)) msgbox(QStringLiteral("No se encontro la guia %1").arg(QDir::toNativeSeparators(guide)));
}

void ConfigurationWindow::Command7_Click()
{
    if (!adminOnly()) return;
    const QString title = QStringLiteral("Clave principal");
    const QString folder = g.carpeta_programa;
    // An installation that keeps no master password gets its first one from the
    // administrator without a current one; otherwise the current one comes first.
    const bool first = !MasterPassword::isSet(folder);
    std::optional<QString> current;
    if (first) {
        msgbox(QStringLiteral("La instalacion no tiene clave principal: escriba la primera."), Msg::OKOnly, title);
    } else {
        current = passwordbox(QStringLiteral("Escriba la clave principal actual:"), title);
        if (!current) return;
        const Outcome known = MasterPassword::check(folder, *current);
        if (!known) {
            showOutcome(known);
            return;
        }
    }
    const auto fresh = passwordbox(QStringLiteral("Escriba la nueva clave principal:"), title);
    if (!fresh) return;
    const auto again = passwordbox(QStringLiteral("Escriba otra vez la nueva clave principal:"), title);
    if (!again) return;
    // On a server the server sets the first one, for an administrator's own key.
    std::optional<QString> own;
    if (first && MasterPassword::firstTakesAdministratorKey() && !fresh->isEmpty() &&
        fresh->toUpper() == again->toUpper()) {
        own = passwordbox(QStringLiteral("Escriba su clave de administrador:"), title);
        if (!own) return;
    }
    showOutcome(first ? MasterPassword::setFirst(folder, g.nivel_usuario, *fresh, *again, g.nombre_usuario,
                                                 own.value_or(QString()))
                      : MasterPassword::change(folder, *current, *fresh, *again));
}

// ---------------------------------------------------------------------------
// Menu "Opciones"

void ConfigurationWindow::menuconf_Click()
{
    Forms::show(Win::frmconfig);
    dbgrid1_->setColumnWidth(4, px(1000));
}

void ConfigurationWindow::modificaradmin_Click()
{
    if (!adminOnly()) return;
    // The user list opens afresh, so it shows the users whatever it showed before.
    Forms::unload(Win::frm_usuarios);
    g.tabla_edicion = QStringLiteral("usuario");
    Forms::show(Win::frm_usuarios);
    Unload();
}

void ConfigurationWindow::definirprecios_Click()
{
    if (!adminOnly()) return;
    Forms::unload(Win::frm_usuarios3);
    g.tabla_edicion = QStringLiteral("tarifas");
    Forms::show(Win::frm_usuarios3);
}

void ConfigurationWindow::mostrar_Click()
{
    runHandler(QStringLiteral("Command1"));
    resize(width(), px(6660));
}

void ConfigurationWindow::monitorear_Click()
{
    entries_.value(QStringLiteral("passworddelasest"))->setEnabled(true);
    runHandler(QStringLiteral("Command1"));
    picture2_->hide();
    runHandler(QStringLiteral("Command6"));
    image3_->hide();
    passwordTitle_->show();
    line3_->show();
}

void ConfigurationWindow::indicar_Click()
{
    text16_->clear();
    text16_->show();
    entries_.value(QStringLiteral("enviar"))->setEnabled(true);
    serverHint_->show();
}

void ConfigurationWindow::enviar_Click()
{
    if (monitor_.count() == 0) {
        msgbox(QStringLiteral("Primero muestre las estaciones con \"ver la red\""));
        return;
    }
    showOutcome(monitor_.sendPathToAll(serverDataPath()));
}

void ConfigurationWindow::passworddelasest_Click()
{
    picture2_->hide();
    picture1_->show();
    matrixArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame1_->show();
}

void ConfigurationWindow::actbarra_Click() { matrixArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn); }

void ConfigurationWindow::ALM_Click()
{
    GridEditorModel::Source products;
    products.database = QStringLiteral("daz");
    products.table = QStringLiteral("articulos");
    dbgrid1_->open(products);
    picture2_->show();
    command8_->hide();
}

void ConfigurationWindow::traslad_Click()
{
    Forms::show(Win::MATRIZ);
    Forms::press(Win::MATRIZ, QStringLiteral("Command7"));
    Unload();
}

// ---------------------------------------------------------------------------
// Station panel

QString ConfigurationWindow::stationBase() const
{
    return g.carpeta_programa.isEmpty() ? g.ruta_datos : g.carpeta_programa;
}

QString ConfigurationWindow::serverDataPath() const { return text16_->text() + QStringLiteral("\\datos"); }

void ConfigurationWindow::Command1_Click()
{
    // The matrix is built once per opening of the window.
    if (monitor_.count() > 0) return;
    picture2_->hide();
    picture1_->show();
    line2_->show();
    std::vector<CatalogueRoom> rooms;
    try {
        rooms = LiveRows::catalogue(Db::get(kRed1));
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(QStringLiteral("se produjo un error en la matriz"));
        return;
    }
    const int n = int(rooms.size());
    text1_->setText(QString::number(n));
    monitor_ = StationMonitor(stationBase());
    monitor_.build(rooms);
    for (int i = 1; i <= n; ++i) addStation(i);
    if (n > 20) matrixArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    command1_->setEnabled(false);
    text1_->setReadOnly(true);
}

void ConfigurationWindow::Command6_Click()
{
    if (monitoring_) return;
    monitoring_ = true;
    command6_->setEnabled(false);
    monitor_.start();
    refreshStations();
    timer1_->start();
    timer2_->start();
}

void ConfigurationWindow::refreshStations()
{
    auto setText = [this](const QString& array, int i, const QString& text) {
        if (auto* e = qobject_cast<QLineEdit*>(stationControl(array, i))) e->setText(text);
    };
    for (int i = 1; i <= monitor_.count(); ++i) {
        const Station& s = monitor_.station(i - 1);
        setText(QStringLiteral("Text5"), i, s.heartbeat);
        setText(QStringLiteral("Text9"), i, QString::number(s.missed));
        setText(QStringLiteral("Text13"), i, s.lastCommand);
        setText(QStringLiteral("Text14"), i, s.hasPassword ? kPasswordMask : QString());
        if (QWidget* lamp = stationControl(QStringLiteral("Label1"), i)) {
            QPalette p = lamp->palette();
            p.setColor(QPalette::Window, s.lamp == Station::Lamp::Alive    ? kAlive
                                         : s.lamp == Station::Lamp::Silent ? kSilent
                                                                           : palette().color(QPalette::Window));
            lamp->setPalette(p);
        }
    }
}

void ConfigurationWindow::Command10_Click()
{
    label9_->show();
    text15_->show();
    command11_->show();
}

void ConfigurationWindow::Command11_Click()
{
    Outcome out;
    {
        WaitCursor wait;
        text7_->show();
        out = monitor_.sendPassword(text15_->text(), [this](int i) {
            text7_->setText(QStringLiteral(" enviando a maquina ") + QString::number(i));
        });
        text15_->clear();
        refreshStations();
    }
    showOutcome(out);
}

void ConfigurationWindow::sendPathFrom(int i, const QString& serverPath, bool announce)
{
    const Outcome out = monitor_.sendPath(i - 1, serverPath);
    if (!out) {
        showOutcome(out);
        return;
    }
    if (announce) msgbox(QStringLiteral(" RUTA ENVIADA     "));
}

void ConfigurationWindow::Image1_DblClick(int i) { sendPathFrom(i, serverDataPath(), true); }

void ConfigurationWindow::Text4_DblClick(int i)
{
    sendPathFrom(i, serverDataPath(), true);
    // Stations already sent the path take the colour of the server-path box.
    for (const QString& array : {QStringLiteral("Text4"), QStringLiteral("Line1")})
        if (QWidget* w = stationControl(array, i))
            w->setStyleSheet(QStringLiteral("background: %1; color: black;").arg(kServed.name()));
}

void ConfigurationWindow::Text8_DblClick(int i) { sendPathFrom(i, g.ruta_datos, false); }

void ConfigurationWindow::Text3_DblClick(int i)
{
    QWidget* box = stationControl(QStringLiteral("Text3"), i);
    if (!box || !box->isVisible()) return;
    msgbox(QStringLiteral("pone visible al software"));
    showOutcome(monitor_.showSoftware(i - 1));
}

void ConfigurationWindow::Timer1_Timer()
{
    const StationMonitor::PollResult r = monitor_.poll();
    if (r.startRecheck) timer3_->start();
    if (r.givenUp) showNotice(StationNotices::givenUp());
    refreshStations();
}

void ConfigurationWindow::Timer2_Timer() { monitor_.activity(); }

void ConfigurationWindow::Timer3_Timer()
{
    // The re-check runs while the monitor's menu entry "Mostrar los Password" is enabled.
    if (!entries_.value(QStringLiteral("monitorear"))->isEnabled()) return;
    showNotice(StationNotices::rechecking());
    const StationMonitor::RecheckResult r = monitor_.recheck();
    if (r.back) refreshStations();
    if (r.failed) showError(QStringLiteral("error en el timer3"));
}

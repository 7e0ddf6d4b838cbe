/*
 * Builds one window class that edits database tables in a grid, where the windows differ by
 * entries in a static list and not by subclasses. The window's name selects its entry at
 * construction, which fixes the layout, the buttons and the menu. On load the global
 * g.tabla_edicion selects one of that entry's tables, or its fallback, and the resulting source is
 * handed to the grid, so the global has to be set before the window is shown. Window and source
 * each carry add and delete permissions, and an action needs both. Passwords are changed outside
 * the grid's cells, through the server or through the table's own column.
 */
#include "shell/grid_editor.h"

#include "partners/suppliers.h"

#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Source = GridEditorModel::Source;

// The headings of each table's columns, kept with the listings that show them: a
// column of no entry is headed by its name.
using Titles = std::vector<std::pair<QString, QString>>;

// A linear search by exact table name. The list is returned by value, so a caller may replace or
// extend its titles without touching the shared list.
Titles titlesOf(const QString& name)
{
    // Built once, on the first call. Suppliers::headings() is therefore called a single time and
    // its result is kept for the rest of the run.
    static const std::vector<std::pair<QString, Titles>> all = {
        {QStringLiteral("usuarios"),
         {{QStringLiteral("identificacion"), QStringLiteral("Usuario")},
          {QStringLiteral("derechos"), QStringLiteral("Nivel")}}},
        {QStringLiteral("vendedores"),
         {{QStringLiteral("id_vendedor"), QStringLiteral("Código")},
          {QStringLiteral("nombre"), QStringLiteral("Nombre")}}},
        {QStringLiteral("proveedores"), Suppliers::headings()},
        {QStringLiteral("marcas"), {{QStringLiteral("marca"), QStringLiteral("Marca")}}},
        {QStringLiteral("modelos"), {{QStringLiteral("modelo"), QStringLiteral("Modelo")}}},
        {QStringLiteral("compuestos"),
         {{QStringLiteral("id_artic"), QStringLiteral("Artículo compuesto")},
          {QStringLiteral("id_mat"), QStringLiteral("Componente")},
          {QStringLiteral("cant"), QStringLiteral("Cantidad")}}},
        {QStringLiteral("servicio"),
         {{QStringLiteral("cod_servicio"), QStringLiteral("Código")},
          {QStringLiteral("servicio"), QStringLiteral("Servicio")},
          {QStringLiteral("precio"), QStringLiteral("Precio")}}},
        {QStringLiteral("locales"),
         {{QStringLiteral("cod_local"), QStringLiteral("Código")},
          {QStringLiteral("local"), QStringLiteral("Local")},
          {QStringLiteral("direcc"), QStringLiteral("Dirección")},
          {QStringLiteral("predefinido"), QStringLiteral("Predefinido")}}},
        {QStringLiteral("datos_generales"),
         {{QStringLiteral("nro_fac"), QStringLiteral("Nro Factura")},
          {QStringLiteral("nro_bol"), QStringLiteral("Nro Boleta")},
          {QStringLiteral("nro_tic"), QStringLiteral("Nro Ticket")},
          {QStringLiteral("nro_pro"), QStringLiteral("Nro Proforma")},
          {QStringLiteral("nro_not"), QStringLiteral("Nro Nota de Pedido")},
          {QStringLiteral("nro_guia"), QStringLiteral("Nro Guía")},
          {QStringLiteral("nro_letra"), QStringLiteral("Nro Letra")},
          {QStringLiteral("codigo_compra"), QStringLiteral("Nro Compra")},
          {QStringLiteral("nro_orden_produccion"), QStringLiteral("Nro Orden de Producción")}}},
        {QStringLiteral("tarifas_hora"),
         {{QStringLiteral("hora"), QStringLiteral("Hora")}, {QStringLiteral("precio"), QStringLiteral("Precio")}}},
    };
    for (const auto& [table, titles] : all)
        if (table == name) return titles;
    // A table with no entry gets an empty list, which is valid: its columns then carry their own
    // names.
    return {};
}

// The base of every listing here. It sets the five fields below and leaves the rest of Source at
// its defaults; the more specific builders call it and then tighten permissions, ordering or
// hidden columns.
Source table(const QString& database, const QString& name, const QStringList& columns = {}, const QString& where = {})
{
    Source s;
    s.database = database;
    s.table = name;
    s.columns = columns;
    s.where = where;
    s.titles = titlesOf(name);
    return s;
}

// Shorthand for the database that holds every listing here except the hourly tariffs, which are in
// red1.
Source daz(const QString& name, const QStringList& columns = {}, const QString& where = {})
{
    return table(QStringLiteral("daz"), name, columns, where);
}

// The positions of the fields on the printed forms (`tipo` 0 the invoice, 1 the
// receipt, 2 the bill of exchange), in twips.
Source printPositions(const QString& where = {})
{
    Source s = daz(QStringLiteral("impres_param"), {}, where);
    // impres_param has no entry in titlesOf, so the titles arrive empty and are given here.
    s.titles = {{QStringLiteral("tipo"), QStringLiteral("Formato")},
                {QStringLiteral("comen"), QStringLiteral("Campo")},
                {QStringLiteral("numx"), QStringLiteral("Posición X")},
                {QStringLiteral("numy"), QStringLiteral("Posición Y")}};
    return s;
}

// The running counters are ONE row that every document number is taken from:
// its listings change values but never add or delete the row.
Source counters(const QStringList& columns = {})
{
    Source s = daz(QStringLiteral("datos_generales"), columns);
    // These flags belong to the source, so they hold in any window that shows the counters, even
    // one whose own canAdd and canDelete are true.
    s.canAdd = false;
    s.canDelete = false;
    return s;
}

// The default fallback of an EditorWindow: a window whose tables do not match g.tabla_edicion
// shows this listing unless its entry names another.
Source services() { return daz(QStringLiteral("servicio")); }

// Users: the level decides every option a user reaches, and the login reads it as a
// 16-bit number, so only the levels the program knows are kept (a 65537 would
// become 1, the administrator). The password is never shown in the list, not even
// masked; its stored hash stays as it is.
Source users()
{
    Source s = daz(QStringLiteral("usuarios"));
    s.passwordColumn = QStringLiteral("password");
    // Hiding the column also matters to GridEditor::open, which offers the password button for a
    // local table only when the password column is among the hidden ones.
    s.hidden = {s.passwordColumn};
    s.ranges = {{.column = QStringLiteral("derechos"),
                 .min = 1,
                 .max = 5,
                 .meaning = QStringLiteral("el nivel de usuario va del 1 al 5")}};
    return s;
}

// Stores whose code reads as a number other than 0 ("0", "00" and codes that do not
// begin with a digit stay out).
Source stores() { return daz(QStringLiteral("locales"), {}, QStringLiteral("CAST(cod_local AS REAL) <> 0")); }

// The stay tariff of each start hour, read by check-in through the view consulta1.
// Check-in needs all 24 hours, so the listing changes prices only.
Source tariffs()
{
    Source s = table(QStringLiteral("red1"), QStringLiteral("tarifas_hora"));
    // Sorting by number keeps the day in order where hours are held as text: as text "10" comes
    // before "2", while the cast gives 2 and then 10.
    s.orderBy = QStringLiteral("CAST(hora AS INTEGER)");
    // Together with the two flags below this keeps the set of hours intact. Changing hour 5 to 6
    // would leave hour 5 without a price just as surely as deleting its row.
    s.readOnly = {QStringLiteral("hora")};
    s.canAdd = false;
    s.canDelete = false;
    return s;
}

// Ties one value of g.tabla_edicion to the listing it opens. The same value may appear under
// several windows with different sources: "nro_de_doc" shows six counters in frm_usuarios3 and
// passes no column list in frm_usuarios.
struct TableChoice {
    QString value;  // compared exactly, case-sensitively; the first match wins
    Source source;
    QString title;  // the window's caption while it shows this table: the caption that opens it
};

// What one grid editor is: the table its window class is built from.
struct EditorWindow {
    WindowName name;
    // A single blank, shown until Form_Load finds a matching choice that has a title.
    QString title = QStringLiteral(" ");
    bool sizeable = false;
    // Sizes are in twips and are divided by 15 to give pixels, so the default window is 7200 / 15
    // = 480 wide and 4245 / 15 = 283 high.
    int widthTwips = 7200;
    int heightTwips = 4245;
    // Applied as the grid's minimum size, 441 by 185 pixels by default; the layout may make it
    // larger.
    int gridWidthTwips = 6615;
    int gridHeightTwips = 2775;
    QString closeButton = QStringLiteral("Command1");
    QString closeCaption = QStringLiteral("&Salir");
    // The object name given to the grid's data object. It does not choose the database or the
    // table.
    QString dataSource = QStringLiteral("Data1");
    // The window's own limits, combined with those of the source in withPermissions. True here
    // grants nothing that the source refuses.
    bool canAdd = true;
    bool canDelete = true;
    bool setsCurrentFolder = true;
    bool widthsOnActivate = false;
    bool hasLabels = true;
    QStringList label1Lines = {};  // elements 1..
    QStringList label2Lines = {};  // elements 1..
    bool hasMenu = true;
    // With false the menu is still built and its handlers are still registered; only the bar and
    // its entry are hidden.
    bool menuVisible = false;
    bool hasImpre2 = false;
    std::vector<TableChoice> choices = {};
    // Used when no choice matches, and always when the list of choices is empty, as for
    // frm_iniciales.
    Source fallback = services();
};

// The full table of windows. An entry lists only what differs from the defaults of EditorWindow,
// and designated initializers must follow the order in which the fields are declared. The first
// entry has a second role: windowOf returns it for a name that is not in the list.
const std::vector<EditorWindow>& editorWindows()
{
    static const std::vector<EditorWindow> all = {
        {.name = Win::frm_usuarios3,
         .choices =
             {
                 {QStringLiteral("proveedores"),
                  daz(QStringLiteral("proveedores"),
                      {QStringLiteral("nombre"), QStringLiteral("ruc"), QStringLiteral("direccion"),
                       QStringLiteral("telefono"), QStringLiteral("email")}),
                  QStringLiteral("Proveedores")},
                 {QStringLiteral("vendedores"), daz(QStringLiteral("vendedores")), QStringLiteral("Empleados")},
                 {QStringLiteral("marcas"), daz(QStringLiteral("marcas")), QStringLiteral("Marcas")},
                 {QStringLiteral("modelos"), daz(QStringLiteral("modelos")), QStringLiteral("Modelos")},
                 {QStringLiteral("nro_de_doc"),
                  counters({QStringLiteral("nro_fac"), QStringLiteral("nro_bol"), QStringLiteral("nro_tic"),
                            QStringLiteral("nro_pro"), QStringLiteral("nro_not"), QStringLiteral("nro_guia")}),
                  QStringLiteral("Cambiar Nro de Doc")},
                 {QStringLiteral("impresion"), printPositions(QStringLiteral("tipo = 0")),
                  QStringLiteral("Margenes impresion")},
                 {QStringLiteral("todoimpresion"), printPositions(), QStringLiteral("Margenes impresion")},
                 {QStringLiteral("compuestos"), daz(QStringLiteral("compuestos")), QStringLiteral("Compuestos")},
                 {QStringLiteral("tarifas"), tariffs(), QStringLiteral("Tarifas")},
             }},
        {.name = Win::frm_usuarios,
         .heightTwips = 4650,
         .gridWidthTwips = 5895,
         .gridHeightTwips = 2055,
         .widthsOnActivate = true,
         .label1Lines = {QStringLiteral("El sistema tiene tres niveles de seguridad.")},
         .label2Lines = {QStringLiteral("El nivel 1,  tiene acceso a todas las opciones"),
                         QStringLiteral("El nivel 2, solo tiene acceso a recepcion y reservaciones y almacen"),
                         QStringLiteral("El nivel 3, solo tiene acceso a recepcion y reservaciones")},
         .hasImpre2 = true,
         .choices = {{QStringLiteral("usuario"), users(), QStringLiteral("Usuarios")},
                     {QStringLiteral("local"), stores(), QStringLiteral("Locales")},
                     {QStringLiteral("nro_de_doc"), counters(), QStringLiteral("Cambiar Nro de Doc")}}},
        {.name = Win::frm_usuarios2,
         .heightTwips = 4620,
         .gridWidthTwips = 5895,
         .gridHeightTwips = 2055,
         .widthsOnActivate = true,
         .label1Lines = {QStringLiteral("El sistema tiene cuatro niveles de seguridad.")},
         .label2Lines = {QStringLiteral("El nivel 1,  tiene acceso a todas las opciones"),
                         QStringLiteral("El nivel 2, solo tiene acceso a ventas"),
                         QStringLiteral("El nivel 3, solo tiene acceso a ventas, pero tambien puede hacer descuentos"),
                         QStringLiteral("El nivel 4, encargado de administrar Caja")},
         .menuVisible = true,
         .choices = {{QStringLiteral("usuario"), users(), QStringLiteral("Usuarios")},
                     {QStringLiteral("local"), stores(), QStringLiteral("Locales")}}},
        {.name = Win::frm_iniciales,
         .title = QStringLiteral("Form2"),
         .sizeable = true,
         .heightTwips = 5715,
         .gridWidthTwips = 5775,
         .gridHeightTwips = 3255,
         .closeButton = QStringLiteral("Command4"),
         .closeCaption = QStringLiteral("Salir"),
         .dataSource = QStringLiteral("Data3"),
         .canAdd = false,
         .canDelete = false,
         .setsCurrentFolder = false,
         .hasLabels = false,
         .hasMenu = false,
         .fallback = counters()},
    };
    return all;
}

// The reference points into the static list, so it stays valid while the program runs and callers
// may keep it without copying.
const EditorWindow& windowOf(const WindowName& name)
{
    for (const EditorWindow& s : editorWindows())
        if (s.name == name) return s;
    return editorWindows().front();
}

// Takes the source by value, so narrowing it leaves the listing stored in the static table
// unchanged. For example, counters() in frm_usuarios has false in the source and true in the
// window, which gives false.
Source withPermissions(const EditorWindow& w, Source s)
{
    s.canAdd = s.canAdd && w.canAdd;
    s.canDelete = s.canDelete && w.canDelete;
    return s;
}

}  // namespace

// The names come in the order of the table of windows.
std::vector<WindowName> GridEditor::windowNames()
{
    std::vector<WindowName> names;
    for (const EditorWindow& s : editorWindows()) names.push_back(s.name);
    return names;
}

// Depends on its arguments alone and does not read the global. For frm_usuarios, "local" gives the
// stores, while "marcas" matches none of its three choices and gives the service listing.
GridEditorModel::Source GridEditor::sourceFor(const WindowName& window, const QString& tablaEdicion)
{
    const EditorWindow& w = windowOf(window);
    for (const TableChoice& c : w.choices)
        if (c.value == tablaEdicion) return withPermissions(w, c.source);
    return withPermissions(w, w.fallback);
}

// Creates the widgets only. No table is read here; that waits for Form_Load, when g.tabla_edicion
// is looked up.
GridEditor::GridEditor(const WindowName& window) : Form(window.str()), window_(window)
{
    const EditorWindow& w = windowOf(window);
    setWindowTitle(w.title);

    auto* layout = new QVBoxLayout(this);
    if (w.hasMenu) {
        menuBar_ = new QMenuBar(this);
        opc_ = menuBar_->addMenu(QStringLiteral("Opciones"));
        opc_->setObjectName(QStringLiteral("opc"));
        QAction* modva = opc_->addAction(QStringLiteral("Modificar valores iniciales"));
        modva->setObjectName(QStringLiteral("modva"));
        // The menu action runs its handler by name through runHandler, so the name registered here
        // must be the same string as the one used in the connection.
        registerHandler(QStringLiteral("modva"), [this] { modva_Click(); });
        connect(modva, &QAction::triggered, this, Forms::guarded([this] { runHandler(QStringLiteral("modva")); }));
        if (w.hasImpre2) {
            QAction* impre2 = opc_->addAction(QStringLiteral("valores de impresion"));
            impre2->setObjectName(QStringLiteral("impre2"));
            registerHandler(QStringLiteral("impre2"), [this] { impre2_Click(); });
            connect(impre2, &QAction::triggered, this,
                    Forms::guarded([this] { runHandler(QStringLiteral("impre2")); }));
        }
        menuBar_->setVisible(w.menuVisible);
        opc_->menuAction()->setVisible(w.menuVisible);
        // Only a visible bar joins the layout, so a hidden one takes no room above the grid.
        if (w.menuVisible) layout->setMenuBar(menuBar_);
    }

    DBGrid1 = new EditGrid(QStringLiteral("DBGrid1"), this, {.deleteFromSelectorOnly = true});
    DBGrid1->data()->setObjectName(w.dataSource);
    DBGrid1->setMinimumSize(w.gridWidthTwips / 15, w.gridHeightTwips / 15);
    layout->addWidget(DBGrid1);

    if (w.hasLabels) {
        // Element 0 of each array lies below the client area: shown or not, it is not seen.
        auto* l10 = new QLabel(QStringLiteral("El sistema acepta hasta 3 niveles de seguridad."), this);
        auto* l20 = new QLabel(QStringLiteral("El nivel 1,  tiene todos los permisos"), this);
        l10->setObjectName(QStringLiteral("Label1_0"));
        l20->setObjectName(QStringLiteral("Label2_0"));
        // 2280 / 15 = 152 across and 6360 / 15 = 424 down. These two labels are placed by hand and
        // never added to the layout.
        l10->move(2280 / 15, 6360 / 15);
        l20->move(2280 / 15, 6600 / 15);
        l10->hide();
        l20->hide();
        // Element 0 has to be in the array before addLine runs, because addLine names each label
        // after the array's current size: the first visible line becomes Label1_1.
        label1_ << l10;
        label2_ << l20;
        const QString blue = QStringLiteral("color: #0000C0;");
        auto addLine = [&](QVector<QLabel*>& array, const QString& prefix, const QString& text) {
            auto* l = new QLabel(text, this);
            l->setObjectName(prefix + QString::number(array.size()));
            l->setStyleSheet(blue);
            // Places the text 960 / 15 = 64 pixels from the window's edge. The layout already
            // indents by its left margin, so that part is taken off.
            l->setContentsMargins(960 / 15 - layout->contentsMargins().left(), 0, 0, 0);
            array << l;
            layout->addWidget(l);
        };
        for (const QString& t : w.label1Lines) addLine(label1_, QStringLiteral("Label1_"), t);
        for (const QString& t : w.label2Lines) addLine(label2_, QStringLiteral("Label2_"), t);
    }

    auto* close = addButton(w.closeButton, w.closeCaption, [this] { Salir_Click(); });
    passwordButton_ =
        addButton(QStringLiteral("Command2"), QStringLiteral("Cambiar &contraseña"), [this] { changePassword(); });
    // Stays hidden until open() knows whether the table has a password that can be changed.
    passwordButton_->hide();
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(passwordButton_);
    buttons->addWidget(close);
    buttons->addStretch();
    layout->addLayout(buttons);

    const int width = w.widthTwips / 15;
    // A visible menu bar takes its height from the window's own area, so it is added to keep the
    // space planned for the grid and labels.
    const int height = w.heightTwips / 15 + (menuBar_ && w.menuVisible ? menuBar_->sizeHint().height() : 0);
    if (w.sizeable) {
        resize(width, height);
    } else {
        setFixedSize(width, height);
        // CustomizeWindowHint switches off the default title bar hints, so only the title and the
        // close button named here are requested, with no minimise or maximise button.
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    }
}

void GridEditor::Form_Load()
{
    const EditorWindow& w = windowOf(window_);
    // A window loaded afterwards that takes the current folder finds the program's.
    if (w.setsCurrentFolder && !g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    centerOnScreen();
    // Captioned by the table it shows; a table of no choice keeps the window's own caption.
    for (const TableChoice& c : w.choices)
        if (c.value == g.tabla_edicion && !c.title.isEmpty()) {
            setWindowTitle(c.title);
            break;
        }
    // The permissions are already combined by sourceFor, so the source is passed on as it is.
    open(sourceFor(window_, g.tabla_edicion));
}

// Runs on load and again when modva_Click switches the table, so the password route and its button
// are worked out afresh for each source.
void GridEditor::open(const GridEditorModel::Source& files)
{
    // Both conditions count: a table without a password column is opened as a plain table even
    // when the users are kept on the server.
    keysOnServer_ = !files.passwordColumn.isEmpty() && ServerUsers::onServer();
    // Created at most once per window and reused by later calls. The listing and changePassword
    // share this one object, which receives the prompt as a callback.
    if (keysOnServer_ && !administratorKey_)
        administratorKey_ = std::make_shared<ServerUsers::AdministratorKey>(
            [] { return passwordbox(QStringLiteral("Escriba su clave de administrador:"), QStringLiteral("Usuarios")); });
    const GridEditorModel::Source source = keysOnServer_ ? ServerUsers::listing(files, administratorKey_) : files;
    // Shown for users on the server, or for a local table whose password column is hidden. A table
    // without a password column satisfies neither.
    passwordButton_->setVisible(keysOnServer_ ||
                                (!source.passwordColumn.isEmpty() && source.hidden.contains(source.passwordColumn)));
    try {
        DBGrid1->open(source);
    } catch (const DbError& e) {
        // The window opens empty; what the database said goes to the error log.
        ErrorLog::write(QString::fromUtf8(e.what()));
        msgbox(QStringLiteral("No se pudo abrir la tabla %1.").arg(source.table));
    }
}

// Sets the widths again at each activation, so a width the user dragged on that column is replaced
// when the window regains focus.
void GridEditor::Form_Activate()
{
    if (!windowOf(window_).widthsOnActivate) return;
    if (g.tabla_edicion == QLatin1String("usuario"))
        DBGrid1->setColumnWidth(0, 2500 / 15);
    else if (model()->columnCount() > 1)
        DBGrid1->setColumnWidth(1, 2000 / 15);
}

void GridEditor::changeEvent(QEvent* event)
{
    Form::changeEvent(event);
    // Qt sends this event both when a window gains activation and when it loses it; the second
    // test keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Works on the grid's current row. Server users have the key set through ServerUsers, while a
// local table has it written through the model like any edited cell; the success message is
// reached only when the write succeeds.
void GridEditor::changePassword()
{
    GridEditorModel* m = model();
    // The position is -1 when the model has no such column. Only the local route writes through
    // this index, so the next test accepts -1 for server users.
    const int column = int(m->columnNames().indexOf(m->source().passwordColumn));
    // Pending edits are committed before the row is read, and a refused commit ends the change
    // here.
    if ((column < 0 && !keysOnServer_) || !DBGrid1->commit()) return;
    const int row = DBGrid1->currentIndex().row();
    // Without a selection the current index has row -1. A row with no rowid cannot be addressed by
    // either route, and this test is also what allows the rowid to be dereferenced below.
    if (!m->rowidOf(row)) {
        msgbox(QStringLiteral("Escoja primero el usuario en la lista"));
        return;
    }
    // The first column is taken as the user's name and serves only for the messages; the write
    // goes by rowid or row number.
    const QString name = m->rawValue(row, 0).toString();
    const std::optional<QString> typed =
        passwordbox(QStringLiteral("Nueva contraseña de %1:").arg(name), QStringLiteral("Cambiar contraseña"));
    // Nothing typed keeps the stored password, as in the list's own editor.
    if (!typed || typed->isEmpty()) return;
    if (keysOnServer_) {
        // The administrator key exists at this point, because open() creates it whenever it sets
        // keysOnServer_ to true.
        const Outcome written = ServerUsers::setKey(*m->rowidOf(row), *typed, *administratorKey_);
        if (!written) {
            showOutcome(written);
            return;
        }
    } else {
        m->setData(m->index(row, column), *typed);
        const Outcome written = m->submitRow(row);
        if (!written) {
            // Takes the refused value back out of the row, so it does not linger in the model as a
            // pending edit.
            m->revertRow(row);
            showOutcome(written);
            return;
        }
    }
    msgbox(QStringLiteral("La contraseña de %1 ha sido cambiada").arg(name));
}

// Setting cancel keeps the window open when the grid may not close. The administrator key is
// forgotten only once closing goes ahead, so a cancelled close leaves it available.
void GridEditor::Form_Unload(bool& cancel)
{
    cancel = !EditGrid::mayClose({DBGrid1});
    if (!cancel && administratorKey_) administratorKey_->forget();
}

void GridEditor::Salir_Click() { Unload(); }

void GridEditor::modva_Click()
{
    msgbox(
        QStringLiteral("Debe tener mucho cuidado en modificar estos valores, ya que se podria perdrer informacion!!!"));
    msgbox(QStringLiteral("ESTOS VALORES SOLO SE DEBEN CAMBIAR EN CASO NECESARIO"));
    // The grid is about to receive another source, so edits to the present table are committed
    // first; if that fails, the present table stays open.
    if (!DBGrid1->commit()) return;
    // This source does not come through sourceFor, so the window's permissions have to be applied
    // here.
    open(withPermissions(windowOf(window_), counters()));
}

void GridEditor::impre2_Click()
{
    WaitCursor wait;
    g.tabla_edicion = QStringLiteral("todoimpresion");
    Forms::show(Win::frm_usuarios3);
}

// The grid holds the selection; the window forwards the row and keeps no record of it.
void GridEditor::selectRecord(int row) { DBGrid1->selectRecord(row); }

void GridEditor::deleteRecord(int row) { DBGrid1->deleteRecord(row); }

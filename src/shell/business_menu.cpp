/*
 * Turns a description of a menu window (controls, and for each the steps its choice runs) into Qt
 * widgets and carries those steps out. The factory functions produce Control and Step values; the
 * BusinessMenu constructor builds the widgets from them once, and Form_Load() then marks entries
 * whose windows are not built and runs the load steps. A click ends in choose(), which asks the
 * control's routes for their steps and offers each to runStep(); that one handles the shared state
 * g and other windows, and leaves steps on the menu's own controls to execOwn(). Widgets are found
 * again by name through objects_ and places_, and trace_ records what a choice did.
 */
#include "shell/business_menu.h"

#include "forms/dialogs.h"
#include "shell/margen.h"
#include "values/values.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace BizMenu {

namespace {
// The common base of the control factories below: whatever is not passed here keeps the default
// Control gives it, and a caller changes it afterwards, as panel() does with hidden().
Control make(const QString& name, const QString& caption, Kind kind, const QString& place)
{
    Control c;
    c.name = name;
    c.caption = caption;
    c.kind = kind;
    c.place = place;
    return c;
}

// Leaves the step without a window. Steps on the menu's own controls are made this way, with the
// control's name in `control`.
Step step(Step::Op op, const QString& control = {}, const QString& text = {})
{
    Step s;
    s.op = op;
    s.control = control;
    s.text = text;
    return s;
}

// Steps that act on another window must be made here, because runStep() dereferences `window`
// without a test for Show, ShowModal, Load and Press.
Step stepIn(Step::Op op, const WindowName& window, const QString& control = {}, const QString& text = {})
{
    Step s = step(op, control, text);
    s.window = window;
    return s;
}

// The hand-over values a window sets, by name, for the record of what an entry did.
QString varName(QString ProcessState::*var)
{
    struct Named {
        QString ProcessState::*var;
        const char* name;
    };
    // Members are compared as pointers to members, so a hand-over value missing from this table is
    // still set by its step but appears as "?" in the trace.
    static const Named names[] = {
        {&ProcessState::tipo_doc_menu, "tipo_doc_menu"},
        {&ProcessState::listado_desde_venta, "listado_desde_venta"},
        {&ProcessState::listado_stock, "listado_stock"},
        {&ProcessState::tabla_edicion, "tabla_edicion"},
        {&ProcessState::modo_edicion, "modo_edicion"},
        {&ProcessState::consulta_busqueda, "consulta_busqueda"},
        {&ProcessState::destino_busqueda, "destino_busqueda"},
        {&ProcessState::tipo_movimiento, "tipo_movimiento"},
        {&ProcessState::archivo_ayuda, "archivo_ayuda"},
        {&ProcessState::ruta_agenda, "ruta_agenda"},
    };
    for (const Named& n : names)
        if (n.var == var) return QString::fromLatin1(n.name);
    return QStringLiteral("?");
}

// A control of another window by the name the menus use for it. Elements of a
// control array are written "Label1(0)"; a window may name them "Label1_0".
QObject* controlOf(Form* form, const QString& name)
{
    // A window that is not loaded gives null, and the setters below do nothing with null, since
    // qobject_cast passes it through. The exact name is tried first and the array spelling only
    // after it.
    if (!form) return nullptr;
    if (QObject* o = form->findChild<QObject*>(name)) return o;
    static const QRegularExpression element(QStringLiteral("^(\\w+)\\((\\d+)\\)$"));
    const auto m = element.match(name);
    if (m.hasMatch()) return form->findChild<QObject*>(m.captured(1) + u'_' + m.captured(2));
    return nullptr;
}

// QMenu is tested before QWidget because it is one: showing the menu itself would pop it up,
// whereas its place in the menu bar or parent menu follows its menuAction(). An object of another
// type is left alone.
void setObjectVisible(QObject* o, bool visible)
{
    if (auto* m = qobject_cast<QMenu*>(o))
        m->menuAction()->setVisible(visible);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setVisible(visible);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setVisible(visible);
}

// A menu is switched through its action here too, so that its title in the bar is what becomes
// enabled or disabled.
void setObjectEnabled(QObject* o, bool enabled)
{
    if (auto* m = qobject_cast<QMenu*>(o))
        m->menuAction()->setEnabled(enabled);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setEnabled(enabled);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setEnabled(enabled);
}

// What counts as the caption depends on the type: for a line edit it is the content, which is
// replaced, and for a group box it is the title.
void setObjectCaption(QObject* o, const QString& text)
{
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o))
        l->setText(text);
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(text);
    else if (auto* gb = qobject_cast<QGroupBox*>(o))
        gb->setTitle(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
}

// Twips to pixels at 96 dots per inch.
int px(int twips) { return twips / 15; }
}  // namespace

// Gives the first control of that name, or null. The pointer goes into `controls`, so it must not
// be kept across adding or removing controls.
Control* Config::find(const QString& controlName)
{
    for (Control& c : controls)
        if (c.name == controlName) return &c;
    return nullptr;
}

// Removes each control of that name; an unknown name changes nothing. What was placed in it stays
// in the list and is put elsewhere by addControl(): buttons go to the bottom row, entries and
// submenus straight onto the menu bar, and separators are dropped.
void Config::remove(const QString& controlName)
{
    controls.erase(
        std::remove_if(controls.begin(), controls.end(), [&](const Control& c) { return c.name == controlName; }),
        controls.end());
}

Control menu(const QString& name, const QString& caption) { return make(name, caption, Kind::Menu, kMenuBar); }
Control submenu(const QString& name, const QString& caption, const QString& parent)
{
    return make(name, caption, Kind::Submenu, parent);
}
Control separator(const QString& name, const QString& parent) { return make(name, {}, Kind::Separator, parent); }
Control entry(const QString& name, const QString& caption, const QString& parent)
{
    return make(name, caption, Kind::MenuEntry, parent);
}
Control mainButton(const QString& name, const QString& caption)
{
    return make(name, caption, Kind::MainButton, kBoard);
}
Control button(const QString& name, const QString& caption, const QString& place)
{
    return make(name, caption, Kind::Button, place);
}
Control picture(const QString& name, const QString& place) { return make(name, {}, Kind::Picture, place); }
// A panel starts hidden, since it shares its place with the main buttons; an OpenPanel step brings
// it up.
Control panel(const QString& name, const QString& caption, const QString& place)
{
    return make(name, caption, Kind::Panel, place).hidden();
}
Control label(const QString& name, const QString& text, const QString& place)
{
    return make(name, text, Kind::Label, place);
}
Control banner(const QString& name, const QString& text) { return make(name, text, Kind::Banner, kHead); }
Control textBox(const QString& name, const QString& text, const QString& place)
{
    return make(name, text, Kind::TextBox, place);
}

Control option(const QString& name, const QString& caption, const QString& place)
{
    return make(name, caption, Kind::Option, place);
}
Control checkBox(const QString& name, const QString& caption, const QString& place)
{
    return make(name, caption, Kind::CheckBox, place);
}

// The only factory that fills `var`, which runStep() dereferences unchecked for SetVar.
Step setVar(QString ProcessState::*var, const QString& value)
{
    Step s = step(Step::Op::SetVar, {}, value);
    s.var = var;
    return s;
}
Step showWindow(const WindowName& window) { return stepIn(Step::Op::Show, window); }
Step showModal(const WindowName& window) { return stepIn(Step::Op::ShowModal, window); }
Step loadWindow(const WindowName& window) { return stepIn(Step::Op::Load, window); }
Step pressIn(const WindowName& window, const QString& control) { return stepIn(Step::Op::Press, window, control); }
Step hideIn(const WindowName& window, const QString& control) { return stepIn(Step::Op::HideIn, window, control); }
Step showIn(const WindowName& window, const QString& control) { return stepIn(Step::Op::ShowIn, window, control); }
Step disableIn(const WindowName& window, const QString& control)
{
    return stepIn(Step::Op::DisableIn, window, control);
}
Step captionIn(const WindowName& window, const QString& control, const QString& text)
{
    return stepIn(Step::Op::CaptionIn, window, control, text);
}
Step selectIn(const WindowName& window, const QString& control) { return stepIn(Step::Op::SelectIn, window, control); }
Step focusIn(const WindowName& window, const QString& control) { return stepIn(Step::Op::FocusIn, window, control); }
Step normalState(const WindowName& window) { return stepIn(Step::Op::NormalState, window); }
// The frame's name travels in the step's text field; both names are looked up in the same window.
Step placeBelowFrame(const WindowName& window, const QString& control, const QString& frame)
{
    return stepIn(Step::Op::PlaceBelowFrame, window, control, frame);
}
Step message(const QString& text) { return step(Step::Op::Message, {}, text); }
Step busy() { return step(Step::Op::Busy); }
// `what` is only the line written to the trace; the work is in `action`, which may be empty.
Step call(const QString& what, Action action)
{
    Step s = step(Step::Op::Call, {}, what);
    s.action = std::move(action);
    return s;
}
// The panel goes in `control` and the control to focus in `text`, which execOwn() reads as a
// second control name.
Step openPanel(const QString& frame, const QString& focus) { return step(Step::Op::OpenPanel, frame, focus); }
Step hideOwn(const QString& control) { return step(Step::Op::HideOwn, control); }
Step showOwn(const QString& control) { return step(Step::Op::ShowOwn, control); }
Step enableOwn(const QString& control) { return step(Step::Op::EnableOwn, control); }
Step disableOwn(const QString& control) { return step(Step::Op::DisableOwn, control); }
Step focusOwn(const QString& control) { return step(Step::Op::FocusOwn, control); }
Step pressOwn(const QString& control) { return step(Step::Op::PressOwn, control); }
// `control` is the one that moves and `of`, carried in the text field, the one whose grid cell it
// takes.
Step takePlace(const QString& control, const QString& of) { return step(Step::Op::TakePlace, control, of); }
Step unloadMenu() { return step(Step::Op::Unload); }

// Wraps a fixed list: the route ignores the form and gives the same steps each time. A route that
// depends on the current state has to be written as a function of its own.
Route go(Steps steps)
{
    return [steps = std::move(steps)](const Form&) { return steps; };
}
Route opens(const WindowName& window) { return go({showWindow(window)}); }
// busy() comes first so that the hourglass is already up while the window is being shown; it lasts
// until the whole choice has ended, not just this step.
Route opensBusy(const WindowName& window) { return go({busy(), showWindow(window)}); }

int installationKind() { return int(Val(g.tipo_instalacion)); }

QString noPermissionMessage() { return QStringLiteral(" NO TIENE PERMISO PARA INGRESAR A ESTA OPCION"); }

// Returns true when the step was dealt with and false when it concerns the menu's own controls,
// which the caller then passes to execOwn(). Steps that open, press or call something write their
// trace line first, so that lines added by the act itself come after it.
bool runStep(Form& form, const Step& s, std::optional<WaitCursor>& hourglass, QStringList& trace)
{
    using Op = Step::Op;
    const QString window = s.window ? s.window->str() : QString();
    const QString target = window + u'.' + s.control;
    // May be null, and then the steps on that window's controls are recorded but change nothing. A
    // route that alters another window therefore needs it loaded already, or by an earlier Show or
    // Load step.
    Form* other = s.window ? Forms::loaded(*s.window) : nullptr;
    switch (s.op) {
        case Op::SetVar:
            g.*(s.var) = s.text;
            trace << QStringLiteral("set ") + varName(s.var) + QStringLiteral(" = ") + s.text;
            return true;
        case Op::Show:
            trace << QStringLiteral("show ") + window;
            Forms::show(*s.window);
            return true;
        case Op::ShowModal:
            trace << QStringLiteral("modal ") + window;
            Forms::show(*s.window, true);
            return true;
        case Op::Load:
            trace << QStringLiteral("load ") + window;
            Forms::get(*s.window);
            return true;
        case Op::Press:
            trace << QStringLiteral("press ") + target;
            Forms::press(*s.window, s.control);
            return true;
        case Op::HideIn:
            trace << QStringLiteral("hide ") + target;
            setObjectVisible(controlOf(other, s.control), false);
            return true;
        case Op::ShowIn:
            trace << QStringLiteral("visible ") + target;
            setObjectVisible(controlOf(other, s.control), true);
            return true;
        case Op::DisableIn:
            trace << QStringLiteral("disable ") + target;
            setObjectEnabled(controlOf(other, s.control), false);
            return true;
        case Op::CaptionIn:
            trace << QStringLiteral("caption ") + target + QStringLiteral(" = ") + s.text;
            setObjectCaption(controlOf(other, s.control), s.text);
            return true;
        case Op::SelectIn:
            trace << QStringLiteral("select ") + target;
            // setChecked() emits `toggled` only on a change, so selecting an option that is
            // already on does not run its click again.
            if (auto* b = qobject_cast<QAbstractButton*>(controlOf(other, s.control))) b->setChecked(true);
            return true;
        case Op::FocusIn:
            trace << QStringLiteral("focus ") + target;
            if (auto* w = qobject_cast<QWidget*>(controlOf(other, s.control))) w->setFocus();
            return true;
        case Op::NormalState:
            trace << QStringLiteral("normal ") + window;
            // Clears just these two bits, so any other window state, such as full screen, is kept.
            if (other) other->setWindowState(other->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            return true;
        case Op::PlaceBelowFrame: {
            trace << QStringLiteral("place ") + target + QStringLiteral(" below ") + s.text;
            auto* w = qobject_cast<QWidget*>(controlOf(other, s.control));
            auto* frame = qobject_cast<QWidget*>(controlOf(other, s.text));
            // The left edge is 1500 / 15 = 100 pixels and the gap 200 / 15 = 13 after integer
            // division, so with a frame 300 pixels high the control lands at (100, 313) in its
            // parent.
            if (w && frame) w->move(px(1500), frame->height() + px(200));
            return true;
        }
        case Op::Message:
            trace << QStringLiteral("message ") + s.text;
            msgbox(s.text);
            return true;
        case Op::Busy:
            // The caller owns the hourglass, so it outlives this step; a second Busy in the same
            // choice finds it there and leaves it.
            if (!hourglass) hourglass.emplace();
            return true;
        case Op::Call:
            trace << s.text;
            if (s.action) s.action(form);
            return true;
        // Everything left over works on the menu itself and needs BusinessMenu's members, which a
        // plain Form does not offer.
        default:
            return false;
    }
}

// Each window appears once, in the order of first use. The order matters to markPending(), which
// names the first missing one in the tip.
std::vector<WindowName> windowsOf(const Steps& steps)
{
    std::vector<WindowName> out;
    for (const Step& s : steps)
        if (s.window && std::find(out.begin(), out.end(), *s.window) == out.end()) out.push_back(*s.window);
    return out;
}

}  // namespace BizMenu

using namespace BizMenu;

namespace {
// The kinds whose choice runs a route. It has to agree with addControl(), which gives these kinds
// a handler that calls choose(); only they can be marked pending.
bool isChoosable(Kind k)
{
    return k == Kind::MenuEntry || k == Kind::MainButton || k == Kind::Button || k == Kind::Picture ||
           k == Kind::Option;
}

// What a control opens, in the user's words: its caption (or the picture's tip).
QString describe(const Control& c)
{
    // The mnemonic mark is taken out, so "&Ventas" reads "Ventas".
    QString text = c.caption.isEmpty() ? c.toolTip : c.caption;
    return text.remove(u'&').trimmed();
}
}  // namespace

// The base class is initialised before config_, so the name is read from `config` before the move
// empties it.
BusinessMenu::BusinessMenu(Config config) : Form(config.name.str()), config_(std::move(config))
{
    setWindowTitle(config_.title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xFF));
    setPalette(pal);
    build();
    // Needs the finished panels from build(), and must precede the sizing below, because the room
    // it reserves is part of minimumSizeHint().
    reservePanelRoom();
    // A window that is not maximized is 8580 / 15 = 572 pixels wide and as high as configured, but
    // never smaller than its contents need.
    if (config_.maximized)
        setWindowState(Qt::WindowMaximized);
    else
        resize(QSize(px(8580), px(config_.clientHeight)).expandedTo(minimumSizeHint()));
}

void BusinessMenu::reservePanelRoom()
{
    // A panel slides over the main buttons: the board keeps room for the largest one with
    // every button it can show, so that opening one never grows the window past the place
    // it was centred in.
    QSize largest;
    for (const Control& c : config_.controls) {
        auto* frame = qobject_cast<QWidget*>(places_.value(c.name));
        if (c.kind != Kind::Panel || !frame) continue;
        QList<QWidget*> hiddenButtons;
        // isHidden() is true for a button hidden on its own account, not for one that is unseen
        // merely because its frame is closed. The list thus holds exactly those that must be
        // hidden again after measuring.
        for (auto* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isHidden()) hiddenButtons << w;
        for (QWidget* w : hiddenButtons) w->setVisible(true);  // the frame itself stays hidden
        // The layout caches its size hint; without this the measure could still be the one without
        // the buttons just shown. The second call below drops the enlarged hint again.
        frame->layout()->invalidate();
        // Width and height grow separately: panels of 300x200 and 250x400 reserve 300x400.
        largest = largest.expandedTo(frame->minimumSizeHint());
        for (QWidget* w : hiddenButtons) w->setVisible(false);
        frame->layout()->invalidate();
    }
    places_.value(QStringLiteral("boardArea"))->setMinimumSize(largest);
}

// The areas are made before the controls, because addControl() looks up each control's place by
// name. For the same reason a menu or panel must stand in the config before what it contains.
void BusinessMenu::build()
{
    auto* root = new QVBoxLayout(this);
    menuBar_ = new QMenuBar(this);
    root->setMenuBar(menuBar_);

    // The area's widget takes over the layout, and its entry in places_ is what lets a control
    // name it as its place.
    auto makeArea = [&](const QString& place, QLayout* layout) {
        auto* w = new QWidget(this);
        w->setObjectName(place);
        w->setLayout(layout);
        places_.insert(place, w);
        return w;
    };
    root->addWidget(makeArea(kHead, new QVBoxLayout));
    auto* middle = new QHBoxLayout;
    middle->addWidget(makeArea(kSide, new QVBoxLayout));
    // The board: the main buttons, and the panels that slide over them.
    boardArea_ = new QGridLayout;
    QWidget* areaWidget = makeArea(QStringLiteral("boardArea"), boardArea_);
    boardGrid_ = new QGridLayout;
    QWidget* board = makeArea(kBoard, boardGrid_);
    // The board and the panels all sit in cell 0,0 of this grid and overlap there; raise() decides
    // which one is seen.
    boardArea_->addWidget(board, 0, 0);
    middle->addWidget(areaWidget, 1);
    root->addLayout(middle, 1);
    QWidget* bottom = makeArea(kBottom, new QHBoxLayout);
    // A second name for the bottom row: controls placed on the window itself go there, and so do
    // those whose place is unknown.
    places_.insert(kWindow, bottom);
    root->addWidget(bottom);

    // Counted before any widget is placed, because the number of columns depends on the panel's
    // total and must be the same for its first button as for its last. Hidden buttons count as
    // well.
    for (const Control& c : config_.controls)
        if (c.kind == Kind::Button) panelButtons_[c.place] += 1;
    for (int i = 0; i < config_.controls.size(); ++i) {
        // With a repeated name the later control wins here, while Config::find() returns the
        // first, so names should be unique.
        index_.insert(config_.controls[i].name, i);
        addControl(config_.controls[i]);
    }

    // Decided once from the config: an entry placed directly on the bar does not count as a menu,
    // nor does a menu that a later step makes visible.
    bool anyMenu = false;
    for (const Control& c : config_.controls)
        if (c.kind == Kind::Menu && c.visible) anyMenu = true;
    menuBar_->setVisible(anyMenu);
}

// Makes the widget or action for one control and stores it in objects_ under its name, which is
// how own() and the steps reach it later.
void BusinessMenu::addControl(const Control& c)
{
    // The handlers keep this copy of the name, since they run long after the call.
    const QString name = c.name;
    auto placeIn = [&](QWidget* w) {
        QWidget* area = places_.value(c.place, places_.value(kWindow));
        if (auto* grid = qobject_cast<QGridLayout*>(area->layout())) {
            // A panel of many buttons takes three columns, to keep within the board.
            const int columns = (c.place == kBoard) ? config_.boardColumns : (panelButtons_.value(c.place) > 8 ? 3 : 2);
            // The "count" property is the next free cell of the area; unset, it reads as 0. Hidden
            // controls use up a cell too, so showing one later moves nothing else.
            const int n = area->property("count").toInt();
            area->setProperty("count", n + 1);
            if (c.kind == Kind::Label) {
                // A hint label takes a row of its own.
                const int row = (n + columns - 1) / columns;
                // With 2 columns and 3 cells used, the label goes to row (3 + 1) / 2 = 2 and the
                // count becomes 6, so the next control starts row 3.
                area->setProperty("count", (row + 1) * columns);
                grid->addWidget(w, row, 0, 1, columns);
            } else {
                // Filled row by row: with 2 columns, cell 5 is row 2, column 1.
                grid->addWidget(w, n / columns, n % columns);
            }
        } else {
            area->layout()->addWidget(w);
        }
    };

    switch (c.kind) {
        case Kind::Menu:
        case Kind::Submenu: {
            QMenu* m = nullptr;
            if (c.kind == Kind::Menu) {
                m = menuBar_->addMenu(c.caption);
            } else {
                auto* parent = qobject_cast<QMenu*>(objects_.value(c.place));
                // A submenu whose parent is not found goes onto the menu bar, so that it stays
                // reachable.
                m = parent ? parent->addMenu(c.caption) : menuBar_->addMenu(c.caption);
            }
            m->setObjectName(name);
            // The menu and its action are two objects; the suffix keeps a search by the menu's
            // name from finding the action.
            m->menuAction()->setObjectName(name + QStringLiteral("_menu"));
            // Qt menus do not show the tips of their entries by default, and the tip is how a
            // pending entry explains itself.
            m->setToolTipsVisible(true);
            m->menuAction()->setVisible(c.visible);
            objects_.insert(name, m);
            return;
        }
        case Kind::Separator: {
            if (auto* parent = qobject_cast<QMenu*>(objects_.value(c.place))) {
                QAction* a = parent->addSeparator();
                a->setObjectName(name);
                objects_.insert(name, a);
            }
            return;
        }
        case Kind::MenuEntry: {
            auto* parent = qobject_cast<QMenu*>(objects_.value(c.place));
            QAction* a = parent ? parent->addAction(c.caption) : menuBar_->addAction(c.caption);
            a->setObjectName(name);
            a->setVisible(c.visible);
            if (!c.toolTip.isEmpty()) a->setToolTip(c.toolTip);
            // A click and a PressOwn step both go through runHandler() with this name, so both
            // reach choose() with its gate and trace.
            registerHandler(name, [this, name] { choose(name); });
            connect(a, &QAction::triggered, this, Forms::guarded([this, name] { runHandler(name); }));
            objects_.insert(name, a);
            return;
        }
        case Kind::MainButton:
        case Kind::Button:
        case Kind::Picture: {
            QPushButton* b = addButton(name, c.caption, [this, name] { choose(name); });
            if (c.kind == Kind::MainButton) {
                // 113 by 65 pixels at least.
                b->setMinimumSize(px(1695), px(975));
                QFont f = b->font();
                f.setBold(true);
                b->setFont(f);
            }
            if (c.kind == Kind::Picture) {
                // No pictures are carried: the picture shows what it opens.
                b->setFlat(true);
                b->setText(c.toolTip);
            }
            // Holds only for buttons inside a panel, whose place is a group box: they are at least
            // 600 / 15 = 40 pixels high.
            if (c.kind == Kind::Button && places_.value(c.place) && qobject_cast<QGroupBox*>(places_.value(c.place)))
                b->setMinimumHeight(px(600));
            // Such a button still takes the focus by a click but is skipped by the Tab key.
            if (!c.tabStop) b->setFocusPolicy(Qt::ClickFocus);
            if (!c.toolTip.isEmpty()) b->setToolTip(c.toolTip);
            // Placing gives the widget a new parent, which hides it in Qt, so its visibility is
            // set only afterwards. The other kinds keep the same order.
            placeIn(b);
            b->setVisible(c.visible);
            objects_.insert(name, b);
            return;
        }
        case Kind::Panel: {
            auto* frame = new QGroupBox(c.caption, this);
            frame->setObjectName(name);
            auto* grid = new QGridLayout;
            // Keeps the buttons together at the top when the panel is stretched over the whole
            // board area.
            grid->setAlignment(Qt::AlignTop);
            frame->setLayout(grid);
            frame->setAutoFillBackground(true);
            if (c.closesOnDoubleClick) {
                frame->installEventFilter(this);
                closeOnDoubleClick_.insert(frame);
            }
            // Makes the panel a place in its own right for the controls listed after it.
            places_.insert(name, frame);
            QWidget* area = places_.value(QStringLiteral("boardArea"));
            static_cast<QGridLayout*>(area->layout())->addWidget(frame, 0, 0);
            frame->setVisible(c.visible);
            objects_.insert(name, frame);
            return;
        }
        case Kind::Label:
        case Kind::Banner: {
            auto* l = new QLabel(c.caption, this);
            l->setObjectName(name);
            l->setWordWrap(true);
            if (c.kind == Kind::Banner) {
                QFont f(QStringLiteral("Arial Black"));
                f.setPointSize(22);
                l->setFont(f);
                l->setAlignment(Qt::AlignCenter);
            }
            placeIn(l);
            l->setVisible(c.visible);
            objects_.insert(name, l);
            return;
        }
        case Kind::Option: {
            auto* o = new QRadioButton(c.caption, this);
            o->setObjectName(name);
            registerHandler(name, [this, name] { choose(name); });
            // Selected by the user or from code, the option runs its click.
            connect(o, &QRadioButton::toggled, this, Forms::guarded([this, o, name] {
                        // `toggled` is also emitted by the option that goes off when another is
                        // chosen; without the test that one would run its route as well.
                        if (o->isChecked()) runHandler(name);
                    }));
            placeIn(o);
            o->setVisible(c.visible);
            objects_.insert(name, o);
            return;
        }
        // Check boxes and text boxes get no handler: changing them runs no step.
        case Kind::CheckBox: {
            auto* b = new QCheckBox(c.caption, this);
            b->setObjectName(name);
            placeIn(b);
            b->setVisible(c.visible);
            objects_.insert(name, b);
            return;
        }
        case Kind::TextBox: {
            auto* t = new QLineEdit(c.caption, this);
            t->setObjectName(name);
            if (!c.toolTip.isEmpty()) t->setToolTip(c.toolTip);
            placeIn(t);
            t->setVisible(c.visible);
            objects_.insert(name, t);
            return;
        }
    }
}

void BusinessMenu::Form_Load()
{
    // The room database lives in the data folder, which holds for the whole run.
    g.ruta_hotel = g.ruta_datos;
    if (!config_.maximized) centerOnScreen();
    // Comes before the load steps, because an EnableOwn among them must already find pending_
    // filled, or it would enable an entry whose window is not built.
    markPending();
    if (config_.readsMargin) leer_margen_impresion();
    if (installationKind() > 0)
        for (const Caption& c : config_.businessCaptions) setObjectCaption(own(c.control), c.text);
    // Holds an hourglass that a load step may ask for, until this method returns.
    std::optional<WaitCursor> none;
    for (const Step& s : config_.atLoad)
        if (!runStep(*this, s, none, trace_)) execOwn(s);
}

// Judged by the steps the routes give at this moment, with the state of g at load. An entry is
// pending as soon as one of its windows is not built, even if the others are.
void BusinessMenu::markPending()
{
    pending_.clear();
    for (const Control& c : config_.controls) {
        if (!isChoosable(c.kind)) continue;
        std::vector<WindowName> missing;
        for (const WindowName& w : windowsNeeded(c.name))
            if (!Forms::isBuilt(w)) missing.push_back(w);
        if (missing.empty()) continue;
        // Remembered by name so that setOwnEnabled() can refuse to enable the entry later.
        pending_.insert(c.name);
        QObject* o = own(c.name);
        if (auto* w = qobject_cast<QWidget*>(o)) {
            Forms::markPending(w, missing.front(), describe(c));
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            a->setEnabled(false);
            a->setToolTip(Forms::pendingTip(missing.front(), describe(c)));
        }
    }
}

// Goes through the config rather than the set, so the names come out in the menu's order.
QStringList BusinessMenu::pendingEntries() const
{
    QStringList out;
    for (const Control& c : config_.controls)
        if (pending_.contains(c.name)) out << c.name;
    return out;
}

std::vector<WindowName> BusinessMenu::windowsNeeded(const QString& controlName) const
{
    std::vector<WindowName> out;
    collectWindows(controlName, out, 0);
    return out;
}

// Asks the routes for their steps without running any. A route may thus be called when nothing was
// chosen, so it must only put steps together; work with effects belongs in the action of a Call
// step.
void BusinessMenu::collectWindows(const QString& controlName, std::vector<WindowName>& out, int depth) const
{
    // Stops entries that press each other in a circle: the entry itself and four levels of presses
    // are followed.
    if (depth > 4 || !index_.contains(controlName)) return;
    const Control& c = config_.controls[index_.value(controlName)];
    Steps steps;
    if (c.before) steps += c.before(*this);
    if (c.route) steps += c.route(*this);
    for (const Step& s : steps) {
        // A PressOwn step names no window; what it needs is whatever the pressed entry needs.
        if (s.op == Step::Op::PressOwn) {
            collectWindows(s.control, out, depth + 1);
            continue;
        }
        for (const WindowName& w : windowsOf({s}))
            if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    }
}

// Controls from the config come from objects_; the search covers other named children, such as the
// areas. Null when neither knows the name.
QObject* BusinessMenu::own(const QString& controlName) const
{
    if (QObject* o = objects_.value(controlName)) return o;
    return findChild<QObject*>(controlName);
}

// Tells whether the control itself is hidden, so a button counts as visible while its panel is
// closed. QMenu again goes first, being a QWidget; an unknown name gives false.
bool BusinessMenu::ownVisible(const QString& controlName) const
{
    QObject* o = own(controlName);
    if (auto* m = qobject_cast<QMenu*>(o)) return m->menuAction()->isVisible();
    if (auto* a = qobject_cast<QAction*>(o)) return a->isVisible();
    if (auto* w = qobject_cast<QWidget*>(o)) return !w->isHidden();
    return false;
}

bool BusinessMenu::ownEnabled(const QString& controlName) const
{
    QObject* o = own(controlName);
    if (auto* a = qobject_cast<QAction*>(o)) return a->isEnabled();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->isEnabled();
    return false;
}

// An action that was given no tip answers with one Qt derives from its caption.
QString BusinessMenu::ownToolTip(const QString& controlName) const
{
    QObject* o = own(controlName);
    if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
    if (auto* w = qobject_cast<QWidget*>(o)) return w->toolTip();
    return {};
}

// The text comes back as it was set, with any mnemonic mark still in it.
QString BusinessMenu::ownCaption(const QString& controlName) const
{
    QObject* o = own(controlName);
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
    if (auto* a = qobject_cast<QAction*>(o)) return a->text();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
    if (auto* gb = qobject_cast<QGroupBox*>(o)) return gb->title();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->title();
    return {};
}

void BusinessMenu::setOwnEnabled(const QString& controlName, bool enabled)
{
    // An entry whose window is not built yet stays disabled.
    setObjectEnabled(own(controlName), enabled && !pending_.contains(controlName));
}

// Runs `before`, then checks the gate, then runs the route. Each list is asked for only when its
// turn comes, so the route already sees what the steps of `before` changed.
void BusinessMenu::choose(const QString& controlName)
{
    if (!index_.contains(controlName)) return;
    // A copy, because a step may unload this menu and config_ could go with it while the routes
    // are still in use.
    const Control c = config_.controls[index_.value(controlName)];
    // An entry pressed by another one runs with depth_ above 0 and adds to the outer record
    // instead of wiping it.
    if (depth_ == 0) trace_.clear();
    QPointer<BusinessMenu> self(this);
    // Entries press entries (one level deep): the record of steps belongs to the outer one.
    struct Depth {
        QPointer<BusinessMenu> menu;
        explicit Depth(BusinessMenu* m) : menu(m) { ++m->depth_; }
        // Lowers the depth on every way out, and only while the menu still exists.
        ~Depth()
        {
            if (menu) --menu->depth_;
        }
    } depth(this);
    std::optional<WaitCursor> hourglass;
    auto runAll = [&](const Route& r) {
        if (!r) return true;
        for (const Step& s : r(*this)) {
            if (!runStep(*this, s, hourglass, trace_)) execOwn(s);
            // Any step may have closed the menu. `self` is tested first, since isLoaded() must not
            // be called on a destroyed object; a false result ends the choice without touching
            // members.
            if (!self || !isLoaded()) return false;
        }
        return true;
    };
    if (!runAll(c.before)) return;
    // Level 2, for example, passes NotLevel3 but is refused by Level1. The steps of `before` have
    // run by now even when the user is refused.
    const bool allowed = c.gate == Gate::None || (c.gate == Gate::Level1 && g.nivel_usuario == 1) ||
                         (c.gate == Gate::NotLevel3 && g.nivel_usuario != 3);
    if (!allowed) {
        trace_ << QStringLiteral("refused");
        msgbox(noPermissionMessage());
        return;
    }
    runAll(c.route);
}

// Does the steps that runStep() returned false for.
void BusinessMenu::execOwn(const Step& s)
{
    using Op = Step::Op;
    switch (s.op) {
        case Op::OpenPanel: {
            trace_ << QStringLiteral("panel ") + s.control;
            if (auto* frame = qobject_cast<QWidget*>(own(s.control))) {
                frame->show();
                frame->raise();
            }
            // Opening a panel enables the back button if the config names one; it goes through
            // setOwnEnabled(), so a pending button stays disabled.
            if (!config_.backButton.isEmpty()) setOwnEnabled(config_.backButton, true);
            if (auto* w = qobject_cast<QWidget*>(own(s.text))) w->setFocus();
            return;
        }
        case Op::HideOwn:
            setObjectVisible(own(s.control), false);
            return;
        case Op::ShowOwn:
            setObjectVisible(own(s.control), true);
            return;
        case Op::EnableOwn:
            setOwnEnabled(s.control, true);
            return;
        case Op::DisableOwn:
            // Needs no look at pending_, since disabling cannot open up an unbuilt window.
            setObjectEnabled(own(s.control), false);
            return;
        case Op::FocusOwn:
            if (auto* w = qobject_cast<QWidget*>(own(s.control))) w->setFocus();
            return;
        case Op::PressOwn:
            trace_ << QStringLiteral("press ") + s.control;
            // Leads to a nested choose(), where the pressed entry's own gate is checked in
            // addition to that of the entry that pressed it.
            runHandler(s.control);
            return;
        case Op::TakePlace: {
            auto* w = qobject_cast<QWidget*>(own(s.control));
            auto* other = qobject_cast<QWidget*>(own(s.text));
            // The cell is read from the other control's grid and used for this one, which only
            // makes sense when both lie in the same area; otherwise nothing moves.
            if (!w || !other || w->parentWidget() != other->parentWidget()) return;
            auto* grid = qobject_cast<QGridLayout*>(other->parentWidget()->layout());
            if (!grid) return;
            int row = 0, col = 0, rs = 0, cs = 0;
            const int at = grid->indexOf(other);
            if (at < 0) return;
            // Read before the removal below, which shifts the indexes of the items after it. The
            // cell left behind stays empty.
            grid->getItemPosition(at, &row, &col, &rs, &cs);
            grid->removeWidget(w);
            grid->addWidget(w, row, col);
            // Laid over the other button, which it covers.
            w->raise();
            return;
        }
        case Op::Unload:
            // Recorded first, because the menu may be gone after Unload(); choose() checks for
            // that before its next step.
            trace_ << QStringLiteral("unload");
            Unload();
            // The menu was the last window: the program ends with it.
            Forms::endProgramWhenNoWindowShown();
            return;
        default:
            return;
    }
}

// Installed only on panels that close by a double click. The event is consumed there and
// everything else goes on to Form; a double click that a button in the panel accepts never reaches
// the frame.
bool BusinessMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && closeOnDoubleClick_.contains(watched)) {
        static_cast<QWidget*>(watched)->hide();
        return true;
    }
    return Form::eventFilter(watched, event);
}

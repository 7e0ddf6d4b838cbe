#pragma once
// The business menus: one window class built from a table. Each row of the table
// is a control of the window (a menu, a menu entry, a picture button, a panel, a
// label) with what it does when it is chosen: a level gate, the hand-over values
// it sets, the window it opens, and the controls of that window it then sets or
// presses. The five business menus are configurations of this class: each is a
// `Config` written with designated initializers, naming only what that menu changes.
//
// Domain work is not a kind of step: a backup or a restore is a plain function run by
// call() (`call("restore", restoreFromCopy)`), like any other action. Flows that
// several menus repeat are shared step lists (business_menu_tables.h), used by every
// menu and by the hotel menu frmmenu1. A behaviour only one menu has is a field of its
// Config with a neutral default, never a branch on the menu's name.
#include "base/state.h"
#include "forms/forms.h"
#include "forms/window_names.h"

#include <QHash>
#include <QSet>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QGridLayout;
class QMenuBar;

class BusinessMenu;

namespace BizMenu {

// An action of the program that a step runs (a backup, the end of the program): a
// plain function, given the window that runs the steps.
using Action = std::function<void(Form&)>;

// One step of what an entry does.
struct Step {
    enum class Op {
        // Steps on the process state and on other windows (any window runs them).
        SetVar,           // var := text (a hand-over value)
        Show,             // show `window` modeless
        ShowModal,        // show `window` modal: the entry waits until it closes
        Load,             // load `window` without showing it
        Press,            // press `control` of `window`
        HideIn,           // hide `control` of `window`
        ShowIn,           // make `control` of `window` visible
        DisableIn,        // disable `control` of `window`
        CaptionIn,        // caption or text of `control` of `window` := text
        SelectIn,         // select the option button `control` of `window`
        FocusIn,          // focus on `control` of `window`
        NormalState,      // `window` leaves the maximized state
        PlaceBelowFrame,  // `control` of `window` to Left 1500, Top = height of its frame `text` + 200 (twips)
        Message,          // message box with `text`, OK only
        Busy,             // hourglass until the entry ends
        Call,             // runs `action`; `text` names it in the record of steps
        // Steps on the menu's own controls.
        OpenPanel,  // own frame `control` shown, the back button enabled, focus on own `text`
        HideOwn,
        ShowOwn,
        EnableOwn,
        DisableOwn,
        FocusOwn,
        PressOwn,
        TakePlace,  // own `control` takes the place of own `text`
        Unload,     // this menu unloads
    };
    Op op = Op::Busy;
    std::optional<WindowName> window;
    QString control;
    QString text;
    QString ProcessState::*var = nullptr;
    Action action;
};
using Steps = QVector<Step>;
// What an entry does, worked out from the settings (and the window's own state)
// when it is chosen. It only describes; the window runs the steps.
using Route = std::function<Steps(const Form&)>;

// Runs one step that acts on the process state or on another window (Op::SetVar to
// Op::Call) for `form`, adding a line to `trace`. False for a step on the running
// window's own controls, which the window runs itself.
bool runStep(Form& form, const Step& s, std::optional<WaitCursor>& hourglass, QStringList& trace);
// The windows that steps open or touch, in order, each once.
std::vector<WindowName> windowsOf(const Steps& steps);

enum class Gate { None, Level1, NotLevel3 };

enum class Kind {
    Menu,     // top-level menu of the menu bar
    Submenu,  // menu inside `place`
    Separator,
    MenuEntry,   // entry of menu `place`
    MainButton,  // large picture button of the board
    Button,      // plain or panel button in `place`
    Picture,     // clickable picture
    Panel,       // frame of buttons that slides over the board
    Label,
    Banner,
    TextBox,
    Option,  // option button: choosing it runs its route
    CheckBox,
};

// Places that are not a menu or a panel.
inline const QString kBoard = QStringLiteral("board");    // the main buttons
inline const QString kBottom = QStringLiteral("bottom");  // below the board: back, exit, picture, path box
inline const QString kSide = QStringLiteral("side");      // plain buttons beside the board
inline const QString kHead = QStringLiteral("head");      // banner and credits above the board
inline const QString kMenuBar = QStringLiteral("menubar");
inline const QString kWindow = QStringLiteral("window");  // hidden controls of the window itself

struct Control {
    QString name;
    QString caption;
    Kind kind = Kind::Button;
    QString place;
    bool visible = true;
    Gate gate = Gate::None;
    Route before;  // steps that run before the gate, also for a refused user
    Route route;   // what the entry does; empty: nothing
    QString toolTip;
    bool tabStop = true;
    bool closesOnDoubleClick = false;  // a panel that a double click hides

    Control hidden() const
    {
        Control c = *this;
        c.visible = false;
        return c;
    }
    Control shown() const
    {
        Control c = *this;
        c.visible = true;
        return c;
    }
    Control level1() const
    {
        Control c = *this;
        c.gate = Gate::Level1;
        return c;
    }
    Control notLevel3() const
    {
        Control c = *this;
        c.gate = Gate::NotLevel3;
        return c;
    }
    Control does(Route r) const
    {
        Control c = *this;
        c.route = std::move(r);
        return c;
    }
    Control first(Route r) const
    {
        Control c = *this;
        c.before = std::move(r);
        return c;
    }
    Control tip(const QString& t) const
    {
        Control c = *this;
        c.toolTip = t;
        return c;
    }
    Control noTabStop() const
    {
        Control c = *this;
        c.tabStop = false;
        return c;
    }
    Control closedByDoubleClick() const
    {
        Control c = *this;
        c.closesOnDoubleClick = true;
        return c;
    }
};

// A caption that a control takes at load.
struct Caption {
    QString control = {};
    QString text = {};
};

// What one business menu is: the table its window class is built from.
struct Config {
    WindowName name;
    QString title = {};
    bool maximized = false;
    int boardColumns = 2;
    int clientHeight = 6750;  // twips; the client area is 8580 twips wide
    bool readsMargin = true;  // the print margin is read at load
    // Captions taken at load in a business installation (installation kind above 0).
    QVector<Caption> businessCaptions = {};
    Steps atLoad = {};        // run at the end of the load
    QString backButton = {};  // enabled when a panel opens
    QVector<Control> controls = {};

    Control* find(const QString& controlName);
    void remove(const QString& controlName);
};

// Controls of the table.
Control menu(const QString& name, const QString& caption);
Control submenu(const QString& name, const QString& caption, const QString& parent);
Control separator(const QString& name, const QString& parent);
Control entry(const QString& name, const QString& caption, const QString& parent);
Control mainButton(const QString& name, const QString& caption);
Control button(const QString& name, const QString& caption, const QString& place);
Control picture(const QString& name, const QString& place);
Control panel(const QString& name, const QString& caption, const QString& place = kBoard);
Control label(const QString& name, const QString& text, const QString& place);
Control banner(const QString& name, const QString& text);
Control textBox(const QString& name, const QString& text, const QString& place);
Control option(const QString& name, const QString& caption, const QString& place);
Control checkBox(const QString& name, const QString& caption, const QString& place);

// Steps.
Step setVar(QString ProcessState::*var, const QString& value);
Step showWindow(const WindowName& window);
Step showModal(const WindowName& window);
Step loadWindow(const WindowName& window);
Step pressIn(const WindowName& window, const QString& control);
Step hideIn(const WindowName& window, const QString& control);
Step showIn(const WindowName& window, const QString& control);
Step disableIn(const WindowName& window, const QString& control);
Step captionIn(const WindowName& window, const QString& control, const QString& text);
Step selectIn(const WindowName& window, const QString& control);
Step focusIn(const WindowName& window, const QString& control);
Step normalState(const WindowName& window);
Step placeBelowFrame(const WindowName& window, const QString& control, const QString& frame);
Step message(const QString& text);
Step busy();
Step call(const QString& what, Action action);
Step openPanel(const QString& frame, const QString& focus);
Step hideOwn(const QString& control);
Step showOwn(const QString& control);
Step enableOwn(const QString& control);
Step disableOwn(const QString& control);
Step focusOwn(const QString& control);
Step pressOwn(const QString& control);
Step takePlace(const QString& control, const QString& of);
Step unloadMenu();

// Routes.
Route go(Steps steps);
Route opens(const WindowName& window);
Route opensBusy(const WindowName& window);

// The numeric value of tipo_instalacion (0 when it does not begin with a digit).
int installationKind();

// Messages of the business menus.
QString noPermissionMessage();

}  // namespace BizMenu

class BusinessMenu : public Form {
    Q_OBJECT
public:
    explicit BusinessMenu(BizMenu::Config config);
    void Form_Load() override;

    const BizMenu::Config& config() const { return config_; }
    // Entries that were disabled at load because a window they open is not built yet.
    QStringList pendingEntries() const;
    // The windows an entry would open or touch under the current settings.
    std::vector<WindowName> windowsNeeded(const QString& controlName) const;
    // What the last chosen entry did, one line a step ("show frmlistado2", ...).
    const QStringList& lastSteps() const { return trace_; }
    // True while an own control is not hidden (its window need not be on screen).
    bool ownVisible(const QString& controlName) const;
    // Enabled as the user finds it (a hidden menu entry counts as disabled).
    bool ownEnabled(const QString& controlName) const;
    QString ownToolTip(const QString& controlName) const;
    QString ownCaption(const QString& controlName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void reservePanelRoom();
    void addControl(const BizMenu::Control& c);
    void choose(const QString& controlName);
    void execOwn(const BizMenu::Step& s);
    void collectWindows(const QString& controlName, std::vector<WindowName>& out, int depth) const;
    void markPending();
    void setOwnEnabled(const QString& controlName, bool enabled);
    QObject* own(const QString& controlName) const;

    BizMenu::Config config_;
    QHash<QString, int> index_;  // control name -> row of the table
    QHash<QString, QObject*> objects_;
    QHash<QString, QWidget*> places_;
    QHash<QString, int> panelButtons_;  // place -> buttons of the table laid in it
    QSet<QString> pending_;
    QSet<QObject*> closeOnDoubleClick_;
    QMenuBar* menuBar_ = nullptr;
    QGridLayout* boardGrid_ = nullptr;
    QGridLayout* boardArea_ = nullptr;
    QStringList trace_;
    int depth_ = 0;
};

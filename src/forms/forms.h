#pragma once
// Windows with one life cycle: a window is created and its Form_Load
// runs at its first use; Show brings it up (modal or not); Unload ends it and the
// next use loads it afresh. A registry hands out the one instance of each window
// by name, so windows open and press each other without knowing each other's class.
//
// Windows reach each other only by the names of window_names.h (Forms::show, get,
// press) and hand things over through small interfaces the receiving window implements
// (PartyPickTarget, PurchaseLine, DocumentOpener, CatalogueBrowser, BillsTaker,
// ServiceLineTaker, ...), never through another window's controls; work that crosses
// windows goes through the modules. A receiving window not built yet is simply not found.
// Every handler runs behind the error boundary (Forms::guard: Form::press,
// Form::runHandler, Forms::guarded for connect(), Forms::onEnter, addMenuEntry): a DbError
// or any other exception is logged to errores.log with its statement and shown as one
// Spanish message, never SQL.
#include "forms/window_names.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

class QAbstractButton;
class QAction;
class QMenu;
class QPushButton;

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    const QString& formName() const { return name_; }

    // The tallest a window opens, or is restored to from maximized: the work area of a
    // 1366x768 screen above a 40 px task bar, less a title bar of up to 38 px.
    static constexpr int kTallest = 690;

    // A window's events; windows override what they need.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Set `cancel` to keep the window open.
    virtual void Form_Unload(bool& cancel) { (void)cancel; }

    // Loads (if needed) and shows; a window already shown only comes to the front.
    // Modal shows return when the window hides or unloads.
    void Show(bool modal = false);
    void Hide();
    // Ends the window; the next use loads a new one.
    void Unload();
    bool isLoaded() const { return !unloaded_; }

    // Buttons that other windows (and tests) press by name.
    QPushButton* addButton(const QString& controlName, const QString& caption, std::function<void()> handler);
    // A menu entry pressed by name in the same way (its object name is `controlName`).
    QAction* addMenuEntry(QMenu* menu, const QString& controlName, const QString& caption,
                          std::function<void()> handler);
    void registerHandler(const QString& controlName, std::function<void()> handler);
    // A user's press: refused (false, nothing run) when the control is disabled or hidden,
    // itself or the panel it is on, as a click would be.
    bool press(const QString& controlName);
    // What the windows' own code does: runs the handler, with its own checks, even when the
    // control is hidden or disabled (windows press their own hidden buttons, and each
    // other's). False when there is no handler of that name.
    bool runHandler(const QString& controlName);
    bool hasHandler(const QString& controlName) const { return handlers_.contains(controlName); }

    // A control of this window by its name (the names the system gives them). A control of
    // a panel the window makes on first use is made when it is asked for.
    template <class T>
    T* control(const QString& controlName) const
    {
        if (T* c = findChild<T*>(controlName)) return c;
        if (!const_cast<Form*>(this)->buildDeferredControls()) return nullptr;
        return findChild<T*>(controlName);
    }

    // Centres the window on the screen, where each window opens.
    void centerOnScreen();

Q_SIGNALS:
    void hidden();

protected:
    // Makes the controls a window leaves for their first use (panels hidden until then);
    // true when it made any now. Asking for one of them by name, or pressing one, makes them.
    virtual bool buildDeferredControls() { return false; }
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class Forms;
    QString name_;
    QHash<QString, std::function<void()>> handlers_;
    bool unloaded_ = false;
    bool inModal_ = false;
};

// A control made with the object name other windows and tests find it by:
// named<QLabel>(parent, "Label1", "caption"), named<QLineEdit>(parent, "Text1").
template <class T, class... Args>
T* named(QWidget* parent, const QString& name, Args&&... args)
{
    T* control = new T(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    return control;
}

// A window whose load failed (the server could not be reached, a table could not be read):
// it was not kept, and `message` says that it could not be opened, and why. The error
// boundary (Forms::guard) shows it; what() is for the error log.
class OpeningFailed : public std::runtime_error {
public:
    OpeningFailed(const QString& title, const std::exception_ptr& failure);
    QString message;
};

// The registry of windows.
class Forms {
public:
    using Factory = std::function<Form*()>;

    // Windows are named only by the constants of window_names.h (`Win::frm_excel`).
    static void registerForm(const WindowName& w, Factory factory) { registerForm(w.str(), std::move(factory)); }
    template <class T>
    static void registerForm(const WindowName& w)
    {
        registerForm(w.str(), [] { return new T(); });
    }
    static bool isBuilt(const WindowName& w) { return isBuilt(w.str()); }
    static QStringList builtNames();
    // The class of the window registered under `w`, as the code spells it (empty when none
    // is built): one is made, not loaded, and dropped. The class column of window_names.h is
    // checked against it.
    static QString classOf(const WindowName& w);
    // The rest of the table, written by `registrar` the first time the table is asked
    // for a window it does not hold (or for all its names): the start registers only the
    // window it shows first. A window registered afterwards writes the table first, so
    // that it replaces what the registrar would register under its name.
    static void registerOnDemand(std::function<void()> registrar);

    // The loaded instance, loading it hidden (Form_Load runs) when needed;
    // nullptr when no such window is built. A load that fails throws OpeningFailed, and
    // the half-made window is not kept.
    static Form* get(const WindowName& w) { return get(w.str()); }
    template <class T>
    static T* get(const WindowName& w)
    {
        return dynamic_cast<T*>(get(w.str()));
    }
    // The instance only if it is loaded now.
    static Form* loaded(const WindowName& w) { return loaded(w.str()); }
    // Loads and shows a window. Every request is kept in the route log; a window
    // that is not built is reported (false) and nothing is shown.
    static bool show(const WindowName& w, bool modal = false) { return show(w.str(), modal); }
    // Presses a button of a window as code does (Form::runHandler: hidden or disabled
    // too), loading it hidden first when needed.
    static bool press(const WindowName& w, const QString& controlName) { return press(w.str(), controlName); }
    static void unload(const WindowName& w) { unload(w.str()); }
    static void unloadAll();

    // A control that opens a window not built yet: disabled, its tooltip saying what
    // it will open. Returns whether the window is built (and the control left alone).
    static bool markPending(QWidget* control, const WindowName& w, const QString& description);
    static QString pendingTip(const WindowName& w, const QString& description);

    // The error boundary of every user action: runs `action`; a database failure (or
    // any other exception) is caught after its transaction rolled back, its details
    // go to the error log of the data folder, and one Spanish message is shown. No
    // exception reaches Qt's event loop. False when the action failed.
    static bool guard(const std::function<void()>& action);
    // A handler for connect(): the same action behind the error boundary.
    template <class F>
    static auto guarded(F f)
    {
        return [f](auto&&...) { guard(f); };
    }

    // Enter (or the keypad's Enter) in each of `widgets` runs `action` behind the error
    // boundary instead of reaching the widget.
    static void onEnter(std::initializer_list<QWidget*> widgets, std::function<void()> action);
    // A double-click on `widget` runs `action` behind the same boundary.
    static void onDoubleClick(QWidget* widget, std::function<void()> action);

    static QStringList routeLog();
    static void clearRouteLog();

    // Tests replace the local event loop of modal shows: the driver acts on the
    // window, and the show returns when the driver does.
    static void setModalDriver(std::function<void(Form*)> driver);
    static const std::function<void(Form*)>& modalDriver();

    // Ends the program ("the program ends at once"). Tests install a handler that
    // only records it.
    static void endProgram();
    // What closing a program's last window does: ends the program when none of its
    // windows is shown any more.
    static void endProgramWhenNoWindowShown();
    static void setEndProgramHandler(std::function<void()> handler);
    static bool programEnded();
    static void resetProgramEnded();

private:
    friend class Form;
    static void registerForm(const QString& name, Factory factory);
    static bool isBuilt(const QString& name);
    static Form* get(const QString& name);
    static Form* loaded(const QString& name);
    static bool show(const QString& name, bool modal);
    static bool press(const QString& formName, const QString& controlName);
    static void unload(const QString& name);
    static void forget(Form* form);
};

// Hourglass pointer for the length of a scope.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

#include "forms/forms.h"

#include "base/errorlog.h"
#include "base/outcome.h"
#include "data/db.h"
#include "forms/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QThread>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
struct Registry {
    QHash<QString, Forms::Factory> factories;  // key: lower-case name
    QHash<QString, QPointer<Form>> instances;  // key: lower-case name
    QStringList routeLog;
    std::function<void(Form*)> modalDriver;
    std::function<void()> endHandler;
    std::function<void()> registrar;  // the table's rest, until first asked
    bool ended = false;
};

Registry& reg()
{
    static Registry r;
    return r;
}

QString key(const QString& name) { return name.toLower(); }

// Writes the rest of the table when it is still to be written.
void completeTable()
{
    if (!reg().registrar) return;
    const std::function<void()> registrar = std::exchange(reg().registrar, nullptr);
    registrar();
}

// The factory of `name`, the rest of the table written first when it lacks it; empty when
// no window of that name is built. A copy: a factory may register windows itself.
Forms::Factory factoryOf(const QString& name)
{
    auto it = reg().factories.constFind(key(name));
    if (it != reg().factories.cend()) return it.value();
    completeTable();
    return reg().factories.value(key(name));
}
// Once a closed window is gone (its widgets, models and the rows they held), the
// allocator hands its free memory back to the system: a large listing would otherwise
// stay in the process after its window closed. `destroyed` comes before the window's
// children (its grids and their rows) are deleted, so the memory is handed back from the
// event loop, when all of it is free.
void giveMemoryBackWhenGone(Form* form)
{
#if defined(__GLIBC__)
    // Windows closed together (the program's end) hand it back once.
    static bool pending = false;
    QObject::connect(form, &QObject::destroyed, [] {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app || pending) return;
        pending = true;
        QMetaObject::invokeMethod(
            app,
            [] {
                pending = false;
                malloc_trim(0);
            },
            Qt::QueuedConnection);
    });
#else
    Q_UNUSED(form);
#endif
}
}  // namespace

Form::Form(const QString& name, QWidget* parent) : QWidget(parent, Qt::Window), name_(name)
{
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form() { Forms::forget(this); }

void Form::Show(bool modal)
{
    if (unloaded_) return;
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    if (modal) setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    Form_Activate();
    if (!modal || unloaded_ || !isVisible()) return;
    inModal_ = true;
    QPointer<Form> self(this);
    if (Forms::modalDriver()) {
        Forms::modalDriver()(this);
        if (self && self->isVisible()) self->Hide();
    } else {
        QEventLoop loop;
        connect(this, &Form::hidden, &loop, &QEventLoop::quit);
        connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (self) {
        self->inModal_ = false;
        self->setWindowModality(Qt::NonModal);
    }
}

void Form::Hide() { hide(); }

void Form::Unload()
{
    if (unloaded_) return;
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) return;
    unloaded_ = true;
    Forms::forget(this);
    hide();
    giveMemoryBackWhenGone(this);
    deleteLater();
}

QPushButton* Form::addButton(const QString& controlName, const QString& caption, std::function<void()> handler)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(controlName);
    registerHandler(controlName, handler);
    // Qt already keeps a user's click off a disabled or hidden button; a click() from code runs it.
    connect(b, &QPushButton::clicked, this, [this, controlName] { runHandler(controlName); });
    return b;
}

QAction* Form::addMenuEntry(QMenu* menu, const QString& controlName, const QString& caption,
                            std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(controlName);
    registerHandler(controlName, std::move(handler));
    connect(a, &QAction::triggered, this, [this, controlName] { runHandler(controlName); });
    return a;
}

void Form::registerHandler(const QString& controlName, std::function<void()> handler)
{
    handlers_.insert(controlName, std::move(handler));
}

bool Form::press(const QString& controlName)
{
    // What a user cannot click is not pressed: a control disabled, or hidden (itself or
    // the panel it is on). A handler with no control of its name runs as it is.
    if (!hasHandler(controlName)) buildDeferredControls();
    if (const QWidget* w = findChild<QWidget*>(controlName)) {
        if (!w->isEnabled() || !w->isVisibleTo(this)) return false;
    } else if (const QAction* a = findChild<QAction*>(controlName)) {
        if (!a->isEnabled() || !a->isVisible()) return false;
    }
    return runHandler(controlName);
}

bool Form::runHandler(const QString& controlName)
{
    auto it = handlers_.find(controlName);
    if (it == handlers_.end()) {
        if (!buildDeferredControls()) return false;
        it = handlers_.find(controlName);
        if (it == handlers_.end()) return false;
    }
    auto handler = it.value();  // the handler may unload this window
    Forms::guard(handler);
    return true;
}

void Form::centerOnScreen()
{
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect r = s->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    if (!unloaded_) Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    event->accept();
    if (!unloaded_) {
        unloaded_ = true;
        Forms::forget(this);
        giveMemoryBackWhenGone(this);
        deleteLater();
    }
}

void Form::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT hidden();
}

namespace {
// Why the load of a window failed, in the words of its message.
QString whyNotOpened(const std::exception_ptr& failure, QString* log)
{
    try {
        std::rethrow_exception(failure);
    } catch (const DbError& e) {
        *log = QString::fromUtf8(e.what());
        if (e.busy) return QStringLiteral("otro equipo está usando la base de datos; intente de nuevo.");
        if (e.lost) return QStringLiteral("se perdió la conexión con el servidor; intente de nuevo.");
        if (e.table.isEmpty()) return QStringLiteral("falló la base de datos.");
        return QStringLiteral("falló la base de datos (tabla %1).").arg(e.table);
    } catch (const std::exception& e) {
        *log = QString::fromUtf8(e.what());
    } catch (...) {
        *log = QStringLiteral("excepcion desconocida");
    }
    return QStringLiteral("ocurrió un error inesperado.");
}

std::string openingLog(const QString& title, const std::exception_ptr& failure)
{
    QString log;
    whyNotOpened(failure, &log);
    return (QStringLiteral("abrir la ventana ") + title + QStringLiteral(": ") + log).toStdString();
}
}  // namespace

OpeningFailed::OpeningFailed(const QString& title, const std::exception_ptr& failure)
    : std::runtime_error(openingLog(title, failure))
{
    QString log;
    message = QStringLiteral("No se pudo abrir la ventana %1: %2").arg(title, whyNotOpened(failure, &log));
}

void Forms::registerForm(const QString& name, Factory factory)
{
    completeTable();
    reg().factories.insert(key(name), std::move(factory));
}

void Forms::registerOnDemand(std::function<void()> registrar) { reg().registrar = std::move(registrar); }

bool Forms::isBuilt(const QString& name) { return bool(factoryOf(name)); }

QString Forms::classOf(const WindowName& w)
{
    const Factory make = factoryOf(w.str());
    if (!make) return {};
    const std::unique_ptr<Form> f(make());
    const char* mangled = typeid(*f).name();
#if defined(__GNUG__)
    int status = 0;
    const std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                       std::free);
    QString name = QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
#else
    QString name = QString::fromLatin1(mangled);
    if (name.startsWith(QLatin1String("class "))) name.remove(0, 6);
#endif
    // The class by its own name, without its namespace: the file it is in says the rest.
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

QStringList Forms::builtNames()
{
    completeTable();
    QStringList names = reg().factories.keys();
    names.sort();
    return names;
}

Form* Forms::loaded(const QString& name)
{
    auto it = reg().instances.find(key(name));
    if (it == reg().instances.end() || it.value().isNull() || it.value()->unloaded_) return nullptr;
    return it.value().data();
}

Form* Forms::get(const QString& name)
{
    if (Form* f = loaded(name)) return f;
    const Factory make = factoryOf(name);
    if (!make) return nullptr;
    Form* f = make();
    // Registered before its load runs: the load may ask for its own window by name.
    reg().instances.insert(key(name), f);
    // A window whose load failed is half made: it is not kept, and the next use loads a new
    // one.
    const auto drop = [f] {
        f->unloaded_ = true;
        forget(f);
        f->hide();
        f->deleteLater();
    };
    try {
        f->Form_Load();
    } catch (const OpeningFailed&) {
        // Another window this one's load opened: its message says which, and why.
        drop();
        throw;
    } catch (...) {
        const QString title = f->windowTitle().isEmpty() ? name : f->windowTitle();
        drop();
        throw OpeningFailed(title, std::current_exception());
    }
    if (f->unloaded_) return nullptr;  // the load closed the window
    return f;
}

bool Forms::show(const QString& name, bool modal)
{
    reg().routeLog.append(name);
    Form* f = get(name);
    if (!f) return false;
    f->Show(modal);
    return true;
}

bool Forms::press(const QString& formName, const QString& controlName)
{
    Form* f = get(formName);
    if (!f) return false;
    return f->runHandler(controlName);
}

void Forms::unload(const QString& name)
{
    if (Form* f = loaded(name)) f->Unload();
}

void Forms::unloadAll()
{
    const auto instances = reg().instances;
    for (const QPointer<Form>& p : instances)
        if (p) p->Unload();
    reg().instances.clear();
}

QStringList Forms::routeLog() { return reg().routeLog; }
void Forms::clearRouteLog() { reg().routeLog.clear(); }

void Forms::setModalDriver(std::function<void(Form*)> driver) { reg().modalDriver = std::move(driver); }
const std::function<void(Form*)>& Forms::modalDriver() { return reg().modalDriver; }

void Forms::endProgram()
{
    reg().ended = true;
    if (reg().endHandler) {
        reg().endHandler();
        return;
    }
    unloadAll();
    QCoreApplication::exit(0);
}

void Forms::endProgramWhenNoWindowShown()
{
    const auto instances = reg().instances;
    for (const QPointer<Form>& p : instances)
        if (p && p->isVisible()) return;
    endProgram();
}

void Forms::setEndProgramHandler(std::function<void()> handler) { reg().endHandler = std::move(handler); }
bool Forms::programEnded() { return reg().ended; }
void Forms::resetProgramEnded() { reg().ended = false; }

void Forms::forget(Form* form)
{
    auto& inst = reg().instances;
    for (auto it = inst.begin(); it != inst.end();) {
        if (it.value().isNull() || it.value().data() == form)
            it = inst.erase(it);
        else
            ++it;
    }
}

QString Forms::pendingTip(const WindowName& w, const QString& description)
{
    return QStringLiteral("Abrirá %1 (%2); aún no está disponible").arg(description, w.str());
}

bool Forms::markPending(QWidget* control, const WindowName& w, const QString& description)
{
    if (isBuilt(w)) return true;
    if (control) {
        control->setEnabled(false);
        control->setToolTip(pendingTip(w, description));
    }
    return false;
}

namespace {
// Runs an action, behind the error boundary, on the events `matches` picks, which
// go no further.
class ActionFilter : public QObject {
public:
    ActionFilter(QObject* parent, std::function<bool(const QEvent*)> matches, std::function<void()> action)
        : QObject(parent), matches_(std::move(matches)), action_(std::move(action))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (matches_(event)) {
            Forms::guard(action_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(const QEvent*)> matches_;
    std::function<void()> action_;
};
}  // namespace

void Forms::onEnter(std::initializer_list<QWidget*> widgets, std::function<void()> action)
{
    if (widgets.size() == 0) return;
    auto* filter = new ActionFilter(
        *widgets.begin(),
        [](const QEvent* e) {
            if (e->type() != QEvent::KeyPress) return false;
            const int key = static_cast<const QKeyEvent*>(e)->key();
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        },
        std::move(action));
    for (QWidget* w : widgets) w->installEventFilter(filter);
}

void Forms::onDoubleClick(QWidget* widget, std::function<void()> action)
{
    widget->installEventFilter(new ActionFilter(
        widget, [](const QEvent* e) { return e->type() == QEvent::MouseButtonDblClick; }, std::move(action)));
}

bool Forms::guard(const std::function<void()>& action)
{
    static int depth = 0;
    static int outerLoop = -1;
    // Only the outermost action of an event loop reports: a press nested in code
    // lets the failure travel up so the whole action is rolled back and told once.
    // A modal window's own event loop starts new actions: their failures must stop
    // here, since no exception may cross Qt's event loop.
    const int loop = QThread::currentThread()->loopLevel();
    if (depth > 0 && loop == outerLoop) {
        action();
        return true;
    }
    const QString unexpected =
        QStringLiteral("Ocurrio un error inesperado; la operacion no se completo y no se guardo nada.");
    const int savedLoop = outerLoop;
    outerLoop = loop;
    QString message;
    ++depth;
    try {
        action();
    } catch (const OpeningFailed& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        message = e.message;
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        message = dbFailureMessage(e, QString());
    } catch (const std::exception& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
        message = unexpected;
    } catch (...) {
        ErrorLog::write(QStringLiteral("excepcion desconocida"));
        message = unexpected;
    }
    --depth;
    outerLoop = savedLoop;
    if (message.isEmpty()) return true;
    // The transaction has unwound by now, so the box blocks no other PC.
    msgbox(message, Msg::Critical);
    return false;
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

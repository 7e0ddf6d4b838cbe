#include "shell/login_window.h"

#include "base/state.h"
#include "forms/dialogs.h"
#include "shell/hotel_menu_window.h"
#include "shell/welcome_window.h"
#include "shell/login.h"
#include "values/values.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>

namespace {
// The password box's own look: the style of the program, with "*" for each character.
class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A start that cannot go on: the program ends, and says so in its exit code.
void endFailedStart()
{
    g.codigo_salida = 1;
    Forms::endProgram();
}
}  // namespace

LoginWindow::LoginWindow() : Form(Win::frmpass.str())
{
    setWindowTitle(QStringLiteral("Clave de Seguridad"));
    auto* grid = new QGridLayout(this);
    auto* label3 = new QLabel(QStringLiteral("Ingrese Login :"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The user name is picked from the list or typed. The box gets its line edit directly:
    // setEditable would also build the drop-down list (its view, scroll bars and scrollers)
    // before the first paint; this way Qt builds it when the list first opens.
    auto* typedUser = new QLineEdit(Combo1);
    typedUser->setPalette(Combo1->palette());
    Combo1->setLineEdit(typedUser);
    auto* label1 = new QLabel(QStringLiteral("Ingrese Password :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*". A style of its own says so: a style sheet would
    // put the window under the style sheet engine, which slows the login's first paint.
    auto* stars = new StarPasswordStyle;
    stars->setParent(Text1);
    Text1->setStyle(stars);
    Label4 = new QLabel(
        QStringLiteral("El administrador tiene una clave predefinida; cambiela desde la lista de usuarios."), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setWordWrap(true);
    // Shown only to an installation whose administrator keeps the built-in password.
    Label4->hide();
    auto* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    auto* cancel = addButton(QStringLiteral("Command2"), QStringLiteral("&Cancelar"), [this] { Command2_Click(); });
    ok->setDefault(false);
    ok->setAutoDefault(false);
    grid->addWidget(label3, 0, 0);
    grid->addWidget(Combo1, 0, 1);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label4, 2, 0, 1, 2);
    grid->addWidget(ok, 3, 0);
    grid->addWidget(cancel, 3, 1);
    Combo1->installEventFilter(this);
    Text1->installEventFilter(this);
    // The password is derived as it is typed, so that Return mostly finds it done.
    aheadTimer_ = new QTimer(this);
    aheadTimer_->setSingleShot(true);
    aheadTimer_->setInterval(20);
    connect(aheadTimer_, &QTimer::timeout, this, Forms::guarded([this] { deriveAhead(); }));
    connect(Text1, &QLineEdit::textEdited, this, [this] { aheadTimer_->start(); });
    resize(420, 180);
}

LoginWindow::~LoginWindow() { ahead_.reset(); }

void LoginWindow::paintEvent(QPaintEvent* event)
{
    Form::paintEvent(event);
    if (keptDatabasesAsked_) return;
    keptDatabasesAsked_ = true;
    // After the first drawing is on the screen, so the window does not wait for them.
    QTimer::singleShot(0, this, &Login::openKeptDatabases);
}

void LoginWindow::deriveAhead()
{
    // One derivation at a time: the text typed meanwhile is taken when it ends.
    if (ahead_ && ahead_->running()) {
        aheadTimer_->start();
        return;
    }
    const QString user = Combo1->currentText();
    const QString password = Text1->text();
    if (ahead_ && ahead_->user == user && ahead_->password == password) return;
    ahead_ = Login::deriveAhead(user, password);
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Combo1) {
                Text1->setFocus();
                return true;
            }
            if (watched == Text1) {
                runHandler(QStringLiteral("Command1"));
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

void LoginWindow::Form_Load()
{
    centerOnScreen();
    const Login::Preparation start = Login::takePrepared(g.carpeta_programa);
    Combo1->clear();
    Combo1->addItems(start.users);
    showOutcome(start);
    if (!start) {
        // Without settings or a database there is nothing to log in to; the other
        // failures leave the window open with what was read, as the login allows.
        if (start.fatal) endFailedStart();
        return;
    }
    Combo1->setCurrentText(start.administrator);
    Label4->setVisible(start.builtInAdminPassword);
    if (g.modo_ingreso == 0) login(true);
}

void LoginWindow::Command1_Click() { login(false); }

void LoginWindow::Command2_Click() { Unload(); }

void LoginWindow::login(bool automatic)
{
    const QString user = Combo1->currentText();
    // While the password is derived, what the next windows need is made, none of it shown:
    // the welcome window is loaded hidden when every level goes through it (outside a point
    // of sale), and the hotel menu's pictures are drawn.
    bool welcomePrepared = false;
    const auto prepareNextWindows = [&welcomePrepared] {
        if (g.modo_caja != 1 && !Forms::loaded(Win::frmpassw)) welcomePrepared = Forms::get(Win::frmpassw) != nullptr;
        if (g.rubro_negocio != 1 && Val(g.tipo_instalacion) == 0) HotelMenuWindow::preparePictures();
    };
    aheadTimer_->stop();
    const Login::Check check = automatic ? Login::checkAutomatic(user, g.carpeta_programa)
                                         : Login::check(user, Text1->text(), g.carpeta_programa, prepareNextWindows,
                                                        ahead_.get());
    ahead_.reset();
    // A password refused leaves nothing of it behind.
    if (!check && welcomePrepared) Forms::unload(Win::frmpassw);
    showOutcome(check);
    if (!check) {
        if (check.endProgram) endFailedStart();
        return;
    }

    // The level is set before the welcome window routes by it, also with the
    // master password; the user name is set in every start so documents carry it.
    g.nivel_usuario = check.level;
    g.nombre_usuario = user;
    // The day's copy of the main database is made at every login, whoever logs in.
    WelcomeWindow::copiar_backup();
    if (check.by == Login::Check::By::Password && g.modo_caja == 1) {
        switch (check.level) {
            case 1:
                Forms::show(Win::frmpassw);
                break;
            case 2:
            case 3:
                Forms::show(Win::frm_busq_venta);
                break;
            case 4:
                Forms::show(Win::frm_busq_venta1);
                break;
            default:
                break;
        }
        Unload();
        return;
    }
    Forms::show(Win::frmpassw);
    Unload();
    if (g.modo_ingreso != 2) Forms::press(Win::frmpassw, QStringLiteral("Command1"));
}

#include "shell/welcome_window.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "forms/dialogs.h"
#include "shell/backup_rotation.h"
#include "shell/exchange_rate.h"
#include "values/values.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QTimer>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The rate file holds that rate exactly as the save writes it: the save would change nothing,
// and its wait for the disk would only delay the menu (a rate accepted as it came, most days).
bool holdsRate(const QString& path, float rate)
{
    const QByteArray saved = (Files::numberField(double(rate)) + QStringLiteral("\r\n")).toLatin1();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == saved.size() && file.readAll() == saved;
}
}  // namespace

WelcomeWindow::WelcomeWindow() : Form(Win::frmpassw.str())
{
    setWindowTitle(QStringLiteral("INGRESO AL SISTEMA"));
    auto* grid = new QGridLayout(this);
    auto* last = new QLabel(QStringLiteral("Ultimo valor del Dolar"), this);
    Text3 = new QLineEdit(QStringLiteral(" 3.48"), this);
    Text3->setObjectName(QStringLiteral("Text3"));
    auto* label1 = new QLabel(QStringLiteral("Escriba el nuevo valor :"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(QStringLiteral("3.48"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->hide();
    auto* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    auto* cancel = addButton(QStringLiteral("Command2"), QStringLiteral("&Cancelar"), [this] { Command2_Click(); });
    auto* hidden = addButton(QStringLiteral("Command3"), QStringLiteral("Command3"), [this] { Command3_Click(); });
    hidden->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    auto* welcome = new QVBoxLayout(Frame1);
    auto* hello = new QLabel(QStringLiteral("Bienvenido al Sistema !!"), Frame1);
    QFont big = hello->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    hello->setFont(big);
    welcome->addWidget(hello);

    grid->addWidget(last, 0, 0);
    grid->addWidget(Text3, 0, 1);
    grid->addWidget(label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(ok, 2, 0);
    grid->addWidget(cancel, 2, 1);
    grid->addWidget(Frame1, 0, 2, 3, 1);

    // A blank panel that covers the controls once the menu is on its way.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setAutoFillBackground(true);
    Frame2->resize(5535 / 15, 3615 / 15);
    Frame2->hide();
    Text1->installEventFilter(this);
    resize(560, 200);
}

bool WelcomeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // "&Aceptar" takes an empty box or a number and refuses anything else
            // with the message Enter would show.
            runHandler(QStringLiteral("Command1"));
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void WelcomeWindow::Form_Load()
{
    centerOnScreen();
    Text2->setText(fmtDate(Clock::today()));
    Frame2->move(0, 0);
    const auto lines =
        SharedSettings::readLines(SharedSettings::File::Rate, Files::dataFile(QStringLiteral("dol.txt")), 1);
    if (lines && !lines->isEmpty()) {
        Text3->setText(lines->first());
        Text1->setText(lines->first());
    }
}

void WelcomeWindow::Form_Activate()
{
    if (g.bienvenida_activada) return;
    g.bienvenida_activada = true;
    if (g.nivel_usuario == 1) {
        setWindowTitle(QStringLiteral("VALOR DIARIO DEL DOLAR        "));
        Frame1->hide();
        return;
    }
    if (g.nivel_usuario == 4) {
        Forms::show(Win::frmgastos2);
        Unload();
        return;
    }
    // The day's copy was made by the login, for every level.
    Forms::show(Win::frm_busq_venta);
    Unload();
}

void WelcomeWindow::Command1_Click()
{
    WaitCursor wait;
    const RateOutcome rate = rateFromText(Text1->text());
    if (!rate) {
        showOutcome(rate);
        // Pressed by the login while closed, the window was loaded unseen: it is
        // shown so the rate can be typed, instead of waiting where nobody sees it.
        if (!isVisible()) Show();
        return;
    }
    g.tipo_cambio = rate.rate;
    const QString rateFile = Files::dataFile(QStringLiteral("dol.txt"));
    // On a server the rate is written each time, with its day.
    if (SharedSettings::onServer() || !holdsRate(rateFile, g.tipo_cambio)) showOutcome(saveRate(rateFile, g.tipo_cambio));
    Frame2->show();
    Frame2->raise();
    // Also at a point of sale, the administrator goes on to the main menu: the sellers and
    // the cashier go from the login straight to their windows, and the menu is where
    // they, the customers and the catalogue are set up.
    if (g.rubro_negocio == 1) {
        Forms::show(Win::frmprincip4);
    } else if (Val(g.tipo_instalacion) != 0) {
        Forms::show(Win::frmprincip2);
    } else {
        Forms::show(Win::frmmenu1);
    }
    Unload();
}

void WelcomeWindow::Command2_Click() { Unload(); }

void WelcomeWindow::Command3_Click() { Text3->setText(fmtDate(Clock::today().addDays(30))); }

namespace {
// A failed day's copy says so once, when the screen is free: not while a save holds its
// transaction open, nor over a message or a modal window already waiting for the user.
void showWhenFree(const RotationResult& result)
{
    if (result.ok) return;
    if (Db::openTransactions() > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(250, qApp, [result] { showWhenFree(result); });
        return;
    }
    showOutcome(result);
}
}  // namespace

void WelcomeWindow::copiar_backup()
{
    // Made off the screen's thread, after the menu shows: the receptionist does not wait
    // for the copy of the main database and its check.
    static const bool connected = [] {
        QObject::connect(&DailyCopy::instance(), &DailyCopy::finished, qApp, &showWhenFree);
        return true;
    }();
    (void)connected;
    DailyCopy::instance().start(g.ruta_datos, Clock::today());
}

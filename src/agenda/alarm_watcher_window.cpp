/*
 * Polls the agenda databases on a two-second timer and passes due entries to the notice window one
 * at a time. `Form_Load` starts the timer; each tick lets `watcher_` queue what fell due, and
 * `announce` shows the next entry only while no notice is visible. Entries that must wait stay in
 * the watcher's queue for later ticks.
 */
#include "agenda/alarm_watcher_window.h"

#include "agenda/notice_window.h"
#include "base/clock.h"
#include "base/state.h"
#include "forms/dialogs.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

AlarmWatcherWindow::AlarmWatcherWindow() : Form(QStringLiteral("frm_alarma"))
{
    setWindowTitle(QStringLiteral("Form2"));
    // Its starters show it and hide it at once: it never reaches the screen.
    setAttribute(Qt::WA_DontShowOnScreen);
    auto* frame = new QGroupBox(QStringLiteral("Dia - Mes - Año"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QHBoxLayout(frame);
    auto box = [&](const char* name) {
        auto* t = new QLineEdit(frame);
        t->setObjectName(QString::fromLatin1(name));
        row->addWidget(t);
        return t;
    };
    txtdia = box("txtdia");
    txtmes = box("txtmes");
    txtano = box("txtano");
    Timer1 = new QTimer(this);
    Timer1->setInterval(2000);
    connect(Timer1, &QTimer::timeout, this, Forms::guarded([this] { Timer1_Timer(); }));
}

void AlarmWatcherWindow::Form_Load()
{
    if (!g.carpeta_programa.isEmpty()) QDir::setCurrent(g.carpeta_programa);
    Hide();
    Timer1->start();
}

void AlarmWatcherWindow::Timer1_Timer()
{
    // A message box below runs its own event loop, where the timer keeps ticking.
    if (ticking_) return;
    ticking_ = true;
    // One reading of the clock serves the date boxes and the check, so they cannot fall on
    // different days at midnight.
    const QDateTime now = Clock::now();
    txtdia->setText(QString::number(now.date().day()));
    txtmes->setText(QString::number(now.date().month()));
    txtano->setText(QString::number(now.date().year()));
    const Outcome checked = watcher_.check(now);
    Form* open = Forms::loaded(Win::frmaviso);
    if (watcher_.hasPending() && !(open && open->isVisible())) announce(watcher_.takeNext());
    // Cleared before the message boxes, so ticks that arrive while one is open still look for
    // alarms; `checked` is local and is not disturbed by them.
    ticking_ = false;
    for (const QString& text : checked.texts()) msgbox(text);
}

void AlarmWatcherWindow::announce(const AlarmWatch::Due& due)
{
    if (!Forms::show(Win::frmaviso)) return;
    auto* notice = Forms::get<NoticeWindow>(Win::frmaviso);
    if (!notice) return;
    // The texts are set after the window is shown and replace those its constructor put there.
    // Both time parts are padded to two digits: 9 and 5 read "09:05".
    notice->Label2->setText(QStringLiteral("El usuario tiene una anotacion"));
    notice->Text2->setText(
        QStringLiteral("%1:%2").arg(due.hora, 2, 10, QChar(u'0')).arg(due.minuto, 2, 10, QChar(u'0')));
    notice->Label1->setText(due.descripcion);
}

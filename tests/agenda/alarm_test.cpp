// The alarm watcher and the notice it raises, on a fixed clock.
#include "agenda/alarm_watch.h"
#include "agenda/alarm_watcher_window.h"
#include "agenda/notice_window.h"
#include "base/clock.h"
#include "data/db.h"
#include "support/fixture.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Each test drives the watcher by calling Timer1_Timer itself, so nothing waits for the real
// timer.
class AlarmTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }

    // One row of an entry: its slot, its date and its alarm.
    static void addRow(const QString& database, int hora, const QString& text, int alarmDate, QVariant alarmHour,
                       QVariant alarmMinute, int alarma = 1, int posicion = 1)
    {
        // The date, start and end are the same for every row, so rows differ only in slot, text,
        // position and alarm columns. An empty QVariant for the alarm hour and minute is stored as
        // NULL.
        Db::exec(Db::get(database),
                 QStringLiteral("INSERT INTO horas_agenda (hora, fecha_num, descripcion, posicion, hora_i, min_i, "
                                "hora_f, min_f, alarma, hora1, minut1, fecha_num_alarm) "
                                "VALUES (?, 20260310, ?, ?, 9, 0, 10, 29, ?, ?, ?, ?)"),
                 {hora, text, posicion, alarma, alarmHour, alarmMinute, alarmDate});
    }

    // The date stays at 10 March 2026 and only the time varies, so rows with another alarm date
    // must never come out.
    static QStringList dueTexts(const QString& database, const QTime& at)
    {
        QStringList texts;
        for (const AlarmWatch::Due& d :
             AlarmWatch::dueAt(Db::get(database), database, QDateTime(QDate(2026, 3, 10), at)))
            texts << d.descripcion;
        return texts;
    }

    // The two-second interval is checked here once for all tests. The window stays loaded after
    // Hide(), and its timer must still be running then, since the watch works without being seen.
    AlarmWatcherWindow* startWatcher()
    {
        EXPECT_TRUE(Forms::show(Win::frm_alarma));
        auto* w = Forms::get<AlarmWatcherWindow>(Win::frm_alarma);
        EXPECT_NE(w, nullptr);
        w->Hide();  // as every starter does
        EXPECT_TRUE(w->Timer1->isActive());
        EXPECT_EQ(w->Timer1->interval(), 2000);
        return w;
    }

    // The note line of the notice on screen, or "-" when none is open.
    static QString notice()
    {
        // loaded() gives null once the notice has been closed, and qobject_cast passes that null
        // on, so the label is read only from a window that is there and visible.
        auto* n = qobject_cast<NoticeWindow*>(Forms::loaded(Win::frmaviso));
        return n && n->isVisible() ? n->Label1->text() : QStringLiteral("-");
    }
};

// Checks dueAt alone, without the watcher. "a las diez" fills slots 19 and 20 but must come out
// once; "apagada" has alarma 0, and "ayer" and "mañana" have other alarm dates, so those three
// appear in no case.
TEST_F(AlarmTest, AnEntryIsDueFromItsAlarmHourAndMinuteOnItsAlarmDateOnly)
{
    addRow(QStringLiteral("agenda"), 19, QStringLiteral("a las diez"), 20260310, 10, 0);
    addRow(QStringLiteral("agenda"), 20, QStringLiteral("a las diez"), 20260310, 10, 0);  // second slot, same entry
    addRow(QStringLiteral("agenda"), 21, QStringLiteral("diez y cuarto"), 20260310, 10, 15, 1, 2);
    addRow(QStringLiteral("agenda"), 22, QStringLiteral("sin hora"), 20260310, QVariant(), QVariant(), 1, 3);
    addRow(QStringLiteral("agenda"), 23, QStringLiteral("apagada"), 20260310, 8, 0, 0, 4);
    addRow(QStringLiteral("agenda"), 24, QStringLiteral("ayer"), 20260309, 8, 0, 1, 5);
    addRow(QStringLiteral("agenda"), 25, QStringLiteral("mañana"), 20260311, 8, 0, 1, 5);

    // An entry without an alarm hour is due from 00:00. The others become due at the exact minute:
    // 09:59:59 is too early for 10:00, and 10:14 is too early for 10:15. Once due, an entry stays
    // in the result until the day ends, as the 23:59 case shows.
    const struct {
        QTime at;
        QStringList due;
    } cases[] = {
        {QTime(0, 0), {QStringLiteral("sin hora")}},
        {QTime(9, 59, 59), {QStringLiteral("sin hora")}},
        {QTime(10, 0), {QStringLiteral("sin hora"), QStringLiteral("a las diez")}},
        {QTime(10, 14), {QStringLiteral("sin hora"), QStringLiteral("a las diez")}},
        {QTime(10, 15), {QStringLiteral("sin hora"), QStringLiteral("a las diez"), QStringLiteral("diez y cuarto")}},
        {QTime(23, 59), {QStringLiteral("sin hora"), QStringLiteral("a las diez"), QStringLiteral("diez y cuarto")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dueTexts(QStringLiteral("agenda"), c.at), c.due) << c.at.toString().toStdString();
}

// dueAt goes on returning an entry for the rest of its day, so announcing it only once depends on
// the watcher remembering what it has shown. This test follows that memory over several ticks,
// across both databases and past midnight.
TEST_F(AlarmTest, TheWatcherAnnouncesEveryDueEntryOfBothAgendasOnceEach)
{
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    addRow(QStringLiteral("agenda"), 19, QStringLiteral("Llamar al proveedor"), 20260310, 9, 30);
    addRow(QStringLiteral("agenda"), 20, QStringLiteral("Llamar al proveedor"), 20260310, 9, 30);
    addRow(QStringLiteral("agenda1"), 5, QStringLiteral("Reserva hab. 101"), 20260310, 9, 45);
    addRow(QStringLiteral("agenda1"), 6, QStringLiteral("Reserva del día siguiente"), 20260311, 0, 0);

    AlarmWatcherWindow* w = startWatcher();
    w->Timer1_Timer();
    EXPECT_EQ(notice(), QStringLiteral("-"));  // nothing due yet

    // At 09:50 both the 09:30 and the 09:45 entry are due, yet one tick raises one notice,
    // starting with the one from "agenda".
    Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 50)));
    w->Timer1_Timer();
    EXPECT_EQ(notice(), QStringLiteral("Llamar al proveedor"));
    auto* n = Forms::get<NoticeWindow>(Win::frmaviso);
    EXPECT_EQ(n->Label2->text(), QStringLiteral("El usuario tiene una anotacion"));
    EXPECT_EQ(n->Text2->text(), QStringLiteral("09:30"));
    EXPECT_TRUE(n->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(n->windowTitle(), QStringLiteral("AVISO"));

    w->Timer1_Timer();  // the notice is still open: the next one waits
    EXPECT_EQ(notice(), QStringLiteral("Llamar al proveedor"));
    // Closing the notice is what lets the next tick show the waiting entry.
    ASSERT_TRUE(Forms::press(Win::frmaviso, QStringLiteral("Command1")));
    EXPECT_EQ(Forms::loaded(Win::frmaviso), nullptr);

    w->Timer1_Timer();
    EXPECT_EQ(notice(), QStringLiteral("Reserva hab. 101"));
    EXPECT_EQ(Forms::get<NoticeWindow>(Win::frmaviso)->Text2->text(), QStringLiteral("09:45"));
    Forms::press(Win::frmaviso, QStringLiteral("Command1"));
    // Both entries are still due at 09:50, so an empty screen here shows that neither is announced
    // a second time.
    w->Timer1_Timer();
    EXPECT_EQ(notice(), QStringLiteral("-"));  // each entry once

    // The watch goes on past midnight with the new day's date.
    Clock::setFixed(QDateTime(QDate(2026, 3, 11), QTime(0, 0, 2)));
    // The entry of the 11th has its alarm at 00:00, so a tick two seconds into the new day must
    // already find it.
    w->Timer1_Timer();
    EXPECT_EQ(notice(), QStringLiteral("Reserva del día siguiente"));
    EXPECT_EQ(w->txtdia->text(), QStringLiteral("11"));
    EXPECT_TRUE(Forms::loaded(Win::frm_alarma));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(AlarmTest, AnUnreadableAgendaIsReportedOnceAndTheOtherIsStillWatched)
{
    if (Db::server().isSet()) {
        // On a server the agenda is a schema: one whose table is gone cannot be read.
        Db::exec(Db::get(QStringLiteral("agenda1")), QStringLiteral("DROP TABLE horas_agenda"));
        Db::closeAll();
    } else {
        // The connections are closed before the file is removed, since some systems refuse to
        // delete a file that is still open.
        Db::closeAll();
        ASSERT_TRUE(QFile::remove(file(QStringLiteral("agenda1.db"))));
    }
    // closeAll() came first, so this row goes in through a connection that Db::get opens anew.
    addRow(QStringLiteral("agenda"), 19, QStringLiteral("Pagar la luz"), 20260310, 8, 0);

    AlarmWatcherWindow* w = startWatcher();
    // Two ticks meet the same unreadable agenda, so a single message proves that the failure is
    // not repeated every two seconds.
    w->Timer1_Timer();
    w->Timer1_Timer();
    EXPECT_EQ(messages->texts(),
              QStringList{QStringLiteral("No se pudo leer la agenda agenda1: sus alarmas no se vigilarán.")});
    EXPECT_EQ(notice(), QStringLiteral("Pagar la luz"));
    // The watch makes no agenda of its own.
    if (!Db::server().isSet()) {
        // Some database drivers create a missing file when they open it, which would hide the loss
        // behind an empty agenda; the file must still be absent after the ticks.
        EXPECT_FALSE(QFile::exists(file(QStringLiteral("agenda1.db"))));
    }
}

TEST_F(AlarmTest, TheNoticeOpensCentredAsAnOvalWithItsDesignTexts)
{
    ASSERT_TRUE(Forms::show(Win::frmaviso));
    auto* n = Forms::get<NoticeWindow>(Win::frmaviso);
    EXPECT_EQ(n->size(), QSize(513, 266));
    // An empty mask contains no point at all, so without this check the corner test below would
    // also pass for a window with no shape.
    EXPECT_FALSE(n->mask().isEmpty());
    EXPECT_FALSE(n->mask().contains(QPoint(0, 0)));  // the corners lie outside the oval
    // The middle of a 513 by 266 window: 513 / 2 = 256 and 266 / 2 = 133 in whole pixels.
    EXPECT_TRUE(n->mask().contains(QPoint(256, 133)));
    // These are the texts before anyone fills the notice. The watcher replaces all three: Label2
    // gets the sentence that stands in Label1 here, Text2 the alarm time and Label1 the entry's
    // text.
    EXPECT_EQ(n->Label2->text(), QStringLiteral("YA TERMINO UNA HABITACION"));
    EXPECT_EQ(n->Text2->text(), QStringLiteral("Text2"));
    EXPECT_EQ(n->Label1->text(), QStringLiteral("El usuario tiene una anotacion"));
    ASSERT_TRUE(Forms::press(Win::frmaviso, QStringLiteral("Command1")));
    EXPECT_EQ(Forms::loaded(Win::frmaviso), nullptr);
}

}  // namespace

/*
 * Ties each agenda window name to the way its window is built; frm_comprom2 takes a lambda because
 * it is the PlannerWindow class constructed with the kMonth variant.
 */
#include "agenda/register_agenda.h"

#include "agenda/alarm_watcher_window.h"
#include "agenda/planner_window.h"
#include "agenda/reservation_calendar_window.h"
#include "agenda/notice_window.h"
#include "forms/forms.h"

void registerAgendaForms()
{
    Forms::registerForm<AlarmWatcherWindow>(Win::frm_alarma);
    Forms::registerForm<PlannerWindow>(Win::frm_comprom);
    Forms::registerForm<NoticeWindow>(Win::frmaviso);
    Forms::registerForm<ReservationCalendarWindow>(Win::frm_comprom1);
    Forms::registerForm(Win::frm_comprom2, [] { return new PlannerWindow(PlannerWindow::kMonth); });
}

#include "agenda/register_agenda.h"

#include "agenda/frm_alarma.h"
#include "agenda/frm_comprom.h"
#include "agenda/frm_comprom1.h"
#include "agenda/frmaviso.h"
#include "forms/forms.h"

void registerAgendaForms()
{
    Forms::registerForm<frm_alarma>(Win::frm_alarma);
    Forms::registerForm<frm_comprom>(Win::frm_comprom);
    Forms::registerForm<frmaviso>(Win::frmaviso);
    Forms::registerForm<frm_comprom1>(Win::frm_comprom1);
    Forms::registerForm(Win::frm_comprom2, [] { return new frm_comprom(frm_comprom::kMonth); });
}

#include "receivables/register_receivables.h"

#include "forms/forms.h"
#include "receivables/frm_credito.h"
#include "receivables/frmclientes_e.h"
#include "receivables/frmcuentas.h"

void registerReceivablesForms()
{
    Forms::registerForm<frm_credito>(Win::frm_credito);
    Forms::registerForm<frmclientes_e>(Win::frmclientes_e);
    Forms::registerForm<frmcuentas>(Win::frmcuentas);
}

#include "registers/register_registers.h"

#include "registers/frm_mov2.h"
#include "registers/register_window.h"
#include "registers/frm_mov.h"
#include "registers/frmkardex2.h"

void registerRegisterForms()
{
    registerRegisterWindows();
    Forms::registerForm<frm_mov>(Win::frm_mov);
    Forms::registerForm<FRMKARDEX2>(Win::FRMKARDEX2);
    Forms::registerForm<frm_mov2>(Win::frm_mov2);
}

#include "registers/register_registers.h"

#include "registers/frm_mov2.h"
#include "registers/register_window.h"

void registerRegisterForms()
{
    registerRegisterWindows();
    Forms::registerForm<frm_mov2>(Win::frm_mov2);
}

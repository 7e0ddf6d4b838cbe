#include "shell/register_shell.h"

#include "forms/forms.h"
#include "shell/ayuda.h"
#include "shell/frm_param.h"
#include "shell/frmayud.h"
#include "shell/frmmenu1.h"
#include "shell/frmpass.h"
#include "shell/frmpassw.h"
#include "shell/frmprincip1.h"
#include "shell/frmprincip1ayuda.h"
#include "shell/frmprincip2.h"
#include "shell/frmprincip3.h"
#include "shell/frmprincip4.h"
#include "shell/grid_editor.h"

void registerLoginForm() { Forms::registerForm<frmpass>(Win::frmpass); }

void registerShellForms()
{
    registerLoginForm();
    Forms::registerForm<frmpassw>(Win::frmpassw);
    Forms::registerForm<frmmenu1>(Win::frmmenu1);
    Forms::registerForm<frmayud>(Win::frmayud);
    Forms::registerForm<frm_param>(Win::frm_param);
    Forms::registerForm<ayuda>(Win::ayuda);
    for (const WindowName& name : GridEditor::windowNames())
        Forms::registerForm(name, [name] { return new GridEditor(name); });
    Forms::registerForm<frmprincip1>(Win::frmprincip1);
    Forms::registerForm<frmprincip1ayuda>(Win::frmprincip1ayuda);
    Forms::registerForm<frmprincip2>(Win::frmprincip2);
    Forms::registerForm<frmprincip3>(Win::frmprincip3);
    Forms::registerForm<frmprincip4>(Win::frmprincip4);
}

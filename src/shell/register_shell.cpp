#include "shell/register_shell.h"

#include "common/forms.h"
#include "shell/frmpass.h"
#include "shell/frmpassw.h"
#include "shell/ayuda.h"
#include "shell/frmayud.h"
#include "shell/frmmenu1.h"
#include "shell/grid_editor.h"
#include "shell/frmprincip1.h"
#include "shell/frmprincip1ayuda.h"
#include "shell/frmprincip2.h"
#include "shell/frmprincip3.h"
#include "shell/frmprincip4.h"

void registerShellForms()
{
    Forms::registerForm<frmpass>(QStringLiteral("frmpass"));
    Forms::registerForm<frmpassw>(QStringLiteral("frmpassw"));
    Forms::registerForm<frmmenu1>(QStringLiteral("frmmenu1"));
    Forms::registerForm<frmayud>(QStringLiteral("frmayud"));
    Forms::registerForm<ayuda>(QStringLiteral("ayuda"));
    for (const QString& name : GridEditor::windowNames())
        Forms::registerForm(name, [name] { return new GridEditor(name); });
    Forms::registerForm<frmprincip1>(QStringLiteral("frmprincip1"));
    Forms::registerForm<frmprincip1ayuda>(QStringLiteral("frmprincip1ayuda"));
    Forms::registerForm<frmprincip2>(QStringLiteral("frmprincip2"));
    Forms::registerForm<frmprincip3>(QStringLiteral("frmprincip3"));
    Forms::registerForm<frmprincip4>(QStringLiteral("frmprincip4"));
}

#include "shell/register_shell.h"

#include "common/forms.h"
#include "shell/frmpass.h"
#include "shell/frmpassw.h"

void registerShellForms()
{
    Forms::registerForm<frmpass>(QStringLiteral("frmpass"));
    Forms::registerForm<frmpassw>(QStringLiteral("frmpassw"));
}

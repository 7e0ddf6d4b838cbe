/*
 * Ties each shell window's name to the class that builds it, so that other code can open a window
 * through Forms by its name alone.
 */
#include "shell/register_shell.h"

#include "forms/forms.h"
#include "shell/ayuda.h"
#include "shell/installation_settings_window.h"
#include "shell/help_viewer_window.h"
#include "shell/hotel_menu_window.h"
#include "shell/login_window.h"
#include "shell/welcome_window.h"
#include "shell/full_business_menu_window.h"
#include "shell/help_business_menu_window.h"
#include "shell/main_business_menu_window.h"
#include "shell/older_business_menu_window.h"
#include "shell/production_business_menu_window.h"
#include "shell/grid_editor.h"

// Kept apart so the login can be registered without the other windows; registerShellForms calls it
// too, so that one call covers the whole shell.
void registerLoginForm() { Forms::registerForm<LoginWindow>(Win::frmpass); }

void registerShellForms()
{
    registerLoginForm();
    Forms::registerForm<WelcomeWindow>(Win::frmpassw);
    Forms::registerForm<HotelMenuWindow>(Win::frmmenu1);
    Forms::registerForm<HelpViewerWindow>(Win::frmayud);
    Forms::registerForm<InstallationSettingsWindow>(Win::frm_param);
    Forms::registerForm<ayuda>(Win::ayuda);
    // One class serves several names here, so each name gets its own factory. The lambda holds a
    // copy of the name because it runs after the loop, when the loop's reference is gone.
    for (const WindowName& name : GridEditor::windowNames())
        Forms::registerForm(name, [name] { return new GridEditor(name); });
    Forms::registerForm<FullBusinessMenuWindow>(Win::frmprincip1);
    Forms::registerForm<HelpBusinessMenuWindow>(Win::frmprincip1ayuda);
    Forms::registerForm<MainBusinessMenuWindow>(Win::frmprincip2);
    Forms::registerForm<OlderBusinessMenuWindow>(Win::frmprincip3);
    Forms::registerForm<ProductionBusinessMenuWindow>(Win::frmprincip4);
}

/*
 * Opens an editor for a browser, letting it read the opener's choice before it is shown.
 */
#include "catalog/catalogue_browser.h"

#include "forms/forms.h"

bool CatalogueBrowsers::openEditor(CatalogueBrowser& opener, const WindowName& editor, bool modal)
{
    auto* target = dynamic_cast<CatalogueEditor*>(Forms::get(editor));
    if (!target) return false;
    target->openFor(&opener);
    if (!Forms::loaded(editor)) return false;
    return Forms::show(editor, modal);
}

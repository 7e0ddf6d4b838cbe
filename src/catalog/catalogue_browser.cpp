#include "catalog/catalogue_browser.h"

#include "common/forms.h"
#include "common/state.h"

CatalogueBrowser* CatalogueBrowsers::origin()
{
    for (const WindowName& w : Win::all()) {
        if (w.str() != g.form_origen_articulo) continue;
        return dynamic_cast<CatalogueBrowser*>(Forms::loaded(w));
    }
    return nullptr;
}

#pragma once
// What the catalogue editors need of the catalogue browser that opened them: its current
// choice of category, sub-category and product, and a way to show the database again after
// they wrote. Both browsers (the shop's and the hotel's) implement it; the product card and
// the category editor never read a browser's grids or lists.
#include "common/window_names.h"

#include <QString>

struct SubcategoryChoice {
    QString grupo;
    QString subgrupo;
    QString moneda_compra;  // "Soles" or "Dolares"
    QString moneda_venta;
    bool con_formula = false;
    double formula = 0;  // the sale-price percentage
};

class CatalogueBrowser {
public:
    virtual ~CatalogueBrowser() = default;

    // The window's own name, written into g.form_origen_articulo when it loads.
    virtual WindowName browserName() const = 0;

    virtual QString currentCategory() const = 0;
    virtual SubcategoryChoice currentSubcategory() const = 0;  // empty grupo/subgrupo: none chosen
    virtual QString currentProductCode() const = 0;            // empty: no product line chosen

    // After an editor wrote: categories and their list, sub-categories of the chosen category,
    // and the products and stock lines of the chosen sub-category.
    virtual void refreshCategories() = 0;
    virtual void refreshSubcategories() = 0;
    virtual void refreshProducts() = 0;
};

namespace CatalogueBrowsers {

// The browser an editor works with: the one named by g.form_origen_articulo when it is
// loaded, else null (an editor opened with no browser behind it works alone).
CatalogueBrowser* origin();

}  // namespace CatalogueBrowsers

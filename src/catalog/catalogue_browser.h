#pragma once
// What the catalogue editors need of the catalogue browser that opened them: its current
// choice of category, sub-category and product, and a way to show the database again after
// they wrote. Both browsers (the shop's and the hotel's) implement it; the product card and
// the category editor never read a browser's grids or lists.
#include "forms/window_names.h"

#include <QObject>
#include <QPointer>
#include <QString>

struct SubcategoryChoice {
    QString grupo;
    QString subgrupo;
    QString moneda_compra;  // "Soles" or "Dolares"
    QString moneda_venta;
    // The formula switch and its percentage as the sub-category holds them: empty when
    // unset, and the switch is on only when it reads "1".
    QString con_formula;
    QString formula;
};

class CatalogueBrowser {
public:
    virtual ~CatalogueBrowser() = default;

    virtual WindowName browserName() const = 0;

    virtual QString currentCategory() const = 0;
    virtual SubcategoryChoice currentSubcategory() const = 0;  // empty grupo/subgrupo: none chosen
    virtual QString currentProductCode() const = 0;            // empty: no product line chosen

    // After an editor wrote: categories and their list, sub-categories of the chosen category,
    // and the products and stock lines of the chosen sub-category. A name given is the one
    // just written: the list chooses it, as the user would next.
    virtual void refreshCategories(const QString& written = {}) = 0;
    virtual void refreshSubcategories(const QString& written = {}) = 0;
    virtual void refreshProducts() = 0;
};

// A window a browser opens to edit its catalogue (the product card, the category editor).
// It works for the browser that opened it, never for another one loaded at the same time.
class CatalogueEditor {
public:
    virtual ~CatalogueEditor() = default;
    // Reads the opener's choice by the mode of this opening (g.modo_edicion) and fills
    // the window; the opener is kept until the window closes (null: none behind it).
    virtual void openFor(CatalogueBrowser* opener) = 0;
};

// The browser an editor works for, held while the browser lives: a browser closed meanwhile
// reads as none.
class CatalogueOpener {
public:
    void set(CatalogueBrowser* browser)
    {
        browser_ = browser;
        alive_ = dynamic_cast<QObject*>(browser);
    }
    CatalogueBrowser* get() const { return alive_ ? browser_ : nullptr; }

private:
    CatalogueBrowser* browser_ = nullptr;
    QPointer<QObject> alive_;
};

namespace CatalogueBrowsers {

// Loads the editor `editor`, hands it `opener`, then shows it (modal or not). False when
// the editor is not built or closed itself while reading the opener's choice.
bool openEditor(CatalogueBrowser& opener, const WindowName& editor, bool modal);

}  // namespace CatalogueBrowsers

#pragma once
// The category and sub-category editor: adds or modifies one category or one
// sub-category of the catalogue browser's current choice, by the mode in
// g.modo_edicion when it loads ("1" add a category, "2" modify it, "3" add a
// sub-category, "4" modify it). The browser is the one that opened it (handed over
// through CatalogueEditor::openFor); with none behind it the editor still adds a
// category. Saving, and carrying a new code into the rows that use it, is the
// category records module's.
#include "catalog/catalogue_browser.h"
#include "catalog/lookup_table_window.h"
#include "forms/forms.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

class CategoryEditorWindow : public Form, public UnitRequester, public CatalogueEditor {
    Q_OBJECT
public:
    CategoryEditorWindow();
    void Form_Load() override;
    void openFor(CatalogueBrowser* opener) override;

    // The unit chosen in the units editor: the sale unit into Text10/Text9, the
    // purchase unit into Text8/Text7.
    void receiveUnit(Categories::Lookup kind, const QString& code, const QString& name) override;

    void Command1_Click();    // "&Aceptar": saves by the mode in Text1 and closes
    void Command2_Click();    // the purchase units
    void Command3_Click();    // the sale units
    void con_formu_Click();   // "opciones" > "En subgrupos con formula"
    void Combo3_LostFocus();  // the purchase currency is "Soles" or "Dolares"

    QGroupBox* Frame1;  // category
    QLineEdit* Text3;   // category code
    QLineEdit* Text4;   // hidden: the category's description
    QGroupBox* Frame2;  // sub-category
    QLineEdit* Text6;   // its category, shown only
    QLineEdit* Text5;   // sub-category code
    QComboBox* Combo3;  // purchase currency
    QComboBox* Combo1;  // sale currency
    QLineEdit* Text7;   // purchase unit name, shown only
    QLineEdit* Text8;   // hidden: purchase unit code
    QPushButton* Command2;
    QLineEdit* Text9;   // sale unit name, shown only
    QLineEdit* Text10;  // hidden: sale unit code
    QPushButton* Command3;
    QLineEdit* Text11;  // sub-category description
    // The hotel's named choice of the list the sub-category's products go to; it writes
    // the mark into the description. Shown when the hotel's browser opens the window.
    QLabel* labelUso = nullptr;
    QComboBox* cboUso = nullptr;
    QGroupBox* Frame3;  // the sale-price formula
    QLineEdit* Text12;  // its percentage
    QCheckBox* Check1;  // "Aceptar fórmula"
    QPushButton* Command4;
    QPushButton* Command1;
    QPushButton* Command8;
    QLineEdit* Text1;    // hidden: the mode of this opening
    QLineEdit* tcopia1;  // hidden: the category code as loaded
    QLineEdit* tcopia2;  // hidden: the sub-category code as loaded
    QMenuBar* menuBar;
    QMenu* opc;
    QAction* con_formu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loads the category or sub-category of the mode; false when it cannot be read.
    bool loadChoice(int mode);
    int modeNumber() const;

    CatalogueOpener opener_;
    void showPanel(QGroupBox* panel);
    void askForUnit(const QString& mode, const QString& caption);
};

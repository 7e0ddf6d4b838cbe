#pragma once
// "Form2", the import windows: a block of cells copied in a spreadsheet is pasted into
// the paste grid, copied under a group and sub-group into the import grid (or picked
// row by row) and saved as new products with their stock rows; the listed products can
// be deleted again. The basic window takes code and name, the advanced one also remark,
// prices and stock: one class, the difference being the window's row of
// ProductImport::windows(). The menu "Editar" also sorts the paste grid and shows the
// agenda's persons or companies in an editing grid (ContactListPanel).
//
// The product work is the ProductImport module's (one transaction a save or a delete,
// its messages after it); this window keeps the grids and hands their rows over.
#include "catalog/contact_lists.h"
#include "catalog/paste_import.h"
#include "catalog/product_import.h"
#include "forms/forms.h"

#include <QGroupBox>

class EditGrid;
class FlexGrid;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

// The contact panel ("Frame4"): the agenda's contacts of one kind, newest first, in a
// grid that writes a changed row when the user leaves it; it neither adds nor deletes.
class ContactListPanel : public QGroupBox {
    Q_OBJECT
public:
    ContactListPanel(Form* owner, QWidget* parent);
    // Shows the panel listing `kind`, read afresh from the agenda database in use.
    void list(ContactLists::Kind kind);
    EditGrid* grid() const { return DBGrid1; }

private:
    EditGrid* DBGrid1;
};

class ImportWindow : public Form {
    Q_OBJECT
public:
    explicit ImportWindow(const WindowName& name);
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // The clean-up of a paste: column 0 of every row after the first loses a leading
    // line feed, nothing else.
    void FORMATEAR();

    // The import grid's rows from grid row 1 (the trailing empty row included).
    PasteImport::Rows importRows() const;
    // The paste grid's rows from grid row 1.
    PasteImport::Rows pasteRows() const;
    // Whether the paste grid's cell holds the mark colour (a picked row).
    bool isMarked(int row, int col) const;

    FlexGrid* MSFlexGrid1;  // the paste grid
    FlexGrid* MSFlexGrid2;  // the import grid
    FlexGrid* MSFlexGrid3;  // the sub-groups of the group last double-clicked
    FlexGrid* MSFlexGrid4;  // the groups
    QLineEdit* txtfilas;
    QLineEdit* txtcol;
    QLineEdit* Text3;  // the code of the row that refused a save
    QGroupBox* Frame1; // the sort panel "Ordenar :"
    QGroupBox* Frame2; // "Pegar desde Excel"
    ContactListPanel* Frame4;
    QMenuBar* menuBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPastePanel();
    void buildLists();
    void buildImportPanel();
    void buildMenu();
    void buildSortPanel();

    void Command4_Click();   // sizes the paste grid from its boxes
    void Command6_Click();   // pastes the clipboard
    void Command7_Click();   // the paste grid's product layout
    void Command13_Click();  // copies the paste grid into the import grid
    void Command11_Click();  // saves the import grid as products
    void Command15_Click();  // deletes the listed products
    void MSFlexGrid4_DblClick();  // lists the sub-groups of the current group
    void MSFlexGrid1_DblClick();  // picks the current row, or takes it back
    void removeImportRow();       // double-click or Delete on the import grid
    void sortBy(const QList<int>& keys, int firstRow, int lastRow);
    void sortBySelection();
    void sortByOption(int column);
    void paintRow(int row, const QColor& colour);

    const ProductImport::WindowRow& row_;
    // The group whose sub-groups MSFlexGrid3 shows: a copy files the products under it,
    // whatever group is current in the group list since.
    QString listedGroup_;
};

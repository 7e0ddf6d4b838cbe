#pragma once
// The paste import window: the user sizes the grid, pastes a block of spreadsheet rows
// into it and saves them as new products (the paste import module does the writing).
#include "catalog/paste_import.h"
#include "forms/forms.h"

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;

class PasteImportWindow : public Form {
    Q_OBJECT
public:
    PasteImportWindow();

    void Command4_Click();  // sizes the grid from txtfilas and txtcol and enables "pegar"
    void Command1_Click();  // "pegar"
    // "Grabar": returns what the import answered (also shown).
    PasteImport::ImportOutcome Command3_Click();
    void Command2_Click();  // "Salir"

    // The grid's product rows as the import reads them (row 1 onward, within txtfilas).
    PasteImport::Rows gridRows() const;

    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QLineEdit* txtfilas;
    QLineEdit* txtcol;
    QLineEdit* Text1;
    QLineEdit* Text2;
    FlexGrid* MSFlexGrid4;

private:
    // The rows and last column the user asked for, kept inside the grid.
    int rowsAsked() const;
    int lastColumnAsked() const;
};

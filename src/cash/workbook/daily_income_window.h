#pragma once
// The daily income window frm_sumas ("Form2"): the day's income typed into a working grid
// over `sumas`, one amount in the column of its kind, and turned by "&Aceptar" into cash
// rows with their shares; one income typed by hand in the single-entry frame. The window
// keeps a working date of its own, today when it opens, moved a day or a week by its
// buttons; every row it writes is stamped from it.
#include "forms/forms.h"

#include <QDate>

class EditGrid;
class IncomeEntryBoxes;
class QGroupBox;
class QLineEdit;
class QTableView;

class DailyIncomeWindow : public Form {
    Q_OBJECT
public:
    DailyIncomeWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QDate workingDate() const { return workingDate_; }
    EditGrid* grid() const { return DBGrid1; }

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Text2 = nullptr;  // "Fecha": the weekday
    QLineEdit* Text1 = nullptr;  // "dia"
    QLineEdit* Text3 = nullptr;  // "mes"
    QLineEdit* Text6 = nullptr;  // "semana"
    EditGrid* DBGrid1 = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    IncomeEntryBoxes* entry = nullptr;

private:
    void showWorkingDate();
    void openWorkingRows();
    void transfer();      // "&Aceptar" of the day frame
    void emptyRows();     // "borrar todo"
    void postOne();       // "&Aceptar" of the single-entry frame

    QDate workingDate_;
};

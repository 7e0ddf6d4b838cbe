#pragma once
// The daily expense window frm_sumas1 ("gasto diario"): the day's list of expenses
// (`sumas1`, typed into a grid) posted into the monthly sheet for the working day by
// "Grabar", which then moves to the next day, so the same list is posted day after day;
// ticked, "Borrar todo al grabar" empties the list once it is posted. The entry frame
// posts one expense or income with its own description and closes the window. The
// working date is the window's own, today when it opens.
#include "forms/forms.h"

#include <QDate>

class EditGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class DailyExpenseWindow : public Form {
    Q_OBJECT
public:
    DailyExpenseWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    QDate workingDate() const { return workingDate_; }
    EditGrid* grid() const { return DBGrid1; }

    QGroupBox* Frame1 = nullptr;  // "ingreso": the entry frame
    QLineEdit* Text5 = nullptr;   // "Descrip"
    QLineEdit* Text8 = nullptr;   // "cantid"
    QRadioButton* Option1 = nullptr;  // "egreso"
    QRadioButton* Option2 = nullptr;  // "ingreso"
    QGroupBox* Frame2 = nullptr;  // "fecha"
    QLineEdit* Text7 = nullptr;   // "Fecha" dd/mm/yyyy
    QLineEdit* Text3 = nullptr;   // "mes"
    QLineEdit* Text6 = nullptr;   // "semana", hidden
    QLabel* Label6 = nullptr;     // its label, hidden
    QGroupBox* Frame3 = nullptr;  // the list frame
    QLineEdit* Text1 = nullptr;   // "dia"
    QLineEdit* Text2 = nullptr;   // the weekday
    EditGrid* DBGrid1 = nullptr;
    QCheckBox* Check1 = nullptr;  // "Borrar todo al grabar"
    QPlainTextEdit* Text4 = nullptr;  // the help note, hidden until asked for

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showWorkingDate();
    void openList();
    // Posts the list for the working day (emptying it after when asked); false when
    // nothing could be posted.
    bool postList(bool emptyAfter);
    void grabar();      // "Grabar"
    void emptyList();   // "borrar todo"
    void postEntry();   // "Aceptar" of the entry frame
    void showHelp();    // "?  (Ayuda)"

    QDate workingDate_;
};

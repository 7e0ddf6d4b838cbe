#pragma once
// The service income window frm_edicion_caja ("Servicios"): one service income into the
// cash book. The service picked in the list (a double click, or Enter) gives the
// description; the amount and the two shares are typed, the user's share kept at what
// the amount leaves after the office's. Every row is stamped from the day the window
// was opened, its working date.
#include "forms/forms.h"

#include <QDate>

class FlexGrid;
class IncomeEntryBoxes;
class QGroupBox;
class QLineEdit;

class ServiceIncomeWindow : public Form {
    Q_OBJECT
public:
    ServiceIncomeWindow();

    void Form_Load() override;

    QDate workingDate() const { return workingDate_; }

    QGroupBox* Frame1 = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text2 = nullptr;  // "Fecha": the weekday
    IncomeEntryBoxes* entry = nullptr;

private:
    void pickService();  // the current service's name into "Descripcion"
    void save();         // "&Aceptar"

    QDate workingDate_;
};

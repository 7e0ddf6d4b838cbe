#pragma once
// The payment instalments of a credit document ("Cuotas", Frame10 of the supplies and
// paint windows): the document's value split into amounts with their payment dates
// and states. Opens over the window when the credit option is chosen for a named
// customer; "Aceptar" closes it once the instalments add up to the value (or there is
// none); the window's save writes them with the document.
#include "receivables/credit_schedule.h"

#include <QGroupBox>

class FlexGrid;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Documents {

class InstalmentsPanel : public QGroupBox {
public:
    explicit InstalmentsPanel(QWidget* parent);

    // Opens for a document of `value` dated `date`; the instalments entered before stay.
    void openFor(CreditSchedule::Cents value, const QDate& date);
    // The instalments now in the grid.
    const CreditSchedule::Schedule& schedule() const { return schedule_; }
    void clear();

    void add();         // Command44 ">"
    void deleteRow();   // Command45 "Borrar fila"
    bool accept();      // Command46 "Aceptar": closes when the instalments add up

    QLineEdit* T22;  // the document's value
    QLineEdit* T20;  // the amount being entered; after each add, what is still missing
    QLineEdit* T21;  // its payment date
    QComboBox* Combo7;
    FlexGrid* MSFlexGrid2;
    QLineEdit* Tcuota;
    QPushButton* Command44;
    QPushButton* Command45;
    QPushButton* Command36;
    QPushButton* Command46;

private:
    void draw();

    CreditSchedule::Schedule schedule_;
};

}  // namespace Documents

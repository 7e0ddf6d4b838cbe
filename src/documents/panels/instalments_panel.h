#pragma once
// The credit panels of a document window.
//
// The payment instalments of a credit document ("Cuotas", Frame10 of the supplies and
// paint windows): the document's value split into amounts with their payment dates
// and states. Opens over the window when the credit option is chosen for a named
// customer; "Aceptar" closes it once the instalments add up to the value (or there is
// none); the window's save writes them with the document.
#include "documents/model/document.h"
#include "documents/model/profile.h"
#include "documents/model/totals.h"
#include "receivables/bills_schedule.h"
#include "receivables/credit_schedule.h"

#include <QGroupBox>
#include <QPointer>
#include <functional>
#include <optional>

class FlexGrid;
class BillsScheduleWindow;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace Documents {

class HeaderPanel;

// The bills button of a credit sale (the header's Command4, beside the bank box),
// where the member makes bills of exchange; elsewhere the button stays hidden. The
// credit option with a customer shows and enables it; it opens a schedule window of
// this document's own, once per choice of the credit option. The accepted schedule
// stays here until the document's save writes it under the document's own code and
// number. While the schedule is open the document is not saved (nor printed, which
// saves), so no bill is made after the save and lost.
class BillsButton : public QObject, public BillsTaker {
public:
    // `total` gives the document's total as its totals panel shows it.
    BillsButton(HeaderPanel* header, const DocWindowProfile& profile, const char* caption, DocumentState& doc,
                std::function<Totals::Result()> total);
    ~BillsButton() override;

    void creditChosen();  // the credit option taken: the button shows, enabled
    void cashChosen();    // cash or cheque: the button goes, the bills are dropped
    // A new or another document: its schedule closes unsaved and the bills are dropped.
    void reset();
    void open();  // Command4

    // The bills accepted for the document, not yet written.
    const std::optional<CreditSchedule::Schedule>& bills() const { return bills_; }
    // The schedule window open for this document, if any.
    BillsScheduleWindow* schedule() const;
    // False, after telling the user, while the schedule of this document is open.
    bool allowsSave() const;
    // The notice of the bills the save wrote for the document stored as `type` and
    // `number`: the numbers they took. Empty when it wrote none.
    QString savedNotice(DocType type, qint64 number) const;

    Outcome takeBills(const CreditSchedule::Schedule& schedule) override;

private:
    HeaderPanel* header_;
    const DocWindowProfile& profile_;
    DocumentState& doc_;
    std::function<Totals::Result()> total_;
    QPointer<BillsScheduleWindow> schedule_;
    std::optional<CreditSchedule::Schedule> bills_;
};

// "Hay un cronograma de letras abierto para este documento: ..."
QString msgScheduleOpen();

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

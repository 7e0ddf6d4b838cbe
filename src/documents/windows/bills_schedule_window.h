#pragma once
// The bills-of-exchange schedule ("Documento de pagos"): splits a document's value into
// bills, numbers them from the bill counter, and refuses a bill that would take the
// total past the value. Opened for a document (BillsSchedule::open with a taker), it
// hands the accepted schedule back to the document, whose save writes it; opened by
// the portfolio's "Nuevo", the user types the document in its header panel, picks the
// customer by its key, and "Grabar" saves the bills and the counter in one
// transaction. The bill numbers in the grid are the ones proposed when the bills were
// added; "Grabar" says which numbers the bills took. A document window makes its own
// instance (a child of the window), so each opener has a schedule of its own.
#include "forms/forms.h"
#include "receivables/bills_schedule.h"

#include <utility>
#include <vector>

class FlexGrid;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

class BillsScheduleWindow : public Form, public BillsSchedule {
    Q_OBJECT
public:
    explicit BillsScheduleWindow(QWidget* parent = nullptr);
    void Form_Load() override;
    void open(const ScheduleRequest& request) override;

    const CreditSchedule::Schedule& schedule() const { return schedule_; }

    QLineEdit* Tgiro;
    QLineEdit* Lgiro;
    QLineEdit* Text34;  // the number of bills
    QGroupBox* Frame10;
    QLineEdit* T21;  // due date
    QComboBox* Combo8;
    QLineEdit* T20;  // amount
    QComboBox* C24;
    QLineEdit* T25;
    QComboBox* Combo7;
    QLineEdit* T22;  // the invoice value
    FlexGrid* MSFlexGrid2;
    QLineEdit* Tcuota;
    QLineEdit* Tnletras;
    QLineEdit* Tletra;  // the next bill number (hidden)
    QFrame* Frame5;     // the document panel of a schedule made on its own
    QLineEdit* Txtnro;
    QLineEdit* Text45;
    QComboBox* Combo6;
    QLineEdit* Text2;   // customer id (hidden)
    QLineEdit* Text41;  // customer name (hidden)
    QComboBox* Combo1;       // the type of the document Command1 opens (hidden), "Boleta" at first
    QLineEdit* txtestado;    // the state of the document Command1 opened (hidden until then)

private:
    void split();     // Command4
    void addBill();   // Command44
    void deleteRow();  // Command45
    void accept();    // Command46 "Grabar"
    void next();      // Command10 "Siguiente >"
    void chooseCustomer(int index);
    bool readHeader();  // the invoice value and the drawing date, or a message
    void drawGrid();
    void showTotals();
    void viewDocument();  // Command1 "VER DOCUM" (hidden): the stored sale of the number handed over

    CreditSchedule::Schedule schedule_;
    ScheduleRequest request_;
    std::vector<std::pair<QString, QString>> customers_;  // Combo6's customers: key and name, in its order
    qint64 firstNumber_ = 0;
    QPushButton* command46_ = nullptr;
};

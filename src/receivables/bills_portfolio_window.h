#pragma once
// The portfolio of bills of exchange ("Cuotas"): lists the bills, finds them by
// document number or client, edits a bill's state, copies the list, and prints the
// letter of a bill and the due-date notice of the listed bills.
#include "forms/forms.h"
#include "print/preview.h"
#include "receivables/bills.h"
#include "receivables/document_bills.h"

#include <QPointer>

class FlexGrid;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class BillsPortfolioWindow : public Form, public DocumentBills {
    Q_OBJECT
public:
    BillsPortfolioWindow();
    void Form_Load() override;

    // Lays out the headers and column widths of the list.
    void dibujagrid();
    // DocumentBills: the bills of one document, found by its type and number.
    Outcome showBillsOf(const BillsOfDocument& document) override;
    // The letter's preview, while it is open.
    PreviewWindow* previewWindow() const { return preview_; }

    FlexGrid* MSFlexGrid4 = nullptr;
    QLineEdit* Tnro = nullptr;
    QLineEdit* Tclien = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* T41 = nullptr;
    QLineEdit* T42 = nullptr;
    QLineEdit* T43 = nullptr;
    QLineEdit* T44 = nullptr;
    QLineEdit* T45 = nullptr;
    QLineEdit* T46 = nullptr;
    QLineEdit* T47 = nullptr;
    QComboBox* Combo7 = nullptr;
    QComboBox* Combo9 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QLineEdit* Tfec = nullptr;
    QLineEdit* Text41 = nullptr;
    QLineEdit* Text8 = nullptr;
    QLineEdit* Text60 = nullptr;
    QAction* copaexc = nullptr;
    QAction* nuevo1 = nullptr;
    QAction* imprmir1 = nullptr;

private:
    void Command1_Click();
    void Cmdbuscar2_Click();
    void Command3_Click();
    void Command42_Click();
    void Command23_Click();
    void Command5_Click();
    void Command6_Click();
    void copaexc_Click();
    void nuevo1_Click();
    void MSFlexGrid4_DblClick();

    void showBills(const Bills::Rows& rows);
    // The selected bill's row in the listing, -1 when none.
    int selectedBill() const;

    Bills::Rows rows_;
    QPushButton* command23_ = nullptr;
    QPointer<PreviewWindow> preview_;
};

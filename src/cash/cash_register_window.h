#pragma once
// The cash register window "Flujo de caja" (frmcaja): the rows of the cash register,
// all of them or those of a range of days, with the income, the expenses and the
// balance after the last listed row; its menu adds a manual income, a manual expense
// or a new balance, each one save of the cash register module, after which the window
// closes (the next opening lists the new row). The window runs no SQL: the readings
// and the entries are `cash/cash_register.h`.
#include "cash/cash_register.h"
#include "forms/forms.h"

#include <QString>

class CashListingModel;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QResizeEvent;
class QTableView;

class CashRegisterWindow : public Form {
    Q_OBJECT
public:
    CashRegisterWindow();
    ~CashRegisterWindow() override;

    void Form_Load() override;

    // Puts the totals of the listing now shown into Tin, Teg and Tres: the sums of its
    // income and expenses and the balance after its last row, to the cent.
    void llenar_grid1();

    // The listing as the grid shows it: row 0 the column names, then one row a row.
    int gridRows() const;
    int gridCols() const;
    QString gridText(int row, int col) const;
    QTableView* grid() const { return MSFlexGrid1_; }
    // The button the Escape key presses now: "Command1" ("&Salir") or, while the date
    // panel is open, "Command10" ("Cancelar").
    QString cancelButton() const { return datesOpen_ ? QStringLiteral("Command10") : QStringLiteral("Command1"); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu();
    void buildTotals();
    void buildDatePanel();
    void buildOpeningPanel();
    void buildEntryPanel();
    void buildBalancePanel();
    void placePanels();
    void showListing(CashRegister::Listing listing);

    void Command2_Click();
    void Command8_Click();
    void Command10_Click();
    void Command9_Click();
    void openEntry(const QString& tipoManual);
    void nuevot_Click();
    void Command11_Click();
    void Command14_Click();

    CashRegister::Listing listing_;
    CashListingModel* model_ = nullptr;
    QString tipo_manual_;
    bool datesOpen_ = false;

    QMenuBar* menuBar_ = nullptr;
    QTableView* MSFlexGrid1_ = nullptr;
    QLineEdit* Tin_ = nullptr;
    QLineEdit* Teg_ = nullptr;
    QLineEdit* Tres_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text9_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QLineEdit* Text19_ = nullptr;
    QLineEdit* Text20_ = nullptr;
    QLineEdit* Text21_ = nullptr;
    QGroupBox* Frame4_ = nullptr;
    QLineEdit* Text18_ = nullptr;
    QLineEdit* Text17_ = nullptr;
};

void registerCashRegisterWindow();

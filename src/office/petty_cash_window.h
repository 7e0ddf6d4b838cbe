#pragma once
// The petty-cash windows: `frmgastos2`, where the cashier works (the list with the two
// share totals, the month and week filters, the cash on hand from the office expenses,
// the supplies and the notes), and `frmgastos`, the simple one (every row, the amounts'
// total and the day's balance). One class; each window is a row of PettyCashWindowRow
// naming what differs. The rows come from PettyCash; the window only shows them.
// The list is a table view over PettyCash::Rows (cells kept as bytes, made into texts only
// when drawn), so a long petty cash opens at once. The entry dialogs frm_servicios1 and
// frm_servicios2 (office/service_dialogs.h) post through PettyCash and list again the
// window that opened them (office/petty_cash_list.h).
#include "forms/forms.h"
#include "office/petty_cash.h"
#include "office/petty_cash_list.h"

#include <vector>

class PettyCashListModel;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;
class QTextEdit;
class FlexGrid;

struct PettyCashWindowRow {
    WindowName name;
    PettyCash::Window kind = PettyCash::Window::Filtered;  // its refusal of a delete
    // The filters, the tabs with the supplies and the notes, "&servicios", the two share
    // totals, the cash on hand from the office expenses and the sort by a double-click.
    // Without them: the amounts' total and the balance, and "Calcular" reads again.
    bool filtered = true;
    QString expenseCaption;
    QString incomeCaption;
    QString deleteCaption;
    // The income entry: a dialog of its own, or (nullptr) the expense and income dialog
    // set to an income.
    const WindowName* incomeDialog = nullptr;
    QString hint;  // the hint below the list
};

class EditGrid;

class PettyCashWindow : public Form, public PettyCashList {
    Q_OBJECT
public:
    explicit PettyCashWindow(PettyCashWindowRow row);
    ~PettyCashWindow() override;

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // The windows' public step: the totals from the list as shown (and, in the simple
    // window, the balance from the opening amount).
    void calcular_gri1();
    void listAgain() override;

    // What the list shows now, in the order shown.
    const PettyCash::Listing& listing() const { return listing_; }
    QVector<QStringList> shownRows() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Closes the window; for a level-4 user, whose only window it is, the program ends.
    void leave();
    void buildFiltered();
    void buildSimple();
    QWidget* buildList();
    QLineEdit* box(const QString& name);
    void openExpenseEntry(bool income);
    void openDialog(const WindowName& dialog);
    // Reads the list from its source (all rows, a period, the office expenses).
    void readList();
    void showListing(PettyCash::Listing listing);
    void filter();
    void calculate();
    void removeShown();
    void print();
    void storeOpening();
    void showOpening();
    void sortBy(int column);
    void readSupplies();
    void openSuppliesEdit(bool changes);  // DBGrid1 over the inventory
    void modifySupplies();                // Command11 "Modificar"
    void smallScreen();                   // "Ver en pantalla chica"
    void copySupplies();
    void removeSupply();
    void saveNotes();

    PettyCashWindowRow row_;
    PettyCash::Listing listing_;
    enum class Source { All, Period, Office } source_ = Source::All;
    PettyCash::Period period_;

    PettyCashListModel* model_ = nullptr;
    QTableView* MSFlexGrid1 = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QLineEdit* Text5 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QLineEdit* DBGrid2 = nullptr;  // the opening amount, stored when the user leaves it
    QString openingShown_;
    FlexGrid* MSFlexGrid2 = nullptr;  // the supplies
    EditGrid* DBGrid1 = nullptr;      // the supplies, rows added and deleted; changed after "Modificar"
    QMetaObject::Connection suppliesMoved_, suppliesRemoved_;
    std::vector<qint64> supplyKeys_;
    QTextEdit* RichTextBox1 = nullptr;
    PettyCash::Notes notesRead_;  // the notes as the window read them
};

// The row of `frmgastos2` or `frmgastos`.
PettyCashWindowRow pettyCashWindowRow(const WindowName& name);
// Registers both petty-cash windows.
void registerPettyCashWindows();

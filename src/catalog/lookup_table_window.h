#pragma once
// The editor of the short lookup tables: sale units, purchase units, stores and uses,
// one table per opening, chosen by g.modo_edicion when it loads ("1" to "4"). It lists
// the rows, adds, modifies and deletes one, and hands a selected unit back to the
// window that asked for it. The rules (codes, refusals of codes in use) are the
// category records module's.
#include "catalog/categories.h"
#include "forms/forms.h"

#include <QPointer>
#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// A window that asks the units editor for a unit: it receives the code and the name of
// the unit the user selected there.
class UnitRequester {
public:
    virtual ~UnitRequester() = default;
    virtual void receiveUnit(Categories::Lookup kind, const QString& code, const QString& name) = 0;
};

class LookupTableWindow : public Form {
    Q_OBJECT
public:
    LookupTableWindow();
    void Form_Load() override;

    // The window whose unit is being chosen; "S&eleccionar" answers it (when it is a
    // UnitRequester and still open) and nothing else.
    void setRequester(Form* requester) { requester_ = requester; }
    // The table of this opening; none when the mode was not 1 to 4.
    std::optional<Categories::Lookup> lookup() const { return kind_; }

    void Command1_Click();  // "A&ceptar": carries out the pending operation of Text1
    void Command2_Click();  // "S&eleccionar"
    void Command3_Click();  // "&Agregar"
    void Command5_Click();  // "&Modificar"
    void Command6_Click();  // "E&liminar"

    QWidget* Frame1;  // the list panel; hiding it shows the entry panel
    FlexGrid* MSFlexGrid1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command4;
    QWidget* entryPanel;
    QLabel* Label1;
    QLabel* Label9;
    QLabel* Label10;
    QLineEdit* Text5;  // code
    QLineEdit* Text3;  // name
    QLineEdit* Text4;  // quantity or address
    QPushButton* Command1;
    QPushButton* Command8;
    QLineEdit* Text1;  // hidden: the pending operation

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(bool list);
    void reloadList();
    // The labels and fields of the entry panel for this opening's table.
    void prepareEntry();
    QString currentCode() const;  // column 0 of the grid's current data row; empty when none

    std::optional<Categories::Lookup> kind_;
    QString editedCode_;  // the code of the row being modified
    QPointer<Form> requester_;
};

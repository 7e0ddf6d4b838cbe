#pragma once
// The expense entry "Gastos / Ingresos" (frm_edicion_caja1) of the cash-flow workbook:
// one expense of the working day into the cash book, described by a type picked in the
// list of expense types or by a text of the user's own; with "Editar" on SI the list is
// kept in place (Enter on the empty last row adds a type, on a named row renames it,
// Delete removes it after a question). The window keeps its working date, today when it
// opens, and every stamp column of its row comes from it. "<<  &Editar Componentes" opens
// the parts catalogue. The window runs no SQL: the expense and the types are
// `cash/workbook/expense_entry.h`.
#include "forms/forms.h"

#include <QDate>
#include <QVector>
#include <optional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QRadioButton;

class ExpenseEntryWindow : public Form {
    Q_OBJECT
public:
    ExpenseEntryWindow();

    void Form_Load() override;

    // The day every row it writes is stamped with.
    QDate workingDate() const { return workingDate_; }

    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text1 = nullptr;  // description of the user's own
    QLineEdit* Text6 = nullptr;  // the amount
    QRadioButton* Option1 = nullptr;  // "NO": picking
    QRadioButton* Option2 = nullptr;  // "SI": editing the list
    QLineEdit* Text2 = nullptr;       // in-cell editor adding a type
    QLineEdit* Text3 = nullptr;       // in-cell editor renaming a type

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillList();
    // The key of the type on the grid's current row; nothing on the empty last row.
    std::optional<qint64> currentKey() const;
    void openEditor();
    void commitEditor(QLineEdit* editor);
    void closeEditor(QLineEdit* editor);
    void deleteType();
    void Command2_Click();

    QDate workingDate_;
    QVector<qint64> keys_;  // the key of each listed type, by data row
};

void registerExpenseEntryWindow();

#pragma once
// The four boxes of one income typed by hand, shared by the daily income window's single
// entry and the service income window: "Descripcion" (Text5), "Cantidad" (Text4), "Para la
// oficina" (Text9) and "Para el usuario" (Text8). Every change of the amount gives the
// whole of it to the office ("Para el usuario" "0"); the Up and Down arrows move between
// the boxes. The service window also keeps the user's share at what the amount leaves
// after the office's share.
#include "cash/workbook/workbook_entries.h"

#include <QObject>

#include <functional>

class Form;
class QFormLayout;
class QGridLayout;
class QLineEdit;
class QWidget;

class IncomeEntryBoxes : public QObject {
    Q_OBJECT
public:
    enum class UserShare { Typed, WhatTheOfficeLeaves };
    // Makes the boxes into `form`, their controls children of `parent`.
    IncomeEntryBoxes(QWidget* parent, QFormLayout* form, UserShare userShare);

    // What the boxes hold, as typed.
    WorkbookEntries::Income income() const;
    // Empties the four boxes.
    void clear();

    QLineEdit* Text5 = nullptr;  // "Descripcion"
    QLineEdit* Text4 = nullptr;  // "Cantidad"
    QLineEdit* Text9 = nullptr;  // "Para la oficina"
    QLineEdit* Text8 = nullptr;  // "Para el usuario"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A box of an entry window's working date ("Fecha", "dia", "mes", "semana"): shown, never
// typed into.
QLineEdit* workingDateBox(QWidget* parent, const char* name);

// The four buttons of an entry window that move its working date: "disminuir dia"
// (Command7), "aumentar dia" (Command4), "disminuir semana" (Command6) and "aumentar
// semana" (Command5), two to a row of `grid` from `firstRow`; `moved` takes the move.
void addWorkingDateButtons(Form* form, QGridLayout* grid, int firstRow,
                           std::function<void(WorkbookEntries::Move)> moved);

#pragma once
// "  Agenda de compromisos pendientes": the room-reservation calendar. One month as a
// grid of rooms (rows) by day slots (columns) over agenda1.db, every reservation
// painted into its room's row; a double-click opens the entry panel, whose buttons
// save, change and delete reservations (agenda/reservations.h), and the month is
// printed through the report host.
#include "agenda/reservations.h"
#include "forms/forms.h"
#include "print/reports.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSqlDatabase>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

class ReservationCalendarWindow : public Form {
    Q_OBJECT
public:
    ReservationCalendarWindow();
    void Form_Load() override;

    void cargar_flex();      // the grid build: slot columns and room rows
    void tomar_fecha1();     // the month fill
    void Command12_Click();  // "Refrescar Datos"
    void Command9_Click();   // the grid format
    void Command11_Click();  // the day marks of the small calendar
    void MSFlexGrid1_Click();
    void MSFlexGrid1_DblClick();
    void Command3_Click();   // "&Grabar"
    void Command6_Click();   // "Grabar varios"
    void Command4_Click();   // "&Modificar"
    void Command1_Click();   // "&Eliminar"
    void Command10_Click();  // "Impresion previa"
    void Command5_Click();   // "Salir"

    // The first day of the month shown.
    QDate page() const { return page_; }
    // The last printout run (its preview window while it is open).
    const Reports::Result& lastReport() const { return lastReport_; }

private:
    void stepMonth(int months);
    // The first day of the month typed in `Tmes` and `tano`.
    QDate typedMonth() const;
    void showPanel(bool shown);
    void disableEntryButtons();
    QSqlDatabase agenda() const;
    // The date and slot of a grid column in the month shown (invalid date when the
    // month has no such day).
    QDate columnDate(int col) const;
    int columnOrden(int col) const;
    // The grid row of the room a reservation's label names (0 when the board has no
    // such room), and the label of a row's room.
    int roomRow(const QString& habit) const;
    QString roomLabel(int row) const;
    AgendaEntry::Entry panelEntry() const;
    Reservations::Request panelRequest() const;
    // The reservation under the grid's current cell; 0, after saying so, when none.
    qint64 currentReservation();
    void showOutcome(const Outcome& out);
    void afterChange();

    QString agendaDb_;  // this calendar's own agenda database, kept from its load
    QDate page_;
    QString modo_vista_ = QStringLiteral("EDI");
    int fila_marcada_ = 0;
    int columna_marcada_ = 0;
    QList<Reservations::Slot> slots_;
    QHash<QString, int> roomRows_;  // room number (lower case) -> grid row
    Reports::Result lastReport_;

    QLineEdit* tmes_ = nullptr;
    QLineEdit* tano_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* label18_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QComboBox* combo5_ = nullptr;
    FlexGrid* grid_ = nullptr;
    FlexGrid* calendar_ = nullptr;
    QWidget* picture1_ = nullptr;
    QLabel* label8_ = nullptr;
    QLineEdit* text9_ = nullptr;
    QLineEdit* text11_ = nullptr;
    QLineEdit* text8_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QComboBox* combo6_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QCheckBox* check2_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QLineEdit* text3_ = nullptr;
    QLineEdit* text5_ = nullptr;
    QLineEdit* text6_ = nullptr;
    QLineEdit* text10_ = nullptr;
    QWidget* command3_ = nullptr;
    QWidget* command4_ = nullptr;
    QWidget* command1_ = nullptr;
    QWidget* command6_ = nullptr;
};

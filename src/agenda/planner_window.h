#pragma once
// "  Agenda de compromisos pendientes": the day planner over agenda.db. A month
// calendar picks the day; the day grid shows its entries on half-hour slots (up to
// five side by side) or as a list; a double-click on a slot opens the entry panel,
// which saves, modifies and deletes entries (Planner). `frm_comprom2` is the same
// window with the grid on its side (PlannerVariant).
#include "agenda/planner.h"
#include "forms/forms.h"
#include "forms/window_names.h"

#include <QHash>
#include <QPair>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// What a member of the planner family changes. `frm_comprom2` lays the slots out as
// columns and the positions as rows, shows a whole month on it, and loads only when
// its button "Command7" is pressed.
struct PlannerVariant {
    WindowName name;
    int ordenInicial = Planner::kOrdenInicial;
    bool slotsAsColumns = false;
    bool loadsOnOpen = true;  // else "Command7" runs the loading
    bool helpPanel = true;
    bool marksOnRefresh = true;   // "Refrescar Datos" presses "solo Mostrar"
    bool stepShowsMonth = false;  // the month images also show the month's first day
    bool wholeMonth = false;      // the day grid shows every entry of the month
    const char* startLabel = "Hora Inicio";
    const char* endLabel = "Hora Final";
    int startFrom = 0, startTo = 24;
};

class PlannerWindow : public Form {
    Q_OBJECT
public:
    static const PlannerVariant kDay;    // frm_comprom
    static const PlannerVariant kMonth;  // frm_comprom2

    explicit PlannerWindow(const PlannerVariant& variant = kDay);
    void Form_Load() override;

    void cargar_flex();   // the slot rows of the day grid
    void tomar_fecha();   // repaints the selected day
    void tomar_fecha1();  // takes the day of the month grid's current cell and shows it
    void MSFlexGrid1_DblClick();
    void Command3_Click();   // "&Grabar"
    void Command4_Click();   // "&Modificar"
    void Command1_Click();   // "&Eliminar"
    void Command6_Click();   // "Grabar varios"
    void Command12_Click();  // "Refrescar Datos": builds the month
    void Command11_Click();  // "solo Mostrar": marks the days with entries
    void Image4_Click();     // next month
    void Image5_Click();     // previous month
    void Command5_Click();   // "Salir"
    void Timer2_Timer();     // steps of the help panel
    void Command9_Click();   // "format grid" of the grid with slots as columns

    FlexGrid* MSFlexGrid1 = nullptr;  // day grid
    FlexGrid* MSFlexGrid5 = nullptr;  // month grid
    QLineEdit *Tmes = nullptr, *tano = nullptr;
    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QComboBox* Combo5 = nullptr;    // kind filter
    QComboBox* Combo7 = nullptr;    // title filter of the month marks
    QPushButton* Image2 = nullptr;  // starts the alarm watcher
    QGroupBox* Picture2 = nullptr;  // help panel
    QLabel *Label9 = nullptr, *Label8 = nullptr, *Image9 = nullptr, *Image3 = nullptr;
    QTimer* Timer2 = nullptr;
    QLabel *Label2 = nullptr, *Label3 = nullptr;
    QLineEdit *txtdia = nullptr, *txtmes = nullptr, *txtano = nullptr, *txtfechanum = nullptr, *Text2 = nullptr;
    QLineEdit *Text9 = nullptr, *Text1 = nullptr, *Text11 = nullptr;
    QGroupBox* Picture1 = nullptr;  // entry panel
    QLineEdit* Text8 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo3 = nullptr, *Combo4 = nullptr, *Combo6 = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    QLineEdit *Text4 = nullptr, *Text3 = nullptr, *Text5 = nullptr, *Text6 = nullptr, *Text10 = nullptr;
    QPushButton *Command3 = nullptr, *Command4 = nullptr, *Command1 = nullptr, *Command6 = nullptr;

protected:
    // Enter on the day grid opens the panel like a double-click; a click on the panel
    // itself (not on one of its fields) closes it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void loadPlanner();
    void paintColumns(const QList<Planner::DayEntry>& entries);
    // Field 0 (orden), 1 (hour) or 2 (minute) of the slot in a grid row, or column when the slots are columns.
    QString slotCell(int slot, int field) const;
    // The slot orden, position and day of the entry under the day grid's current cell.
    struct Cell {
        int fechaNum = 0, hora = 0, posicion = 0;
    };
    Cell currentCell() const;
    Planner::Panel panel() const;
    void stepMonth(int step);
    void paintDay(const QList<Planner::DayEntry>& entries);
    void closePanel();
    AgendaEntry::Entry panelEntry() const;
    QDate cellDate(int row, int col) const;
    // Shows a save's messages once it is over, then the day again.
    void finish(const Outcome& outcome);
    // Whether the panel's typed start and end are times; says why not.
    bool typedTimesFit();

    const PlannerVariant variant_;
    QHash<QPair<int, int>, int> cellDay_;        // the day of the entry painted in a cell of a month view
    QString agenda_ = QStringLiteral("agenda");  // this window's agenda database, fixed when it loads
    QString modo_vista = QStringLiteral("EDI");
    QList<Planner::SlotRow> slots_;
    int fila_mes = 0, columna_mes = 0;
    int paso_ayuda = 0;
};

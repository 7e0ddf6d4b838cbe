#pragma once
// The room board "Quintara": every room of the catalogue as a cell painted by its
// live state, the information panel with the legend and the clock, the stay dialog
// (check-in, change, check-out) and the cleaning panel ("Poner Disponible").
#include "forms/forms.h"
#include "rooms/front_desk.h"
#include "rooms/live_row.h"

#include <QHash>
#include <vector>

class FlexGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

class RoomBoardWindow : public Form {
    Q_OBJECT
public:
    RoomBoardWindow();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    // Grid builder and whole-board repaint.
    void LLENA_FLEX();
    void Command4_Click();

    // The receptionist's mouse on the board (the current cell is the clicked one).
    void MSFlexGrid2_Click();
    void MSFlexGrid2_DblClick();
    // Any mouse button on the board; the right one pops up the board's menu.
    void MSFlexGrid2_MouseDown(Qt::MouseButton button, const QPoint& pos);
    // Makes the cell of a room current; false when the room has no cell.
    bool selectRoom(const QString& room);
    // Cell index of a room, -1 when it has none.
    int cellOf(const QString& room) const;

    // Stay dialog.
    void limpia_frame();
    void busca_habit();
    void Combo3_Click();
    void Combo4_Click();
    void cEmpezar_Click();
    void Command2_Click();
    void Label52_Click();
    void cTerminar_Click();
    // The history writer behind the hidden button "Command7": posts what
    // `ultima_accion_habitacion` names ("1a" the stay's row, "1b" the check-out).
    void Command7_Click();
    // Cleaning panel.
    void Command10_Click();
    void Command1_Click();

    // Writes one line into the room's station folder file tcp.TXT.
    void escribir_archivo_tcp(const QString& value);

    // Marks the selected stay's hours in today's row of the hourly chart.
    void llenar_tabla_horas();

    // Clock ticks; the tests call them with a fixed clock.
    void Timer1_Timer();
    void Timer4_Timer() {}
    // The clock steps, each minute while the board is open: every running stay's time
    // left or used, and its state, written and painted; the room on the information
    // panel shows its time again.
    void Timer2_Timer();

    // Colours of the legend swatches.
    QColor occupiedColour() const;
    QColor cleaningColour() const;
    QColor readyColour() const;
    QColor openEndedColour() const;
    QColor warningColour() const;
    QColor endedColour() const;
    QColor noRoomColour() const;
    QColor cellColour(const QString& room) const;

    int cellCount() const { return int(rooms_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool buildDeferredControls() override { return ensurePanels(); }

private:
    void buildLayout();
    void fitOnScreen();
    QWidget* buildInfoPanel();
    QGroupBox* makePanel(const QString& name, const QString& background, const QString& closeName,
                         const QString& closeText, QVBoxLayout*& layout);
    QWidget* buildStayDialog();
    QWidget* buildCleaningPanel();
    // Makes the stay dialog and the cleaning panel the first time a room is worked, with
    // the hidden boxes and command buttons; true when it made them now.
    bool ensurePanels();
    void buildHiddenControls();
    // The stay dialog's list of rooms, in board order.
    void fillRoomList();
    void markPendingEntries();
    QLabel* addSwatch(QWidget* parent, class QGridLayout* grid, int row, const QString& swatchName,
                      const QColor& colour, const QString& captionName, const QString& caption);
    QPushButton* addLink(const QString& name, const QString& caption, std::function<void()> handler);

    void buildAmenityList();
    void loadAmenityList();
    // Reads the room's live row again and repaints its cell.
    void refreshRoom(const QString& room);
    // Reads the room's live row again; its cell keeps its colour.
    void reloadRoom(const QString& room);
    // The legend's colour of each state, read from its swatches.
    struct StateColours {
        QColor occupied, warning, openEnded, ended, cleaning, ready;
    };
    StateColours stateColours() const;
    static QColor stateColour(const LiveRow* row, const StateColours& colours);
    static QColor textColourOn(const QColor& background);
    // Reads every room's state into live_ (the board's colours come from it).
    void readStates(QSqlDatabase db);
    void paintCell(int index);
    void paintCell(int index, const StateColours& colours);
    const LiveRow* liveRowOf(const QString& room) const;
    int currentCellIndex() const;
    // Every cell painted again from the states as the room database holds them now.
    void repaintBoard();
    // "Quedan:" or "Van: " and the time of the room's running stay on the information panel.
    void showStayTime(const LiveRow& row, const QColor& cellColour);
    void showStayDialog();
    void showWarning(const QString& text, bool append);
    // The notice "AVISO" for each room whose time ran out at the clock's step just written.
    void announceEnded(const FrontDesk::ClockOutcome& clock);
    void modifyStay(bool fromLabel);
    void runStationLink(const std::optional<CatalogueRoom>& room, bool end, bool modify);
    // Runs the check-out's save; the caller paints and shows its outcome.
    FrontDesk::CheckoutOutcome checkOutPosting(const QString& room, bool automatic);
    void ver_habitacion();
    // The price box takes what the stay the dialog's boxes ask for costs; the
    // receptionist may still type over it.
    void proposeCost();
    void openReport();

    static constexpr int kColumns = 6;
    static constexpr QSize kDesignedSize{780, kTallest};
    int columnas_tablero = kColumns;
    int eleccion_por_lista = 0;

    std::vector<CatalogueRoom> rooms_;  // cell k -> room k of the catalogue
    std::vector<LiveRow> live_;         // live rows in board order
    // The states the clock's step just left, taken by the next readStates() instead of a read.
    std::optional<std::vector<LiveRow>> clockStates_;
    QHash<QString, int> liveIndex_;     // room (upper case) -> index into live_

    FlexGrid* grid_ = nullptr;  // MSFlexGrid2
    QWidget* frame1_ = nullptr;
    QGroupBox* frame2_ = nullptr;  // the stay dialog and the cleaning panel: made by ensurePanels
    QGroupBox* frame3_ = nullptr;
    QLabel* swatch8_ = nullptr;
    QLabel* swatch32_ = nullptr;
    QLabel* swatch11_ = nullptr;
    QLabel* swatch18_ = nullptr;
    QLabel* swatch9_ = nullptr;
    QLabel* swatch10_ = nullptr;
    QLabel* swatch20_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
    QLabel* label14_ = nullptr;
    QLabel* label15_ = nullptr;
    QLabel* label16_ = nullptr;
    QLabel* lhoras_ = nullptr;
    QLabel* label21_ = nullptr;
    QLabel* label22_ = nullptr;
    QLabel* label34_ = nullptr;
    QLabel* label38_ = nullptr;
    QLabel* label39_ = nullptr;
    QComboBox* combo1_ = nullptr;
    QComboBox* combo2_ = nullptr;
    QComboBox* combo3_ = nullptr;
    QComboBox* combo4_ = nullptr;
    QLineEdit* tcliente_ = nullptr;
    QLineEdit* tdni_ = nullptr;
    QLineEdit* tcosto_ = nullptr;
    QPlainTextEdit* tnotas_ = nullptr;
    QLineEdit* text2_ = nullptr;  // Text2 to Text4: made by ensurePanels
    QLineEdit* text3_ = nullptr;
    QLineEdit* text4_ = nullptr;
    QPlainTextEdit* text11_ = nullptr;  // the warnings, made by the first one
    QPushButton* cEmpezar_ = nullptr;
    QPushButton* cTerminar_ = nullptr;
    QPushButton* command2_ = nullptr;
    QCheckBox* check1_ = nullptr;
    QPlainTextEdit* text27_ = nullptr;   // the state file as the link last read it; made then
    QVBoxLayout* leftLayout_ = nullptr;  // the board's column: grid, commands, warnings
    class QMenu* derecho_ = nullptr;     // the board's right-click menu
    QString ruta_estacion;               // station folder of the room last linked
    QTableWidget* amenities_ = nullptr;  // MSFlexGrid3, made when shown
    QVBoxLayout* infoLayout_ = nullptr;  // the information panel's column
    QTimer* timer1_ = nullptr;
    QTimer* timer4_ = nullptr;
    QTimer* timer2_ = nullptr;  // the clock steps
};

#pragma once
// The count window's own parts: the weekly sheet shown in the window's product grid, the
// entry panel's posting, the barcode panel with the receipt log "LISTADO DE INGRESOS",
// the barcode quantity panel, the week box and the storage of the week. The count rules
// are the weekly sheet's (stock/weekly_sheet.h); these parts only read the boxes, hand
// them to it, draw the grid again from what it answers and show its messages after its
// transaction. They register their handlers on the window by the controls' names, so
// the window's buttons, keys and other windows press them as the window's own.
#include "stock/weekly_sheet.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

class FlexGrid;
class Form;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

class CountPanels : public QObject {
    Q_OBJECT
public:
    // The entry panel the window opens and closes (Picture1): its column box Text11 and
    // its quantity box Text14. Its "&Grabar" (Command20) is the sheet posting here.
    struct EntryPanel {
        QWidget* panel = nullptr;
        QLineEdit* column = nullptr;    // Text11
        QLineEdit* quantity = nullptr;  // Text14
        // Opens it on the sheet's current cell (the column box takes the cell's column);
        // without one the panel is shown where it stands.
        std::function<void()> open = {};
    };

    // How the window lists a sheet's query in its product grid (so that what it edits
    // and prints follows the query): the rows listed, or nothing when it listed nothing.
    // Without one the rows are read here and only the sheet shows them.
    using Reader =
        std::function<std::optional<QList<QStringList>>(const StockLists::Query& query, const QString& orderBy)>;

    // Builds the panels and controls below as children of `form` and registers the
    // handlers of their buttons on it: Command19, Command21, Command22, Command23,
    // Command9, Command8. `sheet` is the window's product grid. The window runs the
    // others (Command20, the searches) from its own controls.
    CountPanels(Form& form, FlexGrid& sheet, EntryPanel entry, Reader reader = {});

    // At the window's load: the week box "DEL " and today's date, the code heading.
    void load();

    // --- Filling the sheet ---
    // A sub-group's products by name, the code column hidden.
    void fillBySubgroup(const QString& grupo, const QString& subgrupo);
    // Command15 "Codigo": the products whose code begins with the text, then the entry
    // panel on the first one's "ingreso"; "ERROR EN EL CODIGO" and no panel when none.
    void fillByCode(const QString& typed);
    // Command2 "Artículo": the products whose name begins with the text.
    void fillByName(const QString& typed);
    // The grid now shows a stock listing (a search of the window): the postings act on
    // its rows by column number, the code, name and first stock column as the sheet's.
    void listingShown();

    // --- Postings ---
    void Command20_Click();  // the entry panel's "&Grabar"
    void Command21_Click();  // "ACEPTAR": the scanned code's lookup
    void Command9_Click();   // the barcode quantity panel's "&Grabar"; nothing while it is closed
    void Command8_Click();   // "Cerrar" of the barcode quantity panel
    void Command19_Click();  // "LECTOR DE COD BARRAS"
    void Command22_Click();  // "IMPRIMIR" the receipt log
    void Command23_Click();  // "Grabar en la BD"
    // A double-click on the sheet: the quantity panel's "&Grabar" while it is open.
    void sheetDoubleClicked();

    const WeeklySheet::Sheet& sheet() const { return sheet_; }
    // Whether the grid shows the weekly sheet (rather than a stock listing).
    bool showsSheet() const { return showsSheet_; }
    // The controls the window lays out: the week box, the reader and storage buttons.
    QWidget* controls() const { return controls_; }

    QLabel* Label10 = nullptr;  // "Semana :"
    QLineEdit* Text10 = nullptr;
    QPushButton* Command19 = nullptr;
    QPushButton* Command23 = nullptr;
    QFrame* Picture2 = nullptr;  // the barcode panel
    QLineEdit* Text8 = nullptr;
    QPushButton* Command21 = nullptr;
    QGroupBox* Frame2 = nullptr;  // "LISTADO DE INGRESOS"
    QPlainTextEdit* Text9 = nullptr;
    QPushButton* Command22 = nullptr;
    QFrame* Picture3 = nullptr;  // the barcode quantity panel
    QLineEdit* Text17 = nullptr;
    QLineEdit* Text15 = nullptr;
    QLineEdit* Text16 = nullptr;  // hidden column box
    QPushButton* Command9 = nullptr;
    QPushButton* Command8 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildBarcodePanels();
    bool fill(const StockLists::Query& query, const QString& orderBy);
    // The installation's own store, whose rows fill the sheet; the message when none.
    std::optional<QString> ownStore();
    void setUpSheet();
    // Writes row r of the sheet (grid row r + 1) back into the grid, the cells a posting
    // may change: Stock, ingreso, the outlets, the totals.
    void drawRow(int r);
    // The verification mark of a listing's column 21.
    void mark(int gridRow, const QString& typed, bool logOpen);
    void appendLog(const QString& line);
    bool logOpen() const;
    int currentSheetRow() const;
    void showPanel(QWidget* panel, int x, int y);

    Form& form_;
    FlexGrid& grid_;
    EntryPanel entry_;
    Reader reader_;
    QWidget* controls_ = nullptr;
    WeeklySheet::Sheet sheet_;
    bool showsSheet_ = false;
};

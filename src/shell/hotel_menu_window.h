#pragma once
// The hotel main menu: a grid of nine rows that opens the room board, the
// reservations, stock and report windows and the room catalogue (some rows only for
// level 1, or levels 1 and 2), the menu "Adicionales" (with the copy of the main
// database and its restore, level 1 only, as the shop's menus make them), the automatic-transfer switch
// and the online help. Its load starts the hidden alarm window and warns about
// products below their minimum stock. Rows and entries are tables; what they do runs
// as the business menus' steps, the same steps where the flows repeat theirs.
#include "forms/forms.h"
#include "shell/business_menu.h"

#include <QString>
#include <optional>
#include <vector>

class FlexGrid;
class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;

class HotelMenuWindow : public Form {
    Q_OBJECT
public:
    // Who may open a row or an entry. A receptionist (level 4) opens no window of the
    // shop's: NotLevel4 refuses that level alone.
    enum class Gate { Everyone, Level1, Levels1And2, NotLevel4 };

    struct Row {
        QString caption = {};
        QString icon = {};  // the image control whose picture the row shows
        Gate gate = Gate::Everyone;
        std::optional<WindowName> window = {};  // the window it opens; none: the program ends
        QString description = {};               // what it opens, in the user's words
        bool hourglass = false;
        bool setsAgenda = false;  // the window finds the agenda of the data folder
        QString pressAfter = {};  // a button of the window pressed once it is shown
    };
    // The entries of "Adicionales", visible and hidden.
    struct Entry {
        QString control = {};
        QString caption = {};
        BizMenu::Route route = {};
        bool visible = true;
        QString description = {};
        Gate gate = Gate::Everyone;
    };

    static const std::vector<Row>& rows();
    static const std::vector<Entry>& entries();
    static QString refusal() { return QStringLiteral("NO TIENE ACCESO A ESTA OPCION"); }
    // What a row does once its gate lets the user through.
    static BizMenu::Steps rowSteps(const Row& row);

    HotelMenuWindow();
    void Form_Load() override;
    // Reads the pictures of the grid's rows and of the image controls, once per run:
    // reading them took a quarter of the menu's opening. The login asks for
    // it while it checks the password; the first menu built does otherwise.
    static void preparePictures();

    // The grid: a click (or Enter) opens the selected row.
    void MSFlexGrid1_Click();
    // Opens a row with its level gate; the window opened goes through the registry.
    void openRow(int row);
    // Runs an entry of "Adicionales" with its level gate.
    void openEntry(const Entry& e);
    // A row whose window is not built yet is shown greyed and does nothing.
    bool rowAvailable(int row) const;
    void MSFlexGrid1_SelChange();
    void MSFlexGrid3_Click();  // the hidden strip
    void Check1_Click();
    void Label5_Click();  // "Ver ayuda en linea"
    QAction* entry(const QString& control) const;
    // The windows an entry opens under the current settings.
    std::vector<WindowName> entryWindows(const Entry& e) const;

    FlexGrid* MSFlexGrid1;
    FlexGrid* MSFlexGrid2;
    FlexGrid* MSFlexGrid3;
    QCheckBox* Check1;
    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label5;
    QGroupBox* Frame1;
    QFrame* Picture1;
    QLineEdit* Text1;
    QLabel* Image3;
    QMenu* ADICIO;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void run(const BizMenu::Steps& steps);
    void Command3_Click();  // "AGREGAR FIGURA": the icons of the grid
    void Command2_Click();  // "AGREGAR FIGURA antiguo"
    void Image3_Click();
    void markPending();
    void leyendo_archivo_config();
    void lowStockWarning();

    std::vector<QLabel*> images_;
};

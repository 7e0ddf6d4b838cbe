#pragma once
// The grid dialogs: a list grid filled from a query, an amount or quantity box, and
// buttons whose operations belong to each dialog. Every dialog of the family is this
// class with its row of GridDialogConfig (grid_dialogs.cpp); whatever differs between
// them is a field of that row.
#include "base/outcome.h"
#include "forms/forms.h"
#include "forms/headings.h"
#include "stock/stock_handover.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class FlexGrid;
class GridDialog;
class QLabel;
class QLineEdit;
class QPushButton;

struct GridDialogConfig {
    struct Column {
        int col;
        int width;  // twips
    };
    // A button of the dialog and the operation it runs. When the operation is done
    // (its Outcome ok) the dialog closes; its messages and notices are shown after.
    struct Action {
        QString control{};
        QString caption{};
        std::function<Outcome(GridDialog&)> run{};
        QString what{};                     // what a database failure says could not be saved
        const WindowName* opens = nullptr;  // a window it opens: disabled while not built
        QString opensWhat{};
        enum Shown { Always, Picking, Editing } shown = Always;  // by the "Editar" switch
        bool closes = true;  // false: the dialog stays open and reads its list again
    };

    // Editing the list in place ("Editar" SI): Enter on an empty cell adds a row with
    // the typed name, on a named cell renames it; Delete asks first and removes the
    // row by its key.
    struct ListEdits {
        QString table;
        QString nameColumn;  // the grid's column 0
        QString keyColumn;   // the row's key, in grid column `keyCol`
        int keyCol = 0;
        // Cells are edited in the grid itself and saved together by an action; Enter
        // on a row without a name adds an empty row below.
        bool inCells = false;
        // A list with rules of its own adds, renames and removes through these
        // (the dialog asks `removeQuestion` first); unset, the table is written directly.
        std::function<Outcome(GridDialog&, const QString& name)> add{};
        std::function<Outcome(GridDialog&, const QString& name)> rename{};
        std::function<Outcome(GridDialog&)> remove{};
        QString removeQuestion = QStringLiteral("desea eliminar este registro?");
    };

    WindowName name;
    QString title{};
    QString listDb = QStringLiteral("daz");
    QString listSql{};
    std::function<QVariantList()> listParams{};
    std::vector<Column> columns{};
    Headings headings{};  // of the list's columns; a column of none is headed by its name
    QString amountCaption = QStringLiteral("Cantidad :");
    QString amountInitial{};
    bool listVisible = true;  // a hidden list only offers its first row's key
    // The description box under the amount. Empty: no description box.
    QString descriptionCaption{};
    bool amountLeadsToDescription = false;  // Enter in the amount moves on instead of accepting
    bool showsUser = false;                 // the logged-in user, shown and not typed
    QString modeInitial{};                  // the mode each opening starts in (`Label4`)
    std::optional<ListEdits> edits{};
    // Shows the room chosen on the room board when the dialog opens; the dialog
    // keeps that room (and its guest) whatever the board shows later. A dialog opened
    // with no room chosen takes the board's room when an action runs.
    bool roomFromBoard = false;
    QString helpFile{};             // "Ver ayuda" shows it; empty: no help
    std::vector<Action> actions{};  // the first is "Aceptar" (`Command2`)
    bool doubleClickAccepts = false;
};

class GridDialog : public Form, public StockHandover::CounterSale {
    Q_OBJECT
public:
    explicit GridDialog(GridDialogConfig config);
    void Form_Load() override;

    // A sale from a stock window: the dialog shown without its room label. What it sells
    // still goes to the room the board has chosen, as every opening of the dialog does;
    // with none chosen the sale is refused and says so.
    void showWithoutRoom() override;

    // What the operations read.
    QString cell(int col) const;  // the current row's text in column `col`
    QString amountText() const;
    const QString& room() const { return room_; }
    const QString& client() const { return client_; }
    const QString& dateKey() const { return dateKey_; }  // "yyyymmdd" of the day it opened
    QString description() const;
    // Every row under the heading as the grid holds it (edited cells included).
    std::vector<QStringList> rows() const;
    QString mode() const;
    void setMode(const QString& mode);

    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text6 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Text1 = nullptr;             // description
    QLineEdit* Text4 = nullptr;             // user
    QLabel* Label4 = nullptr;               // mode
    class QRadioButton* Option1 = nullptr;  // "NO": editing off
    class QRadioButton* Option2 = nullptr;  // "SI"
    QLineEdit* Text2 = nullptr;             // add editor
    QLineEdit* Text3 = nullptr;             // rename editor

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fillList();
    // A grid filled from a query: the fields headed by `headings` (by their names where
    // it has none), then the rows as `shown` gives each value (its text when unset).
    static void fillGrid(FlexGrid* grid, class QSqlQuery q, const Headings& headings,
                         const std::function<QString(int col, const QVariant&)>& shown = {});
    // A NO/SI option pair in its picture box ("Picture<number>"), on "NO".
    struct Switch {
        QWidget* picture;
        class QRadioButton* no;
        class QRadioButton* yes;
    };
    Switch newSwitch(int number, const QString& caption);
    class QGridLayout* layout_ = nullptr;

private:
    void openEditor();
    void commitEditor(QLineEdit* editor);
    void deleteRow();
    void setEditing(bool on);
    void run(const GridDialogConfig::Action& action);
    void takeRoomFromBoard();

    GridDialogConfig config_;
    QString room_;
    QString client_;
    QString dateKey_;
};

// Opens the petty-cash entry for an expense or an income, also when it is open already.
void showPettyCashEntry(bool income);

// Registers every member of the family with the window registry.
void registerGridDialogs();

#pragma once
// "Traslados": moves a quantity of one product between the places of its stock row
// (main stock, laundry, rooms, used) or from the main stock to the damaged goods, and
// logs every move. The stock windows hand it their product through takeTransfer and
// are told of every accepted move; the catalogue browser still fills its boxes. The
// moves themselves are the stock transfer module's (the room board's check-out calls
// it directly). Every accepted move unloads the window; a refused one leaves it open
// with its inputs.
#include "base/outcome.h"
#include "forms/forms.h"
#include "stock/stock_handover.h"

#include <QPointer>
#include <QSqlDatabase>
#include <functional>
#include <vector>

class FlexGrid;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

class StockTransferWindow : public Form, public StockHandover::TransferTaker {
    Q_OBJECT
public:
    StockTransferWindow();
    void Form_Load() override;

    // Shows the window with the product, comment and quantity of the request (the focus
    // on the quantity) and the destination use chosen when it names one, and remembers
    // the opener: it is told of an accepted move and asked for the origin by "cambiar
    // origen". An opener that closes first is forgotten; with none, nothing is told.
    void takeTransfer(const StockHandover::TransferRequest& request,
                      StockHandover::TransferOpener* opener) override;

    // "&Aceptar": posts the move between the places chosen in MSFlexGrid1 (origin) and
    // MSFlexGrid3 (destination). Returns what it showed: a refusal, or done (the window
    // is then unloaded).
    Outcome Command1_Click();
    void Command4_Click();  // "&Salir"
    void tras1_Click();     // "Opciones" > "trasladar malogrados"
    // "&Aceptar" of the damaged-goods panel; returns like Command1_Click.
    Outcome Command9_Click();
    void Command8_Click();  // hidden "Modif. Stock"
    void Command5_Click();  // hidden "cambiar origen": the origin the opener's row is in
    void nuevo_uso();       // hidden "Nuevo Uso" (Command2, Command7)
    void nuevo_local();     // hidden "Nuevo Local" (Command3, Command6)
    // 1 remembers the current rows of both place grids; 2 brings them back.
    void reponer(int modo);

    QLineEdit* Text1;  // product code
    QLineEdit* Text2;
    QLineEdit* Text3;  // product name
    QLineEdit* Text4;  // quantity in packages
    QLineEdit* Text5;
    QLineEdit* Text6;
    QLineEdit* Text8;       // comment
    QLineEdit* Text9;       // loose units (damaged goods)
    FlexGrid* MSFlexGrid1;  // origin place
    FlexGrid* MSFlexGrid3;  // destination place
    QPushButton* Command1;
    QPushButton* Command4;
    QPushButton* Command9;
    QPushButton* Command8;
    QPushButton* Command5;
    QGroupBox* Frame1;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QCheckBox* Check3;
    QCheckBox* Check4;
    QLabel* Label10;
    QMenuBar* menuBar;
    QMenu* opc1;
    QAction* tras1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillPlaces(FlexGrid* grid);
    // Runs one move and shows its refusal or database failure once it is over.
    Outcome post(const std::function<Outcome(QSqlDatabase)>& move);
    // The opener, while it lives: a window is watched, so one closed first is never called.
    StockHandover::TransferOpener* opener() const;
    void tellOpener(StockHandover::Accepted kind);

    std::vector<int> savedRows_;
    StockHandover::TransferOpener* opener_ = nullptr;
    QPointer<QObject> openerObject_;  // the opener as a window, when it is one
    bool openerWatched_ = false;
};

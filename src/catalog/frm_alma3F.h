#pragma once
#include <functional>
// "Traslados": moves a quantity of one product between the places of its stock row
// (main stock, laundry, rooms, used) or from the main stock to the damaged goods, and
// logs every move. Opened with the product filled in by the stock-by-location windows,
// and driven hidden by the room board at check-out (one linen article per press of
// "&Aceptar"). Every accepted move unloads the window; a refused one leaves it open
// with its inputs.
#include "common/forms.h"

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

class frm_alma3F : public Form {
    Q_OBJECT
public:
    frm_alma3F();
    void Form_Load() override;

    // "&Aceptar": posts the move between the places chosen in MSFlexGrid1 (origin) and
    // MSFlexGrid3 (destination). Returns the text of the refusal it showed, or an empty
    // text when the move was posted (the window is then unloaded). The database work
    // joins the caller's Transaction on the main database when one is open.
    QString Command1_Click();
    void Command4_Click();  // "&Salir"
    void tras1_Click();     // "Opciones" > "trasladar malogrados"
    // "&Aceptar" of the damaged-goods panel; returns like Command1_Click.
    QString Command9_Click();
    void Command8_Click();  // hidden "Modif. Stock"
    void Command5_Click();  // hidden "cambiar origen"
    void nuevo_uso();       // hidden "Nuevo Uso" (Command2, Command7)
    void nuevo_local();     // hidden "Nuevo Local" (Command3, Command6)
    // 1 remembers the current rows of both place grids; 2 brings them back.
    void reponer(int modo);

    // The refusal shown by the last press of either "&Aceptar" of any instance of the
    // window (empty when that press posted its move), for callers that press by name:
    // an accepted move unloads the window that posted it.
    static QString lastRefusal();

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
    bool post(const std::function<void(QSqlDatabase)>& move);
    std::vector<int> savedRows_;
};

#pragma once
// The sales movement window ("Movimientos de Artículos"): the sales lines, of a date
// range or of one document number, sorted by a double-click, printed through the scratch
// table; and the stock movements by kind, a procedure no control raises. The window runs
// no SQL: the lists, the dates and the print are SalesMovements.
#include "forms/forms.h"
#include "registers/sales_movements.h"

#include <QString>
#include <QStringList>
#include <QVector>

class FlexGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;

class SalesMovementsWindow : public Form {
    Q_OBJECT
public:
    SalesMovementsWindow();

    void Form_Load() override;

    FlexGrid* grid() const { return MSFlexGrid3_; }
    // The grid's data rows as it shows them.
    QVector<QStringList> gridRows() const;

protected:
    // The start date takes the focus with the caret at its end.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTable(const SalesMovements::Table& table);
    void applyLayout(const SalesMovements::Layout& layout);
    void setWidth(int column, int twips);

    // Handlers and procedures.
    void mostrar_ventas();
    void listDates();        // Command1
    void listDocument();     // Command3, Enter in Text1
    void sortByColumn();     // double-click on the grid
    void verunidades();      // "Ver unidades de medida"
    void print();            // Command2
    void ver_movimientos_tipo();
    void reiniciar_lista();

    FlexGrid* MSFlexGrid3_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QLabel* Label9_ = nullptr;
    QGroupBox* Frame1_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text1_ = nullptr;
};

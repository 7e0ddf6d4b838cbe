#pragma once
// The sales statistics window ("Estadistica de ventas"): the sales lines by product, by
// client and by seller on three tabs of read-only grids, a product or a client picked
// from the names in the sales, the product and client views narrowed to the days chosen
// in the two locked date boxes through the date chooser. The window runs no SQL: its
// views are SalesStatistics.
#include "forms/forms.h"
#include "registers/date_chooser.h"
#include "registers/sales_statistics.h"

#include <QPointer>

class FlexGrid;
class QComboBox;
class QLineEdit;
class QTabWidget;

class SalesStatisticsWindow : public Form {
    Q_OBJECT
public:
    SalesStatisticsWindow();

    void Form_Load() override;

    FlexGrid* productGrid() const { return DBGrid1_; }
    FlexGrid* clientGrid() const { return DBGrid2_; }
    FlexGrid* sellerGrid() const { return DBGrid3_; }
    // The date chooser the buttons "Fecha&1" and "Fecha&2" opened last; null before.
    DateChooser* dateChooser() const { return chooser_; }

private:
    QWidget* productsPage();
    QWidget* clientsPage();
    QWidget* sellersPage();
    // A view's rows into its grid, its columns as wide as their headings and values; a
    // refusal or a failure is said and the grid keeps its rows.
    bool showView(FlexGrid* grid, const SalesMovements::ListResult& result);
    // The date range of the two boxes; a box that makes no date is said (nothing then).
    std::optional<SalesStatistics::DateRange> range();

    void pickProduct();     // Combo1_Click
    void typedProduct();    // Enter in Combo1
    void pickClient();      // Combo2_Click
    void typedClient();     // Enter in Combo2
    void productView();     // Command3, Command7
    void clientView();      // Command2
    void daysTypedFirst();  // Command8 "para fallas"
    void chooseDate(int box);  // Command5, Command6

    QTabWidget* SSTab1_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QComboBox* Combo3_ = nullptr;
    FlexGrid* DBGrid1_ = nullptr;
    FlexGrid* DBGrid2_ = nullptr;
    FlexGrid* DBGrid3_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QPointer<DateChooser> chooser_;
};

#pragma once
// The product search for purchases: products by the beginning of their name with
// their stock per store and use; the chosen one goes to the purchase window as the
// next line, in whole packages or loose units, or one package of it is unpacked.
#include "forms/forms.h"

class DataSource;
class QLineEdit;
class QRadioButton;
class QSortFilterProxyModel;
class QTableView;

class PurchaseSearchWindow : public Form {
    Q_OBJECT
public:
    PurchaseSearchWindow();
    void Form_Load() override;

    // The selected row's cells, by position; empty with no row selected.
    QStringList selectedCells() const;
    int selectedRow() const;
    void selectRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search();
    void runSearch(const QString& text);
    void hand();
    void unpack();

    DataSource* data7_ = nullptr;
    QSortFilterProxyModel* sorted_ = nullptr;
    QTableView* msFlexGrid3_ = nullptr;
    QLineEdit* txtbusqueda_ = nullptr;
    QRadioButton* option1_ = nullptr;  // "Paquetes"
    QRadioButton* option2_ = nullptr;  // "Unidades"
    QString searched_;                 // the text of the search the grid shows
};

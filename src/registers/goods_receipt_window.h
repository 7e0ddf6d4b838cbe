#pragma once
// The goods receipt listing ("Ingreso de Artículos"): the purchase lines of a date range,
// by supplier, article, code or serial number, the lines of annulled purchases, their two
// totals, the copy for a spreadsheet and the sort by a column. The lists are the module
// GoodsReceipt's; the window shows what it answers. The purchase register's "ver donde lo
// compre" hands it a serial number through SerialPurchases.
#include "catalog/serial_purchases.h"
#include "forms/forms.h"
#include "registers/goods_receipt.h"

#include <QString>
#include <QStringList>
#include <QVector>

class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;

class GoodsReceiptWindow : public Form, public SerialPurchases {
public:
    GoodsReceiptWindow();

    void Form_Load() override;
    Outcome showPurchasesOfSerial(const QString& serialPrefix) override;

    // The grid's data rows as shown (row 1 onward), every cell.
    QVector<QStringList> gridRows() const;
    // The names of the columns the grid lists (its row 0 shows their headings).
    const QStringList& shownColumns() const { return shownColumns_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const QString& name, const QString& caption, int left, int top, int width, int height,
                        std::function<void()> handler, QWidget* parent = nullptr);
    QLineEdit* box(const QString& name, int left, int top, int width, int height, QWidget* parent = nullptr);
    QLabel* label(const QString& name, const QString& caption, int left, int top, int width, int height,
                  QWidget* parent = nullptr);

    // Runs a list of the module and shows it; false (the grid as it was) when refused.
    bool run(GoodsReceipt::Search search, const QString& text = {});
    void showResult(const GoodsReceipt::Result& r);
    void sortByCurrentColumn();
    void copyGrid();
    void print();
    void post();
    void serviceReports();
    void movementsByKind();  // ver_movimientos_tipo

    FlexGrid* MSFlexGrid3_ = nullptr;
    QStringList shownColumns_;
    QLineEdit* Text10_ = nullptr;
    QLineEdit* Text11_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Tprovee_ = nullptr;
    QLineEdit* Tserie_ = nullptr;
    QLineEdit* Tdoc_ = nullptr;
    QLineEdit* Tdoc1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QComboBox* Combo2_ = nullptr;
    QLabel* Lsub_ = nullptr;
    QLabel* Ligv_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
};

#pragma once
// The market prices of one product: the prices suppliers quoted, each dated, typed straight
// into the list. Enter on the blank bottom row adds a price of the supplier chosen below;
// Enter on a recorded row corrects that row's price. The product is the one the opening
// browser named in g.cod_articulo_precio when this window loaded.
#include "forms/forms.h"

class FlexGrid;
class QLineEdit;
class QRadioButton;

class MarketPricesWindow : public Form {
    Q_OBJECT
public:
    MarketPricesWindow();
    void Form_Load() override;

    void MSFlexGrid1_KeyPress();  // Enter on the price grid
    void Text2_KeyPress();        // Enter in the add editor
    void Text3_KeyPress();        // Enter in the correction editor

    FlexGrid* MSFlexGrid1 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    QRadioButton* Option2 = nullptr;  // "SI": typing edits
    QRadioButton* Option1 = nullptr;  // "NO"
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void placeEditor(QLineEdit* editor, int row, int col);
    bool isBlank(int row) const;

    QString idArticulo_;
    int correctedRow_ = -1;
};

#pragma once
// The line editor's boxes that the purchase windows and the earlier document windows share,
// held by the window that shows them: the line being typed or changed ("Designación",
// "Cantidad", "Prec. Unit", the currency it is quoted in, "% dsc", "Descuento") and the
// boxes the product picker fills (the product's code, store, use, stock and unit). The
// window lays them out; what differs between the windows is a field of Design.
#include "documents/model/document.h"

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

class LineEditorBoxes {
protected:
    struct Design {
        QString currency = QStringLiteral("S");  // what the currency box starts with
        bool framedCurrency = false;
        QString use;                     // what the use box starts with
        bool productIdReadOnly = false;  // the product's code shown, never typed
    };
    // Makes the boxes, children of `parent`, with their control names.
    void buildLineBoxes(QWidget* parent, const Design& design);
    // The editor as the boxes hold it; the unit box's caption is no unit, and the currency
    // is read only where the window shows its box.
    void readLineBoxes(Documents::LineEditor& e, bool withCurrency) const;
    // The boxes as the editor holds it; an empty discount shows as "0".
    void showLineBoxes(const Documents::LineEditor& e) const;

    QLineEdit* Text12_ = nullptr;  // the article
    QLineEdit* Text11_ = nullptr;  // the quantity
    QLineEdit* Text29_ = nullptr;  // the unit price
    QLabel* Label48_ = nullptr;    // the currency the price is quoted in
    QLineEdit* Text30_ = nullptr;  // the discount percent
    QLineEdit* Text35_ = nullptr;  // the discount
    QLineEdit* Text31_ = nullptr;  // the product's code
    QLineEdit* Text32_ = nullptr;  // the store
    QLineEdit* Text15_ = nullptr;  // the use
    QLineEdit* Text43_ = nullptr;  // the stock the picker showed
    QLineEdit* Text44_ = nullptr;  // the unit
};

#pragma once
// The remission guide's own part of the guide window: the invoice it goes with, the
// order number, how the goods are delivered, and Check3, ticked while the guide's
// lines are its invoice's.
#include <QFrame>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace Documents {

class GuidePanel : public QFrame {
public:
    explicit GuidePanel(QWidget* parent);
    QLineEdit* Tfac;     // "FAC nro": the invoice the guide goes with
    QGroupBox* Frame10;  // "MAS DATOS DE LA GUIA"
    QLineEdit* Tforma;   // "forma de entrega"
    QCheckBox* Check3;   // the guide's lines are its invoice's
};

}  // namespace Documents

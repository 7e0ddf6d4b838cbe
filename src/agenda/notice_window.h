#pragma once
// "AVISO": the notice that something is due (a room whose time ran out, an agenda note
// whose alarm came). Oval, centred, above every other window; it shows only what its
// caller writes into `Label2`, `Text2` and `Label1`, and "&Aceptar" closes it.
#include "forms/forms.h"

class QLabel;
class QLineEdit;

class NoticeWindow : public Form {
    Q_OBJECT
public:
    NoticeWindow();
    void Form_Load() override;
    void Command1_Click();  // "&Aceptar"

    QLabel* Label2 = nullptr;  // headline
    QLineEdit* Text2 = nullptr;
    QLabel* Label1 = nullptr;  // the note line
};

#pragma once
// The welcome window: routes the user by level on its first activation, takes the
// day's exchange rate and opens the main menu the settings choose.
#include "forms/forms.h"

class QFrame;
class QLineEdit;

class WelcomeWindow : public Form {
    Q_OBJECT
public:
    WelcomeWindow();
    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click();  // "&Aceptar"
    void Command2_Click();  // "&Cancelar"
    void Command3_Click();  // hidden: the date thirty days on
    // The daily backup rotation of the data folder, with its message; the login asks
    // for it at every login, whether or not this window opens. It runs off the screen
    // once the menu shows (DailyCopy); a failure is shown once, when the screen is free.
    static void copiar_backup();

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QFrame* Frame1;
    QFrame* Frame2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

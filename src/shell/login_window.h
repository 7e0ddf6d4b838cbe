#pragma once
// The login window: reads param.txt, lists the users, finds the predefined store
// and logs the user in with a level.
#include "forms/forms.h"
#include "shell/login.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

class LoginWindow : public Form {
    Q_OBJECT
public:
    LoginWindow();
    void Form_Load() override;
    void Command1_Click();  // "&Aceptar"
    void Command2_Click();  // "&Cancelar"

    QComboBox* Combo1;
    QLineEdit* Text1;
    QLabel* Label4;  // the notice of a built-in administrator password

    ~LoginWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void login(bool automatic);
    void deriveAhead();

    // The password derived while it is typed, one text at a time (see Login::deriveAhead).
    std::unique_ptr<Login::Ahead> ahead_;
    QTimer* aheadTimer_;

    // The kept databases are opened once the window is drawn, while the password is typed.
    bool keptDatabasesAsked_ = false;
};

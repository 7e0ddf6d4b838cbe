#pragma once
// "Opciones del programa": shows the settings file param.TXT and keeps the option
// flags of config1.TXT. "grabar" saves the options and closes the window.
#include "forms/forms.h"
#include "rooms/program_options.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

class ProgramOptionsWindow : public Form {
    Q_OBJECT
public:
    ProgramOptionsWindow();

    void Form_Load() override;
    void Command1_Click();  // loads the option file into the controls
    void Command2_Click();  // "grabar"
    void Command3_Click();  // "Salir"

    // The options as the controls hold them.
    ProgramOptions options() const;
    void showOptions(const ProgramOptions& o);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct FlagRow {
        QCheckBox* on = nullptr;
        QLineEdit* text = nullptr;
    };
    FlagRow addFlagRow(class QGridLayout* grid, int gridRow, int line);

    QPlainTextEdit* text2_ = nullptr;
    QPlainTextEdit* text5_ = nullptr;
    QGroupBox* options_ = nullptr;
    FlagRow line1_, line2_, line4_, line5_, line9_;
    QLineEdit* line2Value_ = nullptr;
    int line4Loaded_ = 0;  // the state number read, kept while its box stays ticked
    QCheckBox* check5_ = nullptr;
    QLineEdit* tchat1_ = nullptr;
    QLineEdit* tchat_ = nullptr;
};

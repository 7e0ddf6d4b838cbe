#pragma once
// "Ajustes de la instalacion": the 18 switches of param.txt, each with its line, name,
// value and meaning; "&Grabar" checks them and writes the file (the old one kept as
// param_anterior.txt). A level-1 window of "Utilidades"; the login reads the new
// switches at the next start.
#include "forms/forms.h"

#include <vector>

class QComboBox;

class InstallationSettingsWindow : public Form {
    Q_OBJECT
public:
    InstallationSettingsWindow();
    void Form_Load() override;
    void Command1_Click();  // "&Grabar"

    // The value box of each line, line 1 first ("Valor1" to "Valor18").
    std::vector<QComboBox*> values;
};

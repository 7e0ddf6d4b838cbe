#include "shell/installation_settings_window.h"

#include "base/state.h"
#include "forms/dialogs.h"
#include "shell/param_settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InstallationSettingsWindow::InstallationSettingsWindow() : Form(Win::frm_param.str())
{
    setWindowTitle(QStringLiteral("Ajustes de la instalacion"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    const char* headings[] = {"Línea", "Ajuste", "Valor", "Significado"};
    for (int c = 0; c < 4; ++c) {
        auto* h = new QLabel(QString::fromUtf8(headings[c]), this);
        h->setStyleSheet(QStringLiteral("font-weight: bold"));
        grid->addWidget(h, 0, c);
    }
    for (const ParamSettings::Setting& s : ParamSettings::settings()) {
        grid->addWidget(new QLabel(QString::number(s.line), this), s.line, 0);
        grid->addWidget(new QLabel(s.name, this), s.line, 1);
        auto* value = named<QComboBox>(this, QStringLiteral("Valor%1").arg(s.line));
        value->setEditable(true);
        value->setInsertPolicy(QComboBox::NoInsert);
        value->addItems(s.allowed);
        value->setMinimumContentsLength(s.allowed.isEmpty() ? 24 : 3);
        grid->addWidget(value, s.line, 2);
        auto* meaning = new QLabel(s.meaning, this);
        meaning->setWordWrap(true);
        grid->addWidget(meaning, s.line, 3);
        values.push_back(value);
    }
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Command1"), QStringLiteral("&Grabar"), [this] { Command1_Click(); }));
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Salir"), [this] { Unload(); }));
    layout->addLayout(buttons);
    resize(980, 640);
}

void InstallationSettingsWindow::Form_Load()
{
    const std::optional<QStringList> lines = ParamSettings::read(g.carpeta_programa);
    if (!lines) {
        msgbox(QStringLiteral("No se pudo leer param.txt de %1.").arg(g.carpeta_programa));
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) values[i]->setEditText(lines->value(int(i)));
}

void InstallationSettingsWindow::Command1_Click()
{
    QStringList lines;
    for (QComboBox* v : values) lines << v->currentText();
    showOutcome(ParamSettings::save(g.carpeta_programa, lines));
}

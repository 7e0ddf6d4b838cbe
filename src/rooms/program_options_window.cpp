/*
 * Builds the window that displays param.TXT read-only and edits the option flags of config1.TXT.
 * The constructor creates the controls; Form_Load() then reads both files, and showOptions()
 * copies the parsed options into the controls. Saving runs the other way: options() rebuilds a
 * ProgramOptions from the controls and Command2_Click() hands it to OptionFile::save(). Between
 * load and save the options live in the controls, apart from line4Loaded_, which remembers a state
 * number that a tick box cannot hold.
 */
#include "rooms/program_options_window.h"

#include "base/files.h"
#include "data/shared_settings.h"
#include "forms/dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ends each line with CR LF, the last one too: {"a", "b"} becomes "a\r\nb\r\n", and an empty list
// gives an empty string.
QString fileText(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) text += l + QStringLiteral("\r\n");
    return text;
}

}  // namespace

ProgramOptionsWindow::ProgramOptionsWindow() : Form(Win::frmconfig.str())
{
    setWindowTitle(QStringLiteral("Opciones del programa"));
    // Without tracking, Qt sends move events only while a button is held, so a plain hover would
    // not reach mouseMoveEvent().
    setMouseTracking(true);
    auto* v = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("OPCIONES DE FUNCIONAMIENTO DEL PROGRAMA"), this);
    title->setObjectName(QStringLiteral("Label2"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 12pt;"));
    v->addWidget(title);

    text2_ = new QPlainTextEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text2_->setReadOnly(true);
    text2_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text2_->setMinimumHeight(170);
    v->addWidget(text2_);

    options_ = new QGroupBox(QStringLiteral("Opciones (config1.TXT)"), this);
    options_->setObjectName(QStringLiteral("Opciones"));
    auto* grid = new QGridLayout(options_);
    line1_ = addFlagRow(grid, 0, 1);
    line2_ = addFlagRow(grid, 1, 2);
    line2Value_ = new QLineEdit(options_);
    line2Value_->setObjectName(QStringLiteral("ValorOpcion2"));
    // The limit holds for setText() as well as for typing.
    line2Value_->setMaxLength(2);
    line2Value_->setFixedWidth(40);
    line2Value_->setToolTip(QStringLiteral("Valor de dos caracteres de la linea 2"));
    grid->addWidget(line2Value_, 1, 1);
    line4_ = addFlagRow(grid, 2, 4);
    line5_ = addFlagRow(grid, 3, 5);
    line9_ = addFlagRow(grid, 4, 9);
    grid->setColumnStretch(2, 1);
    v->addWidget(options_);

    // These three controls stay hidden: they carry chat, chatPrefix and chatText from
    // showOptions() to options(), so a save passes on what was loaded.
    check5_ = new QCheckBox(QStringLiteral("activar chat"), this);
    check5_->setObjectName(QStringLiteral("Check5"));
    check5_->setToolTip(QStringLiteral("cuando pide media y luego media mas, tomar como costos individuales"));
    check5_->hide();
    tchat1_ = new QLineEdit(QStringLiteral("Text1"), this);
    tchat1_->setObjectName(QStringLiteral("Tchat1"));
    tchat1_->hide();
    tchat_ = new QLineEdit(QStringLiteral("Text1"), this);
    tchat_->setObjectName(QStringLiteral("Tchat"));
    tchat_->hide();

    auto* help = new QLabel(QStringLiteral("Ayuda:"), this);
    help->setObjectName(QStringLiteral("Label1"));
    v->addWidget(help);
    text5_ = new QPlainTextEdit(this);
    text5_->setObjectName(QStringLiteral("Text5"));
    text5_->setReadOnly(true);
    text5_->setStyleSheet(QStringLiteral("color: blue;"));
    text5_->setMaximumHeight(70);
    v->addWidget(text5_);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("grabar"), [this] { Command2_Click(); }));
    buttons->addWidget(addButton(QStringLiteral("Command3"), QStringLiteral("Salir"), [this] { Command3_Click(); }));
    addButton(QStringLiteral("Command1"), QStringLiteral("Command1"), [this] { Command1_Click(); })->hide();
    v->addLayout(buttons);
    resize(640, 600);
}

// Makes a tick box and a text field as children of options_, which must therefore exist before the
// first call. Grid column 1 is left free, and line2Value_ uses it. The line number is not the grid
// row: addFlagRow(grid, 4, 9) fills the fifth row with Opcion9 and TextoOpcion9.
ProgramOptionsWindow::FlagRow ProgramOptionsWindow::addFlagRow(QGridLayout* grid, int gridRow, int line)
{
    FlagRow row;
    row.on = new QCheckBox(QStringLiteral("Linea %1").arg(line), options_);
    row.on->setObjectName(QStringLiteral("Opcion%1").arg(line));
    row.text = new QLineEdit(options_);
    row.text->setObjectName(QStringLiteral("TextoOpcion%1").arg(line));
    grid->addWidget(row.on, gridRow, 0);
    grid->addWidget(row.text, gridRow, 2);
    return row;
}

void ProgramOptionsWindow::Form_Load()
{
    centerOnScreen();
    text2_->clear();
    const auto param =
        SharedSettings::readLines(SharedSettings::File::Param, Files::programFile(QStringLiteral("param.TXT")));
    // With no result the box stays empty, as cleared above.
    if (param) text2_->setPlainText(fileText(*param));
    // The controls start from the file, so a save keeps what the user did not change.
    const OptionFile::LoadOutcome loaded = OptionFile::load(OptionFile::path());
    // A failed load shows no message here, unlike in Command1_Click(); the group is only disabled
    // and its controls keep their values.
    options_->setEnabled(loaded.ok);
    if (loaded.ok) showOptions(loaded.options);
}

void ProgramOptionsWindow::showOptions(const ProgramOptions& o)
{
    line1_.on->setChecked(o.line1.on);
    line1_.text->setText(o.line1.text);
    line2Value_->setText(o.line2Value);
    line2_.on->setChecked(o.line2.on);
    line2_.text->setText(o.line2.text);
    tchat1_->setText(o.chatPrefix);
    check5_->setChecked(o.chat);
    tchat_->setText(o.chatText);
    // The tick box tells only zero from non-zero, so the exact number is kept for options().
    line4Loaded_ = o.line4State;
    line4_.on->setChecked(o.line4State != 0);
    line4_.text->setText(o.line4Text);
    line5_.on->setChecked(o.line5.on);
    line5_.text->setText(o.line5.text);
    line9_.on->setChecked(o.line9.on);
    line9_.text->setText(o.line9.text);
}

ProgramOptions ProgramOptionsWindow::options() const
{
    ProgramOptions o;
    o.line1 = {line1_.on->isChecked(), line1_.text->text()};
    o.line2Value = line2Value_->text();
    o.line2 = {line2_.on->isChecked(), line2_.text->text()};
    o.chatPrefix = tchat1_->text();
    o.chat = check5_->isChecked();
    o.chatText = tchat_->text();
    // With 3 loaded, a ticked box gives 3 again, even after being unticked and ticked; unticked
    // gives 0. With 0 loaded, ticking gives 1.
    o.line4State = line4_.on->isChecked() ? (line4Loaded_ != 0 ? line4Loaded_ : 1) : 0;
    o.line4Text = line4_.text->text();
    o.line5 = {line5_.on->isChecked(), line5_.text->text()};
    o.line9 = {line9_.on->isChecked(), line9_.text->text()};
    return o;
}

void ProgramOptionsWindow::Command1_Click()
{
    const OptionFile::LoadOutcome loaded = OptionFile::load(OptionFile::path());
    // Returning here leaves the text and controls as they were.
    if (!loaded) {
        msgbox(loaded.messages.join(u'\n'));
        return;
    }
    // The option file's lines take the place of the param.TXT text in the same box.
    text2_->setPlainText(fileText(loaded.lines));
    options_->setEnabled(true);
    showOptions(loaded.options);
}

void ProgramOptionsWindow::Command2_Click()
{
    const Outcome saved = OptionFile::save(OptionFile::path(), options());
    // After a failed save the window stays open, so the user's entries are still there for another
    // try.
    if (!saved) {
        msgbox(saved.messages.join(u'\n'));
        return;
    }
    msgbox(QStringLiteral("Se grabaron las opciones en config1.TXT"));
    Unload();
}

void ProgramOptionsWindow::Command3_Click() { Unload(); }

void ProgramOptionsWindow::mouseMoveEvent(QMouseEvent* event)
{
    Form::mouseMoveEvent(event);
    text5_->clear();
}

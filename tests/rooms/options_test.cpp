// The option window and config1.TXT: a save writes back what it read, changes only
// the option lines, never adds a line, closes the window and leaves the program
// running; opening the window shows param.TXT and never writes the option file.
#include "support/fixture.h"

#include "base/files.h"
#include "forms/forms.h"
#include "rooms/program_options_window.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Logs in as an administrator before each test and reaches the option file in two ways: through
// Files for its lines and through bytes() for its exact content. The tests put the option file in
// the state they need before they first call window(), because they expect the controls to reflect
// what the file held when the window was opened.
class OptionsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }
    QString optionFile() { return file(QStringLiteral("config1.TXT")); }
    QByteArray bytes(const QString& path)
    {
        // A file that cannot be opened yields an empty array, the same as an empty file, so a test
        // that cares about absence has to ask QFile::exists.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ProgramOptionsWindow* window() { return Forms::get<ProgramOptionsWindow>(Win::frmconfig); }
};

QStringList lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* l : list) out << QString::fromLatin1(l);
    return out;
}

const QStringList kNine = lines({"2Costos individuales", "AB3Opcion dos", "x1hola chat", "1Opcion cuatro",
                                 "8Reporte de maquinas", "seis", "siete", "ocho", "7Opcion nueve"});

}  // namespace

TEST_F(OptionsTest, ASaveWritesBackTheOptionLinesAndKeepsTheOthers)
{
    struct Case {
        const char* name;
        QStringList before;
        // Runs on the open window before the save, standing for what the user edits.
        std::function<void(ProgramOptionsWindow*)> change;
        QStringList after;
    };
    const Case cases[] = {
        {"nueve lineas, sin cambios", kNine, [](ProgramOptionsWindow*) {}, kNine},
        {"doce lineas, dos cambios", kNine + lines({"diez", "once", "doce"}),
         [](ProgramOptionsWindow* w) {
             w->control<QCheckBox>(QStringLiteral("Opcion1"))->setChecked(false);
             w->control<QLineEdit>(QStringLiteral("TextoOpcion9"))->setText(QStringLiteral("Nueve cambiada"));
             w->control<QCheckBox>(QStringLiteral("Opcion2"))->setChecked(false);
         },
         lines({"1Costos individuales", "AB0Opcion dos", "x1hola chat", "1Opcion cuatro", "8Reporte de maquinas",
                "seis", "siete", "ocho", "7Nueve cambiada", "diez", "once", "doce"})},
        {"tres lineas", lines({"1uno", "ZZ0dos", "-0"}),
         [](ProgramOptionsWindow* w) {
             // Options 4 and 5 have no line in a file of three, so ticking them must leave the
             // file as it was instead of lengthening it.
             w->control<QCheckBox>(QStringLiteral("Opcion5"))->setChecked(true);
             w->control<QCheckBox>(QStringLiteral("Opcion4"))->setChecked(true);
         },
         lines({"1uno", "ZZ0dos", "-0"})},
        {"estado de la linea 4 guardado como numero", lines({"1a", "000b", "x0", "5cuatro", "6cinco"}),
         [](ProgramOptionsWindow* w) { w->control<QCheckBox>(QStringLiteral("Opcion5"))->setChecked(true); },
         lines({"1a", "000b", "x0", "5cuatro", "8cinco"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Files::writeLines(optionFile(), c.before);
        // The recorder keeps texts from one case to the next, and the exact comparison below
        // expects this save's message alone.
        messages->clear();
        ProgramOptionsWindow* w = window();
        c.change(w);
        w->press(QStringLiteral("Command2"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Se grabaron las opciones en config1.TXT")});
        EXPECT_EQ(Files::readLines(optionFile()), c.after);
        // Checked on the raw bytes, since a comparison of split lines says nothing about the line
        // ending.
        EXPECT_TRUE(bytes(optionFile()).endsWith("\r\n"));
        // The window closes; the program goes on.
        EXPECT_EQ(Forms::loaded(Win::frmconfig), nullptr);
        EXPECT_EQ(programEnds, 0);
        processEvents();
    }
}

TEST_F(OptionsTest, OpeningShowsTheSettingsFileAndLeavesTheOptionFileAlone)
{
    Files::writeLines(optionFile(), kNine);
    const QByteArray before = bytes(optionFile());
    ProgramOptionsWindow* w = window();
    w->Show();
    // The settings file as the installation keeps it: its bytes, or on a server the server's lines.
    const QString param = testServer() ? readSetting(SharedSettings::File::Param).value_or(QStringList()).join(u'\n') + u'\n'
                                       : QString::fromLatin1(bytes(file(QStringLiteral("param.txt"))));
    EXPECT_EQ(w->control<QPlainTextEdit>(QStringLiteral("Text2"))->toPlainText().remove(u'\r'),
              QString(param).remove(u'\r'));
    EXPECT_TRUE(w->control<QCheckBox>(QStringLiteral("Opcion1"))->isChecked());
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("TextoOpcion5"))->text(), QStringLiteral("Reporte de maquinas"));
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("ValorOpcion2"))->text(), QStringLiteral("AB"));
    // The option is ticked although its box is hidden, so its state must survive without the user
    // seeing it. isVisibleTo asks about the box's own hidden flag relative to the window.
    EXPECT_FALSE(w->control<QCheckBox>(QStringLiteral("Check5"))->isVisibleTo(w));
    EXPECT_TRUE(w->control<QCheckBox>(QStringLiteral("Check5"))->isChecked());
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Tchat"))->text(), QStringLiteral("hola chat"));
    w->press(QStringLiteral("Command3"));
    EXPECT_EQ(bytes(optionFile()), before);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(OptionsTest, WithoutAnOptionFileNothingIsWrittenAndTheWindowStays)
{
    // Removed before the window is opened, so neither opening nor saving may create it again.
    QFile::remove(optionFile());
    ProgramOptionsWindow* w = window();
    w->press(QStringLiteral("Command2"));
    EXPECT_EQ(
        messages->texts(),
        QStringList{
            QStringLiteral("No se encontro el archivo de opciones %1: no se grabaron las opciones").arg(optionFile())});
    EXPECT_FALSE(QFile::exists(optionFile()));
    EXPECT_NE(Forms::loaded(Win::frmconfig), nullptr);
}

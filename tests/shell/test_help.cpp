// The help viewer (files of the data folder first, then the program's own texts),
// the rich-text reader, the online help link and the process diagram.
#include "support/fixture.h"

#include "base/state.h"
#include "data/installation.h"
#include "forms/forms.h"
#include "shell/ayuda.h"
#include "shell/help_viewer_window.h"

#include <QFile>
#include <QLabel>
#include <QDir>
#include <QTextBrowser>
#include <QTextDocument>

namespace {

// Runs each test on the base fixture's data folder, logged in as ADMIN, with web links collected
// in a list instead of being handed to a browser. A test normally writes its help files, puts the
// wanted name in g.archivo_ayuda and only then loads the viewer.
class HelpTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        // Returning true tells OnlineHelp that the address was opened. The lambda holds a pointer
        // to this fixture, so it must not stay installed after the test ends.
        OnlineHelp::setOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener is set through a static call and would outlive this object; a later link
        // would then write into a destroyed list.
        OnlineHelp::setOpener(nullptr);
        InstallationTest::TearDown();
    }
    // Creates or replaces a file in the data folder. A name with a subfolder needs that folder to
    // exist already. The file is closed when f goes out of scope, so its content is complete
    // before a test reads it. A failed ASSERT leaves only this helper; the test itself carries on.
    void write(const QString& name, const QByteArray& content)
    {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QStringList opened;
};

const QByteArray kRtf =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\f0\\fs20 Men\\'fa del hotel\\par\r\n"
    "Habitaci\\u243?n \\b libre\\b0\\tab 10\\par\r\n}";

// One resource stands for the whole set. Without it, one test fails with a hint and another skips
// itself.
bool builtInTextsPresent() { return QFile::exists(QStringLiteral(":/help/ayuda1.html")); }

}  // namespace

TEST(HelpText, RichTextIsReadWithoutItsFormatting)
{
    // The sample has two \par but the result has one line break: the one at the end is dropped.
    EXPECT_EQ(HelpText::rtfToPlainText(kRtf), QStringLiteral("Menú del hotel\nHabitación libre\t10"));
    // Escaped braces and backslashes are text, while the space after \rtf1 only ends the control
    // word and is not kept.
    EXPECT_EQ(HelpText::rtfToPlainText("{\\rtf1 a\\{b\\}c\\\\d}"), QStringLiteral("a{b}c\\d"));
    // An information group is skipped whole, with the groups nested in it.
    EXPECT_EQ(HelpText::rtfToPlainText("{\\rtf1{\\info{\\title secreto}}visible}"), QStringLiteral("visible"));
}

TEST_F(HelpTest, DataFolderFilesComeFirstThenTheProgramsOwnTexts)
{
    write(QStringLiteral("AYUDA1.RTF"), kRtf);
    write(QStringLiteral("ayuda3.html"), "<p>Propia del hotel</p>");
    write(QStringLiteral("Ayuda2.md"), "# Kardex\n");
    // The extension alone is not enough: content without the rich-text header is refused.
    write(QStringLiteral("ayuda4.rtf"), "esto no es rich text");
    struct Case {
        const char* name;
        HelpText::Format format;
        const char* origin;  // file of the data folder; empty: built in; nullptr: nothing
    };
    // The expected origin is the name as it stands on disk, not as requested: "\AYUDA2.RTF" loses
    // its extension, matches the stem of Ayuda2.md without regard to case, and reports that file.
    // Either slash may lead the name, but a further separator after it is refused.
    const Case cases[] = {
        {"\\ayuda1.rtf", HelpText::Format::PlainText, "AYUDA1.RTF"},  // case-insensitive
        {"\\ayuda3.RTF", HelpText::Format::Html, "ayuda3.html"},      // same stem, our format
        {"\\AYUDA2.RTF", HelpText::Format::Markdown, "Ayuda2.md"},
        {"AYUDA2.RTF", HelpText::Format::None, nullptr},  // no leading separator: a file beside the folder
        {"ayuda1.rtf", HelpText::Format::None, nullptr},  // not the built-in text either
        {"/ayuda3.rtf", HelpText::Format::Html, "ayuda3.html"},
        {"\\ayuda4.rtf", HelpText::Format::None, nullptr},  // not rich text, no other text
        {"\\nada.rtf", HelpText::Format::None, nullptr},
        {"", HelpText::Format::None, nullptr},
        {"\\..\\ayuda1.rtf", HelpText::Format::None, nullptr},  // never outside the folder
        {"\\sub/ayuda1.rtf", HelpText::Format::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpText::Found found = HelpText::find(folder(), QString::fromLatin1(c.name));
        EXPECT_EQ(found.format, c.format);
        if (c.origin) {
            EXPECT_EQ(found.origin, file(QString::fromLatin1(c.origin)));
        }
    }
    // For rich text, find already returns the converted text, not the source of the file.
    EXPECT_EQ(HelpText::find(folder(), QStringLiteral("\\ayuda1.rtf")).text,
              QStringLiteral("Menú del hotel\nHabitación libre\t10"));
}

TEST_F(HelpTest, BuiltInTextsCoverTheMenus)
{
    ASSERT_TRUE(builtInTextsPresent())
        << "the help texts are not in the build: src/shell/help/help.qrc must be added to mostrador_shell";
    // This test writes no help file, so the names fall through to the resources. They cover a
    // matching extension, another case and no extension at all.
    for (const char* name : {"\\ayuda1.rtf", "\\ayuda3.RTF", "\\ayuda_negocio"}) {
        SCOPED_TRACE(name);
        const HelpText::Found found = HelpText::find(folder(), QString::fromLatin1(name));
        EXPECT_EQ(found.format, HelpText::Format::Html);
        EXPECT_TRUE(found.origin.startsWith(QStringLiteral(":/help/")));
        // A minimum length keeps an empty or stub page from passing.
        EXPECT_GT(found.text.size(), 200);
    }
    EXPECT_TRUE(HelpText::find(folder(), QStringLiteral("\\ayuda1.rtf")).text.contains(QStringLiteral("Recepcion")));
    EXPECT_TRUE(HelpText::find(folder(), QStringLiteral("\\ayuda3.RTF")).text.contains(QStringLiteral("productos")));
}

TEST_F(HelpTest, ViewerShowsTheNamedTextAndItsName)
{
    write(QStringLiteral("ayuda1.rtf"), kRtf);
    g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    ASSERT_TRUE(Forms::show(Win::frmayud));
    auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Ayuda"));
    EXPECT_EQ(viewer->Label1->text(), QStringLiteral("\\ayuda1.rtf"));
    EXPECT_EQ(viewer->RichTextBox1->toPlainText(), QStringLiteral("Menú del hotel\nHabitación libre\t10"));
    EXPECT_TRUE(messages->texts().isEmpty());

    // Shown again while open, it keeps its text.
    g.archivo_ayuda = QStringLiteral("\\nada.rtf");
    // The name is read when the form loads, not each time it is shown, so changing it here has no
    // effect on the open viewer.
    Forms::show(Win::frmayud);
    EXPECT_EQ(viewer->Label1->text(), QStringLiteral("\\ayuda1.rtf"));

    // The button unloads the form, so viewer must not be used after this.
    Forms::press(Win::frmayud, QStringLiteral("Command1"));
    EXPECT_EQ(Forms::loaded(Win::frmayud), nullptr);
}

TEST_F(HelpTest, AHelpTextLoadsWhatItPointsToOnlyFromItsOwnFolder)
{
    // A PNG signature followed by plain words is enough, since the test compares bytes and never
    // decodes an image.
    const QByteArray picture("\x89PNG\r\n\x1a\n una imagen");
    write(QStringLiteral("dentro.png"), picture);
    write(QStringLiteral("grande.png"), QByteArray(int(HelpText::kMaxHelpFileBytes) + 1, 'x'));
    QDir(folder()).mkdir(QStringLiteral("fotos"));
    write(QStringLiteral("fotos/otra.png"), picture);
    // A file of the machine outside the help's folder, and a link to it inside.
    const QString outside = QDir(folder()).absoluteFilePath(QStringLiteral("../fuera-de-la-ayuda.png"));
    {
        // The inner scope closes the file before the link to it is made and read.
        QFile f(outside);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(picture);
    }
    // The link's own path lies inside the folder and only its target is outside, so a check of the
    // path as written would accept it.
    ASSERT_TRUE(QFile::link(outside, file(QStringLiteral("enlace.png"))));
    // /dev/zero has no end: reading it while the page is laid out would never finish.
    write(QStringLiteral("ayuda1.html"), "<p>Ayuda</p><img src=\"file:///dev/zero\"><img src=\"dentro.png\">");
    g.archivo_ayuda = QStringLiteral("\\ayuda1.html");
    ASSERT_TRUE(Forms::show(Win::frmayud));
    auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
    ASSERT_NE(viewer, nullptr);
    // Images can add placeholder characters to the plain text, so only the first word is compared.
    EXPECT_EQ(viewer->RichTextBox1->toPlainText().left(5), QStringLiteral("Ayuda"));
    const QString inFolder = QUrl::fromLocalFile(file(QStringLiteral("dentro.png"))).toString();
    const struct {
        const char* url;
        bool loaded;
    } cases[] = {
        {"dentro.png", true},
        {"fotos/otra.png", true},
        {"grande.png", false},
        {"../fuera-de-la-ayuda.png", false},
        {"enlace.png", false},
        {"file:///dev/zero", false},
        {"file:///etc/passwd", false},
        {"http://example.com/imagen.png", false},
        {"https://example.com/imagen.png", false},
    };
    for (const auto& c : cases) {
        // Calls the loader directly, as the document would for an image. A refused address yields
        // a value that converts to an empty byte array.
        const QVariant v =
            viewer->RichTextBox1->loadResource(QTextDocument::ImageResource, QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(v.toByteArray(), c.loaded ? picture : QByteArray()) << c.url;
    }
    // An absolute file address is accepted when it points into the folder; the location decides,
    // not the scheme.
    EXPECT_EQ(viewer->RichTextBox1->loadResource(QTextDocument::ImageResource, QUrl(inFolder)).toByteArray(), picture);
    // This file was written beside the data folder, not in it, so the test removes it itself.
    QFile::remove(outside);
}

TEST_F(HelpTest, ViewerReportsAMissingTextAndOpensEmpty)
{
    for (const char* name : {"\\nada.rtf", "", "ayuda1.rtf"}) {
        messages->clear();
        g.archivo_ayuda = QString::fromLatin1(name);
        // Loads the form without showing it; the lookup and its message happen at this point.
        auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(messages->texts(),
                  QStringList{QStringLiteral("no se encontro el archivo ") + QString::fromLatin1(name)});
        EXPECT_TRUE(viewer->RichTextBox1->toPlainText().isEmpty());
        EXPECT_EQ(viewer->Label1->text(), QString::fromLatin1(name));
        // Without unloading, the next round would get the same form with the previous name still
        // in it.
        Forms::unload(Win::frmayud);
    }
}

TEST_F(HelpTest, AnOversizedHelpFileIsRefusedWithAMessageAndALargeOneIsShown)
{
    // A large help text (with pictures, say) is still shown; one past the limit is refused
    // whole, even where a built-in text of its name exists.
    QByteArray large = "Ayuda grande ";
    // The opening words take 13 bytes and the filler the rest, so the file is exactly at the
    // limit. All of it is ASCII, so the character count checked below equals the byte count.
    large += QByteArray(int(HelpText::kMaxHelpFileBytes) - large.size(), 'x');
    write(QStringLiteral("ayuda1.html"), large);
    g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    HelpText::Found found = HelpText::find(folder(), g.archivo_ayuda);
    EXPECT_EQ(found.format, HelpText::Format::Html);
    EXPECT_EQ(found.text.size(), HelpText::kMaxHelpFileBytes);

    write(QStringLiteral("ayuda1.html"), large + 'x');
    found = HelpText::find(folder(), g.archivo_ayuda);
    EXPECT_EQ(found.format, HelpText::Format::None);
    EXPECT_TRUE(found.text.isEmpty());
    auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
    ASSERT_NE(viewer, nullptr);
    // The message names the file found on disk, ayuda1.html, not the requested \ayuda1.rtf, and no
    // "not found" message follows it.
    EXPECT_EQ(messages->texts(),
              QStringList{
                  QStringLiteral("El archivo de ayuda ayuda1.html es demasiado grande (más de 8 MB): no se muestra.")});
    EXPECT_TRUE(viewer->RichTextBox1->toPlainText().isEmpty());
}

TEST_F(HelpTest, ViewerShowsTheBuiltInTextWhenTheFolderHasNone)
{
    if (!builtInTextsPresent()) GTEST_SKIP() << "help texts not in the build (see BuiltInTextsCoverTheMenus)";
    g.archivo_ayuda = QStringLiteral("\\ayuda3.RTF");
    auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(viewer->RichTextBox1->toPlainText().contains(QStringLiteral("Cómo agregar productos")));
}

TEST_F(HelpTest, WebLinkOpensTheInstallationAddress)
{
    Installation::Settings s = loadSettingsAsOwner(folder());
    s.ayuda_en_linea = QStringLiteral("https://ayuda.example.com/mostrador");
    ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    g.archivo_ayuda = QStringLiteral("\\ayuda1.rtf");
    auto* viewer = Forms::get<HelpViewerWindow>(Win::frmayud);
    ASSERT_NE(viewer, nullptr);
    // Loading may already have reported a missing text if the build has no built-in ones; only
    // messages from the link matter here.
    messages->clear();
    viewer->press(QStringLiteral("Label2"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://ayuda.example.com/mostrador")});
    EXPECT_TRUE(messages->texts().isEmpty());  // the viewer ignores the result

    s.ayuda_en_linea.clear();
    // The viewer stays open while the setting changes, which shows that the address is read at
    // each press. With an empty address nothing is opened and nothing is reported.
    ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    opened.clear();
    viewer->press(QStringLiteral("Label2"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(HelpTest, ProcessDiagramShowsTheFlowAndCloses)
{
    ASSERT_TRUE(Forms::show(Win::ayuda));
    Form* diagram = Forms::loaded(Win::ayuda);
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->windowTitle(), QStringLiteral("DIAGRAMA DE PROCESOS"));
    QStringList captions;
    // The search goes through nested widgets too. Captions are then matched whole, so the doubled
    // and trailing spaces in the list below count.
    for (const QLabel* l : diagram->findChildren<QLabel*>()) captions << l->text();
    for (const char* c :
         {"COMPRA   DE  ", "INSUMOS", "PRODUCCION", "INGRESO DE INSUMOS", "SALIDA DE PRODUCTOS", "TERMINADOS",
          "NOTAS DE PEDIDO", "VENTA", "DE  PRODUCTOS TERMINADOS", "CUENTAS POR COBRAR", "( LETRAS )"})
        EXPECT_TRUE(captions.contains(QString::fromLatin1(c))) << c;
    Forms::press(Win::ayuda, QStringLiteral("Command1"));
    EXPECT_EQ(Forms::loaded(Win::ayuda), nullptr);
}

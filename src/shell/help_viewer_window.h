#pragma once
// The help viewer: shows the help text named by `archivo_ayuda` ("\ayuda1.rtf",
// "AYUDA2.RTF"...) and opens the online help page. A help file of the data folder
// wins; otherwise the program's own text of that name is shown.
#include "forms/forms.h"

#include <QString>
#include <QUrl>
#include <functional>

class QLabel;
class QTextBrowser;

// The help text for a name, found without widgets (tests call it directly).
namespace HelpText {

enum class Format { None, PlainText, Html, Markdown };

struct Found {
    Format format = Format::None;
    QString text;
    QString origin;  // the file read, or the built-in resource
    QString refusal;  // why a help file that is there is not shown (format None)
};

// The largest help file shown: a help text, even one with pictures, takes a few
// megabytes; a file past this is not loaded into memory.
inline constexpr qint64 kMaxHelpFileBytes = 8 * 1024 * 1024;

// Looks for `name`, written with its leading "\" (or "/"), in `dataFolder`,
// case-insensitively, then for the same stem with .html, .htm and .md; then for the
// built-in text of the stem. A name without the leading separator, or one that would
// leave the folder, is not found. A file of the folder past kMaxHelpFileBytes is
// refused, saying so, and nothing else is looked for.
Found find(const QString& dataFolder, const QString& name);

// The text of a rich-text (RTF) document, without its formatting.
QString rtfToPlainText(const QByteArray& rtf);

}  // namespace HelpText

// The online help page: its address is the installation setting `ayuda_en_linea`.
namespace OnlineHelp {

using Opener = std::function<bool(const QUrl&)>;
// Tests replace the opener (nullptr puts back the desktop's).
void setOpener(Opener opener);
// The address, read from the installation settings of the program's folder.
QString address();
// Opens the page; false when there is no usable address or it could not be opened.
bool open();

}  // namespace OnlineHelp

class HelpViewerWindow : public Form {
    Q_OBJECT
public:
    HelpViewerWindow();
    void Form_Load() override;
    void Command1_Click();  // "&Salir"
    void Label2_Click();    // "Ver en la web"

    QTextBrowser* RichTextBox1;
    QLabel* Label1;
    QLabel* Label2;
};

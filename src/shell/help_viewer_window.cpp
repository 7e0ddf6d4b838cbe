#include "shell/help_viewer_window.h"

#include "base/files.h"
#include "base/state.h"
#include "data/installation.h"
#include "forms/dialogs.h"
#include "print/rtf.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

// The built-in help texts live in this static library; naming their resource
// here keeps the linker from dropping them.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace HelpText {

namespace {

bool readFile(const QString& path, QByteArray& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    out = f.read(kMaxHelpFileBytes + 1);  // one byte more tells a file too large
    return true;
}

QString tooLarge(const QString& path)
{
    return QStringLiteral("El archivo de ayuda %1 es demasiado grande (más de %2 MB): no se muestra.")
        .arg(QFileInfo(path).fileName())
        .arg(kMaxHelpFileBytes / (1024 * 1024));
}

// The text of a file by its kind; false when it is not what its name says.
bool decode(const QString& path, const QByteArray& bytes, Found& found)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf")) {
        if (!bytes.trimmed().startsWith("{\\rtf")) return false;
        found.format = Format::PlainText;
        found.text = rtfToPlainText(bytes);
    } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        found.format = Format::Html;
        found.text = QString::fromUtf8(bytes);
    } else if (suffix == QLatin1String("md")) {
        found.format = Format::Markdown;
        found.text = QString::fromUtf8(bytes);
    } else {
        found.format = Format::PlainText;
        found.text = QString::fromUtf8(bytes);
    }
    found.origin = path;
    return true;
}

QString stemOf(const QString& name)
{
    const int dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

bool safeName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

}  // namespace

Found find(const QString& dataFolder, const QString& name)
{
    Found found;
    // The name is joined to the data folder as it is written: without its leading
    // separator it names a file beside the folder, not in it, which is not found.
    const QString written = name.trimmed();
    if (!written.startsWith(u'\\') && !written.startsWith(u'/')) return found;
    const QString tail = Files::stripLeadingSeparator(written);
    if (!safeName(tail)) return found;
    const QString stem = stemOf(tail);
    const QStringList candidates = {tail, stem + QStringLiteral(".html"), stem + QStringLiteral(".htm"),
                                    stem + QStringLiteral(".md")};
    if (!dataFolder.isEmpty()) {
        for (const QString& candidate : candidates) {
            const auto path = Files::childPath(dataFolder, candidate);
            if (!path || !QFileInfo(*path).isFile()) continue;
            QByteArray bytes;
            if (!readFile(*path, bytes)) continue;
            if (bytes.size() > kMaxHelpFileBytes) {
                found.refusal = tooLarge(*path);
                return found;
            }
            if (decode(*path, bytes, found)) return found;
        }
    }
    initHelpResources();
    for (const QString& suffix : {QStringLiteral(".html"), QStringLiteral(".md")}) {
        const QString resource = QStringLiteral(":/help/") + stem.toLower() + suffix;
        QByteArray bytes;
        if (QFileInfo::exists(resource) && readFile(resource, bytes) && decode(resource, bytes, found)) return found;
    }
    return Found{};
}

QString rtfToPlainText(const QByteArray& rtf) { return Rtf::plainText(rtf); }

}  // namespace HelpText

namespace OnlineHelp {

namespace {
Opener& opener()
{
    static Opener o;
    return o;
}
}  // namespace

void setOpener(Opener o) { opener() = std::move(o); }

QString address() { return Installation::loadSettings(g.carpeta_programa).ayuda_en_linea.trimmed(); }

bool open()
{
    const QString text = address();
    if (text.isEmpty()) return false;
    const QUrl url = QUrl::fromUserInput(text);
    // Only a web page: the setting never starts a program or opens a local file.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

}  // namespace OnlineHelp

namespace {

// The viewer of a help text: what the text points to (its pictures, its style sheets) is
// loaded only from the help file's own folder, or for the program's own texts from their
// resources; never a remote address, a device, or a file elsewhere on the machine, and
// each at most kMaxHelpFileBytes.
class HelpBrowser : public QTextBrowser {
public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {}
    // The folder (or ":/help") the text shown was read from; nothing is loaded without one.
    void setOrigin(const QString& file)
    {
        folder_.clear();
        if (file.startsWith(QLatin1String(":/help/"))) {
            folder_ = QStringLiteral(":/help");
            return;
        }
        const QString canonical = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
        if (!canonical.isEmpty()) folder_ = canonical;
    }

    // What is refused is answered with no bytes rather than with nothing: the document
    // would read a file itself when its viewer gives it nothing. A "data:" address is the
    // text's own bytes, which the document reads.
    QVariant loadResource(int, const QUrl& name) override
    {
        if (name.scheme() == QLatin1String("data")) return {};
        const QVariant refused = QByteArray("");
        if (folder_.isEmpty()) return refused;
        QString path;
        if (name.isRelative() && name.scheme().isEmpty()) {
            path = folder_ + u'/' + name.path();
        } else if (name.isLocalFile()) {
            path = name.toLocalFile();
        } else if (name.scheme() == QLatin1String("qrc")) {
            path = u':' + name.path();
        } else {
            return refused;
        }
        const QString canonical = QFileInfo(path).canonicalFilePath();
        const QFileInfo file(canonical);
        if (canonical.isEmpty() || !canonical.startsWith(folder_ + u'/') || !file.isFile() ||
            file.size() > HelpText::kMaxHelpFileBytes)
            return refused;
        QFile f(canonical);
        if (!f.open(QIODevice::ReadOnly)) return refused;
        const QByteArray bytes = f.read(HelpText::kMaxHelpFileBytes + 1);
        if (bytes.size() > HelpText::kMaxHelpFileBytes) return refused;
        return bytes;
    }

private:
    QString folder_;
};

class LinkLabel : public QLabel {
public:
    LinkLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setStyleSheet(QStringLiteral("color: #0000C0;"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && onClick_) onClick_();
    }

private:
    std::function<void()> onClick_;
};
}  // namespace

HelpViewerWindow::HelpViewerWindow() : Form(Win::frmayud.str())
{
    setWindowTitle(QStringLiteral("Ayuda"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("ayuda1.rtf"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    RichTextBox1 = new HelpBrowser(this);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    RichTextBox1->setOpenLinks(false);
    registerHandler(QStringLiteral("Label2"), [this] { Label2_Click(); });
    Label2 = new LinkLabel(QStringLiteral("Ver en la web"), this, [this] { runHandler(QStringLiteral("Label2")); });
    Label2->setObjectName(QStringLiteral("Label2"));
    auto* salir = addButton(QStringLiteral("Command1"), QStringLiteral("&Salir"), [this] { Command1_Click(); });
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(Label2);
    bottom->addStretch();
    bottom->addWidget(salir);
    layout->addWidget(Label1);
    layout->addWidget(RichTextBox1, 1);
    layout->addLayout(bottom);
    resize(640, 480);
}

void HelpViewerWindow::Form_Load()
{
    centerOnScreen();
    const HelpText::Found found = HelpText::find(g.ruta_datos, g.archivo_ayuda);
    static_cast<HelpBrowser*>(RichTextBox1)->setOrigin(found.origin);
    switch (found.format) {
        case HelpText::Format::Html:
            RichTextBox1->setHtml(found.text);
            break;
        case HelpText::Format::Markdown:
            RichTextBox1->setMarkdown(found.text);
            break;
        case HelpText::Format::PlainText:
            RichTextBox1->setPlainText(found.text);
            break;
        case HelpText::Format::None:
            msgbox(found.refusal.isEmpty() ? QStringLiteral("no se encontro el archivo ") + g.archivo_ayuda
                                           : found.refusal);
            break;
    }
    Label1->setText(g.archivo_ayuda);
}

void HelpViewerWindow::Command1_Click() { Unload(); }

void HelpViewerWindow::Label2_Click() { OnlineHelp::open(); }

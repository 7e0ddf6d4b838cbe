/*
 * Turns drawing calls in twips into PrintOps and hands them to a surface that records them or
 * sends them to a device. PrintSurface keeps the pen, font and page state and opens page 1 at the
 * first drawing; its subclasses take the result through startPage(), draw(), finishDocument() and
 * abortDocument(). DevicePrinter gets its device from a module loaded on first use. A PDF it makes
 * is drawn in a private folder and copied to its destination when the document closes. Printer()
 * gives the program's one current surface, which setPrinter() and choosePrinter() replace.
 */
#include "print/printer.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "print/column_fit.h"
#include "print/pdf_folder.h"
#include "print/print_device.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLibrary>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Twips of pen per unit of DrawWidth: DrawWidth 1 is a fine printed line (1/288 inch).
constexpr double kTwipsPerDrawWidth = 5;

QStringList splitLines(const QString& text)
{
    QString t = text;
    // The pair goes first; otherwise the \r of "a\r\nb" would become a second line break. An empty
    // text gives one empty line, so Print() of it still moves the pen down a line.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    return t.split(u'\n');
}

// The data folder's impresiones/ folder, made when missing; empty when there is none.
QString pdfFolder()
{
    if (g.ruta_datos.isEmpty()) return {};
    const QString folder = g.ruta_datos + QStringLiteral("/impresiones");
    if (!Files::makeFolder(folder)) return {};
    return folder;
}

// "<name>_<yyyyMMdd_HHmmss>": the name of a PDF made for document `name`, before its
// counter and ".pdf". Only letters, digits, "-" and "_" of `name` are kept.
QString pdfStem(const QString& name)
{
    QString base;
    // "Lista Nº 3" keeps "ListaN3": the blanks go, and so does º, which counts as a letter but
    // lies outside ASCII.
    for (QChar c : name)
        if ((c.isLetterOrNumber() && c.unicode() < 128) || c == u'-' || c == u'_') base += c;
    if (base.isEmpty()) base = QStringLiteral("impresion");
    return base + u'_' + Clock::now().toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

}  // namespace

double baselineOf(const PrintOp& op)
{
    // A baseline above 0 was measured from a larger font that this text must line up with; 0 means
    // the ascent of its own font.
    return op.baseline > 0 ? op.baseline : QFontMetricsF(op.font.qfont()).ascent();
}

QFont PrintFont::qfont() const
{
    QFont f(name);
    // Points times 20 are twips, and painters here are scaled so that one unit is one twip: 10
    // points gives 200. The floor of 1 is there because Qt does not accept a pixel size of 0.
    f.setPixelSize(std::max(1, int(std::lround(size * 20))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // The same glyph advances at every scale, so a width measured here is the
    // width printed, previewed or written to PDF.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

void paintPrintOp(QPainter& painter, const PrintOp& op)
{
    switch (op.kind) {
        case PrintOp::Text: {
            const QFont f = op.font.qfont();
            painter.setFont(f);
            painter.setPen(QPen(Qt::black));
            // op.y is the top of the line, while QPainter places text by its baseline.
            painter.drawText(QPointF(op.x, op.y + baselineOf(op)), op.text);
            break;
        }
        case PrintOp::Line:
        case PrintOp::Box:
        case PrintOp::FilledBox: {
            QPen pen(Qt::black);
            const double twips = std::max(1, op.width) * kTwipsPerDrawWidth;
            const double scale = std::max(std::abs(painter.transform().m11()), std::abs(painter.transform().m22()));
            // DrawWidth 1 is 5 twips. In the preview at zoom 1.0 that is 5/15, a third of a pixel,
            // so the pen becomes cosmetic; at zoom 4.0 it is 1.33 pixels and keeps its true width.
            if (twips * scale < 1) {
                // On a screen a fine line is still one whole pixel, never a faint grey.
                pen.setCosmetic(true);
                // A cosmetic pen's width is in device pixels and ignores the painter's scale.
                pen.setWidthF(1);
            } else {
                pen.setWidthF(twips);
            }
            painter.setPen(pen);
            if (op.kind == PrintOp::Line) {
                painter.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            } else {
                painter.setBrush(op.kind == PrintOp::FilledBox ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
                // The corners may come in any order; normalized() swaps them where the width or
                // height would be negative.
                painter.drawRect(QRectF(QPointF(op.x, op.y), QPointF(op.x2, op.y2)).normalized());
                painter.setBrush(Qt::NoBrush);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------- PrintSurface

PrintSurface::~PrintSurface() = default;

PrintFont PrintSurface::printFont() const
{
    PrintFont f;
    f.name = FontName;
    f.size = FontSize;
    f.bold = FontBold;
    f.italic = FontItalic;
    f.underline = FontUnderline;
    return f;
}

void PrintSurface::setPrintFont(const PrintFont& f)
{
    FontName = f.name;
    FontSize = f.size;
    FontBold = f.bold;
    FontItalic = f.italic;
    FontUnderline = f.underline;
}

void PrintSurface::ensurePage()
{
    if (open_) return;
    open_ = true;
    page_ = 1;
    // The orientation is fixed for the page here. A later change of Orientation waits for the next
    // page, and ScaleWidth() and ScaleHeight() keep describing the open one.
    pageOrientation_ = Orientation;
    startPage(1, pageOrientation_);
}

void PrintSurface::drawText(const QString& line, double room, const PrintFont* font, double baseline)
{
    // Comes before the empty check, so printing an empty line is enough to open a document.
    ensurePage();
    if (line.isEmpty()) return;
    PrintOp op;
    op.kind = PrintOp::Text;
    op.page = page_;
    op.x = CurrentX;
    op.y = CurrentY;
    op.text = line;
    op.font = font ? *font : printFont();
    // A room of 0 means the text has no column to keep to; RecordingPrinter checks the width only
    // when it is above 0.
    op.room = room;
    op.baseline = baseline;
    draw(op);
}

void PrintSurface::Print(const QString& text)
{
    const double lineHeight = TextHeight();
    for (const QString& line : splitLines(text)) {
        drawText(line);
        // After the last line too, the pen returns to the left edge one line down, unlike in
        // PrintInline().
        CurrentX = 0;
        CurrentY += lineHeight;
    }
}

void PrintSurface::PrintInline(const QString& text)
{
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            CurrentX = 0;
            CurrentY += TextHeight();
        }
        drawText(lines[i]);
        // The pen stays at the end of the text, so the next call goes on along the same line.
        CurrentX += TextWidth(lines[i]);
    }
}

void PrintSurface::PrintInColumn(const QString& text, double width)
{
    const double left = CurrentX;
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // A later line of the text stays in its column.
            CurrentX = left;
            CurrentY += TextHeight();
        }
        const ColumnFit::Fitted fitted = ColumnFit::fit(lines[i], width, printFont());
        // A text set smaller keeps the line's baseline, as the texts beside it do.
        const double baseline =
            fitted.font == printFont() ? 0 : QFontMetricsF(printFont().qfont()).ascent();
        drawText(fitted.text, width, &fitted.font, baseline);
        // The pen moves by the width of the text as fitted, not by the column's width, so a caller
        // that wants the next column must set CurrentX itself.
        CurrentX += ColumnFit::textWidth(fitted.text, fitted.font);
    }
}

double PrintSurface::TextWidth(const QString& text) const
{
    const QFontMetricsF fm(printFont().qfont());
    double widest = 0;
    for (const QString& line : splitLines(text)) widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

double PrintSurface::TextHeight(const QString& text) const
{
    const QFontMetricsF fm(printFont().qfont());
    // Counts the same lines that Print() writes, so the result is how far Print() moves the pen
    // down for this text.
    return fm.lineSpacing() * double(splitLines(text).size());
}

void PrintSurface::Line(double x1, double y1, double x2, double y2) { drawShape(PrintOp::Line, x1, y1, x2, y2); }

void PrintSurface::Box(double x1, double y1, double x2, double y2, bool filled)
{
    drawShape(filled ? PrintOp::FilledBox : PrintOp::Box, x1, y1, x2, y2);
}

void PrintSurface::drawShape(PrintOp::Kind kind, double x1, double y1, double x2, double y2)
{
    ensurePage();
    PrintOp op;
    op.kind = kind;
    op.page = page_;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.width = DrawWidth;
    draw(op);
    // The pen ends on the second point given, for boxes as well as lines; text printed next starts
    // there.
    CurrentX = x2;
    CurrentY = y2;
}

void PrintSurface::NewPage()
{
    // Without an open document this starts page 1 first, so NewPage() as the first call leaves a
    // blank page 1 and goes on to page 2.
    ensurePage();
    ++page_;
    pageOrientation_ = Orientation;
    startPage(page_, pageOrientation_);
    CurrentX = 0;
    CurrentY = 0;
}

void PrintSurface::EndDoc() { closeDocument(false); }

void PrintSurface::KillDoc() { closeDocument(true); }

void PrintSurface::closeDocument(bool abort)
{
    // With nothing open the subclass is not told, so EndDoc() after no drawing prints nothing and
    // only resets the pen.
    if (open_) {
        if (abort)
            abortDocument();
        else
            finishDocument();
    }
    open_ = false;
    page_ = 1;
    CurrentX = 0;
    CurrentY = 0;
}

double PrintSurface::ScaleWidth() const { return pageSize(open_ ? pageOrientation_ : Orientation).width(); }

double PrintSurface::ScaleHeight() const { return pageSize(open_ ? pageOrientation_ : Orientation).height(); }

void PrintSurface::replay(const PrintOp& op)
{
    ensurePage();
    PrintOp copy = op;
    // The operation takes this surface's page number, since the one it was recorded with belongs
    // to another document. The pen does not move.
    copy.page = page_;
    draw(copy);
}

// ------------------------------------------------------------ RecordingPrinter

QList<PrintOp> RecordingPrinter::texts() const
{
    QList<PrintOp> out;
    for (const PrintOp& op : ops_)
        if (op.kind == PrintOp::Text) out << op;
    return out;
}

QList<PrintOp> RecordingPrinter::lines() const
{
    QList<PrintOp> out;
    for (const PrintOp& op : ops_)
        if (op.kind != PrintOp::Text) out << op;
    return out;
}

QStringList RecordingPrinter::textsOnPage(int page) const
{
    QStringList out;
    for (const PrintOp& op : lastDoc_)
        if (op.kind == PrintOp::Text && op.page == page) out << op.text;
    return out;
}

namespace {

QString quoted(const QString& text) { return u'"' + text + u'"'; }

// The problems of one document's texts, page by page, on pages of the given sizes.
QStringList problemsOf(const QList<PrintOp>& ops, const QList<QSizeF>& pageSizes)
{
    struct Inked {
        // Points into `ops`, which must stay unchanged while these entries are in use.
        const PrintOp* op;
        double left, top, right, bottom;
    };
    QStringList out;
    QList<Inked> inked;
    for (const PrintOp& op : ops) {
        if (op.kind != PrintOp::Text) continue;
        // Across, the text's advance (two texts that touch read as one word); up and down,
        // the ink of its letters, so a line's descenders and the next one's capitals cross
        // only where they do.
        const QFontMetricsF fm(op.font.qfont());
        const double width = fm.horizontalAdvance(op.text);
        const QRectF ink = fm.tightBoundingRect(op.text);
        const double baseline = op.y + baselineOf(op);
        inked << Inked{&op, op.x, baseline + ink.top(), op.x + width, baseline + ink.bottom()};
        const ColumnFit::Band band = ColumnFit::inkBand(op.font);
        const QString where = QStringLiteral("page %1: ").arg(op.page);
        // Half a twip: what the measure of a fitted text may differ by.
        if (op.room > 0 && width > op.room + 0.5)
            out << where + quoted(op.text) + QStringLiteral(" is wider than its column (%1 > %2)").arg(width).arg(op.room);
        // Page numbers start at 1 and the list at 0. A page without a size of its own is measured
        // against the first one.
        const QSizeF page = pageSizes.value(op.page - 1, pageSizes.value(0));
        // The right and bottom edges get half a twip of allowance, the left and top none. The
        // bottom is judged by the font's ink band, not by the letters in this text.
        if (op.x < 0 || op.x + width > page.width() + 0.5 || op.y < 0 || op.y + band.bottom > page.height() + 0.5)
            out << where + quoted(op.text) + QStringLiteral(" runs past the printable page");
    }
    for (qsizetype i = 0; i < inked.size(); ++i)
        for (qsizetype j = i + 1; j < inked.size(); ++j) {
            // With j starting after i, each pair is compared once and no text with itself.
            const Inked& a = inked[i];
            const Inked& b = inked[j];
            if (a.op->page != b.op->page) continue;
            // The comparisons are strict, so texts that merely touch do not overlap: one ending at
            // 500 and one starting at 500 give no problem.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                out << QStringLiteral("page %1: ").arg(a.op->page) + quoted(a.op->text) + QStringLiteral(" overlaps ") +
                           quoted(b.op->text);
        }
    return out;
}

}  // namespace

QStringList RecordingPrinter::collisions() const
{
    QStringList out = problems_;
    // finishDocument() has already stored the problems of ended documents. One still open is
    // measured afresh on each call and not stored, so it is not counted twice later.
    if (documentOpen()) {
        QList<QSizeF> sizes;
        for (int o : docOrientations_) sizes << pageSize(o);
        out << problemsOf(lastDoc_, sizes);
    }
    return out;
}

void RecordingPrinter::clear()
{
    ops_.clear();
    lastDoc_.clear();
    orientations_.clear();
    docOrientations_.clear();
    problems_.clear();
    pages_ = 0;
    ended_ = 0;
    killed_ = 0;
}

void RecordingPrinter::startPage(int page, int orientation)
{
    // Only the record of the last document restarts here, so its texts can be read after EndDoc();
    // ops_ and orientations_ go on growing across documents until clear().
    if (page == 1) {
        lastDoc_.clear();
        docOrientations_.clear();
    }
    pages_ = page;
    orientations_ << orientation;
    docOrientations_ << orientation;
}

void RecordingPrinter::draw(const PrintOp& op)
{
    ops_ << op;
    lastDoc_ << op;
}

void RecordingPrinter::finishDocument()
{
    ++ended_;
    QList<QSizeF> sizes;
    for (int o : docOrientations_) sizes << pageSize(o);
    problems_ << problemsOf(lastDoc_, sizes);
}

void RecordingPrinter::abortDocument() { ++killed_; }

QSizeF RecordingPrinter::pageSize(int orientation) const
{
    return orientation == Landscape ? paper_.transposed() : paper_;
}

// --------------------------------------------------------------- DevicePrinter

namespace {
// The printers' module: next to the program, else where the build made it (the tests').
// Loaded once, at the first print, and kept for the program's life.
struct PrintersModule {
    const PrintDevices* devices = nullptr;
    QString error;  // why it could not be loaded
};

const PrintersModule& printersModule()
{
    // Runs once, and a failure is kept as well: after a failed load the program does not try again
    // until it is restarted.
    static const PrintersModule loaded = [] {
        PrintersModule m;
        const QString built = QStringLiteral(MOSTRADOR_PRINTERS_MODULE);
        const QString beside = QCoreApplication::applicationDirPath() + u'/' + QFileInfo(built).fileName();
        QStringList paths = {beside, built};
        paths.removeDuplicates();
        QString why;
        for (const QString& path : std::as_const(paths)) {
            // A path with no file is passed over without a reason; when neither exists, the
            // message ends after the module's name.
            if (!QFileInfo::exists(path)) continue;
            // Destroying a QLibrary does not unload the library, so the devices found through it
            // stay valid after this object is gone.
            QLibrary library(path);
            const auto entry = reinterpret_cast<PrintDevicesEntry>(library.resolve(kPrintDevicesEntry));
            if (entry) {
                m.devices = entry();
                return m;
            }
            why = library.errorString();
        }
        m.error = QStringLiteral("No se pudo cargar el modulo de impresion %1%2")
                      .arg(QFileInfo(built).fileName(), why.isEmpty() ? QString() : QStringLiteral(": ") + why);
        return m;
    }();
    return loaded;
}

QPageLayout::Orientation layoutOrientation(int orientation)
{
    return orientation == PrintSurface::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}
}  // namespace

DevicePrinter::DevicePrinter(const QString& printerName)
{
    const PrintersModule& module = printersModule();
    if (!module.devices) {
        // device_ stays null. begin() then refuses each document with this message, and pageSize()
        // falls back to A4.
        error_ = module.error;
        return;
    }
    device_ = module.devices->system(printerName);
    if (!device_) {
        // No printer on this machine: keep the document as a PDF the user can print later.
        device_ = module.devices->pdf();
        pdf_ = true;
    }
}

DevicePrinter::DevicePrinter(bool pdf, const QString& path) : pdf_(pdf), fixedPath_(path)
{
    const PrintersModule& module = printersModule();
    if (module.devices)
        device_ = module.devices->pdf();
    else
        error_ = module.error;
}

std::unique_ptr<DevicePrinter> DevicePrinter::pdf(const QString& path, const QString& name)
{
    std::unique_ptr<DevicePrinter> p(new DevicePrinter(true, path));
    if (!name.isEmpty()) p->documentName = name;
    return p;
}

DevicePrinter::~DevicePrinter()
{
    // A document still open when the program ends is sent, not lost.
    if (painter_ && painter_->isActive()) painter_->end();
    publishPdf();
}

void DevicePrinter::publishPdf()
{
    // Set only while a PDF is being made. Paper jobs, and a second call after the PDF was
    // delivered, stop here.
    if (!drawing_) return;
    // The painter must have ended by now, or the copy would be taken from an unfinished file. If
    // the copy fails, the empty file reserved for this document is removed, but a path the caller
    // named is left alone.
    if (!target_->publish(drawing_->filePath(QStringLiteral("documento.pdf")), targetName_)) {
        error_ = QStringLiteral("No se pudo guardar el PDF %1").arg(lastFile_);
        if (fixedPath_.isEmpty()) target_->dropReserved(targetName_);
    }
    dropDrawing();
}

void DevicePrinter::dropDrawing()
{
    // Destroying the QTemporaryDir deletes the drawing with its folder, so this comes after
    // publishing. Resetting target_ closes the destination folder, so any dropReserved() must come
    // earlier.
    drawing_.reset();
    target_.reset();
    targetName_.clear();
}

bool DevicePrinter::choose(QWidget* parent)
{
    if (!device_ || !device_->choose(parent)) return false;
    // The dialog may change the orientation. Without copying it back, begin() would set the device
    // to the old one.
    Orientation = device_->pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
    return true;
}

bool DevicePrinter::begin(int orientation)
{
    // A start that fails must not leave the previous document's path behind.
    lastFile_.clear();
    if (!device_) {
        error_ = printersModule().error;
        return false;
    }
    error_.clear();
    if (pdf_) {
        if (!beginPdf()) return false;
        device_->setPdfFile(drawing_->filePath(QStringLiteral("documento.pdf")));
    } else if (device_->writesPdf()) {
        // The system device was itself set to write a PDF. It writes straight to its own file,
        // with no private drawing or copy.
        lastFile_ = device_->pdfFile();
    }
    // Name and orientation are set before the painter begins, so that they hold from the first
    // page.
    device_->setDocumentName(documentName);
    device_->setOrientation(layoutOrientation(orientation));
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_->paintDevice())) {
        error_ = QStringLiteral("No se pudo iniciar la impresion");
        // With no painter, draw() and the later pages do nothing, so the rest of the document is
        // skipped without a crash.
        painter_.reset();
        if (target_ && fixedPath_.isEmpty()) target_->dropReserved(targetName_);  // the empty file taken for it
        dropDrawing();
        return false;
    }
    painter_->setRenderHint(QPainter::Antialiasing, true);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
    QPaintDevice* paper = device_->paintDevice();
    // From here one painter unit is one twip: at 600 dots to the inch it is 600/1440, about 0.42
    // of a dot.
    painter_->scale(paper->logicalDpiX() / 1440.0, paper->logicalDpiY() / 1440.0);
    return true;
}

bool DevicePrinter::beginPdf()
{
    QString folder;
    if (fixedPath_.isEmpty()) {
        folder = pdfFolder();
        if (folder.isEmpty()) {
            error_ = QStringLiteral("No hay carpeta de datos para guardar el PDF");
            return false;
        }
        target_ = std::make_unique<PdfFolder>(folder, PdfFolder::OnlyItself);
        // The name is taken now by creating the empty file, so two documents started in the same
        // second get different names, the second ending in "_2".
        targetName_ = target_->reserve(pdfStem(documentName));
    } else {
        const QFileInfo fixed(fixedPath_);
        folder = fixed.absolutePath();
        target_ = std::make_unique<PdfFolder>(folder, PdfFolder::ThroughLinks);
        // A folder that could not be opened leaves the name empty, and the check below reports it
        // together with a failed reserve().
        if (target_->isOpen()) targetName_ = fixed.fileName();
    }
    if (targetName_.isEmpty()) {
        error_ = QStringLiteral("No se pudo preparar el PDF en %1").arg(folder);
        dropDrawing();
        return false;
    }
    const QString mine = privateDrawingFolder();
    if (!mine.isEmpty()) drawing_ = std::make_unique<QTemporaryDir>(mine + QStringLiteral("/mostrador-impresion-XXXXXX"));
    if (!drawing_ || !drawing_->isValid()) {
        error_ = QStringLiteral("No se pudo preparar el PDF: esta cuenta no tiene una carpeta propia donde dibujarlo "
                                "(revise la carpeta indicada en XDG_RUNTIME_DIR o ~/.cache: debe ser de esta cuenta "
                                "y solo ella debe poder escribir en ella)");
        // Must come before dropDrawing(), which destroys the target_ that remembers the reserved
        // file.
        if (fixedPath_.isEmpty()) target_->dropReserved(targetName_);
        dropDrawing();
        return false;
    }
    // The path is known from here on, but the finished PDF is there only after publishPdf()
    // succeeds.
    lastFile_ = folder + u'/' + targetName_;
    return true;
}

void DevicePrinter::startPage(int page, int orientation)
{
    if (page == 1) {
        begin(orientation);
        return;
    }
    if (!painter_) return;
    // Set before newPage(), so that the page about to start has it and not the one after.
    device_->setOrientation(layoutOrientation(orientation));
    device_->newPage();
}

void DevicePrinter::draw(const PrintOp& op)
{
    if (painter_) paintPrintOp(*painter_, op);
}

void DevicePrinter::finishDocument()
{
    // Ending the painter completes the file; only then can publishPdf() copy it.
    if (painter_) painter_->end();
    painter_.reset();
    publishPdf();
}

void DevicePrinter::abortDocument()
{
    if (painter_) {
        // The device is told to drop the job while the painter is still active; ending first would
        // complete it like a normal document.
        device_->abort();
        painter_->end();
    }
    painter_.reset();
    // A file the caller named stays as it was; a name taken for this document goes.
    if (target_ && fixedPath_.isEmpty()) target_->dropReserved(targetName_);
    dropDrawing();
    lastFile_.clear();
}

QSizeF DevicePrinter::pageSize(int orientation) const
{
    // Without the module nothing is printed; the pages are laid out on the installation's A4.
    QPageLayout layout = device_ ? device_->pageLayout() : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {});
    layout.setOrientation(layoutOrientation(orientation));
    // The paint rectangle leaves out the device's margins, so sizes are those of the printable
    // area. It comes in inches: 8 inches wide gives 11520 twips.
    const QRectF r = layout.paintRect(QPageLayout::Inch);
    return {r.width() * 1440, r.height() * 1440};
}

// ------------------------------------------------------------------- helpers

QString newPdfPath(const QString& name)
{
    const QString folder = pdfFolder();
    if (folder.isEmpty()) return {};
    // The temporary PdfFolder closes the folder but leaves the empty file in place, so the name
    // stays taken for the caller to fill.
    const QString taken = PdfFolder(folder, PdfFolder::OnlyItself).reserve(pdfStem(name));
    return taken.isEmpty() ? QString() : folder + u'/' + taken;
}

namespace {
std::unique_ptr<PrintSurface> gPrinter;
bool gCleanupRegistered = false;

// The printer must go before the application object does.
void releasePrinter() { gPrinter.reset(); }

void registerCleanup()
{
    // Without an application object nothing is registered, and the next Printer() that creates one
    // or the next setPrinter() tries again. The flag keeps the routine from being added twice.
    if (gCleanupRegistered || !QCoreApplication::instance()) return;
    // Qt runs this while the application object is being destroyed, so a document still open is
    // finished by the printer's destructor before Qt is gone.
    qAddPostRoutine(releasePrinter);
    gCleanupRegistered = true;
}
}  // namespace

PrintSurface& Printer()
{
    if (!gPrinter) {
        gPrinter = std::make_unique<DevicePrinter>();
        registerCleanup();
    }
    return *gPrinter;
}

void setPrinter(std::unique_ptr<PrintSurface> printer)
{
    // The old printer is destroyed here, which finishes a document still open on a DevicePrinter.
    // A reference got earlier from Printer() is no longer valid.
    gPrinter = std::move(printer);
    registerCleanup();
}

bool choosePrinter(QWidget* parent)
{
    const PrintDevices* devices = printersModule().devices;
    if (!devices || devices->printerNames().isEmpty()) {
        // The PDF printer says why it prints nothing when the module is missing.
        setPrinter(DevicePrinter::pdf());
        return true;
    }
    auto chosen = std::make_unique<DevicePrinter>();
    // The dialog works on a new printer, so a cancel leaves the current one and its document
    // untouched.
    if (!chosen->choose(parent)) return false;
    setPrinter(std::move(chosen));
    return true;
}

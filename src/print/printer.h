#pragma once
// The printer object the windows draw with, in the words the windows use: a pen
// position (CurrentX, CurrentY) in twips (1440 to the inch) from the top-left of
// the page's printable area, the font, Print, TextWidth/TextHeight, Line, NewPage
// and EndDoc. Every surface that takes these calls (the system printer, a PDF
// file, the preview window, the recording used by tests) is a PrintSurface, so one
// drawing procedure serves all of them.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>

class PdfFolder;
class QTemporaryDir;

class QFont;
class QPainter;
class PrintDevice;
class QWidget;

struct PrintFont {
    QString name = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const PrintFont&) const = default;

    // The Qt font for painting in twips: its pixel size is the size in twips
    // (20 to the point), so measuring and drawing agree on every surface.
    QFont qfont() const;
};

// One text of a laid-out printed page: its page (from 1) and its top-left corner in twips,
// and the width of its column: 0 when the column runs to the next text on its line or to
// the page's edge (column_fit.h).
struct PlacedText {
    int page = 1;
    double x = 0;
    double y = 0;
    QString text;
    double width = 0;
    bool operator==(const PlacedText&) const = default;
};

// One thing drawn: a text at its top-left corner, a line, or a rectangle.
struct PrintOp {
    enum Kind { Text, Line, Box, FilledBox };
    Kind kind = Text;
    int page = 1;  // 1-based page of its document
    double x = 0;  // twips
    double y = 0;
    double x2 = 0;  // lines and boxes: the other corner
    double y2 = 0;
    QString text;
    PrintFont font;  // texts only
    double room = 0;  // texts printed in a column: the column's width; 0 for none
    // Texts: from y down to the baseline when it is not the font's own ascent (a text set
    // smaller to fit its column stands on its line's baseline); 0 for the font's own.
    double baseline = 0;
    int width = 1;   // lines and boxes: the DrawWidth they were drawn with
    bool operator==(const PrintOp&) const = default;
};

class PrintSurface {
public:
    static constexpr int Portrait = 1;
    static constexpr int Landscape = 2;
    // A4, the paper of the installation, in twips.
    static QSizeF a4Twips() { return {11906, 16838}; }

    PrintSurface() = default;
    virtual ~PrintSurface();
    PrintSurface(const PrintSurface&) = delete;
    PrintSurface& operator=(const PrintSurface&) = delete;

    // The pen and the font: plain fields, set before the drawing that uses them.
    double CurrentX = 0;
    double CurrentY = 0;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 10;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int DrawWidth = 1;
    // Takes effect where the next page starts: set it before the first drawing of a
    // document, or before NewPage.
    int Orientation = Portrait;

    // Prints at the pen, then moves the pen to the start of the next line
    // (CurrentX 0, CurrentY one text height down). Several lines in `text` print
    // one under the other. Print() with no text only moves down a line.
    void Print(const QString& text = {});
    // Print without the line's end: the pen stays on the line, after the text.
    void PrintInline(const QString& text);
    // PrintInline within a column `width` twips wide from the pen: a text wider than the
    // column is set smaller and then cut (ColumnFit::fit); the font stays as it was. The
    // later lines of a text of several stand in the same column, one under the other.
    void PrintInColumn(const QString& text, double width);
    double TextWidth(const QString& text) const;
    // Height of a line of the current font (of every line when `text` has several).
    double TextHeight(const QString& text = {}) const;

    // A line from (x1, y1) to (x2, y2); the pen ends at (x2, y2).
    void Line(double x1, double y1, double x2, double y2);
    // The rectangle with corners (x1, y1) and (x2, y2), outlined or filled in black.
    void Box(double x1, double y1, double x2, double y2, bool filled = false);

    void NewPage();
    // Ends the document: the job goes to the printer or the file is written.
    // The next drawing starts a new document at page 1.
    void EndDoc();
    // Abandons the document being drawn.
    void KillDoc();

    // The page being drawn, from 1.
    int Page() const { return page_; }
    // The printable area of the page being drawn (or of the next one), in twips.
    double ScaleWidth() const;
    double ScaleHeight() const;

    PrintFont printFont() const;
    void setPrintFont(const PrintFont& f);

    // Draws a kept operation as it was (used to print what a preview shows); the
    // pen does not move and the operation's page number is not used.
    void replay(const PrintOp& op);

protected:
    // A page starts: page 1 when the first drawing of a document arrives, the
    // next page at NewPage.
    virtual void startPage(int page, int orientation) = 0;
    virtual void draw(const PrintOp& op) = 0;
    virtual void finishDocument() = 0;
    virtual void abortDocument() { finishDocument(); }
    // The printable area for an orientation, in twips.
    virtual QSizeF pageSize(int orientation) const = 0;

    bool documentOpen() const { return open_; }

private:
    void ensurePage();
    // A line or a box from (x1, y1) to (x2, y2), in the drawing width; the pen ends at (x2, y2).
    void drawShape(PrintOp::Kind kind, double x1, double y1, double x2, double y2);
    void closeDocument(bool abort);
    void drawText(const QString& line, double room = 0, const PrintFont* font = nullptr, double baseline = 0);
    int page_ = 1;
    int pageOrientation_ = Portrait;
    bool open_ = false;
};

// From a text's top-left corner down to its baseline, in twips.
double baselineOf(const PrintOp& op);

// Paints one operation with a painter whose coordinates are twips.
void paintPrintOp(QPainter& painter, const PrintOp& op);

// Keeps everything drawn; the printer tests install it as the current printer.
class RecordingPrinter : public PrintSurface {
public:
    explicit RecordingPrinter(QSizeF paper = a4Twips()) : paper_(paper) {}

    // Every operation of every document, in order.
    const QList<PrintOp>& ops() const { return ops_; }
    QList<PrintOp> texts() const;
    QList<PrintOp> lines() const;  // lines and boxes
    // The texts on a page of the last document, in order.
    QStringList textsOnPage(int page) const;
    // What a reader would find wrong on the pages of every document drawn since the last
    // clear(): two texts drawn over each other, a text wider than the column it was given,
    // a text past the printable page. One line each, naming the page and the texts.
    QStringList collisions() const;
    // Orientation of each page started, across documents.
    const QList<int>& pageOrientations() const { return orientations_; }
    // Pages of the document being drawn, or of the last one ended.
    int pageCount() const { return pages_; }
    int documentsEnded() const { return ended_; }
    int documentsKilled() const { return killed_; }
    void clear();

protected:
    void startPage(int page, int orientation) override;
    void draw(const PrintOp& op) override;
    void finishDocument() override;
    void abortDocument() override;
    QSizeF pageSize(int orientation) const override;

private:
    QSizeF paper_;
    QList<PrintOp> ops_;
    QList<PrintOp> lastDoc_;
    QList<int> orientations_;
    QList<int> docOrientations_;  // of the pages of the document being drawn
    QStringList problems_;        // of the documents ended
    int pages_ = 0;
    int ended_ = 0;
    int killed_ = 0;
};

// Draws on the system printer, or PDF files: a device of the printers' module (print_device.h).
class DevicePrinter : public PrintSurface {
public:
    // The system printer `printerName` (empty: the default one). When the machine
    // has no printer, every document becomes a PDF file in the data folder's
    // impresiones/ folder.
    explicit DevicePrinter(const QString& printerName = {});
    // Every document to PDF: to `path` when given (each document replaces it), else
    // to a new file in impresiones/ named after `documentName`.
    static std::unique_ptr<DevicePrinter> pdf(const QString& path = {}, const QString& documentName = {});
    ~DevicePrinter() override;

    // The system's print dialog for this printer, its choices (the printer, the paper's
    // orientation) kept for what is printed next; false when the user cancels.
    bool choose(QWidget* parent);
    bool writesPdf() const { return pdf_; }
    // The job name, and the name of the PDF files made in impresiones/.
    QString documentName = QStringLiteral("impresion");
    // The PDF file of the last document begun; empty for a paper printer.
    const QString& lastFile() const { return lastFile_; }
    // Why the last document could not be begun; empty when it was.
    const QString& error() const { return error_; }

protected:
    void startPage(int page, int orientation) override;
    void draw(const PrintOp& op) override;
    void finishDocument() override;
    void abortDocument() override;
    QSizeF pageSize(int orientation) const override;

private:
    DevicePrinter(bool pdf, const QString& path);
    bool begin(int orientation);
    // The folder and the name a PDF goes to, and the folder it is drawn in; false (error()
    // says why) when one cannot be had.
    bool beginPdf();
    // The finished PDF put under its name.
    void publishPdf();
    void dropDrawing();
    // The printer or the PDF file drawn on, from the printers' module; nullptr when the
    // module cannot be loaded (error() says so).
    std::unique_ptr<PrintDevice> device_;
    std::unique_ptr<QPainter> painter_;
    bool pdf_ = false;
    QString fixedPath_;
    QString lastFile_;
    QString error_;
    // A PDF is drawn in a folder of this account alone, where no other account can put a
    // link, and copied under its name through the folder it goes to held open, when it is
    // done (pdf_folder.h).
    std::unique_ptr<QTemporaryDir> drawing_;
    std::unique_ptr<PdfFolder> target_;
    QString targetName_;
};

// A new PDF file in the data folder's impresiones/ folder (created when missing),
// made empty here and its path returned: "<name>_<yyyyMMdd_HHmmss>.pdf", with a
// counter when that name is taken (by anything, a link included). Only letters,
// digits, "-" and "_" of `name` are kept. Empty when no file can be made.
QString newPdfPath(const QString& name);

// The process-wide printer the windows draw with.
// Made at first use as the system printer (PDF files when there is none).
PrintSurface& Printer();
// Replaces it (tests install a RecordingPrinter); nullptr goes back to the system
// printer at the next use.
void setPrinter(std::unique_ptr<PrintSurface> printer);
// Lets the user choose the printer in the print dialog and makes it the current
// printer. With no printer installed, documents go to PDF files without asking.
// False when the user cancels.
bool choosePrinter(QWidget* parent = nullptr);

#pragma once
// The print preview: a surface that takes the printer's drawing calls, keeps what
// is drawn page by page, shows one page at a zoom, and prints exactly what it
// keeps to the current printer.
#include "print/printer.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;

struct PreviewPage {
    int orientation = PrintSurface::Portrait;
    QList<PrintOp> ops;
    bool operator==(const PreviewPage&) const = default;
};

class PrintPreview : public QWidget, public PrintSurface {
    Q_OBJECT
public:
    explicit PrintPreview(QWidget* parent = nullptr);

    // The paper drawn on, in twips, portrait (A4 unless told).
    void setPaper(QSizeF twips);

    // What has been drawn since the last clear; a new document (drawing after
    // EndDoc) replaces it.
    const QList<PreviewPage>& pages() const { return pages_; }
    int pageCount() const { return int(pages_.size()); }
    // The operations of a page, from 1; empty for a page that does not exist.
    QList<PrintOp> opsOnPage(int page) const;

    // The page on screen, from 1.
    int shownPage() const { return shown_ + 1; }
    void showPage(int page);
    void nextPage() { showPage(shownPage() + 1); }
    void previousPage() { showPage(shownPage() - 1); }

    // 1.0 shows the page at its size on the screen (15 twips to a pixel).
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    // Forgets everything drawn; the pen goes back to 0, 0.
    void clear();

    // Draws every kept page on `out` as one document, ended with EndDoc.
    void printTo(PrintSurface& out) const;
    // Prints to the current printer.
    void print() const { printTo(Printer()); }

    // A page drawn on a white image at a zoom.
    QImage renderPage(int page, double zoom = 1.0) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The page on screen or the number of pages changed.
    void pageChanged(int page, int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void startPage(int page, int orientation) override;
    void draw(const PrintOp& op) override;
    void finishDocument() override;
    void abortDocument() override {}
    QSizeF pageSize(int orientation) const override;

private:
    QSizeF shownPageSize() const;
    void paintPage(QPainter& painter, int index, double scale) const;
    void refit();

    QSizeF paper_ = a4Twips();
    QList<PreviewPage> pages_;
    int shown_ = 0;
    double zoom_ = 1.0;
};

// A window around a preview: page buttons, zoom and print, in Spanish.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(const QString& title, QWidget* parent = nullptr);
    PrintPreview* preview() const { return preview_; }

    // The buttons' actions, also called by tests.
    void printShown();

    // What "Imprimir" prints. Without a source, the pages the preview keeps. A document
    // drawn on the preview gives the print of that same document on its paper form,
    // which the button then runs instead, on the current printer.
    void setPrintSource(std::function<void()> print) { source_ = std::move(print); }
    bool hasPrintSource() const { return bool(source_); }

private:
    void updateCaption(int page, int count);
    PrintPreview* preview_;
    QScrollArea* scroll_;
    QLabel* pageLabel_;
    std::function<void()> source_;
};

/*
 * Keeps each drawing call as an operation in a per-page list, then paints, renders or replays
 * those lists on request. Drawing arrives through the base class's startPage() and draw() hooks.
 * shown_ is an index from 0, while the public page numbers start at 1. Changes of paper, zoom or
 * shown page end in refit(), which gives the widget the size of its sheet so that the scroll area
 * around it can scroll. The window wires its buttons to the preview and follows pageChanged to
 * keep its caption current.
 */
#include "print/preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// 1440 twips to the inch over 15 gives 96 pixels to the inch at zoom 1.0.
constexpr double kTwipsPerPixel = 15;
constexpr int kMarginPixels = 12;
constexpr double kMinZoom = 0.25;
constexpr double kMaxZoom = 4.0;
}  // namespace

PrintPreview::PrintPreview(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background before a paint, so paintEvent() must fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    refit();
}

void PrintPreview::setPaper(QSizeF twips)
{
    paper_ = twips;
    refit();
}

QList<PrintOp> PrintPreview::opsOnPage(int page) const
{
    if (page < 1 || page > pages_.size()) return {};
    return pages_[page - 1].ops;
}

void PrintPreview::showPage(int page)
{
    // With no pages the count is taken as 1, because clamp needs an upper bound no lower than 1;
    // shown_ then stays 0.
    const int count = std::max(1, pageCount());
    // Page 9 of 3 gives index 2, and page 0 gives index 0. So nextPage() on the last page lands on
    // the same index and returns without a signal.
    const int index = std::clamp(page, 1, count) - 1;
    if (index == shown_) return;
    shown_ = index;
    refit();
    Q_EMIT pageChanged(shownPage(), pageCount());
}

void PrintPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, kMinZoom, kMaxZoom);
    refit();
}

void PrintPreview::clear()
{
    // The open document is closed before its pages go. Otherwise the base class would still think
    // a page is open, and the next draw() would reach for the last entry of an empty list.
    KillDoc();
    pages_.clear();
    shown_ = 0;
    refit();
    Q_EMIT pageChanged(shownPage(), pageCount());
}

void PrintPreview::printTo(PrintSurface& out) const
{
    const int orientation = out.Orientation;
    for (qsizetype i = 0; i < pages_.size(); ++i) {
        // A page takes its orientation at the moment it starts, so this is set before NewPage();
        // the caller's own value is put back at the end.
        out.Orientation = pages_[i].orientation;
        if (i > 0) out.NewPage();
        for (const PrintOp& op : pages_[i].ops) out.replay(op);
    }
    out.EndDoc();
    out.Orientation = orientation;
}

QImage PrintPreview::renderPage(int page, double zoom) const
{
    // A page out of range becomes the nearest one. With no pages the index is 0, paintPage() draws
    // nothing and the image is a blank sheet.
    const int index = std::clamp(page, 1, std::max(1, pageCount())) - 1;
    const QSizeF size = pageSize(index < pages_.size() ? pages_[index].orientation : Orientation);
    const double scale = zoom / kTwipsPerPixel;
    // The conversion to int drops the fraction, so one pixel is added: a width of 793.7 gives an
    // image 794 wide.
    QImage image(QSize(int(size.width() * scale) + 1, int(size.height() * scale) + 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, index, scale);
    return image;
}

QSize PrintPreview::sizeHint() const
{
    const QSizeF page = shownPageSize() * (zoom_ / kTwipsPerPixel);
    return {int(page.width()) + 2 * kMarginPixels, int(page.height()) + 2 * kMarginPixels};
}

void PrintPreview::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(128, 128, 128));
    const double scale = zoom_ / kTwipsPerPixel;
    const QSizeF page = shownPageSize() * scale;
    const QRectF sheet(kMarginPixels, kMarginPixels, page.width(), page.height());
    // The shadow goes first, three pixels right and down; the white sheet then covers all of it
    // but a strip along two edges.
    painter.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
    painter.fillRect(sheet, Qt::white);
    painter.save();
    painter.translate(sheet.topLeft());
    // What runs past the paper is cut here instead of being painted over the grey surround.
    painter.setClipRect(QRectF(QPointF(0, 0), page));
    paintPage(painter, shown_, scale);
    painter.restore();
}

void PrintPreview::paintPage(QPainter& painter, int index, double scale) const
{
    if (index < 0 || index >= pages_.size()) return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Operations are in twips. Scaling after the caller's translation leaves the sheet's offset in
    // pixels.
    painter.scale(scale, scale);
    for (const PrintOp& op : pages_[index].ops) paintPrintOp(painter, op);
}

void PrintPreview::startPage(int page, int orientation)
{
    // Page 1 means a new document. The pages of the last one stay until now, so they can be viewed
    // and printed after EndDoc.
    if (page == 1) {
        pages_.clear();
        shown_ = 0;
    }
    pages_ << PreviewPage{orientation, {}};
    refit();
    Q_EMIT pageChanged(shownPage(), pageCount());
}

void PrintPreview::draw(const PrintOp& op)
{
    // The base class opens a page before it calls this, so there is a last page to add to.
    pages_.last().ops << op;
    if (pages_.size() - 1 == shown_) update();
}

void PrintPreview::finishDocument() { update(); }

QSizeF PrintPreview::pageSize(int orientation) const { return orientation == Landscape ? paper_.transposed() : paper_; }

QSizeF PrintPreview::shownPageSize() const
{
    return pageSize(shown_ < pages_.size() ? pages_[shown_].orientation : Orientation);
}

void PrintPreview::refit()
{
    const QSize size = sizeHint();
    // The minimum size alone would let the widget grow but not shrink after zooming out, so
    // resize() follows.
    setMinimumSize(size);
    resize(size);
    updateGeometry();
    update();
}

// ---------------------------------------------------------------- PreviewWindow

PreviewWindow::PreviewWindow(const QString& title, QWidget* parent)
    : QWidget(parent), preview_(new PrintPreview), scroll_(new QScrollArea), pageLabel_(new QLabel)
{
    // A window of its own even when a caller's window is its parent.
    setWindowFlag(Qt::Window);
    setWindowTitle(title);
    preview_->setObjectName(QStringLiteral("Preview"));
    scroll_->setWidget(preview_);
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto addButton = [this](QHBoxLayout* row, const QString& name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        row->addWidget(b);
        return b;
    };
    auto* bar = new QHBoxLayout;
    QPushButton* first = addButton(bar, QStringLiteral("Primera"), QStringLiteral("|<"));
    QPushButton* previous = addButton(bar, QStringLiteral("Anterior"), QStringLiteral("<"));
    bar->addWidget(pageLabel_);
    QPushButton* next = addButton(bar, QStringLiteral("Siguiente"), QStringLiteral(">"));
    QPushButton* last = addButton(bar, QStringLiteral("Ultima"), QStringLiteral(">|"));
    QPushButton* zoomOut = addButton(bar, QStringLiteral("Alejar"), QStringLiteral("-"));
    QPushButton* zoomIn = addButton(bar, QStringLiteral("Acercar"), QStringLiteral("+"));
    bar->addStretch();
    QPushButton* print = addButton(bar, QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    QPushButton* close = addButton(bar, QStringLiteral("Cerrar"), QStringLiteral("Cerrar"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(first, &QPushButton::clicked, preview_, [this] { preview_->showPage(1); });
    connect(previous, &QPushButton::clicked, preview_, &PrintPreview::previousPage);
    connect(next, &QPushButton::clicked, preview_, &PrintPreview::nextPage);
    connect(last, &QPushButton::clicked, preview_, [this] { preview_->showPage(preview_->pageCount()); });
    connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->setZoom(preview_->zoom() / 1.25); });
    connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->setZoom(preview_->zoom() * 1.25); });
    connect(print, &QPushButton::clicked, this, &PreviewWindow::printShown);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(preview_, &PrintPreview::pageChanged, this, &PreviewWindow::updateCaption);
    // No pageChanged has reached the window yet, so the first caption is set by hand.
    updateCaption(preview_->shownPage(), preview_->pageCount());
    resize(preview_->sizeHint().width() + 40, 700);
}

void PreviewWindow::printShown()
{
    // Paper printers are chosen in the print dialog; any other current printer
    // (PDF, the tests' recording) takes the document as it is.
    if (dynamic_cast<DevicePrinter*>(&Printer()) && !choosePrinter(this)) return;
    if (source_)
        source_();
    else
        preview_->print();
}

void PreviewWindow::updateCaption(int page, int count)
{
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(page).arg(std::max(1, count)));
}

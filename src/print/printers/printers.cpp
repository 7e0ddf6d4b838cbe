// The printers of the system and the PDF files, on Qt's printing library: the module the
// program loads at its first print (print/print_device.h).
#include "print/print_device.h"

#include <QDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Owns one QPrinter and passes each call to it, so settings made here stay in force for later
// documents on the same device.
class QtPrintDevice : public PrintDevice {
public:
    QtPrintDevice() : printer_(QPrinter::HighResolution) {}
    explicit QtPrintDevice(const QPrinterInfo& info) : printer_(info, QPrinter::HighResolution) {}

    QPaintDevice* paintDevice() override { return &printer_; }
    // Asked of the printer each time rather than stored, since setPdfFile() changes the answer.
    bool writesPdf() const override { return printer_.outputFormat() == QPrinter::PdfFormat; }
    void setPdfFile(const QString& path) override
    {
        // Set explicitly because Qt infers PDF from the file name only when it ends in .pdf.
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(path);
    }
    QString pdfFile() const override { return printer_.outputFileName(); }
    void setDocumentName(const QString& name) override { printer_.setDocName(name); }
    void setOrientation(QPageLayout::Orientation orientation) override { printer_.setPageOrientation(orientation); }
    QPageLayout pageLayout() const override { return printer_.pageLayout(); }
    bool newPage() override { return printer_.newPage(); }
    void abort() override { printer_.abort(); }
    bool choose(QWidget* parent) override
    {
        // The dialog works on printer_ itself, so an accepted choice of printer or orientation is
        // already in place when this returns.
        QPrintDialog dialog(&printer_, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    // Public so that QtPrintDevices::pdf() can set the format and paper directly.
    QPrinter printer_;
};

class QtPrintDevices : public PrintDevices {
public:
    std::unique_ptr<PrintDevice> system(const QString& name) const override
    {
        const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
        // Null when no printer has that name or, for an empty name, when there is no default
        // printer; callers must handle nullptr.
        if (info.isNull()) return nullptr;
        return std::make_unique<QtPrintDevice>(info);
    }
    std::unique_ptr<PrintDevice> pdf() const override
    {
        auto device = std::make_unique<QtPrintDevice>();
        device->printer_.setOutputFormat(QPrinter::PdfFormat);
        device->printer_.setPageSize(QPageSize(QPageSize::A4));
        return device;
    }
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
};
}  // namespace

extern "C" Q_DECL_EXPORT const PrintDevices* mostrador_print_devices()
{
    // Built at the first call and kept by the module: callers must not delete the pointer.
    static const QtPrintDevices devices;
    return &devices;
}

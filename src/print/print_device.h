#pragma once
// What the program asks of a printer of the system or of a PDF file it writes. The
// devices live in a module of their own (src/printers), which the program loads at its
// first print (DevicePrinter, printer.cpp): Qt's printing library, which the module
// links, is then not loaded with the program, whose start would wait for it.
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <memory>

class QPaintDevice;
class QWidget;

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // What a painter draws on.
    virtual QPaintDevice* paintDevice() = 0;
    // Whether the pages go to a PDF file (the file named by pdfFile) rather than to paper.
    virtual bool writesPdf() const = 0;
    // The pages go to this PDF file from now on.
    virtual void setPdfFile(const QString& path) = 0;
    virtual QString pdfFile() const = 0;
    virtual void setDocumentName(const QString& name) = 0;
    virtual void setOrientation(QPageLayout::Orientation orientation) = 0;
    virtual QPageLayout pageLayout() const = 0;
    virtual bool newPage() = 0;
    // Drops the document being printed.
    virtual void abort() = 0;
    // The system's print dialog on this device; false when the user cancels.
    virtual bool choose(QWidget* parent) = 0;
};

class PrintDevices {
public:
    virtual ~PrintDevices() = default;
    // The system printer `name` (empty: the default one); nullptr when there is none.
    virtual std::unique_ptr<PrintDevice> system(const QString& name) const = 0;
    // A PDF file on A4 paper, its file named by setPdfFile.
    virtual std::unique_ptr<PrintDevice> pdf() const = 0;
    virtual QStringList printerNames() const = 0;
};

// The module's one entry, a C function of this name: its devices, for the program's life.
using PrintDevicesEntry = const PrintDevices* (*)();
constexpr char kPrintDevicesEntry[] = "mostrador_print_devices";

#include "base/clock.h"
#include "base/state.h"
#include "print/printer.h"
#include "support/installation_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetProcessState();
        ASSERT_TRUE(dir.isValid());
        g.ruta_datos = dir.path();
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 0)));
        auto recording = std::make_unique<RecordingPrinter>();
        rec = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        setPrinter(nullptr);
        Clock::useSystem();
        resetProcessState();
    }

    QTemporaryDir dir;
    RecordingPrinter* rec = nullptr;
};

// The pages a PDF file says it has.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = f.readAll();
    const QRegularExpression re(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(data));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// An environment variable set for a test, as it was again after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
    {
        if (had_) old_ = qgetenv(name);
        qputenv(name, QFile::encodeName(value));
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Every entry under `folder` (links not followed), with the bytes of each file.
QStringList treeOf(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        QString line = QDir(folder).relativeFilePath(entry.filePath());
        if (entry.isFile() && !entry.isSymLink()) {
            QFile f(entry.filePath());
            if (f.open(QIODevice::ReadOnly)) line += u'=' + QString::fromLatin1(f.readAll());
        }
        out << line;
    }
    out.sort();
    return out;
}

// Another account's private files: a folder only it can enter, a subfolder in it.
QStringList makeDecoy(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("/sub"));
    for (const char* name : {"carta.txt", "sub/nota.txt"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray("de otra cuenta: ") + name);
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return treeOf(folder);
}

}  // namespace

TEST_F(PrinterTest, PrintWritesAtThePenThenGoesToTheNextLine)
{
    struct Case {
        double x, y;
        const char* font;
        double size;
        bool bold;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Arial", 10, false, "RAZON SOCIAL"},
        {1440, 720, "Arial", 12, true, "TOTAL"},
        {5000.5, 15000, "Courier New", 8, false, "Año 2026"},
    };
    PrintSurface& p = Printer();
    ASSERT_EQ(&p, rec);
    for (const Case& c : cases) {
        p.CurrentX = c.x;
        p.CurrentY = c.y;
        p.FontName = QString::fromLatin1(c.font);
        p.FontSize = c.size;
        p.FontBold = c.bold;
        const double lineHeight = p.TextHeight();
        p.Print(QString::fromUtf8(c.text));
        const PrintOp& op = rec->ops().last();
        EXPECT_EQ(op.kind, PrintOp::Text);
        EXPECT_EQ(op.text, QString::fromUtf8(c.text));
        EXPECT_EQ(op.x, c.x);
        EXPECT_EQ(op.y, c.y);
        EXPECT_EQ(op.page, 1);
        EXPECT_EQ(op.font.name, QString::fromLatin1(c.font));
        EXPECT_EQ(op.font.size, c.size);
        EXPECT_EQ(op.font.bold, c.bold);
        EXPECT_EQ(p.CurrentX, 0);
        EXPECT_DOUBLE_EQ(p.CurrentY, c.y + lineHeight);
    }
    EXPECT_EQ(rec->texts().size(), 3);
}

TEST_F(PrinterTest, InlinePrintsStayOnTheLineAndLineBreaksGoDown)
{
    PrintSurface& p = Printer();
    p.CurrentX = 1000;
    p.CurrentY = 2000;
    const double wCliente = p.TextWidth(QStringLiteral("Cliente: "));
    p.PrintInline(QStringLiteral("Cliente: "));
    EXPECT_DOUBLE_EQ(p.CurrentX, 1000 + wCliente);
    EXPECT_EQ(p.CurrentY, 2000);
    p.Print(QStringLiteral("JUAN PEREZ"));
    const double h = p.TextHeight();
    p.Print(QStringLiteral("linea 1\r\nlinea 2"));
    p.Print();  // an empty Print only moves down
    p.Print(QStringLiteral("fin"));

    const QList<PrintOp> t = rec->texts();
    ASSERT_EQ(t.size(), 5);
    const struct {
        const char* text;
        double x, y;
    } expected[] = {
        {"Cliente: ", 1000, 2000}, {"JUAN PEREZ", 1000 + wCliente, 2000},
        {"linea 1", 0, 2000 + h},  {"linea 2", 0, 2000 + 2 * h},
        {"fin", 0, 2000 + 4 * h},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t[i].text, QString::fromLatin1(expected[i].text)) << i;
        EXPECT_DOUBLE_EQ(t[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(t[i].y, expected[i].y) << i;
    }
}

TEST_F(PrinterTest, TextIsMeasuredInTwips)
{
    PrintSurface& p = Printer();
    p.FontName = QStringLiteral("Arial");
    p.FontSize = 10;
    const double w10 = p.TextWidth(QStringLiteral("FACTURA 001-0000123"));
    const double h10 = p.TextHeight();
    // A 10-point line is a little over 10 points (200 twips) high.
    EXPECT_GT(h10, 200);
    EXPECT_LT(h10, 300);
    EXPECT_EQ(p.TextWidth(QString()), 0);
    EXPECT_DOUBLE_EQ(p.TextHeight(QStringLiteral("a\nb\nc")), 3 * h10);
    EXPECT_DOUBLE_EQ(p.TextWidth(QStringLiteral("corto\nFACTURA 001-0000123")), w10);

    p.FontSize = 20;
    EXPECT_NEAR(p.TextWidth(QStringLiteral("FACTURA 001-0000123")), 2 * w10, w10 * 0.02);
    EXPECT_NEAR(p.TextHeight(), 2 * h10, h10 * 0.05);
    p.FontSize = 10;
    p.FontBold = true;
    EXPECT_GT(p.TextWidth(QStringLiteral("FACTURA 001-0000123")), w10);
}

TEST_F(PrinterTest, PagesDocumentsAndOrientation)
{
    PrintSurface& p = Printer();
    EXPECT_EQ(p.ScaleWidth(), PrintSurface::a4Twips().width());
    p.Print(QStringLiteral("uno"));
    p.CurrentY = 5000;
    p.NewPage();
    EXPECT_EQ(p.Page(), 2);
    EXPECT_EQ(p.CurrentY, 0);
    p.Print(QStringLiteral("dos"));
    p.Orientation = PrintSurface::Landscape;
    EXPECT_EQ(p.ScaleWidth(), PrintSurface::a4Twips().width());  // the page being drawn keeps its shape
    p.NewPage();
    EXPECT_EQ(p.ScaleWidth(), PrintSurface::a4Twips().height());
    p.Print(QStringLiteral("tres"));
    EXPECT_EQ(rec->pageCount(), 3);
    p.EndDoc();
    EXPECT_EQ(p.Page(), 1);
    EXPECT_EQ(rec->documentsEnded(), 1);
    EXPECT_EQ(rec->pageOrientations(), QList<int>({1, 1, 2}));
    EXPECT_EQ(rec->textsOnPage(1), QStringList({QStringLiteral("uno")}));
    EXPECT_EQ(rec->textsOnPage(2), QStringList({QStringLiteral("dos")}));
    EXPECT_EQ(rec->textsOnPage(3), QStringList({QStringLiteral("tres")}));

    // The next drawing starts a new document at page 1.
    p.Print(QStringLiteral("otro"));
    EXPECT_EQ(rec->ops().last().page, 1);
    EXPECT_EQ(rec->textsOnPage(1), QStringList({QStringLiteral("otro")}));
    p.KillDoc();
    EXPECT_EQ(rec->documentsKilled(), 1);
    EXPECT_EQ(rec->documentsEnded(), 1);
    p.EndDoc();  // nothing open: no empty document
    EXPECT_EQ(rec->documentsEnded(), 1);
}

TEST_F(PrinterTest, LinesAndBoxesAreKeptWithTheirCorners)
{
    PrintSurface& p = Printer();
    p.DrawWidth = 3;
    p.Line(100, 200, 5000, 200);
    EXPECT_EQ(p.CurrentX, 5000);
    EXPECT_EQ(p.CurrentY, 200);
    p.DrawWidth = 1;
    p.Box(100, 300, 2000, 900);
    p.Box(2100, 300, 2200, 400, true);
    const QList<PrintOp> l = rec->lines();
    ASSERT_EQ(l.size(), 3);
    const struct {
        PrintOp::Kind kind;
        double x, y, x2, y2;
        int width;
    } expected[] = {
        {PrintOp::Line, 100, 200, 5000, 200, 3},
        {PrintOp::Box, 100, 300, 2000, 900, 1},
        {PrintOp::FilledBox, 2100, 300, 2200, 400, 1},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].kind, expected[i].kind) << i;
        EXPECT_EQ(l[i].x, expected[i].x) << i;
        EXPECT_EQ(l[i].y, expected[i].y) << i;
        EXPECT_EQ(l[i].x2, expected[i].x2) << i;
        EXPECT_EQ(l[i].y2, expected[i].y2) << i;
        EXPECT_EQ(l[i].width, expected[i].width) << i;
    }
}

TEST_F(PrinterTest, ReplayDrawsTheSameOperationOnTheCurrentPage)
{
    PrintSurface& p = Printer();
    PrintOp op;
    op.kind = PrintOp::Text;
    op.page = 7;
    op.x = 300;
    op.y = 400;
    op.text = QStringLiteral("copia");
    op.font.bold = true;
    p.CurrentX = 11;
    p.CurrentY = 22;
    p.replay(op);
    PrintOp expected = op;
    expected.page = 1;
    EXPECT_EQ(rec->ops().last(), expected);
    EXPECT_EQ(p.CurrentX, 11);
    EXPECT_EQ(p.CurrentY, 22);
}

TEST_F(PrinterTest, PdfFilesAreWrittenInTheDataFoldersImpresiones)
{
    auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
    pdf->FontSize = 12;
    pdf->Print(QStringLiteral("Primera pagina"));
    pdf->Line(0, 500, 5000, 500);
    pdf->NewPage();
    pdf->Print(QStringLiteral("Segunda pagina"));
    pdf->EndDoc();
    ASSERT_TRUE(pdf->error().isEmpty()) << pdf->error().toStdString();
    const QString first = dir.path() + QStringLiteral("/impresiones/ventas_20260310_100000.pdf");
    EXPECT_EQ(pdf->lastFile(), first);
    EXPECT_GT(QFileInfo(first).size(), 0);
    EXPECT_EQ(pdfPageCount(first), 2);

    // A second document in the same second gets its own file.
    pdf->Print(QStringLiteral("otra"));
    pdf->EndDoc();
    EXPECT_EQ(pdf->lastFile(), dir.path() + QStringLiteral("/impresiones/ventas_20260310_100000_2.pdf"));
    EXPECT_EQ(pdfPageCount(pdf->lastFile()), 1);
    EXPECT_TRUE(QFileInfo::exists(first));

    // A fixed path, landscape.
    const QString fixed = dir.filePath(QStringLiteral("fijo.pdf"));
    auto toFile = DevicePrinter::pdf(fixed);
    toFile->Orientation = PrintSurface::Landscape;
    EXPECT_GT(toFile->ScaleWidth(), toFile->ScaleHeight());
    toFile->Print(QStringLiteral("apaisado"));
    toFile->EndDoc();
    EXPECT_EQ(toFile->lastFile(), fixed);
    EXPECT_EQ(pdfPageCount(fixed), 1);
    EXPECT_EQ(fileMode(fixed), 0660);
}

TEST_F(PrinterTest, APdfNeverWritesThroughWhatHoldsItsNameAndIsForTheOwnerAndGroupOnly)
{
    const QString folder = dir.path() + QStringLiteral("/impresiones");
    ASSERT_TRUE(QDir().mkpath(folder));
    // A link pointing nowhere where the first name would go: the file it names is never
    // made, and the link stays as it was.
    const QString outside = dir.path() + QStringLiteral("/fuera.pdf");
    const QString linked = folder + QStringLiteral("/ventas_20260310_100000.pdf");
    ASSERT_TRUE(QFile::link(outside, linked));
    auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
    pdf->Print(QStringLiteral("pagina"));
    pdf->EndDoc();
    ASSERT_TRUE(pdf->error().isEmpty()) << pdf->error().toStdString();
    EXPECT_EQ(pdf->lastFile(), folder + QStringLiteral("/ventas_20260310_100000_2.pdf"));
    EXPECT_EQ(pdfPageCount(pdf->lastFile()), 1);
    EXPECT_FALSE(QFileInfo::exists(outside));
    EXPECT_EQ(QFileInfo(linked).symLinkTarget(), outside);
    EXPECT_EQ(fileMode(pdf->lastFile()), 0660);

    // The folder made for the prints is the owner's and the group's.
    QTemporaryDir fresh;
    g.ruta_datos = fresh.path();
    const QString made = newPdfPath(QStringLiteral("x"));
    EXPECT_EQ(fileMode(fresh.path() + QStringLiteral("/impresiones")), 0770);
    EXPECT_EQ(fileMode(made), 0660);
}

TEST_F(PrinterTest, APdfIsNeverWrittenThroughALinkRenamedOverItsNameWhileItIsPrinted)
{
    // Another account of the installation's group swaps a link to a file of its choosing
    // over every name taken for a PDF, as fast as it can, while twenty are printed.
    const QString folder = dir.path() + QStringLiteral("/impresiones");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString outside = dir.path() + QStringLiteral("/fuera.pdf");
    std::atomic<bool> printing{true};
    std::atomic<int> swapped{0};
    std::thread swapper([&] {
        const QString link = dir.path() + QStringLiteral("/enlace");
        while (printing) {
            for (const QFileInfo& taken : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
                if (taken.isSymLink() || taken.size() != 0) continue;
                QFile::remove(link);
                if (QFile::link(outside, link) &&
                    std::rename(QFile::encodeName(link).constData(), QFile::encodeName(taken.filePath()).constData()) == 0)
                    ++swapped;
            }
        }
    });
    QStringList made;
    for (int i = 0; i < 20; ++i) {
        auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
        pdf->Print(QStringLiteral("pagina"));
        pdf->EndDoc();
        EXPECT_TRUE(pdf->error().isEmpty()) << pdf->error().toStdString();
        made << pdf->lastFile();
    }
    printing = false;
    swapper.join();
    // Nothing was ever written through a link. The other account may still have swapped
    // its link over a PDF once it was done, as it may over any file of a folder it can
    // write to; every PDF it left alone is whole and the owner's and the group's.
    EXPECT_FALSE(QFileInfo::exists(outside)) << swapped.load() << " enlaces puestos";
    for (const QString& file : made) {
        if (QFileInfo(file).isSymLink()) continue;
        EXPECT_EQ(pdfPageCount(file), 1) << file.toStdString();
        EXPECT_EQ(fileMode(file), 0660) << file.toStdString();
    }
    // Nothing is left of the folders the PDFs were drawn in.
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".impresion-*")}, QDir::Dirs | QDir::Hidden).isEmpty());
}

TEST_F(PrinterTest, AGroupMemberSwappingLinksIntoImpresionesWhilePdfsArePrintedDeletesNothingAndEveryPdfIsWhole)
{
    // Another account of the installation's group moves away everything a print has in the
    // shared folder while it is under way (a folder, a hidden file, the empty file holding
    // a PDF's name) and puts in its place a link into a third account's private files, as
    // fast as it can, while thirty PDFs are printed.
    QTemporaryDir runtime;
    const ScopedEnv privateFolder("XDG_RUNTIME_DIR", runtime.path());
    const QString folder = dir.path() + QStringLiteral("/impresiones");
    const QString decoy = dir.path() + QStringLiteral("/ajeno");
    const QString stash = dir.path() + QStringLiteral("/apartado");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(stash));
    const QStringList decoyTree = makeDecoy(decoy);
    ASSERT_EQ(decoyTree.size(), 3);
    std::atomic<bool> printing{true};
    std::atomic<int> swapped{0};
    std::thread swapper([&] {
        int n = 0;
        while (printing) {
            const QFileInfoList entries =
                QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QFileInfo& entry : entries) {
                if (entry.isSymLink()) continue;
                const bool isDir = entry.isDir();
                if (!isDir && !entry.fileName().startsWith(u'.') && entry.size() != 0) continue;
                const QByteArray at = QFile::encodeName(entry.filePath());
                const QByteArray away = QFile::encodeName(stash + u'/' + QString::number(++n));
                if (std::rename(at.constData(), away.constData()) != 0) continue;
                const QString target = isDir ? decoy : decoy + QStringLiteral("/carta.txt");
                if (::symlink(QFile::encodeName(target).constData(), at.constData()) == 0) ++swapped;
            }
        }
    });
    QStringList made;
    for (int i = 0; i < 30; ++i) {
        auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
        pdf->Print(QStringLiteral("pagina"));
        pdf->NewPage();
        pdf->Print(QStringLiteral("segunda"));
        pdf->EndDoc();
        EXPECT_TRUE(pdf->error().isEmpty()) << pdf->error().toStdString();
        made << pdf->lastFile();
    }
    printing = false;
    swapper.join();
    EXPECT_GT(swapped.load(), 0);
    // The third account's files are all there, as they were, and nothing was added to them.
    EXPECT_EQ(treeOf(decoy), decoyTree);
    // Every PDF is whole, under its own name, and the owner's and the group's.
    made.removeDuplicates();
    EXPECT_EQ(made.size(), 30);
    for (const QString& file : std::as_const(made)) {
        EXPECT_FALSE(QFileInfo(file).isSymLink()) << file.toStdString();
        EXPECT_EQ(pdfPageCount(file), 2) << file.toStdString();
        EXPECT_EQ(fileMode(file), 0660) << file.toStdString();
    }
    // What the prints left in the shared folder is their PDFs (the rest is the other
    // account's links), and nothing of the drawing is left in the private folder.
    QStringList ours;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!entry.isSymLink()) ours << entry.filePath();
    ours.sort();
    made.sort();
    EXPECT_EQ(ours, made);
    EXPECT_TRUE(QDir(runtime.path()).isEmpty());
}

TEST_F(PrinterTest, APdfIsDrawnOnlyInAFolderOfThisAccountAloneAndGoesOnlyIntoImpresionesItself)
{
    // Where the PDF is drawn while it is printed: the runtime folder when it is this
    // account's alone, else the cache folder; no print when neither is.
    const QString folder = dir.path() + QStringLiteral("/impresiones");
    constexpr int kClosed = 0700;
    constexpr int kGroupWrites = 0770;
    const struct Case {
        const char* what;
        int runtimeMode;  // 0: the runtime folder is a link to a folder of this account alone
        int cacheMode;
        const char* drawnIn;  // "runtime", "cache" or nothing: refused
    } cases[] = {
        {"carpeta de ejecucion propia", kClosed, kClosed, "runtime"},
        {"carpeta de ejecucion que el grupo escribe", kGroupWrites, kClosed, "cache"},
        {"carpeta de ejecucion que todos escriben", 0777, kClosed, "cache"},
        {"enlace en lugar de la carpeta de ejecucion", 0, kClosed, "cache"},
        {"ninguna carpeta propia", kGroupWrites, 0777, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir base;
        const QString runtime = base.filePath(QStringLiteral("runtime"));
        const QString cache = base.filePath(QStringLiteral("cache"));
        const QString linked = base.filePath(QStringLiteral("enlazada"));
        ASSERT_TRUE(QDir().mkpath(cache));
        ASSERT_EQ(::chmod(QFile::encodeName(cache).constData(), mode_t(c.cacheMode)), 0);
        if (c.runtimeMode == 0) {
            ASSERT_TRUE(QDir().mkpath(linked));
            ASSERT_EQ(::chmod(QFile::encodeName(linked).constData(), kClosed), 0);
            ASSERT_TRUE(QFile::link(linked, runtime));
        } else {
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), mode_t(c.runtimeMode)), 0);
        }
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);
        const ScopedEnv cacheEnv("XDG_CACHE_HOME", cache);
        auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
        pdf->Print(QStringLiteral("pagina"));
        const QString drawnIn = !QDir(runtime).isEmpty() ? QStringLiteral("runtime")
                                : !QDir(cache).isEmpty() ? QStringLiteral("cache")
                                                         : QString();
        pdf->EndDoc();
        EXPECT_EQ(drawnIn, QString::fromLatin1(c.drawnIn));
        EXPECT_TRUE(QDir(runtime).isEmpty());
        EXPECT_TRUE(QDir(cache).isEmpty());
        if (c.drawnIn) {
            EXPECT_TRUE(pdf->error().isEmpty()) << pdf->error().toStdString();
            EXPECT_EQ(pdfPageCount(pdf->lastFile()), 1);
            QFile::remove(pdf->lastFile());
        } else {
            EXPECT_EQ(pdf->error(),
                      QStringLiteral("No se pudo preparar el PDF: esta cuenta no tiene una carpeta propia donde "
                                     "dibujarlo (revise la carpeta indicada en XDG_RUNTIME_DIR o ~/.cache: debe ser "
                                     "de esta cuenta y solo ella debe poder escribir en ella)"));
            // The name taken for it is given back.
            EXPECT_TRUE(QDir(folder).isEmpty());
        }
    }

    // impresiones/ swapped for a link to another account's folder: nothing is made there.
    QTemporaryDir runtime;
    const ScopedEnv privateFolder("XDG_RUNTIME_DIR", runtime.path());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString decoy = dir.path() + QStringLiteral("/ajeno");
    const QStringList decoyTree = makeDecoy(decoy);
    ASSERT_TRUE(QFile::link(decoy, folder));
    auto pdf = DevicePrinter::pdf({}, QStringLiteral("ventas"));
    pdf->Print(QStringLiteral("pagina"));
    pdf->EndDoc();
    EXPECT_EQ(pdf->error(), QStringLiteral("No se pudo preparar el PDF en %1").arg(folder));
    EXPECT_EQ(treeOf(decoy), decoyTree);
    EXPECT_EQ(newPdfPath(QStringLiteral("ventas")), QString());
    EXPECT_EQ(treeOf(decoy), decoyTree);
}

TEST_F(PrinterTest, PdfNamesStayInsideImpresiones)
{
    const QString folder = dir.path() + QStringLiteral("/impresiones/");
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"reporte1", "reporte1_20260310_100000.pdf"},
        {"../../etc/x", "etcx_20260310_100000.pdf"},
        {"\\IMPRES1.RPT", "IMPRES1RPT_20260310_100000.pdf"},
        {"", "impresion_20260310_100000.pdf"},
        {"a b/c", "abc_20260310_100000.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(newPdfPath(QString::fromLatin1(c.name)), folder + QString::fromLatin1(c.file)) << c.name;
    EXPECT_TRUE(QFileInfo(folder).isDir());

    g.ruta_datos.clear();
    EXPECT_EQ(newPdfPath(QStringLiteral("x")), QString());
    auto pdf = DevicePrinter::pdf();
    pdf->Print(QStringLiteral("sin carpeta"));
    pdf->EndDoc();
    EXPECT_FALSE(pdf->error().isEmpty());
    EXPECT_TRUE(pdf->lastFile().isEmpty());
}

TEST_F(PrinterTest, TheCurrentPrinterCanBeReplaced)
{
    EXPECT_EQ(&Printer(), rec);
    auto second = std::make_unique<RecordingPrinter>(QSizeF(12240, 15840));
    RecordingPrinter* letter = second.get();
    setPrinter(std::move(second));
    EXPECT_EQ(&Printer(), letter);
    EXPECT_EQ(Printer().ScaleHeight(), 15840);
    Printer().Print(QStringLiteral("carta"));
    EXPECT_EQ(letter->texts().size(), 1);
    rec = nullptr;
}

/*
 * Runs report definitions against a test installation and checks what they draw, using a printer
 * that records its texts and lines instead of putting them on paper. The fixture installs that
 * recorder as the shared printer and points the report search at a folder of test definitions. The
 * tests then fill tables, call Reports::run and read the result together with the recording. The
 * later tests skip the database: they parse the definitions linked into the program, hand made-up
 * rows to Reports::render and compare the drawn columns with a hand-kept table of which headings
 * hold money and which hold days.
 */
#include "base/state.h"
#include "data/db.h"
#include "print/column_fit.h"
#include "print/preview.h"
#include "print/printer.h"
#include "print/reports.h"
#include "support/fixture.h"
#include "values/values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Built from __FILE__, so the definitions are read from the source tree and not from the build
// folder. The tests need the sources to be still where they were compiled. A relative __FILE__ is
// resolved against the current directory.
QString fixtureFolder()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absoluteDir().filePath(QStringLiteral("../fixtures/reports"));
}

// Gives each test a logged-in ADMIN, the fixture definitions and an empty recording printer. The
// extra folder and the printer are global to the program, so whatever is set here has to be undone
// in TearDown, or the next test would inherit it.
class ReportsTest : public InstallationTest {
protected:
    void SetUp() override
    {
        // The base goes first, because the login and the report runs work on the installation it
        // prepares.
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        Reports::setExtraFolder(fixtureFolder());
        auto recording = std::make_unique<RecordingPrinter>();
        // The raw pointer has to be taken before the move: afterwards the unique_ptr is null and
        // the recorder belongs to the shared printer.
        rec = recording.get();
        setPrinter(std::move(recording));
    }
    void TearDown() override
    {
        // Takes the recorder out of use before the installation is torn down. It was handed over
        // with its ownership, so rec must not be used from here on.
        setPrinter(nullptr);
        Reports::setExtraFolder({});
        InstallationTest::TearDown();
    }

    // Replaces the whole content of impres1, so an empty list leaves the table empty. A row with
    // fewer than three texts is allowed: QStringList::value gives a null string for a missing
    // position, where operator[] would be out of range.
    static void fillImpres1(const QList<QStringList>& rows)
    {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("DELETE FROM impres1"));
        for (const QStringList& r : rows)
            Db::exec(db, QStringLiteral("INSERT INTO impres1 (\"1\", \"2\", \"3\") VALUES (?, ?, ?)"),
                     {r.value(0), r.value(1), r.value(2)});
    }

    // The texts of every page of the last document, page after page.
    QStringList allTexts() const
    {
        QStringList out;
        // Pages are numbered from 1, so the loop includes pageCount() itself.
        for (int p = 1; p <= rec->pageCount(); ++p) out += rec->textsOnPage(p);
        return out;
    }

    // Gives the first text that matches exactly, on any page, or null. The pointer leads into the
    // recording, so look the text up again after rec->clear() or another run instead of keeping
    // it.
    const PrintOp* findText(const QString& text) const
    {
        for (const PrintOp& op : rec->ops())
            if (op.kind == PrintOp::Text && op.text == text) return &op;
        return nullptr;
    }

    // Not owned: the shared printer holds the object from SetUp to TearDown.
    RecordingPrinter* rec = nullptr;
};

// Reads the page count out of the PDF's page tree, without a PDF library. For "/Type /Pages /Kids
// [5 0 R 9 0 R] /Count 2" it gives 2. It needs /Type to come before /Count with no ">" between
// them, and the node to be stored uncompressed. It gives -1 when the file does not open or holds
// no such node, which cannot equal a real page count.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QRegularExpression re(QStringLiteral("/Type\\s*/Pages\\b[^>]*/Count\\s+(\\d+)"));
    // Latin-1 turns each byte into one character, so the binary streams in the file cannot upset
    // the decoding.
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(ReportNames, TheReportFileNamesTheDefinition)
{
    // The name is what remains after the folders, with either kind of slash, the outer blanks and
    // the extension in any letter case are taken off and the rest is lowered: " \impdetventas.RPT
    // " gives "impdetventas". A name with a blank or punctuation inside gives an empty one, as
    // does a path with no file part.
    const struct {
        const char* file;
        const char* name;
    } cases[] = {
        {"\\IMPRES1.RPT", "impres1"},
        {"impreserv.RPT", "impreserv"},
        {"C:\\sistema\\reportes\\Reporte1.rpt", "reporte1"},
        {"/datos/impAviso.Rpt", "impaviso"},
        {"impres2", "impres2"},
        {" \\impdetventas.RPT ", "impdetventas"},
        {"..\\", ""},
        {"", ""},
        {"mi reporte.rpt", ""},
        {"x';--.rpt", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reports::definitionName(QString::fromLatin1(c.file)), QString::fromLatin1(c.name)) << c.file;
}

TEST_F(ReportsTest, AReportWithNoDefinitionSaysSoAndPrintsNothing)
{
    // Three ways to miss: a plain unknown name, a well-formed name that has no definition, and a
    // path that climbs out of its folder. The outcome has to be the same for the three actions.
    for (const char* file : {"\\noexiste.RPT", "reporte1.rpt", "..\\..\\x.rpt"}) {
        for (Reports::Action action : {Reports::Action::Printer, Reports::Action::Preview, Reports::Action::Pdf}) {
            const Reports::Result r = Reports::run(QString::fromLatin1(file), action);
            EXPECT_EQ(r.status, Reports::Status::NotFound) << file;
            // The message repeats the file as the caller wrote it, slashes and letter case
            // included, and not the lowered definition name.
            EXPECT_EQ(r.error, QStringLiteral("No se encontro el reporte ") + QString::fromLatin1(file));
            EXPECT_TRUE(r.window.isNull());
            EXPECT_EQ(r.pages, 0);
        }
    }
    EXPECT_TRUE(rec->ops().isEmpty());
    // The folder for PDF files must not appear either, although one of the actions asked for a
    // PDF: the definition is looked up before anything is created.
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("/impresiones")));
    // The built-in definitions were searched: they are linked into the program.
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral(":/reports/README.md")));
}

TEST_F(ReportsTest, AGroupedReportPrintsGroupsSubtotalsAndTheTotal)
{
    // Quantities are text here, and three of them test how it is read: " 20.5 " has blanks around
    // it, "2.25 kg" counts by its leading number, and the null one adds nothing. Group A gives 10
    // + 20.5 = 30.50, B gives 5 + 2.25 = 7.25, C gives 0.00, and the grand total is 37.75.
    fillImpres1({
        {QStringLiteral("A"), QStringLiteral("uno"), QStringLiteral("10")},
        {QStringLiteral("A"), QStringLiteral("dos"), QStringLiteral(" 20.5 ")},
        {QStringLiteral("B"), QStringLiteral("tres"), QStringLiteral("5")},
        {QStringLiteral("B"), QStringLiteral("cuatro"), QStringLiteral("2.25 kg")},
        {QStringLiteral("C"), QStringLiteral("sin cantidad"), QString()},
    });
    // The definition is reached through a leading backslash and capitals, the form in which
    // callers name report files.
    const Reports::Result r = Reports::run(QStringLiteral("\\GRUPO_PRUEBA.RPT"), Reports::Action::Printer);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 5);
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(rec->documentsEnded(), 1);
    EXPECT_EQ(rec->pageOrientations(), QList<int>({PrintSurface::Portrait}));
    // The order matters as much as the texts. Within a group come its label, the rows and then the
    // subtotal. "sin cantidad" is followed directly by "Total C": a null quantity draws no text in
    // its row, yet its group still prints a subtotal of 0.00.
    EXPECT_EQ(allTexts(), QStringList({
                              QStringLiteral("Fecha: 10/03/2026"),
                              QStringLiteral("PRUEBA AGRUPADA"),
                              QStringLiteral("DESCRIPCION"),
                              QStringLiteral("CANTIDAD"),
                              QStringLiteral("Grupo: A"),
                              QStringLiteral("uno"),
                              QStringLiteral("10.00"),
                              QStringLiteral("dos"),
                              QStringLiteral("20.50"),
                              QStringLiteral("Total A"),
                              QStringLiteral("30.50"),
                              QStringLiteral("Grupo: B"),
                              QStringLiteral("tres"),
                              QStringLiteral("5.00"),
                              QStringLiteral("cuatro"),
                              QStringLiteral("2.25"),
                              QStringLiteral("Total B"),
                              QStringLiteral("7.25"),
                              QStringLiteral("Grupo: C"),
                              QStringLiteral("sin cantidad"),
                              QStringLiteral("Total C"),
                              QStringLiteral("0.00"),
                              QStringLiteral("TOTAL GENERAL"),
                              QStringLiteral("37.75"),
                              QStringLiteral("Página 1 de 1"),
                          }));

    // Positions: the report's margin is 567 twips, the amount column starts at
    // 567 + 4000 and is 1500 wide, its figures end 60 twips inside its right side.
    PrintSurface& p = Printer();
    // TextWidth measures in the font currently set, so the font of the detail rows has to be
    // chosen first, or the right edge worked out below would belong to another size.
    p.setPrintFont(PrintFont{QStringLiteral("Arial"), 9, false, false, false});
    const PrintOp* uno = findText(QStringLiteral("uno"));
    const PrintOp* diez = findText(QStringLiteral("10.00"));
    ASSERT_TRUE(uno && diez);
    // Left-aligned text starts 60 twips inside its column: 567 + 60 = 627. The figure is
    // right-aligned, so its left edge plus its width must reach 567 + 4000 + 1500 - 60 = 6007.
    EXPECT_DOUBLE_EQ(uno->x, 567 + 60);
    EXPECT_DOUBLE_EQ(diez->x + p.TextWidth(QStringLiteral("10.00")), 567 + 4000 + 1500 - 60);
    EXPECT_DOUBLE_EQ(diez->y, uno->y);
    EXPECT_FALSE(uno->font.bold);
    const PrintOp* total = findText(QStringLiteral("TOTAL GENERAL"));
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->font.bold);
    EXPECT_EQ(total->font.size, 9);
    const PrintOp* title = findText(QStringLiteral("PRUEBA AGRUPADA"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->font.size, 13);
    // Underline of the headings spans the columns; a rule over the grand total too.
    const QList<PrintOp> lines = rec->lines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_DOUBLE_EQ(lines.first().x, 567);
    EXPECT_DOUBLE_EQ(lines.first().x2, 567 + 4000 + 1500);
}

TEST_F(ReportsTest, ALongReportRunsOverPagesWithHeadingsOnEach)
{
    // Codes run from R001 to R200, padded to three digits. Text order is then the same as number
    // order, whichever of the two the report sorts by.
    QList<QStringList> rows;
    for (int i = 1; i <= 200; ++i)
        rows << QStringList{QStringLiteral("R%1").arg(i, 3, 10, QChar(u'0')), QString::number(i)};
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::exec(db, QStringLiteral("DELETE FROM impres1"));
    // The third column is left out of the insert, which is why fillImpres1 is not used here: it
    // would bind a value for it.
    for (const QStringList& r : rows)
        Db::exec(db, QStringLiteral("INSERT INTO impres1 (\"1\", \"2\") VALUES (?, ?)"), {r[0], r[1]});

    const Reports::Result r = Reports::run(QStringLiteral("lista_prueba.rpt"), Reports::Action::Printer);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    ASSERT_GE(r.pages, 3);
    EXPECT_EQ(rec->pageCount(), r.pages);

    QStringList codes;
    PrintSurface& p = Printer();
    p.setPrintFont(PrintFont{QStringLiteral("Arial"), 9, false, false, false});
    // Top of the footer line: the page height less the 567 twip margin and one line of text. It
    // relies on the 9 point font set just above, since TextHeight follows the current font.
    const double footerY = PrintSurface::a4Twips().height() - 567 - p.TextHeight();
    for (int page = 1; page <= r.pages; ++page) {
        const QStringList texts = rec->textsOnPage(page);
        EXPECT_EQ(texts.count(QStringLiteral("CODIGO")), 1) << page;
        EXPECT_EQ(texts.count(QStringLiteral("PRUEBA DE PAGINAS")), 1) << page;
        // The footer is the last thing drawn on a page and already carries the total number of
        // pages, so page 1 must know how many will follow.
        EXPECT_EQ(texts.last(), QStringLiteral("Página %1 de %2").arg(page).arg(r.pages));
        EXPECT_TRUE(texts.contains(QStringLiteral("Mostrador")));
        for (const PrintOp& op : rec->ops()) {
            // An initial R is enough to pick out the row codes, because none of the headings, the
            // title or the footer texts begins with that letter.
            if (op.page != page || op.kind != PrintOp::Text || !op.text.startsWith(u'R')) continue;
            codes << op.text;
            // The bottom of a row may touch the footer but not run into it.
            EXPECT_LE(op.y + p.TextHeight(), footerY) << op.text.toStdString();
        }
    }
    QStringList expected;
    for (const QStringList& row : rows) expected << row[0];
    // The codes were gathered page by page in drawing order, so one comparison catches a row lost,
    // printed twice or moved at a page break.
    EXPECT_EQ(codes, expected);
    // The total is third from the end because "Mostrador" and the page number are drawn after it
    // on the last page. 200 * 201 / 2 = 20100.
    EXPECT_EQ(allTexts().at(allTexts().size() - 3), QStringLiteral("20100.00"));  // 1 + 2 + ... + 200
}

TEST_F(ReportsTest, AQueryTakesItsParametersBound)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    // A scratch table both engines make alike: its key written by the test.
    Db::exec(db, QStringLiteral("CREATE TABLE ventas_prueba (rid INTEGER PRIMARY KEY, cliente TEXT COLLATE NOCASE, "
                                "fecha REAL, importe REAL)"));
    // Two rows are there to be left out: ZETA's sale of 27 February, before the range, and
    // ANULADO's. What remains is 1200.50 + 99.50 + 10.00 = 1310.00 in three rows.
    const struct {
        const char* cliente;
        QDate fecha;
        double importe;
    } sales[] = {
        {"O'BRIEN", QDate(2026, 3, 1), 1200.5}, {"O'BRIEN", QDate(2026, 3, 5), 99.5},
        {"ZETA", QDate(2026, 3, 2), 10},        {"ZETA", QDate(2026, 2, 27), 500},  // before the range
        {"ANULADO", QDate(2026, 3, 3), 700},                                        // the excluded client
    };
    int rid = 0;
    for (const auto& s : sales)
        Db::exec(db, QStringLiteral("INSERT INTO ventas_prueba (rid, cliente, fecha, importe) VALUES (?, ?, ?, ?)"),
                 {++rid, QString::fromLatin1(s.cliente), toDayCount(s.fecha), s.importe});

    Reports::Request request;
    request.reportFile = QStringLiteral("\\consulta_prueba.RPT");
    request.action = Reports::Action::Printer;
    // The excluded client is given in small letters while the table holds "ANULADO". Leaving it
    // out rests on the NOCASE collation of the column.
    request.params = {{QStringLiteral("desde"), QDate(2026, 3, 1)},
                      {QStringLiteral("hasta"), QDate(2026, 3, 31)},
                      {QStringLiteral("excluido"), QStringLiteral("anulado")}};
    Reports::Result r = Reports::run(request);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(rec->pageOrientations(), QList<int>({PrintSurface::Landscape}));
    // The shared printer is left as the caller had it.
    EXPECT_EQ(Printer().Orientation, PrintSurface::Portrait);
    EXPECT_EQ(Printer().FontSize, 10);
    const QStringList texts = allTexts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Del 01/03/2026 al 31/03/2026")));
    // IMPORTE is the last of the column headings, so what follows it is the body. Were the heading
    // missing, indexOf would give -1 and mid(0) the whole page, and the comparison would fail.
    const QStringList body = texts.mid(texts.indexOf(QStringLiteral("IMPORTE")) + 1);
    EXPECT_EQ(body, QStringList({
                        QStringLiteral("Cliente: O'BRIEN"),
                        QStringLiteral("01/03/2026"),
                        QStringLiteral("O'BRIEN"),
                        QStringLiteral("1,200.50"),
                        QStringLiteral("05/03/2026"),
                        QStringLiteral("O'BRIEN"),
                        QStringLiteral("99.50"),
                        QStringLiteral("Total cliente O'BRIEN"),
                        QStringLiteral("1,300.00"),
                        QStringLiteral("Cliente: ZETA"),
                        QStringLiteral("02/03/2026"),
                        QStringLiteral("ZETA"),
                        QStringLiteral("10.00"),
                        QStringLiteral("Total cliente ZETA"),
                        QStringLiteral("10.00"),
                        QStringLiteral("TOTAL GENERAL"),
                        QStringLiteral("1,310.00"),
                        QStringLiteral("Página 1 de 1"),
                    }));

    // A parameter holding SQL is only a value.
    rec->clear();
    // As a plain value this matches no client, so ANULADO's sale is no longer left out and the
    // rows go from 3 to 4. ZETA's February sale stays outside the range; a fifth row would mean
    // that the OR had been read as SQL.
    request.params[QStringLiteral("excluido")] = QStringLiteral("x' OR 1=1; DROP TABLE ventas_prueba; --");
    r = Reports::run(request);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 4);
    EXPECT_TRUE(Db::tableExists(db, QStringLiteral("ventas_prueba")));

    // A parameter the caller did not give is a clear error, not an unbound query.
    request.params.remove(QStringLiteral("hasta"));
    r = Reports::run(request);
    EXPECT_EQ(r.status, Reports::Status::QueryFailed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("hasta"))) << r.error.toStdString();
}

TEST_F(ReportsTest, DefinitionsThatAreNotValidAreRefused)
{
    const QString folder = file(QStringLiteral("defs"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Takes the place of the fixture folder until TearDown clears it.
    Reports::setExtraFolder(folder);
    // A valid column list shared by the cases whose fault lies elsewhere, so that they are not
    // refused for having no columns.
    const QByteArray columns = R"("columns": [{"field": "1", "width": 1000}])";
    // Each case breaks one rule, and reason is a piece of the message that belongs to that rule;
    // checking the status alone would let a definition be refused for the wrong cause. In "huecos"
    // the SQL has one placeholder against two params, since the ? inside quotes is text and not a
    // placeholder.
    const struct {
        const char* name;
        QByteArray json;
        const char* reason;
    } cases[] = {
        {"roto", "{ \"title\": ", "posicion"},
        {"lista", "[1, 2]", "objeto"},
        {"clave", "{\"table\": \"impres1\", \"titulo\": \"x\", " + columns + "}", "titulo"},
        {"ambos", "{\"table\": \"impres1\", \"sql\": \"SELECT 1\", " + columns + "}", "uno de los dos"},
        {"ninguno", "{" + columns + "}", "uno de los dos"},
        {"tabla", "{\"table\": \"impres1; DROP TABLE x\", " + columns + "}", "tabla no valida"},
        {"borrar", "{\"sql\": \"DELETE FROM impres1\", " + columns + "}", "SELECT"},
        {"dos", "{\"sql\": \"SELECT 1; SELECT 2\", " + columns + "}", "SELECT"},
        {"huecos",
         "{\"sql\": \"SELECT * FROM t WHERE a = ? AND b = '?'\", \"params\": [\"a\", \"b\"], " + columns + "}",
         "1 \"?\" y 2"},
        {"sincol", "{\"table\": \"impres1\", \"columns\": []}", "columns"},
        {"formato", "{\"table\": \"impres1\", \"columns\": [{\"field\": \"1\", \"format\": \"%.2f\"}]}", "formato"},
        {"alinea", "{\"table\": \"impres1\", \"columns\": [{\"field\": \"1\", \"align\": \"middle\"}]}", "alineacion"},
        {"ancho", "{\"table\": \"impres1\", \"columns\": [{\"field\": \"1\", \"width\": -5}]}", "positivo"},
        {"grupo", "{\"table\": \"impres1\", \"group\": {\"label\": \"x\"}, " + columns + "}", "group"},
    };
    for (const auto& c : cases) {
        QFile f(folder + u'/' + QString::fromLatin1(c.name) + QStringLiteral(".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.json);
        // Closed before the run, because the bytes may still be in QFile's buffer and the report
        // would read an incomplete definition.
        f.close();
        // The file on disk has a lower-case name and the request is in capitals with a backslash.
        // The message must repeat the request.
        const QString reportFile = u'\\' + QString::fromLatin1(c.name).toUpper() + QStringLiteral(".RPT");
        const Reports::Result r = Reports::run(reportFile, Reports::Action::Printer);
        EXPECT_EQ(r.status, Reports::Status::BadDefinition) << c.name;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("El reporte ") + reportFile +
                                       QStringLiteral(" tiene una definicion no valida")))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.reason))) << c.name << ": " << r.error.toStdString();
    }
    EXPECT_TRUE(rec->ops().isEmpty());

    // A field its source does not have.
    QFile f(folder + QStringLiteral("/campo.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two unknown fields in different places, a column and the group. They are reported together
    // in one message, columns first, instead of stopping at the first.
    f.write(R"({"table": "impres1", "columns": [{"field": "99"}], "group": {"field": "nada"}})");
    f.close();
    const Reports::Result r = Reports::run(QStringLiteral("campo.rpt"), Reports::Action::Printer);
    EXPECT_EQ(r.status, Reports::Status::BadDefinition);
    EXPECT_EQ(r.error, QStringLiteral("El reporte campo.rpt usa campos que su origen no tiene: 99, nada"));
}

TEST_F(ReportsTest, OneReportFileOverTwoSourcesIsToldApartByVariant)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    // Both sources get a row of their own, so the value printed shows which table was read, and
    // not just which title was chosen.
    Db::exec(db, QStringLiteral("INSERT INTO impres (pregunta, rusuario) VALUES (?, ?)"),
             {QStringLiteral("Duerme bien"), QStringLiteral("A VECES")});
    Db::exec(db, QStringLiteral("INSERT INTO impres2 (\"1\", \"2\") VALUES (?, ?)"),
             {QStringLiteral("10/03/2026"), QStringLiteral("Ingreso de caja")});
    const struct {
        const char* variant;
        const char* title;
        const char* value;
    } cases[] = {
        {"", "CUESTIONARIO", "A VECES"},
        {"registro", "REGISTRO", "Ingreso de caja"},
        {"otro", "CUESTIONARIO", "A VECES"},  // no such variant: the report's own definition
    };
    for (const auto& c : cases) {
        // Without this the texts of the case before would stay in the recording, and contains()
        // could pass on them.
        rec->clear();
        Reports::Request request;
        request.reportFile = QStringLiteral("\\IMPRES3D.RPT");
        request.action = Reports::Action::Printer;
        request.variant = QString::fromLatin1(c.variant);
        const Reports::Result r = Reports::run(request);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_TRUE(allTexts().contains(QString::fromLatin1(c.title))) << c.variant;
        EXPECT_TRUE(allTexts().contains(QString::fromLatin1(c.value))) << c.variant;
    }
}

TEST_F(ReportsTest, PreviewPrinterAndPdfShowTheSamePages)
{
    QList<QStringList> rows;
    for (int i = 0; i < 120; ++i)
        rows << QStringList{QString(QChar(u'A' + i / 40)), QStringLiteral("linea %1").arg(i), QString::number(i % 7)};
    fillImpres1(rows);

    const Reports::Result printed = Reports::run(QStringLiteral("grupo_prueba.rpt"), Reports::Action::Printer);
    ASSERT_TRUE(printed.ok()) << printed.error.toStdString();
    ASSERT_GE(printed.pages, 2);

    const Reports::Result shown = Reports::run(QStringLiteral("grupo_prueba.rpt"), Reports::Action::Preview);
    ASSERT_TRUE(shown.ok()) << shown.error.toStdString();
    ASSERT_FALSE(shown.window.isNull());
    EXPECT_TRUE(shown.window->isVisible());
    EXPECT_EQ(shown.window->windowTitle(), QStringLiteral("PRUEBA AGRUPADA"));
    PrintPreview* preview = shown.window->preview();
    EXPECT_EQ(shown.pages, printed.pages);
    EXPECT_EQ(preview->pageCount(), printed.pages);
    EXPECT_EQ(preview->shownPage(), 1);
    QList<PrintOp> previewOps;
    for (int p = 1; p <= preview->pageCount(); ++p) previewOps += preview->opsOnPage(p);
    // The recorder still holds just the printed run, as the preview keeps its pages to itself. The
    // operations are compared whole, so a difference in position or font fails as well as one in
    // text.
    EXPECT_EQ(previewOps, rec->ops());

    // Printing from the preview gives the printer the same document again.
    rec->clear();
    shown.window->printShown();
    EXPECT_EQ(rec->ops(), previewOps);
    shown.window->close();
    // The window goes away through the event loop after it is closed, so the events have to run
    // before the guarded pointer reads null.
    processEvents();
    EXPECT_TRUE(shown.window.isNull());

    const Reports::Result pdf = Reports::run(QStringLiteral("grupo_prueba.rpt"), Reports::Action::Pdf);
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    // With no path given, the name is made from the report and the moment of printing, here
    // 10/03/2026 at 10:00:00. The check therefore depends on the installation's clock being held
    // at that time.
    EXPECT_EQ(pdf.pdfPath, folder() + QStringLiteral("/impresiones/grupo_prueba_20260310_100000.pdf"));
    EXPECT_GT(QFileInfo(pdf.pdfPath).size(), 1000);
    // The count reported by the run is compared with the one written in the file itself, not with
    // the printer's.
    EXPECT_EQ(pdfPageCount(pdf.pdfPath), pdf.pages);
    EXPECT_GE(pdf.pages, 2);

    Reports::Request toFile;
    toFile.reportFile = QStringLiteral("grupo_prueba.rpt");
    toFile.action = Reports::Action::Pdf;
    // A path given by the caller is used as it stands, with no date or time added.
    toFile.pdfPath = file(QStringLiteral("salida.pdf"));
    const Reports::Result fixed = Reports::run(toFile);
    ASSERT_TRUE(fixed.ok()) << fixed.error.toStdString();
    EXPECT_EQ(fixed.pdfPath, toFile.pdfPath);
    EXPECT_EQ(pdfPageCount(fixed.pdfPath), fixed.pages);
}

TEST_F(ReportsTest, AnEmptySourceStillPrintsItsHeadingsAndZeroTotal)
{
    fillImpres1({});
    // With no rows there is still one complete page: headings, a total of 0.00 and the footer with
    // "1 de 1". A caller can tell the case from rows being 0, since the status is a success.
    const Reports::Result r = Reports::run(QStringLiteral("lista_prueba.rpt"), Reports::Action::Printer);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(r.pages, 1);
    EXPECT_EQ(rec->textsOnPage(1),
              QStringList({QStringLiteral("Fecha: 10/03/2026"), QStringLiteral("PRUEBA DE PAGINAS"),
                           QStringLiteral("CODIGO"), QStringLiteral("IMPORTE"), QStringLiteral("TOTAL GENERAL"),
                           QStringLiteral("0.00"), QStringLiteral("Mostrador"), QStringLiteral("Página 1 de 1")}));
}

// A column measured for a narrower face than the one installed: its heading and values
// are printed whole in a smaller size, down to two thirds of the report's; only what
// does not fit even then is cut. The widths are taken from the installed face, so the
// case is the same whatever fonts the machine has.
TEST_F(ReportsTest, ATextWiderThanItsColumnIsPrintedSmallerBeforeItIsCut)
{
    const QString heading = QStringLiteral("STK. INICIAL"), day = QStringLiteral("03/12/2026");
    // Measures on the shared printer and puts its font back, so that measuring does not change the
    // state the run starts from.
    const auto width = [](const QString& text, double size, bool bold) {
        PrintSurface& p = Printer();
        const PrintFont before = p.printFont();
        p.setPrintFont(PrintFont{QStringLiteral("Arial"), size, bold, false, false});
        const double w = p.TextWidth(text);
        p.setPrintFont(before);
        return w;
    };
    // The size needed is roughly the share times 9. At 0.85 that is about 7.65, over the floor of
    // 6, so the heading is printed whole. At 0.40 it would be 3.6, so the heading stops at 6 and
    // is cut.
    const struct Case {
        const char* name;
        double share;        // of the text's width at the report's size
        bool whole;          // the heading printed whole
        bool smaller;        // at a size under the report's
    } cases[] = {
        {"fits", 1.05, true, false},
        {"a little narrower", 0.85, true, true},
        // The heading is cut; the date never is (a cut date reads as another day): it is
        // set smaller still and printed whole.
        {"far too narrow", 0.40, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // The 120 twips are the inset of 60 on either side, so the share applies to the room the
        // text really has: a text of 1000 twips at 0.85 gets a column of 970, with 850 inside.
        // Rounding up keeps a fraction of a twip from deciding the case.
        const double headingColumn = std::ceil(width(heading, 9, true) * c.share) + 120;
        const double dayColumn = std::ceil(width(day, 9, false) * c.share) + 120;
        QFile f(folder.filePath(QStringLiteral("angosto_prueba.json")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral(R"({"title": "ANGOSTO", "database": "daz", "table": "impres1", "font": {"name": "Arial", "size": 9},
            "columns": [{"field": "1", "heading": "%1", "width": %2}, {"field": "2", "heading": "F", "width": %3}]})")
                    .arg(heading)
                    .arg(headingColumn)
                    .arg(dayColumn)
                    .toUtf8());
        f.close();
        // Each round has its own temporary folder, deleted at the end of the round, so the search
        // has to be pointed at the new one before the run.
        Reports::setExtraFolder(folder.path());
        fillImpres1({{QStringLiteral("x"), day}});
        rec->clear();
        const Reports::Result r = Reports::run(QStringLiteral("\\ANGOSTO_PRUEBA.RPT"), Reports::Action::Printer);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        const QStringList texts = allTexts();
        for (const QString& text : {heading, day}) {
            // Looks for a beginning of the text and not the whole of it, so that a cut heading is
            // found too. The checks below then decide whether it was allowed to be cut.
            const auto op = std::find_if(rec->ops().begin(), rec->ops().end(), [&](const PrintOp& o) {
                return o.kind == PrintOp::Text && !o.text.isEmpty() && text.startsWith(o.text) && o.text != u"F";
            });
            ASSERT_NE(op, rec->ops().end()) << texts.join(u'|').toStdString();
            EXPECT_EQ(op->text == text, c.whole || text == day) << op->text.toStdString();
            EXPECT_EQ(op->font.size < 9, c.smaller) << op->font.size;
            // The heading may go down to 6, two thirds of the report's 9. The date has a floor of
            // its own in ColumnFit, because it must be printed whole even in the narrowest column.
            EXPECT_GE(op->font.size, text == day ? ColumnFit::kSmallestFigure : 6);
        }
    }
}

namespace {

// The money and the days of every report the program prints, by report and heading.
struct ReportKinds {
    // The definition's name, with a variant after a dot, as builtInDefinitions writes it. A report
    // with neither money nor days still needs its entry, because the tests below stop at a
    // definition they cannot find here.
    const char* report;
    // These must match the column headings letter for letter. A heading that names no column makes
    // columnTexts return an empty list, and the comparison fails.
    QStringList amounts;
    QStringList dates;
};
// Returns a reference to one list made on first use. The tests rely on that when they take begin()
// and end() from separate calls: with a copy, the two iterators would belong to different lists.
const QList<ReportKinds>& reportKinds()
{
    static const QList<ReportKinds> kinds = {
        {"impalmacenhotel", {"P. VENTA"}, {}},
        {"impaviso", {"IMPORTE"}, {"VENCE"}},
        {"impdetventas", {"P. UNIT.", "IMPORTE"}, {"FECHA"}},
        {"impres1", {}, {}},
        {"impres1.precios", {"PV", "PV UNIDAD"}, {}},
        {"impres2.ingresos", {}, {"FECHA"}},
        {"impres2", {"IMPORTE"}, {"FECHA VENTA"}},
        {"impres2.traslados", {}, {"FECHA"}},
        {"impres3", {"TOTAL"}, {"FECHA"}},
        {"impres3d", {}, {}},
        {"impres3d.registro", {"SUBTOTAL", "I.G.V.", "TOTAL"}, {"FECHA"}},
        {"impres4.agrupado", {"TOT_VENTA", "TOT_COMPRA", "GANAN"}, {}},
        {"impres4", {}, {"FECHA"}},
        {"impres4.movimientos", {}, {"FECHA"}},
        {"impres5.flujo", {"INGRESO", "PARA OFICINA"}, {}},
        {"impres5", {"CANTIDAD"}, {"FECHA"}},
        {"impreserv", {}, {}},
        {"impventas", {"SUBTOTAL", "I.G.V.", "TOTAL"}, {"FECHA"}},
        {"red2", {"(S/.)"}, {"FECHA"}},
        {"red4", {"INGRESO", "TOTAL"}, {}},
        {"reporcompra", {"SUBTOTAL", "I.G.V.", "TOTAL"}, {}},
    };
    return kinds;
}

// Every built-in definition, parsed.
QList<Reports::Definition> builtInDefinitions()
{
    QList<Reports::Definition> out;
    // Clears the fixture folder so that a test definition of the same name cannot stand in for a
    // built-in one. It stays cleared for the rest of the test.
    Reports::setExtraFolder({});
    for (const QString& file : QDir(QStringLiteral(":/reports")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        const QString name = file.chopped(5);
        // A dot parts the report from its variant: "impres3d.registro.json" loses its five last
        // characters and is looked up as "impres3d" with the variant "registro". "impres3d.json"
        // has no dot left and is looked up with an empty variant.
        const qsizetype dot = name.indexOf(u'.');
        Reports::Result failure;
        const std::optional<Reports::Definition> d =
            Reports::find(name.left(dot < 0 ? name.size() : dot), dot < 0 ? QString() : name.mid(dot + 1), &failure);
        // A definition that does not parse fails the test but not the loop, so one run names all
        // the broken ones.
        EXPECT_TRUE(d.has_value()) << file.toStdString() << " " << failure.error.toStdString();
        if (d) {
            Reports::Definition def = *d;
            // The name is set back to the full one with its variant; otherwise the variants of a
            // report could not be told apart in reportKinds.
            def.name = name;
            out << def;
        }
    }
    return out;
}

// The texts drawn in a column of the first page, top to bottom, below its heading.
QStringList columnTexts(const RecordingPrinter& rec, const Reports::Definition& def, const QString& heading)
{
    // Columns lie side by side from the left margin, so the left edge is the margin plus the
    // widths before it. With widths 1000, 2000 and 1500, the third column starts 3000 to the right
    // of the margin.
    double x = def.marginLeft, width = 0;
    for (const Reports::Column& c : def.columns) {
        if (c.heading == heading) {
            width = c.width;
            break;
        }
        x += c.width;
    }
    double headingY = -1;
    QList<PrintOp> below;
    for (const PrintOp& op : rec.texts()) {
        // A text belongs to the column in which it starts. The right edge is left out, so a text
        // starting exactly on a border counts for the next column and not for both.
        if (op.page != 1 || op.x < x || op.x >= x + width) continue;
        // The first match is the heading; the same words further on count as content.
        if (op.text == heading && headingY < 0) {
            headingY = op.y;
            continue;
        }
        below << op;
    }
    // Texts at the same height keep the order in which they were drawn.
    std::stable_sort(below.begin(), below.end(), [](const PrintOp& a, const PrintOp& b) { return a.y < b.y; });
    QStringList out;
    // The height test comes after the loop because a text may be drawn before the heading is met.
    // It drops what lies above the heading or level with it, such as the title.
    for (const PrintOp& op : below)
        if (op.y > headingY) out << op.text;
    return out;
}

}  // namespace

TEST_F(ReportsTest, EveryReportPrintsItsAmountsWithTwoDecimalsAndItsDaysAsDates)
{
    const QList<Reports::Definition> defs = builtInDefinitions();
    // Along with the lookup below, this keeps the table and the linked definitions in step: a
    // report added or removed without its entry in reportKinds stops the test here.
    ASSERT_EQ(defs.size(), reportKinds().size());
    for (const Reports::Definition& def : defs) {
        SCOPED_TRACE(def.name.toStdString());
        const auto kinds = std::find_if(reportKinds().begin(), reportKinds().end(),
                                        [&](const ReportKinds& k) { return def.name == QLatin1String(k.report); });
        ASSERT_NE(kinds, reportKinds().end());
        Reports::Rows rows;
        for (const Reports::Column& c : def.columns) rows.fields << c.field;
        // As the lists hand them over: a stored amount's plain text, a day's key or date;
        // and as a table stores them: a real amount, a whole one, a day count, a key.
        const QVariantList amounts = {"3.8", "20", "0", "1,250.5", 3.8, 20};
        // The last two are both numbers, one a day count and the other a key of year, month and
        // day, and both must print as 05/03/2026.
        const QVariantList days = {"20260305", "05/03/2026", "31/12/2025", "20260101", toDayCount(QDate(2026, 3, 5)),
                                   20260305};
        for (int r = 0; r < amounts.size(); ++r) {
            QVariantList row;
            // A column is filled by what its heading holds, and any other field gets "x".
            for (const Reports::Column& c : def.columns)
                row << (kinds->amounts.contains(c.heading) ? amounts[r]
                        : kinds->dates.contains(c.heading) ? days[r]
                                                           : QVariant(QStringLiteral("x")));
            rows.values << row;
        }
        // A recorder of its own for each definition, so page 1 holds the texts of that report
        // alone.
        RecordingPrinter paper;
        Reports::render(def, rows, paper);
        for (const QString& heading : kinds->amounts)
            EXPECT_EQ(columnTexts(paper, def, heading).mid(0, 6),
                      (QStringList{"3.80", "20.00", "0.00", "1250.50", "3.80", "20.00"}))
                << heading.toStdString();
        for (const QString& heading : kinds->dates)
            EXPECT_EQ(columnTexts(paper, def, heading).mid(0, 6),
                      (QStringList{"05/03/2026", "05/03/2026", "31/12/2025", "01/01/2026", "05/03/2026", "05/03/2026"}))
                << heading.toStdString();
    }
}

TEST_F(ReportsTest, EveryReportKeepsEachFieldInItsColumn)
{
    for (const Reports::Definition& def : builtInDefinitions()) {
        SCOPED_TRACE(def.name.toStdString());
        const auto kinds = std::find_if(reportKinds().begin(), reportKinds().end(),
                                        [&](const ReportKinds& k) { return def.name == QLatin1String(k.report); });
        ASSERT_NE(kinds, reportKinds().end());
        Reports::Rows rows;
        for (const Reports::Column& c : def.columns) rows.fields << c.field;
        // The widest a list hands over: the largest amount, long names in every other field.
        for (const QString& text : {QStringLiteral("DISTRIBUIDORA COMERCIAL DEL NORTE Y DEL SUR SOCIEDAD ANONIMA"),
                                    QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")}) {
            QVariantList row;
            for (const Reports::Column& c : def.columns)
                row << (kinds->amounts.contains(c.heading) ? QStringLiteral("99999999.99")
                        : kinds->dates.contains(c.heading) ? QStringLiteral("20261231")
                                                           : text);
            rows.values << row;
        }
        RecordingPrinter paper;
        Reports::render(def, rows, paper, {{QStringLiteral("desde"), QDate(2026, 3, 1)},
                                           {QStringLiteral("hasta"), QDate(2026, 3, 31)},
                                           {QStringLiteral("mes"), QStringLiteral("03/2026")}});
        // Joined into one text, so that a failure shows which texts ran into each other and not
        // just that some did.
        EXPECT_EQ(paper.collisions().join(u'\n').toStdString(), "");
    }
}

// Not part of the suite: prints every report, with amounts, days and long names in its
// fields, to PDF files in the folder named by MOSTRADOR_PDF_SALIDA, to be read back with
// a PDF reader of one's own.
TEST_F(ReportsTest, DISABLED_EveryReportToPdf)
{
    // GoogleTest passes over names that begin with DISABLED_, so running this takes
    // --gtest_also_run_disabled_tests as well as the folder in the environment.
    const QString out = qEnvironmentVariable("MOSTRADOR_PDF_SALIDA");
    if (out.isEmpty()) GTEST_SKIP() << "MOSTRADOR_PDF_SALIDA names no folder";
    // Being set is what counts, whatever the value. The parameter has to be written before the
    // loop, so that it is in place when the first report is drawn.
    if (qEnvironmentVariableIsSet("MOSTRADOR_PDF_TIENDA")) setParamLine(14, QStringLiteral("1"));
    for (const Reports::Definition& def : builtInDefinitions()) {
        const auto kinds = std::find_if(reportKinds().begin(), reportKinds().end(),
                                        [&](const ReportKinds& k) { return def.name == QLatin1String(k.report); });
        ASSERT_NE(kinds, reportKinds().end());
        Reports::Rows rows;
        for (const Reports::Column& c : def.columns) rows.fields << c.field;
        // The last amount is the widest one the column test uses, so the finished pages show the
        // tightest fit too.
        const QStringList amounts = {"20", "3.8", "23.8", "0", "99999999.99"};
        for (const QString& amount : amounts) {
            QVariantList row;
            for (const Reports::Column& c : def.columns)
                row << (kinds->amounts.contains(c.heading) ? amount
                        : kinds->dates.contains(c.heading) ? QStringLiteral("20260305")
                                                           : QStringLiteral("DISTRIBUIDORA COMERCIAL DEL NORTE SAC"));
            rows.values << row;
        }
        // The full name keeps its variant, so "impres3d" and "impres3d.registro" go to different
        // files.
        std::unique_ptr<DevicePrinter> pdf = DevicePrinter::pdf(out + u'/' + def.name + QStringLiteral(".pdf"));
        Reports::render(def, rows, *pdf, {{QStringLiteral("desde"), QDate(2026, 3, 1)},
                                          {QStringLiteral("hasta"), QDate(2026, 3, 31)},
                                          {QStringLiteral("mes"), QStringLiteral("03/2026")}});
        pdf.reset();
    }
}

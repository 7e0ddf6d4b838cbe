// The members' earlier invoice preview (IMPRE_F) of a 50-line Factura: its five
// positions read afresh from impres_param, laid out and drawn on the recording printer
// (what the tests see), beside the invoice preview at fixed positions (IMPRE_Fold)
// drawn on the same kind of surface, and beside a bare print: the same five positions
// read one query a key through the C API on a connection of its own, and the same
// texts put on the surface with no layout work.
#include "data/db.h"
#include "documents/print/layout_earlier.h"
#include "documents/print/layout_forms.h"
#include "print/printer.h"

#include <QString>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace bench;
using namespace Documents;

namespace {

// The print positions of a new installation (every kind it seeds), as the program and
// the baseline read them.
struct Seeded {
    int tipo;
    const char* comen;
    int x, y;
};
const Seeded kPositions[] = {
    {0, "cliente", 1400, 2200},   {0, "direccion", 1400, 2500}, {0, "RUC", 1400, 2800},
    {0, "fecha", 7600, 2200},     {0, "detalle", 600, 3600},    {0, "letras", 1000, 9400},
    {0, "subtotal", 9000, 9800},  {0, "igv", 9000, 10100},      {0, "total", 9000, 10400},
    {0, "ordcompra", 7600, 2500}, {0, "vendedor", 7600, 2800},  {0, "guia", 4800, 2800},
    {0, "letra", 4800, 3100},     {0, "condicion", 7600, 3100}, {0, "banco", 1400, 3100},
    {1, "cliente", 1400, 2200},   {1, "direccion", 1400, 2500}, {1, "RUC", 1400, 2800},
    {1, "detalle", 600, 3600},    {1, "letras", 1000, 9400},    {1, "subtotal", 9000, 9800},
    {1, "igv", 9000, 10100},      {1, "total", 9000, 10400},    {2, "nroletra", 1000, 800},
    {2, "rgirador", 3000, 800},   {2, "lugargiro", 5000, 800},  {2, "fgiro", 7000, 800},
    {2, "fvenci", 8600, 800},     {2, "importe", 10000, 800},   {2, "cliente", 2000, 1800},
    {2, "enletras", 2000, 1400},  {2, "giradoa", 2000, 2100},   {2, "RUC", 2000, 2400},
    {2, "direccion", 2000, 2700}, {2, "distrito", 6000, 2700},  {2, "telefono", 8600, 2700},
    {2, "banco", 2000, 3000},
};

void seedPositions(sqlite3* h)
{
    Statement insert(h, "INSERT INTO impres_param (tipo, comen, numx, numy) VALUES (?, ?, ?, ?)");
    for (const Seeded& p : kPositions)
        insert.whole(1, p.tipo).text(2, std::string(p.comen)).whole(3, p.x).whole(4, p.y).run();
}

// A 50-line Factura on credit in soles, as the window's print view holds it.
PrintView factura()
{
    PrintView v;
    v.typeName = QStringLiteral("Factura");
    v.number = QStringLiteral("1520");
    v.date = QStringLiteral("17 - 12 - 2026");
    v.customerName = QStringLiteral("COMERCIAL ANDINA SAC");
    v.address = QStringLiteral("Av. Argentina 455, Lima");
    v.ruc = QStringLiteral("20512345678");
    v.sellerName = QStringLiteral("LUIS PAZ");
    v.orderNumber = QStringLiteral("88");
    v.terms = PrintView::Terms::Credito;
    v.termsCaption = QStringLiteral("Letra");
    v.dueDate = QStringLiteral("16/01/2027");
    v.currencyName = QStringLiteral("Soles");
    v.symbol = currencySymbol(v.currencyName);
    v.subtotal = QStringLiteral("1258.50");
    v.tax = QStringLiteral("239.12");
    v.total = QStringLiteral("1497.62");
    v.words = QStringLiteral("MIL CUATROCIENTOS NOVENTA Y SIETE  Y  62/100    NUEVOS SOLES");
    for (int i = 1; i <= 50; ++i) {
        QStringList cells(16);
        cells[0] = QString::number(i);
        cells[1] = QStringLiteral("ARTICULO DE FERRETERIA %1 PRESENTACION CAJA").arg(i);
        cells[3] = QString::number(1 + i % 7);
        cells[4] = QStringLiteral("%1.50").arg(3 + i % 40);
        cells[7] = QStringLiteral("%1.00").arg(10 + i);
        cells[8] = QString::fromStdString(numbered("P%06d", i));
        cells[11] = QStringLiteral("UND");
        v.rows << cells;
    }
    return v;
}

// The lines drawn on the surface: the texts of a layout that stand at a line's height.
int linesDrawn(const PrintLayout& layout, double top)
{
    int n = 0;
    for (const PlacedText& t : layout.texts)
        if (t.y >= top && t.x < 1300 && !t.text.isEmpty()) ++n;  // the quantity, first of each line
    return n;
}

// The bare print: the five positions read one query a key, as the window read them,
// and the texts put on the surface. Returns the texts drawn.
int barePrint(sqlite3* h, const QList<PlacedText>& texts, PrintSurface& out)
{
    Statement position(h, "SELECT numx, numy FROM impres_param WHERE tipo = 0 AND comen = ? LIMIT 1");
    double sum = 0;
    for (const char* key : {"cliente", "direccion", "RUC", "fecha", "detalle"}) {
        position.text(1, std::string(key));
        if (position.first()) sum += position.realAt(0) + position.realAt(1);
        position.finish();
    }
    benchmark::DoNotOptimize(sum);
    for (const PlacedText& t : texts) {
        out.CurrentX = t.x;
        out.CurrentY = t.y;
        out.PrintInline(t.text);
    }
    out.EndDoc();
    return int(texts.size());
}

struct Installation : DataFolder {
    Installation() { seedPositions(DataFolder::handle("daz")); }
};

}  // namespace

// IMPRE_F beside IMPRE_Fold: both lay out the same 50 lines and draw them on the
// recording printer; IMPRE_F also reads its positions afresh.
static void BM_EarlierInvoicePreviewBesideInvoicePreview(benchmark::State& state)
{
    Installation installation;
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const PrintView view = factura();
    RecordingPrinter recorded, otherRecorded;
    const auto program = [&] {
        const PrintLayout layout = earlierPreviewInvoice(db, view);
        if (!layout) return -1;
        recorded.clear();
        drawLayout(layout, recorded);
        return linesDrawn(layout, 3600);
    };
    const auto baseline = [&] {
        const PrintLayout layout = invoicePreview(view);
        otherRecorded.clear();
        drawLayout(layout, otherRecorded);
        return linesDrawn(layout, 1900);
    };
    show(state, "Vista previa IMPRE_F de 50 lineas junto a IMPRE_Fold (impresora de prueba)",
         takeTurns(state, program, baseline));
}
BENCHMARK(BM_EarlierInvoicePreviewBesideInvoicePreview)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// IMPRE_F beside the bare print of the same texts.
static void BM_EarlierInvoicePreviewBare(benchmark::State& state)
{
    Installation installation;
    BareConnection bare("daz");
    const QSqlDatabase db = Db::get(QStringLiteral("daz"));
    const PrintView view = factura();
    const QList<PlacedText> texts = [&] {
        QList<PlacedText> out;
        for (const PlacedText& t : earlierPreviewInvoice(db, view).texts)
            if (!t.text.isEmpty()) out << t;
        return out;
    }();
    RecordingPrinter recorded, bareRecorded;
    const auto program = [&] {
        const PrintLayout layout = earlierPreviewInvoice(db, view);
        if (!layout) return -1;
        recorded.clear();
        drawLayout(layout, recorded);
        int drawn = 0;
        for (const PlacedText& t : layout.texts) drawn += t.text.isEmpty() ? 0 : 1;
        return drawn;
    };
    const auto baseline = [&] {
        bareRecorded.clear();
        return barePrint(bare.h, texts, bareRecorded);
    };
    show(state, "Vista previa IMPRE_F de 50 lineas (posiciones de impres_param, impresora de prueba)",
         takeTurns(state, program, baseline));
}
BENCHMARK(BM_EarlierInvoicePreviewBare)->Iterations(2000)->Unit(benchmark::kMicrosecond);

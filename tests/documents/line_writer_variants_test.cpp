// The plain line rows and the receipt-detail rows: the fields each carries, the type
// code by member, exact cents, and a failure that leaves nothing of the save written.
#include "documents/save_fixture.h"

#include "documents/save/line_writer.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class LineWriterVariantsTest : public SaveTest {};

enum class Writer { Plain, Receipt };

// Returns the count the chosen writer reports, which the caller compares with the number of lines.
// It opens no transaction itself, so the caller must hold one around the call. The window must
// have a profile, because the result of profileOf is dereferenced unchecked.
int run(Writer writer, const WindowName& window, DocType type, const DocumentState& doc)
{
    // The number 7 is what the expected rows show under nro_doc and "nro boleta".
    const WriteContext ctx{.db = daz(),
                           .profile = *profileOf(window),
                           .doc = doc,
                           .type = type,
                           .number = 7,
                           .flags = {},
                           .store = {},
                           .user = {},
                           .exchangeRate = {}};
    return writer == Writer::Plain ? LineWriter::write(ctx, LineWriter::Shape::Plain)
                                   : LineWriter::writeReceiptLines(ctx);
}

}  // namespace

TEST_F(LineWriterVariantsTest, RowsWritten)
{
    // Quantity is in thousandths and price in cents: 2500 x 1234 gives 30.85, and the discount of
    // 100 cents below brings importe to 29.85.
    Line bolts = line(QStringLiteral("00123"), QStringLiteral("Pernos"), 2500, 1234);  // 2.5 x 12.34
    bolts.discount = 100;
    // The percentage, warranty and serial are set so that the plain case can show they stay out of
    // the row: porciento_desc, garantia and serie are all expected as "-".
    bolts.discountPercent = {10'000};
    bolts.warranty = QStringLiteral("6");
    bolts.serial = QStringLiteral("S-9");
    bolts.purchaseLineId = 4;
    const Line nuts = withKind(line(QStringLiteral("TU"), QStringLiteral("Tuercas"), 3000, 10), "unidades");
    // The column order here fixes the order of the fields in each expected string, so a change to
    // one needs the same change in the other. Sorting by id_detv keeps the rows in a stable order
    // for the text comparison.
    const char* plainSql =
        "SELECT articulo, cantidad, precio_unit, porciento_desc, descuento, importe, id_articulo, "
        "obs, nro_doc, tipo_doc, medida, garantia, STK, detc, serie FROM det_doc_venta "
        "ORDER BY id_detv";
    const char* receiptSql =
        "SELECT \"id articulo\", medida, cantidad, importe, \"nro boleta\" FROM detbol ORDER BY rid";
    struct Case {
        const char* label;
        Writer writer;
        WindowName window;
        DocType type;
        std::vector<Line> lines;
        const char* expected;
    };
    // The window and the type together decide tipo_doc: Factura gives FA under frm_busq_venta but
    // F under frm_INSUMO, and a Ticket leaves it as "-".
    const Case cases[] = {
        {"two-letter Factura",
         Writer::Plain,
         Win::frm_busq_venta,
         DocType::Factura,
         {bolts, nuts},
         "Pernos|2.5|12.34|-|1|29.85|00123|-|7|FA|-|-|-|-|-\n"
         "Tuercas|3|0.1|-|0|0.3|TU|-|7|FA|unidades|-|-|-|-"},
        {"one-letter Boleta",
         Writer::Plain,
         Win::frm_busq_gr,
         DocType::Boleta,
         {nuts},
         "Tuercas|3|0.1|-|0|0.3|TU|-|7|B|unidades|-|-|-|-"},
        {"production member Factura",
         Writer::Plain,
         Win::frm_INSUMO,
         DocType::Factura,
         {nuts},
         "Tuercas|3|0.1|-|0|0.3|TU|-|7|F|unidades|-|-|-|-"},
        {"Ticket has no type code",
         Writer::Plain,
         Win::frm_busq_venta,
         DocType::Ticket,
         {nuts},
         "Tuercas|3|0.1|-|0|0.3|TU|-|7|-|unidades|-|-|-|-"},
        {"no lines", Writer::Plain, Win::frm_busq_venta, DocType::Factura, {}, ""},
        {"receipt lines",
         Writer::Receipt,
         Win::frm_busq_venta,
         DocType::Boleta,
         {bolts, nuts},
         "00123|-|2.5|29.85|7\nTU|unidades|3|0.3|7"},
        {"receipt without lines", Writer::Receipt, Win::frm_busq_venta, DocType::Boleta, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases run in one test body, so rows committed by the previous case would otherwise
        // show up in this one's result.
        Db::exec(daz(), QStringLiteral("DELETE FROM det_doc_venta"));
        Db::exec(ownerDatabase(), QStringLiteral("DELETE FROM detbol"));
        const DocumentState doc = document(c.type, c.lines);
        Transaction tx(daz());
        EXPECT_EQ(run(c.writer, c.window, c.type, doc), int(c.lines.size()));
        tx.commit();
        EXPECT_EQ(rows(QLatin1String(c.writer == Writer::Plain ? plainSql : receiptSql)),
                  QString::fromUtf8(c.expected));
    }
}

// A receipt table that refuses the rows fails the whole save: the error names the
// table, and the line rows written before it in the same transaction are gone.
TEST_F(LineWriterVariantsTest, FailureLeavesNothingWritten)
{
    // With the table gone, the plain write can still succeed and the receipt write is the one that
    // throws.
    Db::exec(daz(), QStringLiteral("DROP TABLE detbol"));
    const DocumentState doc =
        document(DocType::Boleta, {line(QStringLiteral("TU"), QStringLiteral("Tuercas"), 1000, 10)});
    try {
        // Declared inside the try block so that the exception destroys it, uncommitted, before the
        // handler and the final count run.
        Transaction tx(daz());
        run(Writer::Plain, Win::frm_busq_venta, DocType::Boleta, doc);
        run(Writer::Receipt, Win::frm_busq_venta, DocType::Boleta, doc);
        tx.commit();
        FAIL() << "the receipt rows were taken";
    } catch (const DbError& e) {
        // Without this check, an earlier failure in the plain write would also leave zero rows and
        // the test would prove nothing about undoing them.
        EXPECT_EQ(e.table, QStringLiteral("detbol"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM det_doc_venta")), QStringLiteral("0"));
}

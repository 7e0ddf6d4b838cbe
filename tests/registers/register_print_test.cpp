// Printing a register's list into the connection's scratch table: each register's map
// by field name (the same rows after a search put the fields elsewhere), the extras of
// some maps (a trailing blank, empty fields left empty, the two date boxes), a list
// without the map's columns refused before the table is touched, and the spreadsheet
// copy of a list.
#include "data/db.h"
#include "registers/register_listing.h"
#include "registers/register_print.h"
#include "support/installation_folder.h"
#include "support/other_pc.h"
#include "support/sale_rows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace Registers;
using Documents::Currency;
using Documents::DocType;
using Documents::DocumentState;

namespace {

class RegisterPrintTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        Db::exec(db, "INSERT INTO clientes (id_cliente, nombre, CLIRUC) VALUES (7, 'Ana Rojas', '20123456789')");
        // Invoice 57 with its line and receipt 57 in dollars, of the sales window.
        SaleRows::store(db, Win::frm_busq_venta,
                        SaleRows::document(DocType::Factura, QDate(2026, 12, 1), QStringLiteral("7"),
                                           QStringLiteral("Ana Rojas"),
                                           {SaleRows::line(QString(), QStringLiteral("CUADERNO"), 2, 5000)}),
                        57, SaleRows::figures(10000, 1800, 11800), QStringLiteral("PEDRO"));
        DocumentState receipt = SaleRows::document(DocType::Boleta, QDate(2026, 12, 2), QString(), QStringLiteral("Varios"));
        receipt.header.currency = Currency::Dolares;
        SaleRows::store(db, Win::frm_busq_venta, receipt, 57, SaleRows::figures(5000, 0, 5000), QStringLiteral("PEDRO"));
        Db::exec(db, "INSERT INTO doc_gr (tipo_doc, nro_guia, nombre_cliente, moneda, total, fecha_tex, fecha_num) "
                     "VALUES ('GR', 12, 'Ana Rojas', 'Soles', 30, '03/12/2026', '20261203')");
        Db::exec(db, "INSERT INTO doc_compra (nro_doc, tipo_doc, subtotal, igv, total, moneda, fecha_num, fecha_tex) "
                     "VALUES (5, 'F', 40, 7.2, 47.2, 'Soles', '20261201', '01 - 12 - 2026')");
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    // A list as a register's grid holds it: the statement's field names and rows as text.
    PrintInput list(const QString& sql, const QString& from = "01/12/2026", const QString& to = "31/12/2026")
    {
        PrintInput in;
        in.startDate = from;
        in.endDate = to;
        Db::TextRead how;
        how.columns = &in.fields;
        Db::readText(db, sql, "lista", how, [&](const Db::TextRow& r) {
            QStringList cells;
            for (int i = 0; i < r.count(); ++i) cells << (r.isNull(i) ? QString() : r.text(i));
            in.rows << cells;
        });
        return in;
    }

    // A scratch table as written: fields "1" to "14", "~" for a field left empty (NULL).
    QString scratch(const QString& table)
    {
        QStringList rows;
        QStringList fields;
        for (int i = 1; i <= 14; ++i) fields << QStringLiteral("\"%1\"").arg(i);
        QSqlQuery q = Db::exec(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rid").arg(fields.join(u','), table));
        while (q.next()) {
            QStringList row;
            for (int c = 0; c < 14; ++c) row << (q.value(c).isNull() ? QStringLiteral("~") : q.value(c).toString());
            while (!row.isEmpty() && row.last() == u'~') row.removeLast();
            rows << row.join(u'|');
        }
        return rows.join(u'\n');
    }

    QSqlDatabase db;
};

const char* kSalesList = "SELECT fecha_tex, tipo_doc, nro_doc, nro_guia, subtotal, igv, total, moneda, estado, "
                         "nombre_cliente, CLIRUC, cond_pago, forma_pago, vencimiento, vendedor, nro_orden, forma_entrega, "
                         "fecha_num, contab, fecha_cancel, fecha_entrega, tipo FROM consul_ventas1 ORDER BY tipo_doc DESC";
const char* kLineList = "SELECT tipo_doc, nro_doc, fecha_tex, articulo, cantidad, obs, precio_unit, importe, moneda, "
                        "nombre, estado, medida, garantia, id_detv, IGVinc, contab, fecha_num FROM consul_detventa1";

}  // namespace

TEST_F(RegisterPrintTest, EveryMapCopiesItsFieldsByNameIntoItsScratchTable)
{
    struct Case {
        const char* what;
        PrintMapKind kind;
        const char* sql;
        QString table;
        QString rows;
    };
    const QString sales = "~|100|18|118|FA|57|Soles|Ana Rojas|20123456789|01 - 12 - 2026\n"
                          "~|50|0|50|BO|57|Dolares|Varios||02 - 12 - 2026";
    const Case cases[] = {
        {"the sales list", PrintMapKind::Sales, kSalesList, "impres2", sales},
        // A search listed every column of the view: other positions, the same fields.
        {"a search over every column", PrintMapKind::Sales, "SELECT * FROM consul_ventas1 ORDER BY tipo_doc DESC",
         "impres2", sales},
        {"the guides", PrintMapKind::Guides, "SELECT * FROM gr_ventas", "impres2",
         "~|~|~|30|GR|12|Soles|Ana Rojas|~|03/12/2026"},
        // Empty cells leave their fields empty.
        {"every column of the sales", PrintMapKind::AllColumns, "SELECT * FROM consul_ventas1 ORDER BY nro_doc, tipo_doc",
         "impres2", "57|50|0|50|Dolares|02 - 12 - 2026|Cancelado|Varios\n57|100|18|118|Soles|01 - 12 - 2026|Cancelado|Ana Rojas|20123456789"},
        {"the simplest sales list", PrintMapKind::Simple, "SELECT * FROM consul_ventas ORDER BY tipo_doc", "impres1",
         "57|50|Dolares|BO|02 - 12 - 2026\n57|118|Soles|FA|01 - 12 - 2026"},
        {"the order notes", PrintMapKind::OrderNotes,
         "SELECT fecha_tex, nro_doc, subtotal, igv, total, moneda, tipo_doc, fecha_num, estado, nombre_cliente, contab "
         "FROM consul_ventas1 WHERE tipo_doc = 'FA'",
         "impres1", "57|118|Soles|FA|01 - 12 - 2026"},
        // The purchase's type with one blank after it, and its currency.
        {"the purchases", PrintMapKind::Purchases, "SELECT * FROM consul_compras1", "impres2", "5|40|7.2|47.2|F |Soles"},
        // The two date boxes as typed on every row.
        {"the sales lines", PrintMapKind::SalesLines, kLineList, "impres2",
         "~|2|50|100|FA|57|01 - 12 - 2026|CUADERNO|Cancelado|Ana Rojas|Soles|01/12/2026|31/12/2026|UND"},
        {"the sales lines found by a search", PrintMapKind::SalesLines, "SELECT * FROM consul_detventa1", "impres2",
         "~|2|50|100|FA|57|01 - 12 - 2026|CUADERNO|Cancelado|Ana Rojas|Soles|01/12/2026|31/12/2026|UND"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintSpec spec = printSpec(c.kind);
        EXPECT_EQ(spec.scratchTable, c.table);
        // A print before leaves rows behind: the new print replaces them.
        Db::exec(db, QStringLiteral("INSERT INTO %1 (\"1\") VALUES ('antes')").arg(c.table));
        const PrintOutcome out = fillScratch(db, spec, list(QString::fromLatin1(c.sql)));
        ASSERT_TRUE(out.ok) << out.texts().join(u'|').toStdString();
        EXPECT_EQ(scratch(c.table), c.rows);
        EXPECT_EQ(out.rows, int(c.rows.count(u'\n')) + 1);
    }
}

TEST_F(RegisterPrintTest, AListWithoutTheMapsColumnsIsRefusedBeforeTheScratchTableIsTouched)
{
    struct Case {
        const char* what;
        PrintMapKind kind;
        const char* sql;
        QString message;
    };
    const Case cases[] = {
        // The sales map over the guide list: a guide keeps no subtotal, tax or tax number.
        {"the sales map over guides", PrintMapKind::Sales, "SELECT * FROM gr_ventas",
         msgMissingColumns({"subtotal", "igv", "CLIRUC"})},
        {"the line map over documents", PrintMapKind::SalesLines, "SELECT * FROM consul_ventas",
         msgMissingColumns({"cantidad", "precio_unit", "importe", "articulo", "nombre", "obs"})},
        {"the purchase map over a list of one column", PrintMapKind::Purchases, "SELECT nro_doc FROM consul_compras1",
         msgMissingColumns({"subtotal", "igv", "total", "tipo_doc", "moneda"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PrintSpec spec = printSpec(c.kind);
        Db::exec(db, QStringLiteral("DELETE FROM %1").arg(spec.scratchTable));
        Db::exec(db, QStringLiteral("INSERT INTO %1 (\"1\") VALUES ('antes')").arg(spec.scratchTable));
        const PrintOutcome out = fillScratch(db, spec, list(QString::fromLatin1(c.sql)));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{c.message});
        EXPECT_EQ(scratch(spec.scratchTable), QStringLiteral("antes"));
    }
    EXPECT_EQ(msgMissingColumns({"igv"}), QStringLiteral("Esta lista no se puede imprimir: le falta la columna igv. "
                                                         "Muestre la lista con \"&Mostrar\" e imprima de nuevo."));
}

TEST_F(RegisterPrintTest, AnEmptyListEmptiesTheTableAndOnlyTheSalesMapAsks)
{
    for (PrintMapKind kind : {PrintMapKind::Sales, PrintMapKind::Guides, PrintMapKind::AllColumns, PrintMapKind::Simple,
                              PrintMapKind::OrderNotes, PrintMapKind::Purchases, PrintMapKind::SalesLines}) {
        SCOPED_TRACE(int(kind));
        const PrintSpec spec = printSpec(kind);
        EXPECT_EQ(spec.question.has_value(), kind == PrintMapKind::Sales);
        Db::exec(db, QStringLiteral("INSERT INTO %1 (\"1\") VALUES ('antes')").arg(spec.scratchTable));
        PrintInput empty;
        empty.fields = spec.columnsNeeded();
        const PrintOutcome out = fillScratch(db, spec, empty);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.rows, 0);
        EXPECT_EQ(scratch(spec.scratchTable), QString());
    }
    EXPECT_EQ(printSpec(PrintMapKind::Sales).question, QStringLiteral("realmente desea IMPRIMIR este documento?"));
    EXPECT_EQ(printQuestionTitle(), QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(printSpec(PrintMapKind::AllColumns).reportFile, QStringLiteral("\\IMPRES3D.RPT"));
    EXPECT_EQ(printSpec(PrintMapKind::AllColumns).variant, QStringLiteral("registro"));
}

// The spreadsheet copy: the headings first, then every row, every column.
TEST_F(RegisterPrintTest, TheSpreadsheetCopyIsTheWholeListHeadingsFirst)
{
    struct Case {
        QStringList headings;
        QList<QStringList> rows;
        QString text;
    };
    const Case cases[] = {
        {{" Fecha", "tipo_doc", "oculta"}, {{"01/12/2026", "FA", "x"}, {"02/12/2026", "BO", ""}},
         " Fecha\ttipo_doc\toculta\r01/12/2026\tFA\tx\r02/12/2026\tBO\t"},
        {{" Fecha", "tipo_doc"}, {}, " Fecha\ttipo_doc"},
        // A tab or a line break inside a cell never splits it.
        {{"a", "b"}, {{"uno\tdos", "tres\ncuatro"}}, "a\tb\runo dos\ttres cuatro"},
    };
    for (const Case& c : cases) EXPECT_EQ(spreadsheetText(c.headings, c.rows), c.text);
    EXPECT_EQ(copiedMessage(), QStringLiteral("Ahora debe abrir Excel y poner la opcion pegar"));
}

// A register's own listing printed and copied: the map finds its fields by name.
TEST_F(RegisterPrintTest, ARegistersListingPrintsAndCopiesByName)
{
    Filter filter;
    filter.desde = QStringLiteral("01/12/2026");
    filter.hasta = QStringLiteral("31/12/2026");
    filter.option = SalesOption::Todos;
    const ListResult listed = Registers::list(db, ListKind::frmcontrol2, filter);
    ASSERT_TRUE(listed.ok) << listed.texts().join(u'|').toStdString();
    const PrintOutcome out = fillScratch(db, printSpec(PrintMapKind::Sales),
                                         printInput(listed.listing, filter.desde, filter.hasta));
    ASSERT_TRUE(out.ok) << out.texts().join(u'|').toStdString();
    EXPECT_EQ(scratch(QStringLiteral("impres2")), QStringLiteral("~|50|0|50|BO|57|Dolares|Varios||02 - 12 - 2026\n"
                                                                 "~|100|18|118|FA|57|Soles|Ana Rojas|20123456789|01 - 12 - 2026"));
    EXPECT_EQ(printParams(printInput(listed.listing, filter.desde, filter.hasta)),
              (QVariantMap{{"desde", "01/12/2026"}, {"hasta", "31/12/2026"}}));

    const QStringList headings = listed.listing.fields;
    const QStringList lines = spreadsheetText(headings, listed.listing).split(u'\r');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], headings.join(u'\t'));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("02 - 12 - 2026\tBO\t57\t"))) << lines[1].toStdString();
}

// Two PCs printing at once: each prints its own rows, and neither empties the other's.
TEST_F(RegisterPrintTest, TwoPcsPrintingAtOnceKeepTheirOwnRows)
{
    const PrintSpec spec = printSpec(PrintMapKind::Purchases);
    const PrintOutcome here = whileAnotherPcWrites(
        file(QStringLiteral("daz.db")),
        [&](QSqlQuery& q) { q.exec(QStringLiteral("INSERT INTO impres2 (\"1\", \"5\") VALUES ('99', 'otro PC')")); },
        [&] { return fillScratch(db, spec, list(QStringLiteral("SELECT * FROM consul_compras1"))); });
    ASSERT_TRUE(here.ok) << here.texts().join(u'|').toStdString();
    EXPECT_EQ(scratch(QStringLiteral("impres2")), QStringLiteral("5|40|7.2|47.2|F |Soles"));
    // On a server each connection's scratch rows are its own session's: no table of the
    // data folder is shared for this PC to empty.
    if (Db::server().isSet()) return;
    QSqlQuery shared = Db::exec(db, "SELECT \"1\", \"5\" FROM main.impres2");
    ASSERT_TRUE(shared.next());
    EXPECT_EQ(shared.value(0).toString() + u'|' + shared.value(1).toString(), QStringLiteral("99|otro PC"));
    EXPECT_FALSE(shared.next());
}

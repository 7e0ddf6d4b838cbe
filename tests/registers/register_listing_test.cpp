// The registers' lists over a small shop: which documents each register lists for a date
// range and its filters, in which order, with which totals (both code sets, two
// currencies), the document kept beside each row; the special listings; and the
// searches of the sales, purchase and sales-line registers.
#include "data/db.h"
#include "registers/register_listing.h"
#include "support/installation_folder.h"

#include <QVariant>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace Registers;
using Documents::DocType;

namespace {

// The sales documents (doc_venta). March 2024 is the range most cases list.
struct Sale {
    const char* code;
    qint64 number;
    const char* fecha;
    double subtotal, igv, total;
    const char* moneda;
    const char* estado;
    const char* client;  // nullptr: NULL
    const char* seller;
    const char* guide;  // nro_guia, nullptr: NULL
    int contab;
    int idCliente;
};

// clang-format off
const Sale kSales[] = {
    {"FA", 1, "20240305", 100, 18, 118, "Soles", "Por Cancelar", "JUAN PEREZ", "JULIO", "001-5", 0, 1},
    {"F", 2, "20240310", 10, 1.8, 11.8, "Soles", "Cancelado", "ANA", "MARIA", nullptr, 0, 2},
    {"BO", 3, "20240229", 50, 9, 59, "Dolares", "Cancelado", "O'BRIEN", "JULIA", nullptr, 0, 0},
    {"B", 4, "20240301", 20, 3.6, 23.6, "Soles", "Cancelado", nullptr, "JUAN", nullptr, 0, 0},
    {"TI", 5, "20240331", 5, 0.9, 5.9, "Dolares", "Por Cancelar", "50% SAC", "PEDRO", nullptr, 0, 0},
    {"OP", 6, "20240315", 7, 0, 7, "Soles", "Cancelado", "ANA", "PEDRO", nullptr, 0, 0},
    {"G", 7, "20240320", 30, 5.4, 35.4, "Soles", "Anulado", "500 SAC", "PEDRO", nullptr, 1, 0},
    {"GR", 8, "20240321", 40, 7.2, 47.2, "Soles", "Emitido", "O'HARA", "PEDRO", nullptr, 0, 0},
    {"NP", 9, "20240322", 1, 0, 1, "Soles", "Emitido", "ANA", "PEDRO", nullptr, 0, 0},
    {"FA", 10, "20240401", 3, 0, 3, "Soles", "Por Cancelar", "ANA", "PEDRO", nullptr, 0, 0},
    {"XX", 11, "20240325", 2, 0, 2, "Soles", "Emitido", "ZETA", "PEDRO", nullptr, 0, 0},
    {"F", 12, "20240312", 1, 0.18, 1.18, "Soles", "Por Cancelar", "ANA", "MARIA", nullptr, 0, 0},
};

// Sales lines (det_doc_venta), id_detv 1.. in this order.
struct SaleLine {
    const char* code;
    qint64 number;
    const char* article;
    const char* articleCode;
    double quantity, price, amount;
    const char* book;
    const char* serial;  // nullptr: NULL
    int purchaseLine;    // detc: the purchase line the item came from (0: none)
};
const SaleLine kLines[] = {
    {"FA", 1, "ARROZ COSTEÑO", "A10", 2, 4, 8, "STK1", "SN-100", 1},     // 1
    {"FA", 1, "ACEITE", "B20", 1.5, 10, 15, "STK2", nullptr, 0},         // 2
    {"B", 4, "ARROZ", "A1", 3, 2.5, 7.5, "STK1", "SN-200", 2},           // 3
    {"NP", 9, "AZUCAR", "C3", 5, 1, 5, "STK1", nullptr, 0},              // 4
    {"TI", 5, "50% DSCTO", "P5", 1, 1, 1, "STK1", nullptr, 0},           // 5
    {"FA", 10, "ARROZ", "A1", 1, 2.5, 2.5, "STK1", "SN-300", 0},         // 6 (April)
    {"XX", 11, "D'ONOFRIO", "D4", 1, 2, 2, "STK1", nullptr, 0},          // 7
    {"G", 7, "CLAVO", "E5", 4, 1, 4, "STK2", nullptr, 0},                // 8 (annulled)
    {"G", 7, "TORNILLO", "E6", 2, 1, 2, "STK1", nullptr, 0},             // 9 (annulled)
};

// Purchases (doc_compra).
struct Purchase {
    qint64 number;
    const char* fecha;
    double subtotal, igv, total;
    const char* moneda;
    const char* code;
    const char* book;
    qint64 guide;
};
const Purchase kPurchases[] = {
    {1, "20240305", 100, 18, 118, "Soles", "F", "STK1", 120},
    {2, "20240301", 50, 9, 59, "Dolares", "G", "STK2", 120},
    {3, "20240331", 10, 1.8, 11.8, "Soles", "G", "STK1", 7},
    {4, "20240401", 4, 0, 4, "Soles", "F", "STK1", 8},
    {5, "20230101", 5, 0, 5, "Soles", "F", "STK1", 9},
    {6, "20240315", 1, 0, 1, "Soles", "F", "STK1", 121},
    {7, "20240102", 2, 0, 2, "Soles", "F", "STK1", 10},
};
// clang-format on

QVariant orNull(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant(QMetaType(QMetaType::QString));
}

// The window whose tag a header of that code keeps (`ventana`), as the windows store it:
// the sales windows' two-letter codes, the order window's one-letter ones, the production
// order, the order note's guide, the warehouse guide; none for a code no window stores.
QVariant windowTag(const char* code)
{
    const QString c = QString::fromLatin1(code);
    for (const auto& [codes, tag] : {std::pair{QStringList{"FA", "BO", "NP"}, "frm_busq_venta"},
                                     std::pair{QStringList{"F", "B"}, "frm_busq_orden"},
                                     std::pair{QStringList{"OP"}, "frm_PRODUC"},
                                     std::pair{QStringList{"G"}, "frm_busq_guia"},
                                     std::pair{QStringList{"GR"}, "frm_GR_ALMACEN"}})
        if (codes.contains(c)) return QString::fromLatin1(tag);
    return orNull(nullptr);
}

Filter march()
{
    Filter f;
    f.desde = QStringLiteral("01/03/2024");
    f.hasta = QStringLiteral("31/03/2024");
    return f;
}

// The document numbers of the rows, in order (read from the cells, so rows without a
// document count too).
std::vector<qint64> numbers(const Listing& l)
{
    std::vector<qint64> out;
    const int c = l.columnOf(QStringLiteral("nro_doc"));
    for (int r = 0; r < l.rowCount(); ++r) out.push_back(l.cell(r, c).toLongLong());
    return out;
}
std::vector<qint64> sorted(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v;
}
std::vector<qint64> lineIds(const Listing& l, const QString& column)
{
    std::vector<qint64> out;
    const int c = l.columnOf(column);
    for (int r = 0; r < l.rowCount(); ++r) out.push_back(l.cell(r, c).toLongLong());
    return out;
}

std::vector<TotalBox> three(const char* sub, const char* igv, const char* total)
{
    return {{QStringLiteral("Lsub"), QString::fromUtf8(sub)},
            {QStringLiteral("Ligv"), QString::fromUtf8(igv)},
            {QStringLiteral("Ltot"), QString::fromUtf8(total)}};
}

}  // namespace

class RegisterListingTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        Db::exec(db, QStringLiteral("INSERT INTO clientes (id_cliente, nombre) VALUES (1, 'BETA SAC'), (2, 'ALFA')"));
        for (const Sale& s : kSales)
            Db::exec(db,
                     QStringLiteral("INSERT INTO doc_venta (tipo_doc, nro_doc, fecha_num, fecha_tex, subtotal, igv, "
                                    "total, moneda, estado, nombre_cliente, vendedor, nro_guia, contab, id_cliente, "
                                    "ventana) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(s.code), s.number, QString::fromUtf8(s.fecha), QString::fromUtf8(s.fecha),
                      s.subtotal, s.igv, s.total, QString::fromUtf8(s.moneda), QString::fromUtf8(s.estado),
                      orNull(s.client), QString::fromUtf8(s.seller), orNull(s.guide), s.contab,
                      s.idCliente ? QVariant(s.idCliente) : QVariant(), windowTag(s.code)});
        for (const SaleLine& l : kLines)
            Db::exec(db,
                     QStringLiteral("INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, id_articulo, cantidad, "
                                    "precio_unit, importe, STK, serie, detc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(l.code), l.number, QString::fromUtf8(l.article),
                      QString::fromUtf8(l.articleCode), l.quantity, l.price, l.amount, QString::fromUtf8(l.book),
                      orNull(l.serial), l.purchaseLine ? QVariant(QString::number(l.purchaseLine)) : QVariant()});
        for (const Purchase& p : kPurchases)
            Db::exec(
                db,
                QStringLiteral("INSERT INTO doc_compra (id_compra, nro_doc, fecha_num, subtotal, igv, total, "
                               "moneda, tipo_doc, stk, nro_guia, estado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {p.number, p.number, QString::fromUtf8(p.fecha), p.subtotal, p.igv, p.total,
                 QString::fromUtf8(p.moneda), QString::fromUtf8(p.code), QString::fromUtf8(p.book), p.guide,
                 QStringLiteral("Emitido")});
        // Purchase lines 1 and 2: the items sold on sale lines 1 and 3.
        Db::exec(db, QStringLiteral("INSERT INTO det_doc_compra (id_detc, id_compra, nro_doc, articulo, serie, STK) "
                                    "VALUES (1, 1, 1, 'ARROZ COSTEÑO', 'SN-100', 'STK1'), "
                                    "(2, 3, 3, 'ARROZ', 'SN-200', 'STK1')"));
        // Remission guides of the guide window (doc_gr).
        Db::exec(db,
                 QStringLiteral("INSERT INTO doc_gr (tipo_doc, nro_guia, fecha_num, vendedor, nombre_cliente, total, "
                                "moneda) VALUES ('GR', 100, '20240305', 'JULIO', 'JUAN PEREZ', 10, 'Soles'), "
                                "('GR', 101, '20240401', 'PEDRO', 'ANA', 5, 'Soles'), "
                                "('G', 102, '20240310', 'JUAN', 'O''BRIEN', 7, 'Soles')"));
    }
    void TearDown() override
    {
        db = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    QSqlDatabase db;
};

// The sales registers' listing: the option, the seller and client prefixes (a quote, a
// "%" and a "*" typed in a box), the date edges; the totals count an invoice, a receipt
// and a ticket whatever code set stores it, and keep soles and dollars apart.
TEST_F(RegisterListingTest, SalesListingsByOptionPrefixesAndDates)
{
    struct Case {
        const char* name;
        ListKind kind;
        SalesOption option;
        const char* seller;
        const char* client;
        const char* desde;
        const char* hasta;
        std::vector<qint64> rows;  // in the listing's order
        std::vector<TotalBox> boxes;
    };
    const std::vector<Case> cases{
        {"todos: every type but production orders, newest first",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {5, 11, 9, 8, 7, 12, 2, 1, 4},
         three("S/. 131.00  US$ 5.00", "S/. 23.58  US$ 0.90", "S/. 154.58  US$ 5.90")},
        {"solo facturas: FA and F alike",
         ListKind::frmcontrol2,
         SalesOption::SoloFacturas,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {12, 2, 1},
         three("111.00", "19.98", "130.98")},
        {"facturas por cancelar",
         ListKind::frmcontrol2,
         SalesOption::FacturasPorCancelar,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {12, 1},
         three("101.00", "18.18", "119.18")},
        {"cancelados list a production order but do not count it",
         ListKind::frmcontrol2,
         SalesOption::Cancelados,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {6, 2, 4},
         three("30.00", "5.40", "35.40")},
        {"boletas of frm_repventas1",
         ListKind::frm_repventas1,
         SalesOption::Boletas,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {4},
         three("20.00", "3.60", "23.60")},
        {"seller prefix",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "ju",
         "",
         "01/03/2024",
         "31/03/2024",
         {1, 4},
         three("120.00", "21.60", "141.60")},
        {"client prefix with a quote; a guide is not counted",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "O'",
         "01/03/2024",
         "31/03/2024",
         {8},
         three("0.00", "0.00", "0.00")},
        {"a percent sign typed is itself",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "50%",
         "01/03/2024",
         "31/03/2024",
         {5},
         three("US$ 5.00", "US$ 0.90", "US$ 5.90")},
        {"a star typed matches every name, a NULL name none",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "*",
         "01/03/2024",
         "31/03/2024",
         {5, 11, 9, 8, 7, 12, 2, 1},
         three("S/. 111.00  US$ 5.00", "S/. 19.98  US$ 0.90", "S/. 130.98  US$ 5.90")},
        {"seller and client together",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "JU",
         "JUAN",
         "01/03/2024",
         "31/03/2024",
         {1},
         three("100.00", "18.00", "118.00")},
        {"the start day is listed",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "",
         "01/03/2024",
         "01/03/2024",
         {4},
         three("20.00", "3.60", "23.60")},
        {"the end day is listed",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "",
         "31/03/2024",
         "31/03/2024",
         {5},
         three("US$ 5.00", "US$ 0.90", "US$ 5.90")},
        {"one day, a day out on each side",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "",
         "29/02/2024",
         "29/02/2024",
         {3},
         three("US$ 50.00", "US$ 9.00", "US$ 59.00")},
        {"start after end: empty, zero totals",
         ListKind::frmcontrol2,
         SalesOption::Todos,
         "",
         "",
         "10/03/2024",
         "01/03/2024",
         {},
         three("0.00", "0.00", "0.00")},
        {"days and months of one digit",
         ListKind::frmcontrol2,
         SalesOption::SoloFacturas,
         "",
         "",
         "1/3/2024",
         "31/3/2024",
         {12, 2, 1},
         three("111.00", "19.98", "130.98")},
        {"frmcontrol2a: all columns by number, options ignored",
         ListKind::frmcontrol2a,
         SalesOption::SoloFacturas,
         "ZZ",
         "ZZ",
         "01/03/2024",
         "31/03/2024",
         {1, 2, 4, 5, 6, 7, 8, 9, 11, 12},
         three("S/. 131.00  US$ 5.00", "S/. 23.58  US$ 0.90", "S/. 154.58  US$ 5.90")},
        {"frmcontrol: one total",
         ListKind::frmcontrol,
         SalesOption::Todos,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {1, 2, 4, 5, 6, 7, 8, 9, 11, 12},
         {{QStringLiteral("Label1"), QStringLiteral("S/. 154.58  US$ 5.90")}}},
        {"frmcontrolORD: guides of either code, every row counted",
         ListKind::frmcontrolORD,
         SalesOption::Todos,
         "",
         "",
         "01/03/2024",
         "31/03/2024",
         {7, 8},
         three("70.00", "12.60", "82.60")},
        {"frmcontrolORD: client prefix",
         ListKind::frmcontrolORD,
         SalesOption::Todos,
         "",
         "o'",
         "01/03/2024",
         "31/03/2024",
         {8},
         three("40.00", "7.20", "47.20")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f;
        f.desde = QString::fromUtf8(c.desde);
        f.hasta = QString::fromUtf8(c.hasta);
        f.option = c.option;
        f.vendedor = QString::fromUtf8(c.seller);
        f.cliente = QString::fromUtf8(c.client);
        const ListResult r = list(db, c.kind, f);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(numbers(r.listing), c.rows);
        EXPECT_EQ(r.listing.boxes, c.boxes);
        EXPECT_EQ(r.listing.totals.listed, int(c.rows.size()));
        EXPECT_EQ(r.listing.cells.size(), size_t(r.listing.columnCount()) * c.rows.size());
    }
}

// The sales list's 22 columns in their order; each row keeps its document, read by name:
// a code that is no document type keeps none; a NULL client is an empty cell and the list
// goes on past it.
TEST_F(RegisterListingTest, RowsKeepTheirDocumentAndNullsAreEmptyCells)
{
    const ListResult r = list(db, ListKind::frmcontrol2, march());
    ASSERT_TRUE(r.ok);
    const Listing& l = r.listing;
    ASSERT_EQ(l.columnCount(), 22);
    EXPECT_EQ(l.fields.mid(0, 7).join(u','), QStringLiteral("fecha_tex,tipo_doc,nro_doc,nro_guia,subtotal,igv,total"));
    EXPECT_EQ(l.fields[21], QStringLiteral("tipo"));
    ASSERT_EQ(numbers(l), (std::vector<qint64>{5, 11, 9, 8, 7, 12, 2, 1, 4}));

    // 11 is stored as "XX": listed, but no document to act on.
    EXPECT_EQ(l.cell(1, 1), QStringLiteral("XX"));
    EXPECT_FALSE(l.docs[1].has_value());
    // 12 under the one-letter code, 1 under the two-letter one: both invoices.
    ASSERT_TRUE(l.docs[5] && l.docs[7]);
    EXPECT_EQ(l.docs[5]->code, QStringLiteral("F"));
    EXPECT_EQ(l.docs[5]->type, DocType::Factura);
    EXPECT_EQ(l.docs[5]->number, 12);
    EXPECT_EQ(l.docs[5]->table, DocTable::Sales);
    EXPECT_EQ(l.docs[7]->code, QStringLiteral("FA"));
    EXPECT_EQ(l.docs[7]->type, DocType::Factura);
    EXPECT_EQ(l.docs[7]->lineId, 0);
    // 4 has no client name: an empty cell, and it is listed (the last row).
    EXPECT_EQ(l.cell(8, l.columnOf(QStringLiteral("nombre_cliente"))), QString());
    EXPECT_EQ(l.docs[8]->type, DocType::Boleta);
    EXPECT_EQ(l.row(7).value(3), QStringLiteral("001-5"));
    EXPECT_TRUE(l.widths.empty());

    EXPECT_TRUE(unknownTypeMessage(QStringLiteral("XX")).contains(QStringLiteral("\"XX\"")));
}

// A date box that holds no date lists nothing and says which box, in Spanish.
TEST_F(RegisterListingTest, AnUnreadableDateIsRefused)
{
    struct Case {
        const char* desde;
        const char* hasta;
        const char* message;
    };
    const std::vector<Case> cases{
        {"31/02/2024", "31/03/2024", "La fecha inicial \"31/02/2024\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"01/03/2024", "", "La fecha final \"\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"ayer", "31/03/2024", "La fecha inicial \"ayer\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"1/3/24", "31/03/2024", "La fecha inicial \"1/3/24\" no es una fecha. Escríbala como dd/mm/aaaa."},
        {"01/03/2024", "5/3/205", "La fecha final \"5/3/205\" no es una fecha. Escríbala como dd/mm/aaaa."},
    };
    for (const Case& c : cases)
        for (ListKind kind : {ListKind::frmcontrol2, ListKind::frmcontrol_compra, ListKind::frmcontrol3}) {
            SCOPED_TRACE(c.desde);
            Filter f;
            f.desde = QString::fromUtf8(c.desde);
            f.hasta = QString::fromUtf8(c.hasta);
            const ListResult r = list(db, kind, f);
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.message)});
            EXPECT_EQ(r.listing.rowCount(), 0);
        }
    Filter f = march();
    f.hasta = QStringLiteral("xx");
    EXPECT_FALSE(pendingInvoices(db, f).ok);
    EXPECT_FALSE(annulledLines(db, ListKind::frmcontrol3, f).ok);
}

// The guide register lists the guides of doc_gr within the date range (fecha_num), with
// its seller and client prefixes; its rows are doc_gr guides; no totals.
TEST_F(RegisterListingTest, GuideRegisterListsDocGrGuidesOfTheRange)
{
    struct Case {
        const char* seller;
        const char* client;
        std::vector<qint64> guides;
    };
    const std::vector<Case> cases{
        {"", "", {100, 102}},
        {"JU", "", {100, 102}},
        {"", "O'", {102}},
        {"JU", "JUAN", {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        Filter f = march();
        f.vendedor = QString::fromUtf8(c.seller);
        f.cliente = QString::fromUtf8(c.client);
        const ListResult r = list(db, ListKind::frmcontrol2gr, f);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(sorted(numbers(r.listing)), c.guides);
        EXPECT_TRUE(r.listing.boxes.empty());
        for (const auto& d : r.listing.docs) {
            ASSERT_TRUE(d);
            EXPECT_EQ(d->table, DocTable::RemissionGuide);
            EXPECT_EQ(d->type, DocType::Guia);
        }
    }
}

// The purchase register: the stock book and the order by number only with two stock
// books; every row counted, soles and dollars apart; the count in Label8.
TEST_F(RegisterListingTest, PurchaseRegisterListing)
{
    struct Case {
        const char* name;
        int modo;
        const char* book;
        bool byNumber;
        std::vector<qint64> rows;
        std::vector<TotalBox> boxes;
    };
    auto withCount = [](std::vector<TotalBox> b, const char* count) {
        b.push_back({QStringLiteral("Label8"), QString::fromUtf8(count)});
        return b;
    };
    const std::vector<Case> cases{
        {"basic: every book by date",
         0,
         "STK1",
         true,
         {2, 1, 6, 3},
         withCount(three("S/. 111.00  US$ 50.00", "S/. 19.80  US$ 9.00", "S/. 130.80  US$ 59.00"), "4")},
        {"serial mode: the box is not looked at",
         1,
         "STK2",
         true,
         {2, 1, 6, 3},
         withCount(three("S/. 111.00  US$ 50.00", "S/. 19.80  US$ 9.00", "S/. 130.80  US$ 59.00"), "4")},
        {"two books, by number", 2, "STK1", true, {1, 3, 6}, withCount(three("111.00", "19.80", "130.80"), "3")},
        {"two books, by date", 2, "STK1", false, {1, 6, 3}, withCount(three("111.00", "19.80", "130.80"), "3")},
        {"two books, the second", 2, "STK2", false, {2}, withCount(three("US$ 50.00", "US$ 9.00", "US$ 59.00"), "1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f = march();
        f.modoInventario = c.modo;
        f.stockBook = QString::fromUtf8(c.book);
        f.orderByNumber = c.byNumber;
        const ListResult r = list(db, ListKind::frmcontrol_compra, f);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(numbers(r.listing), c.rows);
        EXPECT_EQ(r.listing.boxes, c.boxes);
        for (const auto& d : r.listing.docs) {
            ASSERT_TRUE(d);
            EXPECT_EQ(d->table, DocTable::Purchase);
            EXPECT_FALSE(d->type.has_value());
        }
    }
    const ListResult r = list(db, ListKind::frmcontrol_compra, march());
    EXPECT_EQ(r.listing.docs[1]->code, QStringLiteral("F"));
    EXPECT_EQ(r.listing.docs[1]->number, 1);
}

// The sales-line registers: the range, the stock book prefix, the hotel's live lines and
// order; "Total (cant):" adds the quantities of invoice, receipt and ticket lines.
TEST_F(RegisterListingTest, SalesLineListing)
{
    struct Case {
        const char* name;
        ListKind kind;
        int tipo;
        int modo;
        const char* book;
        bool ordered;               // whether the order is fixed
        std::vector<qint64> lines;  // id_detv
        const char* quantity;
    };
    const std::vector<Case> cases{
        {"business: every line of the range", ListKind::frmcontrol3, 1, 0, "", false, {1, 2, 3, 4, 5, 7, 8, 9}, "7.5"},
        {"second line view", ListKind::frm_repdetventas1, 1, 0, "", false, {1, 2, 3, 4, 5, 7, 8, 9}, "7.5"},
        {"stock book prefix", ListKind::frmcontrol3, 1, 0, "STK2", false, {2, 8}, "1.5"},
        {"hotel: live lines by line id", ListKind::frmcontrol3, 0, 0, "", true, {1, 2, 3, 4, 5, 7}, "7.5"},
        {"hotel with two books: by number", ListKind::frmcontrol3, 0, 2, "STK1", true, {1, 3, 5, 4, 7}, "6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f = march();
        f.tipoInstalacion = c.tipo;
        f.modoInventario = c.modo;
        f.stockBook = QString::fromUtf8(c.book);
        const ListResult r = list(db, c.kind, f);
        ASSERT_TRUE(r.ok);
        const std::vector<qint64> ids = lineIds(r.listing, QStringLiteral("id_detv"));
        EXPECT_EQ(c.ordered ? ids : sorted(ids), c.lines);
        EXPECT_EQ(r.listing.boxes, three("0", "0", c.quantity));
        EXPECT_EQ(r.listing.widths, (std::vector<ColumnWidth>{{0, 600}, {3, 2000}, {4, 1000}, {5, 1000}}));
        EXPECT_EQ(r.listing.columnCount(), 17);
        for (int row = 0; row < r.listing.rowCount(); ++row) {
            const auto& d = r.listing.docs[row];
            if (r.listing.cell(row, 0) == QLatin1String("XX")) {
                EXPECT_FALSE(d);
                continue;
            }
            ASSERT_TRUE(d);
            EXPECT_EQ(d->lineId, ids[row]);
            EXPECT_EQ(d->number, r.listing.cell(row, 1).toLongLong());
        }
    }
}

// frmcontrol1 lists every sales document, whatever its date, and no totals; its hidden
// buttons list the clients starting with B and the documents strictly between two dates
// read with their four-digit years.
TEST_F(RegisterListingTest, EarliestRegisterAndItsHiddenButtons)
{
    const ListResult all = list(db, ListKind::frmcontrol1, Filter{});
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(all.listing.rowCount(), 12);
    EXPECT_TRUE(all.listing.boxes.empty());

    const ListResult b = clientsStartingWithB(db);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(numbers(b.listing), std::vector<qint64>{1});

    const ListResult between = strictlyBetween(db, QStringLiteral("05/03/2024"), QStringLiteral("31/03/2024"));
    ASSERT_TRUE(between.ok);
    EXPECT_EQ(sorted(numbers(between.listing)), (std::vector<qint64>{2, 6, 7, 8, 9, 11, 12}));
    // 1929 and 2100 stay themselves (through two digits they would become 2029 and 2000).
    const ListResult wide = strictlyBetween(db, QStringLiteral("01/01/1929"), QStringLiteral("01/01/2100"));
    EXPECT_EQ(wide.listing.rowCount(), 12);
    const ListResult bad = strictlyBetween(db, QStringLiteral("32/01/2024"), QStringLiteral("01/01/2100"));
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.messages,
              QStringList{QStringLiteral("La fecha inicial \"32/01/2024\" no es una fecha. Escríbala como dd/mm/aaaa.")});
}

// The special listings: the pending invoices (either code) with totals, the annulled
// lines by stock book and order, the last five purchases by number with their count.
TEST_F(RegisterListingTest, SpecialListings)
{
    const ListResult pending = pendingInvoices(db, march());
    ASSERT_TRUE(pending.ok);
    EXPECT_EQ(numbers(pending.listing), (std::vector<qint64>{1, 12}));
    EXPECT_EQ(pending.listing.boxes, three("101.00", "18.18", "119.18"));
    Filter oneDay;
    oneDay.desde = oneDay.hasta = QStringLiteral("10/03/2024");
    const ListResult none = pendingInvoices(db, oneDay);
    EXPECT_EQ(none.listing.rowCount(), 0);
    EXPECT_EQ(none.listing.boxes, three("0.00", "0.00", "0.00"));

    struct Annulled {
        const char* book;
        int modo;
        std::vector<qint64> lines;
    };
    for (const Annulled& c : std::vector<Annulled>{{"", 0, {8, 9}}, {"STK2", 0, {8}}, {"STK1", 2, {9}}}) {
        SCOPED_TRACE(c.book);
        Filter f = march();
        f.stockBook = QString::fromUtf8(c.book);
        f.modoInventario = c.modo;
        const ListResult r = annulledLines(db, ListKind::frmcontrol3, f);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(lineIds(r.listing, QStringLiteral("id_detc")), c.lines);
        EXPECT_TRUE(r.listing.boxes.empty());
        EXPECT_EQ(r.listing.widths, (std::vector<ColumnWidth>{{0, 600}, {3, 2000}, {4, 1200}}));
        for (int row = 0; row < r.listing.rowCount(); ++row) EXPECT_EQ(r.listing.docs[row]->lineId, c.lines[row]);
    }

    const ListResult last = lastPurchases(db);
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(numbers(last.listing), (std::vector<qint64>{3, 4, 5, 6, 7}));
    std::vector<TotalBox> boxes = three("22.00", "1.80", "23.80");
    boxes.push_back({QStringLiteral("Label8"), QStringLiteral("5")});
    EXPECT_EQ(last.listing.boxes, boxes);
}

// The searches of the sales and purchase registers: typed text and numbers bound, the
// guide number exactly as typed, "ver todos" with its options and prefixes over every
// date; no total box is written.
TEST_F(RegisterListingTest, SalesAndPurchaseSearches)
{
    struct Case {
        const char* name;
        std::function<ListResult()> run;
        std::vector<qint64> rows;
    };
    auto filter = [](SalesOption o, const char* seller) {
        Filter f;
        f.option = o;
        f.vendedor = QString::fromUtf8(seller);
        return f;
    };
    const std::vector<Case> cases{
        {"internal number read from its leading digits",
         [&] { return byInternalNumber(db, ListKind::frmcontrol2, QStringLiteral(" 12abc")); },
         {12}},
        {"no number searches 0",
         [&] { return byInternalNumber(db, ListKind::frmcontrolORD, QStringLiteral("abc")); },
         {}},
        {"guide number as typed",
         [&] { return byGuideNumber(db, ListKind::frmcontrol2gr, QStringLiteral("001-5")); },
         {1}},
        {"a leading blank is kept",
         [&] { return byGuideNumber(db, ListKind::frmcontrol2, QStringLiteral(" 001-5")); },
         {}},
        {"a quote is plain text",
         [&] { return byGuideNumber(db, ListKind::frmcontrol2, QStringLiteral("1' OR '1'='1")); },
         {}},
        {"ver todos, todos",
         [&] { return allDates(db, ListKind::frmcontrol2, Filter{}); },
         {3, 4, 1, 2, 12, 6, 7, 8, 9, 11, 5, 10}},
        {"ver todos, solo facturas",
         [&] { return allDates(db, ListKind::frm_repventas1, filter(SalesOption::SoloFacturas, "")); },
         {1, 2, 12, 10}},
        {"ver todos, por cancelar and seller",
         [&] { return allDates(db, ListKind::frmcontrol2, filter(SalesOption::FacturasPorCancelar, "JU")); },
         {1}},
        {"ver todos, cancelados",
         [&] { return allDates(db, ListKind::frmcontrol2gr, filter(SalesOption::Cancelados, "")); },
         {3, 4, 2, 6}},
        {"ver todos of the order notes ignores options",
         [&] { return allDates(db, ListKind::frmcontrolORD, filter(SalesOption::SoloFacturas, "MAR")); },
         {2, 12}},
        {"supplier invoice 120",
         [&] { return bySupplierDocument(db, QStringLiteral("F"), QStringLiteral("120")); },
         {1}},
        {"supplier guide 120", [&] { return bySupplierDocument(db, QStringLiteral("G"), QStringLiteral("120")); }, {2}},
        {"purchase internal number",
         [&] { return byInternalNumber(db, ListKind::frmcontrol_compra, QStringLiteral("6")); },
         {6}},
        {"ver todos of the purchases",
         [&] { return allDates(db, ListKind::frmcontrol_compra, march()); },
         {5, 7, 2, 1, 6, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ListResult r = c.run();
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        EXPECT_EQ(numbers(r.listing), c.rows);
        EXPECT_TRUE(r.listing.boxes.empty());
    }
    // A search the register does not have is refused.
    EXPECT_FALSE(byInternalNumber(db, ListKind::frmcontrol3, QStringLiteral("1")).ok);
    EXPECT_FALSE(allDates(db, ListKind::frmcontrol, Filter{}).ok);
    // The sales registers' searches list sales documents, the purchase register's purchases.
    EXPECT_EQ(byGuideNumber(db, ListKind::frmcontrol2gr, QStringLiteral("001-5")).listing.docs[0]->table,
              DocTable::Sales);
}

// The sales-line searches: serial prefix, article and code anywhere, client prefix, the
// document's number, the stock book; the purchase a sold item came from and the purchases
// of a serial number.
TEST_F(RegisterListingTest, SalesLineSearches)
{
    struct Case {
        const char* name;
        ListKind kind;
        LineSearch by;
        const char* typed;
        const char* book;
        std::vector<qint64> lines;  // sale line ids, in order when ordered
        bool ordered;
    };
    const std::vector<Case> cases{
        {"serial prefix", ListKind::frmcontrol3, LineSearch::Serial, "SN", "", {1, 3, 6}, false},
        {"serial longer prefix", ListKind::frmcontrol3, LineSearch::Serial, "sn-1", "", {1}, false},
        {"empty serial: every line with one", ListKind::frmcontrol3, LineSearch::Serial, "", "", {1, 3, 6}, false},
        {"article anywhere, by date", ListKind::frmcontrol3, LineSearch::Article, "rroz", "", {3, 1, 6}, true},
        {"article with a quote", ListKind::frmcontrol3, LineSearch::Article, "'ON", "", {7}, true},
        {"article with a percent sign", ListKind::frm_repdetventas1, LineSearch::Article, "50%", "", {5}, true},
        {"code anywhere, both books, by date", ListKind::frmcontrol3, LineSearch::Code, "1", "", {3, 1, 6}, true},
        {"code and book", ListKind::frmcontrol3, LineSearch::Code, "", "STK2", {2, 8}, false},
        {"client prefix", ListKind::frmcontrol3, LineSearch::Client, "juan", "", {1, 2}, false},
        {"client prefix within the range (second view)",
         ListKind::frm_repdetventas1,
         LineSearch::Client,
         "ANA",
         "",
         {4},
         false},
        {"document number", ListKind::frmcontrol3, LineSearch::InternalNumber, "4", "", {3}, false},
        {"listar todo: live lines of STK1 by date and code",
         ListKind::frmcontrol3,
         LineSearch::ListAll,
         "",
         "",
         {3, 1, 4, 7, 5, 6},
         true},
        {"por stock", ListKind::frmcontrol3, LineSearch::ByStock, "", "STK2", {2, 8}, false},
        {"serial of the second purchase", ListKind::frmcontrol3, LineSearch::Serial, "SN-2", "", {3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filter f = march();
        f.stockBook = QString::fromUtf8(c.book);
        const ListResult r = lineSearch(db, c.kind, c.by, QString::fromUtf8(c.typed), f);
        ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
        std::vector<qint64> ids;
        for (const auto& d : r.listing.docs) ids.push_back(d ? d->lineId : -1);
        const std::vector<qint64> cells =
            lineIds(r.listing, r.listing.columnOf(QStringLiteral("id_detv")) >= 0 ? QStringLiteral("id_detv")
                                                                                  : QStringLiteral("id_detc"));
        for (size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] >= 0) {
                EXPECT_EQ(ids[i], cells[i]);
            }
        }
        EXPECT_EQ(c.ordered ? cells : sorted(cells), c.lines);
    }

    // Texts come back as stored, accents included.
    const ListResult accent = lineSearch(db, ListKind::frmcontrol3, LineSearch::Serial, QStringLiteral("SN-1"), march());
    ASSERT_EQ(accent.listing.rowCount(), 1);
    EXPECT_EQ(accent.listing.cell(0, accent.listing.columnOf(QStringLiteral("articulo"))),
              QStringLiteral("ARROZ COSTEÑO"));

    // A one-book installation saves its lines without a book: an empty book box still finds
    // them, a book typed does not.
    Db::exec(db, QStringLiteral("UPDATE det_doc_venta SET STK = NULL WHERE id_detv = 3"));
    for (const auto& [book, expected] : std::vector<std::pair<const char*, std::vector<qint64>>>{
             {"", {3, 1, 6}}, {"STK1", {1, 6}}}) {
        SCOPED_TRACE(book);
        Filter f = march();
        f.stockBook = QString::fromUtf8(book);
        const ListResult r = lineSearch(db, ListKind::frmcontrol3, LineSearch::Code, QStringLiteral("1"), f);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(lineIds(r.listing, QStringLiteral("id_detc")), expected);
    }
    Db::exec(db, QStringLiteral("UPDATE det_doc_venta SET STK = 'STK1' WHERE id_detv = 3"));

    // The guide search of the line registers: guide numbers that begin with the text.
    const ListResult guide = byGuideNumber(db, ListKind::frmcontrol3, QStringLiteral("001"), march());
    EXPECT_EQ(sorted(lineIds(guide.listing, QStringLiteral("id_detc"))), (std::vector<qint64>{1, 2}));
    // The count of the document-number search.
    const ListResult byNumber = lineSearch(db, ListKind::frmcontrol3, LineSearch::InternalNumber, QStringLiteral("1"));
    EXPECT_EQ(byNumber.listing.boxes, (std::vector<TotalBox>{{QStringLiteral("Label9"), QStringLiteral("2")}}));
    // The widths after "Artículo" and "Codigo".
    EXPECT_EQ(lineSearch(db, ListKind::frmcontrol3, LineSearch::Article, QStringLiteral("x")).listing.widths,
              (std::vector<ColumnWidth>{{0, 600}, {4, 3000}, {5, 1200}}));

    // "ver su compra": the purchase line of the item sold on the listed row.
    const ListResult serial = lineSearch(db, ListKind::frmcontrol3, LineSearch::Serial, QStringLiteral("SN-2"));
    ASSERT_EQ(serial.listing.rowCount(), 1);
    const ListResult bought = purchaseOfSoldLine(db, serial.listing, 0);
    ASSERT_TRUE(bought.ok);
    ASSERT_EQ(bought.listing.rowCount(), 1);
    EXPECT_EQ(bought.listing.cell(0, bought.listing.columnOf(QStringLiteral("serie"))), QStringLiteral("SN-200"));
    EXPECT_EQ(bought.listing.docs[0]->table, DocTable::Purchase);
    EXPECT_EQ(bought.listing.docs[0]->number, 3);
    EXPECT_FALSE(purchaseOfSoldLine(db, serial.listing, 1).ok);
    const ListResult listed = list(db, ListKind::frmcontrol3, march());
    EXPECT_FALSE(purchaseOfSoldLine(db, listed.listing, 0).ok);  // the line list does not carry it

    // "ver donde lo compre": the purchase lines whose serial begins with the text.
    EXPECT_EQ(numbers(purchasesOfSerial(db, QStringLiteral("SN-1")).listing), std::vector<qint64>{1});
    EXPECT_EQ(sorted(numbers(purchasesOfSerial(db, QString()).listing)), (std::vector<qint64>{1, 3}));
}

TEST(RegisterAmounts, AsTheTotalBoxesShowThem)
{
    struct Case {
        CurrencySums sums;
        const char* text;
    };
    const std::vector<Case> cases{
        {{0, 0}, "0.00"},
        {{15000, 0}, "150.00"},
        {{1250, 0}, "12.50"},
        {{-305, 0}, "-3.05"},
        {{1, 0}, "0.01"},
        {{0, 590}, "US$ 5.90"},
        {{10000, 5000}, "S/. 100.00  US$ 50.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(sumsText(c.sums), QString::fromUtf8(c.text));
}

// A listing keeps numbers as values and texts as their characters: each reads back as the
// grid shows it, a NULL empty and apart from an empty text, a repeated text once, a text
// longer than a block of characters whole.
TEST(RegisterCells, ReadBackAsTheGridShowsThem)
{
    const QString longText(40000, QChar(u'Ñ'));
    Cells cells;
    cells.appendNumber(100000);
    cells.appendNumber(0.1 + 0.2);
    cells.appendNumber(121.54);
    cells.appendNumber(-3.05);
    cells.appendNull();
    cells.appendText(5, QStringLiteral(""));
    cells.appendText(6, QStringLiteral("Soles"));
    cells.appendText(6, QStringLiteral("Dolares"));
    cells.appendText(6, QStringLiteral("Soles"));
    cells.appendText(7, longText);
    cells.appendText(6, QStringLiteral("CAÑETE"));
    ASSERT_EQ(cells.size(), 11u);
    const QStringList expected{QStringLiteral("100000"),
                               QStringLiteral("0.3"),
                               QStringLiteral("121.54"),
                               QStringLiteral("-3.05"),
                               QString(),
                               QStringLiteral(""),
                               QStringLiteral("Soles"),
                               QStringLiteral("Dolares"),
                               QStringLiteral("Soles"),
                               longText,
                               QStringLiteral("CAÑETE")};
    for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(cells.text(size_t(i)), expected[i]) << i;
    EXPECT_TRUE(cells.text(4).isNull());
    EXPECT_FALSE(cells.text(5).isNull());
}

// Two cells are known to hold the same value when they are the same number, both NULL, or
// one text kept once for both; an equal text kept apart, a NULL beside an empty text or a
// zero, and a number beside its text are not known to be equal.
TEST(RegisterCells, KnowWhichCellsHoldTheSameValue)
{
    Cells cells;
    cells.appendText(0, QStringLiteral("Soles"));    // 0
    cells.appendText(0, QStringLiteral("Soles"));    // 1: kept once with 0
    cells.appendNumber(12.5);                        // 2
    cells.appendNumber(12.5);                        // 3
    cells.appendNumber(-12.5);                       // 4
    cells.appendNull();                              // 5
    cells.appendNull();                              // 6
    cells.appendText(0, QStringLiteral(""));         // 7
    cells.appendNumber(0);                           // 8
    cells.appendText(1, QStringLiteral("Soles"));    // 9: another column keeps its own
    cells.appendText(0, QStringLiteral("12.5"));     // 10
    for (const char* t : {"a", "b", "c", "d", "e"}) cells.appendText(0, QString::fromLatin1(t));
    cells.appendText(0, QStringLiteral("Soles"));    // 16: kept again after five others
    struct Case {
        size_t a, b;
        bool kept;
    };
    const Case cases[] = {{0, 1, true},   {2, 3, true},  {2, 4, false}, {5, 6, true},   {5, 7, false},
                          {5, 8, false},  {7, 8, false}, {0, 9, false}, {2, 10, false}, {0, 16, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(cells.kept(c.a, c.b), c.kept) << c.a << " " << c.b;
        if (c.kept) {
            EXPECT_EQ(cells.text(c.a), cells.text(c.b));
        }
    }
}

// A header click orders the rows by a column, numbers by value and texts as texts, and
// each row keeps its own document (a row without one stays without one).
TEST_F(RegisterListingTest, SortingMovesEachRowWithItsDocument)
{
    struct Case {
        const char* column;
        std::vector<qint64> rows;
    };
    const std::vector<Case> cases{
        {"total", {9, 12, 11, 5, 2, 4, 7, 8, 1}},
        {"nombre_cliente", {4, 5, 7, 9, 12, 2, 1, 8, 11}},
        {"nro_doc", {1, 2, 4, 5, 7, 8, 9, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ListResult r = list(db, ListKind::frmcontrol2, march());
        ASSERT_TRUE(r.ok);
        Listing& l = r.listing;
        sortRows(l, l.columnOf(QString::fromUtf8(c.column)));
        EXPECT_EQ(numbers(l), c.rows);
        ASSERT_EQ(l.rowCount(), int(c.rows.size()));
        for (int row = 0; row < l.rowCount(); ++row) {
            if (c.rows[size_t(row)] == 11) {
                EXPECT_FALSE(l.docs[size_t(row)]);
                continue;
            }
            ASSERT_TRUE(l.docs[size_t(row)]);
            EXPECT_EQ(l.docs[size_t(row)]->number, c.rows[size_t(row)]);
            EXPECT_EQ(l.docs[size_t(row)]->code, l.cell(row, 1));
        }
        // The cells of a row stay together: the client of document 1 is still its own.
        for (int row = 0; row < l.rowCount(); ++row) {
            if (c.rows[size_t(row)] == 1) {
                EXPECT_EQ(l.cell(row, 9), QStringLiteral("JUAN PEREZ"));
            }
        }
    }
}

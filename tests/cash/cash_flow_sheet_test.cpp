// The monthly cash-flow sheet over `caja_flujo`: the cells it lays out (one column a
// month record, each with its gross and net profit in exact cents), a figure saved to the
// record behind its cell by the record's key, the new month, and the sheet read again
// after each save.
#include "cash/workbook/cash_flow_sheet.h"
#include "data/db.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "support/installation_folder.h"
#include "support/other_pc.h"

using namespace Qt::StringLiterals;
namespace S = CashFlowSheet;

namespace {

// Fixture for the database cases. Its helpers turn the table and the profit rows into single lines
// of text, so a case can state the whole expected state as one string and a change to any record
// it did not mean to touch shows up as a difference.
class CashFlowSheetTest : public MainDatabaseTest {
protected:
    // Records as "ap1,eq1,mes,gast1,ingre1,ingre2,vstock,impu"; an empty text is NULL.
    void records(const std::vector<const char*>& rows)
    {
        // Rows go in one by one in the order given, because the sheet depends on it: the first
        // record is the opening one and each later record is a month column. A row needs all eight
        // fields, so an all-NULL record is written as seven commas.
        for (const char* row : rows) {
            const QStringList v = QString::fromLatin1(row).split(u',');
            QVariantList params;
            // A QVariant built from a type alone is null and is bound as NULL. That keeps an empty
            // figure distinct from a stored 0, a difference the sheet shows: NULL gives an empty
            // cell, 0 gives "0".
            for (const QString& x : v) params << (x.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(x.toDouble()));
            Db::exec(db, u"INSERT INTO caja_flujo (ap1, eq1, mes, gast1, ingre1, ingre2, vstock, impu) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                     params);
        }
    }
    // The stored records, in key order, in the same form, joined by ";".
    std::string stored() const
    {
        QStringList out;
        QSqlQuery q = Db::exec(db, u"SELECT ap1, eq1, mes, gast1, ingre1, ingre2, vstock, impu FROM caja_flujo ORDER BY id"_s);
        while (q.next()) {
            QStringList row;
            // NULL turns back into an empty field, so the text has the form records() takes.
            // Numbers come back without trailing zeros: a figure typed as "1500.50" reads "1500.5"
            // here.
            for (int c = 0; c < 8; ++c) row << (q.value(c).isNull() ? QString() : q.value(c).toString());
            out << row.join(u',');
        }
        return out.join(u';').toStdString();
    }
    // The gross and net profit of every month column, "gross/net" joined by "|".
    static std::string profits(const S::Sheet& sheet)
    {
        QStringList out;
        // Without any month column the loop does not run and the result is "", which is what the
        // case of an opening figure on an empty table expects.
        for (int c = S::kFirstMonthCol; c < sheet.columnCount(); ++c)
            out << sheet.cell(S::Bruta, c) + u'/' + sheet.cell(S::Neta, c);
        return out.join(u'|').toStdString();
    }
};

TEST_F(CashFlowSheetTest, LaysTheRecordsOutOneColumnAMonth)
{
    // The months cover different paths: MES1 has ordinary figures, MES2 has only NULLs, MES3 has
    // amounts that binary fractions cannot hold exactly, MES4 has every figure 1, and MES5 has
    // expenses alone and so a negative profit.
    records({"1000,250,,,,,,", "0,0,1,100,500,200,50,30", "0,0,2,,,,,", "0,0,3,0.1,0.2,0,0,0", "0,0,4,1,1,1,1,1",
             "0,0,5,10,0,0,0,0"});
    const S::Sheet sheet = S::read(db);
    ASSERT_EQ(sheet.columnCount(), 8);  // captions, signs, MES0 and five months
    const QVector<QStringList> cells = sheet.cells();
    // The expected profits follow from the figures. Gross is sales plus services plus stock, less
    // expenses and taxes: for MES1, 500 + 200 + 50 - 100 - 30 = 620. Net counts stock as a minus
    // instead, so it is gross less twice the stock: 620 - 2 * 50 = 520. With every figure 1 this
    // gives 1 and -1.
    const QVector<QStringList> expected = {
        {u"Rubro / mes"_s, {}, u"MES0"_s, u"MES1"_s, u"MES2"_s, u"MES3"_s, u"MES4"_s, u"MES5"_s},
        {u"Aporte inicial"_s, {}, u"1000"_s, {}, {}, {}, {}, {}},
        {u"Inventario inicial"_s, {}, u"250"_s, {}, {}, {}, {}, {}},
        {u"Gastos administrativos"_s, u"-"_s, {}, u"100"_s, {}, u"0.1"_s, u"1"_s, u"10"_s},
        {u"Ingreso en ventas"_s, u"+"_s, {}, u"500"_s, {}, u"0.2"_s, u"1"_s, u"0"_s},
        {u"Ingreso en servicios"_s, u"+"_s, {}, u"200"_s, {}, u"0"_s, u"1"_s, u"0"_s},
        {u"Valor en Stock"_s, u"0"_s, {}, u"50"_s, {}, u"0"_s, u"1"_s, u"0"_s},
        {u"Impuestos"_s, u"-"_s, {}, u"30"_s, {}, u"0"_s, u"1"_s, u"0"_s},
        // Empty figures count 0; 0.2 - 0.1 is exactly 0.1.
        {u"Utilidad Bruta"_s, {}, {}, u"620"_s, u"0"_s, u"0.1"_s, u"1"_s, u"-10"_s},
        {u"Utilidad Neta"_s, {}, {}, u"520"_s, u"0"_s, u"0.1"_s, u"-1"_s, u"-10"_s},
        {u"Saldo acumulado"_s, {}, {}, {}, {}, {}, {}, {}},
    };
    EXPECT_EQ(cells, expected);
}

TEST_F(CashFlowSheetTest, AnEmptyTableOrTheOpeningRecordAloneHasNoMonthColumn)
{
    // The three columns for captions, signs and MES0 exist even without a record. The opening cell
    // is then an empty text, not "0".
    EXPECT_EQ(S::read(db).columnCount(), 3);
    EXPECT_EQ(S::read(db).cell(S::Aporte, S::kOpeningCol), QString());
    records({"1000,250,,,,,,"});
    const S::Sheet sheet = S::read(db);
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_EQ(sheet.cell(S::Aporte, S::kOpeningCol), u"1000"_s);
    EXPECT_EQ(sheet.cell(S::Inventario, S::kOpeningCol), u"250"_s);
    EXPECT_EQ(sheet.cell(S::ImpuestosRow, S::kSignCol), u"-"_s);
    // The list shows every column in stored order, the key last.
    EXPECT_EQ(sheet.listing.columns, (QStringList{u"ap1"_s, u"eq1"_s, u"mes"_s, u"nombre_mes"_s, u"anho"_s, u"gast1"_s,
                                                  u"ingre1"_s, u"ingre2"_s, u"vstock"_s, u"impu"_s, u"id"_s}));
    // value(0) yields an empty list when there is no row, so a missing row fails the comparison
    // instead of reading out of bounds. The NULL `mes` is listed as an empty text.
    EXPECT_EQ(sheet.listing.rows.value(0).mid(0, 3), (QStringList{u"1000"_s, u"250"_s, QString()}));
}

// One edit of one cell, starting from its own records. The label becomes part of the test's name,
// so it has to be unique in the suite and made of letters and digits.
struct EditCase {
    const char* label;
    std::vector<const char*> records;
    // Position in the sheet, not in the table. Columns 0 to 2 are captions, signs and MES0, so the
    // first month is column 3, and column c belongs to records[c - 2]. The pair -1, -1 stands for
    // no cell chosen.
    int row, col;
    const char* typed;
    const char* message;  // empty: saved
    const char* stored;   // every record afterwards
    const char* profits;  // of every month column, the sheet read again after the save
};

// The fixture already derives from the gtest Test class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CashFlowEditTest : public CashFlowSheetTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CashFlowEditTest, SavesTheFigureToTheRecordBehindItsCell)
{
    const EditCase& c = GetParam();
    records(c.records);
    // The sheet is read before the save because saveFigure finds the record to write through the
    // keys this sheet holds.
    const S::Sheet shown = S::read(db);
    const Outcome out = S::saveFigure(db, shown, c.row, c.col, QString::fromLatin1(c.typed));
    EXPECT_EQ(out.texts().join(u'|').toStdString(), c.message);
    // The first character of an empty message is the terminating zero, so ok is expected exactly
    // when no message is.
    EXPECT_EQ(out.ok, !*c.message);
    EXPECT_EQ(stored(), c.stored);
    // The profits come from a fresh read of the table, since `shown` is const and still holds the
    // figures from before the save.
    EXPECT_EQ(profits(S::read(db)), c.profits);
}

// Common starting point for most cases: the opening record, then two months whose profits are
// 620/520 and 30/-50. A refused edit must leave exactly these values.
const char* const kTwoMonths[] = {"1000,250,,,,,,", "0,0,1,100,500,200,50,30", "0,0,2,10,20,30,40,50"};
std::vector<const char*> twoMonths() { return {std::begin(kTwoMonths), std::end(kTwoMonths)}; }

// In the saved cases only the edited column's profits move. For SecondMonthSales, 700 + 30 + 40 -
// 10 - 50 = 710 gross, and 710 - 2 * 40 = 630 net. A negative tax adds to the profit: 20 + 30 + 40
// - 10 + 0.05 = 80.05. Opening figures change no profit at all. The refused cases repeat the
// starting records and profits unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CashFlowEditTest,
    ::testing::Values(
        EditCase{"OpeningContribution", twoMonths(), S::Aporte, S::kOpeningCol, "1500.50", "",
                 "1500.5,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        EditCase{"OpeningInventory", twoMonths(), S::Inventario, S::kOpeningCol, "300", "",
                 "1000,300,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        // The opening record is the first one, not the first record holding its old value.
        EditCase{"OpeningEmptyWhileAMonthHoldsZero", {",,,,,,,", "0,0,1,1,1,1,1,1"}, S::Aporte, S::kOpeningCol, "75",
                 "", "75,,,,,,,;0,0,1,1,1,1,1,1", "1/-1"},
        EditCase{"FirstMonthExpenses", twoMonths(), S::GastosRow, 3, "100.25", "",
                 "1000,250,,,,,,;0,0,1,100.25,500,200,50,30;0,0,2,10,20,30,40,50", "619.75/519.75|30/-50"},
        // The second month column is written too.
        EditCase{"SecondMonthSales", twoMonths(), S::VentasRow, 4, "700", "",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,700,30,40,50", "620/520|710/630"},
        EditCase{"SecondMonthTaxesNegativeCents", twoMonths(), S::ImpuestosRow, 4, "-0.05", "",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,-0.05", "620/520|80.05/0.05"},
        // Two records of one month: the column's own record, by its key.
        EditCase{"TwoRecordsOfOneMonth", {"0,0,,,,,,", "0,0,5,1,1,1,1,1", "0,0,5,2,2,2,2,2"}, S::StockRow, 4, "9", "",
                 "0,0,,,,,,;0,0,5,1,1,1,1,1;0,0,5,2,2,2,9,2", "1/-1|9/-9"},
        // A fifth month has a column of its own.
        EditCase{"FifthMonth",
                 {"0,0,,,,,,", "0,0,1,0,0,0,0,0", "0,0,2,0,0,0,0,0", "0,0,3,0,0,0,0,0", "0,0,4,0,0,0,0,0",
                  "0,0,5,0,0,0,0,0"},
                 S::ServiciosRow, 7, "12", "",
                 "0,0,,,,,,;0,0,1,0,0,0,0,0;0,0,2,0,0,0,0,0;0,0,3,0,0,0,0,0;0,0,4,0,0,0,0,0;0,0,5,0,0,12,0,0",
                 "0/0|0/0|0/0|0/0|12/12"},
        EditCase{"EmptyTextWritesZero", twoMonths(), S::GastosRow, 3, "", "",
                 "1000,250,,,,,,;0,0,1,0,500,200,50,30;0,0,2,10,20,30,40,50", "720/620|30/-50"},
        EditCase{"NotAFigure", twoMonths(), S::GastosRow, 3, "12,5",
                 "Gastos administrativos \"12,5\" no es un número: escríbalo con punto decimal (12.50).",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        EditCase{"ThreeDecimals", twoMonths(), S::GastosRow, 3, "1.234",
                 "Gastos administrativos \"1.234\" tiene más de dos decimales: escríbalo con dos a lo más (12.50).",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        EditCase{"AProfitIsNoFigure", twoMonths(), S::Bruta, 3, "5",
                 "Esa celda no guarda una cifra. Haga doble clic en una cifra del aporte o del inventario inicial, o "
                 "de un mes.",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        EditCase{"AMonthFigureOfMes0IsNone", twoMonths(), S::GastosRow, S::kOpeningCol, "5",
                 "Esa celda no guarda una cifra. Haga doble clic en una cifra del aporte o del inventario inicial, o "
                 "de un mes.",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        EditCase{"NoCellChosen", twoMonths(), -1, -1, "5",
                 "Esa celda no guarda una cifra. Haga doble clic en una cifra del aporte o del inventario inicial, o "
                 "de un mes.",
                 "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        // A new installation: the opening figure makes the opening record.
        EditCase{"OpeningOnAnEmptyTable", {}, S::Aporte, S::kOpeningCol, "2000", "", "2000,,,,,,,", ""}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(CashFlowSheetTest, AMonthDeletedMeanwhileByAnotherPcIsNotWritten)
{
    records(twoMonths());
    const S::Sheet shown = S::read(db);
    // records[0] is the opening record, so records[2] is the second month, the one shown in column
    // 4. The sheet keeps this key even after the record is gone.
    const qint64 second = shown.records[2].id;
    const Outcome out = whileAnotherPcWrites(
        file(u"daz.db"_s),
        [second](QSqlQuery& q) {
            q.prepare(u"DELETE FROM caja_flujo WHERE id = ?"_s);
            q.addBindValue(second);
            q.exec();
        },
        [&] { return S::saveFigure(db, shown, S::GastosRow, 4, u"5"_s); });
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.texts(), QStringList{u"Ese mes ya no existe: otro usuario lo borró. No se grabó nada."_s});
    // The refused save must neither bring the deleted month back nor put the 5 into a neighbouring
    // record.
    EXPECT_EQ(stored(), "1000,250,,,,,,;0,0,1,100,500,200,50,30");
}

struct MonthCase {
    const char* label;
    std::vector<const char*> records;
    // The texts as typed, in the order mes, gast1, ingre1, ingre2, vstock, impu.
    const char* boxes[6];  // mes and the five figures
    const char* message;
    const char* stored;
    const char* profits;
};

class CashFlowMonthTest : public CashFlowSheetTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(CashFlowMonthTest, AddsTheMonthAndItsColumn)
{
    const MonthCase& c = GetParam();
    records(c.records);
    S::NewMonth m;
    m.mes = QString::fromLatin1(c.boxes[0]);
    // The figures start at boxes[1], since boxes[0] is the month. The array has six entries, so
    // kFigures may not exceed five without widening it.
    for (int f = 0; f < S::kFigures; ++f) m.figures[f] = QString::fromLatin1(c.boxes[f + 1]);
    const Outcome out = S::addMonth(db, m);
    EXPECT_EQ(out.texts().join(u'|').toStdString(), c.message);
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(profits(S::read(db)), c.profits);
}

// A new month leaves ap1 and eq1 NULL but stores its empty figures as 0, and " 4 " is accepted as
// month 4. On an empty table an all-NULL record goes in first; otherwise the month itself would be
// taken for the opening record and get no column. Its profits are 2 + 3 + 4 - 1 - 5 = 3 and 3 - 2
// * 4 = -5. One bad box refuses the whole month, so no partial record is stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, CashFlowMonthTest,
    ::testing::Values(
        MonthCase{"ThirdMonth", twoMonths(), {"3", "100", "500", "200", "50", "30"}, "",
                  "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50;,,3,100,500,200,50,30",
                  "620/520|30/-50|620/520"},
        MonthCase{"EmptyFiguresCountZero", twoMonths(), {" 4 ", "", "12.5", "", "", ""}, "",
                  "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50;,,4,0,12.5,0,0,0",
                  "620/520|30/-50|12.5/12.5"},
        // The first record holds the opening figures: a month on an empty table gets one before it.
        MonthCase{"OnAnEmptyTable", {}, {"1", "1", "2", "3", "4", "5"}, "", ",,,,,,,;,,1,1,2,3,4,5", "3/-5"},
        MonthCase{"NoMonth", twoMonths(), {"13", "1", "2", "3", "4", "5"},
                  "Mes: \"13\" no es un mes. Escriba su número, de 1 a 12. No se grabó nada.",
                  "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"},
        MonthCase{"NotAFigure", twoMonths(), {"3", "1", "2", "tres", "4", "5"},
                  "Ingresos servicios \"tres\" no es un número: escríbalo con punto decimal (12.50).",
                  "1000,250,,,,,,;0,0,1,100,500,200,50,30;0,0,2,10,20,30,40,50", "620/520|30/-50"}),
    [](const auto& p) { return std::string(p.param.label); });

// figureText takes whole cents and drops trailing zeros, so 1250 gives "12.5" and -3000 gives
// "-30", while 5 keeps its leading zeros as "0.05". No table is involved, so this needs no
// fixture.
TEST(CashFlowSheetNumbers, FiguresAreWrittenToTheCent)
{
    EXPECT_EQ(S::figureText(1250), u"12.5"_s);
    EXPECT_EQ(S::figureText(-3000), u"-30"_s);
    EXPECT_EQ(S::figureText(5), u"0.05"_s);
    EXPECT_EQ(S::figureText(0), u"0"_s);
}

}  // namespace

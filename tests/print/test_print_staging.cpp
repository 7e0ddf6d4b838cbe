/*
 * Checks how the rows of a report grid reach the scratch tables it is printed from. A field map
 * first turns grid cells into numbered fields, then staging empties the table and inserts the new
 * rows in one transaction. A refused or failed staging must therefore leave the previous print's
 * rows in place and report one message. The tests read the table back by `rid`, which gives the
 * order of the grid. Each connection sees only the rows it staged itself.
 */
#include "base/state.h"
#include "data/db.h"
#include "print/print_staging.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include "support/installation_folder.h"

using namespace Qt::StringLiterals;

namespace {

using PrintStaging::Field;
using PrintStaging::FieldMap;

class PrintStagingTest : public MainDatabaseTest {
protected:

    // Every row of the scratch table, fields "1" to `fields`, NULL shown as "<null>".
    static QList<QStringList> scratch(QSqlDatabase on, int fields, const QString& table = QStringLiteral("impres1"))
    {
        QList<QStringList> out;
        // Without the ORDER BY, SQL promises no row order and the grid order could not be checked.
        // The table name is joined in because a name cannot be bound as a parameter.
        QSqlQuery q = Db::exec(on, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rid"));
        while (q.next()) {
            QStringList row;
            // Column 0 is `rid`, so field number and column index agree from 1 on.
            for (int f = 1; f <= fields; ++f)
                row << (q.value(f).isNull() ? QStringLiteral("<null>") : q.value(f).toString());
            out << row;
        }
        return out;
    }

};

TEST_F(PrintStagingTest, MapsCellsOrJoinedCellsIntoNumberedFields)
{
    const QVector<QStringList> grid = {{u"A1"_s, u"Arroz"_s, u"5"_s}, {u"B2"_s, u"Bolsa"_s}};
    // Columns count from 0, and joined cells get a space between them. The highest column used is
    // 2, so the grid needs 3. The second row has only two cells, and its missing one becomes an
    // empty text.
    const FieldMap map = {{.column = 2}, {.column = 0, .joinedWith = 1}, {.column = 1}};
    EXPECT_EQ(PrintStaging::columnsNeeded(map), 3);
    EXPECT_EQ(PrintStaging::mapRows(grid, map),
              (QVector<QStringList>{{u"5"_s, u"A1 Arroz"_s, u"Arroz"_s}, {u""_s, u"B2 Bolsa"_s, u"Bolsa"_s}}));
}

TEST_F(PrintStagingTest, EachPrintReplacesThePreviousOneInGridOrder)
{
    // The prints run one after another on the same table, so each also proves that the rows before
    // it are gone. A null string is stored as NULL, while an empty one stays an empty text.
    const struct {
        QVector<QStringList> rows;
        QList<QStringList> stored;
    } prints[] = {
        {{{u"1"_s, u"x"_s, u"y"_s}, {u"2"_s, QString(), u""_s}},
         {{u"1"_s, u"x"_s, u"y"_s}, {u"2"_s, u"<null>"_s, u""_s}}},
        // A narrower print leaves the fields it does not fill empty.
        {{{u"solo"_s}}, {{u"solo"_s, u"<null>"_s, u"<null>"_s}}},
        // A grid without data rows empties the table.
        {{}, {}},
    };
    for (const auto& p : prints) {
        const PrintStaging::StageOutcome out = PrintStaging::stage(db, p.rows, u"el reporte"_s);
        ASSERT_TRUE(out.ok) << out.texts().join(u' ').toStdString();
        EXPECT_EQ(out.rows, p.rows.size());
        // Three fields are read even after the one-field print, to show that nothing of the wider
        // print remains in the others.
        EXPECT_EQ(scratch(db, 3), p.stored);
    }
}

TEST_F(PrintStagingTest, ANarrowGridIsRefusedBeforeTheTableIsTouched)
{
    ASSERT_TRUE(PrintStaging::stage(db, {{u"antes"_s}}, u"el reporte"_s).ok);
    // The highest column is 15, so 16 cells are needed and the six-cell row below is refused.
    const FieldMap movementMap = {{.column = 1}, {.column = 7}, {.column = 15}};
    const PrintStaging::StageOutcome out =
        PrintStaging::stageGrid(db, {QStringList(6, u"c"_s)}, movementMap, u"el reporte"_s);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.messages, QStringList{PrintStaging::tooNarrowMessage(6, 16)});
    EXPECT_EQ(scratch(db, 1), (QList<QStringList>{{u"antes"_s}}));
}

TEST_F(PrintStagingTest, AFailedStagingKeepsWhatTheTableHeldAndSaysSoOnce)
{
    ASSERT_TRUE(PrintStaging::stage(db, {{u"antes"_s}}, u"el reporte"_s).ok);
    // Nineteen fields: impres1 has fourteen, nothing may be half written.
    const PrintStaging::StageOutcome wide = PrintStaging::stage(db, {QStringList(19, u"x"_s)}, u"el reporte"_s);
    EXPECT_FALSE(wide.ok);
    EXPECT_EQ(wide.messages.size(), 1);
    // A failing insert half-way rolls the emptying back.
    Db::exec(db, QStringLiteral("CREATE TEMP TRIGGER no_segunda BEFORE INSERT ON impres1 WHEN NEW.\"1\" = 'mala' "
                                "BEGIN SELECT RAISE(ABORT, 'fallo'); END"));
    // The first row goes in and the second trips the trigger. SQLite's ABORT undoes only the
    // failing insert and leaves the transaction open, so "antes" returns only if staging rolls
    // back everything, including the emptying.
    const PrintStaging::StageOutcome failed =
        PrintStaging::stage(db, {{u"buena"_s}, {u"mala"_s}}, u"el reporte de movimientos"_s);
    EXPECT_FALSE(failed.ok);
    ASSERT_EQ(failed.messages.size(), 1);
    EXPECT_TRUE(failed.messages[0].contains(u"el reporte de movimientos"_s)) << failed.messages[0].toStdString();
    EXPECT_EQ(scratch(db, 1), (QList<QStringList>{{u"antes"_s}}));
    // A transaction left open here would still be pending when this connection stages again.
    EXPECT_EQ(Db::openTransactions(), 0);
}

TEST_F(PrintStagingTest, TwoProgramsStagingAtOnceKeepTheirOwnRows)
{
    // A second connection to the same file, under its own connection name, stands in for another
    // running program.
    QSqlDatabase other = Db::openFile(g.ruta_datos + QStringLiteral("/daz.db"), u"otro_programa"_s, u"daz"_s);
    ASSERT_TRUE(PrintStaging::stage(db, {{u"mio 1"_s}, {u"mio 2"_s}}, u"el reporte"_s).ok);
    ASSERT_TRUE(PrintStaging::stage(other, {{u"del otro"_s}}, u"el reporte"_s).ok);
    // Read only after the other connection has staged: if the rows were shared, its staging would
    // have replaced these two.
    EXPECT_EQ(scratch(db, 1), (QList<QStringList>{{u"mio 1"_s}, {u"mio 2"_s}}));
    EXPECT_EQ(scratch(other, 1), (QList<QStringList>{{u"del otro"_s}}));
    other.close();
    // Qt wants no handle left on a connection when it is removed, so this copy is emptied before
    // removeDatabase().
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"otro_programa"_s);
}

TEST_F(PrintStagingTest, TheSecondScratchTableTakesEighteenFields)
{
    ASSERT_TRUE(PrintStaging::stage(db, {QStringList(18, u"z"_s)}, u"el reporte"_s, u"impres2"_s).ok);
    EXPECT_EQ(scratch(db, 18, u"impres2"_s), (QList<QStringList>{QStringList(18, u"z"_s)}));
    // Staging begins by emptying its table, so a name that is not a scratch table must be refused
    // before any of its rows are lost.
    EXPECT_FALSE(PrintStaging::stage(db, {{u"x"_s}}, u"el reporte"_s, u"clientes"_s).ok);
}

}  // namespace

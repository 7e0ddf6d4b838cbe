// Moves between the places of a stock row and into the damaged goods, called directly.
#include "base/clock.h"
#include "catalog/catalog_fixture.h"
#include "data/db.h"
#include "stock/stock_transfer.h"

#include <QSqlQuery>

namespace {

using StockTransfer::DamagedMove;
using StockTransfer::PlaceMove;

// A default QVariant is null and is bound as SQL NULL, so it stands for an empty column both when
// a row is stored and when it is compared.
const QVariant E;  // an empty column

// Stores and reads stock rows in one fixed order of seven columns, so the list a test puts in can
// be compared directly with the one it gets back. The third key column, cod_u, is "1" in each row
// stored here.
class StockTransferTest : public CatalogTest {
protected:
    void addRow(const QString& id, const QString& local, QVariantList stock)
    {
        // stock_actual, stk2, stk3, stk4, stock_actual_unid, stock_actual1, stock_actual_unid1
        QVariantList params{id, local, QStringLiteral("1")};
        // Appending a list to a list adds its elements one by one. The three keys and seven
        // quantities fill the ten placeholders, so a caller has to pass exactly seven, with E for
        // the empty ones.
        params.append(stock);
        Db::exec(db,
                 QStringLiteral("INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2, stk3, stk4, "
                                "stock_actual_unid, stock_actual1, stock_actual_unid1) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                 params);
    }

    // The row's stock columns in the order addRow takes them.
    QVariantList row(const QString& id, const QString& local = QStringLiteral("1"))
    {
        QSqlQuery q =
            Db::exec(db,
                     QStringLiteral("SELECT stock_actual, stk2, stk3, stk4, stock_actual_unid, stock_actual1, "
                                    "stock_actual_unid1 FROM almacen WHERE id_articulo = ? AND cod_local = ?"),
                     {id, local});
        // Stays empty when the row doesn't exist; expectStock then fails on the size instead of
        // reading past the end.
        QVariantList out;
        if (q.next())
            for (int i = 0; i < 7; ++i) out << q.value(i);
        return out;
    }
};

// Compares stored quantities with expected ones, empty against empty.
void expectStock(const QVariantList& actual, const QVariantList& expected, const std::string& label)
{
    // Must be an ASSERT: the loop indexes both lists by the same position.
    ASSERT_EQ(actual.size(), expected.size()) << label;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].isNull(), expected[i].isNull()) << label << " column " << i;
        if (!expected[i].isNull()) {
            EXPECT_DOUBLE_EQ(actual[i].toDouble(), expected[i].toDouble()) << label << " column " << i;
        }
    }
}

}  // namespace

// Places are numbered 1 to 4 and correspond to stock_actual, stk2, stk3 and stk4. Each case stores
// its own row, moves a quantity and then checks three things: the row, the movement logged under
// the returned id, and the kind posted to the stock card.
TEST_F(StockTransferTest, PlaceMovesChangeTheTwoPlacesOfTheFirstRow)
{
    struct Case {
        const char* name;
        QVariantList before;  // stock_actual, stk2, stk3, stk4 (units and damaged empty)
        int from, to;
        double qty;
        QVariantList after;
        const char* localO;
        const char* localD;
        // The main stock after the move, logged even when the move doesn't touch it: laundry to
        // rooms with 5 in the main stock logs 5. It is empty when the main stock stays empty.
        QVariant stock;  // movimientos.stock
        const char* card = "";  // the kind of the stock-card row the move posts, if any
    };
    // The origin loses the quantity and the destination gains it, so -1 from 1 to 2 gives 10 + 1 =
    // 11 and 5 - 1 = 4, and the card calls it a return from the laundry. Empty secondary places
    // become 0 even when the move doesn't involve them; an empty main stock becomes a number only
    // when it takes part, as in 0 + 1.5 = 1.5.
    const Case cases[] = {
        {"principal to laundry, empty places become 0",
         {10, E, E, E},
         1,
         2,
         3,
         {7, 3, 0, 0},
         "PRINCIPAL",
         "Lavanderia",
         7,
         "envio a lavanderia"},
        {"laundry to rooms keeps the main stock",
         {5, 4, 1, 2},
         2,
         3,
         1.5,
         {5, 2.5, 2.5, 2},
         "Lavanderia",
         "Habitaciones",
         5,
         "regreso de lavanderia"},
        {"rooms to used", {5, 0, 3, 0}, 3, 4, 3, {5, 0, 0, 3}, "Habitaciones", "Usados", 5},
        {"used back to principal", {5, 0, 0, 3}, 4, 1, 1, {6, 0, 0, 2}, "Usados", "PRINCIPAL", 6},
        {"same place: unchanged but logged", {4, 1, E, E}, 1, 1, 2, {4, 1, 0, 0}, "PRINCIPAL", "PRINCIPAL", 4},
        {"negative quantity moves back", {10, 5, 0, 0}, 1, 2, -1, {11, 4, 0, 0}, "PRINCIPAL", "Lavanderia", 11,
         "regreso de lavanderia"},
        {"empty main stock outside the move stays empty",
         {E, 2, 0, 0},
         2,
         3,
         1,
         {E, 1, 1, 0},
         "Lavanderia",
         "Habitaciones",
         E,
         "regreso de lavanderia"},
        {"empty main stock as destination counts 0", {E, 2, 0, 0}, 2, 1, 1.5, {1.5, 0.5, 0, 0}, "Lavanderia",
         "PRINCIPAL", 1.5, "regreso de lavanderia"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A product of its own for each case (P1, P2 and so on), so the lookups by product find
        // nothing left by earlier cases.
        const QString id = QStringLiteral("P%1").arg(++n);
        // The unit and damaged columns go in empty and must come out empty: a move between places
        // leaves them alone.
        addRow(id, QStringLiteral("1"), c.before + QVariantList{E, E, E});
        PlaceMove m{id, QStringLiteral("Sabana"), c.from, c.to, c.qty, QStringLiteral("nota"), QStringLiteral("ANA")};
        const auto result = StockTransfer::moveBetweenPlaces(db, m);
        EXPECT_TRUE(result.ok) << c.name;
        expectStock(row(id), c.after + QVariantList{E, E, E}, c.name);
        QSqlQuery q = Db::exec(db,
                               QStringLiteral("SELECT tipo, local_o, local_d, stock, cantidad, cantidad_unid, "
                                              "comentario, articulo, usuario FROM movimientos WHERE id_mov = ?"),
                               {result.idMov});
        ASSERT_TRUE(q.next()) << c.name;
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Traslado")) << c.name;
        EXPECT_EQ(q.value(1).toString(), QString::fromLatin1(c.localO)) << c.name;
        EXPECT_EQ(q.value(2).toString(), QString::fromLatin1(c.localD)) << c.name;
        // Checked before the value, since an empty stock would otherwise read as 0.
        EXPECT_EQ(q.value(3).isNull(), c.stock.isNull()) << c.name;
        if (!c.stock.isNull()) {
            EXPECT_DOUBLE_EQ(q.value(3).toDouble(), c.stock.toDouble()) << c.name;
        }
        // The quantity is logged as asked for, sign included: the move of -1 logs -1, with the
        // places in the order given.
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), c.qty) << c.name;
        // Moves between places count packages only, so the unit quantity is left empty rather than
        // 0.
        EXPECT_TRUE(q.value(5).isNull()) << c.name;
        // The comment is stored with a space after it; an empty one is stored as that space alone.
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("nota ")) << c.name;
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("Sabana")) << c.name;
        EXPECT_EQ(q.value(8).toString(), QStringLiteral("ANA")) << c.name;
        // The card names the move for what it is, never a sale.
        QStringList kinds;
        // The kinds are joined into one string, so no card row gives the empty string that is the
        // default in Case, and a second row for the same move would fail the comparison.
        QSqlQuery card = Db::exec(db, QStringLiteral("SELECT tipo FROM movim_anglo WHERE id_artic = ?"), {id});
        while (card.next()) kinds << card.value(0).toString();
        EXPECT_EQ(kinds.join(u'|'), QString::fromLatin1(c.card)) << c.name;
    }
}

// One row with 2 in the main stock and 1 in the laundry serves all the cases. That works because a
// refusal must leave it exactly as it was, which is checked after each one.
TEST_F(StockTransferTest, RefusedPlaceMovesWriteNothing)
{
    struct Case {
        const char* name;
        QString id;
        int from, to;
        double qty;
        QString message;
    };
    addRow(QStringLiteral("T1"), QStringLiteral("1"), {2, 1, E, E, E, E, E});
    // The limit is exact, without rounding: 2.001 is refused against 2 just as 2.6 is. A move to
    // the same place must still be covered, so 3 against 2 fails. A negative quantity is checked
    // at the destination, where 1 - 2 would leave -1 in the laundry.
    const Case cases[] = {
        {"rounded shortfall", QStringLiteral("T1"), 1, 2, 2.6, QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"larger than the origin by less than half a unit", QStringLiteral("T1"), 1, 2, 2.4,
         QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"larger than the origin by a thousandth", QStringLiteral("T1"), 1, 2, 2.001,
         QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"no quantity", QStringLiteral("T1"), 1, 2, 0, StockTransfer::msgNoQuantity()},
        {"same place still checked", QStringLiteral("T1"), 1, 1, 3, QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"laundry short", QStringLiteral("T1"), 2, 3, 2, QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"negative quantity empties the destination", QStringLiteral("T1"), 1, 2, -2,
         QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"no stock row", QStringLiteral("ZZ"), 1, 2, 1, QStringLiteral("no EXISTE EL PRODUCTTO")},
    };
    for (const Case& c : cases) {
        PlaceMove m{c.id, QStringLiteral("x"), c.from, c.to, c.qty, {}, QStringLiteral("ANA")};
        const auto r = StockTransfer::moveBetweenPlaces(db, m);
        EXPECT_FALSE(r.ok) << c.name;
        // Exactly one message is expected, so a refusal that reported a second reason would fail
        // too.
        EXPECT_EQ(r.messages, QStringList{c.message}) << c.name;
        // The empty places must still be empty: the change to 0 seen in accepted moves belongs to
        // the write, which a refusal doesn't reach.
        expectStock(row(QStringLiteral("T1")), {2, 1, E, E, E, E, E}, c.name);
        EXPECT_EQ(movements(), 0) << c.name;
    }
}

// The first row by key (the lowest store), though another was stored before it.
TEST_F(StockTransferTest, OnlyTheFirstStockRowOfAProductMoves)
{
    addRow(QStringLiteral("S1"), QStringLiteral("2"), {5, 0, 0, 0, E, E, E});
    addRow(QStringLiteral("S1"), QStringLiteral("1"), {9, 0, 0, 0, E, E, E});
    // The fields are product, name, origin, destination, quantity, comment and user; no store is
    // given, so the move itself has to choose the row.
    StockTransfer::moveBetweenPlaces(db, {QStringLiteral("S1"), {}, 1, 2, 1, {}, {}});
    expectStock(row(QStringLiteral("S1"), QStringLiteral("1")), {8, 1, 0, 0, E, E, E}, "first row by key");
    expectStock(row(QStringLiteral("S1"), QStringLiteral("2")), {5, 0, 0, 0, E, E, E}, "stored first");
}

TEST_F(StockTransferTest, TheMovementCarriesTodayTheTimeAndTheUser)
{
    // The clock is fixed before the move that reads it. The single-digit day, month, minute and
    // second show that each is padded with a zero, and day 9 in month 3 shows which of them comes
    // first.
    Clock::setFixed(QDateTime(QDate(2026, 3, 9), QTime(23, 5, 7)));
    addRow(QStringLiteral("D1"), QStringLiteral("1"), {3, 0, 0, 0, E, E, E});
    const auto r = StockTransfer::moveBetweenPlaces(db, {QStringLiteral("D1"), {}, 1, 2, 1, {}, QStringLiteral("ANA")});
    QSqlQuery q =
        Db::exec(db, QStringLiteral("SELECT fecha_tex, hora, fecha_num, comentario FROM movimientos WHERE id_mov = ?"),
                 {r.idMov});
    ASSERT_TRUE(q.next());
    // The date is stored twice: as day, month and two-digit year for display, and as year, month
    // and day without separators, which sorts in date order.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("09/03/26"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("23:05:07"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("20260309"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral(" "));
}

TEST_F(StockTransferTest, AFailingMovementRowTakesTheStockChangeBackWithIt)
{
    addRow(QStringLiteral("F1"), QStringLiteral("1"), {3, 0, 0, 0, E, E, E});
    // The trigger makes each insert into the movements fail, so the stock and its log can be seen
    // to stand or fall together. SQLite ignores case in table names, so this is the movimientos
    // table read elsewhere.
    Db::exec(db, QStringLiteral(
                     "CREATE TRIGGER no_log BEFORE INSERT ON MOVIMIENTOS BEGIN SELECT RAISE(ABORT, 'lleno'); END"));
    // The database error must reach the caller as an exception; it is not turned into a refusal
    // with a message.
    EXPECT_THROW(StockTransfer::moveBetweenPlaces(db, {QStringLiteral("F1"), {}, 1, 2, 1, {}, {}}), DbError);
    EXPECT_THROW(StockTransfer::moveToDamaged(db, {QStringLiteral("F1"), {}, 1, 0, {}, {}}), DbError);
    // Both kinds of move are covered by this one check: the main stock is still 3, and the damaged
    // column is still empty rather than 0.
    expectStock(row(QStringLiteral("F1")), {3, 0, 0, 0, E, E, E}, "after failures");
}

// A move made while the caller has a transaction open is kept or undone with it. The first block
// ends without a commit and loses everything; the second commits and keeps its single move.
TEST_F(StockTransferTest, MovesJoinTheCallersTransaction)
{
    addRow(QStringLiteral("L1"), QStringLiteral("1"), {3, 0, 0, 0, E, E, E});
    addRow(QStringLiteral("L2"), QStringLiteral("1"), {0, 0, 0, 0, E, E, E});
    {
        Transaction outer(db);
        StockTransfer::moveBetweenPlaces(db, {QStringLiteral("L1"), {}, 1, 2, 1, {}, {}});
        // A refused move inside leaves the outer unit of work usable.
        EXPECT_FALSE(StockTransfer::moveBetweenPlaces(db, {QStringLiteral("L2"), {}, 1, 2, 1, {}, {}}).ok);
        StockTransfer::moveBetweenPlaces(db, {QStringLiteral("L1"), {}, 1, 2, 1, {}, {}});
        // Read on the same connection, so the moves are visible here before any commit.
        expectStock(row(QStringLiteral("L1")), {1, 2, 0, 0, E, E, E}, "inside");
        // Not committed: everything goes back.
    }
    expectStock(row(QStringLiteral("L1")), {3, 0, 0, 0, E, E, E}, "rolled back");
    // The log rows go back together with the stock, so the count is 0 again.
    EXPECT_EQ(movements(), 0);
    {
        Transaction outer(db);
        StockTransfer::moveBetweenPlaces(db, {QStringLiteral("L1"), {}, 1, 2, 1, {}, {}});
        outer.commit();
    }
    expectStock(row(QStringLiteral("L1")), {2, 1, 0, 0, E, E, E}, "committed");
    EXPECT_EQ(movements(), 1);
}

// Damaged goods leave the main stock in packages and units, each with its own limit and refusal
// text. A case is either accepted, with its new figures and log row checked, or refused, with the
// row and the log unchanged.
TEST_F(StockTransferTest, DamagedGoodsMoves)
{
    struct Case {
        const char* name;
        // This order differs from the one addRow takes; the loop puts the values in their places.
        QVariantList before;  // stock_actual, stock_actual_unid, stock_actual1, stock_actual_unid1
        double packages, units;
        QVariantList after;  // or empty when refused
        QString refusal;
    };
    // Packages and units are added separately: 2 and 3 out of {10, 6} leave 8 and 3, and the
    // damaged side goes from {1, 0} to {3, 3}. Halves are kept, so 2.5 + 1 gives 3.5. Empty
    // damaged packages count as 0, while empty units stay empty as long as no units move. Taking
    // back 1 package when none is damaged would leave -1, so it is refused.
    const Case cases[] = {
        {"packages and units", {10, 6, 1, 0}, 2, 3, {8, 3, 3, 3}, {}},
        {"packages only keeps the units", {10, 6, 1, 2}, 1, 0, {9, 6, 2, 2}, {}},
        {"damaged 2.5 keeps its half", {10, 0, 2.5, 0}, 1, 0, {9, 0, 3.5, 0}, {}},
        {"damaged 3.5 keeps its half", {10, 0, 3.5, 0}, 1, 0, {9, 0, 4.5, 0}, {}},
        {"empty units stay empty when no units move", {10, E, 0, E}, 1, 0, {9, E, 1, E}, {}},
        {"empty damaged packages count 0", {10, 0, E, 0}, 1, 0, {9, 0, 1, 0}, {}},
        {"package shortfall", {1, 5, 0, 0}, 2, 0, {}, QStringLiteral("NO HAY STOCK SUFICIENTE")},
        {"unit shortfall", {5, 1, 0, 0}, 0, 2, {}, QStringLiteral("NO HAY STOCK  unidades SUFICIENTE")},
        {"units from an empty unit column",
         {5, E, 0, E},
         0,
         2,
         {},
         QStringLiteral("NO HAY STOCK  unidades SUFICIENTE")},
        {"negative packages below the damaged stock",
         {5, 0, 0, 0},
         -1,
         0,
         {},
         QStringLiteral("NO HAY STOCK SUFICIENTE")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString id = QStringLiteral("M%1").arg(++n);
        // The three other places hold 7, a value no case expects elsewhere, so a damaged move that
        // touched or cleared one of them would show.
        addRow(id, QStringLiteral("1"), {c.before[0], 7, 7, 7, c.before[1], c.before[2], c.before[3]});
        // Counted anew for each case, because the accepted ones before it have already added rows
        // to the log.
        const int logged = movements();
        const auto r = StockTransfer::moveToDamaged(
            db, {id, QStringLiteral("Toalla"), c.packages, c.units, QStringLiteral("roto"), QStringLiteral("ANA")});
        // The branch follows the result, not the expectation, yet a wrong outcome fails either
        // way: an accepted case must have no refusal text, and a refused one must match its text,
        // which is empty for the cases meant to pass.
        if (r.ok) {
            EXPECT_TRUE(c.refusal.isEmpty()) << c.name << ": accepted";
            expectStock(row(id), {c.after[0], 7, 7, 7, c.after[1], c.after[2], c.after[3]}, c.name);
            QSqlQuery q = Db::exec(db,
                                   QStringLiteral("SELECT local_o, local_d, stock, stock_unidades, cantidad, "
                                                  "cantidad_unid, comentario FROM movimientos WHERE id_mov = ?"),
                                   {r.idMov});
            ASSERT_TRUE(q.next()) << c.name;
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("PRINCIPAL")) << c.name;
            EXPECT_EQ(q.value(1).toString(), QStringLiteral("MALOGRADOS")) << c.name;
            // As with moves between places, the log keeps the main stock left after the move, here
            // with the remaining units beside it, empty when that column is empty.
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.after[0].toDouble()) << c.name;
            EXPECT_EQ(q.value(3).isNull(), c.after[1].isNull()) << c.name;
            EXPECT_DOUBLE_EQ(q.value(4).toDouble(), c.packages) << c.name;
            EXPECT_DOUBLE_EQ(q.value(5).toDouble(), c.units) << c.name;
            EXPECT_EQ(q.value(6).toString(), QStringLiteral("roto ")) << c.name;
        } else {
            EXPECT_EQ(r.messages, QStringList{c.refusal}) << c.name;
            expectStock(row(id), {c.before[0], 7, 7, 7, c.before[1], c.before[2], c.before[3]}, c.name);
            EXPECT_EQ(movements(), logged) << c.name;
        }
    }
}

// Sets the package stock to the given figure instead of adding to it: 3 becomes 12, not 15. The
// product, the store and the use must all match a row; with store 9 none does, so the call returns
// an error message and creates nothing.
TEST_F(StockTransferTest, DirectStockChangeNeedsTheStoreAndUseRow)
{
    addRow(QStringLiteral("C1"), QStringLiteral("1"), {3, 0, 0, 0, E, E, E});
    EXPECT_TRUE(
        StockTransfer::setPackageStock(db, QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("1"), 12).ok);
    EXPECT_DOUBLE_EQ(row(QStringLiteral("C1"))[0].toDouble(), 12);
    EXPECT_EQ(
        StockTransfer::setPackageStock(db, QStringLiteral("C1"), QStringLiteral("9"), QStringLiteral("1"), 1).messages,
        QStringList{QStringLiteral("se produjo un error")});
    EXPECT_DOUBLE_EQ(row(QStringLiteral("C1"))[0].toDouble(), 12);
}

// The check-out's linen: one unit from the main stock of the hotel's own store to the
// laundry, inside the check-out's transaction, each refusal reported and skipped.
TEST_F(StockTransferTest, LinenGoesToTheLaundryInsideTheCallersTransaction)
{
    addRow(QStringLiteral("L1"), QStringLiteral("2"), {9, 0, 0, 0, E, E, E});  // another store, listed first
    addRow(QStringLiteral("L1"), QStringLiteral("1"), {4, E, E, E, E, E, E});
    addRow(QStringLiteral("L2"), QStringLiteral("1"), {0, 0, 0, 0, E, E, E});  // nothing left to send
    addRow(QStringLiteral("L3"), QStringLiteral("1"), {2, 5, 0, 0, E, E, E});
    // Sends one unit of each product and collects one entry per product, empty when accepted, so
    // the list lines up with the ids. L4 has no stock row. The same function runs twice, first to
    // be rolled back and then to be committed.
    const auto run = [&] {
        QStringList refusals;
        for (const char* id : {"L1", "L2", "L3", "L4"}) {
            StockTransfer::LaundryMove m{
                QString::fromLatin1(id), QStringLiteral("Toalla"),        QStringLiteral("1"),
                QStringLiteral("1"),     QStringLiteral("Habitacion 12"), QStringLiteral("ANA")};
            refusals << StockTransfer::sendToLaundry(db, m).messages.join(u'|');
        }
        return refusals;
    };
    // A refusal in the middle doesn't stop the rest: L3 still goes after L2 has been refused.
    const QStringList expected{QString(), QStringLiteral("NO HAY STOCK SUFICIENTE"), QString(),
                               QStringLiteral("no EXISTE EL PRODUCTTO")};
    {
        Transaction checkout(db);
        EXPECT_EQ(run(), expected);
        // Two movements, for L1 and L3; the refused products log nothing.
        EXPECT_EQ(movements(), 2);
        // The check-out fails later on: the linen stays where it was.
    }
    EXPECT_EQ(movements(), 0);
    // The places filled with 0 by the move are empty again, so the whole row is restored and not
    // just its quantities.
    expectStock(row(QStringLiteral("L1")), {4, E, E, E, E, E, E}, "rolled back");
    {
        Transaction checkout(db);
        // The same answers as the first time, because the rollback put back the stock each of them
        // depends on.
        EXPECT_EQ(run(), expected);
        checkout.commit();
    }
    // The move names its store, so the row of store 2 is passed over even though it was stored
    // first and has more stock.
    expectStock(row(QStringLiteral("L1"), QStringLiteral("2")), {9, 0, 0, 0, E, E, E}, "other store");
    // 4 - 1 = 3 in the main stock, and the empty laundry counts as 0 and becomes 1; the other two
    // empty places become 0.
    expectStock(row(QStringLiteral("L1")), {3, 1, 0, 0, E, E, E}, "L1");
    expectStock(row(QStringLiteral("L2")), {0, 0, 0, 0, E, E, E}, "L2");
    expectStock(row(QStringLiteral("L3")), {1, 6, 0, 0, E, E, E}, "L3");
    // Ordered by id, the log follows the order of sending, and it holds the committed run only.
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_artic, local_o, local_d, comentario, usuario FROM movimientos "
                                              "ORDER BY id_mov"));
    QStringList logged;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < 5; ++i) fields << q.value(i).toString();
        logged << fields.join(u'|');
    }
    // Each row names the main stock as origin and the laundry as destination, though the caller
    // gave neither, and carries the room as comment with the added space.
    EXPECT_EQ(logged, (QStringList{QStringLiteral("L1|PRINCIPAL|Lavanderia|Habitacion 12 |ANA"),
                                   QStringLiteral("L3|PRINCIPAL|Lavanderia|Habitacion 12 |ANA")}));
}

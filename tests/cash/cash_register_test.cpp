#include "base/state.h"
#include "cash/cash_register.h"
#include "data/db.h"
#include "values/values.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include "support/installation_folder.h"
#include "support/other_pc.h"

using namespace Qt::StringLiterals;
using CashRegister::Cents;
using CashRegister::Manual;

namespace {

class CashRegisterTest : public MainDatabaseTest {
protected:

    // Every row's total in key order, in cents; -1 for an empty total.
    std::vector<Cents> totals() const
    {
        std::vector<Cents> out;
        QSqlQuery q = Db::exec(db, u"SELECT total FROM caja_almacen ORDER BY id"_s);
        while (q.next()) out.push_back(q.value(0).isNull() ? -1 : std::llround(q.value(0).toDouble() * 100));
        return out;
    }
    QStringList row(qint64 id) const
    {
        QSqlQuery q = Db::exec(db,
                               u"SELECT mov, tipo_doc, nro_doc, descripcion, ingreso, egreso, total, fechanum, fecha "
                               "FROM caja_almacen WHERE id = ?"_s,
                               {id});
        QStringList out;
        if (!q.next()) return out;
        for (int c = 0; c < 9; ++c) out << (q.value(c).isNull() ? u"<null>"_s : q.value(c).toString());
        return out;
    }
    qint64 lastId() const { return Db::scalar(db, u"SELECT MAX(id) FROM caja_almacen"_s).toLongLong(); }
    // Appends as a writer does: the balance read inside the transaction.
    void post(const CashRegister::Entry& e)
    {
        Transaction t(db);
        CashRegister::append(db, CashRegister::balance(db), e);
        t.commit();
    }

};

CashRegister::Entry sold(Cents amount)
{
    return {.mov = u"venta"_s, .fecha = QDate(2026, 3, 10), .fechanum = u"20260305"_s, .tipoDoc = u"F"_s,
            .nroDoc = u"12"_s, .descripcion = u"ARROZ"_s, .ingreso = amount};
}
CashRegister::Entry bought(Cents amount)
{
    return {.mov = u"compra"_s, .fecha = QDate(2026, 3, 10), .fechanum = u"20260301"_s, .tipoDoc = u"C"_s,
            .nroDoc = u"7"_s, .descripcion = u"AZUCAR"_s, .egreso = amount};
}
CashRegister::Entry annulled(Cents amount)
{
    return {.mov = u"ANULADO"_s, .fecha = QDate(2026, 3, 10), .fechanum = u"20260310"_s, .tipoDoc = u"F"_s,
            .nroDoc = u"12"_s, .descripcion = u"DOC ANULADO 12"_s, .egreso = amount};
}

// The balance every kind of row leaves, step by step: each writer starts from the last
// total, a new balance sets it, a row written with no total (an old editor's) is skipped.
TEST_F(CashRegisterTest, EveryRowCarriesTheBalanceAfterIt)
{
    enum Step { Sold, Bought, Annul, Income, Expense, NewTotal, EmptyTotalRow };
    const struct {
        const char* name;
        std::vector<std::pair<Step, Cents>> steps;
        std::vector<Cents> expected;
    } cases[] = {
        {"primera venta en caja vacia", {{Sold, 10000}}, {10000}},
        {"egreso en caja vacia", {{Expense, 2500}}, {-2500}},
        {"nuevo total, egreso y venta", {{NewTotal, 50000}, {Expense, 4000}, {Sold, 3000}}, {50000, 46000, 49000}},
        {"ventas, compra y anulacion", {{Sold, 6000}, {Sold, 4000}, {Bought, 1999}, {Annul, 10000}},
         {6000, 10000, 8001, -1999}},
        {"centimos exactos", {{Income, 15050}, {Income, 1}, {Expense, 10}, {Sold, 333}}, {15050, 15051, 15041, 15374}},
        {"fila sin total al final", {{Sold, 1000}, {EmptyTotalRow, 0}, {Sold, 250}}, {1000, -1, 1250}},
        {"solo filas sin total", {{EmptyTotalRow, 0}, {Income, 700}}, {-1, 700}},
        {"nuevo total en cero", {{Sold, 900}, {NewTotal, 0}, {Bought, 100}}, {900, 0, -100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(db, u"DELETE FROM caja_almacen"_s);
        for (const auto& [step, amount] : c.steps) {
            switch (step) {
                case Sold: post(sold(amount)); break;
                case Bought: post(bought(amount)); break;
                case Annul: post(annulled(amount)); break;
                case Income:
                    ASSERT_TRUE(CashRegister::addManual(db, Manual::Income, u"x"_s,
                                                        QString::number(amount / 100) + u'.' +
                                                            QString::number(amount % 100).rightJustified(2, u'0'),
                                                        u"10/03/2026"_s));
                    break;
                case Expense:
                    ASSERT_TRUE(CashRegister::addManual(db, Manual::Expense, u"x"_s,
                                                        QString::number(amount / 100) + u'.' +
                                                            QString::number(amount % 100).rightJustified(2, u'0'),
                                                        u"10/03/2026"_s));
                    break;
                case NewTotal:
                    ASSERT_TRUE(CashRegister::addManual(db, Manual::NewBalance, {}, QString::number(amount / 100),
                                                        u"10/03/2026"_s));
                    break;
                case EmptyTotalRow:
                    Db::exec(db, u"INSERT INTO caja_almacen (mov, ingreso) VALUES ('venta', 99)"_s);
                    break;
            }
        }
        EXPECT_EQ(totals(), c.expected);
    }
}

TEST_F(CashRegisterTest, ManualRowsStoreWhatWasTypedAndLeaveTheBalanceCopyAlone)
{
    Db::exec(db, u"UPDATE datos_generales SET caja_almacen = 77"_s);
    ASSERT_TRUE(CashRegister::addManual(db, Manual::NewBalance, u"ignorado"_s, u"1000"_s, u"01/03/2026"_s));
    EXPECT_EQ(row(lastId()), (QStringList{u"nuevo total "_s, u"Manual"_s, u"-"_s, u"-"_s, u"<null>"_s, u"<null>"_s,
                                          u"1000"_s, u"20260301"_s, QString::number(toDayCount(QDate(2026, 3, 1)))}));
    ASSERT_TRUE(CashRegister::addManual(db, Manual::Income, u"Aporte del dueño"_s, u"150.5"_s, u"05/03/2024"_s));
    EXPECT_EQ(row(lastId()), (QStringList{u"venta "_s, u"Manual"_s, u"-"_s, u"Aporte del dueño"_s, u"150.5"_s,
                                          u"<null>"_s, u"1150.5"_s, u"20240305"_s,
                                          QString::number(toDayCount(QDate(2024, 3, 5)))}));
    ASSERT_TRUE(CashRegister::addManual(db, Manual::Expense, u"Luz"_s, u" 40 "_s, u"12/03/2026"_s));
    EXPECT_EQ(row(lastId()).mid(0, 8), (QStringList{u"compra "_s, u"Manual"_s, u"-"_s, u"Luz"_s, u"<null>"_s, u"40"_s,
                                                    u"1110.5"_s, u"20260312"_s}));
    EXPECT_EQ(Db::scalar(db, u"SELECT caja_almacen FROM datos_generales"_s).toDouble(), 77.0);
}

// A date or an amount the register cannot take is refused naming its box, nothing written.
TEST_F(CashRegisterTest, ManualEntryRefusesWhatIsNoDateOrNoSaneAmount)
{
    const struct {
        Manual kind;
        const char* amount;
        const char* date;
        QString message;
    } cases[] = {
        {Manual::Income, "abc", "10/03/2026",
         u"La cantidad del cuadro \"Cantidad :\" \"abc\" no es un número: escríbalo con punto decimal (12.50)."_s},
        {Manual::Expense, "", "10/03/2026",
         u"Escriba la cantidad del cuadro \"Cantidad :\"."_s},
        {Manual::Income, "12,50", "10/03/2026",
         u"La cantidad del cuadro \"Cantidad :\" \"12,50\" no es un número: escríbalo con punto decimal (12.50)."_s},
        {Manual::Income, "1.505", "10/03/2026",
         u"La cantidad del cuadro \"Cantidad :\" \"1.505\" tiene más de dos decimales: escríbalo con dos a lo más "
         "(12.50)."_s},
        {Manual::Income, "100000000", "10/03/2026",
         u"La cantidad del cuadro \"Cantidad :\" \"100000000\" está fuera de rango: el máximo es 99999999.99."_s},
        {Manual::Expense, "-5", "10/03/2026",
         u"La cantidad del cuadro \"Cantidad :\" \"-5\" no puede ser menor que cero."_s},
        {Manual::Income, "10", "31/02/2026",
         u"La fecha del cuadro \"Fecha :\" \"31/02/2026\" no es una fecha. Escríbala como dd/mm/aaaa."_s},
        {Manual::NewBalance, "10", "ayer",
         u"La fecha del cuadro \"Fecha :\" \"ayer\" no es una fecha. Escríbala como dd/mm/aaaa."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount + std::string(" ") + c.date);
        const Outcome out =
            CashRegister::addManual(db, c.kind, u"x"_s, QString::fromUtf8(c.amount), QString::fromUtf8(c.date));
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.messages, QStringList{c.message});
    }
    EXPECT_TRUE(totals().empty());
    // A new balance may be below zero and holds up to the largest amount.
    EXPECT_TRUE(CashRegister::addManual(db, Manual::NewBalance, {}, u"-20.5"_s, u"10/03/2026"_s));
    EXPECT_TRUE(CashRegister::addManual(db, Manual::Income, {}, u"99999999.99"_s, u"10/03/2026"_s));
    EXPECT_EQ(totals(), (std::vector<Cents>{-2050, 9999997949}));
}

// A PC queued on the lock continues from the row the other one booked meanwhile.
TEST_F(CashRegisterTest, TwoPcsAppendingAtOnceContinueEachOther)
{
    ASSERT_TRUE(CashRegister::addManual(db, Manual::NewBalance, {}, u"100"_s, u"10/03/2026"_s));
    const Outcome out = whileAnotherPcWrites(
        file(u"daz.db"_s),
        [](QSqlQuery& q) {
            q.exec(u"INSERT INTO caja_almacen (mov, ingreso, total) VALUES ('venta', 50, 150)"_s);
        },
        [&] { return CashRegister::addManual(db, Manual::Expense, u"Luz"_s, u"30"_s, u"10/03/2026"_s); });
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(totals(), (std::vector<Cents>{10000, 15000, 12000}));
    const Cents after = whileAnotherPcWrites(
        file(u"daz.db"_s),
        [](QSqlQuery& q) { q.exec(u"INSERT INTO caja_almacen (mov, egreso, total) VALUES ('compra', 20, 100)"_s); },
        [&] {
            Transaction t(db);
            const Cents b = CashRegister::append(db, CashRegister::balance(db), sold(1));
            CashRegister::copyBalance(db, b);
            t.commit();
            return b;
        });
    EXPECT_EQ(after, 10001);
    EXPECT_EQ(Db::scalar(db, u"SELECT caja_almacen FROM datos_generales"_s).toDouble(), 100.01);
}

TEST_F(CashRegisterTest, ReadingsListRangesDocumentsAndTheirTotals)
{
    post(sold(6000));                                   // 20260305, F 12
    post(bought(1999));                                 // 20260301, C 7
    auto noDay = annulled(6000);
    noDay.fechanum.clear();                             // an old annulment row: in no range
    post(noDay);
    ASSERT_TRUE(CashRegister::addManual(db, Manual::Income, u"caja"_s, u"0.01"_s, u"31/03/2026"_s));
    Db::exec(db, u"INSERT INTO caja_almacen (fechanum, mov, ingreso) VALUES ('20260306', 'venta', 5)"_s);
    Db::exec(db, u"INSERT INTO caja_almacen (fechanum, mov) VALUES ('', 'venta')"_s);

    const CashRegister::Listing every = CashRegister::all(db);
    EXPECT_EQ(every.columns, (QStringList{u"fecha"_s, u"ingreso"_s, u"egreso"_s, u"total"_s, u"fechanum"_s, u"mov"_s,
                                          u"tipo_doc"_s, u"nro_doc"_s, u"descripcion"_s, u"id"_s}));
    ASSERT_EQ(every.rows.size(), 6);
    EXPECT_EQ(every.rows[0], (QStringList{u"10/03/2026"_s, u"60.00"_s, u""_s, u"60.00"_s, u"05/03/2026"_s, u"venta"_s,
                                          u"F"_s, u"12"_s, u"ARROZ"_s, u"1"_s}));
    EXPECT_EQ(every.rows[3].mid(0, 4), (QStringList{u"31/03/2026"_s, u"0.01"_s, u""_s, u"-19.98"_s}));
    EXPECT_EQ(every.ingresos, 6000 + 1 + 500);
    EXPECT_EQ(every.egresos, 1999 + 6000);
    // The closing balance is the last listed total, never a sum of balances.
    EXPECT_EQ(every.closing, std::optional<Cents>(-1998));

    const struct {
        const char* desde;
        const char* hasta;
        std::vector<int> ids;
        Cents ingresos, egresos;
        std::optional<Cents> closing;
    } ranges[] = {
        {"20260301", "20260305", {1, 2}, 6000, 1999, 4001},
        {"20260305", "20260305", {1}, 6000, 0, 6000},
        {"20260306", "20260331", {4, 5}, 501, 0, -1998},
        {"20260306", "20260306", {5}, 500, 0, std::nullopt},
        {"20260401", "20260430", {}, 0, 0, std::nullopt},
        {"", "20261231", {1, 2, 4, 5}, 6501, 1999, -1998},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::string(r.desde) + "-" + r.hasta);
        const CashRegister::Listing l = CashRegister::range(db, QString::fromLatin1(r.desde), QString::fromLatin1(r.hasta));
        std::vector<int> ids;
        for (const QStringList& row : l.rows) ids.push_back(row[9].toInt());
        EXPECT_EQ(ids, r.ids);
        EXPECT_EQ(l.ingresos, r.ingresos);
        EXPECT_EQ(l.egresos, r.egresos);
        EXPECT_EQ(l.closing, r.closing);
    }
    const CashRegister::Listing doc = CashRegister::document(db, u"F"_s, u"12"_s);
    ASSERT_EQ(doc.rows.size(), 2);
    EXPECT_EQ(doc.rows[1][5], u"ANULADO"_s);
    EXPECT_EQ(doc.rows[1][4], u""_s);
    EXPECT_TRUE(CashRegister::document(db, u"F"_s, u"120"_s).rows.isEmpty());
}

// The table editor's edits recompute the balances after them in the same transaction.
TEST_F(CashRegisterTest, EditorChangesAndDeletionsCarryTheBalancesAfterThem)
{
    enum Op { Set, Delete, Add };
    const struct {
        const char* name;
        Op op;
        qint64 id;
        QStringList columns, texts;
        std::vector<Cents> expected;
        QString refusal;
    } cases[] = {
        {"ingreso de la primera fila", Set, 1, {u"ingreso"_s}, {u"150"_s}, {15000, 11000, 50000, 53000, 52000}, {}},
        {"egreso en centimos", Set, 2, {u"egreso"_s}, {u"0.01"_s}, {10000, 9999, 50000, 53000, 52000}, {}},
        {"ingreso borrado despues del nuevo total", Set, 4, {u"ingreso"_s}, {u""_s}, {10000, 6000, 50000, 50000, 49000}, {}},
        // A total typed on an ordinary row would be thrown away by the next edit above it:
        // refused, and the row's total is the one worked out.
        {"total escrito en una venta", Set, 4, {u"total"_s}, {u"1000"_s}, {10000, 6000, 50000, 53000, 52000},
         CashRegister::msgTotalOnlyOnNewBalance()},
        {"total borrado en una venta", Set, 4, {u"total"_s}, {u""_s}, {10000, 6000, 50000, 53000, 52000},
         CashRegister::msgTotalOnlyOnNewBalance()},
        {"venta hecha nuevo total con su total", Set, 4, {u"mov"_s, u"total"_s}, {u"nuevo total "_s, u"1000"_s},
         {10000, 6000, 50000, 100000, 99000}, {}},
        {"nuevo total cambiado", Set, 3, {u"total"_s}, {u"200"_s}, {10000, 6000, 20000, 23000, 22000}, {}},
        {"ya no es nuevo total", Set, 3, {u"mov"_s}, {u"venta"_s}, {10000, 6000, 6000, 9000, 8000}, {}},
        {"dos celdas de una fila", Set, 1, {u"descripcion"_s, u"ingreso"_s}, {u"ARROZ"_s, u"99.99"_s},
         {9999, 5999, 50000, 53000, 52000}, {}},
        {"fila eliminada", Delete, 2, {}, {}, {10000, 50000, 53000, 52000}, {}},
        {"nuevo total eliminado", Delete, 3, {}, {}, {10000, 6000, 9000, 8000}, {}},
        {"ultima fila eliminada", Delete, 5, {}, {}, {10000, 6000, 50000, 53000}, {}},
        {"fila agregada sin total", Add, 0, {u"mov"_s, u"ingreso"_s}, {u"venta"_s, u"5"_s},
         {10000, 6000, 50000, 53000, 52000, 52500}, {}},
        {"fila agregada con total", Add, 0, {u"mov"_s, u"total"_s, u"fecha"_s}, {u"venta"_s, u"7"_s, u"10/03/2026"_s},
         {10000, 6000, 50000, 53000, 52000}, CashRegister::msgTotalOnlyOnNewBalance()},
        {"fila de nuevo total agregada", Add, 0, {u"mov"_s, u"total"_s, u"fecha"_s},
         {u"nuevo total "_s, u"7"_s, u"10/03/2026"_s}, {10000, 6000, 50000, 53000, 52000, 700}, {}},
        {"ingreso no numerico", Set, 1, {u"ingreso"_s}, {u"abc"_s}, {10000, 6000, 50000, 53000, 52000},
         u"El valor de \"ingreso\" \"abc\" no es un número: escríbalo con punto decimal (12.50)."_s},
        {"egreso negativo", Set, 2, {u"egreso"_s}, {u"-5"_s}, {10000, 6000, 50000, 53000, 52000},
         u"El valor de \"egreso\" \"-5\" no puede ser menor que cero."_s},
        {"total fuera de rango", Set, 4, {u"total"_s}, {u"123456789"_s}, {10000, 6000, 50000, 53000, 52000},
         u"El valor de \"total\" \"123456789\" está fuera de rango: el máximo es 99999999.99."_s},
        {"fecha que no es fecha", Add, 0, {u"fecha"_s, u"ingreso"_s}, {u"32/01/2026"_s, u"5"_s},
         {10000, 6000, 50000, 53000, 52000},
         u"La fecha \"32/01/2026\" no es una fecha. Escríbala como dd/mm/aaaa."_s},
        {"la clave no se cambia", Set, 1, {u"id"_s}, {u"9"_s}, {10000, 6000, 50000, 53000, 52000},
         u"La columna \"id\" no se puede cambiar."_s},
        {"fila que otro eliminó", Set, 9, {u"ingreso"_s}, {u"1"_s}, {10000, 6000, 50000, 53000, 52000},
         u"Esa fila de la caja ya no existe (otro usuario la eliminó): no se grabó nada."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(db, u"DELETE FROM caja_almacen"_s);
        post(sold(10000));
        const qint64 base = lastId() - 1;  // the case's ids count from its first row
        ASSERT_TRUE(CashRegister::addManual(db, Manual::Expense, u"x"_s, u"40"_s, u"10/03/2026"_s));
        ASSERT_TRUE(CashRegister::addManual(db, Manual::NewBalance, {}, u"500"_s, u"10/03/2026"_s));
        post(sold(3000));
        post(bought(1000));
        Outcome out;
        switch (c.op) {
            case Set: out = CashRegister::setCells(db, base + c.id, c.columns, c.texts); break;
            case Delete: out = CashRegister::deleteRow(db, base + c.id); break;
            case Add: out = CashRegister::addRow(db, c.columns, c.texts); break;
        }
        EXPECT_EQ(out.ok, c.refusal.isEmpty());
        EXPECT_EQ(out.messages, c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        EXPECT_EQ(totals(), c.expected);
        // The next posting continues from the register's balance as the editor left it.
        const Cents last = c.expected.back();
        post(sold(1));
        EXPECT_EQ(totals().back(), last + 1);
    }
}

TEST_F(CashRegisterTest, OnlyALevelOneUserEditsTheRegister)
{
    post(sold(10000));
    g.nivel_usuario = 2;
    const QString refusal = u"Solo un usuario de nivel 1 puede cambiar la caja de almacén: no se grabó nada."_s;
    EXPECT_EQ(CashRegister::setCell(db, 1, u"ingreso"_s, u"5"_s).messages, QStringList{refusal});
    EXPECT_EQ(CashRegister::addRow(db, {u"ingreso"_s}, {u"5"_s}).messages, QStringList{refusal});
    EXPECT_EQ(CashRegister::deleteRow(db, 1).messages, QStringList{refusal});
    EXPECT_EQ(totals(), std::vector<Cents>{10000});
    // The manual entries stay open to every level.
    EXPECT_TRUE(CashRegister::addManual(db, Manual::Income, u"x"_s, u"1"_s, u"10/03/2026"_s));
    g.nivel_usuario = 1;
    qint64 id = 0;
    EXPECT_TRUE(CashRegister::addRow(db, {u"ingreso"_s}, {u"5"_s}, &id));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(totals(), (std::vector<Cents>{10000, 10100, 10600}));
}

}  // namespace

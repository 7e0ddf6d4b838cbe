// The expense types kept by their key while another PC changes the list, and the
// expense row's stamp and amount.
#include "cash/workbook/expense_entry.h"
#include "data/db.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include "support/installation_folder.h"
#include "support/other_pc.h"

using namespace Qt::StringLiterals;

namespace {

// These tests call ExpenseEntry directly on the database, with no window. The fixture stores two
// types that share a name and keeps their rids, which the first test uses to rename or delete a
// type that another connection removes meanwhile. The second posts expenses and compares either
// the stored caja row or the refusal.
class ExpenseEntryTest : public MainDatabaseTest {
protected:
    void SetUp() override
    {
        MainDatabaseTest::SetUp();
        // Only quien differs, so a lookup by servicio alone could hit the wrong row.
        Db::exec(db, u"INSERT INTO tipos_gastos (servicio, quien) VALUES ('LIMPIEZA', 'PERSONAL'), "
                     "('LIMPIEZA', 'TERCEROS')"_s);
        const auto list = ExpenseEntry::types(db);
        first = list.value(0).rid;
        second = list.value(1).rid;
    }
    std::string types() const
    {
        QStringList out;
        for (const auto& t : ExpenseEntry::types(db)) out << t.servicio + u'/' + t.quien;
        return out.join(u'|').toStdString();
    }
    qint64 first = 0;
    qint64 second = 0;
};

TEST_F(ExpenseEntryTest, ATypeDeletedMeanwhileByAnotherPcIsNeitherRenamedNorTakenForItsTwin)
{
    struct Case {
        const char* label;
        bool rename;  // else delete
        const char* list;
    };
    // Both cases expect the same list, since the twin must survive a failed rename as well as a
    // failed delete.
    for (const Case& c : {Case{"rename", true, "LIMPIEZA/PERSONAL"}, Case{"delete", false, "LIMPIEZA/PERSONAL"}}) {
        SCOPED_TRACE(c.label);
        Db::exec(db, u"DELETE FROM tipos_gastos"_s);
        // The rows go back under their first rids, so that first and second still point at them in
        // the next case.
        Db::exec(db, u"INSERT INTO tipos_gastos (servicio, quien, rid) VALUES ('LIMPIEZA', 'PERSONAL', ?), "
                     "('LIMPIEZA', 'TERCEROS', ?)"_s,
                 {first, second});
        const qint64 gone = second;
        const Outcome out = whileAnotherPcWrites(
            file(u"daz.db"_s),
            [gone](QSqlQuery& q) {
                q.prepare(u"DELETE FROM tipos_gastos WHERE rid = ?"_s);
                q.addBindValue(gone);
                q.exec();
            },
            [&] {
                return c.rename ? ExpenseEntry::renameType(db, second, u"ASEO"_s) : ExpenseEntry::removeType(db, second);
            });
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.texts(),
                  QStringList{u"Ese tipo de gasto ya no existe: otro usuario lo borró. Vuelva a abrir la lista."_s});
        // The other type of the same name is left as it was.
        EXPECT_EQ(types(), c.list);
    }
}

TEST_F(ExpenseEntryTest, TheRowCarriesTheStampOfTheWorkingDateAndTheAmountInCents)
{
    struct Case {
        const char* amount;
        QDate day;
        const char* row;  // egreso|tipo|fecha_num|fecha|mes|semana, or the refusal
    };
    // The dates try the week count at its edges: 2 January 2005 is already week 2, because 1
    // January was a Saturday and week 1 ended with it. The amounts try the limit from both sides,
    // 99999999.99 being the last one accepted, and blanks around a number are ignored.
    const Case cases[] = {
        {"0.1", QDate(2000, 12, 31), "0.1|3|20001231|Domingo|12|54"},
        {" 19.99 ", QDate(2024, 2, 29), "19.99|3|20240229|Jueves|2|9"},
        {"99999999.99", QDate(2005, 1, 2), "99999999.99|3|20050102|Domingo|1|2"},
        {"100000000", QDate(2005, 1, 2), "El precio \"100000000\" está fuera de rango: el máximo es 99999999.99."},
        {".", QDate(2005, 1, 2), "El precio \".\" no es un número: escríbalo con punto decimal (12.50)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // With the table emptied, a row found below can only come from this case.
        Db::exec(db, u"DELETE FROM caja"_s);
        const Outcome out = ExpenseEntry::post(db, {QString::fromLatin1(c.amount), u"LUZ"_s, c.day});
        QString row;
        QSqlQuery q = Db::exec(db, u"SELECT egreso, tipo, fecha_num, fecha, mes, semana FROM caja"_s);
        if (q.next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) cells << q.value(i).toString();
            row = cells.join(u'|');
        }
        // One comparison serves both outcomes, so an unexpected refusal shows its message in the
        // failure.
        EXPECT_EQ((out.ok ? row : out.texts().join(u'|')).toStdString(), c.row);
        // A refusal must also leave nothing written, which the comparison above does not show.
        if (!out.ok) {
            EXPECT_TRUE(row.isEmpty());
        }
    }
}

}  // namespace

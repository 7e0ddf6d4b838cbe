// The upkeep of the room history: hand entries, the gates, corrections and deletions by
// row id on the listing's own connection, and the grid text for a spreadsheet.
#include "base/clock.h"
#include "data/db.h"
#include "data/installation.h"
#include "roomreport/report_export.h"
#include "roomreport/report_upkeep.h"
#include "roomreport/room_report.h"
#include "support/installation_folder.h"
#include "values/values.h"

#include "roomreport/report_fixture.h"

#include <QDir>

using namespace ReportUpkeep;

namespace {

// Mixed case on purpose: SetUp stores its hash with exact letter case, so the lower-cased form
// typed in the level test counts as a wrong answer.
const QString kReportPassword = QStringLiteral("Rep2026");

// The table name is joined into the SQL because a name cannot be a bound parameter, so pass fixed
// table names here. The ascending order lets the result be compared directly with range().
QList<qint64> ids(QSqlDatabase db, const QString& table)
{
    QList<qint64> out;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_histo FROM ") + table + QStringLiteral(" ORDER BY id_histo"));
    while (q.next()) out << q.value(0).toLongLong();
    return out;
}

// Both ends are included: range(1, 5) gives 1, 2, 3, 4, 5. A start above the end gives an empty
// list.
QList<qint64> range(qint64 from, qint64 to)
{
    QList<qint64> out;
    for (qint64 i = from; i <= to; ++i) out << i;
    return out;
}

// Reads the journal table historico and not the linen one. A NULL comment and an empty one both
// come back as empty text, so the tests cannot tell them apart here.
QString comment(QSqlDatabase db, qint64 id)
{
    return Db::scalar(db, QStringLiteral("SELECT comentario FROM historico WHERE id_histo = ?"), {id}).toString();
}

// Builds a listing over the journal. The table name travels beside the SQL, and the values for the
// ? marks go in params in the order of the marks.
ListingQuery historyListing(const QString& sql = QStringLiteral("SELECT * FROM historico ORDER BY id_histo"),
                            const QVariantList& params = {})
{
    return ListingQuery{QStringLiteral("historico"), sql, params};
}

// The copy's opening listing: five columns of the linen journal, no id among them.
const ListingQuery kLinenListing{QStringLiteral("historico2"),
                                 QStringLiteral("SELECT maquina, comentario, egreso, fecha_num, tipo FROM historico2 "
                                                "WHERE fecha_num = ? And tipo <> '5' ORDER BY comentario, maquina"),
                                 {QStringLiteral("20260310")}};

// Gives each test its own installation folder with a known report password, a level 1 login and a
// freshly filled history. The tests share the red1 handle for reading and writing and use prompts
// to check what was asked.
class UpkeepTest : public InstallationFolderTest {
public:
    void SetUp() override
    {
        InstallationFolderTest::SetUp();
        // The settings are loaded, changed in one field and saved whole, so the rest of what the
        // base class set up is kept.
        Installation::Settings s = loadSettingsAsOwner(folder());
        s.clave_reportes_hash = Installation::hashPassword(kReportPassword, Installation::LetterCase::Exact);
        ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
        loginAs(QStringLiteral("ADMIN"), 1);
        red1 = Db::get(QStringLiteral("red1"));
        ReportFixture::fillHistory(red1);
    }
    void TearDown() override
    {
        // A QSqlDatabase copy keeps its connection in use, so the member lets go of it before the
        // base class cleans up.
        red1 = QSqlDatabase();
        InstallationFolderTest::TearDown();
    }

    // Answers every password prompt with `typed`, recording the prompts.
    AskPassword answering(const QString& typed)
    {
        // The typed text is captured by value and outlives this call, but the prompts go to the
        // fixture through this, so the returned function must not outlive the test.
        return [this, typed](const QString& prompt) {
            prompts << prompt;
            return typed;
        };
    }

    QSqlDatabase red1;
    // Grows with each question during a test. Comparing it with an exact list proves both the
    // wording and the number of times the password was asked, so loops must clear it before each
    // case.
    QStringList prompts;
};

}  // namespace

// Runs each entry at level 1 and compares the row count before and after, so a refused entry is
// shown to write nothing. For an accepted one the newest row is read back column by column.
TEST_F(UpkeepTest, ManualEntryWritesTheHandRowOrSaysWhatIsWrong)
{
    const QString badAmount = QStringLiteral("El monto debe ser un numero, por ejemplo 150.50");
    const QString badDate =
        QStringLiteral("La fecha no es valida: escriba el dia, el mes y el año, por ejemplo 07/03/2026");
    const QString outOfRange =
        QStringLiteral("El monto debe estar entre -1000000 y 1000000, con dos decimales como maximo");
    struct Case {
        // The cases fill just the first five fields; user and level are set in the loop.
        ManualEntry entry;
        QString message;  // empty: written
        QString fechaNum, fechaTex;
        double costo;
    };
    // The limits are tried on both sides: 1000000 is written, 1000000.01 is refused, and 10.005
    // fails for its third decimal. -0.07 must pass although 0.07 * 100 is 7.000000000000001 in
    // doubles, so a plain whole-number test of the cents would refuse it. 1e300 does read as a
    // number, hence the range message and not the number one. One-digit days and months are padded
    // (7 and 3 give 20260307), while a two-digit year is refused.
    const Case cases[] = {
        {{"150.50", "07", "03", "2026", "extra"}, "", "20260307", "07/03/2026", 150.5},
        {{" -20 ", "7", "3", "2026", "gasto"}, "", "20260307", "07/03/2026", -20},
        {{"abc", "07", "03", "2026", "x"}, badAmount, "", "", 0},
        {{"", "07", "03", "2026", "x"}, badAmount, "", "", 0},
        {{"10", "31", "02", "2026", "x"}, badDate, "", "", 0},
        {{"10", "7", "3", "26", "x"}, badDate, "", "", 0},
        {{"10", "", "03", "2026", "x"}, badDate, "", "", 0},
        {{"1000000", "9", "3", "2026", "tope"}, "", "20260309", "09/03/2026", 1000000},
        {{"-0.07", "9", "3", "2026", "centimos"}, "", "20260309", "09/03/2026", -0.07},
        {{"1e300", "07", "03", "2026", "x"}, outOfRange, "", "", 0},
        {{"-1e300", "07", "03", "2026", "x"}, outOfRange, "", "", 0},
        {{"1000000.01", "07", "03", "2026", "x"}, outOfRange, "", "", 0},
        {{"10.005", "07", "03", "2026", "x"}, outOfRange, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.amount.toStdString() + " " + c.entry.day.toStdString());
        const qint64 before = Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico")).toLongLong();
        // A copy is taken because the cases are const.
        ManualEntry entry = c.entry;
        entry.user = QStringLiteral("ADMIN");
        entry.level = 1;
        // The empty answer does not match the stored password, so a written row also shows that
        // level 1 gets through without it.
        const Outcome out = addManualEntry(red1, entry, answering(QString()));
        if (!c.message.isEmpty()) {
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.texts(), QStringList{c.message});
            EXPECT_EQ(Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico")).toLongLong(), before);
            continue;
        }
        ASSERT_TRUE(out.ok) << out.texts().join(u' ').toStdString();
        EXPECT_TRUE(out.texts().isEmpty());
        // The highest id is the row just added. The checks below go by column position, so a
        // change in the SELECT order must be carried into their indexes.
        QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT fecha_num, fecha_tex, costo, comentario, autor, tipo, "
                                                    "maquina, \"hora inicial\", fecha, jornada, admin FROM historico "
                                                    "ORDER BY id_histo DESC LIMIT 1"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), c.fechaNum);
        EXPECT_EQ(q.value(1).toString(), c.fechaTex);
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), c.costo);
        EXPECT_EQ(q.value(3).toString(), c.entry.comment);
        EXPECT_EQ(q.value(4).toString(), "ADMIN");  // who typed it
        EXPECT_EQ(q.value(10).toString(), "1");     // the attendant it counts for
        EXPECT_EQ(q.value(5).toString(), "4");
        // The room and the start time must be NULL, not empty text: a hand entry belongs to no
        // stay.
        EXPECT_TRUE(q.value(6).isNull());
        EXPECT_TRUE(q.value(7).isNull());
        // Dated the day chosen, as fecha_num and fecha_tex are, not the day it was typed.
        EXPECT_DOUBLE_EQ(q.value(8).toDouble(), toDayCount(*parseDate(c.fechaTex)));
        EXPECT_EQ(q.value(9).toString(), "");
    }
}

// Levels 1 and 2 write with no question asked; levels 0, 3, 4 and 5 are asked once for the report
// password, and their answer alone decides.
TEST_F(UpkeepTest, AHandEntryIsWrittenByLevelsOneAndTwoOrWithTheReportPassword)
{
    const QString prompt = QStringLiteral(" Introduzca la clave de reportes (la que se dio al crear la instalacion)");
    struct Case {
        const char* user;
        int level;
        QString typed;
        QStringList texts;    // empty: written
        QStringList prompts;  // the password asked
    };
    // ROSA appears with a missing, a wrong, a wrongly cased and the right password at the same
    // level, so the answer is the one thing that varies. Level 0 is asked too, unlike at the
    // deletion gate, which turns it away at once.
    const Case cases[] = {
        {"ADMIN", 1, "", {}, {}},
        {"MARIA", 2, "", {}, {}},
        {"ROSA", 4, "", {"no es el password"}, {prompt}},
        {"ROSA", 4, "otra", {"no es el password"}, {prompt}},
        {"ROSA", 4, kReportPassword.toLower(), {"no es el password"}, {prompt}},
        {"ROSA", 4, kReportPassword, {}, {prompt}},
        {"PEDRO", 3, "otra", {"no es el password"}, {prompt}},
        {"LUIS", 5, kReportPassword, {}, {prompt}},
        {"NADIE", 0, "otra", {"no es el password"}, {prompt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " " + std::to_string(c.level) + " " + c.typed.toStdString());
        // The fixture lives through the whole loop, so the prompts of the previous case would
        // otherwise be counted in this one.
        prompts.clear();
        const qint64 before = Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico")).toLongLong();
        const ManualEntry entry{.amount = QStringLiteral("-55"),
                                .day = QStringLiteral("10"),
                                .month = QStringLiteral("03"),
                                .year = QStringLiteral("2026"),
                                .comment = QStringLiteral("ajuste"),
                                .user = QString::fromLatin1(c.user),
                                .level = c.level};
        const Outcome out = addManualEntry(red1, entry, answering(c.typed));
        EXPECT_EQ(out.texts(), c.texts);
        EXPECT_EQ(prompts, c.prompts);
        const qint64 after = Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico")).toLongLong();
        if (!c.texts.isEmpty()) {
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(after, before);
            continue;
        }
        ASSERT_TRUE(out.ok);
        // Exactly one row more: a second insert would go unnoticed if just the newest row were
        // read.
        EXPECT_EQ(after, before + 1);
        QSqlQuery q = Db::exec(red1, QStringLiteral("SELECT autor, costo, comentario, tipo FROM historico "
                                                    "ORDER BY id_histo DESC LIMIT 1"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), QString::fromLatin1(c.user));
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), -55);
        EXPECT_EQ(q.value(2).toString(), "ajuste");
        EXPECT_EQ(q.value(3).toString(), "4");
    }
}

// Fixes the order of the checks: the fields are read first, the password comes after. The typed
// password is the right one, so the amount is the sole cause of the refusal.
TEST_F(UpkeepTest, AnEntryThatDoesNotReadIsRefusedBeforeThePasswordIsAsked)
{
    const ManualEntry entry{.amount = QStringLiteral("cincuenta"),
                            .day = QStringLiteral("10"),
                            .month = QStringLiteral("03"),
                            .year = QStringLiteral("2026"),
                            .comment = QStringLiteral("ajuste"),
                            .user = QStringLiteral("ROSA"),
                            .level = 4};
    const Outcome out = addManualEntry(red1, entry, answering(kReportPassword));
    EXPECT_EQ(out.texts(), QStringList{"El monto debe ser un numero, por ejemplo 150.50"});
    // No prompt at all, which shows the entry was rejected before the question.
    EXPECT_TRUE(prompts.isEmpty());
}

// Drives the three gate functions and the closing password through one table. Each case fixes the
// result, the messages and the prompts, so a gate that asks when it should refuse outright fails
// as well.
TEST_F(UpkeepTest, GatesFollowTheLevelOrTheReportPassword)
{
    using Fn = Outcome (*)(Gate, int, const AskPassword&);
    // allowEditWindowAndClose takes neither gate nor level. This lambda drops both to fit the
    // common signature, and since it captures nothing it converts to the plain function pointer.
    // The gate and level in the close cases therefore have no effect.
    const Fn allowClose = [](Gate, int, const AskPassword& ask) { return allowEditWindowAndClose(ask); };
    const QString prompt = QStringLiteral(" Introduzca la clave de reportes (la que se dio al crear la instalacion)");
    const QString enabled = QStringLiteral(
        "Ya esta habilitado la opcion de borrado, ahora solo debe seleccionar el registro y pulsar la tecla SUPRIMIR");
    struct Case {
        const char* what;
        Fn fn;
        Gate gate;
        int level;
        QString typed;
        // Kept apart from the texts because neither implies the other: key level 1 succeeds with a
        // message, and close wrong fails without one.
        bool ok;
        QStringList texts;
        QStringList prompts;
    };
    // Under Gate::UserLevel the level decides and nothing is asked. Under Gate::ReportPassword the
    // password decides, so level 2 or 3 gets through with it, but level 0 is refused for deletion
    // before any question, even with the right password ready. Level 0 also gets a different text
    // from levels 2 and 4 when deleting by level. The notices that accompany success belong to the
    // level gate; the password gate succeeds silently.
    const Case cases[] = {
        {"delete level 1", deletionGate, Gate::UserLevel, 1, "", true, {}, {}},
        {"delete level 2", deletionGate, Gate::UserLevel, 2, "", false, {"No tiene permiso para borrar Reportes"}, {}},
        {"delete level 4", deletionGate, Gate::UserLevel, 4, "", false, {"No tiene permiso para borrar Reportes"}, {}},
        {"delete level 0", deletionGate, Gate::UserLevel, 0, "", false, {"NO TIENE ACCESO A ESTA OPCION"}, {}},
        {"copy delete level 0",
         deletionGate,
         Gate::ReportPassword,
         0,
         kReportPassword,
         false,
         {"No tiene permiso para ingresar a Reportes"},
         {}},
        {"copy delete right", deletionGate, Gate::ReportPassword, 3, kReportPassword, true, {}, {prompt}},
        {"copy delete wrong", deletionGate, Gate::ReportPassword, 2, "otra", false, {"no es el password"}, {prompt}},
        {"copy delete cancelled", deletionGate, Gate::ReportPassword, 2, "", false, {"no es el password"}, {prompt}},
        {"key level 1", allowKeyDeletion, Gate::UserLevel, 1, "", true, {enabled}, {}},
        {"key level 2", allowKeyDeletion, Gate::UserLevel, 2, "", false, {"No tiene permiso para borrar Reportes"}, {}},
        {"copy key right", allowKeyDeletion, Gate::ReportPassword, 2, kReportPassword, true, {}, {prompt}},
        {"edit level 1",
         allowEditWindow,
         Gate::UserLevel,
         1,
         "",
         true,
         {"tener cuidado en no modificar los registros !!"},
         {}},
        {"edit level 4", allowEditWindow, Gate::UserLevel, 4, "", false, {"NO TIENE ACCESO A ESTA OPCION"}, {}},
        {"copy edit right", allowEditWindow, Gate::ReportPassword, 3, kReportPassword, true, {}, {prompt}},
        {"copy edit wrong", allowEditWindow, Gate::ReportPassword, 3, "x", false, {"no es el password"}, {prompt}},
        {"close right", allowClose, Gate::UserLevel, 1, kReportPassword, true, {}, {" Introduzca el password  "}},
        {"close wrong", allowClose, Gate::UserLevel, 1, "x", false, {}, {" Introduzca el password  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        const Outcome out = c.fn(c.gate, c.level, answering(c.typed));
        EXPECT_EQ(out.ok, c.ok);
        EXPECT_EQ(out.texts(), c.texts);
        EXPECT_EQ(prompts, c.prompts);
    }
}

// Guards the case of an installation with no report password stored: a blank hash must not be
// matched by a blank answer.
TEST_F(UpkeepTest, AnEmptyAnswerNeverUnlocks)
{
    Installation::Settings s = loadSettingsAsOwner(folder());
    s.clave_reportes_hash.clear();
    ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
    EXPECT_FALSE(reportPasswordMatches(QString()));
    // The same rule seen through a caller, where a cancelled prompt arrives as an empty answer.
    EXPECT_FALSE(allowEditWindowAndClose(answering(QString())).ok);
}

TEST_F(UpkeepTest, DeleteRowHitsTheListedIdOnTheListingsOwnDatabase)
{
    // Another folder's room database with the same history: its row 5 is not the one listed.
    QDir(folder()).mkdir(QStringLiteral("otra"));
    // Opened under a connection name of its own, so both databases are live at once and a delete
    // sent to the wrong connection would show.
    QSqlDatabase other =
        Db::openFile(folder() + QStringLiteral("/otra/red1.db"), QStringLiteral("otra_red1"), QStringLiteral("red1"));
    ReportFixture::fillHistory(other);

    const Outcome out = deleteRow(red1, historyListing(), 5);
    EXPECT_TRUE(out.ok);
    EXPECT_TRUE(out.texts().isEmpty());
    // The fixture fills ids 1 to 16, so only 5 may be missing.
    QList<qint64> left = range(1, 16);
    left.removeOne(5);
    EXPECT_EQ(ids(red1, "historico"), left);
    EXPECT_EQ(ids(other, "historico"), range(1, 16));

    // The same id a second time: the row is gone, and the user is told so instead of getting a
    // silent success.
    EXPECT_EQ(deleteRow(red1, historyListing(), 5).texts(),
              QStringList{"El registro ya no existe: fue borrado desde otra estacion"});
    // No id is what listedRowId gives for a header or padding row, so this is the answer when no
    // real record is selected.
    EXPECT_EQ(deleteRow(red1, historyListing(), std::nullopt).texts(),
              QStringList{"Primero debe seleccionar un registro"});

    // A linen listing's row goes from the linen journal only.
    EXPECT_TRUE(deleteRow(red1, ListingQuery{"historico2", "SELECT * FROM historico2", {}}, 2).ok);
    // Both tables have a row 2. It leaves historico2 while the journal still holds its own, so the
    // listing's table decides where the id applies.
    EXPECT_EQ(ids(red1, "historico2"), (QList<qint64>{1, 3, 4, 5}));
    EXPECT_EQ(ids(red1, "historico"), left);
    // The handle must be released before its connection is closed by name, since Qt reports a
    // connection as still in use while a copy of it exists.
    other = QSqlDatabase();
    Db::close(QStringLiteral("otra_red1"));
}

// The delete works on the ids gathered when the listing was shown, not on a new run of its SQL. A
// row inserted between the two proves the difference.
TEST_F(UpkeepTest, DeleteListingRemovesExactlyTheListedRows)
{
    const QString totals = QStringLiteral("Este listado muestra totales: no tiene registros que borrar");
    struct Case {
        const char* what;
        ListingQuery listing;
        QStringList texts;
        // The ids expected to survive in each table, without the late row 17, which is added in
        // the comparison.
        QList<qint64> historyLeft, linenLeft;
    };
    // The one room case lists rows 2, 3 and 16, leaving 1 and 4 to 15. The linen case removes 2, 3
    // and 5 from historico2 and leaves the journal whole. An empty listing is a success that
    // deletes nothing, while a grouped listing or one of another table is refused with the totals
    // message.
    const Case cases[] = {
        {"opening listing",
         historyListing("SELECT * FROM historico WHERE fecha_num >= ? And tipo <> '5' order by id_histo", {"20260307"}),
         {},
         {1, 3, 7},
         range(1, 5)},
        {"one room",
         historyListing("SELECT * FROM historico WHERE maquina = ?", {"104"}),
         {},
         QList<qint64>{1} + range(4, 15),
         range(1, 5)},
        {"linen opening listing", kLinenListing, {}, range(1, 16), {1, 4}},
        {"empty listing",
         historyListing("SELECT * FROM historico WHERE fecha_num = ?", {"20250101"}),
         {},
         range(1, 16),
         range(1, 5)},
        {"grouped listing",
         historyListing("SELECT maquina, Sum(costo) FROM historico GROUP BY maquina"),
         {totals},
         range(1, 16),
         range(1, 5)},
        {"other table", ListingQuery{"admin", "SELECT * FROM admin", {}}, {totals}, range(1, 16), range(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Refilled for each case, so every one starts from rows 1 to 16 and the late insert gets
        // id 17.
        ReportFixture::fillHistory(red1);
        // Must run before the insert below, or the late row would be among the shown ids.
        const GridText shown = RoomReport::run(red1, c.listing);
        // Another PC posts a stay of room 104 today after the listing was shown (id 17):
        // it matches the listings, yet the user never saw it, so it stays.
        Db::exec(red1, QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", fecha_num, tipo) "
                                      "VALUES ('104', '10:00  Mar 10', '20260310', '1')"));
        const Outcome out = deleteListing(red1, c.listing, shown.rowIds);
        EXPECT_EQ(out.ok, c.texts.isEmpty());
        EXPECT_EQ(out.texts(), c.texts);
        // Row 17 must survive in every case, the refused ones included. It goes last because ids()
        // sorts by id.
        EXPECT_EQ(ids(red1, "historico"), c.historyLeft + QList<qint64>{17});
        EXPECT_EQ(ids(red1, "historico2"), c.linenLeft);
    }
}

// All four ways of changing a row are tried with ids that exist in red1. A call that ignored the
// flag would therefore change live data and be caught by the checks at the end.
TEST_F(UpkeepTest, ListingsOfTheBackupCopyChangeNothing)
{
    const QString refused =
        QStringLiteral("Este listado es de la copia de respaldo lobackup.db: sus registros no se modifican");
    ListingQuery backup = historyListing();
    // The flag is the one difference from historyListing(), which other tests edit successfully,
    // so the refusal comes from it and not from the table or the SQL.
    backup.backupCopy = true;
    EXPECT_FALSE(rowEditsAllowed(backup));
    const Outcome outs[] = {
        deleteRow(red1, backup, 3),
        deleteListing(red1, backup, QList<qint64>{1, 2, 3}),
        changeComment(red1, backup, 3, QStringLiteral("X")),
        deletePanelRow(red1, backup, 3, QStringLiteral("101")),
    };
    for (const Outcome& out : outs) {
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.texts(), QStringList{refused});
    }
    // Checked once after the four calls: no row deleted, and row 3 keeps the comment that
    // changeComment tried to replace.
    EXPECT_EQ(ids(red1, "historico"), range(1, 16));
    EXPECT_EQ(comment(red1, 3), "SHAMPOO");
}

TEST_F(UpkeepTest, CommentChangeActsOnTheRowIdOnly)
{
    // A second row with the same start, end, date and room as row 13.
    Db::exec(red1, QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", \"hora final\", fecha_num, "
                                  "comentario, tipo) SELECT maquina, \"hora inicial\", \"hora final\", fecha_num, "
                                  "comentario, tipo FROM historico WHERE id_histo = 13"));
    // The copy got id 17. Matching by room, date and times would change row 13 too, and only the
    // id separates the two.
    const Outcome out = changeComment(red1, historyListing(), 17, QStringLiteral("PAGO CON TARJETA"));
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.texts(), QStringList{"Comentario ingresado"});
    EXPECT_EQ(comment(red1, 17), "PAGO CON TARJETA");
    EXPECT_EQ(comment(red1, 13), "");

    // A hand entry has no start time: it is found by its id all the same.
    EXPECT_TRUE(changeComment(red1, historyListing(), 15, QStringLiteral("COCHERA")).ok);
    EXPECT_EQ(comment(red1, 15), "COCHERA");

    // Never on a linen listing, whose rows are not journal rows.
    const Outcome linen = changeComment(red1, kLinenListing, 2, QStringLiteral("X"));
    EXPECT_FALSE(linen.ok);
    EXPECT_EQ(linen.texts(), QStringList{"Solamente se puede modificar el comentario de los registros del "
                                         "historial de habitaciones"});
    // Id 2 exists in the journal as well. Had the linen row's id been used there, this unrelated
    // record would have received the text.
    EXPECT_EQ(comment(red1, 2), "");
    EXPECT_FALSE(rowEditsAllowed(kLinenListing));
    EXPECT_TRUE(rowEditsAllowed(historyListing()));
}

TEST_F(UpkeepTest, DeletionPanelNeedsARoomAndDeletesByTheRowId)
{
    // A room of nothing but spaces counts as no room, and the refusal leaves all 16 rows in place
    // although the id is valid.
    EXPECT_EQ(deletePanelRow(red1, historyListing(), 13, QStringLiteral("  ")).texts(),
              QStringList{"no esta permitida esta accion"});
    EXPECT_EQ(ids(red1, "historico"), range(1, 16));

    const Outcome out = deletePanelRow(red1, historyListing(), 13, QStringLiteral("102"));
    EXPECT_TRUE(out.ok);
    // The panel confirms a deletion with a message, while deleteRow stays silent on success.
    EXPECT_EQ(out.texts(), QStringList{"El registro ha sido borrado"});
    QList<qint64> left = range(1, 16);
    left.removeOne(13);
    EXPECT_EQ(ids(red1, "historico"), left);
}

TEST(UpkeepGrid, ListedRowIdReadsTheIdColumn)
{
    QStringList header;
    // Fifteen names, c0 to c14, put id_histo at index 15, the sixteenth column.
    for (int c = 0; c < 15; ++c) header << QStringLiteral("c%1").arg(c);
    header << QStringLiteral("id_histo");
    // Copying the header leaves text such as c0 in the other cells, so 42 is the one number in the
    // row and can come from no other column.
    QStringList row = header;
    row[15] = QStringLiteral("42");
    const GridText full{{header, row, QStringList(16, QString())}};
    EXPECT_EQ(listedRowId(full, 1), std::optional<qint64>(42));
    EXPECT_EQ(listedRowId(full, 0), std::nullopt);  // the header row
    EXPECT_EQ(listedRowId(full, 2), std::nullopt);  // a padding row
    EXPECT_EQ(listedRowId(full, 3), std::nullopt);
    const GridText linen{
        {{"Habitacion", "  Articulo", "Cantidad", "fecha_num", "tipo"}, {"101", "TOALLA", "1", "20260310", "2"}}};
    // There is no id column here, and the numbers in the other cells, such as room 101, must not
    // be taken for one.
    EXPECT_EQ(listedRowId(linen, 1), std::nullopt);
}

// A tab or line break inside a cell would shift the columns or split the row in the spreadsheet,
// so each such character becomes one space.
TEST(UpkeepGrid, GridTextIsTabsAndCarriageReturns)
{
    const GridText grid{
        {{"Habit", "Hora ingreso", "(S/.)"}, {"101", "", "30"}, {"102", "a\tb", "linea\r\nsiguiente"}, {"", "", ""}}};
    // In the third row a\tb turns into a b, and \r\n turns into two spaces, one per character. The
    // rows are joined by a carriage return with none after the last, and the blank row keeps its
    // two tabs so that the column count holds.
    EXPECT_EQ(ReportExport::gridText(grid),
              QStringLiteral("Habit\tHora ingreso\t(S/.)\r101\t\t30\r102\ta b\tlinea  siguiente\r\t\t"));
    EXPECT_EQ(ReportExport::gridText(GridText{}), QString());
}

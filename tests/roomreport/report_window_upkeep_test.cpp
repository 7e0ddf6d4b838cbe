// The upkeep the report windows host: the manual entry, the deletion gates and the
// deletions by row id, the comment panel on linen listings, the printed listing and
// the clipboard text. Each change runs the listing again with its totals.
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "forms/clipboard.h"
#include "forms/flexgrid.h"
#include "print/printer.h"
#include "roomreport/room_report_window.h"
#include "roomreport/report_fixture.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// SetUp stores only the hash of this text. The case tables below spell the right answer out as a
// literal instead of using the constant, so a change here must be made in their rows too.
const QString kReportPassword = QStringLiteral("Rep2026");

// Opens the report windows over a history that is refilled for each test and drives them by
// control name. Answers to dialogs are queued in `messages` before the press that asks for them,
// and the outcome is read back from three places: the journal table, the labels and the listing
// text. The user and level live in the global state `g`, which the table tests overwrite for each
// case.
class ReportUpkeepWindowTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        Installation::Settings s = loadSettingsAsOwner(folder());
        s.clave_reportes_hash = Installation::hashPassword(kReportPassword, Installation::LetterCase::Exact);
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on to ask for a
        // password that was never stored.
        ASSERT_TRUE(saveSettingsAsOwner(folder(), s));
        // Level 1 passes the deletion gate, and the name is what the manual entry is later
        // expected to carry as its author.
        loginAs(QStringLiteral("ADMIN"), 1);
        ReportFixture::fillHistory();
    }
    static QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
    static int rows(const char* where)
    {
        // The condition is pasted into the SQL as it stands, so rows("1") is true for every row
        // and counts the whole journal.
        return Db::scalar(red1(), QStringLiteral("SELECT count(*) FROM historico WHERE ") + QString::fromLatin1(where))
            .toInt();
    }
    static QString label(Form* w, const char* name) { return w->control<QLabel>(QString::fromLatin1(name))->text(); }
    static void type(Form* w, const char* name, const QString& text)
    {
        // setText emits textChanged but not textEdited, so a handler tied to real typing would not
        // run here.
        w->control<QLineEdit>(QString::fromLatin1(name))->setText(text);
    }
    static FlexGrid* grid(Form* w) { return w->findChild<FlexGrid*>(QStringLiteral("MSFlexGrid1")); }
    // Makes the listed row of `id` the grid's current row.
    static void selectRow(RoomReportWindow* w, const char* id)
    {
        // Row 0 holds the headings, so the search starts at 1, and column 15 holds id_histo. If
        // the id is not listed, the current cell stays where it was and nothing fails here; the
        // checks after the press have to show it.
        const GridText listed = w->listingText();
        for (int r = 1; r < listed.rows(); ++r)
            if (listed.at(r, 15) == QLatin1String(id)) grid(w)->setCurrentCell(r, 2);
    }
};

}  // namespace

// One entry is sent twice through the same panel: first with an amount that is not a number, then
// with a good one. Only the amount is typed again, so the day, month and comment found in the
// written row also prove that the refusal kept the other fields.
TEST_F(ReportUpkeepWindowTest, ManualEntryIsPaddedRefusedWhenNotANumberAndTotalled)
{
    auto* w = Forms::get<RoomReportWindow>(Win::internet9);
    w->press("agregar");
    EXPECT_TRUE(w->control<QGroupBox>(QStringLiteral("Frame3"))->isVisibleTo(w));
    EXPECT_EQ(label(w, "Label37"), "Al pulsar Aceptar, la lista muestra el ingreso con sus totales.");
    // The amount is the only bad field. Day 7 and month 3 are single digits on purpose: the row
    // must be stored under 20260307, because an unpadded key would not compare correctly with the
    // others.
    type(w, "Text8", QStringLiteral("ciento"));
    type(w, "t_d_3", QStringLiteral("7"));
    type(w, "t_m_3", QStringLiteral("3"));
    type(w, "Text10", QStringLiteral("extra"));
    w->press("Command22");
    EXPECT_EQ(messages->texts(), QStringList{"El monto debe ser un numero, por ejemplo 150.50"});
    EXPECT_TRUE(w->control<QGroupBox>(QStringLiteral("Frame3"))->isVisibleTo(w));  // keeps what was typed
    // The history already holds two entries of kind 4, so 2 means that the refused one wrote
    // nothing.
    EXPECT_EQ(rows("tipo = '4'"), 2);

    // The texts pile up from press to press; without this the earlier refusal would still be in
    // the list checked after the second press.
    messages->clear();
    type(w, "Text8", QStringLiteral("150.50"));
    w->press("Command22");
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(rows("tipo = '4' AND fecha_num = '20260307' AND comentario = 'extra' AND costo = 150.5"), 1);
    EXPECT_FALSE(w->control<QGroupBox>(QStringLiteral("Frame3"))->isVisibleTo(w));
    // 258.00 of the start view plus 150.50. The entry's day, 7 March, is the first day that view
    // covers, so it counts.
    EXPECT_EQ(label(w, "Label1"), "408.50");  // the start view again, with the entry
    // Read again after the press, since the text is a snapshot. The search goes through all cells,
    // so it does not depend on the comment's column.
    const GridText listed = w->listingText();
    bool shown = false;
    for (int r = 1; r < listed.rows(); ++r)
        for (int c = 0; c < listed.cols(); ++c) shown = shown || listed.at(r, c) == QLatin1String("extra");
    EXPECT_TRUE(shown);  // as the panel's note says, without leaving the window
    // The entry is in an attendant's total: the day's total is the sum of the attendants'.
    EXPECT_EQ(Format(Val(label(w, "Label11")) + Val(label(w, "Label13")) + Val(label(w, "Label8")),
                     QStringLiteral("0.00")),
              QStringLiteral("408.50"));
    // Both fields are read in one text. In SQL a NULL on either side makes the whole result NULL,
    // so a missing author or number fails the comparison too.
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT admin || '|' || autor FROM historico WHERE comentario = 'extra'"))
                  .toString(),
              QStringLiteral("1|ADMIN"));
}

// Two levels are run through the same entry of -55: level 4 is asked for the report password,
// level 2 is not. In internet9 a written entry brings the total from 258.00 to 203.00. No day is
// typed, so the row also shows that the panel proposes today, 10 March.
TEST_F(ReportUpkeepWindowTest, AHandEntryOfAReceptionistNeedsTheReportPasswordAndBearsHerName)
{
    const QString prompt = QStringLiteral(" Introduzca la clave de reportes (la que se dio al crear la instalacion)");
    const struct {
        const char* name;
        const WindowName& window;
        const char* user;
        qint16 level;
        const char* password;  // nullptr: no answer scripted; "": Cancel
        QStringList texts;
        bool written;
        const char* total;  // Label1 afterwards (internet9: 258.00 before)
    } cases[] = {
        {"receptionist, Cancel", Win::internet9, "ROSA", 4, "", {prompt, "no es el password"}, false, "258.00"},
        {"receptionist, wrong", Win::internet9, "ROSA", 4, "ajuste", {prompt, "no es el password"}, false, "258.00"},
        {"receptionist, right", Win::internet9, "ROSA", 4, "Rep2026", {prompt}, true, "203.00"},
        {"level 2", Win::internet9, "MARIA", 2, nullptr, {}, true, "203.00"},
        {"copy, receptionist, wrong",
         Win::internet9a,
         "ROSA",
         4,
         "otra",
         {prompt, "no es el password"},
         false,
         nullptr},
        {"copy, receptionist, right", Win::internet9a, "ROSA", 4, "Rep2026", {prompt}, true, nullptr},
    };
    // Gives ROSA the number 2, so that the author check can tell a number looked up by name from
    // the fallback 1 expected for MARIA.
    Db::exec(ownerDatabase(QStringLiteral("red1")), QStringLiteral("INSERT INTO admin (numero, nombre) VALUES ('2', 'ROSA')"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the journal back to its 16 rows, so that the 17 or 16 expected below does not
        // depend on the cases before.
        ReportFixture::fillHistory();
        g.nombre_usuario = QString::fromLatin1(c.user);
        g.nivel_usuario = c.level;
        auto* w = Forms::get<RoomReportWindow>(c.window);
        // Cleared after the window is fetched and before the entry, so that only texts of the
        // entry are compared.
        messages->clear();
        w->press("agregar");
        type(w, "Text8", QStringLiteral("-55"));
        type(w, "Text10", QStringLiteral("ajuste"));
        // The null test comes first because the second operand reads the character pointed to. The
        // answer must be queued before Command22 is pressed, as the prompt comes up during that
        // press.
        if (c.password && !*c.password) messages->cancelInput();
        if (c.password && *c.password) messages->type(QString::fromLatin1(c.password));
        w->press("Command22");
        EXPECT_EQ(messages->texts(), c.texts);
        EXPECT_EQ(rows("tipo = '4' AND comentario = 'ajuste'"), c.written ? 1 : 0);
        // Counting the whole table as well catches a row written with a different comment, which
        // the count above would miss.
        EXPECT_EQ(rows("1"), c.written ? 17 : 16);
        if (c.written) {
            EXPECT_EQ(rows("tipo = '4' AND comentario = 'ajuste' AND costo = -55 AND fecha_num = '20260310'"), 1);
            // Her name as the author; the attendant's number the list gives her (ROSA is
            // attendant "2"), else attendant "1".
            const QString who =
                Db::scalar(red1(), QStringLiteral("SELECT autor || '|' || admin FROM historico WHERE comentario = 'ajuste'"))
                    .toString();
            EXPECT_EQ(who, QString::fromLatin1(c.user) + (QLatin1String(c.user) == QLatin1String("ROSA")
                                                              ? QStringLiteral("|2")
                                                              : QStringLiteral("|1")));
        }
        // A refused entry keeps the panel open with what was typed.
        EXPECT_EQ(w->control<QGroupBox>(QStringLiteral("Frame3"))->isVisibleTo(w), !c.written);
        if (!c.written) {
            EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text8"))->text(), "-55");
        }
        if (c.total) {
            EXPECT_EQ(label(w, "Label1"), c.total);
        }
        w->Unload();
        processEvents();
    }
}

// Walks through the gates in front of a range deletion: the level, then the report password in the
// copy window, then the question. A case that stops at one gate lists no text of a later one. Only
// the last case deletes: 13 of the 16 rows are listed and 3 remain, among them an amenity of 9
// March that the listing does not show.
TEST_F(ReportUpkeepWindowTest, RangeDeletionIsGated)
{
    const struct {
        const char* name;
        const WindowName& window;
        qint16 level;
        const char* password;  // nullptr: no prompt
        int answer;            // to the question; 0: no question
        QStringList texts;
        int left;  // journal rows left
    } cases[] = {
        {"level 2 may not", Win::internet9, 2, nullptr, 0, {"No tiene permiso para borrar Reportes"}, 16},
        {"level 1, answered No",
         Win::internet9,
         1,
         nullptr,
         Msg::No,
         {"Está a punto de borrar los registros seleccionados, desea continuar?"},
         16},
        {"copy, wrong password", Win::internet9a, 1, "otra", 0, {" Introduzca la clave de reportes (la que se dio al crear la instalacion)", "no es el password"}, 16},
        {"level 1, Yes",
         Win::internet9,
         1,
         nullptr,
         Msg::Yes,
         {"Está a punto de borrar los registros seleccionados, desea continuar?"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReportFixture::fillHistory();
        messages->clear();
        g.nivel_usuario = c.level;
        auto* w = Forms::get<RoomReportWindow>(c.window);
        if (c.window == Win::internet9a) {
            // The copy opens on the linen listing, so it is first switched to the journal;
            // otherwise the gates would be tried on another table's rows.
            w->control<QComboBox>(QStringLiteral("Combo2"))->setEditText(QStringLiteral("Todos"));
            w->runHandler("Command6");  // the journal listing of today
        }
        if (c.password) messages->type(QString::fromLatin1(c.password));
        if (c.answer) messages->answer(c.answer);
        w->runHandler("Command42");
        EXPECT_EQ(messages->texts(), c.texts);
        if (c.answer) {
            // The question is the last message shown, and `buttons` is a set of flags, hence the
            // bit test. With No as the default, a stray Enter deletes nothing.
            EXPECT_TRUE(messages->shown().back().buttons & Msg::DefaultButton2);  // No by default
        }
        EXPECT_EQ(rows("1"), c.left);
        if (c.left == 3) {
            EXPECT_EQ(label(w, "Label1"), "0.00");  // totals of the emptied listing
        }
        w->Unload();
        processEvents();
    }
}

// The deletion works on the grid's current row, so the row is selected between switching the mode
// on and pressing Delete. Id 13 is a stay that cost 50, which makes both the row count and the
// total change visibly.
TEST_F(ReportUpkeepWindowTest, DeleteKeyRemovesTheListedRowById)
{
    auto* w = Forms::get<RoomReportWindow>(Win::internet9);
    w->press("borrarregis");
    EXPECT_TRUE(w->control<QCheckBox>(QStringLiteral("Check1"))->isChecked());
    selectRow(w, "13");
    messages->answer(Msg::Yes);
    w->press("MSFlexGrid1_Delete");
    EXPECT_EQ(rows("id_histo = 13"), 0);
    EXPECT_EQ(rows("1"), 15);
    EXPECT_EQ(label(w, "Label1"), "208.00");  // 258 less the stay of 50
    EXPECT_EQ(messages->texts().back(), "desea eliminar este registro?");
}

// The comment goes to the journal row with the id of the selected line. The linen listing reads
// another table, so there the two editing actions must be disabled and are not pressed at all.
TEST_F(ReportUpkeepWindowTest, CommentChangesTheRowShownAndNeverALinenRow)
{
    auto* w = Forms::get<RoomReportWindow>(Win::internet9);
    selectRow(w, "14");
    w->press("modifire");
    type(w, "Text2", QStringLiteral("DOS CERVEZAS"));
    w->press("Command44");
    EXPECT_EQ(messages->texts(), QStringList{"Comentario ingresado"});
    EXPECT_EQ(rows("id_histo = 14 AND comentario = 'DOS CERVEZAS'"), 1);

    auto* linen = Forms::get<RoomReportWindow>(Win::internet9a);  // its start view lists historico2
    EXPECT_FALSE(linen->findChild<QAction*>(QStringLiteral("modifire"))->isEnabled());
    EXPECT_FALSE(linen->findChild<QAction*>(QStringLiteral("editar"))->isEnabled());
}

TEST_F(ReportUpkeepWindowTest, PrintedListingAndClipboardText)
{
    auto recording = std::make_unique<RecordingPrinter>();
    // The plain pointer is taken before the move, because ownership passes to setPrinter and
    // `recording` is empty afterwards.
    RecordingPrinter* rec = recording.get();
    setPrinter(std::move(recording));
    auto* w = Forms::get<RoomReportWindow>(Win::internet9);
    w->press("Command2");
    EXPECT_EQ(rec->documentsEnded(), 1);
    QStringList printed;
    for (const PrintOp& op : rec->texts()) printed << op.text;
    // QStringList::contains compares whole items, so the total line and the client's name must
    // each have been printed as a text of their own.
    EXPECT_TRUE(printed.contains("TOTAL :  258.00"));
    EXPECT_TRUE(printed.contains("SOTO"));
    // Takes the recorder out again, so `rec` must not be used after this line; its texts were
    // copied above.
    setPrinter(nullptr);

    w->press("cop");
    EXPECT_EQ(messages->texts(), QStringList{"Ahora debe abrir Excel y poner la opcion pegar"});
    // Lines end in a carriage return alone and cells are parted by tabs. split keeps empty parts,
    // so a separator after the last row would give 15 lines instead of 14.
    const QStringList lines = Clipboard::text().split(u'\r');
    EXPECT_EQ(lines.size(), 14);  // the heading and 13 rows
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Cliente\tfecha_tex\tHabit\tHora ingreso\t")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("SOTO\t07/03/26\t104\t22:00  Sab 07\t")));
}

// The new stay is dated 10 March and so falls inside the range on screen. A deletion by dates
// would take it along, though the user never saw it; a deletion by the ids of the listing leaves
// it: 16 + 1 - 13 = 4.
TEST_F(ReportUpkeepWindowTest, RangeDeletionLeavesRowsPostedAfterTheListingWasShown)
{
    auto* w = Forms::get<RoomReportWindow>(Win::internet9);  // the journal from three days back
    ASSERT_EQ(rows("1"), 16);
    // Another PC posts a stay of today while the listing is shown.
    const QString path = Db::pathOf(QStringLiteral("red1"));
    {
        QSqlDatabase other = Db::openFile(path, QStringLiteral("otro_pc_red1"), QStringLiteral("red1"));
        Db::exec(other, QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", costo, fecha_num, tipo) "
                                       "VALUES ('104', '10:00  Mar 10', 60, '20260310', '1')"));
    }
    // Closed by name only after the block has ended and destroyed `other`, since Qt wants no
    // QSqlDatabase object of a connection left when the connection is removed.
    Db::close(QStringLiteral("otro_pc_red1"));
    messages->answer(Msg::Yes);
    w->press("Command42");
    EXPECT_EQ(messages->texts(), QStringList{"Está a punto de borrar los registros seleccionados, desea continuar?"});
    // The 13 rows shown are gone; the three before the listing's range and the new stay stay.
    EXPECT_EQ(rows("1"), 4);
    EXPECT_EQ(rows("maquina = '104' AND costo = 60"), 1);
    EXPECT_EQ(label(w, "Label1"), "60.00");  // the listing again: the new stay alone
}

// The two members of the planner family over one agenda: the day view (slots as rows,
// the position found free) and its copy (slots as columns, the month's entries, the
// position being the row double-clicked).
#include "agenda/agenda_fixture.h"
#include "agenda/planner_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

struct PlannerCase {
    const char* label;
    WindowName window;
    bool loadsOnButton;
    bool slotsAsColumns;
    int clickPosition;  // where the new entry is double-clicked: a column of the day view, a row of the copy
    int storedPosition;
    const char* fechaNum;  // the day a pick of the 12th saves on
};

const PlannerCase kCases[] = {
    {"day", Win::frm_comprom, false, false, 3, 1, "20260312"},
    {"copy", Win::frm_comprom2, true, true, 5, 5, "20260301"},
};

std::string caseName(const ::testing::TestParamInfo<PlannerCase>& param) { return param.param.label; }

class PlannerCopyTest : public AgendaTest, public ::testing::WithParamInterface<PlannerCase> {
public:
    void SetUp() override
    {
        AgendaTest::SetUp();
        ASSERT_TRUE(Forms::show(GetParam().window));
        w = Forms::get<PlannerWindow>(GetParam().window);
        ASSERT_NE(w, nullptr);
    }
    // The day grid's cell of a slot at a position (a column of the day view, a row of the copy).
    std::pair<int, int> cell(int hour, int minute, int position) const
    {
        FlexGrid* g = w->MSFlexGrid1;
        if (GetParam().slotsAsColumns) {
            for (int c = 1; c < g->Cols(); ++c)
                if (g->TextMatrix(2, c).toInt() == hour && g->TextMatrix(3, c).toInt() == minute) return {position, c};
        } else {
            for (int r = 1; r < g->Rows(); ++r)
                if (g->TextMatrix(r, 7).toInt() == hour && g->TextMatrix(r, 8).toInt() == minute) return {r, position};
        }
        return {-1, -1};
    }
    QString text(std::pair<int, int> at) const { return w->MSFlexGrid1->TextMatrix(at.first, at.second); }
    void doubleClick(std::pair<int, int> at)
    {
        w->MSFlexGrid1->setCurrentCell(at.first, at.second);
        w->MSFlexGrid1_DblClick();
    }
    PlannerWindow* w = nullptr;
};

TEST_P(PlannerCopyTest, NewModifyAndDeleteFromItsGrid)
{
    const PlannerCase& k = GetParam();
    if (k.loadsOnButton) {
        EXPECT_EQ(w->Tmes->text(), QString());  // nothing loads until its button is pressed
        ASSERT_TRUE(w->press(QStringLiteral("Command7")));
    }
    EXPECT_EQ(w->Tmes->text(), QStringLiteral("03"));
    w->MSFlexGrid5->setCurrentCell(2, 4);  // 12 March 2026
    w->tomar_fecha1();
    EXPECT_EQ(w->txtfechanum->text(), QString::fromLatin1(k.fechaNum));

    const auto ten = cell(10, 0, k.clickPosition);
    doubleClick(ten);
    ASSERT_TRUE(w->Picture1->isVisible());
    EXPECT_TRUE(w->Command3->isEnabled());
    EXPECT_FALSE(w->Command4->isEnabled());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("21"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("10"));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("30"));
    w->Text8->setText(QStringLiteral("Reunión"));
    w->Combo3->setCurrentText(QStringLiteral("11"));
    w->Combo4->setCurrentText(QStringLiteral("00"));
    ASSERT_TRUE(w->press(QStringLiteral("Command3")));
    const QString day = QString::fromLatin1(k.fechaNum);
    const QString pos = QString::number(k.storedPosition);
    EXPECT_EQ(rows(), (QStringList{day + " 21 " + pos + " Reunión " + day, day + " 22 " + pos + " Reunión " + day}));
    const auto tenThirty = cell(10, 30, k.storedPosition);
    EXPECT_EQ(text(tenThirty), QStringLiteral("Reunión"));

    doubleClick(tenThirty);
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_EQ(w->Text8->text(), QStringLiteral("Reunión"));
    w->Text8->setText(QStringLiteral("Reunión de socios"));
    w->press(QStringLiteral("Command4"));
    EXPECT_EQ(rows(), (QStringList{day + " 21 " + pos + " Reunión de socios " + day,
                                   day + " 22 " + pos + " Reunión de socios " + day}));
    EXPECT_TRUE(messages->texts().isEmpty());

    doubleClick(cell(10, 0, k.storedPosition));
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command1"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(text(tenThirty), QString());
}

INSTANTIATE_TEST_SUITE_P(Variants, PlannerCopyTest, ::testing::ValuesIn(kCases), caseName);

class PlannerMonthCopyTest : public PlannerCopyTest {};

// The copy shows the whole month on one grid: a cell stands for the entry painted there,
// whatever its day; the rows above the entries hold the slot and open nothing.
TEST_P(PlannerMonthCopyTest, ACellOfTheMonthViewChangesTheEntryOfItsDay)
{
    for (int hora : {21, 22})
        Db::exec(db,
                 QStringLiteral("INSERT INTO horas_agenda (hora, \"año\", mes, dia, fecha_num, descripcion, posicion, "
                                "hora_i, min_i, hora_f, min_f, fecha_num_alarm, entrada) "
                                "VALUES (?, '2026', 3, 12, 20260312, 'Dentista', 6, 10, 0, 10, 59, 20260312, 1)"),
                 {hora});
    ASSERT_TRUE(w->press(QStringLiteral("Command7")));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 0), QStringLiteral(" Cuartos/dias"));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(0, 1), QStringLiteral("1:00"));
    EXPECT_EQ(w->MSFlexGrid1->TextMatrix(4, 0), QStringLiteral("1"));
    const auto ten = cell(10, 0, 6);
    EXPECT_EQ(text(ten), QStringLiteral("Dentista"));

    doubleClick(cell(10, 0, 2));
    EXPECT_FALSE(w->Picture1->isVisible());

    doubleClick(ten);
    w->Text8->setText(QStringLiteral("Dentista y farmacia"));
    w->press(QStringLiteral("Command4"));
    EXPECT_EQ(rows(), (QStringList{"20260312 21 6 Dentista y farmacia 20260312",
                                   "20260312 22 6 Dentista y farmacia 20260312"}));
    EXPECT_EQ(text(ten), QStringLiteral("Dentista y farmacia"));

    w->Image4_Click();  // the next month shows from its first day
    EXPECT_EQ(w->txtfechanum->text(), QStringLiteral("20260401"));
    EXPECT_EQ(text(ten), QString());
}

INSTANTIATE_TEST_SUITE_P(Copy, PlannerMonthCopyTest, ::testing::Values(kCases[1]), caseName);

}  // namespace

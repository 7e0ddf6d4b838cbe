// The board's hidden history writer, its list pickers, the failures of the live-row
// write and the small controls of the stay dialog and the cleaning panel.
#include "room_board_support.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMouseEvent>

TEST_F(RoomBoardTest, PickingFromTheRoomListsLooksTheRoomUp)
{
    seedStandardRooms();
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '0' WHERE maquina = '102'"));
    Forms::unload(Win::frm_excel);

    struct C {
        const char* type;
        int rooms;
        int pick;
        const char* room;
        const char* price;
        const char* message;  // empty: the room is ready
        bool dialogOpen;
    };
    const C cases[] = {{"SIMPLE", 2, 1, "104", "40.00", "", true},
                       {"DOBLE", 1, 0, "102", "60.00", "La habitacion 102 esta por limpiar", false},
                       {"MATRIMONIAL", 1, 0, "103", "80.00", "", true}};
    for (const C& c : cases) {
        SCOPED_TRACE(c.type);
        messages->clear();
        board()->runHandler(QStringLiteral("Label44"));  // NUEVO
        auto* combo3 = ctl<QComboBox>("Combo3");
        combo3->setCurrentIndex(combo3->findText(QString::fromLatin1(c.type)));
        Q_EMIT combo3->activated(combo3->currentIndex());
        auto* combo4 = ctl<QComboBox>("Combo4");
        ASSERT_EQ(combo4->count(), c.rooms);
        combo4->setCurrentIndex(c.pick);
        Q_EMIT combo4->activated(c.pick);
        EXPECT_EQ(text("Text2"), QString::fromLatin1(c.room));
        EXPECT_EQ(text("Tcosto"), QString::fromLatin1(c.price));
        const QStringList expected = *c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{};
        EXPECT_EQ(messages->texts(), expected);
        EXPECT_EQ(ctl<QGroupBox>("Frame2")->isVisibleTo(board()), c.dialogOpen);
    }
}

TEST_F(RoomBoardTest, AFailedLiveRowWriteShowsTheWritersMessages)
{
    seedStandardRooms();
    struct C {
        const char* trigger;
        QStringList shown;
        const char* warning;
    };
    const C cases[] = {
        {"CREATE TRIGGER refuse BEFORE UPDATE ON tiempo_real BEGIN SELECT RAISE(ABORT, 'bloqueado'); END",
         {QStringLiteral("falla en LLENAR REGISTRO"), QStringLiteral("error")},
         ""},
        {"CREATE TRIGGER refuse BEFORE INSERT ON historico BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         {QStringLiteral("Transaccion interrumpida en la tabla : historico")},
         "Advertencia, actuar sobre BD"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.trigger);
        Forms::unload(Win::frm_excel);
        Db::exec(red1(), QString::fromLatin1(c.trigger));
        messages->clear();
        checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
        EXPECT_EQ(messages->texts(), c.shown);
        EXPECT_EQ(text("Text11"), QString::fromLatin1(c.warning));
        EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
        EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->readyColour());
        Db::exec(red1(), QStringLiteral("DROP TRIGGER refuse"));
    }
}

TEST_F(RoomBoardTest, TheHiddenHistoryWriterPostsWhatItIsAskedFor)
{
    seedStandardRooms();
    g.traslado_automatico = 0;
    setClock(10, 0);
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("45"));
    auto* writer = ctl<QPushButton>("Command7");
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->text(), QStringLiteral("COMMAND7   (traslado a historico)"));
    EXPECT_FALSE(writer->isVisibleTo(board()));

    // A stay already filed is not filed twice.
    g.ultima_accion_habitacion = QStringLiteral("1a");
    setText("Text2", QStringLiteral("101"));
    messages->clear();
    EXPECT_TRUE(Forms::press(Win::frm_excel, QStringLiteral("Command7")));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);

    // A stay whose row was removed elsewhere gets it back, from its live row.
    Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
    board()->runHandler(QStringLiteral("Command7"));
    board()->runHandler(QStringLiteral("Command7"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    QSqlQuery h =
        Db::exec(red1(), QStringLiteral("SELECT \"hora inicial\", \"hora final\", duracion, costo, tipohabit, "
                                        "fecha_num, cliente, id_histo FROM historico"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toString(), QStringLiteral("10:00  Mar 10"));
    EXPECT_EQ(h.value(1).toString(), QStringLiteral("12:00  Mie 11"));
    EXPECT_EQ(h.value(2).toString(), QStringLiteral("1 dias 2 Horas"));
    EXPECT_DOUBLE_EQ(h.value(3).toDouble(), 45.0);
    EXPECT_EQ(h.value(4).toString(), QStringLiteral("SIMPLE"));
    EXPECT_EQ(h.value(5).toString(), QStringLiteral("20260310"));
    EXPECT_EQ(h.value(6).toString(), QStringLiteral("JUAN PEREZ"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("extra27")).toLongLong(), h.value(7).toLongLong());
    EXPECT_FALSE(h.next());

    // A fixed stay without a total is refused; a total of 0 is filed with a warning.
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET \"hora inicial\" = '09:00:00', modo = 'OCU', pagar = '0', "
                                    "total = '' WHERE maquina = '102'"));
    setText("Text2", QStringLiteral("102"));
    board()->runHandler(QStringLiteral("Command7"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no----")});
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE maquina = '102'")), 0);
    messages->clear();
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET total = '0' WHERE maquina = '102'"));
    board()->runHandler(QStringLiteral("Command7"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("Atencion, el precio es cero")});
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE maquina = '102'")), 1);

    // "1b" posts nothing while automatic transfers are off, and any other code nothing at all.
    messages->clear();
    setText("Text2", QStringLiteral("101"));
    for (const char* code : {"1b", "2"}) {
        g.ultima_accion_habitacion = QString::fromLatin1(code);
        board()->runHandler(QStringLiteral("Command7"));
        EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QStringLiteral("OCU")) << code;
    }
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 2);

    // With them on, "1b" is the check-out posting: the room is left for cleaning.
    g.traslado_automatico = 1;
    g.ultima_accion_habitacion = QStringLiteral("1b");
    board()->runHandler(QStringLiteral("Command7"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no hay implementos para llevar a lavanderia")});
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->cleaningColour());
}

TEST_F(RoomBoardTest, PanelsMenuAndDialogShifts)
{
    seedStandardRooms();
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '', pagar = '0' WHERE maquina = '102'"));
    RoomBoardWindow* b = board();

    // The right button pops up the board's menu with its two entries.
    auto* menu = b->findChild<QMenu*>(QStringLiteral("DERECHO"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("MENU1"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("MENU2"));
    b->MSFlexGrid2_MouseDown(Qt::LeftButton, QPoint(5, 5));
    EXPECT_FALSE(menu->isVisible());
    b->MSFlexGrid2_MouseDown(Qt::RightButton, QPoint(5, 5));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    // A click on the cleaning panel's background closes it, without touching the room.
    b->show();
    openRoom(QStringLiteral("102"));
    auto* frame3 = ctl<QGroupBox>("Frame3");
    ASSERT_TRUE(frame3->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), frame3->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame3, &press);
    EXPECT_FALSE(frame3->isVisible());
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));
    for (const char* hidden : {"Command1", "Command11", "Command12"})
        EXPECT_FALSE(ctl<QPushButton>(hidden)->isVisibleTo(b)) << hidden;
    EXPECT_EQ(ctl<QPushButton>("Command1")->text(), QStringLiteral("TRASLADAR DE STK PRINCIPAL A STK2"));

    // "<" lifts the stay dialog 1000 twips above the top, ">" puts it at the top, and
    // a double click on its background closes it.
    openRoom(QStringLiteral("101"));
    auto* frame2 = ctl<QGroupBox>("Frame2");
    b->runHandler(QStringLiteral("Label46"));
    EXPECT_EQ(frame2->y(), -1000 / 15);
    b->runHandler(QStringLiteral("Label47"));
    EXPECT_EQ(frame2->y(), 0);
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), frame2->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame2, &dbl);
    EXPECT_FALSE(frame2->isVisible());
    b->hide();
}

// "Modificar" rewrites the stay; the room's cell keeps the colour it had.
TEST_F(RoomBoardTest, ACorrectedStayKeepsItsCellsColour)
{
    seedStandardRooms();
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    ASSERT_EQ(board()->cellColour(QStringLiteral("101")), board()->occupiedColour());
    openRoom(QStringLiteral("101"));
    setText("Combo1", QString());  // no hours: the stay becomes open-ended
    board()->runHandler(QStringLiteral("Label52"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QStringLiteral("ILIM"));
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->occupiedColour());
    // The board's copy of the row follows the change: the panel shows the running count.
    board()->selectRoom(QStringLiteral("101"));
    board()->MSFlexGrid2_Click();
    EXPECT_EQ(text("Label14"), QStringLiteral("40.00"));
}

// The board fits a 1366 x 768 screen (and any smaller one it is opened on): whole on
// the screen, with its clock and its commands inside the window.
TEST_F(RoomBoardTest, TheBoardFitsTheScreenWithItsClockAndCommands)
{
    seedStandardRooms();
    RoomBoardWindow* b = board();
    b->show();
    processEvents();
    const QRect frame = b->frameGeometry();
    EXPECT_LE(frame.width(), 1366);
    EXPECT_LE(frame.height(), 740);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    for (const char* name : {"Label38", "Label39", "Label44", "Label42", "Label40", "MSFlexGrid2"}) {
        auto* w = ctl<QWidget>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(b->rect().contains(QRect(w->mapTo(b, QPoint(0, 0)), w->size()))) << name;
    }
    // The stay dialog opens whole inside the board, its buttons in reach.
    openRoom(QStringLiteral("101"));
    auto* dialog = ctl<QGroupBox>("Frame2");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(b->rect().contains(dialog->geometry()));
    b->hide();
}

// The board opens without its stay dialog and cleaning panel: they are made, hidden, when
// a room is first worked, when one of their controls is asked for or pressed by name.
TEST_F(RoomBoardTest, TheStayDialogIsMadeWhenFirstNeeded)
{
    seedStandardRooms();
    Forms::unload(Win::frm_excel);
    struct C {
        const char* first;  // what reaches the dialog first
        std::function<void(RoomBoardWindow*)> act;
    };
    const C cases[] = {
        {"a click on a room", [](RoomBoardWindow* b) { b->MSFlexGrid2_Click(); }},
        {"a control asked for", [](RoomBoardWindow* b) { b->control<QLineEdit>(QStringLiteral("Tcliente")); }},
        {"a button pressed", [](RoomBoardWindow* b) { b->runHandler(QStringLiteral("Label29")); }},
        {"a hidden box asked for", [](RoomBoardWindow* b) { b->control<QLineEdit>(QStringLiteral("Text2")); }},
    };
    {
        // A hidden command answers before its button is made, and makes nothing.
        RoomBoardWindow* b = board();
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = 'OCU' WHERE maquina = '102'"));
        EXPECT_TRUE(b->runHandler(QStringLiteral("Command4")));
        EXPECT_EQ(b->cellColour(QStringLiteral("102")), b->occupiedColour());
        EXPECT_EQ(b->findChild<QPushButton*>(QStringLiteral("Command4")), nullptr);
        EXPECT_EQ(b->findChild<QGroupBox*>(QStringLiteral("Frame2")), nullptr);
        Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET modo = '' WHERE maquina = '102'"));
        Forms::unload(Win::frm_excel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const C& c : cases) {
        SCOPED_TRACE(c.first);
        RoomBoardWindow* b = board();
        EXPECT_EQ(b->findChild<QGroupBox*>(QStringLiteral("Frame2")), nullptr);
        EXPECT_EQ(b->findChild<QGroupBox*>(QStringLiteral("Frame3")), nullptr);
        // The hidden boxes and command buttons come with the dialog.
        EXPECT_EQ(b->findChild<QLineEdit*>(QStringLiteral("Text2")), nullptr);
        EXPECT_EQ(b->findChild<QPushButton*>(QStringLiteral("Command7")), nullptr);
        c.act(b);
        for (const char* name : {"Text2", "Text3", "Text4"}) {
            auto* box = b->findChild<QLineEdit*>(QString::fromLatin1(name));
            ASSERT_NE(box, nullptr) << name;
            EXPECT_FALSE(box->isVisibleTo(b)) << name;
        }
        for (const char* name : {"Command7", "Command4", "Command3", "Command5", "Command6", "Command9"}) {
            auto* button = b->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_FALSE(button->isVisibleTo(b)) << name;
        }
        EXPECT_FALSE(b->findChild<QPushButton*>(QStringLiteral("Command4"))->isEnabled());
        auto* frame2 = b->findChild<QGroupBox*>(QStringLiteral("Frame2"));
        ASSERT_NE(frame2, nullptr);
        EXPECT_FALSE(frame2->isVisibleTo(b));
        ASSERT_NE(b->findChild<QGroupBox*>(QStringLiteral("Frame3")), nullptr);
        // The room list is the board's, in board order.
        auto* combo4 = b->findChild<QComboBox*>(QStringLiteral("Combo4"));
        ASSERT_NE(combo4, nullptr);
        ASSERT_EQ(combo4->count(), 4);
        EXPECT_EQ(combo4->itemText(0), QStringLiteral("101"));
        EXPECT_EQ(combo4->currentText(), QString());
        Forms::unload(Win::frm_excel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

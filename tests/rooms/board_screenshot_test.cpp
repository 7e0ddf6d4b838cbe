// Not a check: grabs the board with rooms in each state into a picture for the
// documentation (docs/screens/frm_excel.png). Run with --gtest_also_run_disabled_tests
// on a 1366 x 768 screen; the picture goes to the screenshot folder (support/screenshot.h).
#include "room_board_support.h"
#include "support/screenshot.h"

// Seeds fourteen rooms and walks the clock from 8:30 to 10:05 while stays begin and end, so that
// rooms in different states stand side by side when the board is grabbed. Each check-in or
// check-out belongs to the setClock call before it, so the order of the steps decides the times on
// the picture. The DISABLED_ prefix keeps it out of ordinary runs.
TEST_F(RoomBoardTest, DISABLED_BoardScreenshot)
{
    seedRooms({{"101", "SIMPLE", nullptr, 40},
               {"102", "SIMPLE", nullptr, 40},
               {"103", "DOBLE", nullptr, 60},
               {"104", "DOBLE", nullptr, 60},
               {"105", "MATRIMONIAL", nullptr, 80},
               {"106", "MATRIMONIAL", nullptr, 80},
               {"201", "SIMPLE", nullptr, 40},
               {"202", "SIMPLE", nullptr, 40},
               {"203", "DOBLE", nullptr, 60},
               {"204", "DOBLE", nullptr, 60},
               {"205", "MATRIMONIAL", nullptr, 80},
               {"206", "MATRIMONIAL", nullptr, 80},
               {"301", "SIMPLE", nullptr, 40},
               {"302", "DOBLE", nullptr, 60}});
    Db::exec(daz(), QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PC, marca, modelo) VALUES "
                                   "('A1', 'JABON', 1.5, '1', '0'), ('A2', 'SHAMPOO', 2, '1', '0'), "
                                   "('A3', 'PAPEL HIGIENICO', 1, '1', '0')"));
    g.traslado_automatico = 1;
    // Set before the first check-in: a stay begun now and still open at the end is 95 minutes old
    // at 10:05.
    setClock(8, 30);
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    checkIn(QStringLiteral("103"), QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("120"),
            QStringLiteral("ROSA DIAZ"));
    checkIn(QStringLiteral("105"), QStringLiteral("LIBRE"), QStringLiteral("1"), QStringLiteral("0"));
    checkIn(QStringLiteral("202"), QStringLiteral("6"), QStringLiteral("0"), QStringLiteral("55"));
    checkIn(QStringLiteral("204"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    checkIn(QStringLiteral("206"), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("150"));
    setClock(9, 45);
    // 204 leaves here and 302 only at 10:05, which gives two finished stays of different age.
    checkOut(QStringLiteral("204"));
    checkIn(QStringLiteral("302"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    setClock(10, 5);
    checkOut(QStringLiteral("302"));
    board()->selectRoom(QStringLiteral("103"));
    board()->MSFlexGrid2_Click();
    // The timer's handler is called by hand, as the picture is taken at once and waits for no
    // tick.
    board()->Timer1_Timer();
    board()->show();
    // Lets the newly shown board handle its pending layout and paint events before it is grabbed.
    processEvents();
    EXPECT_TRUE(saveScreenshot(board(), QStringLiteral("frm_excel")));
}

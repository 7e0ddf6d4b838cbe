// Changing a running stay, check-out with and without automatic transfers, the
// dirty/ready cycle and a check-out that fails half-way.
#include "room_board_support.h"
#include "support/other_pc.h"
#include "support/short_busy_wait.h"

#include "base/files.h"
#include "roomreport/room_report_window.h"
#include "rooms/front_desk.h"
#include "rooms/stay.h"

#include <QDir>

namespace {

// Two amenities, one linen article, and stock rows in the hotel's own store ("1",
// use "1") and in another store listed first.
void seedArticles(QSqlDatabase daz)
{
    const char* ins = "INSERT INTO articulos (id_articulo, articulo, PC, marca, modelo) VALUES (?,?,?,?,?)";
    Db::exec(daz, QString::fromLatin1(ins),
             {QStringLiteral("A1"), QStringLiteral("JABON"), 1.5, QStringLiteral("1"), QStringLiteral("0")});
    Db::exec(daz, QString::fromLatin1(ins),
             {QStringLiteral("A2"), QStringLiteral("SHAMPOO"), 2.25, QStringLiteral("1"), QStringLiteral("0")});
    Db::exec(daz, QString::fromLatin1(ins),
             {QStringLiteral("L1"), QStringLiteral("TOALLA"), 9.0, QStringLiteral("0"), QStringLiteral("1")});
    Db::exec(daz, QString::fromLatin1(ins),
             {QStringLiteral("V1"), QStringLiteral("GASEOSA"), 1.0, QStringLiteral("1"), QStringLiteral("2")});
    const char* stock = "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stk2) VALUES (?,?,?,?,?)";
    Db::exec(daz, QString::fromLatin1(stock), {QStringLiteral("A1"), QStringLiteral("2"), QStringLiteral("1"), 5, 0});
    Db::exec(daz, QString::fromLatin1(stock), {QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("1"), 10, 0});
    Db::exec(daz, QString::fromLatin1(stock), {QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("1"), 3, 0});
    // SHAMPOO has no stock row in the hotel's store: a shortfall to report.
}

double stock(QSqlDatabase daz, const char* id, const char* store, const char* column = "stock_actual")
{
    return Db::scalar(daz,
                      QStringLiteral("SELECT %1 FROM almacen WHERE id_articulo = ? AND cod_local = ?")
                          .arg(QString::fromLatin1(column)),
                      {QString::fromLatin1(id), QString::fromLatin1(store)})
        .toDouble();
}

}  // namespace

TEST_F(RoomBoardTest, ModifyReplacesTheStaysOwnHistoryRow)
{
    seedStandardRooms();
    // A stay of last month with the same start caption must survive the change.
    Db::exec(red1(), QStringLiteral("INSERT INTO historico (maquina, \"hora inicial\", costo, fecha_num) "
                                    "VALUES ('101', '21:00  Mar 10', 77, '20260210')"));
    setClock(21, 0);
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("50"));
    const qint64 firstKey = live(QStringLiteral("101"), QStringLiteral("extra27")).toLongLong();
    ASSERT_GT(firstKey, 0);

    setClock(23, 0);
    openRoom(QStringLiteral("101"));
    EXPECT_EQ(text("Label21"), QStringLiteral("21:00  Mar 10"));
    setText("Combo1", QStringLiteral("3"));
    setText("Tcosto", QStringLiteral("65"));
    messages->clear();
    board()->runHandler(QStringLiteral("Label52"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("    REGISTRO MODIFICADO")});

    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("flag1")).toString(), QStringLiteral("OTRO"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("hora inicial")).toString(), QStringLiteral("21:00:00"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("hora final")).toString(), QStringLiteral("00:01:00"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("faltan")).toString(), QStringLiteral("01:00:00"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("total")).toString(), QStringLiteral("65"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("ticket")).toString(), QStringLiteral("0"));

    // The old stay row is gone, the one of last month stays, the new one is keyed.
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE id_histo = ?"), {firstKey}), 0);
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE costo = 77")), 1);
    const qint64 newKey = live(QStringLiteral("101"), QStringLiteral("extra27")).toLongLong();
    EXPECT_NE(newKey, firstKey);
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT costo FROM historico WHERE id_histo = ?"), {newKey}).toDouble(),
              65.0);
    EXPECT_EQ(
        Db::scalar(red1(), QStringLiteral("SELECT duracion FROM historico WHERE id_histo = ?"), {newKey}).toString(),
        QStringLiteral("3 Horas"));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 2);
    EXPECT_EQ(board()->cellColour(QStringLiteral("101")), board()->occupiedColour());

    // A second change of the marked stay keeps the time left.
    // (An unmarked stay would show 22:00 - 22:15, a quarter of an hour.)
    setClock(22, 15);
    openRoom(QStringLiteral("101"));
    setText("Combo1", QStringLiteral("1"));
    board()->runHandler(QStringLiteral("Command2"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("faltan")).toString(), QStringLiteral("01:15:00"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("ticket")).toString(), QStringLiteral("101"));
}

TEST_F(RoomBoardTest, ModifyRunsOnlyOnAnOccupiedRoom)
{
    seedStandardRooms();
    openRoom(QStringLiteral("101"));
    setText("Combo1", QStringLiteral("3"));
    board()->press(QStringLiteral("Label52"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La habitacion 101 no esta ocupada")});
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
}

TEST_F(RoomBoardTest, ModifyWithoutTheHistoryRowSaysSoAndPostsANewOne)
{
    seedStandardRooms();
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("50"));
    Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
    openRoom(QStringLiteral("101"));
    messages->clear();
    board()->press(QStringLiteral("Label52"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("no se encontro la habitacion"), QStringLiteral("    REGISTRO MODIFICADO")}));
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);
}

TEST_F(RoomBoardTest, CheckOutWithoutTransfersClearsTheRoomForCleaning)
{
    seedStandardRooms();
    seedArticles(daz());
    g.traslado_automatico = 0;
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("50"));
    setClock(13, 0);
    checkOut(QStringLiteral("101"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();

    const QString r = QStringLiteral("101");
    EXPECT_EQ(live(r, QStringLiteral("hora inicial")).toString(), QString());
    EXPECT_EQ(live(r, QStringLiteral("duracion")).toString(), QStringLiteral(" "));
    EXPECT_EQ(live(r, QStringLiteral("modo")).toString(), QString());
    EXPECT_EQ(live(r, QStringLiteral("total")).toString(), QString());
    EXPECT_EQ(live(r, QStringLiteral("pagar")).toString(), QStringLiteral("0"));
    EXPECT_EQ(live(r, QStringLiteral("dias")).toString(), QStringLiteral("1"));  // kept until the next stay
    EXPECT_EQ(board()->cellColour(r), board()->cleaningColour());
    EXPECT_FALSE(ctl<QGroupBox>("Frame2")->isVisibleTo(board()));
    EXPECT_EQ(text("Tcliente"), QString());
    EXPECT_EQ(text("Tdni"), QString());
    EXPECT_EQ(text("Tnotas"), QString());
    // The stay's row from check-in is the only history row; no stock moved.
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 10);

    // A waiting room opens the cleaning panel, and "Poner Disponible" makes it ready.
    openRoom(r);
    auto* frame3 = ctl<QGroupBox>("Frame3");
    EXPECT_TRUE(frame3->isVisibleTo(board()));
    EXPECT_EQ(frame3->title(), r);
    // Its notice is read whole, not cut to its end.
    auto* notice = ctl<QLineEdit>("Tficha");
    EXPECT_EQ(notice->text(), QStringLiteral("LA HABITACION ESTA POR LIMPIAR"));
    EXPECT_GE(shownTextWidth(notice), notice->fontMetrics().horizontalAdvance(notice->text()));
    EXPECT_FALSE(ctl<QGroupBox>("Frame2")->isVisibleTo(board()));
    board()->press(QStringLiteral("Command10"));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_EQ(live(r, QStringLiteral("pagar")).toString(), QStringLiteral("1"));
    EXPECT_EQ(board()->cellColour(r), board()->readyColour());
    EXPECT_FALSE(frame3->isVisibleTo(board()));
}

TEST_F(RoomBoardTest, CheckOutWithTransfersPostsAmenitiesAndMovesLinen)
{
    seedStandardRooms();
    seedArticles(daz());
    g.traslado_automatico = 1;
    setClock(9, 5);
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    EXPECT_TRUE(ctl<QWidget>("MSFlexGrid3")->isVisibleTo(board()));

    setClock(11, 0, 0, 11);
    checkOut(QStringLiteral("102"));

    QSqlQuery q =
        Db::exec(red1(), QStringLiteral("SELECT comentario, \"hora inicial\", monto_egreso, maquina, fecha_tex, "
                                        "fecha_num, tipo, costo FROM historico WHERE tipo = '5' ORDER BY id_histo"));
    QStringList names;
    while (q.next()) {
        names << q.value(0).toString();
        EXPECT_EQ(q.value(1).toString(), QStringLiteral("9:5"));
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("102"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("11/03/26"));
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("20260310"));  // the stay's day
        EXPECT_TRUE(q.value(7).isNull());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("JABON"), QStringLiteral("SHAMPOO")}));
    EXPECT_DOUBLE_EQ(Db::scalar(red1(), QStringLiteral("SELECT SUM(monto_egreso) FROM historico")).toDouble(), 3.75);

    // Stock falls in the hotel's own store, not in the first row of the article.
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 9);
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "2"), 5);
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));
    EXPECT_EQ(board()->cellColour(QStringLiteral("102")), board()->cleaningColour());

    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No hay stock suficiente en el almacen para: SHAMPOO")});
    // The towel went from the main stock to the laundry, without the transfer window.
    EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1"), 2);
    EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1", "stk2"), 1);
    EXPECT_EQ(count(daz(),
                    QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS WHERE tipo = 'Traslado' AND "
                                   "local_d = 'Lavanderia' AND comentario = 'Habitacion 102 ' AND "
                                   "usuario = ?"),
                    {g.nombre_usuario}),
              1);
    EXPECT_EQ(Forms::loaded(Win::frm_alma3F), nullptr);

    // Linen the store has none of is named after the save.
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 0 WHERE id_articulo = 'L1'"));
    messages->clear();
    checkOut(QStringLiteral("101"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("No hay stock suficiente en el almacen para: SHAMPOO"),
                                              QStringLiteral("NO HAY STOCK SUFICIENTE"),
                                              QStringLiteral("No se llevo a lavanderia: TOALLA")}));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));
}

TEST_F(RoomBoardTest, CheckOutWithoutLinenArticlesSaysSo)
{
    seedStandardRooms();
    g.traslado_automatico = 1;
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    checkOut(QStringLiteral("101"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("no hay implementos para llevar a lavanderia")});
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
}

// The check-out writes both files; a failure of either after the other was written
// leaves both as they were. The failing triggers fire only once the other file's part
// is written, so each case proves the failure comes late.
TEST_F(RoomBoardTest, AFailureMidCheckOutLeavesNoPartialRows)
{
    seedStandardRooms();
    seedArticles(daz());
    g.traslado_automatico = 1;
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    struct C {
        const char* name;
        const char* trigger;
        const char* shown;
    };
    const C cases[] = {
        {"the room's live row, after the stock and the linen moved",
         "CREATE TEMP TRIGGER refuse BEFORE UPDATE ON red1.tiempo_real "
         "WHEN (SELECT COUNT(*) FROM main.movimientos) > 0 AND (SELECT stock_actual FROM main.almacen "
         "WHERE id_articulo = 'A1' AND cod_local = '1') = 9 BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "Transaccion interrumpida en la tabla : tiempo_real"},
        {"the linen's movement, after the amenity rows",
         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.movimientos "
         "WHEN (SELECT COUNT(*) FROM red1.historico WHERE tipo = '5') = 2 "
         "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END",
         "Transaccion interrumpida en la tabla : movimientos"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        Db::exec(joint, QString::fromLatin1(c.trigger));
        messages->clear();
        checkOut(QStringLiteral("102"));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromLatin1(c.shown)});
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE tipo = '5'")), 0);
        EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 10);
        EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1"), 3);
        EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1", "stk2"), 0);
        EXPECT_EQ(count(daz(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), 0);
        EXPECT_EQ(count(daz(), QStringLiteral("SELECT COUNT(*) FROM movim_anglo")), 0);
        EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
        EXPECT_EQ(board()->cellColour(QStringLiteral("102")), board()->occupiedColour());
        Db::exec(joint, QStringLiteral("DROP TRIGGER temp.refuse"));
    }
    // With nothing in the way the same check-out goes through once.
    messages->clear();
    checkOut(QStringLiteral("102"));
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 9);
    EXPECT_EQ(count(daz(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), 1);
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("modo")).toString(), QString());
}

// Another PC saved while this board showed the room as it was: the board's save reads
// the room again inside its transaction and refuses, changing nothing.
TEST_F(RoomBoardTest, ASaveDecidesOnTheRoomAsItIsNotAsTheBoardShowsIt)
{
    seedStandardRooms();
    seedArticles(daz());
    g.traslado_automatico = 1;
    board();
    // Another PC checks 101 in; this board still shows it ready.
    Db::exec(red1(), QStringLiteral("UPDATE tiempo_real SET \"hora inicial\" = '09:00:00', modo = 'OCU', "
                                    "pagar = '0' WHERE maquina = '101'"));
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La habitacion 101 no se encuentra disponible")});
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 0);
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("hora inicial")).toString(), QStringLiteral("09:00:00"));

    // This board opens 102 for its check-out; another PC checks it out first.
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    openRoom(QStringLiteral("102"));
    FrontDesk::CheckoutRequest other;
    other.room = QStringLiteral("102");
    other.now = Clock::now();
    other.automaticTransfer = true;
    other.store = g.cod_local_predefinido;
    ASSERT_TRUE(FrontDesk::checkOut(Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")}), other).ok);
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 9);
    messages->clear();
    board()->press(QStringLiteral("cTerminar"));
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("La habitacion 102 no esta ocupada")});
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 9);
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE tipo = '5'")), 2);
    EXPECT_EQ(count(daz(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), 1);
}

// Two PCs queued on the database lock: this PC's save starts while the other holds the
// room database, waits for it, and decides on what the other saved.
TEST_F(RoomBoardTest, ASaveQueuedBehindAnotherPcSeesWhatThatPcSaved)
{
    seedStandardRooms();
    seedArticles(daz());
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    QSqlDatabase joint = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});

    FrontDesk::StayRequest stay;
    stay.room = QStringLiteral("101");
    stay.hoursText = QStringLiteral("2");
    stay.daysText = QStringLiteral("0");
    stay.priceText = QStringLiteral("40");
    stay.now = Clock::now();
    FrontDesk::CheckoutRequest leave;
    leave.room = QStringLiteral("102");
    leave.now = Clock::now();
    leave.automaticTransfer = true;
    leave.store = g.cod_local_predefinido;
    struct C {
        const char* name;
        const char* otherPc;  // what the other PC saves while it holds the lock
        std::function<Outcome()> save;
        const char* refusal;
    };
    const C cases[] = {
        {"check-in of a room the other PC took",
         "UPDATE tiempo_real SET \"hora inicial\" = '09:00:00', modo = 'OCU', pagar = '0' WHERE maquina = '101'",
         [&]() -> Outcome { return FrontDesk::recordStay(red1(), stay); },
         "La habitacion 101 no se encuentra disponible"},
        {"check-out of a room the other PC ended",
         "UPDATE tiempo_real SET \"hora inicial\" = '', modo = '', pagar = '0' WHERE maquina = '102'",
         [&]() -> Outcome { return FrontDesk::checkOut(joint, leave); }, "La habitacion 102 no esta ocupada"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = whileAnotherPcWrites(
            Db::pathOf(QStringLiteral("red1")), [&](QSqlQuery& q) { q.exec(QString::fromLatin1(c.otherPc)); }, c.save);
        EXPECT_EQ(out.messages.join(u'|').toStdString(), c.refusal);
    }
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);  // 102's check-in
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1"), 10);
    EXPECT_EQ(count(daz(), QStringLiteral("SELECT COUNT(*) FROM MOVIMIENTOS")), 0);
}

// A database held by another PC past the wait: the message says what was not saved
// and that nothing was; the stay is as it was.
TEST_F(RoomBoardTest, ABusyDatabaseSaysWhatCouldNotBeSaved)
{
    seedStandardRooms();
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
    // The saves give up on another PC's lock after a moment: a server's transaction reads
    // the wait when it begins, a file's connection was told when it opened.
    const ShortBusyWait shortWait;
    if (!Db::server().isSet())
        for (QSqlDatabase db : {red1(), Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")})})
            Db::exec(db, QStringLiteral("PRAGMA busy_timeout = 50"));
    {
        // Another PC in the middle of a save on the room database.
        QSqlDatabase other = Db::openFile(Db::pathOf(QStringLiteral("red1")), QStringLiteral("otro_pc"),
                                          QStringLiteral("red1"));
        auto saving = std::make_unique<Transaction>(other);
        messages->otherPcsSaving = 1;
        struct C {
            const char* name;
            std::function<void()> act;
            const char* what;
        };
        const C cases[] = {
            {"check-in",
             [&] { checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40")); },
             "el ingreso de la habitacion 101"},
            {"check-out", [&] { checkOut(QStringLiteral("102")); }, "la salida de la habitacion 102"},
        };
        DbError busy(QStringLiteral("ejecutar"), QString(), QString(), true);
        // A server says within how long it frees what a PC that stopped answering holds.
        if (testServer()) busy.freedWithinS = Db::linkBounds().idleInTransactionMs / 1000;
        for (const C& c : cases) {
            SCOPED_TRACE(c.name);
            messages->clear();
            c.act();
            EXPECT_EQ(messages->texts(), QStringList{dbFailureMessage(busy, QString::fromLatin1(c.what))});
        }
        saving.reset();
        messages->otherPcsSaving = 0;
        other = QSqlDatabase();
    }
    Db::close(QStringLiteral("otro_pc"));
    EXPECT_EQ(live(QStringLiteral("101"), QStringLiteral("modo")).toString(), QString());
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("modo")).toString(), QStringLiteral("OCU"));
}

TEST_F(RoomBoardTest, OpenEndedStayIsPricedFromItsTariffAtCheckOut)
{
    seedStandardRooms();
    // With a day or with none: an open-ended stay runs until the check-out all the same.
    for (const auto& [room, days] : {std::pair{"103", "1"}, {"101", "0"}}) {
        const QString r = QString::fromLatin1(room);
        SCOPED_TRACE(room);
        setClock(10, 0);
        checkIn(r, QStringLiteral("LIBRE"), QString::fromLatin1(days), QStringLiteral("0"));
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico WHERE maquina = ?"), {r}), 1);
        EXPECT_EQ(text("Combo1"), QStringLiteral("0"));
        EXPECT_EQ(board()->cellColour(r), board()->openEndedColour());

        board()->selectRoom(r);
        board()->MSFlexGrid2_Click();
        EXPECT_EQ(text("Label7"), QStringLiteral("Van: "));

        // 1 hour 20 minutes: the hour (12) and half an hour (8) of the seeded tariff.
        setClock(11, 20);
        openRoom(r);
        EXPECT_EQ(text("Label22"), QStringLiteral("LIBRE"));
        board()->press(QStringLiteral("cTerminar"));
        EXPECT_EQ(g.tiempo_ilimitado, QStringLiteral("ILIMITADO"));
        EXPECT_DOUBLE_EQ(
            Db::scalar(red1(), QStringLiteral("SELECT costo FROM historico WHERE maquina = ?"), {r}).toDouble(), 20.0);
        EXPECT_EQ(text("Label14"), QStringLiteral("20.00"));
        EXPECT_EQ(board()->cellColour(r), board()->cleaningColour());
    }
}

// A guest who leaves before the booked end: the stay's row, and the day report's "Hora
// salida", show when the stay really ended; the stay is charged as booked. A stay ended
// on time or late, and an open-ended one, keep the end they were written with.
TEST_F(RoomBoardTest, AnEarlyCheckOutShowsTheRealEndInTheHistory)
{
    struct Moment {
        int day, hour, minute;
    };
    struct C {
        const char* name;
        const char* hours;
        const char* days;
        Moment in;
        bool changed;  // the running stay is changed with "Modificar" before it ends
        Moment out;
        const char* booked;  // "hora final" at check-in
        const char* shown;   // "hora final" after the check-out
        const char* duracion;
        double costo;
    };
    const C cases[] = {
        {"a day early", "0", "2", {10, 10, 0}, false, {11, 15, 30}, "10:00  Jue 12", "15:30  Mie 11", "2 dias ", 40},
        {"a minute early", "0", "2", {10, 10, 0}, false, {12, 9, 59}, "10:00  Jue 12", "09:59  Jue 12", "2 dias ", 40},
        {"hours booked past midnight, left before it",
         "2",
         "0",
         {10, 22, 30},
         false,
         {10, 23, 50},
         "00:30  Mie 11",
         "23:50  Mar 10",
         "2 Horas",
         40},
        {"on time", "0", "2", {10, 10, 0}, false, {12, 10, 0}, "10:00  Jue 12", "10:00  Jue 12", "2 dias ", 40},
        {"late", "6", "0", {10, 10, 0}, false, {11, 9, 0}, "16:00  Mar 10", "16:00  Mar 10", "6 Horas", 40},
        {"open-ended", "LIBRE", "1", {10, 10, 0}, false, {10, 11, 20}, "10:00  Mie 11", "10:00  Mie 11", "1 dias ", 20},
        {"changed, its end LIBRE", "LIBRE", "1", {10, 10, 0}, true, {10, 11, 20}, "LIBRE", "LIBRE", "1 dias ", 20},
    };
    seedStandardRooms();
    g.traslado_automatico = 0;
    const QString r = QStringLiteral("101");
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        setClock(c.in.hour, c.in.minute, 0, c.in.day);
        checkIn(r, QString::fromLatin1(c.hours), QString::fromLatin1(c.days), QStringLiteral("40"));
        if (c.changed) {
            openRoom(r);
            board()->press(QStringLiteral("Label52"));
        }
        const qint64 key = live(r, QStringLiteral("extra27")).toLongLong();
        const auto endOfRow = [&] {
            return Db::scalar(red1(), QStringLiteral("SELECT \"hora final\" FROM historico WHERE id_histo = ?"), {key})
                .toString();
        };
        EXPECT_EQ(endOfRow().toStdString(), c.booked);

        setClock(c.out.hour, c.out.minute, 0, c.out.day);
        messages->clear();
        checkOut(r);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(board()->cellColour(r), board()->cleaningColour());
        QSqlQuery h = Db::exec(red1(),
                               QStringLiteral("SELECT \"hora inicial\", \"hora final\", duracion, costo "
                                              "FROM historico WHERE id_histo = ?"),
                               {key});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString(),
                  Stay::caption(QDateTime(QDate(2026, 3, c.in.day), QTime(c.in.hour, c.in.minute))));
        EXPECT_EQ(h.value(1).toString().toStdString(), c.shown);
        EXPECT_EQ(h.value(2).toString().toStdString(), c.duracion);
        EXPECT_DOUBLE_EQ(h.value(3).toDouble(), c.costo);
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);

        // The day report opened at the check-out lists the stay with that end.
        auto* report = Forms::get<RoomReportWindow>(Win::internet9);
        ASSERT_NE(report, nullptr);
        const GridText listed = report->listingText();
        EXPECT_EQ(listed.at(0, 4), QStringLiteral("Hora salida"));
        QStringList shown;
        for (int row = 1; row < listed.rows(); ++row)
            if (listed.at(row, 15) == QString::number(key)) shown << listed.at(row, 4);
        EXPECT_EQ(shown.join(u'|').toStdString(), c.shown);
        report->Unload();

        // "Poner Disponible" readies the room for the next case.
        Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
        openRoom(r);
        board()->press(QStringLiteral("Command10"));
        ASSERT_EQ(board()->cellColour(r), board()->readyColour());
    }
}

// "Modificar" on an open-ended stay: its dialog shows 0 hours and the days it was entered
// with. Unless the change gives it a length it stays open-ended, keeps its start and is
// charged at the check-out for all the time it ran; given a length, it is a fixed stay
// booked from its start.
TEST_F(RoomBoardTest, AChangedOpenEndedStayIsChargedForAllItsTime)
{
    struct C {
        const char* name;
        const char* days;      // at check-in, with "LIBRE"
        const char* newHours;  // typed before "Modificar"; nullptr leaves the box as shown
        const char* newDays;
        const char* modo;
        const char* end;  // "hora final" of the stay's row after the change
        const char* duracion;
        double costo;  // after the check-out at 11:20
    };
    const C cases[] = {
        // 1 hour 20 minutes: the hour (12) and half an hour (8), not the 40 minutes since the change.
        {"kept, no days", "0", nullptr, nullptr, "ILIM", "LIBRE", "", 20},
        {"kept, a day", "1", nullptr, nullptr, "ILIM", "LIBRE", "1 dias ", 20},
        {"kept, chosen LIBRE again", "0", "LIBRE", nullptr, "ILIM", "LIBRE", "", 20},
        {"given 6 hours", "0", "6", nullptr, "OCU", "16:00  Mar 10", "6 Horas", 40},
        {"given 2 days", "1", nullptr, "2", "OCU", "10:00  Jue 12", "2 dias ", 40},
    };
    seedStandardRooms();
    g.traslado_automatico = 0;
    const QString r = QStringLiteral("101");
    for (const C& c : cases) {
        SCOPED_TRACE(c.name);
        setClock(10, 0);
        checkIn(r, QStringLiteral("LIBRE"), QString::fromLatin1(c.days), QStringLiteral("40"));

        setClock(10, 40);
        openRoom(r);
        EXPECT_EQ(text("Combo1"), QStringLiteral("0"));
        EXPECT_EQ(text("Label22"), QStringLiteral("LIBRE"));
        if (c.newHours) setText("Combo1", QString::fromLatin1(c.newHours));
        if (c.newDays) setText("Combo2", QString::fromLatin1(c.newDays));
        setText("Tcliente", QStringLiteral("ANA DIAZ"));
        messages->clear();
        board()->press(QStringLiteral("Label52"));
        EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("    REGISTRO MODIFICADO")});
        EXPECT_EQ(live(r, QStringLiteral("modo")).toString().toStdString(), c.modo);
        EXPECT_EQ(live(r, QStringLiteral("hora inicial")).toString(), QStringLiteral("10:00:00"));
        const qint64 key = live(r, QStringLiteral("extra27")).toLongLong();
        QSqlQuery h = Db::exec(red1(),
                               QStringLiteral("SELECT \"hora final\", duracion, cliente, fecha_num FROM historico "
                                              "WHERE id_histo = ?"),
                               {key});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(h.value(0).toString().toStdString(), c.end);
        EXPECT_EQ(h.value(1).toString().toStdString(), c.duracion);
        EXPECT_EQ(h.value(2).toString(), QStringLiteral("ANA DIAZ"));
        EXPECT_EQ(h.value(3).toString(), QStringLiteral("20260310"));
        h.finish();  // a read left open would hold the check-out's write back
        EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM historico")), 1);

        setClock(11, 20);
        messages->clear();
        checkOut(r);
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(
            Db::scalar(red1(), QStringLiteral("SELECT costo FROM historico WHERE id_histo = ?"), {key}).toDouble(),
            c.costo);

        Db::exec(red1(), QStringLiteral("DELETE FROM historico"));
        openRoom(r);
        board()->press(QStringLiteral("Command10"));
        ASSERT_EQ(board()->cellColour(r), board()->readyColour());
    }
}

TEST_F(RoomBoardTest, StationLinkFilesAreWrittenInTheRoomsFolder)
{
    seedStandardRooms();
    // Room 101's station folder "SIMPLE" exists as "simple", its state file in lower case.
    QDir(folder()).mkdir(QStringLiteral("simple"));
    const QString state = folder() + QStringLiteral("/simple/enlace3.txt");
    Files::writeLines(state, {QStringLiteral("00:00:00"), QStringLiteral("x"), QStringLiteral("A"),
                              QStringLiteral(" 2 "), QStringLiteral("y")});
    setClock(10, 0);
    checkIn(QStringLiteral("101"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    // Check-in itself does not touch the link.
    EXPECT_EQ(Files::readLines(state)->size(), 5);

    openRoom(QStringLiteral("101"));
    setText("Combo1", QStringLiteral("3"));
    board()->press(QStringLiteral("Label52"));
    const QStringList lines = *Files::readLines(state);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("03:00:00"), QStringLiteral("x"), QStringLiteral("A"),
                                  QStringLiteral(" 3 "), QStringLiteral("y"), QString(), QString()}));
    EXPECT_EQ(*Files::readLines(Files::findFile(folder() + QStringLiteral("/simple"), QStringLiteral("ENLACE2.TXT"))),
              QStringList{QStringLiteral(" 13 ")});
    EXPECT_TRUE(text("Text11").startsWith(QStringLiteral("(datos vacios en enlace3.txt) RUTA :  ")));
    EXPECT_EQ(text("Text27"), QStringLiteral("00:00:00\nx\nA\n 2 \ny\n"));
    // The tcp file stays in the station folder however often it is written.
    board()->escribir_archivo_tcp(QStringLiteral("uno"));
    board()->escribir_archivo_tcp(QStringLiteral("dos"));
    EXPECT_EQ(*Files::readLines(Files::findFile(folder() + QStringLiteral("/simple"), QStringLiteral("tcp.TXT"))),
              QStringList{QStringLiteral("dos")});

    checkOut(QStringLiteral("101"));
    EXPECT_EQ(*Files::readLines(Files::findFile(folder() + QStringLiteral("/simple"), QStringLiteral("ENLACE2.TXT"))),
              QStringList{QStringLiteral(" 6 ")});

    // A room whose folder is missing is checked out all the same, with a warning.
    checkIn(QStringLiteral("102"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    checkOut(QStringLiteral("102"));
    EXPECT_TRUE(text("Text11").endsWith(QStringLiteral("error en proceso escribir_archivo")));
    EXPECT_EQ(live(QStringLiteral("102"), QStringLiteral("pagar")).toString(), QStringLiteral("0"));

    // A station with a network address has no link files.
    const QString order = Files::findFile(folder() + QStringLiteral("/simple"), QStringLiteral("ENLACE2.TXT"));
    Files::writeLines(order, {QStringLiteral(" 99 ")});
    checkIn(QStringLiteral("104"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("40"));
    checkOut(QStringLiteral("104"));
    EXPECT_EQ(*Files::readLines(order), QStringList{QStringLiteral(" 99 ")});
}

TEST_F(RoomBoardTest, HourlyChartMarksTheStaysHours)
{
    seedStandardRooms();
    setClock(22, 30);
    checkIn(QStringLiteral("102"), QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("40"));
    board()->selectRoom(QStringLiteral("102"));
    board()->MSFlexGrid2_Click();
    board()->llenar_tabla_horas();
    // Every room got its row for the day; the stay marks 22:00 and 23:00 only.
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM horas WHERE fecha_num = '20260310'")), 4);
    QSqlQuery q = Db::exec(red1(), QStringLiteral("SELECT h21, h22, h23, h00 FROM horas WHERE maquina = '102'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("0"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("1"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("0"));

    // A one-hour stay marks its start hour; no second set of rows for the day.
    setClock(9, 10);
    checkIn(QStringLiteral("101"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("40"));
    board()->selectRoom(QStringLiteral("101"));
    board()->MSFlexGrid2_Click();
    board()->llenar_tabla_horas();
    EXPECT_EQ(count(red1(), QStringLiteral("SELECT COUNT(*) FROM horas")), 4);
    EXPECT_EQ(Db::scalar(red1(), QStringLiteral("SELECT h09 || h10 FROM horas WHERE maquina = '101'")).toString(),
              QStringLiteral("10"));
}

// The amenity a stay used up and the linen sent to the laundry leave the main stock, so
// both go on the stock card: after two check-outs the card closes on the stock there is,
// each row opening where the one before closed, at the article's cost.
TEST_F(RoomBoardTest, CheckOutPutsTheHotelsStockMovesOnTheStockCard)
{
    seedStandardRooms();
    seedArticles(daz());
    g.traslado_automatico = 1;
    for (const char* room : {"102", "101"}) {
        checkIn(QString::fromLatin1(room), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("60"));
        checkOut(QString::fromLatin1(room));
    }
    QSqlQuery q = Db::exec(daz(), QStringLiteral("SELECT id_artic, tipo, STK, CANTi, impi, cantV, CANTS, impS, "
                                                 "usuario, comentario FROM movim_anglo ORDER BY id_mov"));
    QStringList card;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < 10; ++i) cells << q.value(i).toString();
        card << cells.join(u'|');
    }
    const QString user = g.nombre_usuario;
    // JABON: 15 in the hotel's two stores at 1.50; TOALLA: 3 at 9.00. SHAMPOO has no row.
    // Neither move is a sale: each row is named for what it is.
    EXPECT_EQ(card, (QStringList{"A1|consumo de amenidad|STK1|15|22.5|1|14|21|" + user + "|CONSUMO HABITACION 102",
                                 "L1|envio a lavanderia|STK1|3|27|1|2|18|" + user +
                                     "|Traslado PRINCIPAL a Lavanderia: Habitacion 102",
                                 "A1|consumo de amenidad|STK1|14|21|1|13|19.5|" + user + "|CONSUMO HABITACION 101",
                                 "L1|envio a lavanderia|STK1|2|18|1|1|9|" + user +
                                     "|Traslado PRINCIPAL a Lavanderia: Habitacion 101"}));
    EXPECT_DOUBLE_EQ(stock(daz(), "A1", "1") + stock(daz(), "A1", "2"), 13);
    EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1"), 1);
    EXPECT_DOUBLE_EQ(stock(daz(), "L1", "1", "stk2"), 2);
}

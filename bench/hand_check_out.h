#pragma once
// A room checked out with automatic transfers (FrontDesk::checkOut on the main database
// with the room database attached), and the check-out written by hand from the tables'
// layout for each engine. The hotel: 40 amenities and 20 linen articles (60 lines), each
// with a million packages in the hotel's store "1" at 1.50 but the last amenity, which
// has no stock row (a shortfall), and the last linen article, with no package left (a
// move refused); a first check-out, untimed, gives every article in stock a card row.
//
// What it writes, in one transaction of both databases: each amenity's row in the room's
// history; for each amenity in stock one package less and its card row, out at the
// card's running average; for each linen article with a package one package moved to
// the laundry, its movement row and its card row; the live row cleared, the room left
// waiting for cleaning. The stay ends on time, so its own history row is read and kept.
//   HandCheckOutFiles   SQLite, one prepared statement a kind of row.
//   handCheckOutServer  PostgreSQL: the reads in one round trip (the live row, every
//                       article with its stock row and its card's last row), the writes
//                       over arrays and the COMMIT in another.
// Both are given the stay's start and day as the history rows keep them ("9:0",
// "20260310"): the benchmark made the stay; the program works them out of the live row.
#include "base/clock.h"
#include "rooms/front_desk.h"

#include "../tests/support/room_stays.h"
#include "bare_server_sale.h"
#include "bench_support.h"
#include "hand_sale.h"
#include "save_goals.h"
#include "server_saves.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kCheckOutAmenities = 40;
inline constexpr int kCheckOutLinen = 20;
// The lines a check-out saves: every amenity's history row and every linen article moved.
inline constexpr int kCheckOutRows = kCheckOutAmenities + kCheckOutLinen - 1;

// The hotel's articles and its first check-out, on the engine the process is logged in on.
inline void fillCheckOutHotel()
{
    RoomStays::roomArticles(QStringLiteral("C"), kCheckOutAmenities, kCheckOutLinen, QStringLiteral("1000000"));
    if (!RoomStays::occupiedRoom(QStringLiteral("PRIMERA")).ok) std::abort();
    if (!FrontDesk::checkOut(Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")}),
                             RoomStays::checkOutRequest(QStringLiteral("PRIMERA"))))
        std::abort();
}

// The hotel on the files, on a data folder of its own, the process logged in on it.
struct CheckOutFilesHotel : DataFolder {
    CheckOutFilesHotel()
    {
        g.nombre_usuario = QStringLiteral("ADMIN");
        g.nivel_usuario = 1;
        g.cod_local_predefinido = QStringLiteral("1");
        g.local_predefinido = QStringLiteral("PRINCIPAL");
        {
            Db::CreateMissing creating;
            Db::get(QStringLiteral("daz"));
            Db::get(QStringLiteral("red1"));
        }
        fillCheckOutHotel();
    }
    ~CheckOutFilesHotel() { Db::closeAll(); }
};

// The hotel on the server, in a database of its own.
struct CheckOutServerHotel : ServerInstallation {
    explicit CheckOutServerHotel(const Db::Server& server)
        : ServerInstallation(server, Installation::Kind::Hotel, "red1, daz", "hotel")
    {
        fillCheckOutHotel();
        pgExec(bare, "ANALYZE");
    }
};

// What the check-out takes, in plain values.
struct BareCheckOut {
    std::string room, user = "ADMIN", store = "1", use = "1";
    std::string stayStart = "9:0", stayDay = "20260310";
    // The check-out's day: the history rows' and the amenities' card rows'.
    std::string dayText, dayNum;
    double dayCount = 0;
    // Today: the laundry moves' and their card rows'.
    std::string todayText, todayNum, time;
};

inline BareCheckOut bareCheckOut(const QString& room)
{
    const FrontDesk::CheckoutRequest r = RoomStays::checkOutRequest(room);
    BareCheckOut b;
    b.room = utf8(room);
    b.dayText = utf8(fmtDateShort(r.now.date()));
    b.dayNum = utf8(fecha_num(r.now.date()));
    b.dayCount = toDayCount(r.now.date());
    b.todayText = utf8(fmtDateShort(Clock::today()));
    b.todayNum = utf8(fecha_num(Clock::today()));
    b.time = utf8(fmtTime(Clock::time()));
    return b;
}

inline const char* const kAmenityKind = "consumo de amenidad";
inline const char* const kLaundryKind = "envio a lavanderia";
inline std::string amenityComment(const std::string& room) { return "CONSUMO HABITACION " + room; }
inline std::string laundryMoveComment(const std::string& room) { return "Habitacion " + room + " "; }
inline std::string laundryCardComment(const std::string& room)
{
    return "Traslado PRINCIPAL a Lavanderia: Habitacion " + room;
}

// One article of the room as the check-out reads it: its stock row in the store (none:
// id 0) and its card's last row (none: not carded).
struct RoomArticle {
    bool linen = false;
    std::string id, name;
    double cost = 0;
    qint64 stockRow = 0;
    double stock = 0, stk2 = 0, stk3 = 0, stk4 = 0;
    bool carded = false;
    double onHand = 0, value = 0, unitCost = 0;
};

// One package out of the article's card at its running average.
inline CardFigures packageOut(const RoomArticle& a)
{
    if (!a.carded) std::abort();  // the first check-out gave every article in stock its card row
    return handCard(true, a.onHand, a.value, a.unitCost, -1);
}

// The rows a check-out of `room` leaves, as text, without the keys, the room's name and
// the running figures of the card (compared apart, by checkOutChains): its history rows,
// its live row, its card rows, its laundry moves without their stock and time, and each
// card row's document.
inline QStringList checkedOutRows(const QString& room)
{
    const QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    const QString amenity = QString::fromStdString(amenityComment(utf8(room)));
    const QString laundry = QString::fromStdString(laundryCardComment(utf8(room)));
    const QString move = QString::fromStdString(laundryMoveComment(utf8(room)));
    const QStringList running{QStringLiteral("id_mov"), QStringLiteral("nro_doc"), QStringLiteral("comentario"),
                              QStringLiteral("CANTS"),  QStringLiteral("CANTi"),   QStringLiteral("impi"),
                              QStringLiteral("impS"),   QStringLiteral("puniti"),  QStringLiteral("punitS")};
    QStringList out;
    out << rowsAsText(db, QStringLiteral("SELECT * FROM historico WHERE maquina = ? ORDER BY id_histo"), {room},
                      {QStringLiteral("id_histo"), QStringLiteral("maquina")});
    out << rowsAsText(db, QStringLiteral("SELECT * FROM tiempo_real WHERE maquina = ?"), {room},
                      {QStringLiteral("maquina")});
    out << rowsAsText(db, QStringLiteral("SELECT * FROM movim_anglo WHERE comentario IN (?, ?) ORDER BY id_mov"),
                      {amenity, laundry}, running);
    out << rowsAsText(
        db, QStringLiteral("SELECT * FROM MOVIMIENTOS WHERE comentario = ? ORDER BY id_mov"), {move},
        {QStringLiteral("id_mov"), QStringLiteral("comentario"), QStringLiteral("stock"), QStringLiteral("hora")});
    out << rowsAsText(db,
                      QStringLiteral("SELECT k.id_artic, h.comentario, h.maquina = ? FROM movim_anglo k JOIN "
                                     "historico h ON h.id_histo = k.nro_doc WHERE k.comentario = ? ORDER BY k.id_mov"),
                      {room, amenity});
    out << rowsAsText(db,
                      QStringLiteral("SELECT k.id_artic, m.id_artic, m.stock - k.CANTS FROM movim_anglo k JOIN "
                                     "MOVIMIENTOS m ON m.id_mov = k.nro_doc WHERE k.comentario = ? ORDER BY k.id_mov"),
                      {laundry});
    return out;
}

// The card's running figures of a check-out of `room`, each row's opening and closing, and
// the stock of every article in store "1".
inline std::vector<std::vector<double>> runningFigures(const QString& room)
{
    const QSqlDatabase db = Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")});
    std::vector<std::vector<double>> out;
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("SELECT CANTi, impi, puniti, CANTS, impS, punitS FROM movim_anglo WHERE comentario IN (?, ?) "
                       "ORDER BY id_mov"),
        {QString::fromStdString(amenityComment(utf8(room))), QString::fromStdString(laundryCardComment(utf8(room)))});
    while (q.next()) {
        std::vector<double> row;
        for (int c = 0; c < 6; ++c) row.push_back(q.value(c).toDouble());
        out.push_back(row);
    }
    return out;
}
inline std::vector<double> storeStock()
{
    QSqlQuery q = Db::exec(Db::get(QStringLiteral("daz")),
                           QStringLiteral("SELECT stock_actual, COALESCE(stk2, 0), COALESCE(stk3, 0), COALESCE(stk4, "
                                          "0), stk2 IS NULL, stk3 IS NULL, stk4 IS NULL FROM almacen WHERE cod_local "
                                          "= '1' ORDER BY id_articulo, id_almacen"));
    std::vector<double> out;
    while (q.next())
        for (int c = 0; c < 7; ++c) out.push_back(q.value(c).toDouble());
    return out;
}

// Each round two rooms checked in, untimed: one the program checks out, the other the
// baseline.
struct CheckOutRounds {
    using FilesPlace = CheckOutFilesHotel;
    using ServerPlace = CheckOutServerHotel;
    // Counted over the run: the server's hotel serves every delay.
    static inline int round = 0;
    QString room;
    BareCheckOut bareDoc;

    static QString occupied(const QString& room)
    {
        if (!RoomStays::occupiedRoom(room).ok) std::abort();
        return room;
    }
    void next()
    {
        room = occupied(QStringLiteral("P%1").arg(round));
        bareDoc = bareCheckOut(occupied(QStringLiteral("B%1").arg(round)));
        ++round;
    }
    // Whether the baseline `bare` checks a room out as the program does: the program checks
    // one room out, then the baseline another; the rows each leaves the same, each card
    // row of the baseline opening where the program's closed, and each side taking as
    // much stock.
    bool sameRows(const std::function<int(const BareCheckOut&)>& bare)
    {
        next();
        const std::vector<double> before = storeStock();
        if (program() != kCheckOutRows) return false;
        const std::vector<double> afterProgram = storeStock();
        bare(bareDoc);
        const std::vector<double> afterBare = storeStock();
        const QStringList programs = checkedOutRows(room), bares = checkedOutRows(QString::fromStdString(bareDoc.room));
        for (qsizetype i = 0; i < std::max(programs.size(), bares.size()); ++i)
            if (programs.value(i) != bares.value(i))
                std::fprintf(stderr, "bench: programa %s\nbench: base     %s\n", qPrintable(programs.value(i)),
                             qPrintable(bares.value(i)));
        const auto p = runningFigures(room), b = runningFigures(QString::fromStdString(bareDoc.room));
        bool chained = p.size() == b.size() && int(p.size()) == kCheckOutRows - 1;
        for (size_t i = 0; chained && i < p.size(); ++i)
            for (int c = 0; c < 3; ++c) chained = chained && std::fabs(b[i][size_t(c)] - p[i][size_t(c) + 3]) < 1e-6;
        if (!chained)
            std::fprintf(stderr, "bench: the card rows of the baseline do not open where the program's close\n");
        bool sameStock = before.size() == afterBare.size() && afterProgram.size() == before.size();
        for (size_t i = 0; sameStock && i < before.size(); ++i)
            sameStock = std::fabs((afterProgram[i] - before[i]) - (afterBare[i] - afterProgram[i])) < 1e-6;
        if (!sameStock) std::fprintf(stderr, "bench: the baseline did not take the stock the program takes\n");
        return programs == bares && chained && sameStock;
    }
    int program() const
    {
        const FrontDesk::CheckoutOutcome out = FrontDesk::checkOut(
            Db::joint(QStringLiteral("daz"), {QStringLiteral("red1")}), RoomStays::checkOutRequest(room));
        if (!out || out.amenities != kCheckOutAmenities || out.linenMoved != kCheckOutLinen - 1) {
            std::fprintf(stderr, "bench: %s\n", qPrintable(out.messages.join(u' ')));
            return -1;
        }
        return out.amenities + out.linenMoved;
    }
};

// The room database attached to the baseline's connection to the main one.
inline sqlite3* withRooms(sqlite3* h)
{
    Statement(h, "ATTACH DATABASE ? AS red1")
        .text(1, (Db::dataFolder() + QStringLiteral("/red1.db")).toStdString())
        .run();
    return h;
}

// The live row's clearing, the room left waiting for cleaning.
inline const char* const kClearedLiveRow =
    "UPDATE tiempo_real SET \"hora inicial\" = '', \"hora final\" = '', duracion = ' ', faltan = '', tarifa_1 = '', "
    "tarifa_15 = '', tarifa_45 = '', tarifa_30 = '', tarifa_60 = '', tarifa_120 = '', cliente = '', total = '', "
    "modo = '', comentario = '', dia = '', admin = '', flag1 = '', extra27 = '', pagar = '0', ticket = '' WHERE "
    "maquina = ";

class HandCheckOutFiles {
public:
    explicit HandCheckOutFiles(sqlite3* h)
        : h_(withRooms(h)),
          live_(h, "SELECT \"hora inicial\", cliente FROM red1.tiempo_real WHERE maquina = ?"),
          articles_(h,
                    "SELECT a.modelo = '1', a.id_articulo, a.articulo, a.PC, s.id_almacen, s.stock_actual, s.stk2, "
                    "s.stk3, s.stk4, m.id_mov, m.CANTS, m.impS, m.punitS FROM main.articulos a LEFT JOIN main.almacen "
                    "s ON s.id_almacen = (SELECT id_almacen FROM main.almacen WHERE id_articulo = a.id_articulo AND "
                    "cod_local = ?1 AND cod_u = ?2 ORDER BY id_almacen LIMIT 1) LEFT JOIN main.movim_anglo m ON "
                    "m.id_mov = (SELECT id_mov FROM main.movim_anglo WHERE id_artic = a.id_articulo AND STK = 'STK1' "
                    "AND inic = 1 ORDER BY id_mov DESC LIMIT 1) WHERE (a.marca = '1' AND a.modelo = '0') OR a.modelo "
                    "= '1' ORDER BY a.modelo = '1', a.articulo, a.orden"),
          history_(h,
                   "INSERT INTO red1.historico (\"hora inicial\", monto_egreso, maquina, fecha_tex, fecha_num, "
                   "comentario, tipo, fecha) VALUES (?, ?, ?, ?, ?, ?, '5', ?)"),
          stock_(h,
                 "UPDATE main.almacen SET stock_actual = ?, stk2 = COALESCE(?, stk2), stk3 = COALESCE(?, stk3), "
                 "stk4 = COALESCE(?, stk4) WHERE id_almacen = ?"),
          card_(h,
                "INSERT INTO main.movim_anglo (STK, CANTS, CANTi, id_artic, tipo, articulo, cantV, punitV, puniti, "
                "impi, punitS, impS, fecha_tex, usuario, fecha_num, mes, anho, cliente, comentario, nro_doc) VALUES "
                "('STK1', ?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          move_(h,
                "INSERT INTO main.MOVIMIENTOS (id_artic, tipo, local_o, local_d, stock, articulo, cantidad, "
                "fecha_tex, comentario, hora, usuario, fecha_num) VALUES (?, 'Traslado', 'PRINCIPAL', 'Lavanderia', "
                "?, ?, 1, ?, ?, ?, ?, ?)"),
          clear_(h, (std::string("UPDATE red1.") + (kClearedLiveRow + 7) + "?").c_str())
    {
    }

    // The history rows and the linen moved.
    int save(const BareCheckOut& d)
    {
        exec(h_, "BEGIN IMMEDIATE");
        if (!live_.text(1, d.room).first() || live_.textAt(0).trimmed().isEmpty()) std::abort();  // an occupied room
        const QString client = live_.textAt(1);
        live_.finish();
        std::vector<RoomArticle> articles;
        articles_.text(1, d.store).text(2, d.use);
        for (bool row = articles_.first(); row; row = articles_.next())
            articles.push_back({articles_.wholeAt(0) == 1, articles_.textAt(1).toStdString(),
                                articles_.textAt(2).toStdString(), articles_.realAt(3), articles_.wholeAt(4),
                                articles_.realAt(5), articles_.realAt(6), articles_.realAt(7), articles_.realAt(8),
                                !articles_.nullAt(9), articles_.realAt(10), articles_.realAt(11),
                                articles_.realAt(12)});
        articles_.finish();
        int saved = 0;
        for (const RoomArticle& a : articles) {
            qint64 doc = 0;
            if (!a.linen) {
                history_.text(1, d.stayStart)
                    .real(2, a.cost)
                    .text(3, d.room)
                    .text(4, d.dayText)
                    .text(5, d.stayDay)
                    .text(6, a.name)
                    .real(7, d.dayCount)
                    .run();
                doc = sqlite3_last_insert_rowid(h_);
                ++saved;
            }
            if (!a.stockRow || a.stock - 1 < -1e-9) continue;  // no stock row, or no package left
            // An amenity leaves the other places as they are; linen writes all four.
            stock_.real(1, a.stock - 1).whole(5, a.stockRow);
            if (a.linen)
                stock_.real(2, a.stk2 + 1).real(3, a.stk3).real(4, a.stk4);
            else
                stock_.null(2).null(3).null(4);
            stock_.run();
            if (a.linen) {
                move_.text(1, a.id)
                    .real(2, a.stock - 1)
                    .text(3, a.name)
                    .text(4, d.todayText)
                    .text(5, laundryMoveComment(d.room))
                    .text(6, d.time)
                    .text(7, d.user)
                    .text(8, d.todayNum)
                    .run();
                doc = sqlite3_last_insert_rowid(h_);
                ++saved;
            }
            const CardFigures f = packageOut(a);
            const std::string& day = a.linen ? d.todayNum : d.dayNum;
            card_.real(1, f.closingQuantity)
                .real(2, f.openingQuantity)
                .text(3, a.id)
                .text(4, std::string(a.linen ? kLaundryKind : kAmenityKind))
                .text(5, a.name)
                .real(6, f.openingUnitCost)
                .real(7, double(f.openingCents) / 100)
                .real(8, f.closingUnitCost)
                .real(9, double(f.closingCents) / 100)
                .text(10, a.linen ? d.todayText : d.dayText)
                .text(11, d.user)
                .text(12, day)
                .text(13, day.substr(4, 2))
                .text(14, day.substr(0, 4));
            if (a.linen)
                card_.null(15).text(16, laundryCardComment(d.room));
            else
                card_.text(15, client).text(16, amenityComment(d.room));
            card_.whole(17, doc).run();
        }
        clear_.text(1, d.room).run();
        exec(h_, "COMMIT");
        return saved;
    }

private:
    sqlite3* h_;
    Statement live_, articles_, history_, stock_, card_, move_, clear_;
};

struct HandCheckOutTexts {
    static constexpr const char* kLive = "SELECT \"hora inicial\", cliente FROM red1.tiempo_real WHERE maquina = $1";
    static constexpr const char* kArticles =
        "SELECT a.modelo = '1', a.id_articulo, a.articulo, a.pc, s.id_almacen, s.stock_actual, s.stk2, s.stk3, "
        "s.stk4, m.id_mov, m.cants, m.imps, m.punits FROM daz.articulos a LEFT JOIN LATERAL (SELECT id_almacen, "
        "stock_actual, stk2, stk3, stk4 FROM daz.almacen WHERE id_articulo = a.id_articulo AND cod_local = $1 AND "
        "cod_u = $2 ORDER BY id_almacen LIMIT 1) s ON true LEFT JOIN LATERAL (SELECT id_mov, cants, imps, punits FROM "
        "daz.movim_anglo WHERE id_artic = a.id_articulo AND stk = 'STK1' AND inic = 1 ORDER BY id_mov DESC LIMIT 1) "
        "m ON true WHERE (a.marca = '1' AND a.modelo = '0') OR a.modelo = '1' ORDER BY a.modelo = '1', a.articulo, "
        "a.orden";
    // The history rows, their keys rising in the amenities' order, and the card rows of the
    // amenities in stock (`k.h`: the amenity's place among them, from 1), each naming its
    // history row.
    static constexpr const char* kAmenities =
        "WITH h AS (INSERT INTO red1.historico (\"hora inicial\", monto_egreso, maquina, fecha_tex, fecha_num, "
        "comentario, tipo, fecha) SELECT $1, a.c, $2, $3, $4, a.n, '5', $5 FROM unnest($6::float8[], $7::text[]) "
        "WITH ORDINALITY a(c, n, o) ORDER BY a.o RETURNING id_histo), r AS (SELECT id_histo, row_number() OVER "
        "(ORDER BY id_histo) AS o FROM h) INSERT INTO daz.movim_anglo (stk, cants, canti, id_artic, tipo, articulo, "
        "cantv, punitv, puniti, impi, punits, imps, fecha_tex, usuario, fecha_num, mes, anho, cliente, comentario, "
        "nro_doc) SELECT 'STK1', k.cs, k.ci, k.id, $8, k.a, 1, 0, k.ui, k.ii, k.us, k.si, $3, $9, $10, $11, $12, "
        "$13, $14, r.id_histo FROM unnest($15::int[], $16::text[], $17::text[], $18::float8[], $19::float8[], "
        "$20::float8[], $21::float8[], $22::float8[], $23::float8[]) WITH ORDINALITY k(h, id, a, cs, ci, ui, ii, us, "
        "si, o) JOIN r ON r.o = k.h ORDER BY k.o";
    // The laundry moves, their keys rising in the linen's order, and their card rows.
    static constexpr const char* kLinen =
        "WITH m AS (INSERT INTO daz.movimientos (id_artic, tipo, local_o, local_d, stock, articulo, cantidad, "
        "fecha_tex, comentario, hora, usuario, fecha_num) SELECT k.id, 'Traslado', 'PRINCIPAL', 'Lavanderia', k.st, "
        "k.a, 1, $1, $2, $3, $4, $5 FROM unnest($9::text[], $10::text[], $11::float8[]) WITH ORDINALITY k(id, a, "
        "st, o) ORDER BY k.o RETURNING id_mov), r AS (SELECT id_mov, row_number() OVER (ORDER BY id_mov) AS o FROM "
        "m) INSERT INTO daz.movim_anglo (stk, cants, canti, id_artic, tipo, articulo, cantv, punitv, puniti, impi, "
        "punits, imps, fecha_tex, usuario, fecha_num, mes, anho, comentario, nro_doc) SELECT 'STK1', k.cs, k.ci, "
        "k.id, $6, k.a, 1, 0, k.ui, k.ii, k.us, k.si, $1, $4, $5, $7, $8, $12, r.id_mov FROM unnest($9::text[], "
        "$10::text[], $13::float8[], $14::float8[], $15::float8[], $16::float8[], $17::float8[], $18::float8[]) "
        "WITH ORDINALITY k(id, a, cs, ci, ui, ii, us, si, o) JOIN r ON r.o = k.o ORDER BY k.o";
    static constexpr const char* kStock =
        "UPDATE daz.almacen s SET stock_actual = k.a, stk2 = COALESCE(k.b, s.stk2), stk3 = COALESCE(k.c, s.stk3), "
        "stk4 = COALESCE(k.d, s.stk4) FROM unnest($1::bigint[], "
        "$2::float8[], $3::float8[], $4::float8[], $5::float8[]) k(id, a, b, c, d) WHERE s.id_almacen = k.id";
};

// The program's write locks of the main and the room databases, in the order it takes them.
inline std::string checkOutLocks()
{
    std::string sql;
    for (const QString& name : Db::databaseNames())
        if (name == QLatin1String("daz") || name == QLatin1String("red1"))
            sql += std::string(sql.empty() ? "SELECT " : ", ") + "pg_advisory_xact_lock(55, " +
                   std::to_string(Db::databaseNames().indexOf(name) + 1) + ")";
    return sql;
}

inline int handCheckOutServer(PGconn* c, const BareCheckOut& d)
{
    using T = HandCheckOutTexts;
    static const std::string locks = checkOutLocks();
    PgPipe p(c);
    p.add("BEGIN");
    p.add(locks);
    const int live = p.add(T::kLive, {pgText(d.room)});
    const int listed = p.add(T::kArticles, {pgText(d.store), pgText(d.use)});
    p.send();
    if (!p.rows(live) || QString::fromStdString(p.text(live)).trimmed().isEmpty()) std::abort();  // an occupied room
    const std::string client = p.text(live, 0, 1);

    std::vector<PgValue> costs, names, stockRows, stocks, stk2s, stk3s, stk4s;
    // The amenities' card rows (their place among the amenities first) and the linen's,
    // with the stock each laundry move leaves.
    std::vector<std::vector<PgValue>> cards(9), moves(8);
    std::vector<PgValue> moveStocks;
    int amenities = 0;
    for (int r = 0; r < p.rows(listed); ++r) {
        const RoomArticle a{p.real(listed, r, 0) == 1,
                            p.text(listed, r, 1),
                            p.text(listed, r, 2),
                            p.real(listed, r, 3),
                            p.null(listed, r, 4) ? 0 : qint64(p.real(listed, r, 4)),
                            p.real(listed, r, 5),
                            p.real(listed, r, 6),
                            p.real(listed, r, 7),
                            p.real(listed, r, 8),
                            !p.null(listed, r, 9),
                            p.real(listed, r, 10),
                            p.real(listed, r, 11),
                            p.real(listed, r, 12)};
        if (!a.linen) {
            costs.push_back(pgReal(a.cost));
            names.push_back(pgText(a.name));
            ++amenities;
        }
        if (!a.stockRow || a.stock - 1 < -1e-9) continue;  // no stock row, or no package left
        stockRows.push_back(pgWhole(a.stockRow));
        stocks.push_back(pgReal(a.stock - 1));
        // An amenity leaves the other places as they are; linen writes all four.
        stk2s.push_back(a.linen ? pgReal(a.stk2 + 1) : kNull);
        stk3s.push_back(a.linen ? pgReal(a.stk3) : kNull);
        stk4s.push_back(a.linen ? pgReal(a.stk4) : kNull);
        const CardFigures f = packageOut(a);
        const std::vector<PgValue> card{pgText(a.id),
                                        pgText(a.name),
                                        pgReal(f.closingQuantity),
                                        pgReal(f.openingQuantity),
                                        pgReal(f.openingUnitCost),
                                        pgCents(f.openingCents),
                                        pgReal(f.closingUnitCost),
                                        pgCents(f.closingCents)};
        if (a.linen) {
            for (size_t k = 0; k < card.size(); ++k) moves[k].push_back(card[k]);
            moveStocks.push_back(pgReal(a.stock - 1));
        } else {
            cards[0].push_back(pgWhole(amenities));
            for (size_t k = 0; k < card.size(); ++k) cards[k + 1].push_back(card[k]);
        }
    }
    std::vector<PgValue> v{pgText(d.stayStart),
                           pgText(d.room),
                           pgText(d.dayText),
                           pgText(d.stayDay),
                           pgReal(d.dayCount),
                           pgArray(costs),
                           pgArray(names),
                           pgText(kAmenityKind),
                           pgText(d.user),
                           pgText(d.dayNum),
                           pgText(d.dayNum.substr(4, 2)),
                           pgText(d.dayNum.substr(0, 4)),
                           pgText(client),
                           pgText(amenityComment(d.room))};
    for (const auto& column : cards) v.push_back(pgArray(column));
    p.add(T::kAmenities, v);
    if (!moves[0].empty()) {
        std::vector<PgValue> m{pgText(d.todayText),
                               pgText(laundryMoveComment(d.room)),
                               pgText(d.time),
                               pgText(d.user),
                               pgText(d.todayNum),
                               pgText(kLaundryKind),
                               pgText(d.todayNum.substr(4, 2)),
                               pgText(d.todayNum.substr(0, 4)),
                               pgArray(moves[0]),
                               pgArray(moves[1]),
                               pgArray(moveStocks),
                               pgText(laundryCardComment(d.room))};
        for (size_t k = 2; k < 8; ++k) m.push_back(pgArray(moves[k]));
        p.add(T::kLinen, m);
    }
    if (!stockRows.empty())
        p.add(T::kStock, {pgArray(stockRows), pgArray(stocks), pgArray(stk2s), pgArray(stk3s), pgArray(stk4s)});
    p.add(std::string(kClearedLiveRow) + "$1", {pgText(d.room)});
    p.add("COMMIT");
    p.send();
    return amenities + int(moves[0].size());
}

}  // namespace bench

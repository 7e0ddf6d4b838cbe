#include "rooms/front_desk.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "data/statement_cache.h"
#include "rooms/history.h"
#include "rooms/room_items.h"
#include "stock/hotel_moves.h"
#include "stock/stock_transfer.h"
#include "values/values.h"

#include <algorithm>
#include <cmath>

namespace FrontDesk {

QString transactionMessage(const QString& table)
{
    return QStringLiteral("Transaccion interrumpida en la tabla : ") + table;
}

QString failureMessage(const DbError& error, const QString& what)
{
    // The statement and the database's words are for the log, never the screen.
    ErrorLog::write(QString::fromUtf8(error.what()));
    if (error.ofTheConnection() || error.table.isEmpty()) return dbFailureMessage(error, what);
    return transactionMessage(error.table);
}

namespace {

const QString kNoLiveRow = QStringLiteral("no hay datos, PARA LLENAR EL REGISTRO");
const QString kWarning = QStringLiteral("Advertencia, actuar sobre BD");

QString notOccupied(const QString& room)
{
    return QStringLiteral("La habitacion ") + room + QStringLiteral(" no esta ocupada");
}

// An outcome of a save that was not done, for the saves' early returns.
template <class O>
O refused(O out, const QString& why)
{
    out.fail(why);
    return out;
}

bool isOpenEnded(const LiveRow& live)
{
    return live.at(LiveRow::Modo).compare(QLatin1String("ILIM"), Qt::CaseInsensitive) == 0;
}

StayEntry stayEntry(const QString& maquina, const QString& startCaption, const QString& endCaption,
                    const QString& daysText, const QString& hoursText, bool openEnded, double costo, const QString& dia,
                    const QString& cliente, const QString& notas, const QString& admin, const QString& roomType,
                    const QDateTime& now)
{
    // The journal files the amount the live row charges, as its text reads.
    StayEntry e;
    e.maquina = maquina;
    e.horaInicial = startCaption;
    e.duracion = Stay::durationWords(daysText, hoursText);
    // An open-ended stay asked for no days runs until its check-out: it has no length in
    // words and no booked end, and its row ends "LIBRE", as its dialog shows it.
    e.horaFinal = openEnded && e.duracion.isEmpty() ? QStringLiteral("LIBRE") : endCaption;
    e.costo = costo;
    e.fechaTex = dia;
    e.cliente = cliente;
    e.comentario = notas;
    e.admin = admin;
    e.tipohabit = roomType;
    e.night = Stay::beforeShiftChange(now.time());
    e.fechaNum = Stay::fechaNumFromDia(dia);
    e.written = now.date();
    return e;
}

}  // namespace

StayOutcome recordStay(QSqlDatabase red1, const StayRequest& r)
{
    StayOutcome out;
    const bool modify = r.mode == Stay::Mode::Modificar;
    const auto refuse = [&out](const QString& why, const QString& warning = {}) {
        out.fail(why);
        out.warning = warning;
        return out;
    };
    if (const Outcome price = Stay::checkPrice(r.priceText); !price) return refuse(price.messages.value(0));
    const Stay::Length length = Stay::readLength(r.daysText, r.hoursText);
    if (!length) return refuse(length.messages.value(0));
    try {
        Transaction t(red1);
        const auto live = LiveRows::read(red1, r.room);
        if (!live) return refuse(kNoLiveRow);
        if (modify && !live->occupied()) return refuse(notOccupied(r.room));
        if (!modify && live->occupied())
            return refuse(QStringLiteral("La habitacion ") + r.room + QStringLiteral(" no se encuentra disponible"));
        out.room = LiveRows::catalogueRoom(red1, r.room);
        // A running open-ended stay stays open-ended through a change (its dialog shows
        // 0 hours and the days it was entered with) unless the change gives it a length.
        const bool keepsOpenEnd =
            modify && isOpenEnded(*live) && length.hours == 0 && length.days == Val(live->at(LiveRow::Dias));
        out.openEnded = r.openEnded || keepsOpenEnd;

        Stay::TimesInput in;
        in.mode = r.mode;
        in.openEnded = out.openEnded;
        in.hoursText = r.hoursText;
        in.now = r.now;
        if (modify) {
            in.storedStart = Stay::parseDayCount(live->at(LiveRow::HoraInicial));
            in.flag1Otro = live->at(LiveRow::Flag1).compare(QLatin1String("OTRO"), Qt::CaseInsensitive) == 0;
        }
        const Stay::TimesResult tr = Stay::computeTimes(in);
        if (!tr.times) return refuse(tr.messages.value(0), kWarning);
        out.times = *tr.times;
        const int hour = Stay::hourOf(out.times.horaInicio);
        const auto tariff = LiveRows::tariffOfHour(red1, hour);
        if (!tariff)
            return refuse(QStringLiteral("NO HAY TARIFA PARA LA HORA ") + QString::number(hour) +
                              QStringLiteral(", LA ESTADIA NO SE REGISTRO"),
                          kWarning);
        // The price is a single-precision number, written as its shortest text.
        out.total = singleText(float(Val(r.priceText)));
        if (!out.openEnded && out.total == QLatin1String("0"))
            out.notice(QStringLiteral("Atencion, el precio es cero"));

        StayWrite w;
        const QDate today = r.now.date();
        w.hoy = Stay::endDayOfMonth(today, r.daysText);
        w.horaInicial = Stay::dayCountText(out.times.horaInicio);
        w.horaFinal = Stay::dayCountText(out.times.horaTermino);
        w.duracion = Stay::timeOfDayText(out.times.duracion);
        w.faltan = Stay::timeOfDayText(out.times.faltante);
        w.flag2 = r.daysText;
        w.setSN = Val(r.daysText) > 0;
        w.modo = out.openEnded ? QStringLiteral("ILIM") : QStringLiteral("OCU");
        w.total = out.total;
        w.ticket = QString::number(r.ticket);
        // A changed open-ended stay is still charged from its start: it keeps the day
        // that start belongs to.
        w.dia = modify && out.openEnded && isOpenEnded(*live) ? live->at(LiveRow::Dia) : fmtDateShort(today);
        w.comentario = r.notas;
        w.cliente = r.cliente;
        w.dni = r.dni;
        w.horas = r.hoursText;
        w.dias = r.daysText;
        w.ficha = r.startCaption;
        w.ficha2 = r.endCaption;
        // An open-ended stay given a length by the change has its end booked from its start.
        const auto start = in.storedStart;
        const auto startDay = parseDate(live->at(LiveRow::Dia));
        if (modify && isOpenEnded(*live) && !out.openEnded && start && (*start >= 1.0 || startDay)) {
            const double from = *start >= 1.0 ? *start : toDayCount(*startDay) + *start;
            w.ficha2 = Stay::caption(fromDayCount(from + length.days + length.hours / 24.0));
        }
        w.tariff = Stay::tariffTexts(*tariff);
        w.setFlag1Otro = out.times.setFlag1Otro;

        const StayEntry e =
            stayEntry(live->maquina(), r.startCaption, w.ficha2, r.daysText, r.hoursText, out.openEnded, Val(out.total),
                      w.dia, r.cliente, r.notas, live->at(LiveRow::Admin), r.roomType, r.now);

        if (!LiveRows::writeStay(red1, r.room, w)) return refuse(kNoLiveRow);
        if (modify && !History::removeRow(red1, live->historyKey()))
            out.notices.prepend(QStringLiteral("no se encontro la habitacion"));
        out.historyKey = History::addStay(red1, e);
        LiveRows::setHistoryKey(red1, r.room, out.historyKey);
        t.commit();
    } catch (const DbError& err) {
        StayOutcome failed;
        if (err.table == QLatin1String("tiempo_real") && !err.busy) {
            // The live row could not take the stay: the writer's own two messages.
            failed.fail(QStringLiteral("falla en LLENAR REGISTRO")).notice(QStringLiteral("error"));
        } else {
            const QString what = (modify ? QStringLiteral("el cambio de la estadia de la habitacion ")
                                         : QStringLiteral("el ingreso de la habitacion ")) +
                                 r.room;
            failed.fail(failureMessage(err, what));
            failed.warning = kWarning;
        }
        return failed;
    }
    return out;
}

std::optional<double> proposedCost(QSqlDatabase red1, const QString& room, const QString& daysText,
                                   const QString& hoursText, const QDateTime& now)
{
    const Stay::Length length = Stay::readLength(daysText, hoursText);
    if (!length) return std::nullopt;
    const auto cat = LiveRows::catalogueRoom(red1, room);
    if (!cat) return std::nullopt;
    Stay::TariffTexts tariff;
    if (length.hours > 0) {
        int hour = now.time().hour();
        if (const auto live = LiveRows::read(red1, room); live && live->occupied())
            if (const auto start = Stay::parseDayCount(live->at(LiveRow::HoraInicial))) hour = Stay::hourOf(*start);
        const auto t = LiveRows::tariffOfHour(red1, hour);
        if (!t) return std::nullopt;
        tariff = Stay::tariffTexts(*t);
    }
    return Stay::stayCost(cat->precio, length.days, length.hours, tariff);
}

PostOutcome postStay(QSqlDatabase red1, const QString& room, const QString& roomType, const QDateTime& now)
{
    PostOutcome out;
    try {
        Transaction t(red1);
        const auto live = LiveRows::read(red1, room);
        if (!live || !live->occupied()) return refused(out, QStringLiteral("no----"));
        const bool openEnded = isOpenEnded(*live);
        const QString total = live->at(LiveRow::Total);
        if (!openEnded && total.isEmpty()) return refused(out, QStringLiteral("no----"));
        // A stay is filed once: its own row is already in the journal.
        if (live->historyKey() > 0 &&
            Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico WHERE id_histo = ?"), {live->historyKey()},
                       QStringLiteral("historico"))
                    .toInt() > 0)
            return out;
        if (!openEnded && total == QLatin1String("0")) out.notice(QStringLiteral("Atencion, el precio es cero"));
        QString type = roomType;
        if (type.isEmpty())
            if (const auto cat = LiveRows::catalogueRoom(red1, room)) type = cat->ruta;
        const StayEntry e =
            stayEntry(live->maquina(), live->at(LiveRow::Ficha), live->at(LiveRow::Ficha2), live->at(LiveRow::Dias),
                      live->at(LiveRow::Horas), openEnded, Val(total), live->at(LiveRow::Dia),
                      live->at(LiveRow::Cliente), live->at(LiveRow::Comentario), live->at(LiveRow::Admin), type, now);
        out.historyKey = History::addStay(red1, e);
        LiveRows::setHistoryKey(red1, room, out.historyKey);
        t.commit();
        out.posted = true;
    } catch (const DbError& err) {
        PostOutcome failed;
        failed.fail(failureMessage(err, QStringLiteral("la estadia de la habitacion ") + room));
        return failed;
    }
    return out;
}

namespace {

// When the running stay of a live row began. A start with its date is taken as it is;
// a pure time of day belongs to the day its start caption names, at or before the row's
// day (the check-in's, or the last change's), or without a day to the last time that
// hour came round.
std::optional<QDateTime> stayStart(const LiveRow& row, const QDateTime& now)
{
    const auto start = Stay::parseDayCount(row.at(LiveRow::HoraInicial));
    if (!start) return std::nullopt;
    if (*start >= 1.0) return fromDayCount(*start);
    const QTime time = fromDayCount(*start).time();
    if (const auto day = parseDate(row.at(LiveRow::Dia))) {
        const auto placed = Stay::captionMoment(row.at(LiveRow::Ficha), *day);
        return QDateTime(placed ? placed->date() : *day, time);
    }
    QDateTime at(now.date(), time);
    if (at > now) at = at.addDays(-1);
    return at;
}

bool hasMode(const LiveRow& live, const char* modo)
{
    return live.at(LiveRow::Modo).compare(QLatin1String(modo), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::pair<int, int> elapsed(const LiveRow& row, const QDateTime& now)
{
    const auto start = stayStart(row, now);
    if (!start) return {0, 0};
    const qint64 minutes = std::max<qint64>(0, std::llround(start->secsTo(now) / 60.0));
    return {int(minutes / 60), int(minutes % 60)};
}

std::optional<StayClock> stayClock(const LiveRow& live, const QDateTime& now)
{
    if (!live.occupied()) return std::nullopt;
    const bool openEnded = isOpenEnded(live);
    if (!openEnded && !hasMode(live, "OCU") && !hasMode(live, "ADVER") && !hasMode(live, "TER")) return std::nullopt;
    const auto start = stayStart(live, now);
    if (!start) return std::nullopt;
    StayClock c;
    c.openEnded = openEnded;
    c.modo = live.at(LiveRow::Modo);
    if (openEnded) {
        const auto [h, m] = elapsed(live, now);
        c.minutes = qint64(h) * 60 + m;
    } else {
        const Stay::Length length = Stay::readLength(live.at(LiveRow::Dias), live.at(LiveRow::Horas));
        // A check-in always gives a timed stay its length: a row without one is left alone.
        if (!length || length.days * 24 + length.hours <= 0) return std::nullopt;
        const QDateTime end = start->addSecs(std::llround((length.days * 24 + length.hours) * 3600));
        const qint64 left = std::max<qint64>(0, now.secsTo(end));
        // A minute begun is a minute left: the time is up only at the end itself.
        c.minutes = (left + 59) / 60;
        if (left == 0)
            c.modo = QStringLiteral("TER");
        else if (left < 6 * 60 && hasMode(live, "OCU"))
            c.modo = QStringLiteral("ADVER");
    }
    c.faltan = Stay::timeOfDayText(double(c.minutes) / 1440.0);
    return c;
}

ClockOutcome runClock(QSqlDatabase red1, const QDateTime& now)
{
    ClockOutcome out;
    try {
        // A hotel with no running stay is not written at all; with one, the rooms' states
        // are read once, inside the write.
        if (!LiveRows::anyStart(red1)) {
            out.states = LiveRows::readStates(red1);
            return out;
        }
        // Read again inside the write: another PC may have ended or changed a stay.
        Transaction t(red1, Transaction::Wait::Never);
        std::vector<LiveRow> rows = LiveRows::readClocks(red1);
        for (LiveRow& live : rows) {
            const auto clock = stayClock(live, now);
            if (!clock || (clock->faltan == live.at(LiveRow::Faltan) && clock->modo == live.at(LiveRow::Modo)))
                continue;
            LiveRows::setClock(red1, live.maquina(), clock->faltan, clock->modo);
            if (clock->modo != live.at(LiveRow::Modo)) {
                out.changed << live.maquina();
                if (clock->modo == QLatin1String("TER")) out.ended.push_back({live.maquina(), live.at(LiveRow::Indice1)});
            }
            live.values[LiveRow::Faltan] = clock->faltan;
            live.values[LiveRow::Modo] = clock->modo;
            live.isNull[LiveRow::Faltan] = live.isNull[LiveRow::Modo] = false;
        }
        t.commit();
        out.states = std::move(rows);
    } catch (const DbError& e) {
        out.changed.clear();
        out.ended.clear();
        out.states.reset();
        // Another PC writing the room database: the next step writes the times.
        if (!e.busy) out.failSave(e, QStringLiteral("el tiempo de las habitaciones"));
    }
    return out;
}

namespace {

// The check-out's posting with automatic transfers, on the check-out's connection and
// inside its transaction: an amenity row and one unit of stock less for each
// amenity, one unit of each linen article to the laundry.
void postAmenitiesAndLinen(QSqlDatabase db, const LiveRow& live, const CheckoutRequest& r, CheckoutOutcome& out)
{
    const QString stayStart = [&] {
        const auto s = Stay::parseDayCount(live.at(LiveRow::HoraInicial));
        if (!s) return QString();
        return QString::number(Stay::hourOf(*s)) + u':' + QString::number(Stay::minuteOf(*s));
    }();
    const QString stayDay = Stay::fechaNumFromDia(live.at(LiveRow::Dia));
    const QString today = fmtDateShort(r.now.date());

    // Every amenity's history row first, then its stock and card row, all amenities at once.
    const std::vector<RoomItems::Article> amenities = RoomItems::amenities(db);
    std::vector<AmenityEntry> entries;
    for (const RoomItems::Article& a : amenities) {
        AmenityEntry e;
        e.maquina = r.room;
        e.horaInicial = stayStart;
        e.montoEgreso = a.costPrice;
        e.fechaTex = today;
        e.fechaNum = stayDay;
        e.comentario = a.name;
        e.written = r.now.date();
        entries.push_back(std::move(e));
    }
    const std::vector<qint64> keys = History::addAmenities(db, entries);
    out.amenities += int(amenities.size());
    std::vector<HotelMoves::Amenity> used;
    for (size_t i = 0; i < amenities.size(); ++i) {
        const RoomItems::Article& a = amenities[i];
        HotelMoves::Amenity u;
        u.historyKey = keys.at(i);
        u.idArticulo = a.id;
        u.articulo = a.name;
        u.codLocal = r.store;
        u.codU = r.use;
        u.room = r.room;
        u.cliente = live.at(LiveRow::Cliente);
        u.usuario = r.usuario;
        u.day = r.now.date();
        used.push_back(std::move(u));
    }
    // Taken from the hotel's own store, with its row on the stock card.
    const std::vector<Outcome> taken = HotelMoves::useAmenities(db, used);
    for (size_t i = 0; i < amenities.size(); ++i)
        if (!taken[i]) out.shortfalls << amenities[i].name;
    if (!out.shortfalls.isEmpty())
        out.notice(QStringLiteral("No hay stock suficiente en el almacen para: ") +
                   out.shortfalls.join(QStringLiteral(", ")));

    const std::vector<RoomItems::Article> linen = RoomItems::linen(db);
    if (linen.empty()) {
        out.notice(QStringLiteral("no hay implementos para llevar a lavanderia"));
        return;
    }
    std::vector<StockTransfer::LaundryMove> moves;
    for (const RoomItems::Article& l : linen) {
        StockTransfer::LaundryMove m;
        m.idArticulo = l.id;
        m.articulo = l.name;
        m.codLocal = r.store;
        m.codU = r.use;
        m.comentario = QStringLiteral("Habitacion ") + r.room;
        m.usuario = r.usuario;
        moves.push_back(std::move(m));
    }
    // A refused move leaves nothing behind and the next article follows.
    const std::vector<StockTransfer::PlaceMoveResult> moved = StockTransfer::sendAllToLaundry(db, moves);
    for (size_t i = 0; i < linen.size(); ++i) {
        if (moved[i]) {
            ++out.linenMoved;
        } else {
            out.linenNotMoved << linen[i].name;
            out.notices << moved[i].messages;
        }
    }
    if (!out.linenNotMoved.isEmpty())
        out.notice(QStringLiteral("No se llevo a lavanderia: ") + out.linenNotMoved.join(QStringLiteral(", ")));
}

// A stay that ends before its booked end: its own row shows the check-out as its end.
// The amount and the length stay as booked, and a stay ended on time or late keeps
// the end it was booked with.
void recordEarlyEnd(QSqlDatabase db, const LiveRow& live, const QDateTime& now)
{
    const History::StayRowId id{live.historyKey(), live.maquina(), live.at(LiveRow::Ficha)};
    const auto booked = History::stayEnd(db, id);
    const auto day = parseDate(live.at(LiveRow::Dia));
    if (!booked || !day) return;
    const auto end = Stay::bookedEnd(id.horaInicial, *booked, *day);
    if (end && now < *end) History::setStayEnd(db, id, Stay::caption(now));
}

}  // namespace

CheckoutOutcome checkOut(QSqlDatabase joint, const CheckoutRequest& r)
{
    CheckoutOutcome out;
    try {
        Transaction t(joint);
        // The statements run again for each amenity and linen article are prepared once.
        std::optional<Db::StatementCache> statements(std::in_place, joint);
        const auto live = LiveRows::read(joint, r.room);
        if (!live) return refused(out, kNoLiveRow);
        if (!live->occupied()) return refused(out, notOccupied(r.room));
        out.room = LiveRows::catalogueRoom(joint, r.room);

        // The live row, not a caption of the dialog, says whether the stay is open-ended.
        if (isOpenEnded(*live)) {
            const auto [h, m] = elapsed(*live, r.now);
            out.charge = Stay::elapsedCharge(h, m, live->tariff());
            out.priced = true;
            if (!History::setCost(joint, live->historyKey(), out.charge))
                out.notice(QStringLiteral("no se encontro la habitacion"));
        } else {
            recordEarlyEnd(joint, *live, r.now);
        }
        if (r.automaticTransfer) postAmenitiesAndLinen(joint, *live, r, out);
        LiveRows::clear(joint, r.room, true);
        statements.reset();
        t.commit();
    } catch (const DbError& err) {
        CheckoutOutcome failed;
        failed.fail(failureMessage(err, QStringLiteral("la salida de la habitacion ") + r.room));
        return failed;
    }
    return out;
}

Outcome makeReady(QSqlDatabase red1, const QString& room)
{
    try {
        Transaction t(red1);
        if (!LiveRows::makeReady(red1, room)) return Outcome::refused(kNoLiveRow);
        t.commit();
        return Outcome::done();
    } catch (const DbError& err) {
        return Outcome::refused(
            failureMessage(err, QStringLiteral("la habitacion ") + room + QStringLiteral(" como lista")));
    }
}

}  // namespace FrontDesk

#include "rooms/front_desk.h"

#include "common/db.h"
#include "common/values.h"
#include "rooms/history.h"

#include <cmath>

namespace FrontDesk {

QString transactionMessage(const QString& table)
{
    return QStringLiteral("Transaccion interrumpida en la tabla : ") + table;
}

namespace {

QString notOccupied(const QString& room)
{
    return QStringLiteral("La habitacion ") + room + QStringLiteral(" no esta ocupada");
}

StayEntry stayEntry(const QString& maquina, const QString& startCaption, const QString& endCaption,
                    const QString& daysText, const QString& hoursText, double costo, const QString& dia,
                    const QString& cliente, const QString& notas, const QString& admin, const QString& roomType,
                    const QDateTime& now)
{
    StayEntry e;
    e.maquina = maquina;
    e.horaInicial = startCaption;
    e.horaFinal = endCaption;
    e.duracion = Stay::durationWords(daysText, hoursText);
    // The journal files the amount the live row charges.
    e.costo = costo;
    e.fechaTex = dia;
    e.cliente = cliente;
    e.comentario = notas;
    e.admin = admin;
    e.tipohabit = roomType;
    e.night = Stay::beforeShiftChange(now.time());
    e.fechaNum = Stay::fechaNumFromDia(dia);
    return e;
}

}  // namespace

StayOutcome recordStay(QSqlDatabase red1, const StayRequest& r)
{
    StayOutcome out;
    const bool modify = r.mode == Stay::Mode::Modificar;
    try {
        const auto live = LiveRows::read(red1, r.room);
        if (!live) {
            out.error = QStringLiteral("no hay datos, PARA LLENAR EL REGISTRO");
            return out;
        }
        if (modify && !live->occupied()) {
            out.error = notOccupied(r.room);
            return out;
        }
        if (!modify && live->occupied()) {
            out.error = QStringLiteral("La habitacion ") + r.room + QStringLiteral(" no se encuentra disponible");
            return out;
        }
        out.room = LiveRows::catalogueRoom(red1, r.room);

        Stay::TimesInput in;
        in.mode = r.mode;
        in.openEnded = r.openEnded;
        in.hoursText = r.hoursText;
        in.now = r.now;
        if (modify) {
            in.storedStart = Stay::parseDayCount(live->at(LiveRow::HoraInicial));
            in.flag1Otro = live->at(LiveRow::Flag1).compare(QLatin1String("OTRO"), Qt::CaseInsensitive) == 0;
        }
        const Stay::TimesResult tr = Stay::computeTimes(in);
        if (!tr.times) {
            out.error = tr.error;
            out.warning = QStringLiteral("Advertencia, actuar sobre BD");
            return out;
        }
        out.times = *tr.times;
        const int hour = Stay::hourOf(out.times.horaInicio);
        const auto tariff = LiveRows::tariffOfHour(red1, hour);
        if (!tariff) {
            out.error = QStringLiteral("NO HAY TARIFA PARA LA HORA ") + QString::number(hour) +
                        QStringLiteral(", LA ESTADIA NO SE REGISTRO");
            out.warning = QStringLiteral("Advertencia, actuar sobre BD");
            return out;
        }
        const float costo = float(Val(r.priceText));
        out.total = Stay::numberText(double(costo));
        if (!r.openEnded && out.total == QLatin1String("0"))
            out.notices << QStringLiteral("Atencion, el precio es cero");

        StayWrite w;
        const QDate today = r.now.date();
        w.hoy = Stay::endDayOfMonth(today, r.daysText);
        w.horaInicial = Stay::dayCountText(out.times.horaInicio);
        w.horaFinal = Stay::dayCountText(out.times.horaTermino);
        w.duracion = Stay::timeOfDayText(out.times.duracion);
        w.faltan = Stay::timeOfDayText(out.times.faltante);
        w.flag2 = r.daysText;
        w.setSN = Val(r.daysText) > 0;
        w.modo = r.openEnded ? QStringLiteral("ILIM") : QStringLiteral("OCU");
        w.total = out.total;
        w.ticket = QString::number(r.ticket);
        w.dia = fmtDateShort(today);
        w.comentario = r.notas;
        w.cliente = r.cliente;
        w.dni = r.dni;
        w.horas = r.hoursText;
        w.dias = r.daysText;
        w.ficha = r.startCaption;
        w.ficha2 = r.endCaption;
        w.tariff = Stay::tariffTexts(*tariff);
        w.setFlag1Otro = out.times.setFlag1Otro;

        const StayEntry e =
            stayEntry(live->maquina(), r.startCaption, r.endCaption, r.daysText, r.hoursText, double(costo), w.dia,
                      r.cliente, r.notas, live->at(LiveRow::Admin), r.roomType, r.now);

        Transaction t(red1);
        if (!LiveRows::writeStay(red1, r.room, w)) {
            out.error = QStringLiteral("no hay datos, PARA LLENAR EL REGISTRO");
            return out;
        }
        if (modify && !History::removeRow(red1, live->historyKey()))
            out.notices.prepend(QStringLiteral("no se encontro la habitacion"));
        out.historyKey = History::addStay(red1, e);
        LiveRows::setHistoryKey(red1, r.room, out.historyKey);
        t.commit();
        out.ok = true;
    } catch (const DbError& err) {
        out.ok = false;
        out.notices.clear();
        if (err.table == QLatin1String("tiempo_real")) {
            // The live row could not take the stay: the writer's own two messages.
            out.error = QStringLiteral("falla en LLENAR REGISTRO");
            out.notices << QStringLiteral("error");
            out.warning.clear();
        } else {
            out.error = transactionMessage(err.table);
            out.warning = QStringLiteral("Advertencia, actuar sobre BD");
        }
    }
    return out;
}

PostOutcome postStay(QSqlDatabase red1, const QString& room, const QString& roomType, const QDateTime& now)
{
    PostOutcome out;
    try {
        const auto live = LiveRows::read(red1, room);
        if (!live || !live->occupied()) {
            out.error = QStringLiteral("no----");
            return out;
        }
        const bool openEnded = live->at(LiveRow::Modo).compare(QLatin1String("ILIM"), Qt::CaseInsensitive) == 0;
        const QString total = live->at(LiveRow::Total);
        if (!openEnded && total.isEmpty()) {
            out.error = QStringLiteral("no----");
            return out;
        }
        // A stay is filed once: its own row is already in the journal.
        if (live->historyKey() > 0 &&
            Db::scalar(red1, QStringLiteral("SELECT COUNT(*) FROM historico WHERE id_histo = ?"), {live->historyKey()},
                       QStringLiteral("historico"))
                    .toInt() > 0)
            return out;
        if (!openEnded && total == QLatin1String("0")) out.notices << QStringLiteral("Atencion, el precio es cero");
        QString type = roomType;
        if (type.isEmpty())
            if (const auto cat = LiveRows::catalogueRoom(red1, room)) type = cat->ruta;
        const StayEntry e =
            stayEntry(live->maquina(), live->at(LiveRow::Ficha), live->at(LiveRow::Ficha2), live->at(LiveRow::Dias),
                      live->at(LiveRow::Horas), double(float(Val(total))), live->at(LiveRow::Dia),
                      live->at(LiveRow::Cliente), live->at(LiveRow::Comentario), live->at(LiveRow::Admin), type, now);
        Transaction t(red1);
        out.historyKey = History::addStay(red1, e);
        LiveRows::setHistoryKey(red1, room, out.historyKey);
        t.commit();
        out.posted = true;
    } catch (const DbError& err) {
        out = PostOutcome{};
        out.error = transactionMessage(err.table);
    }
    return out;
}

std::pair<int, int> elapsed(const LiveRow& row, const QDateTime& now)
{
    const auto start = Stay::parseDayCount(row.at(LiveRow::HoraInicial));
    if (!start) return {0, 0};
    double startDc = *start;
    const double nowDc = toDayCount(now);
    if (startDc < 1.0) {
        // A pure time of day: the stay started on its check-in day.
        if (const auto d = parseDate(row.at(LiveRow::Dia))) {
            startDc += toDayCount(*d);
        } else {
            startDc += toDayCount(now.date());
            if (startDc > nowDc) startDc -= 1.0;
        }
    }
    const qint64 minutes = std::max<qint64>(0, std::llround((nowDc - startDc) * 1440.0));
    return {int(minutes / 60), int(minutes % 60)};
}

CheckoutOutcome checkOut(QSqlDatabase red1, QSqlDatabase daz, const CheckoutRequest& r)
{
    CheckoutOutcome out;
    try {
        const auto live = LiveRows::read(red1, r.room);
        if (!live) {
            out.error = QStringLiteral("no hay datos, PARA LLENAR EL REGISTRO");
            return out;
        }
        if (!live->occupied()) {
            out.error = notOccupied(r.room);
            return out;
        }
        out.room = LiveRows::catalogueRoom(red1, r.room);

        Transaction tRed(red1);
        std::optional<Transaction> tDaz;
        if (r.automaticTransfer) tDaz.emplace(daz);

        // The live row, not a caption of the dialog, says whether the stay is open-ended.
        const bool openEnded = live->at(LiveRow::Modo).compare(QLatin1String("ILIM"), Qt::CaseInsensitive) == 0;
        if (openEnded) {
            const auto [h, m] = elapsed(*live, r.now);
            out.charge = Stay::elapsedCharge(h, m, live->tariff());
            out.priced = true;
            if (!History::setCost(red1, live->historyKey(), out.charge))
                out.notices << QStringLiteral("no se encontro la habitacion");
        }

        if (r.automaticTransfer) {
            const QString stayStart = [&] {
                const auto s = Stay::parseDayCount(live->at(LiveRow::HoraInicial));
                if (!s) return QString();
                return QString::number(Stay::hourOf(*s)) + u':' + QString::number(Stay::minuteOf(*s));
            }();
            const QString stayDay = Stay::fechaNumFromDia(live->at(LiveRow::Dia));
            const QString today = fmtDateShort(r.now.date());

            struct Amenity {
                QString id, name;
                double pc;
            };
            std::vector<Amenity> amenities;
            QSqlQuery qa = Db::exec(daz,
                                    QStringLiteral("SELECT id_articulo, articulo, PC FROM articulos "
                                                   "WHERE marca = '1' AND modelo = '0' ORDER BY articulo, orden"),
                                    {}, QStringLiteral("articulos"));
            while (qa.next())
                amenities.push_back({qa.value(0).toString(), qa.value(1).toString(), qa.value(2).toDouble()});

            for (const Amenity& a : amenities) {
                AmenityEntry e;
                e.maquina = r.room;
                e.horaInicial = stayStart;
                e.montoEgreso = a.pc;
                e.fechaTex = today;
                e.fechaNum = stayDay;
                e.comentario = a.name;
                History::addAmenity(red1, e);
                ++out.amenities;

                QSqlQuery qs =
                    Db::exec(daz,
                             QStringLiteral("SELECT id_almacen, stock_actual FROM almacen WHERE id_articulo = ? "
                                            "AND cod_local = ? AND cod_u = ? ORDER BY id_almacen LIMIT 1"),
                             {a.id, r.store, r.use}, QStringLiteral("almacen"));
                if (!qs.next() || qs.value(1).toDouble() < 1.0) {
                    out.shortfalls << a.name;
                    continue;
                }
                const qint64 stockRow = qs.value(0).toLongLong();
                qs.finish();
                Db::exec(daz, QStringLiteral("UPDATE almacen SET stock_actual = stock_actual - 1 WHERE id_almacen = ?"),
                         {stockRow}, QStringLiteral("almacen"));
            }

            std::vector<LinenArticle> linen;
            QSqlQuery ql = Db::exec(daz,
                                    QStringLiteral("SELECT id_articulo, articulo FROM articulos WHERE modelo = '1' "
                                                   "ORDER BY articulo, orden"),
                                    {}, QStringLiteral("articulos"));
            while (ql.next()) linen.push_back({ql.value(0).toString(), ql.value(1).toString()});
            ql.finish();
            if (linen.empty()) {
                out.notices << QStringLiteral("no hay implementos para llevar a lavanderia");
            } else {
                for (const LinenArticle& l : linen) {
                    if (r.moveLinen && r.moveLinen(l))
                        ++out.linenMoved;
                    else
                        out.linenNotMoved << l.name;
                }
            }
        }

        LiveRows::clear(red1, r.room, true);
        if (tDaz) tDaz->commit();
        tRed.commit();
        out.ok = true;
    } catch (const DbError& err) {
        out = CheckoutOutcome{};
        out.error = transactionMessage(err.table);
    }
    return out;
}

QString makeReady(QSqlDatabase red1, const QString& room)
{
    try {
        Transaction t(red1);
        if (!LiveRows::makeReady(red1, room)) return QStringLiteral("no hay datos, PARA LLENAR EL REGISTRO");
        t.commit();
        return {};
    } catch (const DbError& err) {
        return transactionMessage(err.table);
    }
}

}  // namespace FrontDesk

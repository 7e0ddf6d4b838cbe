#pragma once
// A small room history for the report tests: five days around the test clock's today
// (10/03/2026 10:00), rows of both shifts (some recorded before 06:00), every kind of
// entry ("1" stay, "2" sale and return, "3" service, "4" hand entry, "5" amenity), the
// attendants "1" and "2" (and one row of "0"), and a few linen rows in historico2.
//
// Totals of the journal (historico), for the tests' expectations:
//   day         rows  costo   monto_egreso  ids
//   20260306     1     30.00     0.00        1
//   20260307     2     45.00     2.00        2-3
//   20260308     2     35.00     0.00        4-5
//   20260309     6     80.00    21.50        6-11
//   20260310     5     98.00     0.00        12-16
// Rows recorded before 06:00: id 6 (stay, "otro", 03:30 on the 9th), id 7 (amenity 04:05
// on the 9th) and id 12 (stay, "otro", 01:15 on the 10th).
#include "data/db.h"
#include "values/values.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <vector>

namespace ReportFixture {

struct HistoryRow {
    QDate day;
    QString maquina;
    QString horaInicial;
    QString horaFinal;
    QString duracion;
    QVariant costo;
    QString comentario;
    QString admin;
    QString egreso;
    QVariant montoEgreso;
    QString tipo;
    QString jornada;
    QString cliente;
    QString tipohabit;
};

inline const std::vector<HistoryRow>& historyRows()
{
    static const std::vector<HistoryRow> rows = {
        // id 1: outside the default three days back.
        {QDate(2026, 3, 6),
         "101",
         "20:00  Vie 06",
         "22:00  Vie 06",
         "0 dias 2 Horas",
         30.0,
         "",
         "1",
         "",
         {},
         "1",
         "",
         "RAMOS",
         "SIMPLE"},
        // ids 2-3
        {QDate(2026, 3, 7),
         "104",
         "22:00  Sab 07",
         "23:00  Sab 07",
         "0 dias 1 Horas",
         45.0,
         "",
         "2",
         "",
         {},
         "1",
         "",
         "SOTO",
         "DOBLE"},
        {QDate(2026, 3, 7), "104", "22:40", "", "", 0.0, "SHAMPOO", "0", "", 2.0, "5", "", "", ""},
        // ids 4-5
        {QDate(2026, 3, 8),
         "101",
         "14:00  Dom 08",
         "16:00  Dom 08",
         "0 dias 2 Horas",
         30.0,
         "",
         "1",
         "",
         {},
         "1",
         "",
         "PEREZ",
         "SIMPLE"},
        {QDate(2026, 3, 8), "101", "15:10:00", "", "", 5.0, "GASEOSA", "1", "", {}, "2", "", "", ""},
        // ids 6-11: the night shift of the 8th runs until 06:00 of the 9th.
        {QDate(2026, 3, 9),
         "102",
         "03:30  Lun 09",
         "05:30  Lun 09",
         "0 dias 2 Horas",
         40.0,
         "",
         "2",
         "",
         {},
         "1",
         "otro",
         "DIAZ",
         "DOBLE"},
        {QDate(2026, 3, 9), "102", "4:5", "", "", 0.0, "JABON", "2", "", 1.5, "5", "", "", ""},
        {QDate(2026, 3, 9),
         "101",
         "08:00  Lun 09",
         "11:00  Lun 09",
         "0 dias 3 Horas",
         35.0,
         "",
         "1",
         "",
         {},
         "1",
         "",
         "LOPEZ",
         "SIMPLE"},
        {QDate(2026, 3, 9), "", "12:00:00", "", "", 0.0, "PAGO LUZ", "1", "LUZ", 20.0, "4", "", "", ""},
        {QDate(2026, 3, 9), "103", "18:20:00", "", "", 10.0, "LAVANDERIA", "2", "", {}, "3", "", "", ""},
        {QDate(2026, 3, 9), "101", "19:00:00", "", "", -5.0, "-Devolucion-  GASEOSA", "2", "", {}, "2", "", "", ""},
        // ids 12-16: today.
        {QDate(2026, 3, 10),
         "103",
         "01:15  Mar 10",
         "04:15  Mar 10",
         "0 dias 3 Horas",
         25.0,
         "",
         "2",
         "",
         {},
         "1",
         "otro",
         "VEGA",
         "SIMPLE"},
        {QDate(2026, 3, 10),
         "102",
         "09:00  Mar 10",
         "10:00  Mar 10",
         "0 dias 1 Horas",
         50.0,
         "",
         "1",
         "",
         {},
         "1",
         "",
         "CRUZ",
         "DOBLE"},
        {QDate(2026, 3, 10), "102", "09:30:00", "", "", 8.0, "CERVEZA", "1", "", {}, "2", "", "", ""},
        {QDate(2026, 3, 10), "", "09:40:00", "", "", 15.0, "ALQUILER COCHERA", "1", "", {}, "4", "", "", ""},
        {QDate(2026, 3, 10),
         "104",
         "09:45  Mar 10",
         "09:45  Mar 10",
         "",
         0.0,
         "",
         "2",
         "",
         {},
         "1",
         "",
         "MORA",
         "DOBLE"},
    };
    return rows;
}

// Linen rows (historico2): article in comentario, count in egreso.
struct LinenRow {
    QDate day;
    QString maquina;
    QString horaInicial;
    QString comentario;
    QString egreso;
    QVariant costo;
    QString tipo;
    QString admin;
};

inline const std::vector<LinenRow>& linenRows()
{
    static const std::vector<LinenRow> rows = {
        {QDate(2026, 3, 9), "101", "08:05:00", "TOALLA", "1", {}, "2", "1"},
        {QDate(2026, 3, 10), "101", "08:10:00", "SABANA", "2", {}, "2", "1"},
        {QDate(2026, 3, 10), "102", "09:15:00", "TOALLA", "3", {}, "2", "2"},
        {QDate(2026, 3, 10), "103", "09:20:00", "ALMOHADA", "1", {}, "5", "2"},
        {QDate(2026, 3, 10), "102", "09:50:00", "TOALLA", "1", -4.0, "2", "2"},
    };
    return rows;
}

// Fills historico and historico2 of the room database of the open installation
// (ids from 1, in the order above), replacing what they held.
inline void fillHistory(QSqlDatabase red1 = Db::get(QStringLiteral("red1")))
{
    Transaction tx(red1);
    Db::exec(red1, QStringLiteral("DELETE FROM historico"));
    Db::exec(red1, QStringLiteral("DELETE FROM historico2"));
    Db::exec(red1, QStringLiteral("DELETE FROM sqlite_sequence WHERE name IN ('historico', 'historico2')"));
    for (const HistoryRow& r : historyRows()) {
        Db::exec(red1,
                 QStringLiteral("INSERT INTO historico (cliente, fecha_tex, maquina, \"hora inicial\", \"hora final\", "
                                "duracion, costo, fecha, comentario, admin, egreso, monto_egreso, tipo, jornada, "
                                "fecha_num, tipohabit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {r.cliente, fmtDateShort(r.day), r.maquina, r.horaInicial, r.horaFinal,
                  r.duracion.isEmpty() ? QVariant() : QVariant(r.duracion), r.costo, toDayCount(r.day), r.comentario,
                  r.admin, r.egreso.isEmpty() ? QVariant() : QVariant(r.egreso), r.montoEgreso, r.tipo, r.jornada,
                  fecha_num(r.day), r.tipohabit},
                 QStringLiteral("historico"));
    }
    for (const LinenRow& r : linenRows()) {
        Db::exec(red1,
                 QStringLiteral("INSERT INTO historico2 (fecha_tex, maquina, \"hora inicial\", costo, fecha, "
                                "comentario, admin, egreso, tipo, fecha_num) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {fmtDateShort(r.day), r.maquina, r.horaInicial, r.costo, toDayCount(r.day), r.comentario, r.admin,
                  r.egreso, r.tipo, fecha_num(r.day)},
                 QStringLiteral("historico2"));
    }
    tx.commit();
}

// The rooms 101 to 104 in the room catalogue, in that order.
inline void addRooms(QSqlDatabase red1 = Db::get(QStringLiteral("red1")))
{
    int orden = 0;
    for (const char* room : {"101", "102", "103", "104"})
        Db::exec(red1, QStringLiteral("INSERT INTO rutas_de_red (maquina, orden) VALUES (?, ?)"),
                 {QString::fromLatin1(room), ++orden}, QStringLiteral("rutas_de_red"));
}

}  // namespace ReportFixture

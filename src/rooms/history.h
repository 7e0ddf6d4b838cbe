#pragma once
// The hotel journal `historico`: the row of each stay and the amenity rows of a
// check-out. Rows are only added, except a changed stay, whose own row (found by its
// key) is replaced, an open-ended stay, whose amount is fixed at check-out, and a stay
// that ends before its booked end, whose row then shows the real end.
// Every row carries the day it was written (`fecha`) from the program's clock, the
// same day on every PC. Throws DbError on a database failure.
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <vector>

struct StayEntry {
    QString maquina;
    QString horaInicial;  // the start caption
    QString horaFinal;    // the end caption
    QString duracion;     // days and hours in words
    double costo = 0;
    QString fechaTex;  // the live row's `dia`
    QString cliente, comentario, admin;
    QString tipohabit;
    bool night = false;  // posted before 06:00: "otro" shift
    QString fechaNum;
    QDate written;  // `fecha`: the day of the posting
};

struct AmenityEntry {
    QString maquina;
    QString horaInicial;  // stay start "h:m", no leading zeros
    double montoEgreso = 0;
    QString fechaTex;    // today "dd/mm/yy"
    QString fechaNum;    // the stay's day
    QString comentario;  // the amenity's name
    QDate written;       // `fecha`: the day of the check-out
};

namespace History {

// Adds the stay's row (kind "1", the table's default) and returns its key.
qint64 addStay(QSqlDatabase db, const StayEntry& e);
// Removes one row by its key; false when it was not there.
bool removeRow(QSqlDatabase db, qint64 key);
// The amount of a stay's row (an open-ended stay is priced at check-out).
bool setCost(QSqlDatabase db, qint64 key, double costo);
// A stay's own row: its key, as the live row keeps it, with the room and the start
// caption the row was written with, so a key that names another row finds nothing.
struct StayRowId {
    qint64 key = 0;
    QString maquina;
    QString horaInicial;
};
// The end caption ("hora final") of that row; nothing when there is no such row.
std::optional<QString> stayEnd(QSqlDatabase db, const StayRowId& id);
// Sets the end caption of that row; false when it was not there.
bool setStayEnd(QSqlDatabase db, const StayRowId& id, const QString& horaFinal);
// Adds an amenity row (kind "5").
qint64 addAmenity(QSqlDatabase db, const AmenityEntry& e);
// The amenity rows of `entries`, in their order, in one statement for many; their keys,
// in the same order.
std::vector<qint64> addAmenities(QSqlDatabase db, const std::vector<AmenityEntry>& entries);

}  // namespace History

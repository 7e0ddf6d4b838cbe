#pragma once
// The hotel journal `historico`: the row of each stay and the amenity rows of a
// check-out. Rows are only added, except a changed stay, whose own row (found by its
// key) is replaced, and an open-ended stay, whose amount is fixed at check-out.
// Every row carries the day it was written (`fecha`) from the program's clock, the
// same day on every PC. Throws DbError on a database failure.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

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
// Adds an amenity row (kind "5").
qint64 addAmenity(QSqlDatabase db, const AmenityEntry& e);

}  // namespace History

#pragma once
// An expense of the day entered into the workbook's cash book `caja`, and the list of
// expense types (`tipos_gastos`) it is described by. The expense row is a workbook row of
// the kind "3" whose every stamp column comes from the entry's one working date; it
// carries the amount in `egreso` and never touches the cash desk's `saldo`. The types are
// added, renamed and deleted by their own key `rid`, so two types of one name are never
// mistaken for each other. No widgets.
#include "base/outcome.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVector>
#include <optional>

namespace ExpenseEntry {

using Cents = qint64;

// ---- The expense types ---------------------------------------------------------------

struct ExpenseType {
    qint64 rid = 0;
    QString servicio;  // the type's name
    QString quien;
};
// Every type, in stored order. Throws DbError.
QVector<ExpenseType> types(QSqlDatabase db);

// Adds a type named `name` (nothing else set); refused for an empty name. One
// transaction. Throws DbError.
Outcome addType(QSqlDatabase db, const QString& name);
// Gives the type `rid` the name `name`; refused for an empty name or a type that is no
// longer there. One transaction. Throws DbError.
Outcome renameType(QSqlDatabase db, qint64 rid, const QString& name);
// Deletes the type `rid`; refused when it is no longer there. One transaction. Throws
// DbError.
Outcome removeType(QSqlDatabase db, qint64 rid);

// ---- The expense ---------------------------------------------------------------------

struct Expense {
    QString amountText;   // as typed
    QString descripcion;  // the description typed, or else the type chosen
    QDate workingDate;    // the entry's working date: every stamp column comes from it
};

// Appends the expense row to `caja`: `egreso`, and the stamp of the kind "3" (`tipo`,
// `fecha` the weekday name, `mes`, `semana`, `fecha_num`) from the working date, the
// description; nothing else. Refused with the money reader's message, nothing written,
// for an empty amount or one that is not a number above zero. One transaction. Throws DbError.
Outcome post(QSqlDatabase db, const Expense& e);

QString msgNoName();
QString msgTypeGone();

}  // namespace ExpenseEntry

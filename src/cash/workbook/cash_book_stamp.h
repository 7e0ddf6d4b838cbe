#pragma once
// The stamp every row the workbook's entry windows add to the cash book `caja` carries:
// its kind and the date columns, all taken from one working date. An entry window keeps
// its own working date (today when it opens, moved by its day and week buttons) and
// stamps every row from it, so a window kept open over midnight never mixes two days on
// one row, and nothing ever touches the computer's clock.
#include <QDate>
#include <QString>

namespace CashBook {

// The kinds of workbook row, by their stored `tipo` code.
enum class Kind { Services = 1, Sales = 2, Expenses = 3, Other = 4, Copies = 5 };

// "1" services, "2" sales, "3" expenses, "4" other income, "5" copies.
QString kindCode(Kind kind);
// The kind's own description on a transferred row ("servicios", "ventas", "egreso",
// "otros", "copias").
QString kindDescription(Kind kind);

struct Stamp {
    QString tipo;      // kind code
    QString fecha;     // weekday name of the working date ("Domingo" ... "Sabado")
    int mes = 0;       // month 1..12
    int semana = 0;    // week of the year, Sunday start, week 1 holding 1 January (1..54)
    QString fechaNum;  // "yyyymmdd"
};

// Every stamp column of a row of `kind` from the one working date.
Stamp stampOf(Kind kind, const QDate& workingDate);

}  // namespace CashBook

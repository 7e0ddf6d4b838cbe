#pragma once
// The month book of the valued stock card: for an accounting month and a stock book,
// one opening-stock row (`inic` 0, `tipo` "stock inicial") and one month-total row
// (`inic` 2, `tipo` "total") per article, kept in `movim_anglo` beside the ordinary
// postings (`inic` 1), which it only reads.
//
// Everything is worked out from the accounting month alone: an article's postings of
// the month are its ordinary rows of the book whose `mes` and `anho` are the month's.
// Its opening stock is the opening balance (CANTi, puniti, impi) of the first of them
// in posting order (`id_mov`); its month total adds up their entries and exits and
// closes on the balance of the last of them in posting order, whatever dates they
// carry. Both rows are dated the month's first day, with `mes` as two digits and
// `anho` as four, as text. An article whose postings carry more than one name is one
// article: its rows take the name of its last posting of the month.
//
// The unit cost and unit price of a month-total row are its amount over its quantity
// (punitC = impC / cantC, punitV = impV / cantV, to four decimals), empty when the
// quantity is empty or 0; the amounts are exact to the cent.
//
// Each write is one transaction that reads what it decides on inside it, so two PCs
// at once write one book. No widgets; failures come back in the Outcome in Spanish.
//
// The balance index `movim_anglo_saldo` holds the ordinary rows (`inic` 1) alone: the
// opening and total rows a book writes for every article that moved are kept out of it,
// so they are appended where the book's rows lie instead of landing on nearly every page
// of the index, and the balance, read with `inic` 1, is found as before.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <utility>
#include <vector>

namespace MonthBook {

// An accounting month of a stock book, as the book stores it.
struct Month {
    QString mes;                            // "01" to "12"
    QString anho;                           // four digits
    QString book = QStringLiteral("STK1");  // "STK1" or "STK2"

    QString shown() const;     // "MM/AAAA"
    QString firstDay() const;  // "AAAAMM01": the `fecha_num` of the book's rows
};

// A month read from the window's boxes, or the message that refuses it.
struct MonthInput : Outcome {
    Month month;
};
// The month box must hold two digits from 01 to 12 ("5", "13" are refused) and the year
// box four digits from 1900 ("20x5", "05" are refused); blanks around them are dropped.
MonthInput accountingMonth(const QString& mesText, const QString& anhoText,
                           const QString& book = QStringLiteral("STK1"));
// The month of a date box ("dd/mm/yyyy"), for a window without month and year boxes;
// refused when the box holds no date.
MonthInput monthOfDate(const QString& dateText, const QString& book = QStringLiteral("STK1"));

// "YA ESTA GENERADO PARA ESTE MES, NO PUEDE GENERAR DE NUEVO"
QString alreadyGeneratedMessage();
// "hecho": the book was written.
QString doneNotice();

// "Generar libro": writes, in one transaction, the opening-stock and month-total rows
// of every article with postings in the month, in code order, each article once. An
// article whose opening row was written by hand keeps it and gets its total. Refused
// with alreadyGeneratedMessage(), nothing written, while the month holds a total row
// of the book (written by a run or by hand): the month is cleared before it is written
// again. Refused with a message when the month has no postings in the book. Any
// failure rolls everything back and says so. `doneNotice()` only when the rows were
// written.
struct Generated : Outcome {
    int openings = 0;  // opening-stock rows written
    int totals = 0;    // month-total rows written
};
Generated generate(QSqlDatabase db, const Month& month);

// "sacar stk incial": the opening-stock row of one article (the code of the grid's
// current row). Refused when the article already has it for the month and book, or
// has no posting in them (nothing is written then).
Outcome openingRow(QSqlDatabase db, const Month& month, const QString& idArtic);
// "sacar total" and the window's `contabil`: the month-total row of one article, the
// same row "Generar libro" writes for it. Refused as openingRow.
Outcome totalRow(QSqlDatabase db, const Month& month, const QString& idArtic);

// The two views of the book, over `movim_anglo1`, for the window's data control: the
// month's rows of the book in the given year, by article name, row kind and posting
// order, with the grid's column widths (column, twips; 2 hides a column).
enum class ViewKind {
    Totals,            // "ver solo totales": the month-total rows
    OpeningAndTotals,  // "Ver stk inicial y totales": every row of the book
};
struct View {
    QString sql;
    QVariantList params;
    std::vector<std::pair<int, int>> widths;
};
// `tipoInstalacion` is the number of the installation type: above 1, columns 2 and 3
// are 4500 and 900 wide instead of 1200 and 1400.
View view(ViewKind kind, const Month& month, double tipoInstalacion);

// "Borrar reporte generado": the question the window asks first (Yes/No, default No):
// "¿Desea borrar el libro del mes MM/AAAA?".
QString clearQuestion(const Month& month);
// Deletes, in one transaction, the month book of that month of that year in both stock
// books (every row of the month whose `inic` is not 1); the ordinary postings and the
// same month of other years stay. Refused, with nothing deleted, when there is none.
struct Cleared : Outcome {
    int rows = 0;  // rows deleted
};
Cleared clear(QSqlDatabase db, const Month& month);

}  // namespace MonthBook

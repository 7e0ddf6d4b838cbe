#pragma once
// Petty cash (`caja_chica`): the movements that enter the petty-cash box (a service
// sold, another income) or leave it (an expense), and the readings the two petty-cash
// windows show: the lists, their totals, the cash on hand, the delete, the print. An
// expense is stored as a negative amount, an income as a positive one. No widgets.
//
// Money is whole cents. The stored columns keep numbers of two decimals; every total is
// the sum of the rows' cents, never of their floating values.
#include "base/outcome.h"
#include "print/print_staging.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>
#include <vector>

namespace PettyCash {

using Cents = qint64;

// ---- The movement entry of the expense and income grid dialog -----------------------

struct Entry {
    QString amountText;  // as typed: a positive number
    QString descripcion;
    QString usuario;
    bool income = false;
    QString dateKey;  // "yyyymmdd"
    QString quien;    // the extended movement: whom it concerns
};

// Appends the movement; refused with the money reader's message when the amount is no
// amount above zero (at most two decimals, within 99,999,999.99). Throws DbError.
Outcome post(const Entry& e);

// The extended movement (`caja_chica_ampliado`): the whole amount is the office's
// share, and it carries the month and week of the day it is saved. Same refusals.
Outcome postExtended(const Entry& e);

// ---- The record ----------------------------------------------------------------------

// The columns of `caja_chica` in their stored order: the lists hand them over in this
// order and the windows address them by position.
enum Column {
    Codig = 0,
    Tipo,
    Fecha,
    Descripcion,
    Quien,
    Cantidad,
    Comentario,
    ParaOficina,
    ParaUsuario,
    Mes,
    Semana,
    Usuario,
    Anho,
};
const QStringList& columns();

// The columns of the office-expense view `gastos_oficina`, in its order: position 0 is
// the petty-cash row's own `codig`, position 3 the expense's amount (a positive number).
// The office expenses are the petty-cash expenses the dialogs write (a negative amount).
enum OfficeColumn { OfficeCodig = 0, OfficeFecha, OfficeDescripcion, OfficeMonto, OfficeQuien, OfficeCantidad };
const QStringList& officeColumns();

// ---- The lists -----------------------------------------------------------------------

// What a list shows, which the delete and the totals follow.
enum class Shown {
    PettyCash,       // `caja_chica` rows: all, or those of a month or a week
    OfficeExpenses,  // the view `gastos_oficina`
};

// The rows of a list: every cell's text, a NULL as an empty text and numbers as stored
// ("37.5", "-25"). Years of petty cash are hundreds of thousands of rows, of which a
// window draws a screenful: the cells are kept as their UTF-8 bytes one after another
// and made into texts when asked for.
class Rows {
public:
    int size() const { return cols_ == 0 ? 0 : int(ends_.size() / size_t(cols_)); }
    bool isEmpty() const { return ends_.empty(); }
    int columnCount() const { return cols_; }
    QString cell(int row, int col) const;
    QStringList at(int row) const;
    QStringList operator[](int row) const { return at(row); }

    class const_iterator {
    public:
        const_iterator(const Rows* rows, int row) : rows_(rows), row_(row) {}
        QStringList operator*() const { return rows_->at(row_); }
        const_iterator& operator++()
        {
            ++row_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return row_ != o.row_; }

    private:
        const Rows* rows_;
        int row_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Filling, row by row: the row's cells in column order. `reserve` makes room for
    // about that many rows at once, so the cells are not moved while the rows come.
    void setColumnCount(int cols) { cols_ = cols; }
    void reserve(qint64 rows);
    void appendText(QByteArrayView utf8);
    void appendNumber(double stored);
    void appendNull() { ends_.push_back(quint32(bytes_.size())); }

private:
    int cols_ = 0;
    std::vector<char> bytes_;
    std::vector<quint32> ends_;  // where each cell ends in bytes_
};

// A list as a window shows it: the column names, the rows in the column order and the
// totals of the rows.
struct Listing {
    Shown shown = Shown::PettyCash;
    QStringList columns;
    Rows rows;
    // Petty-cash rows: the sums of `para_oficina`, `para_usuario` and `cantidad`.
    // Office expenses: `cantidad` is the sum of the amounts of position 3, the shares 0,
    // and `income` the sum of the petty cash's income (its rows of a positive amount).
    Cents paraOficina = 0;
    Cents paraUsuario = 0;
    Cents cantidad = 0;
    Cents income = 0;
};

// Every petty-cash row, by key. Throws DbError.
Listing all(QSqlDatabase db);

// A month or a week number of one year, as the filter boxes give them.
struct Period {
    enum Kind { Month, Week } kind = Month;
    int number = 0;
    int year = 0;  // the year whose month or week is listed
};
// The filter's period from its boxes: the month box or the week box, read as a whole
// number (blanks around allowed), of the current year (Clock). Refused with a message
// when no option is chosen or the number is no month (1 to 12) or week (1 to 54).
struct PeriodOutcome : Outcome {
    Period period;
};
PeriodOutcome periodOf(bool byMonth, bool byWeek, const QString& monthText, const QString& weekText);
QString msgChooseOption();  // "Debe seleccionar una opcion"

// The petty-cash rows of one month or one week number of the period's year, by key.
// Rows without a month or a week (the expenses of the grid dialog) and rows stored
// before rows kept their year are never listed here. Throws DbError.
Listing ofPeriod(QSqlDatabase db, const Period& period);

// The office expenses (`gastos_oficina`), by key, with the sum of their amounts in
// `cantidad` and the income beside them in `income`. Throws DbError.
Listing officeExpenses(QSqlDatabase db);

// ---- The totals and the cash on hand -------------------------------------------------

// The two share totals as the filtered window shows them: the office's share empty when
// the list has no rows, the user's share "0.00" then; every amount with its two decimals.
QString officeShareText(const Listing& list);
QString userShareText(const Listing& list);
// The amounts' total as the simple window shows it: empty when the list has no rows.
QString amountTotalText(const Listing& list);

// The opening amount of the box (`datos_generales.cantidad_inicial`), 0 when it has none.
// Throws DbError.
Cents openingAmount(QSqlDatabase db);

// The cash on hand worked out from the texts the window shows: the opening amount and a
// total, each read by readAmount (empty counts 0). `sign` +1 adds the total (the simple
// window: opening plus the signed amounts), -1 takes it off (the filtered window: opening
// minus the office expenses, plus the `income` of the listing). Refused with
// msgNoValidData() when a text is no amount.
struct CashOutcome : Outcome {
    Cents onHand = 0;
};
CashOutcome cashOnHand(const QString& openingText, const QString& totalText, int sign, Cents income = 0);
// Stores the opening amount as typed in its cell: a checked amount, empty counts 0.
// Refused with a message, nothing stored, otherwise. One transaction. Throws DbError.
Outcome storeOpeningAmount(QSqlDatabase db, const QString& text);
QString msgNoValidData();  // "no hay datos validos"

// ---- The delete ----------------------------------------------------------------------

// Which window asks: they refuse a user below level 1 with different words.
enum class Window { Filtered, Simple };
QString deleteQuestion();       // "desea eliminar este registro?"
QString deleteQuestionTitle();  // "ADVERTENCIA"
// Whether the logged-in user may delete (level 1), else the window's refusal. Asked
// before the question.
Outcome mayDelete(Window window);
// The key of a listed row: its position 0, a whole number. Nothing for a row without one.
std::optional<qint64> keyOf(const QStringList& row);
// Deletes the row listed with key `codig` from what the list shows: a petty-cash row, or
// the petty-cash row behind an office expense (still an expense of the office), never
// another. Level checked again; refused with a message when no such row is left. One
// transaction. Throws DbError.
Outcome remove(QSqlDatabase db, Window window, Shown shown, qint64 codig);

// ---- The print -----------------------------------------------------------------------

// The scratch rows of the print of a list: field "1" position 2, "2" position 3, "3"
// position 4 followed by one blank, "4" position 5, in the order the rows are shown.
QVector<QStringList> printRows(const QVector<QStringList>& shownRows);
// Stages them in `impres1` on `db` for the report `impres5`.
PrintStaging::StageOutcome stagePrint(QSqlDatabase db, const QVector<QStringList>& shownRows);
QString reportName();  // "impres5"

// ---- The notes -----------------------------------------------------------------------

// The petty-cash notes are a text file of the data folder ("caja_chica_notas.txt"),
// written in UTF-8; a file of an older installation, in Latin-1, reads as it was.
QString notesFile();
// The notes as read, and what the file was then, so that a save can tell whether
// another PC changed them meanwhile.
struct Notes {
    QString text;                       // empty when there are none yet
    std::optional<QByteArray> version;  // the file's digest; nothing when there was no file
    bool readable = true;               // false: there is a file, but it could not be read
};
Notes readNotes();
QString notesQuestion();       // "Quiere grabar los cambios realizados?"
QString notesQuestionTitle();  // "Advertencia"
// Writes the notes whole over those read as `seen`. Refused, with nothing written, when
// the file is not the one read then (another PC saved its notes meanwhile), when it
// could not be read then, or when it cannot be written.
Outcome saveNotes(const QString& text, const Notes& seen);

// ---- The service and income entry dialogs --------------------------------------------

// The total of a service line: the quantity times the unit price, to the cent (half away
// from zero). Nothing when either text is no amount or is empty.
std::optional<Cents> lineTotal(const QString& quantityText, const QString& priceText);
// Whether the total shown is the one the quantity and the price give now.
bool totalMatches(const QString& quantityText, const QString& priceText, const QString& totalText);

// The month, week and year stamped on a posted row, from one day (the rule of the week
// numbers: weeks begin on Sunday, week 1 holds 1 January).
struct Stamp {
    int mes = 0;
    int semana = 0;
    int anho = 0;
};
Stamp stampOf(const QDate& day);

// The service entry as its boxes hold it.
struct ServiceEntry {
    QString fecha;     // the date box, stored as typed
    QString servicio;  // the service chosen in the list
    QString quantity;
    QString price;
    QString total;  // the total shown: must be quantity x price as they stand
    QString quien;
    QString comentario;
    QString paraOficina;
    QString paraUsuario;
};
// Appends the service's row: `tipo` "1", `descripcion` the quantity, one blank and the
// service, `cantidad` the total, the shares, and the month, week and year of today (Clock).
// Refused with a message, nothing written, when no service is chosen, the quantity is not
// above zero, the price is no amount, the total is not the one the quantity and the price
// give now (worked out before one of them changed), or a share is empty, no amount or
// negative. Throws DbError.
Outcome postService(QSqlDatabase db, const ServiceEntry& e);

// The income entry as its boxes hold it.
struct IncomeEntry {
    QString fecha;
    QString descripcion;  // stored as typed
    QString amount;
    QString quien;
    QString comentario;
    QString paraOficina;
    QString paraUsuario;
};
// Appends the income's row (`tipo` "1", the amount, the shares, today's month, week and
// year).
// Refused with a message, nothing written, when the amount is not above zero or a share
// is empty, no amount or negative. Throws DbError.
Outcome postIncome(QSqlDatabase db, const IncomeEntry& e);

QString msgTotalNotWorkedOut();

}  // namespace PettyCash

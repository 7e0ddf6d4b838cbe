/*
 * Keeps the petty cash: it posts entries, lists and totals them, works out the cash on hand,
 * deletes rows, stages the print and guards a shared notes file. Amounts are whole cents in the
 * code and pass through Money::stored() on their way into the database. The lists run through
 * read(), which fills the cells of a Listing and adds up its totals in one pass; the text
 * functions then format those totals. The posting functions check their amounts before opening a
 * Transaction, so a refused entry writes nothing. Notes must be read with readNotes() before
 * saveNotes(), which compares digests to notice a change made elsewhere.
 */
#include "office/petty_cash.h"

#include "base/clock.h"
#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "values/money_text.h"
#include "values/values.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <cmath>

#include <optional>

namespace {

// The signed amount in cents, or the money reader's refusal.
std::optional<PettyCash::Cents> signedAmount(const PettyCash::Entry& e, Outcome& refusal)
{
    // The reader accepts only amounts above zero, so the direction comes from e.income alone: 1250
    // cents stay 1250 for an income and become -1250 for any other entry.
    const Money::Read amount = Money::read(
        e.amountText,
        {.what = QStringLiteral("El monto"), .sign = Money::Sign::AboveZero, .emptyMessage = Money::msgNoPrice()});
    if (!amount) {
        refusal.fail(amount.message);
        return std::nullopt;
    }
    return e.income ? *amount.cents : -*amount.cents;
}

}  // namespace

Outcome PettyCash::post(const Entry& e)
{
    Outcome result;
    const std::optional<Cents> amount = signedAmount(e, result);
    if (!amount) return result;
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    Db::exec(db, QStringLiteral("INSERT INTO caja_chica (cantidad, fecha, descripcion, usuario) VALUES (?, ?, ?, ?)"),
             {Money::stored(*amount), e.dateKey, e.descripcion, e.usuario.isEmpty() ? QStringLiteral(" ") : e.usuario},
             QStringLiteral("caja_chica"));
    t.commit();
    return result;
}

Outcome PettyCash::postExtended(const Entry& e)
{
    Outcome result;
    const std::optional<Cents> amount = signedAmount(e, result);
    if (!amount) return result;
    // Month and week come from the day of posting, while fecha keeps the entry's own dateKey.
    // Taking the day once keeps the two consistent should midnight pass in between.
    const QDate saved = Clock::today();
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Transaction t(db);
    // The whole signed amount is booked as the office's share as well, and the user's share is
    // fixed at 0.
    Db::exec(db,
             QStringLiteral("INSERT INTO caja_chica_ampliado (cantidad, fecha, descripcion, quien, para_oficina, "
                            "para_usuario, mes, semana) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"),
             {Money::stored(*amount), e.dateKey, e.descripcion, e.quien, Money::stored(*amount), saved.month(), weekNumberSundayStart(saved)},
             QStringLiteral("caja_chica_ampliado"));
    t.commit();
    return result;
}

// ---- The record ----------------------------------------------------------------------

const QStringList& PettyCash::columns()
{
    // The order is a contract: read() totals by position, printRows() picks by position and
    // keyOf() expects codig first. A name inserted before the end shifts those positions.
    static const QStringList names = {
        QStringLiteral("codig"),       QStringLiteral("tipo"),         QStringLiteral("fecha"),
        QStringLiteral("descripcion"), QStringLiteral("quien"),        QStringLiteral("cantidad"),
        QStringLiteral("comentario"),  QStringLiteral("para_oficina"), QStringLiteral("para_usuario"),
        QStringLiteral("mes"),         QStringLiteral("semana"),       QStringLiteral("usuario"),
        QStringLiteral("anho")};
    return names;
}

const QStringList& PettyCash::officeColumns()
{
    static const QStringList names = {QStringLiteral("codig"), QStringLiteral("fecha"), QStringLiteral("descripcion"),
                                      QStringLiteral("monto"), QStringLiteral("quien"), QStringLiteral("cantidad"),
                                      QStringLiteral("mes"),   QStringLiteral("semana")};
    return names;
}

// ---- The lists -----------------------------------------------------------------------

QString PettyCash::Rows::cell(int row, int col) const
{
    // Cells lie row after row in one byte buffer, and ends_ holds the offset where each stops.
    // With 13 columns, row 2, column 3 is cell 2 * 13 + 3 = 29, whose text runs from ends_[28] to
    // ends_[29].
    if (row < 0 || col < 0 || col >= cols_) return {};
    const size_t i = size_t(row) * size_t(cols_) + size_t(col);
    if (i >= ends_.size()) return {};
    const quint32 start = i == 0 ? 0 : ends_[i - 1];
    return QString::fromUtf8(bytes_.data() + start, qsizetype(ends_[i] - start));
}

QStringList PettyCash::Rows::at(int row) const
{
    // A row past the end still gives cols_ empty texts, not an empty list; keyOf() turns such a
    // row down because its first cell is no number.
    QStringList cells;
    cells.reserve(cols_);
    for (int c = 0; c < cols_; ++c) cells << cell(row, c);
    return cells;
}

void PettyCash::Rows::reserve(qint64 rows)
{
    // A petty-cash row takes some 60 bytes of text; more only moves the cells once.
    ends_.reserve(size_t(rows) * size_t(cols_));
    bytes_.reserve(size_t(rows) * 64);
}

void PettyCash::Rows::appendText(QByteArrayView utf8)
{
    // The end offset is taken after the bytes go in, so each append adds exactly one cell. Offsets
    // are 32-bit, which caps the text of one list at 4 GiB.
    bytes_.insert(bytes_.end(), utf8.data(), utf8.data() + utf8.size());
    ends_.push_back(quint32(bytes_.size()));
}

// A stored number as the lists show it, the text QVariant gives ("37.5", "-25", "12"),
// written straight from its cents when it is a whole number of cents, as amounts,
// months and keys are.
void PettyCash::Rows::appendNumber(double v)
{
    // The limit keeps v * 100 well inside the range of llround() and the digits inside buf: at
    // most 12 digits, a point, two decimals and a sign, 16 characters.
    if (std::abs(v) < 1e12) {
        const Cents c = std::llround(v * 100.0);
        // Only an exact round trip takes the short way: 37.5 gives 3750 and comes back as 37.5,
        // while 1.005 gives 100, comes back as 1 and falls through to the general conversion.
        if (double(c) / 100.0 == v) {
            char buf[24];
            char* end = buf + sizeof buf;
            char* p = end;
            const Cents a = c < 0 ? -c : c;
            const int cents = int(a % 100);
            // Digits are written backwards from the end of buf. For 3750 the rest is 50: its final
            // 0 is dropped and ".5" is written. For 5 it is 5, which gives ".05". For -2500 it is
            // 0 and no point appears.
            if (cents != 0) {
                if (cents % 10 != 0) *--p = char('0' + cents % 10);
                *--p = char('0' + cents / 10);
                *--p = '.';
            }
            Cents whole = a / 100;
            // Runs at least once, so 0.05 gets its leading 0 and zero itself is written as "0".
            do {
                *--p = char('0' + whole % 10);
                whole /= 10;
            } while (whole != 0);
            if (c < 0) *--p = '-';
            bytes_.insert(bytes_.end(), p, end);
            ends_.push_back(quint32(bytes_.size()));
            return;
        }
    }
    const QByteArray text = QString::number(v, 'g', QLocale::FloatingPointShortest).toUtf8();
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    ends_.push_back(quint32(bytes_.size()));
}

namespace {

const QString kTable = QStringLiteral("caja_chica");

// Reads the named columns of `from` in their order, by key, and totals the rows: the
// shares and the amounts of petty-cash rows, the amounts of office expenses.
PettyCash::Listing read(QSqlDatabase db, PettyCash::Shown shown, const QStringList& names, const QString& from,
                        const QString& where, const QVariantList& params)
{
    using namespace PettyCash;
    Listing out;
    out.shown = shown;
    out.columns = names;
    // Must be set before cells are reserved or read back, as both multiply by the column count.
    out.rows.setColumnCount(int(names.size()));
    const bool office = shown == Shown::OfficeExpenses;
    // How many petty-cash rows will come (counted on the table's smallest index), so that
    // the cells are kept without moving them as they grow; the office expenses are few.
    if (!office)
        out.rows.reserve(
            Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + from + where, params, from).toLongLong());
    const int cols = int(names.size());
    // Names, table and condition are pasted into the statement, so they must come from fixed text
    // in the code; values entered by the user belong in params.
    Db::readText(db,
                 QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from +
                     where + QStringLiteral(" ORDER BY codig"),
                 from, Db::TextRead{.params = params}, [&](const Db::TextRow& r) {
                     // Each column appends one cell, nulls included. A skipped one would shift all
                     // later cells, because a cell's place is found by counting.
                     for (int c = 0; c < cols; ++c) {
                         const Db::TextRow::Value v = r.value(c);
                         switch (v.kind) {
                             case Db::TextRow::Value::Null:
                                 out.rows.appendNull();
                                 break;
                             case Db::TextRow::Value::Number:
                                 out.rows.appendNumber(v.number);
                                 break;
                             case Db::TextRow::Value::Text:
                                 out.rows.appendText(v.bytes);
                                 break;
                         }
                     }
                     // Totals are summed in whole cents, so that 0.10 and 0.20 add up to exactly
                     // 30 cents. The names used as positions here must match the order of `names`.
                     if (office) {
                         out.cantidad += Money::centsOf(r.number(OfficeMonto));
                     } else {
                         out.cantidad += Money::centsOf(r.number(Cantidad));
                         out.paraOficina += Money::centsOf(r.number(ParaOficina));
                         out.paraUsuario += Money::centsOf(r.number(ParaUsuario));
                     }
                 });
    return out;
}

// The condition of a period and its bound values: the month or week of one year.
std::pair<QString, QVariantList> periodCondition(const PettyCash::Period& p)
{
    const QString column = p.kind == PettyCash::Period::Month ? QStringLiteral("mes") : QStringLiteral("semana");
    // Month 3 gives " WHERE anho = ? AND mes = ?" with the year bound first and 3 second; the
    // order of the values must follow the marks.
    return {QStringLiteral(" WHERE anho = ? AND ") + column + QStringLiteral(" = ?"), {p.year, p.number}};
}

}  // namespace

PettyCash::Listing PettyCash::all(QSqlDatabase db) { return read(db, Shown::PettyCash, columns(), kTable, {}, {}); }

QString PettyCash::msgChooseOption() { return QStringLiteral("Debe seleccionar una opcion"); }

PettyCash::PeriodOutcome PettyCash::periodOf(bool byMonth, bool byWeek, const QString& monthText,
                                             const QString& weekText)
{
    PeriodOutcome out;
    if (!byMonth && !byWeek) {
        out.fail(msgChooseOption());
        return out;
    }
    // The month wins when both options are set.
    const bool month = byMonth;
    const QString text = (month ? monthText : weekText).trimmed();
    bool whole = false;
    const int n = text.toInt(&whole);
    // A leap year that begins on a Saturday touches 54 weeks counted from Sundays: one day, 52
    // full weeks and one more day.
    const int last = month ? 12 : 54;
    // toInt() clears `whole` for an empty text, "3.5" or letters; a month of 0 or 13 converts but
    // fails the range test.
    if (!whole || n < 1 || n > last) {
        out.fail(
            month
                ? QStringLiteral("El mes \"%1\" no es un número de mes: escriba un número de 1 a 12.").arg(text)
                : QStringLiteral("La semana \"%1\" no es un número de semana: escriba un número de 1 a 54.").arg(text));
        return out;
    }
    out.period = Period{month ? Period::Month : Period::Week, n, Clock::today().year()};
    return out;
}

PettyCash::Listing PettyCash::ofPeriod(QSqlDatabase db, const Period& period)
{
    const auto [where, params] = periodCondition(period);
    return read(db, Shown::PettyCash, columns(), kTable, where, params);
}

PettyCash::Listing PettyCash::officeExpenses(QSqlDatabase db)
{
    Listing out = read(db, Shown::OfficeExpenses, officeColumns(), QStringLiteral("gastos_oficina"), {}, {});
    // The income beside them, summed by the cent: every positive row that is no office expense.
    Db::readText(db,
                 QStringLiteral("SELECT cantidad FROM caja_chica WHERE cantidad > 0 AND codig NOT IN "
                                "(SELECT codig FROM gastos_oficina)"),
                 kTable, Db::TextRead{}, [&](const Db::TextRow& r) { out.income += Money::centsOf(r.number(0)); });
    return out;
}

// ---- The totals and the cash on hand -------------------------------------------------

QString PettyCash::officeShareText(const Listing& list)
{
    return list.rows.isEmpty() ? QString() : Money::twoDecimals(list.paraOficina);
}

QString PettyCash::userShareText(const Listing& list) { return Money::twoDecimals(list.paraUsuario); }

QString PettyCash::amountTotalText(const Listing& list)
{
    return list.rows.isEmpty() ? QString() : Money::twoDecimals(list.cantidad);
}

PettyCash::Cents PettyCash::openingAmount(QSqlDatabase db)
{
    const QVariant v = Db::scalar(db, QStringLiteral("SELECT cantidad_inicial FROM datos_generales"), {},
                                  QStringLiteral("datos_generales"));
    return v.isNull() ? 0 : Money::centsOf(v.toDouble());
}

QString PettyCash::msgNoValidData() { return QStringLiteral("no hay datos validos"); }

PettyCash::CashOutcome PettyCash::cashOnHand(const QString& openingText, const QString& totalText, int sign,
                                             Cents income)
{
    CashOutcome out;
    const std::optional<Cents> opening = Money::readCents(openingText);
    const std::optional<Cents> total = Money::readCents(totalText);
    if (!opening || !total) {
        out.fail(msgNoValidData());
        return out;
    }
    // An opening of 100.00, a total of 30.00, a negative sign and an income of 50.00 give 10000 -
    // 3000 + 5000 = 12000 cents. A sign of 0 adds the total.
    out.onHand = *opening + (sign < 0 ? -*total : *total) + income;
    return out;
}

Outcome PettyCash::storeOpeningAmount(QSqlDatabase db, const QString& text)
{
    const Money::Read amount = Money::read(text, {.what = QStringLiteral("La cantidad inicial"), .emptyAllowed = true});
    if (!amount) return Outcome::refused(amount.message);
    Transaction t(db);
    // Without a WHERE, datos_generales is treated as a table of one row, as openingAmount() also
    // does.
    Db::exec(db, QStringLiteral("UPDATE datos_generales SET cantidad_inicial = ?"), {Money::stored(*amount.cents)},
             QStringLiteral("datos_generales"));
    t.commit();
    return {};
}

// ---- The delete ----------------------------------------------------------------------

QString PettyCash::deleteQuestion() { return QStringLiteral("desea eliminar este registro?"); }
QString PettyCash::deleteQuestionTitle() { return QStringLiteral("ADVERTENCIA"); }

Outcome PettyCash::mayDelete(Window window)
{
    // Only level 1 may delete; the window changes the wording of the refusal and nothing else.
    if (g.nivel_usuario == 1) return {};
    return Outcome::refused(window == Window::Filtered ? QStringLiteral("Su nivel de usuario no permite borrar")
                                                       : QStringLiteral("NO TIENE ACCESO A ESTA OPCION"));
}

std::optional<qint64> PettyCash::keyOf(const QStringList& row)
{
    // An empty row, or a first cell that is no whole number, gives no key at all, so a failed
    // conversion cannot pass for record 0.
    if (row.isEmpty()) return std::nullopt;
    bool whole = false;
    const qint64 key = row.at(0).trimmed().toLongLong(&whole);
    if (!whole) return std::nullopt;
    return key;
}

Outcome PettyCash::remove(QSqlDatabase db, Window window, Shown shown, qint64 codig)
{
    // Permission is tested here again, so the delete does not depend on the caller having asked
    // mayDelete() first.
    Outcome out = mayDelete(window);
    if (!out) return out;
    // An office expense is the petty-cash row behind it, while it is still one.
    const QString sql = shown == Shown::OfficeExpenses
                            ? QStringLiteral("DELETE FROM caja_chica WHERE codig = ? AND codig IN (SELECT codig "
                                             "FROM gastos_oficina)")
                            : QStringLiteral("DELETE FROM caja_chica WHERE codig = ?");
    Transaction t(db);
    const QSqlQuery q = Db::exec(db, sql, {codig}, kTable);
    // Zero rows means that the record is gone or, for an office expense, no longer counts as one;
    // the function then leaves before the commit.
    if (q.numRowsAffected() < 1) {
        out.fail(QStringLiteral("Ese registro ya no existe: otro usuario lo borró. Vuelva a mostrar la lista."));
        return out;
    }
    t.commit();
    return out;
}

// ---- The print -----------------------------------------------------------------------

QString PettyCash::reportName() { return QStringLiteral("impres5"); }

QVector<QStringList> PettyCash::printRows(const QVector<QStringList>& shownRows)
{
    // After the mapping the cells are fecha, descripcion, quien and cantidad, so r[2] below is
    // quien and not column 2 of the list.
    QVector<QStringList> rows = PrintStaging::mapRows(shownRows, {{Fecha}, {Descripcion}, {Quien}, {Cantidad}});
    for (QStringList& r : rows) r[2] += u' ';
    return rows;
}

PrintStaging::StageOutcome PettyCash::stagePrint(QSqlDatabase db, const QVector<QStringList>& shownRows)
{
    return PrintStaging::stage(db, printRows(shownRows), QStringLiteral("la lista de caja chica"));
}

// ---- The notes -----------------------------------------------------------------------

QString PettyCash::notesFile() { return Files::dataFile(QStringLiteral("caja_chica_notas.txt")); }

namespace {
// The notes file as it is now: its text and its digest.
PettyCash::Notes notesNow()
{
    PettyCash::Notes notes;
    QFile f(PettyCash::notesFile());
    // A missing file is no error: the Notes go back as constructed, without a digest.
    if (!f.exists()) return notes;
    QByteArray bytes;
    // Asking for one byte more than the limit shows that a file is too large without loading all
    // of it; a file of exactly the limit still passes.
    if (f.open(QIODevice::ReadOnly)) bytes = f.read(Files::kMaxTextFileBytes + 1);
    if (!f.isOpen() || f.error() != QFileDevice::NoError || bytes.size() > Files::kMaxTextFileBytes) {
        notes.readable = false;
        return notes;
    }
    notes.text = Files::linesOf(bytes).join(u'\n');
    // Taken over the raw bytes, so a changed line ending counts as a change too, and an empty file
    // differs from a missing one, which has no digest.
    notes.version = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    return notes;
}
}  // namespace

PettyCash::Notes PettyCash::readNotes() { return notesNow(); }

QString PettyCash::notesQuestion() { return QStringLiteral("Quiere grabar los cambios realizados?"); }
QString PettyCash::notesQuestionTitle() { return QStringLiteral("Advertencia"); }

Outcome PettyCash::saveNotes(const QString& text, const Notes& seen)
{
    // Notes that could not be read have no digest to compare, and saving would replace a text the
    // user never saw.
    if (!seen.readable)
        return Outcome::refused(
            QStringLiteral("No se pudieron leer las anotaciones de %1: no se grabó nada.").arg(notesFile()));
    // What is there now, read just before writing: another PC's save since this one read
    // the notes is never written over.
    const Notes now = notesNow();
    if (!now.readable || now.version != seen.version)
        return Outcome::refused(QStringLiteral(
            "Otra PC cambió las anotaciones después de que se abrieron aquí: no se grabó nada. Copie su texto, "
            "cierre la ventana y vuelva a abrirla para ver las anotaciones de ahora."));
    if (Files::writeLines(notesFile(), text.split(u'\n'), true)) return {};
    return Outcome::refused(QStringLiteral("No se pudieron grabar las anotaciones en %1.").arg(notesFile()));
}

// ---- The service and income entry dialogs --------------------------------------------

std::optional<PettyCash::Cents> PettyCash::lineTotal(const QString& quantityText, const QString& priceText)
{
    if (quantityText.trimmed().isEmpty() || priceText.trimmed().isEmpty()) return std::nullopt;
    const std::optional<Cents> quantity = Money::readCents(quantityText);
    const std::optional<Cents> price = Money::readCents(priceText);
    if (!quantity || !price) return std::nullopt;
    // Both in hundredths: the product is in ten-thousandths of a unit.
    const Cents product = *quantity * *price;
    const Cents magnitude = (product < 0 ? -product : product);
    // Adding 50 before dividing rounds halves away from zero. 2.50 times 3.33 is 250 * 333 =
    // 83250, and 83300 / 100 gives 833, that is 8.33. The sign is put back afterwards, so -2.50
    // gives -833.
    const Cents rounded = (magnitude + 50) / 100;
    // A product beyond the largest amount gives no total, so totalMatches() fails it and
    // postService() refuses the entry.
    if (rounded > Money::kLargest) return std::nullopt;
    return product < 0 ? -rounded : rounded;
}

bool PettyCash::totalMatches(const QString& quantityText, const QString& priceText, const QString& totalText)
{
    const std::optional<Cents> worked = lineTotal(quantityText, priceText);
    if (!worked || totalText.trimmed().isEmpty()) return false;
    const std::optional<Cents> shown = Money::readCents(totalText);
    return shown && *shown == *worked;
}

PettyCash::Stamp PettyCash::stampOf(const QDate& day)
{
    return Stamp{day.month(), weekNumberSundayStart(day), day.year()};
}

QString PettyCash::msgTotalNotWorkedOut()
{
    return QStringLiteral(
        "El total no corresponde a la cantidad y al precio: pulse Enter en \"Cantidad\" para "
        "calcularlo de nuevo. No se grabó nada.");
}

namespace {

// A box that must hold an amount, read by the money reader: above zero when `positive`,
// zero or more otherwise; the reader's message names the box.
std::optional<PettyCash::Cents> checked(const QString& text, const QString& box, bool positive, Outcome& out)
{
    const Money::Read r = Money::read(
        text, {.what = box, .sign = positive ? Money::Sign::AboveZero : Money::Sign::ZeroOrMore});
    if (!r) out.fail(r.message);
    // An empty optional tells the caller of the refusal, whose text is then already in `out`.
    // Callers test the optional and not the amount, so a share or price of 0 passes.
    return r.cents;
}

// One petty-cash record ready to insert, with its amounts in cents; append() adds tipo and the
// period itself.
struct Row {
    QString fecha, descripcion, quien, comentario;
    PettyCash::Cents cantidad = 0, paraOficina = 0, paraUsuario = 0;
};

void append(QSqlDatabase db, const Row& r)
{
    // The period columns come from today, not from r.fecha, so ofPeriod() finds a row by the day
    // it was entered.
    const PettyCash::Stamp s = PettyCash::stampOf(Clock::today());
    Transaction t(db);
    Db::exec(db,
             QStringLiteral("INSERT INTO caja_chica (tipo, fecha, descripcion, quien, cantidad, comentario, "
                            "para_oficina, para_usuario, mes, semana, anho) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("1"), r.fecha, r.descripcion, r.quien, Money::stored(r.cantidad), r.comentario,
              Money::stored(r.paraOficina), Money::stored(r.paraUsuario), s.mes, s.semana, s.anho},
             kTable);
    t.commit();
}

}  // namespace

Outcome PettyCash::postService(QSqlDatabase db, const ServiceEntry& e)
{
    Outcome out;
    if (e.servicio.trimmed().isEmpty())
        return out.fail(QStringLiteral("Elija un servicio de la lista. No se grabó nada."));
    // Each check returns at once, so the user hears of the first wrong box only. Nothing is
    // written until all have passed.
    if (!checked(e.quantity, QStringLiteral("La cantidad"), true, out)) return out;
    if (!checked(e.price, QStringLiteral("El precio por unidad"), false, out)) return out;
    if (!totalMatches(e.quantity, e.price, e.total)) return out.fail(msgTotalNotWorkedOut());
    const std::optional<Cents> oficina = checked(e.paraOficina, QStringLiteral("La parte para la oficina"), false, out);
    if (!oficina) return out;
    const std::optional<Cents> usuario = checked(e.paraUsuario, QStringLiteral("La parte para el usuario"), false, out);
    if (!usuario) return out;
    // The amount is worked out again and not read from e.total; totalMatches() has already made
    // sure that a value exists. A quantity of "2" and the service "Copia" give the description "2
    // Copia".
    append(db, Row{e.fecha, e.quantity.trimmed() + u' ' + e.servicio, e.quien, e.comentario,
                   *lineTotal(e.quantity, e.price), *oficina, *usuario});
    return out;
}

Outcome PettyCash::postIncome(QSqlDatabase db, const IncomeEntry& e)
{
    Outcome out;
    const std::optional<Cents> amount = checked(e.amount, QStringLiteral("La cantidad"), true, out);
    if (!amount) return out;
    const std::optional<Cents> oficina = checked(e.paraOficina, QStringLiteral("La parte para la oficina"), false, out);
    if (!oficina) return out;
    const std::optional<Cents> usuario = checked(e.paraUsuario, QStringLiteral("La parte para el usuario"), false, out);
    if (!usuario) return out;
    // An income goes in through the same append() as a service, but with its description as typed.
    append(db, Row{e.fecha, e.descripcion, e.quien, e.comentario, *amount, *oficina, *usuario});
    return out;
}

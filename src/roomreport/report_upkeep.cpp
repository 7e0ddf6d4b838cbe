/*
 * Guards and carries out changes to history rows. The gates turn a user level or a password answer
 * into an Outcome; the change functions check their input, then write inside one Transaction and
 * turn a DbError into a failed-save Outcome. Those that delete rows or change a comment call no
 * gate themselves, so the caller must pass one first, while addManualEntry runs its own.
 * historyTable decides which listings may be changed, and changeById does the single-row writes.
 */
#include "roomreport/report_upkeep.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "data/server_keys.h"
#include "data/shared_settings.h"
#include "roomreport/room_report.h"
#include "values/values.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>

namespace ReportUpkeep {

namespace {

const QString kHistory = QStringLiteral("historico");
const QString kLinenHistory = QStringLiteral("historico2");
const QString kPasswordPrompt = QStringLiteral(" Introduzca la clave de reportes (la que se dio al crear la instalacion)");
const QString kWrongPassword = QStringLiteral("no es el password");
const QString kNoAccess = QStringLiteral("NO TIENE ACCESO A ESTA OPCION");
const QString kSelectFirst = QStringLiteral("Primero debe seleccionar un registro");
const QString kRowGone = QStringLiteral("El registro ya no existe: fue borrado desde otra estacion");
const QString kTotalsListing = QStringLiteral("Este listado muestra totales: no tiene registros que borrar");
const QString kBackupCopy =
    QStringLiteral("Este listado es de la copia de respaldo lobackup.db: sus registros no se modifican");
const QString kOnlyHistory =
    QStringLiteral("Solamente se puede modificar el comentario de los registros del historial de habitaciones");

// The history table a listing reads, when it is one whose rows may be changed: the
// name reaches the statements below only from this fixed list.
std::optional<QString> historyTable(const ListingQuery& listing)
{
    if (listing.backupCopy) return std::nullopt;
    // The match ignores letter case but returns the constant, so a listing on "HISTORICO" yields
    // "historico" and the listing's own text never becomes part of a statement.
    for (const QString& table : {kHistory, kLinenHistory})
        if (listing.table.compare(table, Qt::CaseInsensitive) == 0) return table;
    return std::nullopt;
}

// Asks once, with no retry. An empty `wrongMessage` gives a refusal without text, which
// allowEditWindowAndClose relies on.
Outcome passwordGate(const AskPassword& ask, const QString& prompt, const QString& wrongMessage)
{
    if (reportPasswordMatches(ask(prompt))) return Outcome::done();
    return Outcome::refused(wrongMessage);
}

// One row of `table`, by its id, changed by `sql` (its last parameter is the id), in
// one save. `what` names the change in the message of a failed save.
Outcome changeById(QSqlDatabase db, const QString& sql, QVariantList params, const QString& table, qint64 id,
                   const QString& what)
{
    try {
        Transaction tx(db);
        params << id;
        const QSqlQuery q = Db::exec(db, sql, params, table);
        // No affected row means the id is gone. Returning here skips the commit, and the user is
        // told instead of seeing a success that changed nothing.
        if (q.numRowsAffected() < 1) return Outcome::refused(kRowGone);
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, what);
    }
}

// A day, month and year as typed in the date boxes: one-digit days and months padded.
std::optional<QDate> typedDate(const QString& day, const QString& month, const QString& year)
{
    static const QRegularExpression oneOrTwo(QStringLiteral(R"(^\d{1,2}$)"));
    static const QRegularExpression four(QStringLiteral(R"(^\d{4}$)"));
    const QString d = day.trimmed(), m = month.trimmed(), y = year.trimmed();
    if (!oneOrTwo.match(d).hasMatch() || !oneOrTwo.match(m).hasMatch() || !four.match(y).hasMatch())
        return std::nullopt;
    // The patterns check only the shape; the calendar check is left to QDate. "7", "3", "2026"
    // gives 7 March 2026, while "31", "2", "2026" passes the patterns and is refused as invalid.
    const QDate date(y.toInt(), m.toInt(), d.toInt());
    if (!date.isValid()) return std::nullopt;
    return date;
}

// The amount of a hand entry: a number, within the range a front desk ever posts by
// hand, with at most two decimals; kept exact to the cent.
std::optional<double> entryAmount(const QString& typed)
{
    if (!isNumeric(typed)) return std::nullopt;
    const double v = Val(typed);
    // The finite test is needed beside the range test because a NaN compares false with the limit
    // and would slip through. The limit itself is accepted, with either sign.
    if (!std::isfinite(v) || std::abs(v) > kMaxEntryAmount) return std::nullopt;
    const double cents = v * 100;
    // The tolerance absorbs binary rounding: 0.07 * 100 comes out a hair above 7 and is accepted,
    // while 150.505 gives about 15050.5, half a cent from a whole one, and is refused.
    if (std::abs(cents - std::round(cents)) > 1e-6) return std::nullopt;
    return double(std::llround(cents)) / 100;
}

}  // namespace

bool reportPasswordMatches(const QString& typed)
{
    // A cancelled prompt arrives as empty text, so it is turned down before either password store
    // is consulted.
    if (typed.isEmpty()) return false;
    if (SharedSettings::onServer()) {
        // The server holds the hash and compares.
        try {
            const SharedSettings::Connection settings;
            return ServerKeys::matches(settings.db(), ServerKeys::Key::Report, typed);
        } catch (const DbError& e) {
            ErrorLog::write(QString::fromUtf8(e.what()));
            // A comparison that fails on the server counts as a wrong password: the user gets the
            // gate's usual refusal, and the cause is found only in the error log.
            return false;
        }
    }
    return Installation::verifyPassword(typed, Installation::loadSettings(g.carpeta_programa).clave_reportes_hash,
                                        Installation::LetterCase::Exact);
}

Outcome manualEntryGate(int level, const AskPassword& ask)
{
    // Levels 1 and 2 return before `ask` is used, so they see no prompt; other values, 0 included,
    // must answer it.
    if (level == 1 || level == 2) return Outcome::done();
    return passwordGate(ask, kPasswordPrompt, kWrongPassword);
}

Outcome addManualEntry(QSqlDatabase db, const ManualEntry& entry, const AskPassword& ask)
{
    // Tested here as well as in entryAmount so that text which is no number gets its own message.
    // After this, an empty result from entryAmount can only mean the range or the decimals.
    if (!isNumeric(entry.amount))
        return Outcome::refused(QStringLiteral("El monto debe ser un numero, por ejemplo 150.50"));
    const std::optional<double> amount = entryAmount(entry.amount);
    if (!amount)
        return Outcome::refused(
            QStringLiteral("El monto debe estar entre -1000000 y 1000000, con dos decimales como maximo"));
    const std::optional<QDate> date = typedDate(entry.day, entry.month, entry.year);
    if (!date)
        return Outcome::refused(
            QStringLiteral("La fecha no es valida: escriba el dia, el mes y el año, por ejemplo 07/03/2026"));
    // Asked before the save opens: nothing modal while it is open.
    if (Outcome gate = manualEntryGate(entry.level, ask); !gate) return gate;
    try {
        Transaction tx(db);
        // The one typed date fills three columns in different forms: fecha_num, the text fecha_tex
        // and the day count fecha. They must be derived from the same value, or the row would
        // carry conflicting days.
        Db::exec(db,
                 QStringLiteral("INSERT INTO historico (fecha_num, fecha_tex, costo, comentario, admin, autor, tipo, "
                                "fecha) VALUES (?, ?, ?, ?, ?, ?, '4', ?)"),
                 {fecha_num(*date), fmtDate(*date), *amount, entry.comment, RoomReport::attendantOf(db, entry.user),
                  entry.user, toDayCount(*date)},
                 kHistory);
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el ingreso manual"));
    }
}

Outcome deletionGate(Gate gate, int level, const AskPassword& ask)
{
    // The two modes treat levels differently: a level 3 user may still try the password under
    // ReportPassword but is refused outright under UserLevel. Level 0 is refused in both, with
    // different texts and without a prompt.
    if (gate == Gate::ReportPassword) {
        if (level < 1) return Outcome::refused(QStringLiteral("No tiene permiso para ingresar a Reportes"));
        return passwordGate(ask, kPasswordPrompt, kWrongPassword);
    }
    if (level > 1) return Outcome::refused(QStringLiteral("No tiene permiso para borrar Reportes"));
    if (level < 1) return Outcome::refused(kNoAccess);
    return Outcome::done();
}

Outcome allowKeyDeletion(Gate gate, int level, const AskPassword& ask)
{
    Outcome out = deletionGate(gate, level, ask);
    if (out && gate == Gate::UserLevel)
        out.notice(
            QStringLiteral("Ya esta habilitado la opcion de borrado, ahora solo debe seleccionar el registro y pulsar "
                           "la tecla SUPRIMIR"));
    return out;
}

Outcome allowEditWindow(Gate gate, int level, const AskPassword& ask)
{
    // Here `level` counts only under UserLevel; with ReportPassword the answer alone decides,
    // unlike deletionGate, which turns away levels below 1 first.
    if (gate == Gate::ReportPassword) return passwordGate(ask, kPasswordPrompt, kWrongPassword);
    if (level != 1) return Outcome::refused(kNoAccess);
    return Outcome::done().notice(QStringLiteral("tener cuidado en no modificar los registros !!"));
}

Outcome allowEditWindowAndClose(const AskPassword& ask)
{
    return passwordGate(ask, QStringLiteral(" Introduzca el password  "), QString());
}

// An empty optional never equals a table name, so backup copies and listings of other tables give
// false, as does historico2.
bool rowEditsAllowed(const ListingQuery& listing) { return historyTable(listing) == kHistory; }

std::optional<qint64> listedRowId(const GridText& grid, int row)
{
    // Row 0 holds the headings, and a grid with no current row may pass a negative number; both
    // give no id.
    if (row < 1 || row >= grid.rows()) return std::nullopt;
    for (int col = 0; col < grid.cols(); ++col) {
        if (grid.at(0, col).compare(QStringLiteral("id_histo"), Qt::CaseInsensitive) != 0) continue;
        bool isId = false;
        const qint64 id = grid.at(row, col).trimmed().toLongLong(&isId);
        // The first column headed id_histo settles the result. A blank padding cell fails the
        // conversion and gives no id rather than 0, which could be taken for a real one.
        if (isId) return id;
        return std::nullopt;
    }
    return std::nullopt;
}

Outcome deleteRow(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id)
{
    // historyTable would reject a backup copy too, but testing it first gives the user the message
    // about the backup instead of the one about totals.
    if (listing.backupCopy) return Outcome::refused(kBackupCopy);
    const std::optional<QString> table = historyTable(listing);
    if (!table) return Outcome::refused(kTotalsListing);
    if (!id) return Outcome::refused(kSelectFirst);
    return changeById(db, QStringLiteral("DELETE FROM ") + *table + QStringLiteral(" WHERE id_histo = ?"), {}, *table,
                      *id, QStringLiteral("el borrado del registro"));
}

Outcome deleteListing(QSqlDatabase db, const ListingQuery& listing, const std::optional<QList<qint64>>& shownIds)
{
    if (listing.backupCopy) return Outcome::refused(kBackupCopy);
    const std::optional<QString> table = historyTable(listing);
    // A missing `shownIds` is refused, but a present, empty list goes on: the loop runs zero times
    // and the outcome is ok.
    if (!table || !withRowIds(listing) || !shownIds) return Outcome::refused(kTotalsListing);
    try {
        Transaction tx(db);
        const QString remove = QStringLiteral("DELETE FROM ") + *table + QStringLiteral(" WHERE id_histo = ?");
        // The affected count is deliberately not checked, unlike in changeById, so an id already
        // deleted elsewhere does not stop the rest. A DbError on one id leaves the loop before the
        // commit, so the ids before it are not committed either.
        for (qint64 id : *shownIds) Db::exec(db, remove, {id}, *table);
        tx.commit();
        return Outcome::done();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("el borrado de los registros del listado"));
    }
}

Outcome changeComment(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id, const QString& comment)
{
    if (listing.backupCopy) return Outcome::refused(kBackupCopy);
    // This check is what allows the fixed table name in the UPDATE: an id from a historico2
    // listing could otherwise match an unrelated row of historico.
    if (!rowEditsAllowed(listing)) return Outcome::refused(kOnlyHistory);
    if (!id) return Outcome::refused(kSelectFirst);
    Outcome out = changeById(db, QStringLiteral("UPDATE historico SET comentario = ? WHERE id_histo = ?"), {comment},
                             kHistory, *id, QStringLiteral("el comentario del registro"));
    if (out) out.notice(QStringLiteral("Comentario ingresado"));
    return out;
}

Outcome deletePanelRow(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id, const QString& room)
{
    if (listing.backupCopy) return Outcome::refused(kBackupCopy);
    // `room` is only tested for being blank; the row to delete is chosen by `id` alone, so editing
    // the room text does not redirect the deletion.
    if (room.trimmed().isEmpty()) return Outcome::refused(QStringLiteral("no esta permitida esta accion"));
    if (!rowEditsAllowed(listing)) return Outcome::refused(kOnlyHistory);
    if (!id) return Outcome::refused(kSelectFirst);
    Outcome out = changeById(db, QStringLiteral("DELETE FROM historico WHERE id_histo = ?"), {}, kHistory, *id,
                             QStringLiteral("el borrado del registro"));
    if (out) out.notice(QStringLiteral("El registro ha sido borrado"));
    return out;
}

}  // namespace ReportUpkeep

#pragma once
// The upkeep of the room history that both report windows carry: manual income and
// expense entries, who may correct or delete history rows, comment changes and
// deletions. Every change acts on a row's id in the table and on the connection the
// listing came from, never on rows found again by their values. The window asks the
// questions and shows the texts; these functions take the answers as arguments and
// report in an Outcome, shown by the window after the save (showOutcome).
#include "base/outcome.h"
#include "roomreport/report_listing.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace ReportUpkeep {

// How a report window guards its corrections and deletions: by the user level
// (internet9) or by the report password of the installation (internet9a).
enum class Gate { UserLevel, ReportPassword };

// Asks the user for the report password with the given prompt. The window passes
//   [](const QString& prompt) { return passwordbox(prompt, "PASSWORD").value_or(QString()); }
// (Cancel answers an empty text, which never unlocks).
using AskPassword = std::function<QString(const QString& prompt)>;

// True when `typed` is the installation's report password (instalacion.ini in
// g.carpeta_programa, kept hashed), letter case included. An empty answer is
// never right.
bool reportPasswordMatches(const QString& typed);

// ---- Manual income and expense entry ("Agregar ingreso/egreso", panel Frame3) ----

// What the panel holds when "Aceptar" (Command22, or Enter in Text10) is pressed, and
// who presses it.
struct ManualEntry {
    QString amount;            // Text8; kept with its sign (a minus lowers the income)
    QString day, month, year;  // t_d_3, t_m_3, t_a_3
    QString comment;           // Text10
    QString user = {};         // nombre_usuario: stored as the row's author (`autor`); its
                               // attendant number is RoomReport::attendantOf() the user
    int level = 0;             // nivel_usuario
};

// The largest amount, either way, a hand entry takes.
inline constexpr double kMaxEntryAmount = 1000000;

// Who writes a hand entry: a user of level 1 or 2; any other user only with the
// installation's report password, asked " Introduzca la clave de reportes (la que se dio al crear la instalacion)" (a wrong or empty
// answer: "no es el password").
Outcome manualEntryGate(int level, const AskPassword& ask);

// Adds the entry to `historico` as a hand entry (tipo "4") on `db`, the room database
// connection of the window's listing, dated (fecha, fecha_num, fecha_tex) the day typed
// in the boxes, with the name of the user who typed it in `admin`. A day or month of
// one digit is padded to two. Refused, with nothing written, when the amount is not a
// number ("El monto debe ser un numero, por ejemplo 150.50"), lies beyond
// kMaxEntryAmount either way or has more than two decimals ("El monto debe estar entre
// -1000000 y 1000000, con dos decimales como maximo"), or the boxes hold no valid date
// ("La fecha no es valida: escriba el dia, el mes y el año, por ejemplo 07/03/2026");
// then, once the entry reads, by manualEntryGate (asked through `ask` before anything
// is written).
// The window: on failure shows the messages and keeps the panel open with what was
// typed; on success hides Frame3, runs its current listing again and recomputes its
// totals.
Outcome addManualEntry(QSqlDatabase db, const ManualEntry& entry, const AskPassword& ask);

// ---- Gates ----

// "Borrar registros" (borrarregis), and the gate of every deletion ("Borrar rango
// seleccionado", the deletion panel). UserLevel: level 1 passes; above 1 "No tiene
// permiso para borrar Reportes"; below 1 "NO TIENE ACCESO A ESTA OPCION".
// ReportPassword: level 0 "No tiene permiso para ingresar a Reportes"; otherwise asks
// " Introduzca la clave de reportes (la que se dio al crear la instalacion)"; wrong answer "no es el password".
Outcome deletionGate(Gate gate, int level, const AskPassword& ask);

// "Borrar registros": the gate above; when it passes with UserLevel the outcome's
// notice is "Ya esta habilitado la opcion de borrado, ahora solo debe seleccionar el
// registro y pulsar la tecla SUPRIMIR" (ReportPassword passes with no notice).
// The window: showOutcome(out); when ok, shows Check1 and ticks it. While Check1 is
// ticked, Delete in MSFlexGrid1 deletes the current row (deleteRow below).
Outcome allowKeyDeletion(Gate gate, int level, const AskPassword& ask);

// "Editar" of "Opciones" (edit33). UserLevel: level other than 1 "NO TIENE ACCESO A
// ESTA OPCION"; level 1 passes with the notice "tener cuidado en no modificar los
// registros !!". ReportPassword: asks " Introduzca la clave de reportes (la que se dio al crear la instalacion)"; wrong "no es el
// password"; right passes with no notice.
// The window: showOutcome(out); when ok, Forms::show(Win::reportes1) and stays open.
Outcome allowEditWindow(Gate gate, int level, const AskPassword& ask);

// "Borrar registro" (borrarreg, hidden): asks " Introduzca el password  " in both
// windows; a wrong answer fails with no message.
// The window: when ok, Forms::show(Win::reportes1) and then closes itself.
Outcome allowEditWindowAndClose(const AskPassword& ask);

// ---- Changes to listed rows ----

// The text of every deletion question below, asked by the window with
//   msgbox(text, Msg::YesNoCancel | Msg::Question | Msg::DefaultButton2, kWarningTitle)
// (default No); only Yes goes on to the deletion.
inline const QString kWarningTitle = QStringLiteral("ADVERTENCIA");
inline const QString kDeleteRowQuestion = QStringLiteral("desea eliminar este registro?");
inline const QString kDeleteListingQuestion =
    QStringLiteral("Está a punto de borrar los registros seleccionados, desea continuar?");

// Whether the listing's rows are history rows that may be corrected and deleted one
// by one: the comment change ("Modificar Registro") and the deletion panel work only
// on `historico` listings. The window disables them (and refuses them) on listings
// of `historico2`.
// A listing of the backup copy (ListingQuery::backupCopy) allows none of them, and
// deleteRow and deleteListing refuse it: "Este listado es de la copia de respaldo
// lobackup.db: sus registros no se modifican".
bool rowEditsAllowed(const ListingQuery& listing);

// The id of a listed row: the cell of the column headed "id_histo" (row 0 of the
// grid holds the field names of the columns the window did not rename). Nothing for
// the header row, an empty padding row, or a listing that does not show the id.
std::optional<qint64> listedRowId(const GridText& grid, int row);

// Delete key in MSFlexGrid1 while Check1 is ticked: the window takes the current
// row's id (listedRowId), asks kDeleteRowQuestion (title kWarningTitle, default No),
// and on Yes calls this. Deletes that row of listing.table on `db`, the listing's
// own connection. "Primero debe seleccionar un registro" without an id; "El registro
// ya no existe: fue borrado desde otra estacion" when no row has it. After it
// (done or not) the window runs its listing again and recomputes its totals.
Outcome deleteRow(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id);

// "Borrar rango seleccionado" (Command42): the window first passes deletionGate, then
// asks kDeleteListingQuestion (title kWarningTitle, default No), and on Yes calls
// this with the ids of the rows it shows (GridText::rowIds of the listing). Deletes,
// in one save, exactly those rows of listing.table: a row another PC posted after the
// listing was shown stays, and a row already gone is passed over. A listing of totals
// or groups has no rows to delete: "Este listado muestra totales: no tiene registros
// que borrar". An empty listing deletes nothing, with no message. After it the window
// runs its listing again and recomputes its totals.
Outcome deleteListing(QSqlDatabase db, const ListingQuery& listing, const std::optional<QList<qint64>>& shownIds);

// "Modificar Registro" (modifire opens Frame7, Command44 "Aceptar" calls this with the
// current row's id and the text of Text2): sets `comentario` of that row of
// `historico`. Refused on historico2 listings ("Solamente se puede modificar el
// comentario de los registros del historial de habitaciones"), without an id
// ("Primero debe seleccionar un registro") and when the row is gone (as deleteRow).
// Done: notice "Comentario ingresado". The window hides Frame7 first, shows the
// outcome, then runs its listing again and recomputes its totals.
Outcome changeComment(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id, const QString& comment);

// Deletion panel Frame4 ("Borrar", Command28): the window passes deletionGate and
// asks kDeleteRowQuestion (default No) first. `room` is the box "Maquina": empty ->
// "no esta permitida esta accion" and the window stays open. Deletes the row of
// `historico` with `id` (the row the panel was filled from), refused on historico2
// listings as changeComment. Done: notice "El registro ha sido borrado"; the window
// then closes itself.
Outcome deletePanelRow(QSqlDatabase db, const ListingQuery& listing, std::optional<qint64> id, const QString& room);

}  // namespace ReportUpkeep

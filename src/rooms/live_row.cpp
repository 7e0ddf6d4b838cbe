/*
 * Reads and writes the room rows of `tiempo_real`, and reads the catalogue `rutas_de_red` and the
 * tariffs of `consulta1`. The reads that build a LiveRow take their column names from columns(),
 * whose order matches LiveRow::Pos, so one position indexes both the name list and the row's
 * arrays. stateOf() works on a row already read and touches no database. The writers are UPDATEs
 * by `maquina`: they change nothing for a room without a row, and none of them opens a transaction
 * here.
 */
#include "rooms/live_row.h"

#include "data/db.h"
#include "data/statement_cache.h"

#include <QSqlRecord>
#include <span>

namespace {

const QString kTable = QStringLiteral("tiempo_real");

// The columns at `positions` for a SELECT (quoted where they hold blanks); every column
// when none is named.
QString selectList(std::span<const int> positions = {})
{
    const QStringList& all = LiveRows::columns();
    QStringList quoted;
    // A name holding a blank must be quoted to stand as one SQL identifier: `hora inicial` gets
    // double quotes, `modo` goes out bare.
    const auto add = [&quoted](const QString& c) { quoted << (c.contains(u' ') ? u'"' + c + u'"' : c); };
    if (positions.empty())
        for (const QString& c : all) add(c);
    for (int pos : positions) add(all[pos]);
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

Stay::TariffTexts LiveRow::tariff() const
{
    return {values[Tarifa1], values[Tarifa15], values[Tarifa30], values[Tarifa45], values[Tarifa60], values[Tarifa120]};
}

namespace LiveRows {

RoomState stateOf(const LiveRow* row)
{
    if (!row) return RoomState::Ready;
    const QString& modo = row->at(LiveRow::Modo);
    // The whole text must match, whatever its case: "ocu" is occupied, but "OCU" followed by a
    // blank matches none of the modes and falls through to the `pagar` test.
    const auto is = [&modo](const char* m) { return modo.compare(QLatin1String(m), Qt::CaseInsensitive) == 0; };
    if (is("OCU")) return RoomState::Occupied;
    if (is("ADVER")) return RoomState::Warning;
    if (is("ILIM")) return RoomState::OpenEnded;
    if (is("TER")) return RoomState::Ended;
    // Reached with the empty `modo` that clear() leaves. writeStay() sets `pagar` to '0', so a
    // room whose stay is cleared shows Cleaning until makeReady() sets '1'. An empty `pagar` that
    // is not NULL counts as Cleaning too.
    if (!row->null(LiveRow::Pagar) && row->at(LiveRow::Pagar) != QLatin1String("1")) return RoomState::Cleaning;
    return RoomState::Ready;
}

const QStringList& columns()
{
    // The order must follow LiveRow::Pos and the length must be LiveRow::Count. A name moved here
    // would put its value in another field without any error, since rows are filled by number.
    // `extra27` stands at 27, the position LiveRow calls HistoryKey.
    static const QStringList cols = {
        QStringLiteral("maquina"),   QStringLiteral("hora inicial"), QStringLiteral("hora final"),
        QStringLiteral("duracion"),  QStringLiteral("faltan"),       QStringLiteral("modo"),
        QStringLiteral("tarifa_1"),  QStringLiteral("tarifa_15"),    QStringLiteral("tarifa_30"),
        QStringLiteral("tarifa_45"), QStringLiteral("tarifa_60"),    QStringLiteral("tarifa_120"),
        QStringLiteral("cliente"),   QStringLiteral("total"),        QStringLiteral("dia"),
        QStringLiteral("indice1"),   QStringLiteral("comentario"),   QStringLiteral("admin"),
        QStringLiteral("egreso"),    QStringLiteral("monto_egreso"), QStringLiteral("flag1"),
        QStringLiteral("flag2"),     QStringLiteral("pagar"),        QStringLiteral("hoy"),
        QStringLiteral("ticket"),    QStringLiteral("SN"),           QStringLiteral("ficha"),
        QStringLiteral("extra27"),   QStringLiteral("ficha2"),       QStringLiteral("extra29"),
        QStringLiteral("extra30"),   QStringLiteral("horas"),        QStringLiteral("dias"),
        QStringLiteral("extra33"),   QStringLiteral("dni")};
    return cols;
}

namespace {

// A live row read as text (readText gives the same text as a QSqlQuery's values would).
LiveRow rowFrom(const Db::TextRow& t)
{
    LiveRow r;
    // Result column i goes to position i, which holds only for a SELECT made by selectList() with
    // no positions; a narrower one goes through readColumns().
    for (int i = 0; i < LiveRow::Count; ++i) {
        r.isNull[i] = t.isNull(i);
        r.values[i] = t.text(i);
    }
    return r;
}

}  // namespace

std::optional<LiveRow> read(QSqlDatabase db, const QString& room)
{
    std::optional<LiveRow> row;
    Db::readText(db, QStringLiteral("SELECT %1 FROM tiempo_real WHERE maquina = ? LIMIT 1").arg(selectList()), kTable,
                 {.params = {room}}, [&row](const Db::TextRow& t) {
                     // Keeps the first row handed over; with no row for the room the callback
                     // never fills `row`, and the caller gets an empty optional.
                     if (!row) row = rowFrom(t);
                 });
    return row;
}

std::vector<LiveRow> readAll(QSqlDatabase db)
{
    // The board waits on this read of every room: the values come as text straight
    // from SQLite, the same text as a QSqlQuery's values would give (see rowFrom).
    std::vector<LiveRow> rows;
    // `rowid` settles ties, so rooms with the same `indice1` keep one order from read to read, the
    // same one readColumns() gives.
    Db::readText(db, QStringLiteral("SELECT %1 FROM tiempo_real ORDER BY indice1, rowid").arg(selectList()), kTable,
                 [&rows](const Db::TextRow& t) { rows.push_back(rowFrom(t)); });
    return rows;
}

namespace {

// Every live row in board order with only the columns at `positions`; the others NULL.
std::vector<LiveRow> readColumns(QSqlDatabase db, std::span<const int> positions)
{
    std::vector<LiveRow> rows;
    Db::readText(db, QStringLiteral("SELECT %1 FROM tiempo_real ORDER BY indice1, rowid").arg(selectList(positions)),
                 kTable, [&rows, positions](const Db::TextRow& t) {
                     // emplace_back() starts a row with every column NULL and empty, and only the
                     // columns read are then filled.
                     LiveRow& r = rows.emplace_back();
                     // Here k counts the columns of the result and positions[k] says where each
                     // belongs: for readStates(), k = 2 is `modo` and lands at 5, k = 3 is `pagar`
                     // and lands at 22.
                     for (int k = 0; k < int(positions.size()); ++k) {
                         r.isNull[positions[k]] = t.isNull(k);
                         r.values[positions[k]] = t.text(k);
                     }
                 });
    return rows;
}

}  // namespace

std::vector<LiveRow> readStates(QSqlDatabase db)
{
    // Enough for occupied() and stateOf(). On such a row historyKey() gives 0 and tariff() empty
    // texts, whatever the table holds, because their columns are not read.
    static const int kRead[] = {LiveRow::Maquina, LiveRow::HoraInicial, LiveRow::Modo, LiveRow::Pagar};
    return readColumns(db, kRead);
}

std::vector<LiveRow> readClocks(QSqlDatabase db)
{
    // Includes the columns of readStates(), so stateOf() works on these rows as well. A clock step
    // that needs another field must add it here, or it will read as NULL.
    static const int kRead[] = {LiveRow::Maquina, LiveRow::HoraInicial, LiveRow::Faltan, LiveRow::Modo, LiveRow::Dia,
                                LiveRow::Ficha,   LiveRow::Horas,       LiveRow::Dias,   LiveRow::Pagar,
                                LiveRow::Indice1};
    return readColumns(db, kRead);
}

bool anyStart(QSqlDatabase db)
{
    // The query selects the constant 1, so a valid value means that some row matched, and LIMIT 1
    // ends the search at the first.
    return Db::Cached::scalar(db,
                              QStringLiteral("SELECT 1 FROM tiempo_real WHERE \"hora inicial\" IS NOT NULL AND "
                                             "\"hora inicial\" <> '' LIMIT 1"),
                              {}, kTable)
        .isValid();
}

bool writeStay(QSqlDatabase db, const QString& room, const StayWrite& w)
{
    // The placeholders are filled by order alone, so a column added here needs its value at the
    // same place in `params`. `pagar` is a literal and takes none; the six tariffs come last,
    // before the room.
    QString sql = QStringLiteral(
        "UPDATE tiempo_real SET hoy = ?, \"hora inicial\" = ?, \"hora final\" = ?, duracion = ?, faltan = ?, "
        "flag2 = ?, modo = ?, total = ?, ticket = ?, dia = ?, comentario = ?, cliente = ?, dni = ?, horas = ?, "
        "dias = ?, ficha = ?, ficha2 = ?, pagar = '0', tarifa_1 = ?, tarifa_15 = ?, tarifa_30 = ?, "
        "tarifa_45 = ?, tarifa_60 = ?, tarifa_120 = ?");
    QVariantList params = {QString::number(w.hoy),
                           w.horaInicial,
                           w.horaFinal,
                           w.duracion,
                           w.faltan,
                           w.flag2,
                           w.modo,
                           w.total,
                           w.ticket,
                           w.dia,
                           w.comentario,
                           w.cliente,
                           w.dni,
                           w.horas,
                           w.dias,
                           w.ficha,
                           w.ficha2,
                           w.tariff.t1,
                           w.tariff.t15,
                           w.tariff.t30,
                           w.tariff.t45,
                           w.tariff.t60,
                           w.tariff.t120};
    // These two are literals, so they don't shift the bound values. When its flag is not set, the
    // column keeps what it held before.
    if (w.setSN) sql += QStringLiteral(", SN = 'OTRO1'");
    if (w.setFlag1Otro) sql += QStringLiteral(", flag1 = 'OTRO'");
    sql += QStringLiteral(" WHERE maquina = ?");
    params << room;
    QSqlQuery q = Db::exec(db, sql, params, kTable);
    // SQLite counts a matched row even when its values stay the same, so false means the room has
    // no row.
    return q.numRowsAffected() > 0;
}

void setClock(QSqlDatabase db, const QString& room, const QString& faltan, const QString& modo)
{
    Db::exec(db, QStringLiteral("UPDATE tiempo_real SET faltan = ?, modo = ? WHERE maquina = ?"), {faltan, modo, room},
             kTable);
}

void setHistoryKey(QSqlDatabase db, const QString& room, qint64 key)
{
    // A key of 0 or less is written as a null text, which historyKey() reads back as 0, its sign
    // for no history row.
    Db::exec(db, QStringLiteral("UPDATE tiempo_real SET extra27 = ? WHERE maquina = ?"),
             {key > 0 ? QString::number(key) : QString(), room}, kTable);
}

void clear(QSqlDatabase db, const QString& room, bool dirty)
{
    // The empty start makes occupied() false, and the empty `modo` leaves the state to `pagar`.
    // Columns not named keep their values, such as `dni`, `horas` and `dias`, which the next
    // writeStay() overwrites.
    QString sql = QStringLiteral(
        "UPDATE tiempo_real SET \"hora inicial\" = '', \"hora final\" = '', duracion = ' ', faltan = '', "
        "tarifa_1 = '', tarifa_15 = '', tarifa_45 = '', tarifa_30 = '', tarifa_60 = '', tarifa_120 = '', "
        "cliente = '', total = '', modo = '', comentario = '', dia = '', admin = '', flag1 = '', "
        "extra27 = ''");
    if (dirty) sql += QStringLiteral(", pagar = '0'");
    sql += QStringLiteral(", ticket = '' WHERE maquina = ?");
    // The room is bound and only `dirty` changes the text, so two statements serve all rooms.
    Db::Cached::Run(db, sql, kTable).text(room).exec();
}

bool makeReady(QSqlDatabase db, const QString& room)
{
    // This update also tells whether the room has a row. clear() then gets false, because true
    // would put `pagar` back to '0' and the room back to Cleaning.
    QSqlQuery q = Db::exec(db, QStringLiteral("UPDATE tiempo_real SET pagar = '1' WHERE maquina = ?"), {room}, kTable);
    if (q.numRowsAffected() <= 0) return false;
    clear(db, room, false);
    return true;
}

namespace {

const QString kCatalogueColumns = QStringLiteral("SELECT maquina, ruta, descripcion, precio FROM rutas_de_red ");

// A room of the catalogue read as text, as the live rows are, for the same board.
CatalogueRoom catalogueFrom(const Db::TextRow& t)
{
    CatalogueRoom c;
    c.maquina = t.text(0);
    c.ruta = t.text(1);
    c.descripcion = t.text(2);
    // Tells a missing description from a stored "-": NULL or empty gives "-" with the flag false,
    // a stored "-" gives the same text with the flag true.
    c.hasDescripcion = !t.isNull(2) && !c.descripcion.isEmpty();
    if (!c.hasDescripcion) c.descripcion = QStringLiteral("-");
    c.precio = t.number(3);
    return c;
}

}  // namespace

std::optional<CatalogueRoom> catalogueRoom(QSqlDatabase db, const QString& room)
{
    std::optional<CatalogueRoom> found;
    // If the catalogue lists a room twice, the one with the lowest `orden` wins, then the lowest
    // `rowid`.
    Db::readText(db, kCatalogueColumns + QStringLiteral("WHERE maquina = ? ORDER BY orden, rowid LIMIT 1"),
                 QStringLiteral("rutas_de_red"), {.params = {room}}, [&found](const Db::TextRow& t) {
                     if (!found) found = catalogueFrom(t);
                 });
    return found;
}

std::vector<CatalogueRoom> catalogue(QSqlDatabase db)
{
    std::vector<CatalogueRoom> rooms;
    Db::readText(db, kCatalogueColumns + QStringLiteral("ORDER BY orden, rowid"), QStringLiteral("rutas_de_red"),
                 [&rooms](const Db::TextRow& t) { rooms.push_back(catalogueFrom(t)); });
    return rooms;
}

QStringList roomsOfType(QSqlDatabase db, const QString& type)
{
    QStringList rooms;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT maquina FROM rutas_de_red WHERE ruta = ? ORDER BY orden, rowid"),
                           {type}, QStringLiteral("rutas_de_red"));
    while (q.next()) rooms << Db::text(q, 0);
    return rooms;
}

std::optional<Stay::Tariff> tariffOfHour(QSqlDatabase db, int hour)
{
    // The quotes are needed: a bare 15 would be the number, not the column. The hour is bound as
    // plain text, so 7 looks for "7" and not "07".
    QSqlQuery q = Db::exec(
        db,
        QStringLiteral("SELECT hora, precio, \"15\", \"30\", \"45\", \"60\", \"120\" FROM consulta1 WHERE hora = ?"),
        {QString::number(hour)}, QStringLiteral("consulta1"));
    if (!q.next()) return std::nullopt;
    Stay::Tariff t;
    t.hora = Db::text(q, 0);
    t.precio = q.value(1).toDouble();
    t.p15 = q.value(2).toDouble();
    t.p30 = q.value(3).toDouble();
    t.p45 = q.value(4).toDouble();
    t.p60 = q.value(5).toDouble();
    t.p120 = q.value(6).toDouble();
    return t;
}

}  // namespace LiveRows

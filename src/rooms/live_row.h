#pragma once
// The live room rows of `tiempo_real` (one per room, read by position), the room
// catalogue rows of `rutas_de_red` and the tariff of `consulta1`. Every room name
// reaches SQL as a bound parameter. Throws DbError on a database failure.
#include "rooms/stay.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One live row, its 35 columns by position as the table holds them.
struct LiveRow {
    enum Pos {
        Maquina = 0,
        HoraInicial = 1,
        HoraFinal = 2,
        Duracion = 3,
        Faltan = 4,
        Modo = 5,
        Tarifa1 = 6,
        Tarifa15 = 7,
        Tarifa30 = 8,
        Tarifa45 = 9,
        Tarifa60 = 10,
        Tarifa120 = 11,
        Cliente = 12,
        Total = 13,
        Dia = 14,
        Indice1 = 15,
        Comentario = 16,
        Admin = 17,
        Egreso = 18,
        MontoEgreso = 19,
        Flag1 = 20,
        Flag2 = 21,
        Pagar = 22,
        Hoy = 23,
        Ticket = 24,
        SN = 25,
        Ficha = 26,
        HistoryKey = 27,
        Ficha2 = 28,
        Extra29 = 29,
        Extra30 = 30,
        Horas = 31,
        Dias = 32,
        Extra33 = 33,
        Dni = 34,
        Count = 35
    };
    // Held in the row itself: the board reads a row for every room when it opens, and two
    // lists of their own a row were as many allocations to make and free.
    std::array<QString, Count> values{};
    std::array<bool, Count> isNull = [] {
        std::array<bool, Count> all{};
        all.fill(true);
        return all;
    }();

    const QString& at(int pos) const { return values[pos]; }
    bool null(int pos) const { return isNull[pos]; }
    const QString& maquina() const { return values[Maquina]; }
    // A room with a start is occupied.
    bool occupied() const { return !values[HoraInicial].trimmed().isEmpty(); }
    // The stay's own history row (`extra27`), 0 when it has none.
    qint64 historyKey() const { return values[HistoryKey].toLongLong(); }
    Stay::TariffTexts tariff() const;
};

// What a check-in or a change writes into the room's live row.
struct StayWrite {
    int hoy = 0;
    QString horaInicial, horaFinal, duracion, faltan;
    QString flag2;       // the days box
    bool setSN = false;  // "OTRO1" when the stay has days
    QString modo;        // "OCU" or "ILIM"
    QString total;
    QString ticket;
    QString dia;  // "dd/mm/yy"
    QString comentario, cliente, dni, horas, dias, ficha, ficha2;
    Stay::TariffTexts tariff;
    bool setFlag1Otro = false;
};

// The room's catalogue row.
struct CatalogueRoom {
    QString maquina;
    QString ruta;         // room type, also the station folder
    QString descripcion;  // station address; "-" when it has none
    double precio = 0;
    bool hasDescripcion = false;
};

// The state a board cell is painted with.
enum class RoomState { Ready, Occupied, OpenEnded, Cleaning, Warning, Ended };

namespace LiveRows {

// A stay's `modo` wins; else a `pagar` other than "1" waits for cleaning; a room
// without a live row, or with a NULL `pagar` (fresh from the catalogue), is ready.
RoomState stateOf(const LiveRow* row);

// The column names in table order (quoted where they hold blanks).
const QStringList& columns();

std::optional<LiveRow> read(QSqlDatabase db, const QString& room);
// Every live row in board order (`indice1`).
std::vector<LiveRow> readAll(QSqlDatabase db);
// Every live row in board order with only what its state and colour come from (the
// room, the start, `modo`, `pagar`); the other columns are NULL. The board opens on
// these and reads a room's whole row when the room is worked.
std::vector<LiveRow> readStates(QSqlDatabase db);
// Every live row in board order with only what the clock steps a stay from and writes
// (the room, the start, `faltan`, `modo`, the day, the start caption, the hours and the
// days), the row's `indice1` the notice of an ended stay names, and what readStates()
// gives (`pagar` too); the other columns are NULL. The board's clock reads these at every
// step.
std::vector<LiveRow> readClocks(QSqlDatabase db);
// Whether any live row has a start written: a stay may run (a start of blanks runs none).
bool anyStart(QSqlDatabase db);

// Writes a stay into the room's row; false when the room has no live row.
bool writeStay(QSqlDatabase db, const QString& room, const StayWrite& w);
// The clock's reading of a running stay: its time left (or used) and its state.
void setClock(QSqlDatabase db, const QString& room, const QString& faltan, const QString& modo);
// Keeps the key of the stay's history row on the live row.
void setHistoryKey(QSqlDatabase db, const QString& room, qint64 key);
// Clears the stay from the room's row; `dirty` also marks it waiting for cleaning.
void clear(QSqlDatabase db, const QString& room, bool dirty);
// "Poner Disponible": the room is ready and holds no stay.
bool makeReady(QSqlDatabase db, const QString& room);

std::optional<CatalogueRoom> catalogueRoom(QSqlDatabase db, const QString& room);
// Catalogue rooms in board order (`orden`).
std::vector<CatalogueRoom> catalogue(QSqlDatabase db);
QStringList roomsOfType(QSqlDatabase db, const QString& type);

// The tariff of an hour ("0".."23") from `consulta1`.
std::optional<Stay::Tariff> tariffOfHour(QSqlDatabase db, int hour);

}  // namespace LiveRows

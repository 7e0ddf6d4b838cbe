#pragma once
// Moving stock inside one product's stock row: between its four places (main stock,
// laundry, rooms, used) and from the main stock to the damaged goods, with one
// movement-log row per move; a move between places that changes the main stock also
// posts its stock-card row (hotel_moves.h). No widgets: the transfer window and the
// room board's check-out call these directly.
//
// Every move runs in its own Transaction on the connection it is given, so a caller
// that already holds a Transaction on that connection gets the move as a savepoint of
// its own unit of work. A move refused by a check reports it in its Outcome (`ok`
// false, the refusal in `messages`) before anything is written; a database failure
// throws DbError and leaves nothing of the move behind.
#include "base/outcome.h"
#include "data/db.h"

#include <QString>
#include <vector>
#include <QVariant>
#include <array>

namespace StockTransfer {

// A place of the stock row: its code (1 to 4), its name as the movement log stores it,
// and the column of `almacen` that holds its quantity.
struct Place {
    int code;
    QString name;
    QString column;
};
const std::array<Place, 4>& places();
// The place of a code, or nullptr when the code is not 1 to 4.
const Place* placeByCode(int code);

// The words the transfer window shows.
QString msgNoProduct();           // "no EXISTE EL PRODUCTTO"
QString msgShortfall();           // "NO HAY STOCK SUFICIENTE"
QString msgNoQuantity();          // a move of no quantity
QString msgUnitsShortfall();      // "NO HAY STOCK  unidades SUFICIENTE"
QString msgDirectChangeFailed();  // "se produjo un error"
QString msgNoPlace();             // a place code other than 1 to 4
QString msgDatabaseFailure(const DbError& e);

// A quantity of packages from one place of the product's stock row to another.
struct PlaceMove {
    QString idArticulo;  // compared with almacen.id_articulo
    QString articulo;    // stored on the movement as given
    int origen = 1;      // place codes
    int destino = 1;
    double cantidad = 0;  // packages; may carry a fraction
    QString comentario;   // stored followed by one blank
    QString usuario;
};

struct PlaceMoveResult : Outcome {
    // The four place quantities as written, in place order; an empty main stock
    // that took no part in the move stays empty (invalid QVariant).
    std::array<QVariant, 4> quantities;
    qint64 idMov = 0;
};

// Moves `cantidad` packages from the origin place to the destination place of the
// product's first stock row by key (StockRow::firstOf) and logs it as a
// "Traslado". Refused: no stock row; a place that loses stock would end below zero
// once rounded to a whole number (halves to even).
PlaceMoveResult moveBetweenPlaces(QSqlDatabase db, const PlaceMove& move);

// One unit of a linen article sent from the main stock to the laundry after a stay.
struct LaundryMove {
    QString idArticulo;
    QString articulo;
    QString codLocal;  // the store whose stock row moves; empty: the product's first row
    QString codU = QStringLiteral("1");
    QString comentario;  // "Habitacion " and the room
    QString usuario;
};

// The move of moveBetweenPlaces from "PRINCIPAL" to "Lavanderia", on the product's
// row in the store and use given (its first row by key when no store is given), with
// the same refusals.
PlaceMoveResult sendToLaundry(QSqlDatabase db, const LaundryMove& move);
// sendToLaundry() of each move, in their order, in a few statements whatever their
// number (the rows read at once, written in one statement, the movements and the card
// rows added together), inside the caller's transaction: one result each, a refused
// move writing nothing, as sendToLaundry() refuses it.
std::vector<PlaceMoveResult> sendAllToLaundry(QSqlDatabase db, const std::vector<LaundryMove>& moves);

// Packages and loose units from the main stock to the damaged goods of the product's
// first stock row by key; the damaged packages keep their fractions.
struct DamagedMove {
    QString idArticulo;
    QString articulo;
    double paquetes = 0;
    double unidades = 0;
    QString comentario;
    QString usuario;
};

struct DamagedMoveResult : Outcome {
    QVariant stockActual;
    QVariant stockActualUnid;
    QVariant stockActual1;
    QVariant stockActualUnid1;
    qint64 idMov = 0;
};

// Refused: no stock row; main packages below zero once rounded; main loose units
// below zero; and, for negative quantities, damaged goods below zero.
DamagedMoveResult moveToDamaged(QSqlDatabase db, const DamagedMove& move);

// Writes the package stock of the product's first stock row in one store and use.
// Refused (msgDirectChangeFailed) when there is no such row.
Outcome setPackageStock(QSqlDatabase db, const QString& idArticulo, const QString& codLocal, const QString& codU,
                        double stockActual);

// A count of the whole packages of one stock row (product, store, use) typed over the
// stored one, as the catalogue browser's in-place correction does.
struct StockCorrection {
    QString idArticulo;
    QString articulo;  // stored on the movement as given
    QString codLocal;
    QString codU;
    double stockActual = 0;  // the new package stock
    QString usuario;
};

struct StockCorrectionResult : Outcome {
    QVariant previous;  // the package stock before (empty when it was empty)
    qint64 idMov = 0;   // 0 when the count equalled the stored stock and nothing was written
};

// Writes the package stock of that stock row and logs the change as an "Ajuste"
// movement (store and use as origin and destination, the difference as quantity, the
// new stock as stock), both in one Transaction. Refused (msgDirectChangeFailed) when
// there is no such row. A count equal to the stored stock writes nothing.
StockCorrectionResult correctPackageStock(QSqlDatabase db, const StockCorrection& correction);

// The stock columns of a stock row a count may be typed over: the main packages and
// loose units, the laundry, rooms and used places, the damaged packages and units and
// the goods in transit (any letter case).
bool isStockColumn(const QString& column);

// A count typed over one stock column of one stock row (product, store, use).
struct ColumnCorrection {
    QString idArticulo;
    QString articulo;  // stored on the movement; empty: the product's name
    QString codLocal;
    QString codU;
    QString column;
    double value = 0;
    QString usuario;
};

// Writes that column and logs the change as correctPackageStock does: the difference
// as quantity (loose-unit columns: as units), the row's main packages after it as
// stock (and its main loose units after a count of units), and a remark naming the place corrected. Refused
// (msgDirectChangeFailed) when there is no such row or the column is not a stock
// column. A count equal to the stored one writes nothing.
StockCorrectionResult correctStock(QSqlDatabase db, const ColumnCorrection& correction);

}  // namespace StockTransfer

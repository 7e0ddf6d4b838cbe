#pragma once
// The weekly distribution and count sheet: one row per product with its counted stock,
// what came in, what went to each of the eight outlets, the total out and the balance;
// the postings typed or scanned into it, the receipt log, and the storage of the week.
// No widgets: the count window and the weekly report show what this holds.
//
// Quantities are exact to the thousandth (a quantity is kept as a count of
// thousandths); a cell is read as the number its text begins with, an empty cell as 0.
// SALDO is always Stock + ingreso - SALIDA TOTAL, worked out again after every posting.
#include "base/outcome.h"
#include "data/db.h"
#include "stock/stock_lists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace WeeklySheet {

// The sheet's columns.
enum Column : int {
    Code = 0,
    Name = 1,
    Stock = 2,
    Ingreso = 3,
    FirstOutlet = 4,
    LastOutlet = 11,
    SalidaTotal = 12,
    Saldo = 13,
};
inline constexpr int kColumns = 14;
inline constexpr int kOutlets = 8;
// The largest quantity a posting takes, either way (thousandths).
inline constexpr qint64 kMaxQuantityThousandths = 1'000'000'000;  // 1,000,000

// The number a cell's text begins with, in thousandths (blanks before it, a sign and a
// point allowed, anything after it ignored; beyond the thousandth rounded half away
// from zero). Nothing when the number is larger than the sheet takes.
std::optional<qint64> readThousandths(const QString& text);
// A quantity as the sheet shows it: "12", "-3", "1.5", "0.125".
QString quantityText(qint64 thousandths);

// A posting's quantity beyond kMaxQuantityThousandths either way, or a count that would
// take the Stock cell beyond what a cell holds.
QString msgQuantityOutOfRange();  // "LA CANTIDAD DEBE SER UN NUMERO ENTRE -1000000 Y 1000000"

// The 14 headings, the outlets' names in columns 4 to 11 (missing names are blank).
QStringList headings(const QStringList& outletNames);

struct Row {
    std::array<QString, kColumns> cells;
    bool posted = false;  // something was posted on it since the sheet was filled
    // The row's balance (thousandths) as far as the stored counted stock holds it: the
    // Stock cell when the sheet is filled, moved by every count and storage this sheet
    // writes. What the row holds beyond it is what this sheet has still to store.
    qint64 stored = 0;
};

// What a posting did.
struct Posting : Outcome {
    bool changed = false;     // a cell of the row changed
    QString logLine;          // the line added to the receipt log, empty when none
    qint64 countedStock = 0;  // after a Stock posting: the Stock cell, as written
};

class Sheet {
public:
    // Fills the sheet from products, each its code, name and stock as texts (columns
    // 0 to 2); every other cell starts empty and no row is posted.
    void fill(const QList<QStringList>& products);
    int rowCount() const { return int(rows_.size()); }
    const Row& row(int r) const { return rows_.at(r); }
    QString cell(int r, int column) const;
    // The cell read as a number (thousandths; unreadable or too large reads 0).
    qint64 number(int r, int column) const;
    // The receipt log: every line begins with a line break.
    const QString& receiptLog() const { return log_; }

    // Posts a typed quantity into a column of row r, on the sheet only:
    //   4 to 11  the outlet's cell takes the quantity;
    //   3        "ingreso" takes the quantity;
    //   2        the quantity is added to "Stock" (the counted stock);
    //   others   nothing changes.
    // Then the totals are worked out again. When `logOpen`, a log line is added (the
    // row's name, " .....", the text as typed), also for a column that changes nothing.
    // A quantity too large is refused and changes nothing. Storing a counted stock in
    // the database is countStock's job.
    Posting post(int r, int column, const QString& typed, bool logOpen);
    // A barcode receipt: quantity times multiplier into row r's "ingreso" (the log
    // line shows the product as plain decimal text).
    Posting receive(int r, const QString& quantity, const QString& multiplier, bool logOpen);
    // The stored counted stock now holds row r's balance as `balance` (thousandths).
    void markStored(int r, qint64 balance);

private:
    void recompute(Row& row);
    Posting apply(int r, int column, qint64 q, const QString& logged, bool logOpen);

    QList<Row> rows_;
    QString log_;
};

// --- Filling ---

// The products a sheet is filled from (code, name, counted stock, read with
// StockLists::read and given to Sheet::fill), each once: its stock row in `store` (the
// installation's own) and use "1", the row the postings write. Those of a group and
// sub-group as the lists name them, by name; those whose code or name begins with the
// typed text.
StockLists::Query productsOf(const QString& grupo, const QString& subgrupo, const QString& store);
StockLists::Query productsByCode(const QString& typed, const QString& store);
StockLists::Query productsByName(const QString& typed, const QString& store);
QString productsOfOrder();  // articulo

// --- The database ---

// The stock row the counted stock goes to: the product's row in the installation's
// own store (StockLists::ownStore) and use "1".
QString msgNoOwnStore();
QString msgNoOwnStoreToFill();  // the sheet cannot be filled without the own store
QString msgNoStockRow(const QStringList& names);  // the products without that row
QString msgStockStored();                         // "grabo en la BD"
QString msgWeekStored();                          // "grabo en la kardex"

// The entry panel's posting. A Stock posting adds the counted quantity to the product's
// stored counted stock, read inside its transaction (what another PC or an earlier
// storage of the week wrote stays counted), before the sheet changes; when the product
// has no such row, or the write fails, the sheet stays as it was and the message says
// why. Every other column changes the sheet alone.
Posting postEntry(QSqlDatabase db, Sheet& sheet, int r, int column, const QString& typed, bool logOpen);

// Stores the week, all in one transaction: every posted row's counted stock moves by
// what its balance moved since this sheet last stored it (the stored value read inside
// the transaction, so two PCs counting the same product lose neither count; with one PC
// the balance becomes the counted stock), and its cells (each after one blank) replace
// the week's earlier rows of that product in `almacenes`; the week is registered once in
// `clientes_grupos` (tipo "1", nombre " " + label). Untouched rows are skipped; a
// posted product without a stock row in the own store is named and nothing is stored
// for it. The notices come after the commit; a failure rolls everything back and the
// sheet stays to be stored again.
struct Storage : Outcome {
    int stored = 0;          // weekly rows written
    QStringList withoutRow;  // names of posted products without a stock row
};
Storage store(QSqlDatabase db, Sheet& sheet, const QString& week);

// --- The outlets ---

// The eight outlets' names head columns 4 to 11 here and dep1 to dep8 in the report. They
// live in a file of eight lines in the data folder, shared by every PC; when it is missing
// it is created with "Destino 1" to "Destino 7" and "OTROS". Missing lines read blank.
QString outletsFileName();  // "cabeceras_dep.txt"
QStringList outletNames();

// --- The weekly report ---

// The registered weeks: every row of clientes_grupos (tipo, nombre), as the week list
// shows them, and the list's look (tipo hidden, nombre headed "Semanas").
StockLists::Query weekList();
const std::vector<StockLists::ColumnLook>& weekListLook();
// The stored rows (their 21 columns, semana to subgrupo): every week, to be read newest
// first (orderNewestFirst) or as stored (orderAsStored); or the rows of one week, the
// list's nombre as stored (leading blank included), matched whole.
StockLists::Query storedRows();
StockLists::Query storedWeek(const QString& nombre);
QString orderNewestFirst();
QString orderAsStored();
// The report's look when it opens: the name wide, the unused and bookkeeping columns
// hidden, dep1 to dep8 headed by the outlets' names.
std::vector<StockLists::ColumnLook> reportLook(const QStringList& outletNames);

// A block of a grid's rows (the heading row first, as shown) as a spreadsheet pastes it:
// columns `first` to `last` of every row, cells separated by a tab, rows by a carriage
// return, nothing after the last row; a tab or line break inside a cell becomes a blank.
// A row shorter than the block gives empty cells.
QString blockText(const QList<QStringList>& rows, int first, int last);
// The report's copy: every row, the heading included, and every column but the last two.
QString reportCopy(const QList<QStringList>& rows);
QString msgCopied();  // "Ahora debe abrir Excel y poner la opcion pegar"

}  // namespace WeeklySheet

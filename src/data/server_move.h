#pragma once
// Moving an installation's books from the SQLite files of its folder to a PostgreSQL
// server: the six databases are made on the server's empty database as a new
// installation's are, every table's rows are copied over them, and then every table is
// compared on both sides, every value of every row (numbers by their figures, texts by a
// digest of their bytes; the sums of the money and quantity columns are told as well),
// all in one transaction of the server. A text whose bytes are not UTF-8 (an old import
// wrote Latin-1) is taken as Latin-1, and the table's line says how many were. Only when
// every table is equal is the copy kept and the folder's instalacion.ini made to name
// the server; the folder's database files and their daily copies then go to a subfolder
// named for the move ("migrado-al-servidor-AAAAMMDD-HHMMSS"), kept as they were, so that no
// PC works on them as the installation's books any more. The move is refused while
// another program works on the folder (FolderUse), and it holds the folder and every
// file's write lock from its first read to its end, so no PC saves into the files.
#include "base/outcome.h"
#include "data/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ServerMove {

// A sum of one column, in ten-thousandths (a cost's four decimals), on each side.
struct ColumnSum {
    QString column;
    qint64 inFiles = 0;
    qint64 onServer = 0;
};

// One column's values, each by a digest of its figure or of its text's bytes, summed
// over the rows, on each side.
struct ColumnDigest {
    QString column;
    quint64 inFiles = 0;
    quint64 onServer = 0;
};

// What was compared of one table: every value of every row.
struct TableCheck {
    QString database;
    QString table;
    qint64 rowsInFiles = 0;
    qint64 rowsOnServer = 0;
    std::vector<ColumnSum> sums;     // the columns with decimals, told in the line
    std::vector<ColumnDigest> values;  // every column
    quint64 rowsDigestInFiles = 0;   // each row's values together, summed over the rows
    quint64 rowsDigestOnServer = 0;
    qint64 latin1 = 0;               // the file's texts that were not UTF-8, read as Latin-1
    bool equal() const;
    // "daz.articulos: filas 3 y 3, suma de pc 12.3456 y 12.3456: igual"; a column whose
    // values differ is named ("valores distintos en articulo"), and so are the texts read
    // as Latin-1 ("2 textos leidos como Latin-1").
    QString line() const;
};

struct Result : Outcome {
    std::vector<TableCheck> tables;  // every table, in the order compared
    bool kept = false;               // the copy was committed on the server
    QString movedTo;                 // the subfolder the files went to, once kept
    // A line a table, then the last line: kept, or rolled back and why.
    QStringList lines() const;
};

// Copies the installation of `folder` into the empty database of `to`. Refused with a
// Spanish message and nothing written on the server: a folder with no installation (no
// param.txt) or whose installation already names a server, a database file that does
// not open, a server database that is not empty, a value that its server column cannot
// hold; a difference between the sides rolls everything back and is told. The process's
// data folder and server are left as they were.
Result run(const QString& folder, const Db::Server& to);

}  // namespace ServerMove

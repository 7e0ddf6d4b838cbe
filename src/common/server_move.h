#pragma once
// Moving an installation's books from the SQLite files of its folder to a PostgreSQL
// server: the six databases are made on the server's empty database as a new
// installation's are, every table's rows are copied over them, and then every table is
// compared on both sides (its rows and the sum of each of its number columns with
// decimals, the money and quantity columns), all in one transaction of the server. Only
// when every table is equal is the copy kept and the folder's instalacion.ini made to
// name the server; the files stay in the folder as they were. The files' write locks are
// held meanwhile, so no PC saves into them while they are copied.
#include "common/db.h"
#include "common/outcome.h"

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

// What was compared of one table.
struct TableCheck {
    QString database;
    QString table;
    qint64 rowsInFiles = 0;
    qint64 rowsOnServer = 0;
    std::vector<ColumnSum> sums;
    bool equal() const;
    // "daz.articulos: filas 3 y 3, suma de pc 12.3456 y 12.3456: igual"
    QString line() const;
};

struct Result : Outcome {
    std::vector<TableCheck> tables;  // every table, in the order compared
    bool kept = false;               // the copy was committed on the server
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

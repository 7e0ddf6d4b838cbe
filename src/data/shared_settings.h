#pragma once
// The settings every PC of an installation works with: the day's dollar rate (dol.txt),
// the IGV rate (igv.txt), the 18 switches (param.txt), the print margin (margen.TXT) and
// the installation's own values (administrator, password hashes, help address).
//
// On the folder's files they are those files, read and written exactly as they always
// were: each caller names its file as it always has and this module reads or writes it.
// On a server they live there, in the table `ajustes` of daz (one row a setting: `clave`,
// `valor`), so that every PC reads and changes the same values, in the same transactions
// as the data; the folder keeps only instalacion.ini's line naming the server, and a PC's
// old copies of those files are never read for them.
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace SharedSettings {

// The settings kept as lines of a small file on the files.
enum class File {
    Rate,    // dol.txt: the day's rate, one line " 3.48 "
    Tax,     // igv.txt: the IGV rate, "0.18"
    Param,   // param.txt: the 18 switches
    Margin,  // margen.TXT: the print margin, four lines
};
// "dol.txt", "igv.txt", "param.txt", "margen.TXT".
QString fileName(File file);
// The setting's row on the server: "dol", "igv", "param", "margen".
QString key(File file);
// The row beside the rate: the day it was last written, "yyyy-MM-dd".
QString rateDateKey();

// Whether the settings live on the server (the installation names one).
bool onServer();

// The setting's lines: on the files those of `path` (Files::readLines, `maxLines` as
// there); on a server its row's, when it has one. Nothing when the file is missing or
// unreadable, or the server keeps no row (or cannot be read: the error log says why).
std::optional<QStringList> readLines(File file, const QString& path, int maxLines = -1);
// Whether the setting is kept at all: the file exists, or the server has its row.
bool exists(File file, const QString& path);
// Writes the setting anew: on the files `path` replaced whole (Files::writeLines); on a
// server its row in one transaction (the rate with its day, from the clock). False when it
// could not be written (the error log says why).
bool writeLines(File file, const QString& path, const QStringList& lines);

// The connection the server's settings are read and written on while it lives: daz's, or,
// before a data folder is set (the settings of an installation read before its login), one
// of its own, closed again when it goes.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    QSqlDatabase db() const { return db_; }

private:
    QString own_;
    QSqlDatabase db_;
};

// The rows of the server's table, by key, on `db` (daz's connection, or one whose search
// path reaches daz); inside the caller's transaction when one is open. Throw DbError.
using Values = QHash<QString, QString>;
Values values(QSqlDatabase db);
// Writes each value given over its row (a row is made when it has none); the keys of
// `removed` lose their rows. Inside the caller's transaction; throws DbError.
void write(QSqlDatabase db, const Values& changed, const QStringList& removed = {});

// The lines of a row's value and the value of lines, as the server keeps them.
QStringList linesOf(const QString& value);
QString valueOf(const QStringList& lines);

}  // namespace SharedSettings

#pragma once
// The one home of the differences between the two engines. The modules write their SQL
// once, in SQLite's words; on a PostgreSQL server each statement text is turned into the
// server's words here, once per distinct text (the translation is kept), and the tables,
// views and triggers of the server are written from the same migrations the files get.
//
// What changes, word by word (see rules() in sql_dialect.cpp):
//   x COLLATE NOCASE        x::citext (text compared without regard to case)
//   x COLLATE BINARY        x::text (compared letter for letter)
//   a LIKE b                a ILIKE b (SQLite's LIKE ignores case)
//   IFNULL(a, b)            COALESCE(a, b)
//   max(a, b) / min(a, b)   GREATEST(a, b) / LEAST(a, b) (the two-value forms)
//   CAST(x AS REAL)         mostrador_sistema.cast_real(x); INTEGER mostrador_sistema.cast_integer(x)
//                           (a text by the number it starts with, a real truncated, as the
//                           files read them)
//   INSERT OR IGNORE        INSERT ... ON CONFLICT DO NOTHING
//   "Quoted" names          in small letters, as the server folds the bare ones
//   main.t                  t (the connection's own schema)
// Functions SQLite has and the server lacks (julianday, total, round of a real, printf,
// quote, the catalogue's sqlite_master) are made once in each server database
// (serverFunctions), with a real written as text the way SQLite writes it (x || 'kg' of
// 6.0 is "6.0kg"). They, the citext type and the versions' table live in a schema of the
// program's own (kProgramSchema), the installation owner's, where no other role creates
// anything; a connection searches the installation's schemas and then that one, never
// `public` (whatever another role put there never runs as the program).
//
// What a result reads back as follows the files too: a star over one table lists the
// table's own columns without the server's `rowid` (starTable), result names read as the
// statement writes them (writtenName), and a table made by a statement of its own (a
// scratch table) gets the schemas' column types: citext for TEXT COLLATE NOCASE,
// eight-byte reals and integers.
#include <QString>
#include <QStringList>

namespace Dialect {

// The statement (or script) as the server runs it.
QString forServer(const QString& sql);

// The schema of the program's own objects in a server database.
inline const QString kProgramSchema = QStringLiteral("mostrador_sistema");

// The search_path of a connection reaching `schemas` (in small letters) by bare names:
// them, then the program's schema. pg_catalog stays first, as the server searches it
// when the path does not name it.
QString searchPath(const QStringList& schemas);

// The functions and views every schema of a server database relies on, made in the
// program's schema at its creation.
QString serverFunctions();

// The DDL of one SQLite object (a table, an index, a view or a trigger, as sqlite_master
// keeps it) for the server's schema `schema`. A table's INTEGER PRIMARY KEY becomes an
// identity that also follows the keys written by hand, its text columns declared NOCASE
// citext, REAL double precision (money is stored and read back as the same double it is
// in the files), and every table gets the `rowid` the modules order by.
QStringList serverObject(const QString& type, const QString& name, const QString& sql, const QString& schema);

// ---- what a result reads back as -----------------------------------------------------

// The name of a result column as the statement writes it: the server folds a bare alias
// to small letters, SQLite keeps it as typed. `name` when the statement does not write it.
QString writtenName(const QString& sql, const QString& name);

// The table of a `SELECT * FROM table ...` (or `SELECT *, more FROM table ...`, `SELECT a, *
// FROM table ...`) whose star is an item of its own over one table; empty otherwise. Every
// server table carries a `rowid` of its own, which such a star would list: the caller reads
// the table's own columns and passes them to starColumns.
QString starTable(const QString& sql);

// The statement (already in the server's words) with that star turned into
// `columns`, by the names as the files write them: one with capitals reads back so.
QString starColumns(const QString& sql, const QStringList& columns);

}  // namespace Dialect

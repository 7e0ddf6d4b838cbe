#pragma once
// Product codes proposed for a new product, by the code scheme of the installation
// (g.esquema_codigo): "1" the first two characters of the category and of the
// sub-category followed by a number, "2" a running number kept in the product counter
// (`id_articulo` of `datos_generales`), anything else no proposal. A proposal is only a
// default the user may overwrite; the card refuses a code already stored before it
// saves (codeTaken). No widgets.
#include "data/statement_cache.h"

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace ProductCodes {

enum class Scheme { None, Category, Running };

// The scheme named by the setting text ("1", "2"; blanks around it ignored).
Scheme schemeOf(const QString& esquemaCodigo);

// Scheme "1": the first two characters of the category followed by the first two of
// the sub-category (a shorter name gives what it has; nothing chosen gives "").
QString categoryPrefix(const QString& grupo, const QString& subgrupo);

// Scheme "1": the prefix followed by the highest number that follows that prefix in
// any stored product or stock-row code, plus one (BEGA1, BEGA2, BEGA4 stored: BEGA5).
// Codes whose rest is not all digits do not count. Never a code already stored,
// whatever was deleted before, and categories that share a prefix never share a code.
QString proposeCategoryCode(QSqlDatabase db, const QString& grupo, const QString& subgrupo);

// Scheme "2": the product counter plus one, with at least six digits ("000124").
// Writes nothing; the counter moves on only when a new product is saved.
QString proposeRunningCode(QSqlDatabase db);
// A running number with at least six digits (123 -> "000123", 1000000 -> "1000000").
QString runningCodeText(qint64 number);

// The proposal of `scheme` for the chosen category and sub-category; "" for Scheme::None.
QString propose(QSqlDatabase db, Scheme scheme, const QString& grupo, const QString& subgrupo);

// The product counter: the last running number handed out (0 when the counter row is
// missing).
qint64 counter(QSqlDatabase db);
// Advances the product counter by one, read afresh; run it inside the save of the new
// product (its Transaction), so the number is used once. Creates the counter row when
// the database has none. Throws DbError.
void advanceCounter(QSqlDatabase db);

// True when a product or a stock row is stored under exactly this code (compared with
// `=`, capitals ignored as everywhere in the catalogue; never a pattern).
bool codeTaken(QSqlDatabase db, const QString& idArticulo);
// Those of `codes` that codeTaken finds taken, as given, with the reads sent ahead
// (Db::Cached::Ahead): on the server they go with the connection's next round trip, one
// read of every code; on the files one read for each hundred codes (an import asks it for
// thousands). take() answers them, reading each code of a read only where one is taken.
class CodesTakenAhead {
public:
    CodesTakenAhead(QSqlDatabase db, const QStringList& codes);
    QSet<QString> take();

private:
    QSqlDatabase db_;
    std::vector<std::pair<QStringList, Db::Cached::Ahead>> reads_;  // each with the codes it reads
};

}  // namespace ProductCodes

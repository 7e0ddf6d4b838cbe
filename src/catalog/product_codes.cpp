#include "catalog/product_codes.h"

#include "data/db.h"
#include "data/statement_batch.h"
#include "data/statement_cache.h"

#include <algorithm>

namespace ProductCodes {

namespace {

const QString kArticulos = QStringLiteral("articulos");
const QString kCounterTable = QStringLiteral("datos_generales");
// Whether a product or a stock row is stored under one code (given twice): a row when it is.
const QString kCodeTaken = QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM articulos WHERE id_articulo = ?)"
                                          " OR EXISTS (SELECT 1 FROM almacen WHERE id_articulo = ?)");

}  // namespace

Scheme schemeOf(const QString& esquemaCodigo)
{
    const QString s = esquemaCodigo.trimmed();
    if (s == u'1') return Scheme::Category;
    if (s == u'2') return Scheme::Running;
    return Scheme::None;
}

QString categoryPrefix(const QString& grupo, const QString& subgrupo) { return grupo.left(2) + subgrupo.left(2); }

QString proposeCategoryCode(QSqlDatabase db, const QString& grupo, const QString& subgrupo)
{
    const QString prefix = categoryPrefix(grupo, subgrupo);
    // The rest of a code after the prefix, when it is all digits, is its number (up to
    // 18 digits, which a 64-bit count holds). Stock rows count too: a code some stock
    // row still carries is not free.
    const QVariant highest =
        Db::scalar(db,
                   QStringLiteral("SELECT max(CAST(substr(code, ?) AS INTEGER)) FROM ("
                                  " SELECT id_articulo AS code FROM articulos WHERE id_articulo LIKE ? ESCAPE '\\'"
                                  " UNION SELECT id_articulo FROM almacen WHERE id_articulo LIKE ? ESCAPE '\\')"
                                  " WHERE length(code) BETWEEN ? AND ? AND substr(code, ?) NOT GLOB '*[^0-9]*'"),
                   {prefix.size() + 1, Db::likePrefix(prefix), Db::likePrefix(prefix), prefix.size() + 1,
                    prefix.size() + 18, prefix.size() + 1},
                   kArticulos);
    return prefix + QString::number(highest.toLongLong() + 1);
}

QString runningCodeText(qint64 number) { return QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')); }

qint64 counter(QSqlDatabase db)
{
    return Db::scalar(db, QStringLiteral("SELECT id_articulo FROM datos_generales ORDER BY rowid LIMIT 1"), {},
                      kCounterTable)
        .toLongLong();
}

QString proposeRunningCode(QSqlDatabase db) { return runningCodeText(counter(db) + 1); }

QString propose(QSqlDatabase db, Scheme scheme, const QString& grupo, const QString& subgrupo)
{
    switch (scheme) {
        case Scheme::Category:
            return proposeCategoryCode(db, grupo, subgrupo);
        case Scheme::Running:
            return proposeRunningCode(db);
        case Scheme::None:
            break;
    }
    return {};
}

void advanceCounter(QSqlDatabase db)
{
    Transaction tx(db);
    const QVariant row =
        Db::scalar(db, QStringLiteral("SELECT rowid FROM datos_generales ORDER BY rowid LIMIT 1"), {}, kCounterTable);
    if (row.isValid()) {
        Db::exec(db, QStringLiteral("UPDATE datos_generales SET id_articulo = id_articulo + 1 WHERE rowid = ?"), {row},
                 kCounterTable);
    } else {
        Db::exec(db, QStringLiteral("INSERT INTO datos_generales (id_articulo) VALUES (1)"), {}, kCounterTable);
    }
    tx.commit();
}

bool codeTaken(QSqlDatabase db, const QString& idArticulo)
{
    return Db::Cached::Run(db, kCodeTaken, kArticulos).text(idArticulo).text(idArticulo).next();
}

CodesTakenAhead::CodesTakenAhead(QSqlDatabase db, const QStringList& codes) : db_(db)
{
    // On the server every code in one statement over an array of them; on the files a
    // hundred at a time.
    const qsizetype chunk = Db::isServer(db) ? std::max<qsizetype>(1, codes.size()) : Db::Cached::kBatchRows;
    for (qsizetype from = 0; from < codes.size(); from += chunk) {
        const QStringList some = codes.mid(from, chunk);
        // Mostly none is taken, which one read of the codes together tells; only then is
        // each code read.
        const QVariantList keys(some.cbegin(), some.cend());
        QVariantList values;
        const QString inArticulos =
            Db::Cached::amongKeys(db, QStringLiteral("id_articulo"), keys, Db::Cached::Element::Text, values);
        const QString inAlmacen =
            Db::Cached::amongKeys(db, QStringLiteral("id_articulo"), keys, Db::Cached::Element::Text, values);
        reads_.emplace_back(some,
                            Db::Cached::Ahead(db,
                                              QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM articulos "
                                                             "WHERE %1) OR EXISTS (SELECT 1 FROM almacen WHERE %2)")
                                                  .arg(inArticulos, inAlmacen),
                                              values, kArticulos));
    }
}

QSet<QString> CodesTakenAhead::take()
{
    QSet<QString> taken;
    for (auto& [some, read] : reads_) {
        if (read.rows().empty()) continue;
        std::vector<QVariantList> each;
        each.reserve(size_t(some.size()));
        for (const QString& code : some) each.push_back({code, code});
        const std::vector<QVariantList> answers = Db::Cached::eachKey(db_, {kCodeTaken}, each, kArticulos);
        for (qsizetype i = 0; i < some.size(); ++i)
            if (!answers[size_t(i)].value(0).isNull()) taken.insert(some[i]);
    }
    reads_.clear();
    return taken;
}

}  // namespace ProductCodes

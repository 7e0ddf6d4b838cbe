/*
 * Copies the database files of one installation into an empty PostgreSQL database and keeps the
 * copy only if every table compares equal. run points Db at the folder with no server set, calls
 * move, turns what it throws into messages, puts Db's folder and server back, and writes the new
 * server into the settings once the copy is kept. move holds a transaction on the files and one on
 * the server: it makes the schemas, pairs and copies tables, then compares them all before the
 * single commit. Leaving earlier, by return or exception, commits nothing.
 */
#include "common/server_move.h"

#include "common/db_server.h"
#include "common/errorlog.h"
#include "common/installation.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <memory>

namespace ServerMove {

namespace {

// Also how run recognises a failed connection to the server: it compares a DbError's table with
// this name.
const QString kConnection = QStringLiteral("servidor-migracion");

// A value the server's column cannot hold: the move is refused with this message.
struct Refused {
    // Shown to the user as it stands. columnsOf and move also throw this for a column or table
    // that only one side has.
    QString message;
};

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// A statement of the move, in the server's own words (never through the dialect: the
// names are the server's already).
QSqlQuery onServer(QSqlDatabase pg, const QString& sql, const QVariantList& params, const QString& table)
{
    QSqlQuery q(pg);
    // Read once, from first to last. A forward-only PostgreSQL query can lose its unread rows when
    // another statement runs on the same connection, so callers finish reading a result before
    // they send the next one.
    q.setForwardOnly(true);
    bool ok = false;
    // A statement without values is sent directly, because PostgreSQL does not prepare the likes
    // of ALTER TABLE.
    if (params.isEmpty()) {
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (int i = 0; i < params.size(); ++i) q.bindValue(i, params[i]);
        ok = q.exec();
    }
    if (!ok) throw DbError(QStringLiteral("migrar"), table, q.lastError().text() + u' ' + sql);
    return q;
}

// How the server's column stores its values.
enum class Kind { Integer, Real, Text, Bytes };

// The kind decides how serverValue converts a value and whether compare sums the column, which it
// does for Real alone. A type not listed here, a date for example, is treated as text.
Kind kindOf(const QString& serverType)
{
    if (serverType == QLatin1String("bigint") || serverType == QLatin1String("integer") ||
        serverType == QLatin1String("smallint"))
        return Kind::Integer;
    if (serverType == QLatin1String("double precision") || serverType == QLatin1String("real") ||
        serverType == QLatin1String("numeric"))
        return Kind::Real;
    if (serverType == QLatin1String("bytea")) return Kind::Bytes;
    return Kind::Text;
}

struct Column {
    QString server;    // its name on the server
    QString file;      // in the file ("rowid": the file's row number)
    Kind kind = Kind::Text;
};

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double || t == QMetaType::ULongLong;
}

// A file's value as the server's column takes it; nothing when it cannot. SQLite keeps
// whatever a column was given: a blank text in a number column is kept as no value (both
// sum it as 0), a number in a text column as the text the program reads of it.
std::optional<QVariant> serverValue(const QVariant& v, Kind kind)
{
    // An empty QVariant in the result means NULL is written; std::nullopt means the value does not
    // fit, and copyTable then refuses the whole move.
    if (v.isNull()) return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    switch (kind) {
        case Kind::Integer: {
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return QVariant(v.toLongLong());
            double d = 0;
            bool ok = false;
            if (v.typeId() == QMetaType::Double) {
                d = v.toDouble();
                ok = true;
            } else if (text) {
                const QString s = v.toString().trimmed();
                if (s.isEmpty()) return QVariant();
                // Tried before the double so that long whole numbers keep all their digits:
                // 9007199254740993 would lose its last one as a double. "12.0" fails here, is read
                // below as 12.0 and is stored as 12.
                const qint64 whole = s.toLongLong(&ok);
                if (ok) return QVariant(whole);
                d = s.toDouble(&ok);
            }
            // Nothing is rounded to make it fit: 12.5 in an integer column is refused. The bound
            // stays under the largest qint64, about 9.22e18, so the cast cannot overflow. Bytes
            // arrive here with ok still false and are refused too.
            if (ok && std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18) return QVariant(qint64(d));
            return std::nullopt;
        }
        case Kind::Real: {
            if (isNumber(v)) return QVariant(v.toDouble());
            if (!text) return std::nullopt;
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return QVariant();
            bool ok = false;
            // Read with a point for decimals whatever the PC's locale: "12.5" is taken, while
            // "12,5" fails and refuses the move.
            const double d = s.toDouble(&ok);
            if (ok && std::isfinite(d)) return QVariant(d);
            return std::nullopt;
        }
        case Kind::Text:
            // Written with the fewest digits that read back as the same double: 12.5 becomes
            // "12.5" and 12.0 becomes "12".
            if (v.typeId() == QMetaType::Double)
                return QVariant(QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest));
            if (v.typeId() == QMetaType::QByteArray) return QVariant(QString::fromUtf8(v.toByteArray()));
            return QVariant(v.toString());
        case Kind::Bytes:
            if (v.typeId() == QMetaType::QByteArray) return v;
            return QVariant(v.toString().toUtf8());
    }
    return std::nullopt;
}

// A stored number in ten-thousandths, as both sides are summed.
qint64 tenThousandths(const QVariant& v) { return v.isNull() ? 0 : std::llround(v.toDouble() * 10000.0); }

// Puts back the point that tenThousandths took out: 125000 is written 12.5000. The sign is handled
// apart because -500 divided by 10000 is 0, which would lose the minus; it comes out as -0.0500.
QString figure(qint64 tenThousandths)
{
    const qint64 a = tenThousandths < 0 ? -tenThousandths : tenThousandths;
    return (tenThousandths < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 10000) + u'.' +
           QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
}

QStringList fileTables(QSqlDatabase file)
{
    QStringList out;
    // SQLite's own tables are left out, sqlite_sequence among them; copyTable sets the numbering
    // on the server from the copied keys instead. The escape makes the underscore a plain
    // character rather than a wildcard.
    QSqlQuery q = Db::exec(file, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT "
                                                "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (q.next()) out << Db::text(q, 0);
    return out;
}

// The columns the move writes of one table: the server's, each with the file's column
// it takes; a column only one side has refuses the move.
std::vector<Column> columnsOf(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table)
{
    QHash<QString, QString> inFile;  // by the server's name of it
    {
        QSqlQuery info = Db::exec(file, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)), {}, table);
        while (info.next()) inFile.insert(Db::text(info, 1).toLower(), Db::text(info, 1));
    }
    std::vector<Column> out;
    QSqlQuery q = onServer(pg,
                           QStringLiteral("SELECT column_name, data_type, is_generated FROM information_schema.columns "
                                          "WHERE table_schema = ? AND table_name = ? ORDER BY ordinal_position"),
                           {schema, table.toLower()}, table);
    const QString where = schema + u'.' + table;
    while (q.next()) {
        const QString name = Db::text(q, 0);
        const bool generated = Db::text(q, 2) == QLatin1String("ALWAYS");
        // Taking the name out of the hash crosses it off, so what remains after the loop are the
        // columns the server lacks.
        const QString fromFile = inFile.take(name);
        // The server works these out itself and accepts no value for them. The test comes after
        // the take, so the file's column of that name is not reported as missing on the server.
        if (generated) continue;
        // A server table may carry a rowid column that the file does not list; it is filled from
        // SQLite's own row number, which keeps the order of the rows. Any other server column
        // without a partner refuses the move.
        if (fromFile.isEmpty() && name != QLatin1String("rowid"))
            throw Refused{QStringLiteral("La columna %1 de %2 esta en el servidor y no en la carpeta: no se copio "
                                         "nada.")
                              .arg(name, where)};
        out.push_back({name, fromFile.isEmpty() ? QStringLiteral("rowid") : fromFile, kindOf(Db::text(q, 1))});
    }
    if (!inFile.isEmpty())
        throw Refused{QStringLiteral("La columna %1 de %2 esta en la carpeta y no en el servidor: no se copio nada.")
                          .arg(inFile.begin().value(), where)};
    return out;
}

// The file's rows of one table in place of the ones its creation wrote, in the order
// the file keeps them, with the table's own triggers off (the rows are the books as they
// are, not new entries), and its numbering moved past the copied keys.
void copyTable(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table,
               const std::vector<Column>& columns)
{
    const QString target = quoted(schema) + u'.' + quoted(table.toLower());
    // Off before the DELETE, which could fire triggers as well as the inserts. USER leaves the
    // server's internal triggers, such as those of foreign keys, working.
    onServer(pg, QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(target), {}, table);
    onServer(pg, QStringLiteral("DELETE FROM %1").arg(target), {}, table);
    QStringList names, marks, read;
    for (const Column& c : columns) {
        names << quoted(c.server);
        marks << QStringLiteral("?");
        read << (c.file == QLatin1String("rowid") ? c.file : quoted(c.file));
    }
    // Names, marks and read are built from the same columns in the same order, so position i means
    // the same column in the SELECT, in the INSERT and in columns.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(target, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    QSqlQuery insert(pg);
    if (!insert.prepare(sql)) throw DbError(QStringLiteral("migrar"), table, insert.lastError().text() + u' ' + sql);
    QSqlQuery rows = Db::exec(
        file, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(read.join(QStringLiteral(", ")), quoted(table)), {},
        table);
    while (rows.next()) {
        for (int i = 0; i < int(columns.size()); ++i) {
            const QVariant v = rows.value(i);
            const std::optional<QVariant> value = serverValue(v, columns[size_t(i)].kind);
            if (!value)
                throw Refused{QStringLiteral("La columna %1 de %2.%3 tiene el valor \"%4\", que el servidor no puede "
                                             "guardar en ella: no se copio nada.")
                                  .arg(columns[size_t(i)].file, schema, table, v.toString())};
            insert.bindValue(i, *value);
        }
        if (!insert.exec()) throw DbError(QStringLiteral("migrar"), table, insert.lastError().text() + u' ' + sql);
    }
    onServer(pg, QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(target), {}, table);
    QSqlQuery keys = onServer(pg,
                              QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                             "AND table_name = ? AND is_identity = 'YES'"),
                              {schema, table.toLower()}, table);
    // Gathered first because the setval statements below run on the same connection as the query
    // being read.
    QStringList identities;
    while (keys.next()) identities << Db::text(keys, 0);
    // If the highest copied key is 57, the next row the server numbers gets 58. HAVING gives no
    // row for an empty table, whose numbering is then left alone. pg_get_serial_sequence reads its
    // first argument as an SQL name, hence the quoted target, but takes the column name literally,
    // hence the bare key.
    for (const QString& key : identities)
        onServer(pg,
                 QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), max(%1)) FROM %2 HAVING max(%1) IS NOT NULL")
                     .arg(quoted(key), target),
                 {target, key}, table);
}

// Both sides of one table: its rows and the sums of its number columns with decimals.
TableCheck compare(QSqlDatabase file, QSqlDatabase pg, const QString& schema, const QString& table,
                   const std::vector<Column>& columns)
{
    TableCheck check;
    check.database = schema;
    check.table = table.toLower();
    const QString target = quoted(schema) + u'.' + quoted(table.toLower());
    check.rowsInFiles = Db::scalar(file, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)), {}, table).toLongLong();
    {
        QSqlQuery n = onServer(pg, QStringLiteral("SELECT count(*) FROM %1").arg(target), {}, table);
        n.next();
        check.rowsOnServer = n.value(0).toLongLong();
    }
    QStringList inFile, onServerSide;
    for (const Column& c : columns) {
        if (c.kind != Kind::Real) continue;
        // Grows together with the two lists of names below, so result column i in both queries
        // belongs to sums[i].
        check.sums.push_back({c.server, 0, 0});
        inFile << quoted(c.file);
        onServerSide << quoted(c.server);
    }
    // Without a Real column the row counts are the whole comparison, and the SELECTs below would
    // have no columns to name.
    if (check.sums.empty()) return check;
    // Added up here in whole ten-thousandths instead of by each database: sums of doubles can
    // differ in their last digits with the order of the rows, while 0.1 and 0.2 become 1000 and
    // 2000 and give 3000 in any order. NULL counts as 0, so a blank text stored as NULL does not
    // make the sides differ.
    QSqlQuery a = Db::exec(file, QStringLiteral("SELECT %1 FROM %2").arg(inFile.join(u','), quoted(table)), {}, table);
    while (a.next())
        for (int i = 0; i < int(check.sums.size()); ++i) check.sums[size_t(i)].inFiles += tenThousandths(a.value(i));
    QSqlQuery b = onServer(pg, QStringLiteral("SELECT %1 FROM %2").arg(onServerSide.join(u','), target), {}, table);
    while (b.next())
        for (int i = 0; i < int(check.sums.size()); ++i) check.sums[size_t(i)].onServer += tenThousandths(b.value(i));
    return check;
}

void move(const Db::Server& to, Result& r)
{
    // In the order of databaseNames(), so that index d finds both a file and its name further
    // down.
    std::vector<QSqlDatabase> files;
    for (const QString& name : Db::databaseNames()) files.push_back(Db::get(name));
    // Each file's write lock, held to the end and let go without writing: what is copied
    // and what is compared are the same books, and no PC saves into the files meanwhile.
    std::vector<std::unique_ptr<Transaction>> held;
    for (QSqlDatabase& file : files) held.push_back(std::make_unique<Transaction>(file));
    QSqlDatabase pg = Db::detail::openServer(to, kConnection, to.database, {});
    // createSchemas asks this again and throws; asking here first gives the user a plain answer
    // before a transaction is begun on the server.
    const QString why = Db::detail::whyNotEmpty(pg);
    if (!why.isEmpty()) {
        r.ok = false;
        r.messages << QStringLiteral("No se copio nada: %1. La migracion solo copia a una base de datos vacia.").arg(why);
        return;
    }
    // Declared after held and therefore destroyed before it: the files stay locked until the
    // server's side has been committed or abandoned.
    Transaction tx(pg);
    Db::detail::createSchemas(pg);
    std::vector<std::vector<Column>> columns;
    // Filled in step with columns: tables[t] is the table that columns[t] describes.
    std::vector<std::pair<size_t, QString>> tables;  // the database's index and the table
    for (size_t d = 0; d < files.size(); ++d) {
        const QString schema = Db::databaseNames()[qsizetype(d)].toLower();
        QStringList onServerTables;
        {
            QSqlQuery q = onServer(pg,
                                   QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema "
                                                  "= ? AND table_type = 'BASE TABLE'"),
                                   {schema}, schema);
            while (q.next()) onServerTables << Db::text(q, 0);
        }
        for (const QString& table : fileTables(files[d])) {
            // Checks and crosses off in one step; the names left after the loop are tables that
            // only the server has.
            if (!onServerTables.removeOne(table.toLower()))
                throw Refused{QStringLiteral("La tabla %1.%2 de la carpeta no esta en el servidor: no se copio nada.")
                                  .arg(schema, table)};
            columns.push_back(columnsOf(files[d], pg, schema, table));
            tables.emplace_back(d, table);
            copyTable(files[d], pg, schema, table, columns.back());
        }
        if (!onServerTables.isEmpty())
            throw Refused{QStringLiteral("La tabla %1.%2 del servidor no esta en la carpeta: no se copio nada.")
                              .arg(schema, onServerTables.first())};
    }
    bool equal = true;
    for (size_t t = 0; t < tables.size(); ++t) {
        const size_t d = tables[t].first;
        // Comparing goes on after a difference, so the report covers each table and not just the
        // first that failed. The rows are read inside the transaction that wrote them, before
        // anything is committed.
        r.tables.push_back(compare(files[d], pg, Db::databaseNames()[qsizetype(d)].toLower(), tables[t].second, columns[t]));
        equal = equal && r.tables.back().equal();
    }
    if (!equal) {
        r.ok = false;
        return;
    }
    tx.commit();
    // Set after the commit, so a commit that throws leaves it false and run does not point the
    // installation at the server.
    r.kept = true;
}

}  // namespace

// Exact comparison is right here because the sums are whole ten-thousandths, not doubles.
bool TableCheck::equal() const
{
    if (rowsInFiles != rowsOnServer) return false;
    for (const ColumnSum& s : sums)
        if (s.inFiles != s.onServer) return false;
    return true;
}

QString TableCheck::line() const
{
    QString out = QStringLiteral("%1.%2: filas %3 en la carpeta y %4 en el servidor")
                      .arg(database, table)
                      .arg(rowsInFiles)
                      .arg(rowsOnServer);
    for (const ColumnSum& s : sums)
        out += QStringLiteral(", suma de %1 %2 y %3").arg(s.column, figure(s.inFiles), figure(s.onServer));
    return out + (equal() ? QStringLiteral(": igual") : QStringLiteral(": DISTINTO"));
}

// Empty when the move stopped before comparing a table; the reason is then in the result's
// messages, which are not repeated here.
QStringList Result::lines() const
{
    QStringList out;
    for (const TableCheck& t : tables) out << t.line();
    if (kept) {
        out << QStringLiteral("Migracion completa: las %1 tablas de la carpeta estan iguales en el servidor.")
                   .arg(tables.size());
    } else if (!tables.empty()) {
        qsizetype different = 0;
        for (const TableCheck& t : tables) different += t.equal() ? 0 : 1;
        out << QStringLiteral("%1 de las %2 tablas no quedaron iguales: se deshizo toda la copia y el servidor quedo "
                              "como estaba.")
                   .arg(different)
                   .arg(tables.size());
    }
    return out;
}

Result run(const QString& folder, const Db::Server& to)
{
    Result r;
    Installation::Settings settings = Installation::loadSettings(folder);
    if (!settings.servidor.trimmed().isEmpty()) {
        r.ok = false;
        r.messages << QStringLiteral("La instalacion de %1 ya tiene sus bases de datos en el servidor %2: no hay "
                                     "archivos que copiar.")
                          .arg(folder, settings.servidor);
        return r;
    }
    // param.txt is what marks a folder as an installation. The check comes before Db is pointed at
    // the folder and its databases are opened.
    if (!QFileInfo::exists(folder + QStringLiteral("/param.txt"))) {
        r.ok = false;
        r.messages << QStringLiteral("La carpeta %1 no tiene una instalacion: no se copio nada.").arg(folder);
        return r;
    }
    // The folder and the server are settings shared by everything that uses Db, so they are
    // remembered here and put back after the move. Clearing the server makes Db::get in move open
    // the folder's files.
    const QString previousFolder = Db::dataFolder();
    const Db::Server previousServer = Db::server();
    Db::setServer({});
    Db::setDataFolder(folder);
    try {
        move(to, r);
    } catch (const Refused& refused) {
        r.ok = false;
        r.messages << refused.message;
    } catch (const DbError& e) {
        r.ok = false;
        ErrorLog::write(QString::fromUtf8(e.what()));
        // The log gets the full error; the user sees the first line of its detail.
        const QString words = e.detail.section(u'\n', 0, 0);
        // Asked before the step, so that a failed connection to the server is not told as a file
        // of the folder that could not be opened.
        if (e.table == kConnection)
            r.messages << QStringLiteral("%1. No se copio nada.").arg(words);
        else if (e.step == QLatin1String("abrir"))
            r.messages << QStringLiteral("No se pudo abrir la base de datos %1 de %2 (%3): no se copio nada.")
                              .arg(e.table, folder, words);
        else
            r.messages << QStringLiteral("No se pudo copiar %1 al servidor %2 (%3): no se copio nada.")
                              .arg(e.table, to.text(), words);
    }
    // By now move has returned or thrown and its queries, transactions and connection handle are
    // gone, which Qt needs before a connection is removed.
    Db::close(kConnection);
    Db::setServer(previousServer);
    Db::setDataFolder(previousFolder);
    if (!r.kept) return r;
    // From here on the installation works on the server, and a second run for this folder stops at
    // the first check above.
    settings.servidor = to.text();
    if (!Installation::saveSettings(folder, settings)) {
        // kept stays true: the copy is already committed and is not undone. Running the move again
        // would be refused because the server is no longer empty, so the user is told which line
        // to add by hand.
        r.ok = false;
        r.messages << QStringLiteral("La copia quedo en el servidor, pero no se pudo escribir instalacion.ini: "
                                     "agregue la linea servidor=%1.")
                          .arg(to.text());
    }
    return r;
}

}  // namespace ServerMove

/*
 * Keeps an editable copy of one SQLite table's rows in memory and writes it back a row at a time.
 * load() reads the table's columns and then its rows, and cell edits collect in a row's `changed`
 * set, which is what makes that row pending. Submitting a row sends just those columns, either
 * through the source's writer or by a statement in a transaction, and then reads stored values
 * back. Rows are addressed in the database by rowid, never by their place in the listing. In a
 * paged listing the last rowid read marks where the next page begins and how far a reread reaches.
 */
#include "shell/grid_editor_model.h"

#include "data/db.h"
#include "data/installation.h"
#include "forms/headings.h"
#include "values/values.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace {
// Identifiers come from the program (table and column names), never from user text;
// they are quoted all the same, as some names hold blanks or dots.
QString quoted(const QString& name)
{
    QString n = name;
    // A double quote inside the name is doubled, so a"b becomes "a""b" and the identifier does not
    // end early.
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

// The column's type family, as SQLite derives it from the declared type.
QString affinityOf(const QString& declared)
{
    const QString t = declared.toUpper();
    // The order of the tests matters: INT is looked for first, as SQLite does, so a type holding
    // both INT and CHAR counts as INTEGER.
    if (t.contains(QLatin1String("INT"))) return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    // A column declared without a type, or as BLOB, is handled as text, so bindable() accepts what
    // is typed there without a number check.
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return QStringLiteral("TEXT");
    // Whatever remains, DECIMAL(10,2) or DATE for instance, is handled as a number, and bindable()
    // then refuses typed text that does not parse as one.
    return QStringLiteral("REAL");
}

const QChar kPendingMark(0x270E);  // pencil: the row has changes not written yet

// What a cell's editor starts from: the value as stored, a real one as its text, since the
// view's editor for a real number is a spin box of two decimals that would give back
// 1.125 as 1.13, or a day count's time of day cut short.
QVariant editValue(const QVariant& v)
{
    return v.typeId() == QMetaType::Double ? QVariant(GridCells::text(v, GridCells::Kind::Plain)) : v;
}
}  // namespace

GridEditorModel::GridEditorModel(QObject* parent) : QAbstractTableModel(parent) {}

// Only stores the description. The columns and rows held still belong to the previous source until
// load() runs, so call load() straight after it.
void GridEditorModel::setSource(const Source& source) { source_ = source; }

QString GridEditorModel::selectList() const
{
    // The names follow the order of `columns_`. The readers rely on this, since they match result
    // fields to columns by position alone.
    QStringList names;
    for (const Column& c : columns_) names << quoted(c.name);
    return names.join(QStringLiteral(", "));
}

void GridEditorModel::readColumns()
{
    columns_.clear();
    QSqlDatabase db = Db::get(source_.database);
    QSqlQuery q = Db::exec(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(source_.table)), {}, source_.table);
    std::vector<Column> all;
    std::vector<bool> technicalKey;
    std::vector<bool> integerKey;
    int keyColumns = 0;
    while (q.next()) {
        Column c;
        c.name = Db::text(q, 1);
        c.affinity = affinityOf(Db::text(q, 2));
        c.kind = GridCells::kindOf(c.name, source_.table);
        c.notNull = q.value(3).toInt() != 0;
        c.hasDefault = !q.value(4).isNull();
        // This field gives the column's position within the primary key, counted from 1, and 0 for
        // a column outside it; a composite key therefore has several columns above 0.
        const bool key = q.value(5).toInt() > 0;
        keyColumns += key ? 1 : 0;
        all.push_back(c);
        // `rid` counts as technical only when it is part of the primary key; an ordinary column of
        // that name stays in the listing.
        technicalKey.push_back(c.name.compare(QLatin1String("rid"), Qt::CaseInsensitive) == 0 && key);
        // The declared type must be exactly INTEGER: a key declared INT has integer affinity too,
        // but SQLite does not make it an alias of the rowid.
        integerKey.push_back(
            key && Db::text(q, 2).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
    }
    // A lone INTEGER PRIMARY KEY is the rowid itself: changing it moves the row.
    for (size_t i = 0; i < all.size(); ++i) all[i].rowidAlias = keyColumns == 1 && integerKey[i];
    if (all.empty()) throw DbError(QStringLiteral("abrir"), source_.table, QStringLiteral("la tabla no existe"));
    if (source_.columns.isEmpty()) {
        for (size_t i = 0; i < all.size(); ++i)
            if (!technicalKey[i]) columns_.push_back(all[i]);
        return;
    }
    // An explicit list sets both the choice and the order of the columns, and may name the
    // technical key. A name the table lacks stops the load, so a listing never opens with a column
    // missing.
    for (const QString& wanted : source_.columns) {
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const Column& c) { return c.name.compare(wanted, Qt::CaseInsensitive) == 0; });
        if (it == all.end())
            throw DbError(QStringLiteral("abrir"), source_.table, QStringLiteral("no existe la columna ") + wanted);
        columns_.push_back(*it);
    }
}

// Builds the statement shared by the first read, the later pages and the reread. The rowid is
// field 0, so column c of the listing is field c + 1. The caller appends ORDER BY and LIMIT, with
// their values after those already in `params`.
QString GridEditorModel::selectStored(const QString& pageCondition, QVariantList& params) const
{
    QString sql = QStringLiteral("SELECT rowid, %1 FROM %2").arg(selectList(), quoted(source_.table));
    QStringList conditions;
    params = source_.whereParams;
    // The parentheses keep an OR in the source's condition from swallowing the page condition
    // joined to it by AND.
    if (!source_.where.isEmpty()) conditions << u'(' + source_.where + u')';
    if (paged()) {
        // The page condition's value is appended after the source's own, because the "?" marks are
        // bound in the order they appear in the text.
        conditions << pageCondition;
        params << readUpTo_;
    }
    if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql;
}

std::vector<GridEditorModel::Row> GridEditorModel::readStored()
{
    QVariantList params;
    QString sql = selectStored(QStringLiteral("rowid > ?"), params);
    // Pages have to come in rowid order: the next one starts after the last rowid read, and under
    // another order that mark would skip or repeat rows.
    sql += QStringLiteral(" ORDER BY ") +
           (source_.orderBy.isEmpty() || paged() ? QStringLiteral("rowid") : source_.orderBy);
    if (paged()) {
        sql += QStringLiteral(" LIMIT ?");
        params << source_.pageSize;
    }
    QSqlQuery q = Db::exec(Db::get(source_.database), sql, params, source_.table);
    std::vector<Row> read;
    while (q.next()) {
        Row r;
        r.rowid = q.value(0).toLongLong();
        for (int c = 0; c < int(columns_.size()); ++c) r.values << q.value(c + 1);
        read.push_back(std::move(r));
    }
    if (paged()) {
        // A full page only means more rows may follow. With pages of 50 and a table of 100 rows,
        // the second page is full too, and it takes a third, empty read to clear `more_`.
        more_ = int(read.size()) == source_.pageSize;
        // An empty page leaves the mark where it was, so a later reread still covers the rows
        // already read.
        if (!read.empty()) readUpTo_ = read.back().rowid;
    }
    return read;
}

void GridEditorModel::load()
{
    // The reset brackets the whole read because both columns and rows are replaced. The error path
    // closes it as well before rethrowing, since a view left inside an open reset could not
    // recover.
    beginResetModel();
    rows_.clear();
    // Back to zero before reading, or a second load() of a paged listing would start after the
    // rows read by the first.
    readUpTo_ = 0;
    more_ = false;
    try {
        // Columns first: the row query is built from `columns_`, and each row's values are laid
        // out by it.
        readColumns();
        rows_ = readStored();
    } catch (const DbError&) {
        rows_.clear();
        columns_.clear();
        more_ = false;
        endResetModel();
        throw;
    }
    endResetModel();
}

bool GridEditorModel::canFetchMore(const QModelIndex& parent) const
{
    // A row being typed stays where the user types it until it is written.
    const bool typing = std::any_of(rows_.begin(), rows_.end(), [](const Row& r) { return r.isNew; });
    return !parent.isValid() && paged() && more_ && !typing;
}

void GridEditorModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    // The rows added here since the listing opened stay after the rows read by pages.
    const auto tail = std::find_if(rows_.begin(), rows_.end(),
                                   [&](const Row& r) { return r.isNew || r.rowid > readUpTo_; });
    // The insertion point is found before readStored() moves `readUpTo_` on. With rowids 1 to 100
    // read and row 350 added here, the tail starts at position 100 and the page 101 to 200 goes in
    // before it.
    const int at = int(tail - rows_.begin());
    QSet<qint64> shown;
    for (auto it = tail; it != rows_.end(); ++it)
        if (!it->isNew) shown.insert(it->rowid);
    std::vector<Row> page;
    try {
        page = readStored();
    } catch (const DbError&) {
        more_ = false;  // the rows read so far stay; the next opening tries again
        return;
    }
    // A row added here turns up again once the pages reach its rowid. In the example above, row
    // 350 is dropped from the page that contains it, so it is not listed twice.
    std::erase_if(page, [&](const Row& r) { return shown.contains(r.rowid); });
    if (page.empty()) return;
    beginInsertRows(QModelIndex(), at, at + int(page.size()) - 1);
    rows_.insert(rows_.begin() + at, std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
    endInsertRows();
}

int GridEditorModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    // The extra row is the empty one for new records. It has no entry in `rows_`, so code that
    // receives a view's row number must check it against rows_.size() before indexing. After a
    // failed load there are no columns, and the extra row goes too.
    return int(rows_.size()) + (source_.canAdd && !columns_.empty() ? 1 : 0);
}

int GridEditorModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return int(columns_.size());
}

QStringList GridEditorModel::columnNames() const
{
    QStringList names;
    for (const Column& c : columns_) names << c.name;
    return names;
}

QVariant GridEditorModel::rawValue(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 0 || column >= int(columns_.size())) return {};
    return rows_[size_t(row)].values[column];
}

QVariant GridEditorModel::rawValue(int row, const QString& column) const
{
    // The name must match in letter case here; an unknown one gives -1, which the other overload
    // answers with an empty value.
    return rawValue(row, int(columnNames().indexOf(column)));
}

std::optional<qint64> GridEditorModel::rowidOf(int row) const
{
    // A row not written yet still holds rowid 0, which must not be taken for a stored key.
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].isNew) return std::nullopt;
    return rows_[size_t(row)].rowid;
}

QVariant GridEditorModel::data(const QModelIndex& index, int role) const
{
    // The trailing new-record row passes as a valid index but has no values, so it ends here with
    // an empty answer.
    if (!index.isValid() || index.row() >= int(rows_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const QVariant v = rows_[size_t(index.row())].values[index.column()];
    if (!source_.passwordColumn.isEmpty() &&
        columns_[size_t(index.column())].name.compare(source_.passwordColumn, Qt::CaseInsensitive) == 0) {
        // The stored text is a hash: never shown, and a new password is typed afresh.
        if (role == Qt::EditRole) return QString();
        return v.toString().isEmpty() ? QString() : mask();
    }
    return role == Qt::DisplayRole ? QVariant(GridCells::text(v, columns_[size_t(index.column())].kind)) : editValue(v);
}

QVariant GridEditorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= int(columns_.size())) return {};
        return headingOf(section);
    }
    if (isNewRecordRow(section)) return QStringLiteral("*");
    if (isPending(section)) return QString(kPendingMark);
    return QString();
}

QString GridEditorModel::headingOf(int column) const
{
    // Column names compare as the database compares them: letter case ignored.
    return ::shownHeadingOf(source_.titles, columns_[size_t(column)].name);
}

Qt::ItemFlags GridEditorModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const bool newRecord =
        isNewRecordRow(index.row()) || (index.row() < int(rows_.size()) && rows_[size_t(index.row())].isNew);
    // A row still being added follows `canAdd`, not `canChange`; a listing that allows adding but
    // not changing must let the user fill in the remaining cells until the row is written.
    const bool editable = newRecord ? source_.canAdd : source_.canChange;
    if (editable && !source_.readOnly.contains(columns_[size_t(index.column())].name, Qt::CaseInsensitive))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridEditorModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int c = index.column();
    const QString text = value.toString();
    const bool password = !source_.passwordColumn.isEmpty() &&
                          columns_[size_t(c)].name.compare(source_.passwordColumn, Qt::CaseInsensitive) == 0;
    // The password editor starts empty: leaving it empty keeps the stored password.
    if (password && text.isEmpty()) return true;

    int r = index.row();
    if (isNewRecordRow(r)) {
        // Leaving the trailing row's editor empty must not create a record, so nothing is inserted
        // yet.
        if (text.isEmpty()) return true;
        const int n = int(rows_.size());
        // The row being typed takes over the place of the trailing row, and what the view gains is
        // a fresh trailing row below it. With 3 records, the typed row stays at 3 and the inserted
        // one is 4.
        beginInsertRows(QModelIndex(), n + 1, n + 1);
        Row fresh;
        fresh.isNew = true;
        // One null per column, since the rest of the class indexes `values` by column without
        // checking its size.
        for (size_t i = 0; i < columns_.size(); ++i) fresh.values << QVariant();
        rows_.push_back(std::move(fresh));
        endInsertRows();
        r = n;
    }
    Row& row = rows_[size_t(r)];
    if (password) {
        // Only the salted hash is ever kept, also before the row is written. The same
        // password typed again keeps its hash, so the automatic login, which knows the
        // installation's default hash only, still recognises an unchanged password.
        row.values[c] = Installation::rehashPassword(text, row.values[c].toString());
    } else {
        // Closing an editor without altering the text must not make the row pending. Once the
        // column has changed the comparison is skipped, so typing the first value again still
        // stores it and the column stays marked.
        if (!row.changed.contains(c) && editValue(row.values[c]).toString() == text) return true;
        row.values[c] = text;
    }
    row.changed.insert(c);
    Q_EMIT dataChanged(this->index(r, 0), this->index(r, columnCount() - 1));
    // The header below is refreshed as well: when the trailing row becomes a record, its "*" turns
    // into the pencil and the next row takes the "*". The minimum keeps the range inside the
    // listing when there is no trailing row.
    Q_EMIT headerDataChanged(Qt::Vertical, r, std::min(r + 1, rowCount() - 1));
    return true;
}

bool GridEditorModel::isPending(int row) const
{
    if (row < 0 || row >= int(rows_.size())) return false;
    return rows_[size_t(row)].isNew || !rows_[size_t(row)].changed.isEmpty();
}

int GridEditorModel::pendingRow() const
{
    for (int r = 0; r < int(rows_.size()); ++r)
        if (isPending(r)) return r;
    return -1;
}

Outcome GridEditorModel::bindable(int column, const QVariant& typed, QVariant& out) const
{
    const Column& col = columns_[size_t(column)];
    const bool password =
        !source_.passwordColumn.isEmpty() && col.name.compare(source_.passwordColumn, Qt::CaseInsensitive) == 0;
    // An emptied cell is bound as NULL, not as an empty text, whatever the column's type. Whether
    // NULL is allowed is decided later by complete().
    if (typed.isNull() || (typed.typeId() == QMetaType::QString && typed.toString().isEmpty())) {
        out = QVariant();
        return Outcome::done();
    }
    // A password is already a hash by this point, and a value that is not text did not come from
    // typing in setData(), so neither is parsed.
    if (password || typed.typeId() != QMetaType::QString) {
        out = typed;
        return Outcome::done();
    }
    const QString text = typed.toString();
    if (col.affinity == QLatin1String("TEXT")) {
        out = text;
        return Outcome::done();
    }
    const auto refused = [&](const QString& why) {
        return Outcome::refused(
            QStringLiteral("El valor \"%1\" no es valido en la columna %2: %3").arg(text, headingOf(column), why));
    };
    // A text never lands in a number column: it is refused with the column named.
    // "inf" and "nan" read as numbers but would be stored as 0 or nothing.
    bool parsed = false;
    const double number = text.trimmed().toDouble(&parsed);
    if (!isNumeric(text) || !parsed || !std::isfinite(number)) return refused(QStringLiteral("debe ser un numero"));
    if (col.affinity == QLatin1String("INTEGER")) {
        // Beyond the stored range the conversion would keep a different number.
        constexpr double kLimit = 9007199254740992.0;  // 2^53: every whole number up to it is exact
        // Fractions are refused instead of rounded: 12.5 differs from its floor, 12, and stops
        // here, while 12.0 equals it and is bound as the integer 12.
        if (number != std::floor(number)) return refused(QStringLiteral("debe ser un numero entero"));
        if (std::fabs(number) > kLimit) return refused(QStringLiteral("es demasiado grande"));
        out = qlonglong(number);
        return Outcome::done();
    }
    out = number;
    return Outcome::done();
}

Outcome GridEditorModel::complete(const Row& row) const
{
    const auto empty = [](const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); };
    for (size_t c = 0; c < columns_.size(); ++c) {
        const Column& col = columns_[c];
        // For a stored row just the changed columns are checked, so an old value that breaks a
        // rule does not block an edit elsewhere in the row. A new row is checked in full.
        const bool touched = row.isNew || row.changed.contains(int(c));
        if (!touched || !empty(row.values[int(c)])) continue;
        // A new row gets its integer key from the table; an existing one keeps needing it.
        const bool required = col.rowidAlias ? !row.isNew : (col.notNull && !col.hasDefault);
        if (required) return Outcome::refused(QStringLiteral("Falta el valor de la columna %1").arg(headingOf(int(c))));
    }
    for (const Source::Range& range : source_.ranges) {
        const int c = int(columnNames().indexOf(range.column));
        if (c < 0 || !(row.isNew || row.changed.contains(c))) continue;
        const QVariant& v = row.values[c];
        // A column with a range may not be left empty, even where the table itself would accept
        // NULL.
        if (empty(v))
            return Outcome::refused(
                QStringLiteral("Falta el valor de la columna %1: %2").arg(headingOf(c), range.meaning));
        bool whole = false;
        const qlonglong n = v.toLongLong(&whole);
        // Both ends belong to the range: for 1 to 5, a 5 passes and a 6 is refused with the
        // range's meaning.
        if (whole && n >= range.min && n <= range.max) continue;
        return Outcome::refused(QStringLiteral("El valor \"%1\" no es valido en la columna %2: %3")
                                    .arg(v.toString(), headingOf(c), range.meaning));
    }
    for (const Source::Check& check : source_.checks) {
        const int c = int(columnNames().indexOf(check.column));
        if (c < 0 || !(row.isNew || row.changed.contains(c))) continue;
        const QString why = check.refusal(row.values[c].toString());
        if (!why.isEmpty()) return Outcome::refused(why);
    }
    return Outcome::done();
}

bool GridEditorModel::readRow(Row& row)
{
    // Reads without the source's condition, so a row whose edit takes it out of the listing's
    // selection is still found by its rowid. Here the statement has no rowid field, and field c is
    // column c.
    QSqlQuery q = Db::exec(Db::get(source_.database),
                           QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), quoted(source_.table)),
                           {row.rowid}, source_.table);
    // False means the row is no longer in the table; its values are left untouched.
    if (!q.next()) return false;
    for (int c = 0; c < int(columns_.size()); ++c) row.values[c] = q.value(c);
    return true;
}

Outcome GridEditorModel::submitThroughWriter(int r)
{
    Row& row = rows_[size_t(r)];
    QList<int> cols = row.changed.values();
    // A set has no fixed order; sorting gives the writer the columns in listing order, with names
    // and texts matching by position.
    std::sort(cols.begin(), cols.end());
    QStringList names;
    QStringList texts;
    for (int c : cols) {
        names << columns_[size_t(c)].name;
        // The texts go out as typed, without passing through bindable() or complete(). A password
        // column is the exception: setData() has already replaced its text with the hash.
        texts << row.values[c].toString();
    }
    qint64 id = row.rowid;
    const Outcome written = row.isNew ? source_.writer.add(names, texts, id) : source_.writer.change(row.rowid, names, texts);
    // On refusal the row is left as it was, changes included, so the user can correct it and
    // submit again.
    if (!written) return written;
    row.rowid = id;
    row.isNew = false;
    // The marks must be cleared before the reread, which skips pending rows and would otherwise
    // leave this one showing the typed texts.
    row.changed.clear();
    rereadStored();
    return written;
}

void GridEditorModel::rereadStored()
{
    try {
        // Paged, only the rows read so far: the next pages are read as they are when shown.
        QVariantList params;
        const QString sql = selectStored(QStringLiteral("rowid <= ?"), params);
        QSqlQuery q = Db::exec(Db::get(source_.database), sql, params, source_.table);
        QHash<qint64, QVariantList> stored;
        while (q.next()) {
            QVariantList values;
            for (int c = 0; c < int(columns_.size()); ++c) values << q.value(c + 1);
            stored.insert(q.value(0).toLongLong(), values);
        }
        for (Row& row : rows_) {
            // Rows with unwritten edits are passed over, so writing or deleting one row does not
            // wipe what was typed in another.
            if (row.isNew || !row.changed.isEmpty()) continue;
            if (auto it = stored.constFind(row.rowid); it != stored.constEnd())
                row.values = *it;
            else if (paged() && row.rowid > readUpTo_)
                readRow(row);  // a row added here, after the pages read
        }
    } catch (const DbError&) {
        // The write stands; the rows keep showing what they showed.
    }
    if (!rows_.empty()) Q_EMIT dataChanged(index(0, 0), index(int(rows_.size()) - 1, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

Outcome GridEditorModel::submitRow(int r)
{
    if (!isPending(r)) return Outcome::done();
    Row& row = rows_[size_t(r)];
    // A new row without any value would give an INSERT with no columns, so it is dropped and
    // counts as done.
    if (row.isNew && row.changed.isEmpty()) {
        revertRow(r);
        return Outcome::done();
    }
    // The choice is made separately for adding and changing: a source may supply one of the two
    // functions and leave the other to the plain statements below.
    if (row.isNew ? bool(source_.writer.add) : bool(source_.writer.change)) return submitThroughWriter(r);
    QList<int> cols = row.changed.values();
    std::sort(cols.begin(), cols.end());
    QStringList names;
    QVariantList params;
    for (int c : cols) {
        QVariant v;
        if (const Outcome fits = bindable(c, row.values[c], v); !fits) return fits;
        names << quoted(columns_[size_t(c)].name);
        params << v;
    }
    // The checks see the values as they will be stored.
    Row typed = row;
    // Works on a copy so the row keeps the typed texts if a check refuses it. A text of 007
    // accepted in an INTEGER column reaches the checks as 7.
    for (int i = 0; i < cols.size(); ++i) typed.values[cols[i]] = params[i];
    if (const Outcome whole = complete(typed); !whole) return whole;
    try {
        QSqlDatabase db = Db::get(source_.database);
        Transaction tx(db);
        if (row.isNew) {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            QSqlQuery q = Db::exec(
                db,
                QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid")
                    .arg(quoted(source_.table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params, source_.table);
            // The new row's own rowid, whatever numbering gave its key (or none did).
            const qint64 id = q.next() ? q.value(0).toLongLong() : 0;
            // The statement has to be finished before the commit: SQLite does not commit while a
            // writing statement is still in progress.
            q.finish();
            tx.commit();
            // The row in memory changes only after the commit, so an error before that point
            // leaves it new and pending.
            row.rowid = id;
        } else {
            QStringList sets;
            for (const QString& n : names) sets << n + QStringLiteral(" = ?");
            params << row.rowid;
            // The rowid after the change: the row's integer key may have been the one changed.
            QSqlQuery q = Db::exec(db,
                                   QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? RETURNING rowid")
                                       .arg(quoted(source_.table), sets.join(QStringLiteral(", "))),
                                   params, source_.table);
            // No row returned means no stored row had this rowid any more. The typed changes stay
            // in the listing.
            if (!q.next())
                return Outcome::refused(
                    QStringLiteral("La fila ya no esta en la tabla %1: puede haberla eliminado otro usuario")
                        .arg(source_.table));
            const qint64 id = q.value(0).toLongLong();
            q.finish();
            tx.commit();
            // If the edit turned integer key 7 into 9, the update looked for 7 but the row now
            // lives at 9. Keeping 7 would make the reading below, and the next edit, miss it.
            row.rowid = id;
        }
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("la fila de la tabla %1").arg(source_.table));
    }
    row.isNew = false;
    row.changed.clear();
    try {
        readRow(row);  // shows the stored values: defaults, numbers as stored
    } catch (const DbError&) {
        // The write stands; the row keeps showing what was typed.
    }
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, r, r);
    return Outcome::done();
}

Outcome GridEditorModel::submitAll()
{
    // Each row is written on its own, so when one is refused the rows before it stay written and
    // the ones after it stay pending.
    for (int r = 0; r < int(rows_.size()); ++r)
        if (isPending(r))
            if (Outcome written = submitRow(r); !written) return written;
    return Outcome::done();
}

void GridEditorModel::revertRow(int r)
{
    if (r < 0 || r >= int(rows_.size())) return;
    Row& row = rows_[size_t(r)];
    // A new row has nothing stored to go back to, so it leaves the listing; a stored one drops its
    // marks and is read again from the table.
    if (row.isNew) {
        beginRemoveRows(QModelIndex(), r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
        return;
    }
    if (row.changed.isEmpty()) return;
    row.changed.clear();
    try {
        readRow(row);
    } catch (const DbError&) {
    }
    Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, r, r);
}

Outcome GridEditorModel::removeRecord(int r)
{
    if (r < 0 || r >= int(rows_.size())) return Outcome::done();
    // A row not written yet exists only in the listing, so it is discarded without consulting
    // `canDelete` or touching the database.
    if (rows_[size_t(r)].isNew) {
        revertRow(r);
        return Outcome::done();
    }
    if (!source_.canDelete) return Outcome::refused(QStringLiteral("En esta tabla no se pueden eliminar filas"));
    if (source_.writer.remove) {
        const Outcome removed = source_.writer.remove(rows_[size_t(r)].rowid);
        if (!removed) return removed;
        beginRemoveRows(QModelIndex(), r, r);
        rows_.erase(rows_.begin() + r);
        endRemoveRows();
        // The writer's rules may have altered other rows too, so the remaining ones are read
        // again. The plain DELETE below does without this step.
        rereadStored();
        return removed;
    }
    try {
        QSqlDatabase db = Db::get(source_.database);
        Transaction tx(db);
        QSqlQuery q = Db::exec(db, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(source_.table)),
                               {rows_[size_t(r)].rowid}, source_.table);
        // A DELETE that matches nothing is not an error for the database, so the count is what
        // tells that the row had already gone. The listing keeps it in that case.
        if (q.numRowsAffected() < 1)
            return Outcome::refused(
                QStringLiteral("No se elimino la fila: ya no esta en la tabla %1").arg(source_.table));
        tx.commit();
    } catch (const DbError& e) {
        return Outcome{}.failSave(e, QStringLiteral("la eliminacion de la fila de la tabla %1").arg(source_.table));
    }
    // The row leaves the listing only after the commit, so a failed deletion never hides a record
    // that is still stored.
    beginRemoveRows(QModelIndex(), r, r);
    rows_.erase(rows_.begin() + r);
    endRemoveRows();
    return Outcome::done();
}

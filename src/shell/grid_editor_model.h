#pragma once
// An editable listing of one table: the rows a fixed statement selects, edited cell
// by cell and written one row at a time (when the user leaves the row), with a
// trailing empty row for new records. Free of widgets so tests drive it directly.
#include "base/outcome.h"
#include "forms/grid_cells.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

class GridEditorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the listing shows: always written by the program, never from user text.
    struct Source {
        QString database;  // "daz", "red1"...
        QString table;
        QStringList columns;       // empty: every column of the table but its technical key `rid`
        QString where;             // fixed condition, empty for every row
        QVariantList whereParams;  // values bound to the "?" of `where`
        QString orderBy;           // empty: stored order
        QStringList readOnly;      // columns shown but not editable
        QString passwordColumn;    // read masked, stored as a salted hash
        QStringList hidden;        // columns read and kept as stored, never shown in the grid
        // Whole-number columns whose value must lie in a range; `meaning` says
        // which values are meant ("el nivel de usuario va del 1 al 5").
        struct Range {
            QString column = {};
            qint64 min = 0;
            qint64 max = 0;
            QString meaning = {};
        };
        std::vector<Range> ranges;
        // Columns whose typed value a rule of their own may refuse: `refusal` says
        // why, or answers nothing to accept it.
        struct Check {
            QString column = {};
            std::function<QString(const QString& typed)> refusal = {};
        };
        std::vector<Check> checks;
        bool canAdd = true;
        bool canDelete = true;
        bool canChange = true;
        // Header titles of columns whose names say nothing to a user; the others
        // are headed by their names.
        std::vector<std::pair<QString, QString>> titles = {};
        // A table whose rows a module of its own keeps (its rules reach other rows too)
        // is written through it instead of by plain statements: a stored row changed (its
        // rowid, the changed columns and the texts as typed), a row added (it answers the
        // new rowid) and a row deleted. The module checks what was typed and writes in one
        // transaction; after it wrote, every row shown is read again.
        struct Writer {
            std::function<Outcome(qint64 rowid, const QStringList& columns, const QStringList& texts)> change = {};
            std::function<Outcome(const QStringList& columns, const QStringList& texts, qint64& rowid)> add = {};
            std::function<Outcome(qint64 rowid)> remove = {};
        };
        Writer writer = {};
        // Rows read a page at a time, in rowid order (`orderBy` is then ignored): the
        // first page when the listing opens, the next ones as the view scrolls to the
        // end (fetchMore); a write reads again only the rows read so far. 0: every row
        // at once.
        int pageSize = 0;
    };

    explicit GridEditorModel(QObject* parent = nullptr);

    // Sets what to show and reads it; throws DbError when the table cannot be read
    // (the listing is then empty).
    void setSource(const Source& source);
    const Source& source() const { return source_; }
    void load();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The display role is the text the grid shows (GridCells: an amount with two
    // decimals, a day as a date); the edit role is the value as stored or as typed, a
    // real number as its text, which the cell's editor starts from.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The heading a column shows, which a refusal names it by.
    QString headingOf(int column) const;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Rows of the table shown (the trailing new-record row not counted).
    int recordCount() const { return int(rows_.size()); }
    bool isNewRecordRow(int row) const { return source_.canAdd && row == int(rows_.size()); }
    QStringList columnNames() const;
    // The value as stored (or as typed, while the row is not written yet).
    QVariant rawValue(int row, int column) const;
    QVariant rawValue(int row, const QString& column) const;
    // The stored row's key (its rowid); nothing for a row not written yet or out of range.
    std::optional<qint64> rowidOf(int row) const;

    bool isPending(int row) const;
    // The first row with changes not written yet, or -1.
    int pendingRow() const;
    // Writes the row's changes (insert or update) in one transaction. Refused with
    // the reason when the values or the database refuse it; the changes are kept.
    // A row keeps its place in the table by its rowid, also when the change gives
    // it another one (a seller's code that is the table's integer key).
    Outcome submitRow(int row);
    // Writes every pending row; stops at the first failure.
    Outcome submitAll();
    // Drops the row's changes (a new row not written disappears).
    void revertRow(int row);
    // Deletes the record of the row from the table; refused (and the row kept)
    // when nothing was deleted.
    Outcome removeRecord(int row);

    static QString mask() { return QStringLiteral("********"); }

private:
    struct Column {
        QString name;
        QString affinity;  // "INTEGER", "REAL", "TEXT"
        bool notNull = false;
        bool hasDefault = false;
        bool rowidAlias = false;  // the INTEGER PRIMARY KEY: the row's rowid itself
        GridCells::Kind kind = GridCells::Kind::Plain;  // how the grid shows its values
    };
    struct Row {
        qint64 rowid = 0;
        bool isNew = false;
        QVariantList values;
        QSet<int> changed;
    };

    void readColumns();
    bool readRow(Row& row);
    // Writes the row through the source's writer (see Source::Writer).
    Outcome submitThroughWriter(int r);
    // Reads every stored row shown again, keeping the rows with changes not written.
    void rereadStored();
    // The stored rows the source selects, in its order; paged, the next page after the
    // rows read so far. Throws DbError.
    std::vector<Row> readStored();
    // The statement reading the rows the source selects with their rowid; paged, also
    // those meeting `pageCondition` on the last rowid read (bound after the source's
    // values, all in `params`).
    QString selectStored(const QString& pageCondition, QVariantList& params) const;
    bool paged() const { return source_.pageSize > 0; }
    // The value to bind for a typed text; refused when it does not fit the column.
    Outcome bindable(int column, const QVariant& typed, QVariant& out) const;
    // The values the row must hold before it is written: required columns, ranges.
    Outcome complete(const Row& row) const;
    QString selectList() const;

    Source source_;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    // Paged: the last rowid read by the pages, and whether a page after it may hold rows.
    qint64 readUpTo_ = 0;
    bool more_ = false;
};

#pragma once
// The account statement and the receivables summary: read-only listings over the
// saved queries `consul_cliente` and `consul_cuentas`.
#include <QString>
#include <vector>

namespace Receivables {

// A caption box of the account statement that sorts it by one column.
struct SortBox {
    QString control;
    QString caption;
    QString column;
};
const std::vector<SortBox>& sortBoxes();

// Every document of the statement, in the query's own order.
QString statementSql();
// Every document sorted by one of the sort boxes' columns (ascending).
QString statementSortedSql(const SortBox& box);
// Only the documents still to be paid.
QString statementToPaySql();
// The receivables grouped by date, client and document type.
QString summarySql();
// The summary's explanation, shown above its grid.
QString summaryCaption();
// The heading of a column of the statement or of the summary; a column of no heading
// of its own is headed by its name.
QString headingOf(const QString& column);

}  // namespace Receivables

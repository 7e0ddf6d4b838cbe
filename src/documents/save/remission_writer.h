#pragma once
// The header row of a remission guide (`doc_gr`), the guide window's own table: its
// number, type code, total, date, customer, seller, currency, payment and state, how
// the goods are delivered and the invoice it goes with. Runs inside the save's
// transaction; throws DbError.
#include "documents/save/header_writer.h"

#include <optional>

namespace RemissionWriter {

// What only a remission guide's header keeps.
struct GuideData {
    QString deliveryForm;   // Tforma: how the goods are delivered
    QString invoiceNumber;  // Tfac: the invoice the guide goes with
    QString invoiceCode{};  // that document's type code as its header keeps it; empty: not known
};

// Appends the header row under the number the save took. A guide that was opened and
// is saved again (`reopened`, its own number) replaces its own rows only: its header
// of this type and number, and its lines when the save writes them again (lines of
// that code and number that another window's document owns are left alone). A new
// guide never removes anything: a typed number that is stored already is refused by
// the numbering before this runs.
int write(const Documents::WriteContext& ctx, const HeaderWriter::HeaderData& data, const GuideData& guide,
          const QString& sellerName, std::optional<qint64> reopened, bool linesFollow);

}  // namespace RemissionWriter

#pragma once
// The sales documents a test starts from, stored as the window that keeps them stores
// them: the header through the program's header writer under that window's profile (its
// code for the type, its state and payment columns, its tag in `ventana`), and the
// lines, when there are any, through the line writer, in one transaction. Nothing else
// a save books (stock, stock card, cash) is written: a test that needs those saves
// through DocumentSave::run.
#include "data/db.h"
#include "documents/save/header_writer.h"
#include "documents/save/line_writer.h"

#include <QDate>
#include <gtest/gtest.h>

namespace SaleRows {

using namespace Documents;

// A document of `type` for `customerId` named `customerName`, dated `date`, with `lines`
// (numbered here), as a window holds it before its save.
inline DocumentState document(DocType type, const QDate& date, const QString& customerId = {},
                              const QString& customerName = {}, std::vector<Line> lines = {})
{
    DocumentState doc;
    doc.header.type = type;
    doc.header.date = date;
    doc.header.customer.id = customerId;
    doc.header.customer.name = customerName;
    for (size_t i = 0; i < lines.size(); ++i) lines[i].number = int(i) + 1;
    doc.lines = std::move(lines);
    return doc;
}

// A line of `quantity` units of product `id` at `price` (cents each).
inline Line line(const QString& id, const QString& article, qint64 quantity, Cents price)
{
    Line l;
    l.productId = id;
    l.article = article;
    l.quantity = {quantity * 1000};
    l.unitPrice = price;
    l.use = QStringLiteral("D");
    l.unitName = QStringLiteral("UND");
    return l;
}

// Stores `doc` as document `number` of `window`: its header with `data` (the figures,
// terms and links the header keeps) and the seller's name `seller`, and its lines.
inline void store(QSqlDatabase db, const WindowName& window, const DocumentState& doc, qint64 number,
                  const HeaderWriter::HeaderData& data = {}, const QString& seller = {})
{
    const DocWindowProfile* profile = profileOf(window);
    ASSERT_TRUE(profile) << window.name();
    ASSERT_TRUE(doc.header.type);
    const WriteContext ctx{.db = db,
                           .profile = *profile,
                           .doc = doc,
                           .type = *doc.header.type,
                           .number = number,
                           .flags = {.stockBook = doc.flags.stockBook, .incoming = doc.flags.incoming},
                           .store = QStringLiteral("1"),
                           .user = QStringLiteral("ADMIN"),
                           .exchangeRate = {}};
    Transaction transaction(db);
    HeaderWriter::write(ctx, data, seller);
    if (!doc.lines.empty()) LineWriter::write(ctx);
    transaction.commit();
}

// The figures of a header: its sub-total, tax and total in cents, and its terms.
inline HeaderWriter::HeaderData figures(Cents subtotal, Cents tax, Cents total,
                                        HeaderWriter::Terms terms = HeaderWriter::Terms::Contado)
{
    HeaderWriter::HeaderData data;
    data.subtotal = subtotal;
    data.tax = tax;
    data.total = total;
    data.terms = terms;
    return data;
}

}  // namespace SaleRows

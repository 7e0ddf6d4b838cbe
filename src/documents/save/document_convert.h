#pragma once
// A stored document that booked no sale (a guide, a proforma or an order note) saved
// once more as a new document: in the same window ("guia --fac", "prof -- fac") or
// handed to the sales window ("A Factura"). It is a save like any other, in one
// transaction with the save's checks, under the next number of the new type; what the
// source's own save already booked (its stock, its stock card, its serial items, any
// cash) is not booked again, so a guide that lowered the stock does not lower it twice
// and a proforma, which moved nothing, moves it now. Inside the transaction the source
// must still be stored and not annulled, and what it booked is read there. The
// source's rows are never touched.
#include "documents/save/save.h"

namespace DocumentConvert {

enum class From { Guide, Proforma };

// The source type each conversion takes.
Documents::DocType sourceType(From from);

// Whether a stored document of `type` may become an invoice: it booked no sale.
bool convertible(Documents::DocType type);
// "Este documento ya es una venta: ...": the refusal of any other.
QString msgNotConvertible();

// Why the document on screen cannot be converted, before anything is read: nothing
// opened, a source of another type, a source annulled, the new type the source's own.
std::optional<QString> refusal(const Documents::DocumentState& doc, From from);

// The steps that booked a sale (stock, stock card, serial items, cash, bills) which
// the save of the stored document `number` of `type` in `profile`'s window ran: its
// booking, or for a document saved before bookings were kept, the plan worked out
// again from its rows.
std::vector<Documents::SaveStep> bookedBy(QSqlDatabase db, const Documents::DocWindowProfile& profile,
                                          Documents::DocType type, qint64 number);

// The save's input for a document made from stored document `number` of `type` of
// `profile`'s window: inside the transaction the source must be stored, not annulled
// (letter case ignored) and convertible; its booked steps are left out of the save.
void fromSource(const Documents::DocWindowProfile& profile, Documents::DocType type, qint64 number,
                DocumentSave::SaveInput& input);

// The whole conversion of the document on screen, whose type is already the new one:
// the refusal, then the save. On success the document on screen is the new one.
DocumentSave::Result run(QSqlDatabase db, const Documents::DocWindowProfile& profile, Documents::DocumentState& doc,
                         DocumentSave::SaveInput input, From from);

QString msgNothingOpened(From from);
QString msgAnnulled();
QString msgSameType();
QString msgSourceGone();

}  // namespace DocumentConvert

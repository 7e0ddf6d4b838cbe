#pragma once
// A stored guide or proforma saved once more as a new document of the type the window
// now shows ("guia --fac", "prof -- fac"). It is a save like any other, in one
// transaction with the save's checks, under the next number of the new type; what the
// source's own save already booked (its stock, its stock card, its serial items, any
// cash) is not booked again, so a guide that lowered the stock does not lower it twice
// and a proforma, which moved nothing, moves it now. Inside the transaction the source
// must still be stored and not annulled. The source's rows are never touched.
#include "documents/save.h"

namespace DocumentConvert {

enum class From { Guide, Proforma };

// The source type each conversion takes.
Documents::DocType sourceType(From from);

// Why the document on screen cannot be converted, before anything is read: nothing
// opened, a source of another type, a source annulled, the new type the source's own.
std::optional<QString> refusal(const Documents::DocumentState& doc, From from);

// What the conversion adds to the save's input: the steps the source booked, worked
// out again from its stored rows, and the check run inside the transaction.
void prepare(QSqlDatabase db, const Documents::DocWindowProfile& profile, const Documents::StoredKey& source,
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

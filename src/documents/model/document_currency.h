#pragma once
// The currency of the lines already entered: a document in dollars turned into soles
// at the day's rate, each line once.
#include "base/outcome.h"
#include "documents/model/document.h"
#include "documents/model/totals.h"

namespace Documents {

// "Los precios del documento ya están en soles."
QString alreadyInSolesMessage();

// Every line of a dollar document (its unit price and its discount) multiplied by the
// rate as read, to the cent; the document is in soles after it, so a second press
// converts nothing and says so. Refused, and nothing changed, without a positive rate
// or when a converted price is larger than a line may hold.
Outcome linesToSoles(DocumentState& doc, Totals::Decimal rate);

}  // namespace Documents

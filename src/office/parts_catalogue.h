#pragma once
// The parts catalogue of the spare-parts database: components of the product groups
// (`partes`) and the suppliers' offers for them (`articulo`). No widgets; throws DbError.
#include "base/outcome.h"

#include <QString>

namespace PartsCatalogue {

QString msgAskDeleteComponent();  // "desea eliminar este componente?"
QString msgAskDeleteOffer();      // "desea eliminar este proveedor?"
QString msgHasOffers();           // a component with offers is kept
QString msgGone();                // the row was removed meanwhile
QString msgBadPrice();            // a price that is not a number
QString msgSearchRows();          // products found by the search are no components

struct AddOutcome : Outcome {
    qint64 id = 0;  // the new row's number
};

// A new component of `group`, numbered as the highest number + 1 (1 in an empty
// catalogue), with a single blank as its description.
AddOutcome addComponent(const QString& name, const QString& group);
// New name, description and group of component `id`.
Outcome renameComponent(qint64 id, const QString& name, const QString& description, const QString& group);
// Removes component `id`; refused while it still has offers.
Outcome deleteComponent(qint64 id);

// A new offer of supplier `supplierId` for component `partId`, dated today at price 0;
// the observation is stored with one trailing blank.
AddOutcome addOffer(qint64 supplierId, qint64 partId, const QString& observation);
// The offer's new price, dated today. Refused when the text is not a number.
Outcome setPrice(qint64 offerId, const QString& priceText);
// Removes the offer with key `offerId`.
Outcome deleteOffer(qint64 offerId);

}  // namespace PartsCatalogue

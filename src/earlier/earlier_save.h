#pragma once
// Saving a document of the earlier windows: one transaction running the window's
// chain of writers (the documents' and purchases' writers and the earlier record
// writers) in its order, the number taken inside it. Refusals are decided before
// anything is written; a writer's failure rolls the whole save back and the message
// names its step; the next save starts clean. No widgets.
#include "common/outcome.h"
#include "documents/model/totals.h"
#include "earlier/earlier_document.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace EarlierSave {

// What the station adds to the document on screen.
struct Input {
    QString store;  // cod_local_predefinido
    QString user;   // nombre_usuario
    Totals::Decimal exchangeRate;
    Totals::Decimal taxRate = Totals::kDefaultTaxRate;
};

struct Result : Outcome {
    qint64 number = 0;   // the number the save took
    QStringList steps;   // the steps that ran, in order
};

// The number the window shows before saving: a proposal from the counters.
qint64 proposedNumber(QSqlDatabase db, const Earlier::EarlierDocument& d);

// Saves the lines not saved yet of `d` by its window's chain.
Result run(QSqlDatabase db, const Earlier::EarlierDocument& d, const Input& in);

}  // namespace EarlierSave

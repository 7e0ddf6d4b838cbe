#pragma once
// A petty-cash movement (`caja_chica`): an expense is stored as a negative amount,
// an income as a positive one, with the day the entry window was opened, what it was
// for and the logged-in user. No widgets.
#include "common/outcome.h"

#include <QString>

namespace PettyCash {

struct Entry {
    QString amountText;  // as typed: a positive number
    QString descripcion;
    QString usuario;
    bool income = false;
    QString dateKey;  // "yyyymmdd"
    QString quien;    // the extended movement: whom it concerns
};

QString msgNoAmount();  // "no escribio ningun precio"
QString msgBadAmount();

// Appends the movement; refused with no amount or one that is not a number above
// zero. Throws DbError.
Outcome post(const Entry& e);

// The extended movement (`caja_chica_ampliado`): the whole amount is the office's
// share, and it carries the month and week of the day it is saved. Same refusals.
Outcome postExtended(const Entry& e);

}  // namespace PettyCash

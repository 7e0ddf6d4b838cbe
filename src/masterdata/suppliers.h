#pragma once
// The suppliers of the main database: a supplier that purchases or market prices
// still name is never deleted.
#include "common/outcome.h"

namespace Suppliers {

// Deletes the supplier of that code unless purchases or quoted prices refer to it.
Outcome remove(qint64 id);

}  // namespace Suppliers

#pragma once
// The headings of the stock listings' columns: the listings' own column names and the
// purchase lines' columns they show, and the products' columns as the product picker
// heads them. A column of no heading of its own is headed by its name.
#include <QString>

namespace ListingHeadings {

QString of(const QString& column);

}  // namespace ListingHeadings

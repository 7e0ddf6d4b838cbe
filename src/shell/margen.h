#pragma once
// The print margin of margen.TXT: four lines in the data folder, of which only
// the first is used: its first six characters are the margin, a whole number.
#include <QString>
#include <QtGlobal>
#include <optional>

// The margin that `folder`/margen.TXT holds (name matched without regard to case),
// or nothing when the file is missing, has fewer than four lines, or the first
// six characters of line 1 are not a number in the range of a 16-bit integer.
// Fractions are rounded to the even neighbour.
std::optional<qint16> readPrintMargin(const QString& folder);

// The message shown when the margin cannot be read.
QString printMarginMissingMessage();

// Reads the data folder's margen.TXT into g.margen_impresion; on failure shows
// "no se encontro margen.txt" and leaves the margin as it was.
void leer_margen_impresion();

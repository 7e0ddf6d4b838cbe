#include "shell/margen.h"

#include "base/files.h"
#include "base/state.h"
#include "data/shared_settings.h"
#include "forms/dialogs.h"
#include "values/values.h"

#include <cmath>
#include <limits>

std::optional<qint16> readPrintMargin(const QString& folder)
{
    const auto lines =
        SharedSettings::readLines(SharedSettings::File::Margin, Files::findFile(folder, QStringLiteral("margen.TXT")));
    if (!lines || lines->size() < 4) return std::nullopt;
    const QString field = lines->first().left(6);
    if (!isNumeric(field)) return std::nullopt;
    const double value = roundHalfEven(field.trimmed().toDouble(), 0);
    if (!std::isfinite(value) || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

QString printMarginMissingMessage() { return QStringLiteral("no se encontro margen.txt"); }

void leer_margen_impresion()
{
    const auto margin = readPrintMargin(g.ruta_datos);
    if (!margin) {
        msgbox(printMarginMissingMessage());
        return;
    }
    g.margen_impresion = *margin;
}

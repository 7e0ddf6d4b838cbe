/*
 * Turns the text typed as the exchange rate into a checked number, and stores a rate as the single
 * line of its settings file, with the error message depending on whether a server is in use.
 */
#include "shell/exchange_rate.h"

#include "base/files.h"
#include "data/shared_settings.h"
#include "values/values.h"

#include <optional>

RateOutcome rateFromText(const QString& text)
{
    RateOutcome r;
    if (text.isEmpty()) {
        r.rate = 3.48f;
        return r;
    }
    const std::optional<float> value = singleValue(text);
    if (!value) {
        r.fail(QStringLiteral("Solo se permiten numeros"));
        return r;
    }
    // Written as a negation so that NaN, which fails every ordering comparison, is refused along
    // with zero and negatives.
    if (!(*value > 0)) {
        r.fail(QStringLiteral("El tipo de cambio debe ser mayor que cero"));
        return r;
    }
    r.rate = *value;
    return r;
}

Outcome saveRate(const QString& path, float rate)
{
    if (!SharedSettings::writeLines(SharedSettings::File::Rate, path, {Files::numberField(double(rate))}))
        return Outcome::refused(SharedSettings::onServer()
                                    ? QStringLiteral("No se pudo grabar el tipo de cambio en el servidor")
                                    : QStringLiteral("No se pudo grabar el tipo de cambio en dol.txt"));
    return Outcome::done();
}

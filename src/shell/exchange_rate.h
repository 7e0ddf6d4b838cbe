#pragma once
// The day's dollar exchange rate as the welcome window takes it and keeps it in
// dol.txt (one line: the rate in the print-to-file number form), or on a server in the
// settings every PC shares there (data/shared_settings.h).
#include "base/outcome.h"

#include <QString>

struct RateOutcome : Outcome {
    float rate = 0;
};

// The rate the box holds: the default 3.48 when it is empty; refused with
// "Solo se permiten numeros" when it is no number a Single can hold, and with its
// own message when it is zero or negative (every price converted with it would
// be zero or negative).
RateOutcome rateFromText(const QString& text);

// Writes dol.txt anew with the rate; on a server, the rate every PC reads (and its day).
Outcome saveRate(const QString& path, float rate);

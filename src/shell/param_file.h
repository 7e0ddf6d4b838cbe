#pragma once
// Reading param.txt, the 18-line settings file, into the process-wide state.
#include "base/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the settings read left behind. A missing or short file assigns nothing and
// leaves the data folder empty; a line that must start with a digit and does not
// stops the assignments there, with the data folder already the program's folder.
struct ParamOutcome : Outcome {
    bool dataFolderSet = false;
};

// The message of a settings file that is missing, short or has a bad line.
QString paramFailureMessage();

// Reads `programFolder`/param.txt (on a server, the server's 18 lines: data/shared_settings.h).
// The data folder is first the program's folder, then the settings are assigned in the
// order of lines 2, 3, 4, 6, 8 to 18, and last line 7 decides whether line 1 replaces the
// data folder.
ParamOutcome leer_param(const QString& programFolder);
// The same with the lines already read (nothing: none could be).
ParamOutcome leer_param(const QString& programFolder, const std::optional<QStringList>& lines);

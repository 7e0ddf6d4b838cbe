#pragma once
// Reading param.txt, the 18-line settings file, into the process-wide state.
#include <QString>

enum class ParamResult {
    Ok,
    Missing,  // no file, or fewer than 18 lines: nothing assigned, data folder empty
    BadLine,  // a line that must start with a digit does not: assignments stopped there
};

// Reads `programFolder`/param.txt. The data folder is first the program's folder,
// then the settings are assigned in the order of lines 2, 3, 4, 6, 8 to 18, and
// last line 7 decides whether line 1 replaces the data folder.
ParamResult leer_param(const QString& programFolder);

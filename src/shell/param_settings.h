#pragma once
// The installation's switches as the administrator sets them from the program: each of
// the 18 lines of param.txt with its Spanish name, what it does and the values it takes;
// the check of a set of lines; and their save, which keeps the old file as
// param_anterior.txt and replaces param.txt in one step, so a failure never leaves a
// half-written file. The login reads the file again at the next start.
#include "base/outcome.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ParamSettings {

struct Setting {
    int line = 0;         // 1 to 18
    QString name;         // "Punto de venta"
    QString meaning;      // what it does, value by value
    QStringList allowed;  // the values it takes; empty: any text (the other data folder)
};

// The 18 lines, in file order.
const std::vector<Setting>& settings();

// The lines of `folder`/param.txt (18, a missing line read as empty); none when the
// file cannot be read. On a server, the server's lines (data/shared_settings.h), which
// `save` writes there for every PC, keeping the ones before under `previousKey`.
std::optional<QStringList> read(const QString& folder);

// Each line's value among its allowed ones: the first refusal names the line and what
// it takes ("La línea 9 (Punto de venta) admite 0 o 1: 7").
Outcome check(const QStringList& lines);

// Checks the 18 lines, copies param.txt to param_anterior.txt and writes the new file
// whole in its place. Nothing is written when a line is refused or the copy fails.
Outcome save(const QString& folder, const QStringList& lines);

// "param_anterior.txt": the copy of the file before the last save.
QString previousFileName();
// On a server, the row of the server's settings that keeps the lines before the last save.
QString previousKey();

}  // namespace ParamSettings

#pragma once
// Small settings files: one value a line, lines ended by CR LF, numbers in the
// form " 3.48 " (a blank where the sign goes, the number, a blank).
#include <QString>
#include <QStringList>
#include <optional>

namespace Files {

// The largest text file read: the settings files hold a few hundred bytes, so
// anything past this is not one of them and is not loaded into memory.
inline constexpr qint64 kMaxTextFileBytes = 1024 * 1024;

// The lines of a text file (CR LF or LF), or nothing when it cannot be read.
// With `maxLines` >= 0 only the first `maxLines` lines are read (fewer when the
// file has fewer); the rest of the file is never loaded. Nothing is returned when
// the lines wanted (every line, by default) go past kMaxTextFileBytes. The bytes are
// taken as UTF-8 when they are valid UTF-8 (a leading byte-order mark is dropped),
// else as Latin-1, the encoding older installations wrote.
std::optional<QStringList> readLines(const QString& path, int maxLines = -1);
// Writes the lines, each ended by CR LF, replacing the file as a whole.
bool writeLines(const QString& path, const QStringList& lines);

// " 3.48 ": a single-precision number as the original's print-to-file wrote it.
QString numberField(double value);
// " 6 ": a whole number in the same form.
QString numberField(long long value);

// The path of `name` inside `folder`, matched without regard to case when a file
// of that name exists in another case; otherwise folder + "/" + name.
QString findFile(const QString& folder, const QString& name);

// A file of the data folder (ruta_datos), found case-insensitively.
QString dataFile(const QString& name);
// A file of the program's folder, found case-insensitively.
QString programFile(const QString& name);

// The path for a user-typed file name inside `folder`, or nothing when the name
// would leave the folder (absolute paths, "..", separators).
std::optional<QString> childPath(const QString& folder, const QString& name);

// Strips the original's leading "\" (or "/") of a path tail such as "\ayuda1.rtf".
QString stripLeadingSeparator(const QString& tail);

}  // namespace Files

#pragma once
// Small settings files: one value a line, lines ended by CR LF, numbers in the
// form " 3.48 " (a blank where the sign goes, the number, a blank).
#include <QByteArray>
#include <QFileDevice>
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
// The lines of a text file's bytes, decoded as readLines decodes them.
QStringList linesOf(const QByteArray& data);
// Writes the lines, each ended by CR LF, replacing the file as a whole (see writeFile).
// The text is Latin-1, as the settings files always were, unless `utf8` is set.
bool writeLines(const QString& path, const QStringList& lines, bool utf8 = false);

// What the program writes in an installation is for its owner and the installation's
// group (the PCs' shared group), never for every account of the machine: folders
// rwxrwx---, files rw-rw----.
inline constexpr QFileDevice::Permissions kFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                             QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                             QFileDevice::ReadGroup | QFileDevice::WriteGroup;
inline constexpr QFileDevice::Permissions kFolderPermissions =
    kFilePermissions | QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup;

// Makes `folder` and every missing folder above it, each one made with
// kFolderPermissions (a folder already there keeps its own). False when it cannot.
bool makeFolder(const QString& folder);
// Creates `path` as a new, empty file with kFilePermissions. False when anything is
// there already (a file, a folder, a link, even one pointing nowhere) or it cannot be
// made: it never opens what a link points to.
bool createNew(const QString& path);
// Replaces the file at `path` with `bytes` in one step (a file written beside it and
// renamed over it). A new file gets kFilePermissions; a replaced one keeps its mode,
// the file written beside it having it from the start.
bool writeFile(const QString& path, const QByteArray& bytes);

// " 3.48 ": a single-precision number as the small files the program writes (dol.txt,
// cop.txt, a station's files) hold it, a space either side.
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

// Strips the leading "\" (or "/") a path tail of the settings carries, such as "\ayuda1.rtf".
QString stripLeadingSeparator(const QString& tail);

}  // namespace Files

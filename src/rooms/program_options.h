#pragma once
// The option file config1.TXT of the program's folder: one option per line, a state
// code in front of the option's text. Lines 1 to 5 and 9 hold options; every other
// line is kept as it is. A save never adds a line: a file of fewer lines keeps fewer
// options. Nothing else in the program reads the file.
#include "base/outcome.h"

#include <QString>
#include <QStringList>

struct ProgramOptions {
    struct Flag {
        bool on = false;
        QString text;
    };
    Flag line1;          // "1" off, "2" on
    QString line2Value;  // two characters in front of line 2's code
    Flag line2;          // "0" off, "3" on
    QString chatPrefix;  // line 3: one character,
    bool chat = false;   // then "1" chat on, "0" off,
    QString chatText;    // then the chat text
    int line4State = 0;  // line 4: the state as its number
    QString line4Text;
    Flag line5;  // "6" off, "8" on
    Flag line9;  // "0" off, "7" on
};

namespace OptionFile {

QString path();  // config1.TXT of the program's folder

// The options a file's lines hold; a line the file does not have leaves its option as it is.
ProgramOptions parse(const QStringList& lines, ProgramOptions base = {});
// The lines of the file after a save: lines 1 to 5 and 9 composed from the options,
// the others as they were, no line added.
QStringList compose(const QStringList& current, const ProgramOptions& options);

struct LoadOutcome : Outcome {
    ProgramOptions options;
    QStringList lines;
};
LoadOutcome load(const QString& file);
// Rewrites the file; refused when it cannot be read (nothing to keep) or written.
Outcome save(const QString& file, const ProgramOptions& options);

}  // namespace OptionFile

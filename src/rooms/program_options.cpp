/*
 * Turns the lines of the option file into ProgramOptions and back. load() reads the file and
 * passes it to parse(); save() reads the file again and lets compose() replace the option lines
 * within what is there now, so changes made to other lines since the load are kept. Both give a
 * refusal with its reason, not an exception, when the file cannot be read.
 */
#include "rooms/program_options.h"

#include "base/files.h"
#include "values/values.h"

#include <QDir>

namespace OptionFile {

namespace {

// A code character: on when it is `on`, off when it is `off`, else unchanged.
void readFlag(const QString& line, QChar off, QChar on, ProgramOptions::Flag& flag, int textFrom = 1)
{
    if (line.isEmpty()) return;
    if (line[0] == on)
        flag.on = true;
    else if (line[0] == off)
        flag.on = false;
    // The text is taken even when the code is neither character, so the flag may keep its earlier
    // state beside the file's text.
    flag.text = line.mid(textFrom);
}

QString writeFlag(const ProgramOptions::Flag& flag, QChar off, QChar on) { return (flag.on ? on : off) + flag.text; }

QString fileName(const QString& file) { return QDir::toNativeSeparators(file); }

}  // namespace

QString path() { return Files::programFile(QStringLiteral("config1.TXT")); }

ProgramOptions parse(const QStringList& lines, ProgramOptions o)
{
    auto line = [&](int n) { return n <= lines.size() ? lines[n - 1] : QString(); };
    const int count = int(lines.size());
    if (count >= 1) readFlag(line(1), u'1', u'2', o.line1);
    if (count >= 2) {
        // "ab3xyz" gives the value "ab", the flag on and the text "xyz"; any third character but
        // "3" is off.
        o.line2Value = line(2).left(2);
        o.line2.on = line(2).mid(2, 1) == u"3";
        o.line2.text = line(2).mid(3);
    }
    if (count >= 3) {
        o.chatPrefix = line(3).left(1);
        o.chat = line(3).mid(1, 1) == u"1";
        o.chatText = line(3).mid(2);
    }
    if (count >= 4) {
        o.line4State = int(Val(line(4).left(1)));
        o.line4Text = line(4).mid(1);
    }
    if (count >= 5) {
        // Unlike readFlag(), a code other than "8" turns the option off here instead of leaving it
        // as it was.
        o.line5.on = line(5).left(1) == u"8";
        o.line5.text = line(5).mid(1);
    }
    if (count >= 9) readFlag(line(9), u'0', u'7', o.line9);
    return o;
}

QStringList compose(const QStringList& current, const ProgramOptions& o)
{
    const QString composed[] = {
        writeFlag(o.line1, u'1', u'2'),
        o.line2Value + (o.line2.on ? u'3' : u'0') + o.line2.text,
        o.chatPrefix + (o.chat ? u'1' : u'0') + o.chatText,
        QString::number(o.line4State) + o.line4Text,
        writeFlag(o.line5, u'6', u'8'),
    };
    QStringList out;
    for (int n = 1; n <= current.size(); ++n) {
        if (n <= 5)
            out << composed[n - 1];
        else if (n == 9)
            out << writeFlag(o.line9, u'0', u'7');
        else
            out << current[n - 1];
    }
    return out;
}

LoadOutcome load(const QString& file)
{
    LoadOutcome r;
    const auto lines = Files::readLines(file);
    if (!lines) {
        r.fail(QStringLiteral("No se encontro el archivo de opciones %1").arg(fileName(file)));
        return r;
    }
    r.lines = *lines;
    r.options = parse(*lines);
    return r;
}

Outcome save(const QString& file, const ProgramOptions& options)
{
    const auto current = Files::readLines(file);
    if (!current)
        return Outcome::refused(QStringLiteral("No se encontro el archivo de opciones %1: no se grabaron las opciones")
                                    .arg(fileName(file)));
    if (!Files::writeLines(file, compose(*current, options)))
        return Outcome::refused(
            QStringLiteral("No se pudo escribir el archivo de opciones %1: no se grabaron las opciones")
                .arg(fileName(file)));
    return Outcome::done();
}

}  // namespace OptionFile

// The notes file's rich text: what is read from a document written elsewhere, and
// what is written reads back the same.
#include "masterdata/rich_notes.h"

#include <gtest/gtest.h>

using NoteRun = RichNotes::Run;

TEST(RichNotes, ReadsTextWithItsEmphasisFontSizeAndColour)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern{\\*\\panose 02070309}Courier New;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\f0\\fs20 Llamar {\\b al banco} el \\i lunes\\i0 .\\par\r\n"
        "Se\\'f1or \\u8364? 5 {\\ul subrayado\\ulnone  no}\\par "
        "{\\f1\\fs28\\cf2 rojo}{\\cf1 negro}\\plain fin}";
    const QString arial = QStringLiteral("Arial");
    // Text stays in one run until its look changes, even across a \par. Sizes are in half points,
    // so 20 is 10 pt, and \plain falls back to 24. Colours count from the empty first entry, so
    // \cf2 is the red one.
    const QList<NoteRun> expected = {
        {QStringLiteral("Llamar "), false, false, false, arial, 20},
        {QStringLiteral("al banco"), true, false, false, arial, 20},
        {QStringLiteral(" el "), false, false, false, arial, 20},
        {QStringLiteral("lunes"), false, true, false, arial, 20},
        {QStringLiteral(".\nSeñor € 5 "), false, false, false, arial, 20},
        {QStringLiteral("subrayado"), false, false, true, arial, 20},
        {QStringLiteral(" no\n"), false, false, false, arial, 20},
        {QStringLiteral("rojo"), false, false, false, QStringLiteral("Courier New"), 28, 0xFF0000},
        {QStringLiteral("negro"), false, false, false, arial, 20, 0x000000},
        {QStringLiteral("fin"), false, false, false, arial, 24},
    };
    EXPECT_EQ(RichNotes::read(rtf), expected);
    EXPECT_TRUE(RichNotes::read("plain text, not a document").isEmpty());
}

TEST(RichNotes, WhatIsWrittenReadsBackTheSame)
{
    // Braces, backslashes and tabs need escaping, in a font name as well as in the text.
    // Neighbouring runs differ in look, so reading has no reason to join them.
    const QList<NoteRun> runs = {
        {QStringLiteral("Cotizar {tinta} \\ papel\tya\n"), false, false, false, QStringLiteral("Arial"), 20},
        {QStringLiteral("Año ñandú €"), true, true, false, QStringLiteral("Times New Roman"), 32, 0x000080},
        {QStringLiteral(" fin"), false, false, true, QStringLiteral("Señal {1}"), 18, 0x00FF00},
        {QStringLiteral(" y"), false, false, false, QStringLiteral("Arial"), 20},
    };
    const QByteArray rtf = RichNotes::write(runs);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(RichNotes::read(rtf), runs);
}

// The notes file's rich text: what is read from a document written elsewhere, and
// what is written reads back the same.
#include "masterdata/rich_notes.h"

#include <gtest/gtest.h>

using NoteRun = RichNotes::Run;

TEST(RichNotes, ReadsTextAndItsEmphasisOnly)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\f0\\fs20 Llamar {\\b al banco} el \\i lunes\\i0 .\\par\r\n"
        "Se\\'f1or \\u8364? 5 {\\ul subrayado\\ulnone  no}\\par}";
    const QList<NoteRun> expected = {
        {QStringLiteral("Llamar "), false, false, false},       {QStringLiteral("al banco"), true, false, false},
        {QStringLiteral(" el "), false, false, false},          {QStringLiteral("lunes"), false, true, false},
        {QStringLiteral(".\nSeñor € 5 "), false, false, false}, {QStringLiteral("subrayado"), false, false, true},
        {QStringLiteral(" no\n"), false, false, false},
    };
    EXPECT_EQ(RichNotes::read(rtf), expected);
    EXPECT_TRUE(RichNotes::read("plain text, not a document").isEmpty());
}

TEST(RichNotes, WhatIsWrittenReadsBackTheSame)
{
    const QList<NoteRun> runs = {
        {QStringLiteral("Cotizar {tinta} \\ papel\tya\n"), false, false, false},
        {QStringLiteral("Año ñandú €"), true, true, false},
        {QStringLiteral(" fin"), false, false, true},
    };
    const QByteArray rtf = RichNotes::write(runs);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(RichNotes::read(rtf), runs);
}

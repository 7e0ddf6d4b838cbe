// Document types and the codes each table stores them under.
#include "documents/model/doc_type.h"
#include "documents/model/profile.h"

#include <gtest/gtest.h>

using Documents::CodeSet;
using Documents::DocType;

namespace {

// Holds one table of document types with their name and codes, and checks the conversions in both
// directions against it. Writing a code is exact for each set, while reading one back ignores case
// and surrounding spaces. The later tests cover the number series of each type and then go through
// the window profiles, so that the codes the numbering searches match the codes the windows store.
// A new type needs a row in the table and in the list of series.
struct TypeCase {
    DocType type;
    const char* name;
    const char* two;
    const char* one;
    // Usually the one-letter code; the guide itself differs, with "GR" here and "G" there.
    const char* guide;
    // Differs from the two-letter code in case and, for the guide, in letters too: "Gu" against
    // "GR". The production order is "OP" in both.
    const char* cashTwo;
};

const TypeCase kTypes[] = {
    {DocType::Factura, "Factura", "FA", "F", "F", "Fa"},
    {DocType::Boleta, "Boleta", "BO", "B", "B", "Bo"},
    {DocType::Guia, "Guia", "GR", "G", "GR", "Gu"},
    {DocType::NotaPedido, "Nota de Pedido", "NP", "N", "N", "Np"},
    {DocType::Ticket, "Ticket", "TI", "T", "T", "Ti"},
    {DocType::Proforma, "Proforma", "PR", "P", "P", "Pr"},
    {DocType::NotaCredito, "Nota de Credito", "NC", "C", "C", "Nc"},
    {DocType::OrdenProduccion, "Orden de Produccion", "OP", "OP", "OP", "OP"},
};

}  // namespace

TEST(DocTypeTest, EachTypeHasItsNameAndItsCodeInEverySet)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Documents::displayName(c.type), QString::fromLatin1(c.name));
        EXPECT_EQ(Documents::typeFromName(QString::fromLatin1(c.name)), c.type);
        EXPECT_EQ(Documents::code(c.type, CodeSet::TwoLetter), QString::fromLatin1(c.two));
        EXPECT_EQ(Documents::code(c.type, CodeSet::OneLetter), QString::fromLatin1(c.one));
        EXPECT_EQ(Documents::code(c.type, CodeSet::RemissionGuide), QString::fromLatin1(c.guide));
        // The first cash tag has no column of its own in the table because it equals the
        // one-letter code.
        EXPECT_EQ(Documents::code(c.type, CodeSet::CashTagOne), QString::fromLatin1(c.one));
        EXPECT_EQ(Documents::code(c.type, CodeSet::CashTagTwo), QString::fromLatin1(c.cashTwo));
        // This set gives "OP" whatever the type, so a code from it cannot be turned back into the
        // type it was made from.
        EXPECT_EQ(Documents::code(c.type, CodeSet::ProductionOrder), QStringLiteral("OP"));
    }
}

TEST(DocTypeTest, ReadersTakeEveryStoredCodeWhateverItsCase)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.name);
        // For the invoice this tries FA, F, F and Fa, each as stored, in lower case and as " FA "
        // with spaces around it.
        for (const char* stored : {c.two, c.one, c.guide, c.cashTwo}) {
            const QString s = QString::fromLatin1(stored);
            EXPECT_EQ(Documents::typeFromCode(s), c.type) << stored;
            EXPECT_EQ(Documents::typeFromCode(s.toLower()), c.type) << stored;
            EXPECT_EQ(Documents::typeFromCode(u' ' + s.toUpper() + u' '), c.type) << stored;
        }
    }
    // Near misses give no type: "No" begins both notes' names, "FAC" is longer than any code, and
    // "Factura" is a name, which typeFromName reads instead.
    for (const char* unknown : {"", "X", "FAC", "No", "APERTURA", "Factura"})
        EXPECT_EQ(Documents::typeFromCode(QString::fromLatin1(unknown)), std::nullopt) << unknown;
}

// A credit note used to be coded by the first letters of its name, which it shares
// with the order note: its cash and stock rows were the order note's.
TEST(DocTypeTest, TheTwoNotesNeverShareACode)
{
    // The production-order set is left out, as it gives every type the same code.
    for (CodeSet set :
         {CodeSet::TwoLetter, CodeSet::OneLetter, CodeSet::RemissionGuide, CodeSet::CashTagOne, CodeSet::CashTagTwo}) {
        const QString credit = Documents::code(DocType::NotaCredito, set);
        const QString order = Documents::code(DocType::NotaPedido, set);
        // Compared in upper case because the readers ignore case: two codes differing only in case
        // would read back as one type.
        EXPECT_NE(credit.toUpper(), order.toUpper());
        EXPECT_EQ(Documents::typeFromCode(credit), DocType::NotaCredito);
        EXPECT_EQ(Documents::typeFromCode(order), DocType::NotaPedido);
    }
}

// Unlike codes, names are neither trimmed nor matched without regard to case.
TEST(DocTypeTest, NamesCompareExactly)
{
    EXPECT_EQ(Documents::typeFromName(QStringLiteral("factura")), std::nullopt);
    EXPECT_EQ(Documents::typeFromName(QStringLiteral("Factura ")), std::nullopt);
}

TEST(DocTypeTest, EachTypeHasItsSeriesButTheCreditNote)
{
    using Documents::Counter;
    // The credit note has no series, which shows as an empty column name.
    const std::pair<DocType, const char*> cases[] = {
        {DocType::Factura, "nro_fac"},  {DocType::Boleta, "nro_bol"},
        {DocType::Ticket, "nro_tic"},   {DocType::NotaPedido, "nro_not"},
        {DocType::Proforma, "nro_pro"}, {DocType::Guia, "nro_guia"},
        {DocType::NotaCredito, ""},     {DocType::OrdenProduccion, "nro_orden_produccion"},
    };
    for (const auto& [type, column] : cases)
        EXPECT_EQ(Documents::counterColumn(Documents::counterOf(type)), QString::fromLatin1(column)) << column;
    // Remission guides count in nr_gr, a series apart from the nro_guia that the guide type itself
    // maps to.
    EXPECT_EQ(Documents::counterColumn(Counter::RemissionGuide), QStringLiteral("nr_gr"));
    EXPECT_EQ(Documents::counterColumn(Counter::Letra), QStringLiteral("nro_letra"));
}

// One number of a type names one document: the numbering looks for it under every code
// a window stores that type's header with, so each window's header code must be among
// them, in the table that window writes.
TEST(DocTypeTest, EveryWindowsHeaderCodeIsOneTheNumberingLooksUnder)
{
    for (const Documents::DocWindowProfile& p : Documents::profiles()) {
        for (const DocType type : p.types) {
            // Types for which the window stores no header have no header code to compare.
            if (!p.writesHeader(type)) continue;
            SCOPED_TRACE(std::string(p.name.name()) + " " + Documents::displayName(type).toStdString());
            // Guides in doc_gr have one header code per type, so equality is required; sales
            // headers may be under any code in the list. A window with everyTypeCounter is looked
            // up as a production order, whatever the type of its document.
            if (p.headerTable == Documents::HeaderTable::DocGr)
                EXPECT_EQ(p.headerCode(type), Documents::remissionHeaderCode(type));
            else
                EXPECT_TRUE(Documents::salesHeaderCodes(p.everyTypeCounter ? DocType::OrdenProduccion : type)
                                .contains(p.headerCode(type)));
        }
    }
    // The whole lists are compared, so an extra code would fail here too, although the loop above
    // would let it pass.
    EXPECT_EQ(Documents::salesHeaderCodes(DocType::Factura), (QStringList{"FA", "F"}));
    EXPECT_EQ(Documents::salesHeaderCodes(DocType::OrdenProduccion), QStringList{"OP"});
}

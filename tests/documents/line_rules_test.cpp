// The line editor's rules: products into the editor, ">>", appending with the repetition
// check, modifying, deleting and clearing, for the members' configurations.
#include <gtest/gtest.h>

#include <functional>

#include "documents/model/line_rules.h"

using namespace Documents;

namespace {

// Money goes in as cents and stock as whole units. The texts derived from the id ("ART A", "caja
// A") let a grid row show which product each column came from. The stock of 100 units is large
// enough that tests about other rules do not meet the stock check.
ProductPick product(const char* id, Cents price, QChar currency = u'S', qint64 stockUnits = 100)
{
    ProductPick p;
    p.productId = QString::fromUtf8(id);
    p.article = QStringLiteral("ART ") + p.productId;
    p.store = QStringLiteral("PRINCIPAL");
    p.use = QStringLiteral("D");
    p.measureKind = QStringLiteral("cajas");
    p.unitName = QStringLiteral("caja ") + p.productId;
    p.unitPrice = price;
    // Halving keeps the purchase price apart from the sale price: a product at 700 cents carries
    // 350, which a full row shows as "3.50" beside "7.00".
    p.purchasePrice = price / 2;
    p.priceCurrency = currency;
    // Quantities are held in thousandths, so 5 units become 5000. That is what lets a typed "5.5"
    // compare as more than a stock of 5, and "0.5" stand as a real quantity.
    p.stock = Quantity{stockUnits * 1000};
    return p;
}

// A serial item of a product, as the search's serial list hands it over.
ProductPick serialItem(const char* id, Cents price, const char* serial, qint64 purchaseLine = 0)
{
    // The serial and the purchase line are only offered here. Whether they reach the line, and
    // whether the serial counts in the repetition check, depends on the member's configuration and
    // the modes in the context.
    ProductPick p = product(id, price);
    p.serial = QString::fromUtf8(serial);
    p.purchaseLineId = purchaseLine;
    return p;
}

// The rate is a whole number of millionths: 3'500'000 is 3.5 and 3'481'234 is 3.481234, so no
// decimal of the rate is lost before the conversion.
LineContext rateOf(qint64 micros)
{
    LineContext c;
    c.rateMicros = micros;
    return c;
}

// One document window's line editor, driven as the user drives it.
struct Desk {
    // Each rule function works on this one document state, so what a call leaves behind shapes the
    // next: an open modification makes the next accept write over a line instead of appending one,
    // and a refused accept leaves its product waiting in the editor.
    DocumentState doc;
    LineEditorConfig config = LineEditorConfig::sales();
    LineContext ctx = rateOf(3'500'000);

    explicit Desk(LineEditorConfig c = LineEditorConfig::sales()) : config(c) {}

    // The search puts the product into the editor; the user types the quantity.
    Outcome take(const ProductPick& p, const char* quantity = "1")
    {
        // The quantity and the stock figure change only when the product is taken. After a refused
        // product the context still holds the stock of the one before, so the two must be set
        // together for the accept's stock check to compare the right product.
        Outcome o = takeProduct(doc, config, p);
        if (o) {
            doc.editor.quantity = QString::fromUtf8(quantity);
            ctx.stock.available = p.stock;
        }
        return o;
    }
    AcceptOutcome accept() { return acceptEditor(doc, config, ctx); }
    AcceptOutcome add(const ProductPick& p, const char* quantity = "1")
    {
        // A product refused by the search step ends here with its own messages. Going on to accept
        // would work on whatever the editor held before and report the wrong refusal.
        const Outcome o = take(p, quantity);
        if (!o) {
            AcceptOutcome r;
            r.ok = false;
            r.messages = o.messages;
            return r;
        }
        return accept();
    }
    // Rows are counted as the grid shows them: 0 is the header and 1 the first line. The document
    // keeps the line being modified as an index from 0, so modify(1) leaves modifying at 0.
    Outcome modify(int row) { return loadLineForModify(doc, config, ctx, row); }
    Outcome remove(int row) { return deleteLine(doc, config, row); }

    // Columns 0, 1, 3, 4, 6, 7 and 8 of every line.
    QStringList grid() const
    {
        // The view counts lines from 0, unlike modify and remove. The chosen columns are the line
        // number, article, quantity, unit price, discount, amount and product id, so "1|ART
        // A|2|10.00|0.00|20.00|A" is 2 at 10.00 with no discount.
        const DocumentView v(doc);
        QStringList rows;
        for (int i = 0; i < v.lineCount(); ++i) {
            QStringList cells;
            for (int c : {0, 1, 3, 4, 6, 7, 8}) cells << v.cell(i, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
};

}  // namespace

// The editor's life as the user sees it, one action a row: what was said, what the grid
// shows and what the editor keeps.
TEST(LineEditorTable, AppendDuplicateModifyDeleteAndRefusalsKeepingTheInput)
{
    // One desk runs through the whole table, so the rows depend on their order: each starts from
    // the lines, the editor and the open modification that the row above left.
    Desk d;
    struct Step {
        const char* what;
        // Lambdas that return the fuller accept outcome are converted to the plain one here, which
        // is enough because the loop looks only at the success flag and the messages.
        std::function<Outcome(Desk&)> act;
        QStringList messages;
        QStringList grid;
        const char* editorArticle;  // what the editor's article box holds afterwards
        const char* editorQuantity;
    };
    const QString repeated = LineMessages::repeated;
    const Step steps[] = {
        {"append A",
         [](Desk& k) { return k.add(product("A", 1000), "2"); },
         {},
         {"1|ART A|2|10.00|0.00|20.00|A"},
         "",
         ""},
        {"append B",
         [](Desk& k) { return k.add(product("B", 550), "3"); },
         {},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "",
         ""},
        {"A again is refused and the editor keeps it",
         [](Desk& k) { return k.add(product("A", 1000), "4"); },
         {repeated},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART A",
         "4"},
        {"over the stock is refused, the quantity kept",
         [](Desk& k) { return k.add(product("C", 200, u'S', 5), "6"); },
         {LineMessages::overStock + "5"},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART C",
         "6"},
        {"a decimal comma is refused, the quantity kept",
         [](Desk& k) { return k.add(product("C", 200), "1,5"); },
         {"La cantidad \"1,5\" no es un número: escríbala con punto decimal (2.5)."},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART C",
         "1,5"},
        {"row 0 is not a line",
         [](Desk& k) { return k.modify(0); },
         {LineMessages::blank},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART C",
         "1,5"},
        {"modify line 1",
         [](Desk& k) { return k.modify(1); },
         {},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART A",
         "2"},
        {"line 1 changed to B is refused, the editor kept",
         [](Desk& k) {
             k.take(product("B", 550), "7");
             return k.accept();
         },
         {repeated},
         {"1|ART A|2|10.00|0.00|20.00|A", "2|ART B|3|5.50|0.00|16.50|B"},
         "ART B",
         "7"},
        {"line 1 changed to C",
         [](Desk& k) { return k.add(product("C", 200), "7"); },
         {},
         {"1|ART C|7|2.00|0.00|14.00|C", "2|ART B|3|5.50|0.00|16.50|B"},
         "",
         ""},
        {"delete line 1", [](Desk& k) { return k.remove(1); }, {}, {"2|ART B|3|5.50|0.00|16.50|B"}, "", ""},
        {"no line in row 2",
         [](Desk& k) { return k.remove(2); },
         {LineMessages::blank},
         {"2|ART B|3|5.50|0.00|16.50|B"},
         "",
         ""},
        {"the next line takes row 2 and its number",
         [](Desk& k) { return k.add(product("A", 1000)); },
         {},
         {"2|ART B|3|5.50|0.00|16.50|B", "2|ART A|1|10.00|0.00|10.00|A"},
         "",
         ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const Outcome o = s.act(d);
        EXPECT_EQ(o.messages, s.messages);
        // A refusal brings a message and a success brings none in this table, so one list of
        // expected messages settles both checks.
        EXPECT_EQ(o.ok, s.messages.isEmpty());
        // The whole grid is compared after each action, refused ones included, so a refusal that
        // had already written part of a line would show. It also shows that deleting does not
        // renumber: B keeps number 2 once it stands in the first row.
        EXPECT_EQ(d.grid(), s.grid);
        EXPECT_EQ(d.doc.editor.article, QString::fromUtf8(s.editorArticle));
        EXPECT_EQ(d.doc.editor.quantity, QString::fromUtf8(s.editorQuantity));
    }
}

// The order inside the accept matters: the stock book is fixed before the editor is checked for a
// product, while the currency is fixed only by an accepted line. Moving the product check to the
// front would change the first flag.
TEST(LineEditorAccept, AnEmptyEditorIsRefusedAndStillFixesTheStockBook)
{
    Desk d;
    const AcceptOutcome r = d.accept();
    EXPECT_EQ(r.messages, QStringList{LineMessages::noProduct});
    EXPECT_TRUE(d.doc.flags.stockBookLocked);
    EXPECT_FALSE(d.doc.flags.currencyLocked);
    EXPECT_TRUE(d.doc.lines.empty());
}

TEST(LineEditorAccept, AnAcceptedLineEmptiesTheEditorAndFixesTheCurrency)
{
    Desk d;
    ProductPick p = product("A", 1000);
    p.serial = QStringLiteral("SN1");
    p.warranty = QStringLiteral("3 meses");
    const AcceptOutcome r = d.add(p, "2");
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    // The outcome tells the caller whether a line was appended or modified and in which row,
    // counted from 1 as the grid does.
    EXPECT_EQ(r.handed, AcceptOutcome::Handed::Appended);
    EXPECT_EQ(r.row, 1);
    EXPECT_TRUE(d.doc.flags.currencyLocked);
    EXPECT_EQ(d.doc.flags.save, SaveMark::Pending);
    const LineEditor& e = d.doc.editor;
    EXPECT_TRUE(e.article.isEmpty() && e.quantity.isEmpty() && e.unitPrice.isEmpty() && e.productId.isEmpty());
    EXPECT_TRUE(e.serial.isEmpty() && e.warranty.isEmpty());
    // After an accepted line the two discount boxes go back to "0" while the other boxes become
    // empty. Clearing the whole document differs, as it empties these two as well.
    EXPECT_EQ(e.discountPercent, QStringLiteral("0"));
    EXPECT_EQ(e.discount, QStringLiteral("0"));
}

// Each case offers 5 units. The limit itself is accepted and 5.5 is refused. Where 50 passes, the
// reason is a service, the switch, goods coming in or a member that does not check; the cash desk
// heeds the service mark but not the switch.
TEST(LineEditorAccept, StockCheckByMember)
{
    struct Case {
        const char* what;
        LineEditorConfig config;
        const char* use;
        bool switchedOff;
        bool incoming;
        const char* quantity;
        bool accepted;
    };
    const Case cases[] = {
        {"equal to the stock", LineEditorConfig::sales(), "D", false, false, "5", true},
        {"above the stock", LineEditorConfig::sales(), "D", false, false, "5.5", false},
        {"a service", LineEditorConfig::sales(), "SERVICIO_", false, false, "50", true},
        {"stock control off", LineEditorConfig::sales(), "D", true, false, "50", true},
        {"cash desk ignores the switch", LineEditorConfig::cashDesk(), "D", true, false, "50", false},
        {"cash desk exempts services", LineEditorConfig::cashDesk(), "SERVICIO_", false, false, "50", true},
        {"store guide taking goods in", LineEditorConfig::storeGuide(), "D", false, true, "50", true},
        {"store guide sending goods out", LineEditorConfig::storeGuide(), "D", false, false, "50", false},
        {"paint checks no stock", LineEditorConfig::paint(), "D", false, false, "50", true},
        {"production checks no stock", LineEditorConfig::production(), "D", false, false, "50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d(c.config);
        d.ctx.stockControlOff = c.switchedOff;
        // The direction belongs to the document and the switch to the context, so the store
        // guide's check can differ between two documents under the same settings.
        d.doc.flags.incoming = c.incoming;
        ProductPick p = product("A", 1000, u'S', 5);
        p.use = QString::fromUtf8(c.use);
        const AcceptOutcome r = d.add(p, c.quantity);
        EXPECT_EQ(r.ok, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(r.messages, QStringList{LineMessages::overStock + "5"});
        }
    }
}

// An empty expected discount marks a refusal, and the price column then holds the message.
// Conversion multiplies by the rate towards soles and divides towards dollars: 10 at 3.5 gives
// 35.00, and 35 gives 10.00. The discount is converted with the price, so 1 becomes 3.50.
TEST(LineEditorAccept, PriceAndDiscountComeIntoTheDocumentsCurrency)
{
    struct Case {
        Currency document;
        QChar letter;
        qint64 rate;
        const char* price;
        const char* discount;
        const char* gridPrice;  // or the message
        const char* gridDiscount;
    };
    const Case cases[] = {
        {Currency::Soles, u'D', 3'500'000, "10", "1", "35.00", "3.50"},
        {Currency::Dolares, u'S', 3'500'000, "35", "0", "10.00", "0.00"},
        {Currency::Soles, u'S', 3'500'000, "12.5", "0", "12.50", "0.00"},
        {Currency::Soles, u'X', 3'500'000, "10", "0", "35.00", "0.00"},  // an unknown letter differs
        {Currency::Dolares, u'X', 3'500'000, "35", "0", "10.00", "0.00"},
        {Currency::None, u'X', 3'500'000, "10", "0", "10.00", "0.00"},  // both unnamed: no conversion
        {Currency::None, u'S', 3'500'000, "10", "0", "ERROR EN LA DEFINICION DE MONEDA", ""},
        {Currency::Dolares, u'S', 0, "10", "0", "El tipo de cambio es cero: no se puede convertir el precio.", ""},
        {Currency::Soles, u'D', 3'480'000, "2.87", "0", "9.99", "0.00"},  // 2.87 x 3.48 = 9.9876
        // The rate as read, all six decimals: 10000 x 3.481234, not x 3.4812.
        {Currency::Soles, u'D', 3'481'234, "10000", "0", "34812.34", "0.00"},
        {Currency::Dolares, u'S', 3'481'234, "34812.34", "0", "10000.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.price) + " " + c.gridPrice);
        Desk d;
        d.doc.header.currency = c.document;
        d.ctx.rateMicros = c.rate;
        // The product brings a price of 0 because the next lines type the price and the discount
        // as text. That lets a case use an exact text such as "2.87" and pass through the same
        // parsing as the user's input.
        d.take(product("A", 0, c.letter));
        d.doc.editor.unitPrice = QString::fromUtf8(c.price);
        d.doc.editor.discount = QString::fromUtf8(c.discount);
        const LineEditor typed = d.doc.editor;
        const AcceptOutcome r = d.accept();
        if (QString::fromUtf8(c.gridDiscount).isEmpty()) {
            EXPECT_EQ(r.messages, QStringList{QString::fromUtf8(c.gridPrice)});
            // The whole editor is compared with the copy taken before the accept, so a failed
            // conversion may not leave a converted price or discount in the boxes. Otherwise a
            // second try would convert an amount that was converted already.
            EXPECT_EQ(d.doc.editor, typed);
            EXPECT_TRUE(d.doc.lines.empty());
            continue;
        }
        ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
        const DocumentView v(d.doc);
        EXPECT_EQ(v.cell(0, 4), QString::fromUtf8(c.gridPrice));
        EXPECT_EQ(v.cell(0, 6), QString::fromUtf8(c.gridDiscount));
    }
}

TEST(LineEditorAccept, TheDocumentDiscountSetsTheLineDiscountFirst)
{
    // The document's discount is held in thousandths of a percent, so 10'000 is 10 percent. Three
    // at 20.00 make 60.00, the discount is 6.00 and the amount 54.00.
    Desk d;
    d.doc.defaultDiscount = Percent{10'000};
    d.take(product("A", 2000), "3");
    // The percentage is already in the editor once the product is taken; the discount amount is
    // read from the line after the accept.
    EXPECT_EQ(d.doc.editor.discountPercent, QStringLiteral("10"));
    ASSERT_TRUE(d.accept().ok);
    EXPECT_EQ(DocumentView(d.doc).cell(0, 6), QStringLiteral("6.00"));
    EXPECT_EQ(DocumentView(d.doc).cell(0, 7), QStringLiteral("54.00"));

    // Without a document discount the amount typed by the user stands.
    Desk typed;
    typed.take(product("A", 2000), "3");
    typed.doc.editor.discountPercent = QStringLiteral("10");
    typed.doc.editor.discount = QStringLiteral("1");
    ASSERT_TRUE(typed.accept().ok);
    // Here the box says 10 percent, which would be 6.00, yet the typed 1 stands. With no document
    // discount the accept does not work the percentage out; that is left to the separate step run
    // by Enter.
    EXPECT_EQ(DocumentView(typed.doc).cell(0, 6), QStringLiteral("1.00"));
}

// The discount is taken on price times quantity and rounded to the cent: 19.90 x 3 is 59.70, and
// 10 percent of it is 5.97. A percentage with three decimals counts in full, so 12.345 percent of
// 10.00 is 1.2345 and gives 1.23.
TEST(LineEditorAccept, DiscountStepOnEnter)
{
    struct Case {
        const char *price, *quantity, *percent, *discount;
    };
    const Case cases[] = {{"19.9", "3", "10", "5.97"},
                          {"12.50", "3", "10", "3.75"},
                          {"10", "1", "33.3", "3.33"},
                          {"10", "1", "12.345", "1.23"}};
    for (const Case& c : cases) {
        DocumentState doc;
        doc.editor.unitPrice = QString::fromUtf8(c.price);
        doc.editor.quantity = QString::fromUtf8(c.quantity);
        doc.editor.discountPercent = QString::fromUtf8(c.percent);
        ASSERT_TRUE(computeLineDiscount(doc).ok);
        EXPECT_EQ(doc.editor.discount, QString::fromUtf8(c.discount)) << c.price;
    }
    DocumentState bad;
    bad.editor.unitPrice = QStringLiteral("12,5");
    EXPECT_EQ(computeLineDiscount(bad).messages,
              QStringList{"El precio \"12,5\" no es un número: escríbalo con punto decimal (12.50)."});
    // "0" is what a new editor holds. The refused step must leave it alone, so that an unreadable
    // price does not put a made-up discount in the box.
    EXPECT_EQ(bad.editor.discount, QStringLiteral("0"));
}

TEST(LineEditorAccept, AmountsOfAnAppendedLine)
{
    Desk d;
    d.take(product("A", 0), "2");
    d.doc.editor.unitPrice = QStringLiteral("10.5");
    d.doc.editor.discount = QStringLiteral("1");
    ASSERT_TRUE(d.accept().ok);
    d.take(product("B", 0), "1");
    // B's first try is refused because a discount of 10 is more than 1 x 5.00. The refusal leaves
    // B in the editor, so only the discount is typed again before the second accept, and 5.00 less
    // 4.00 leaves 1.00.
    d.doc.editor.unitPrice = QStringLiteral("5");
    // A discount over the line's price times its quantity is refused.
    d.doc.editor.discount = QStringLiteral("10");
    EXPECT_EQ(d.accept().messages, QStringList{LineMessages::discountOverAmount + QStringLiteral("5.00")});
    d.doc.editor.discount = QStringLiteral("4");
    ASSERT_TRUE(d.accept().ok);
    EXPECT_EQ(d.grid(), (QStringList{"1|ART A|2|10.50|1.00|20.00|A", "2|ART B|1|5.00|4.00|1.00|B"}));
}

// Ids are compared exactly, so "a" or "A " is another product than "A". A second serial of one
// product passes only in inventory mode 1, and a sale needs trade mode 2 besides. In that
// inventory mode the same serial, or none on both lines, brings the serial message instead of the
// plain one.
TEST(LineEditorRepeats, TheRepetitionCheckByMemberAndSettings)
{
    struct Case {
        const char* what;
        LineEditorConfig config;
        int inventory, trade;
        bool servicesMode;
        const char *firstId, *firstSerial, *secondId, *secondSerial;
        QString message;  // empty: appended
    };
    const QString rep = LineMessages::repeated;
    const QString repSerial = LineMessages::repeatedSerial;
    const Case cases[] = {
        {"same id", LineEditorConfig::sales(), 0, 0, false, "A", "", "A", "", rep},
        {"id differs in case", LineEditorConfig::sales(), 0, 0, false, "A", "", "a", "", {}},
        {"id differs by a blank", LineEditorConfig::sales(), 0, 0, false, "A", "", "A ", "", {}},
        {"same id and serial", LineEditorConfig::sales(), 1, 0, false, "A", "S1", "A", "S1", repSerial},
        {"no serial twice", LineEditorConfig::supplies(), 1, 0, false, "A", "", "A", "", repSerial},
        {"another serial in a sale", LineEditorConfig::sales(), 1, 0, false, "A", "S1", "A", "S2", rep},
        {"another serial, trade 2", LineEditorConfig::sales(), 1, 2, false, "A", "S1", "A", "S2", {}},
        {"another serial in an order", LineEditorConfig::orders(), 1, 0, false, "A", "S1", "A", "S2", {}},
        {"another serial in supplies", LineEditorConfig::supplies(), 1, 0, false, "A", "S1", "A", "S2", {}},
        {"another serial, no serial mode", LineEditorConfig::orders(), 0, 2, false, "A", "S1", "A", "S2", rep},
        {"cash desk ignores serials", LineEditorConfig::cashDesk(), 1, 2, false, "A", "S1", "A", "S2", rep},
        {"services picked again", LineEditorConfig::sales(), 0, 0, true, "A", "", "A", "", {}},
        {"supplies do not know the picker", LineEditorConfig::supplies(), 0, 0, true, "A", "", "A", "", rep},
        {"paint repeats freely", LineEditorConfig::paint(), 0, 0, false, "A", "", "A", "", {}},
        {"production repeats freely", LineEditorConfig::production(), 0, 0, false, "A", "", "A", "", {}},
        {"a line with no product id", LineEditorConfig::sales(), 0, 0, false, "A", "", "", "", rep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d(c.config);
        d.ctx.inventoryMode = c.inventory;
        d.ctx.tradeMode = c.trade;
        d.doc.flags.servicesMode = c.servicesMode;
        // The first line must go in under each configuration, or the second could not be a
        // repetition and the case would prove nothing.
        ASSERT_TRUE(d.add(serialItem(c.firstId, 100, c.firstSerial)).ok);
        const AcceptOutcome r = d.add(serialItem(c.secondId, 100, c.secondSerial));
        EXPECT_EQ(r.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // Counting the lines shows that the refused product left no line behind and that the
        // permitted one became a line of its own instead of adding to the first.
        EXPECT_EQ(d.doc.lines.size(), c.message.isEmpty() ? 2u : 1u);
    }
}

TEST(LineEditorRepeats, SerialColumnsAreWrittenUnderTheSwitches)
{
    struct Case {
        const char* what;
        LineEditorConfig config;
        int inventory, trade;
        const char *serial, *purchaseLine;
    };
    const Case cases[] = {
        {"sale, no switch", LineEditorConfig::sales(), 0, 0, "", ""},
        {"first sale, no switch", LineEditorConfig::salesWithSerial(), 0, 0, "SN", ""},
        {"sale, trade 2", LineEditorConfig::sales(), 0, 2, "SN", "41"},
        {"order, trade 2", LineEditorConfig::orders(), 0, 2, "", ""},
        {"order, inventory 1", LineEditorConfig::orders(), 1, 0, "SN", "41"},
        {"cash desk", LineEditorConfig::cashDesk(), 1, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk d(c.config);
        d.ctx.inventoryMode = c.inventory;
        d.ctx.tradeMode = c.trade;
        ASSERT_TRUE(d.add(serialItem("A", 100, "SN", 41)).ok);
        // Column 15 holds the serial and column 14 the purchase line. An item that is not recorded
        // must show as empty text, which is why the number 41 is compared as text too.
        EXPECT_EQ(DocumentView(d.doc).cell(0, 15), QString::fromUtf8(c.serial));
        EXPECT_EQ(DocumentView(d.doc).cell(0, 14), QString::fromUtf8(c.purchaseLine));
    }
}

// What a member's profile says of the products it takes: a product with no stock, the
// price put into the editor, and a composite's mark carried to its line.
TEST(LineEditorProduct, TheSearchFillsTheEditorByMember)
{
    const struct {
        WindowName window;
        LineEditorConfig rules;
        bool takesNoStock;     // a product with no stock is taken
        const char* price;     // the price the editor shows for one of 10.00
        const char* pack;      // the serial box of a composite's line
    } cases[] = {
        {Win::frm_busq_venta, LineEditorConfig::salesWithSerial(), false, "10.00", "2"},
        {Win::frm_busq_venta2, LineEditorConfig::sales(), false, "10.00", ""},
        {Win::frm_GR_ALMACEN, LineEditorConfig::storeGuide(), true, "0", ""},
        {Win::frm_busq_orden, LineEditorConfig::orders(), false, "10.00", ""},
        {Win::frm_PINTURA, LineEditorConfig::paint(), true, "10.00", ""},
        {Win::frm_PRODUC, LineEditorConfig::production(), true, "10.00", ""},
        {Win::frm_INSUMO, LineEditorConfig::supplies(), false, "10.00", ""},
        {Win::frm_busq_venta1, LineEditorConfig::cashDesk(), false, "10.00", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window.name());
        // The rules come from two places: the configuration given in the row and the window's
        // profile. Both must be joined before the desk is built, as the bare configuration would
        // test something other than the window's own behaviour.
        const LineEditorConfig rules = lineRulesOf(*profileOf(c.window), c.rules);
        Desk none(rules);
        const Outcome taken = none.take(product("A", 1000, u'D', 0));
        EXPECT_EQ(taken.ok, c.takesNoStock);
        EXPECT_EQ(taken.messages, c.takesNoStock ? QStringList() : QStringList{LineMessages::zeroStock});
        // A product with no stock is turned away when it is taken, before any quantity is checked,
        // and the editor stays empty. Members that take it have it in the editor at once.
        EXPECT_EQ(none.doc.editor.empty(), !c.takesNoStock);

        Desk d(rules);
        ProductPick pack = product("K", 1000, u'D');
        // The product's kind "2" is what marks the composite. Only the first sales window copies
        // that mark into the serial box; in the other rows the box stays empty.
        pack.kind = QStringLiteral("2");
        ASSERT_TRUE(d.take(pack).ok);
        EXPECT_EQ(d.doc.editor.unitPrice, QString::fromLatin1(c.price));
        EXPECT_EQ(d.doc.editor.quantity, QStringLiteral("1"));
        EXPECT_EQ(d.doc.editor.priceCurrency, u'D');
        EXPECT_EQ(d.doc.editor.serial, QString::fromLatin1(c.pack));
    }
}

// A line's quantity is more than nothing, and its discount at most its price times its
// quantity; the editor keeps what the user typed to be corrected.
TEST(LineEditorAccept, QuantityAndDiscountWithinTheLine)
{
    const QString over = LineMessages::discountOverAmount;
    // The limit is price times quantity at 4.00 each. For 2 it is 8.00: a discount of 8 passes and
    // leaves 0.00, while 8.01 is refused by one cent. Half a unit is worth 2.00, so a discount of
    // 1.50 leaves 0.50. "0.000" is refused as a number equal to zero, not by its text.
    const struct {
        const char* quantity;
        const char* discount;
        QStringList messages;
        const char* line;  // columns 0, 1, 3, 4, 6, 7 and 8 of the line appended
    } cases[] = {
        {"0", "0", {LineMessages::noQuantity}, nullptr},
        {"", "0", {LineMessages::noQuantity}, nullptr},
        {"0.000", "0", {LineMessages::noQuantity}, nullptr},
        {"1", "999", {over + QStringLiteral("4.00")}, nullptr},
        {"2", "8.01", {over + QStringLiteral("8.00")}, nullptr},
        {"2", "8", {}, "1|ART A|2|4.00|8.00|0.00|A"},
        {"0.5", "1.50", {}, "1|ART A|0.5|4.00|1.50|0.50|A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quantity) + " / " + c.discount);
        Desk d;
        ASSERT_TRUE(d.take(product("A", 400), c.quantity).ok);
        d.doc.editor.discount = QString::fromLatin1(c.discount);
        const AcceptOutcome r = d.accept();
        // A case with no expected line is a refusal, so the same pointer decides the success flag,
        // the grid and whether the boxes are compared.
        EXPECT_EQ(r.ok, c.line != nullptr);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(d.grid(), c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList());
        if (!c.line) {
            // The text must come back exactly as typed, "0.000" included, and not as a number
            // formatted again.
            EXPECT_EQ(d.doc.editor.quantity, QString::fromLatin1(c.quantity));
            EXPECT_EQ(d.doc.editor.discount, QString::fromLatin1(c.discount));
        }
    }
}

// An empty price box is no price of 0: the line is refused and the box kept to be
// filled in; a typed 0 is a price.
TEST(LineEditorAccept, AnEmptyPriceIsRefusedATypedZeroIsAPrice)
{
    // A box with only blanks counts as empty. The distinction matters because a missing price read
    // as 0 would let a line worth 0.00 into the document, which is right only when the user typed
    // that 0.
    const struct {
        const char* price;
        QStringList messages;
        const char* line;
    } cases[] = {
        {"", {LineMessages::noPrice}, nullptr},
        {"   ", {LineMessages::noPrice}, nullptr},
        {"0", {}, "1|ART A|2|0.00|0.00|0.00|A"},
        {"4.11", {}, "1|ART A|2|4.11|0.00|8.22|A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        Desk d;
        ASSERT_TRUE(d.take(product("A", 400), "2").ok);
        d.doc.editor.unitPrice = QString::fromLatin1(c.price);
        const AcceptOutcome r = d.accept();
        EXPECT_EQ(r.ok, c.line != nullptr);
        EXPECT_EQ(r.messages, c.messages);
        EXPECT_EQ(d.grid(), c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList());
    }
}

TEST(LineEditorModify, ModifyingToAnotherProductTakesThatProductsColumns)
{
    Desk d;
    // Inventory mode 1 makes the sale write the serial and purchase line columns, so the change
    // from SA and 10 to SB and 20 can be seen in the finished row.
    d.ctx.inventoryMode = 1;
    ProductPick a = serialItem("A", 1000, "SA", 10);
    a.warranty = QStringLiteral("3 meses");
    ASSERT_TRUE(d.add(a, "2").ok);
    ASSERT_TRUE(d.modify(1).ok);

    ProductPick b = serialItem("B", 700, "SB", 20);
    b.use = QStringLiteral("E");
    b.measureKind = QStringLiteral("unidades");
    b.warranty = QStringLiteral("6 meses");
    const AcceptOutcome r = d.add(b, "3");
    ASSERT_TRUE(r.ok) << r.messages.join(u'\n').toStdString();
    EXPECT_EQ(r.handed, AcceptOutcome::Handed::Modified);
    EXPECT_FALSE(d.doc.modifying);

    const DocumentView v(d.doc);
    QStringList cells;
    for (int c = 0; c < v.columnCount(); ++c) cells << v.cell(0, c);
    // The cells follow the grid's columns from 0 to 15. The amount is 3 x 7.00, and "3.50" in
    // column 13 is the purchase price, half of B's 7.00.
    EXPECT_EQ(cells, (QStringList{"1", "ART B", "PRINCIPAL", "3", "7.00", "0.00", "0.00", "21.00", "B", "E", "unidades",
                                  "caja B", "6 meses", "3.50", "20", "SB"}));
}

TEST(LineEditorModify, AnUnchangedLineKeepsItsOwnColumns)
{
    Desk d;
    d.ctx.inventoryMode = 1;
    const ProductPick a = serialItem("A", 1000, "SA", 10);
    ASSERT_TRUE(d.add(a, "2").ok);
    ASSERT_TRUE(d.add(product("B", 500)).ok);
    // A copy is needed, not a reference: the accept writes the line in place, and a reference
    // would compare the changed line with itself.
    const Line before = d.doc.lines[0];
    ASSERT_TRUE(d.modify(1).ok);
    // Only the quantity is touched and no product is taken again, so the serial, the purchase line
    // and the unit can come back only through what the modification loaded from the line.
    d.doc.editor.quantity = QStringLiteral("1");
    ASSERT_TRUE(d.accept().ok);
    Line expected = before;
    expected.quantity = Quantity{1000};
    const Line& after = d.doc.lines[0];
    EXPECT_EQ(after.amount(), 1000);
    EXPECT_EQ(after.serial, expected.serial);
    EXPECT_EQ(after.purchaseLineId, expected.purchaseLineId);
    EXPECT_EQ(after.unitName, expected.unitName);
    EXPECT_EQ(after.number, 1);
    EXPECT_EQ(d.doc.lines[1].productId, QStringLiteral("B"));
}

TEST(LineEditorModify, EachLineKeepsItsOwnCurrency)
{
    Desk d;                                           // a document in soles, rate 3.5
    ASSERT_TRUE(d.add(product("A", 1000, u'D')).ok);  // ten dollars: 35.00 soles
    ASSERT_TRUE(d.add(product("B", 700, u'S')).ok);   // the editor now holds a soles product
    // The editor last dealt with a soles product, so the currency letter must come from the line.
    // If the letter stayed S, the 10.00 would be accepted as soles and the line would fall from
    // 35.00 to 10.00.
    ASSERT_TRUE(d.modify(1).ok);
    EXPECT_EQ(d.doc.editor.unitPrice, QStringLiteral("10.00"));
    EXPECT_EQ(d.doc.editor.priceCurrency, u'D');
    ASSERT_TRUE(d.accept().ok);
    EXPECT_EQ(DocumentView(d.doc).cell(0, 4), QStringLiteral("35.00"));

    ASSERT_TRUE(d.modify(2).ok);
    EXPECT_EQ(d.doc.editor.unitPrice, QStringLiteral("7.00"));
    EXPECT_EQ(d.doc.editor.priceCurrency, u'S');
}

TEST(LineEditorModify, ALineEnteredHereComesBackAsItWasTyped)
{
    // Ten soles on a document in dollars at 3.5 are 2.86; converted back they would be
    // 10.01, which nobody typed.
    Desk d;
    d.doc.header.currency = Currency::Dolares;
    ASSERT_TRUE(d.add(product("A", 1000, u'S')).ok);
    EXPECT_EQ(DocumentView(d.doc).cell(0, 4), QStringLiteral("2.86"));
    ASSERT_TRUE(d.modify(1).ok);
    EXPECT_EQ(d.doc.editor.unitPrice, QStringLiteral("10.00"));
    EXPECT_EQ(d.doc.editor.priceCurrency, u'S');
    // Accepting with nothing changed must give 2.86 again, so that opening and closing a line any
    // number of times does not move its price by a cent.
    ASSERT_TRUE(d.accept().ok);
    EXPECT_EQ(DocumentView(d.doc).cell(0, 4), QStringLiteral("2.86"));
}

TEST(LineEditorModify, LoadingConvertsBackAndSaysWhenItCannot)
{
    Desk d;
    d.ctx.rateMicros = 3'480'000;
    ASSERT_TRUE(d.add(product("A", 1000, u'S')).ok);
    // A line read back from its stored rows: its price as typed is not known.
    d.doc.lines[0].unitPrice = 3480;
    d.doc.lines[0].discount = 348;
    d.doc.lines[0].priceCurrency = u'D';
    // Without its own typed price the line can only be converted back from the document's
    // currency: 34.80 soles at 3.48 are 10.00 dollars, and the discount of 3.48 is 1.00.
    d.doc.lines[0].ownPrice.reset();
    ASSERT_TRUE(d.modify(1).ok);
    EXPECT_EQ(d.doc.editor.unitPrice, QStringLiteral("10.00"));
    EXPECT_EQ(d.doc.editor.discount, QStringLiteral("1.00"));

    // With no document currency the conversion back cannot be done. The line is loaded all the
    // same with the document's 34.80 unconverted, and the user is told through a notice; the
    // outcome stays a success, unlike a refusal, which speaks through its messages.
    d.doc.header.currency = Currency::None;
    const Outcome o = d.modify(1);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(o.notices, QStringList{LineMessages::currencyError});
    EXPECT_EQ(d.doc.editor.unitPrice, QStringLiteral("34.80"));
    // This 0 is the index of the first line, meaning it is being modified. No modification at all
    // is an empty value, which other tests check with EXPECT_FALSE.
    EXPECT_EQ(d.doc.modifying, 0);
}

TEST(LineEditorModify, TheStockCheckCountsTheLinesOwnQuantityBack)
{
    Desk d;
    ASSERT_TRUE(d.add(product("A", 1000, u'S', 10), "4").ok);
    ASSERT_TRUE(d.modify(1).ok);
    // The line already holds 4 of the 10. Counted as taken, they would leave 6 and refuse this 8,
    // although the new quantity replaces the old one. The limit for the line is therefore the full
    // 10, which is the figure the refusal of 11 names.
    d.doc.editor.quantity = QStringLiteral("8");
    d.ctx.stock.available = Quantity{10'000};  // the store holds ten; the line is not saved
    const AcceptOutcome up = d.accept();
    EXPECT_TRUE(up.ok) << up.messages.join(u'\n').toStdString();
    EXPECT_EQ(DocumentView(d.doc).cell(0, 3), QStringLiteral("8"));

    ASSERT_TRUE(d.modify(1).ok);
    d.doc.editor.quantity = QStringLiteral("11");
    EXPECT_EQ(d.accept().messages, QStringList{LineMessages::overStock + "10"});
    EXPECT_EQ(d.doc.modifying, 0);  // still modifying, the typed quantity kept
    EXPECT_EQ(d.doc.editor.quantity, QStringLiteral("11"));
}

TEST(LineEditorModify, OtherUnsavedLinesOfTheProductCountAgainstTheStock)
{
    Desk d;
    // Both modes are needed for a sale to hold two serials of one product. Without them the second
    // serial would be refused as a repetition and the stock check would not be what is tested.
    d.ctx.inventoryMode = 1;
    d.ctx.tradeMode = 2;
    ProductPick one = product("A", 1000, u'S', 3);
    one.serial = QStringLiteral("S1");
    ASSERT_TRUE(d.add(one, "2").ok);
    ProductPick two = one;
    two.serial = QStringLiteral("S2");
    // The first line takes 2 of the 3 units though nothing is saved yet, so the message names the
    // 1 that is left. Asking for 1 then fits exactly.
    EXPECT_EQ(d.add(two, "2").messages, QStringList{LineMessages::overStock + "1"});
    EXPECT_TRUE(d.add(two, "1").ok);
}

TEST(LineEditorModify, RowsWithNoLineAreNeverLoaded)
{
    Desk d;
    ASSERT_TRUE(d.add(product("A", 1000)).ok);
    d.take(product("B", 500), "3");
    const LineEditor typed = d.doc.editor;
    // Row 0 is the header, 2 is the free row below the only line and -1 is no row at all. The
    // product B waiting in the editor must survive each try, as loading is the step that would
    // replace it.
    for (int row : {0, 2, -1}) {
        EXPECT_EQ(d.modify(row).messages, QStringList{LineMessages::blank}) << row;
        EXPECT_FALSE(d.doc.modifying);
        EXPECT_EQ(d.doc.editor, typed);
    }
}

TEST(LineEditorModify, EndingTheModificationWritesNothing)
{
    Desk d;
    ASSERT_TRUE(d.add(product("A", 1000)).ok);
    ASSERT_TRUE(d.modify(1).ok);
    d.doc.editor.quantity = QStringLiteral("9");
    // Ending only lets go of the line. The typed 9 stays in the editor and the line keeps its
    // quantity of 1, so the next accept treats the editor as a new line.
    endModify(d.doc);
    EXPECT_FALSE(d.doc.modifying);
    EXPECT_EQ(d.doc.editor.quantity, QStringLiteral("9"));
    EXPECT_EQ(d.grid(), QStringList{"1|ART A|1|10.00|0.00|10.00|A"});
    // ">>" now appends: the same product is a repetition.
    EXPECT_EQ(d.accept().messages, QStringList{LineMessages::repeated});
}

TEST(LineEditorModify, ASerialLineCanBeModifiedBesideAnotherSerialOfItsProduct)
{
    Desk d(LineEditorConfig::orders());
    d.ctx.inventoryMode = 1;
    ASSERT_TRUE(d.add(serialItem("A", 1000, "S1")).ok);
    ASSERT_TRUE(d.add(serialItem("A", 1000, "S2")).ok);
    ASSERT_TRUE(d.modify(2).ok);
    d.doc.editor.unitPrice = QStringLiteral("9");
    // The repetition check has to pass over the line being modified, or S2 would be found as a
    // repetition of itself. S1 does not stand in the way, since orders in inventory mode 1 tell
    // serials apart.
    EXPECT_TRUE(d.accept().ok);
    EXPECT_EQ(DocumentView(d.doc).cell(1, 4), QStringLiteral("9.00"));
}

TEST(LineEditorDelete, DeletingActsOnTheLine)
{
    Desk d;
    ASSERT_TRUE(d.add(product("A", 1000)).ok);
    d.take(product("B", 500));
    d.doc.editor.discountPercent.clear();  // a line appended with an empty percentage box
    ASSERT_TRUE(d.accept().ok);
    ASSERT_TRUE(d.add(product("C", 200)).ok);
    // The row alone decides which line goes, so the empty percentage box has no say in it. C keeps
    // its number 3 although it now stands in the second row.
    EXPECT_TRUE(d.remove(2).ok);
    EXPECT_EQ(d.grid(), (QStringList{"1|ART A|1|10.00|0.00|10.00|A", "3|ART C|1|2.00|0.00|2.00|C"}));
    // The free row comes from the count of lines, two plus one, and not from the last line's
    // number, which would give 4.
    EXPECT_EQ(d.doc.freeRow(), 3);
}

TEST(LineEditorDelete, ASavedLineStaysAndTheSaveStillFindsTheUnsavedOnes)
{
    Desk d;
    ASSERT_TRUE(d.add(product("A", 1000)).ok);
    // Saved lines are the first ones of the document, and savedLines counts them. Lines added
    // afterwards stand behind that mark and can still be changed or deleted.
    markLinesSaved(d.doc);
    ASSERT_TRUE(d.add(product("B", 500)).ok);
    ASSERT_TRUE(d.add(product("C", 200)).ok);
    EXPECT_EQ(d.remove(1).messages, QStringList{LineMessages::savedNoDelete});
    EXPECT_EQ(d.modify(1).messages, QStringList{LineMessages::savedNoModify});
    EXPECT_TRUE(d.remove(2).ok);
    // The save writes the lines after the saved one: C is still among them.
    ASSERT_EQ(d.doc.savedLines, 1);
    // Deleting an unsaved line must leave the count of saved ones at 1. A larger count would make
    // the save pass over C, and a smaller one would make it write A a second time.
    ASSERT_EQ(d.doc.lines.size(), 2u);
    EXPECT_EQ(d.doc.lines[1].productId, QStringLiteral("C"));
}

TEST(LineEditorDelete, TheLineBeingModifiedIsFollowedOrReleased)
{
    Desk d;
    for (const char* id : {"A", "B", "C"}) ASSERT_TRUE(d.add(product(id, 100)).ok);
    ASSERT_TRUE(d.modify(3).ok);
    ASSERT_TRUE(d.remove(1).ok);
    // The open line's index moves from 2 to 1 when a line above it goes. Left at 2 it would point
    // past the two remaining lines, and the accept below could not reach C.
    EXPECT_EQ(d.doc.modifying, 1);  // C now stands in row 2
    d.doc.editor.quantity = QStringLiteral("2");
    ASSERT_TRUE(d.accept().ok);
    EXPECT_EQ(d.grid(), (QStringList{"2|ART B|1|1.00|0.00|1.00|B", "3|ART C|2|1.00|0.00|2.00|C"}));

    ASSERT_TRUE(d.modify(2).ok);
    ASSERT_TRUE(d.remove(2).ok);
    // When the open line itself is deleted the modification ends, so a later accept cannot write
    // over the line that moves into its place.
    EXPECT_FALSE(d.doc.modifying);
}

TEST(LineEditorDelete, ClearingEmptiesTheLinesTheEditorAndTheCustomer)
{
    Desk d;
    d.doc.header.customer.name = QStringLiteral("JUAN PEREZ");
    for (const char* id : {"A", "B"}) ASSERT_TRUE(d.add(product(id, 100)).ok);
    markLinesSaved(d.doc);
    ASSERT_TRUE(d.add(product("C", 100)).ok);
    ASSERT_TRUE(d.modify(3).ok);
    // Clearing also takes the saved lines, which a single delete refuses, and must set their count
    // back to 0. With the count left at 2, the next save would pass over the first two lines
    // entered afterwards.
    clearLines(d.doc);
    EXPECT_TRUE(d.doc.lines.empty());
    EXPECT_EQ(d.doc.savedLines, 0);
    EXPECT_FALSE(d.doc.modifying);
    EXPECT_FALSE(d.doc.flags.headerLocked);
    EXPECT_TRUE(d.doc.header.customer.name.isEmpty());
    const LineEditor& e = d.doc.editor;
    for (const QString* box : {&e.article, &e.quantity, &e.unitPrice, &e.discountPercent, &e.discount, &e.productId})
        EXPECT_TRUE(box->isEmpty());
    EXPECT_EQ(d.doc.freeRow(), 1);
    // A product that was in the old list is accepted again, so nothing of it remains for the
    // repetition check, and the numbering starts again from 1.
    ASSERT_TRUE(d.add(product("A", 100)).ok);
    EXPECT_EQ(d.doc.lines[0].number, 1);
}

TEST(LineEditorMembers, TheCashDesksGridGrows)
{
    Desk d(LineEditorConfig::cashDesk());
    for (int i = 1; i <= 14; ++i) {
        // The local array keeps the id's bytes alive while product() copies them into its strings.
        // The ids differ because the cash desk refuses a repeated product.
        const QByteArray id = "P" + QByteArray::number(i);
        ASSERT_TRUE(d.add(product(id.constData(), 100), "4").ok) << i;
    }
    const DocumentView v(d.doc, DocumentView::Grid::CashDesk);
    EXPECT_EQ(v.lineCount(), 14);
    // In the cash desk's grid the first column shows the quantity, as column 3 does; the line
    // number would read 14 here.
    EXPECT_EQ(v.cell(13, 0), QStringLiteral("4"));
    EXPECT_EQ(v.cell(13, 3), QStringLiteral("4"));
    // Under the cash desk's configuration accepted lines fix neither the stock book nor the
    // currency, unlike a sale.
    EXPECT_FALSE(d.doc.flags.stockBookLocked);
    EXPECT_FALSE(d.doc.flags.currencyLocked);
}

TEST(LineEditorMembers, ProductionKeepsTheAcceptedProductInView)
{
    Desk d(LineEditorConfig::production());
    ASSERT_TRUE(d.add(product("A", 1000)).ok);
    // Production leaves the article in the editor after the line is accepted, where a sale empties
    // it. Supplies stand beside it as the contrast, with the unit name gone as well.
    EXPECT_EQ(d.doc.editor.article, QStringLiteral("ART A"));
    Desk s(LineEditorConfig::supplies());
    ASSERT_TRUE(s.add(product("A", 1000)).ok);
    EXPECT_TRUE(s.doc.editor.unitName.isEmpty());
}

TEST(LineEditorSpare, TheRowOfAProduct)
{
    Desk d;
    for (const char* id : {"A", "B"}) ASSERT_TRUE(d.add(product(id, 100)).ok);
    // The answer is a grid row from 1, so 0 can mean that no line has the product. Letter case
    // counts, and an empty id finds nothing.
    EXPECT_EQ(rowOfProduct(d.doc, QStringLiteral("B")), 2);
    EXPECT_EQ(rowOfProduct(d.doc, QStringLiteral("b")), 0);
    EXPECT_EQ(rowOfProduct(d.doc, QString()), 0);
}

/*
 * Moves lines between the editor and the document's line list, under rules that a LineEditorConfig
 * sets for the kind of window. A pick fills the editor as text; acceptEditor turns that text into
 * numbers, checks them, converts them to the document's currency and hands the line to appendLine
 * or writeModifiedLine. loadLineForModify goes the other way and sets doc.modifying, the index
 * that decides which of those two the next accept uses. Rows passed in and out count from 1, while
 * doc.modifying and savedLines work on indexes from 0.
 */
#include "documents/model/line_rules.h"

namespace Documents {

namespace {

const QString kQuantity = QStringLiteral("La cantidad");
const QString kPrice = QStringLiteral("El precio");
const QString kPercent = QStringLiteral("El porcentaje de descuento");
const QString kDiscount = QStringLiteral("El descuento");

// The editor's typed amounts as numbers, or the message of the first box that holds none.
struct EditorAmounts {
    // Price and discount here are still in the product's currency; acceptEditor converts them just
    // before it builds the line.
    Quantity quantity;
    Cents unitPrice = 0;
    Percent discountPercent;
    Cents discount = 0;
};

// Reads all four boxes, so even a caller that needs only some of them is refused when another
// holds bad text. A blank price is reported ahead of a bad quantity; the other messages follow the
// order of the list below.
std::optional<EditorAmounts> readEditor(const LineEditor& e, Outcome& out)
{
    const auto q = parseQuantity(e.quantity, kQuantity);
    // An empty price box is no price of 0: the line would go in at nothing without a word.
    if (e.unitPrice.trimmed().isEmpty()) {
        out.fail(LineMessages::noPrice);
        return std::nullopt;
    }
    const auto p = parseCents(e.unitPrice, kPrice);
    const auto pc = parsePercent(e.discountPercent, kPercent);
    const auto d = parseCents(e.discount, kDiscount);
    for (const QString* m : {&q.message, &p.message, &pc.message, &d.message})
        if (!m->isEmpty()) {
            out.fail(*m);
            return std::nullopt;
        }
    return EditorAmounts{*q.value, *p.value, *pc.value, *d.value};
}

// Converts an amount between the product's currency and the document's. `toDocument`
// is the direction of ">>"; loading a line for modification goes the other way.
// Empty when the document's currency is not named or the rate is zero (`out` says why).
std::optional<Cents> convert(Cents amount, Currency document, Currency product, bool toDocument, qint64 rate,
                             Outcome& out)
{
    // Equal currencies return before the rate is looked at, so a document in its products'
    // currency works without a rate for the day.
    if (document == product) return amount;
    if (document == Currency::None) {
        out.fail(LineMessages::currencyError);
        return std::nullopt;
    }
    if (rate <= 0) {
        out.fail(LineMessages::zeroRate);
        return std::nullopt;
    }
    // Soles documents hold dollars times the rate, dollar documents soles over it.
    const bool multiply = (document == Currency::Soles) == toDocument;
    // The rate is in millionths: at 3.75 (3,750,000), 1,000 cents of dollars become 3,750 of
    // soles, and 3,750 of soles become 1,000 of dollars. An amount at kMaxPrice times 1,000,000 is
    // about 10^15, which a qint64 holds.
    const Cents converted =
        multiply ? roundedQuotient(amount * rate, 1'000'000) : roundedQuotient(amount * 1'000'000, rate);
    // The parser bounded the amount in its own currency, and conversion can carry it past the
    // limit: 400,000,000 cents of dollars at 3.75 are 1,500,000,000 of soles.
    if (converted > kMaxPrice) {
        out.fail(QStringLiteral("%1 es demasiado grande: %2").arg(kPrice, centsText(converted)));
        return std::nullopt;
    }
    return converted;
}

// The message that refuses `productId` (with `serial`) as already on a line other than
// `skip`, or an empty text. The key is compared as exact text; a line with no product id
// never passes, as the blank row it would take already matches it.
QString repeatRefusal(const DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx,
                      const QString& productId, const QString& serial, std::optional<int> skip)
{
    // These two exemptions come before the test for an empty product id, so a window without a
    // repeat rule, or one in services mode, also takes lines that have no id.
    if (config.repeats == RepeatRule::None) return {};
    if (config.servicesModeSkipsRepeats && doc.flags.servicesMode) return {};
    if (productId.isEmpty()) return LineMessages::repeated;
    // Serials tell lines apart only in inventory mode 1 and when the rule is not ProductOnly;
    // otherwise a second line of the same product is refused whatever its serial.
    const bool serials = config.repeats != RepeatRule::ProductOnly && ctx.inventoryMode == 1;
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        if (skip == i) continue;
        const Line& l = doc.lines[size_t(i)];
        if (l.productId != productId) continue;
        if (!serials) return LineMessages::repeated;
        // Two lines of one product that both lack a serial count as the same serial. With serials
        // A1 and A2 the loop goes on, unless SerialByTrade applies and the trade mode is not 2.
        if (l.serial == serial) return LineMessages::repeatedSerial;
        if (config.repeats == RepeatRule::SerialByTrade && ctx.tradeMode != 2) return LineMessages::repeated;
    }
    return {};
}

// A service line is exempt under every setting. The switch in ctx.stockControlOff counts only for
// UnlessSwitchedOff, so a ServicesExempt window goes on checking its goods when the switch is off.
bool stockChecked(const DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx)
{
    if (config.stockCheck == StockCheck::None) return false;
    if (doc.editor.use == QLatin1String("SERVICIO_")) return false;
    if (config.stockCheck == StockCheck::UnlessSwitchedOff && ctx.stockControlOff) return false;
    if (config.incomingSkipsStockCheck && doc.flags.incoming) return false;
    return true;
}

// The stock left for the editor's line: what the caller read, less what the document's
// other unsaved lines of the same product (in the same unit) already take. The line being
// modified does not count against itself.
Quantity freeStock(const DocumentState& doc, const LineContext& ctx)
{
    // With 10,000 thousandths available and unsaved lines of 4,000 and 3,000, 3,000 are left. The
    // result may be negative, and then no positive quantity fits.
    qint64 free = ctx.stock.available.thousandths;
    for (int i = 0; i < int(doc.lines.size()); ++i) {
        const Line& l = doc.lines[size_t(i)];
        if (doc.modifying == i || doc.isSaved(i)) continue;
        if (l.productId == doc.editor.productId && l.measureKind == doc.editor.measureKind)
            free -= l.quantity.thousandths;
    }
    return Quantity{free};
}

// Emptying the article is what makes the editor count as empty, so a second press is refused.
// Store, use, measure kind, purchase price and currency letter stay until takeProduct overwrites
// them; taxIncluded stays even then.
void clearEditorAfterAccept(LineEditor& e, const LineEditorConfig& config, bool appended)
{
    e.article.clear();
    e.quantity.clear();
    e.unitPrice.clear();
    e.productId.clear();
    e.warranty.clear();
    e.serial.clear();
    e.purchaseLineId = 0;
    e.discountPercent = QStringLiteral("0");
    e.discount = QStringLiteral("0");
    if (appended && config.clearsUnitOnAppend) e.unitName.clear();
}

}  // namespace

// The sales rules are the defaults of LineEditorConfig. The presets below set only what differs,
// so a changed default also reaches the presets that do not set that field.
LineEditorConfig LineEditorConfig::sales() { return {}; }

LineEditorConfig LineEditorConfig::salesWithSerial()
{
    LineEditorConfig c;
    c.serialColumns = SerialColumns::SerialAlways;
    return c;
}

LineEditorConfig LineEditorConfig::storeGuide()
{
    LineEditorConfig c;
    c.incomingSkipsStockCheck = true;
    return c;
}

LineEditorConfig LineEditorConfig::orders()
{
    LineEditorConfig c;
    c.repeats = RepeatRule::SerialAllowed;
    c.serialColumns = SerialColumns::InventoryOnly;
    return c;
}

LineEditorConfig LineEditorConfig::paint()
{
    LineEditorConfig c;
    c.stockCheck = StockCheck::None;
    c.repeats = RepeatRule::None;
    c.servicesModeSkipsRepeats = false;
    c.serialColumns = SerialColumns::InventoryOnly;
    return c;
}

LineEditorConfig LineEditorConfig::supplies()
{
    LineEditorConfig c;
    c.repeats = RepeatRule::SerialAllowed;
    c.servicesModeSkipsRepeats = false;
    c.serialColumns = SerialColumns::InventoryOnly;
    c.clearsUnitOnAppend = true;
    return c;
}

// The editor stays filled after an accept, so another press hands over the same product again;
// RepeatRule::None is what lets that second line in.
LineEditorConfig LineEditorConfig::production()
{
    LineEditorConfig c;
    c.stockCheck = StockCheck::None;
    c.repeats = RepeatRule::None;
    c.servicesModeSkipsRepeats = false;
    c.serialColumns = SerialColumns::InventoryOnly;
    c.keepsEditorAfterAccept = true;
    return c;
}

// With documentDiscount off, the document's default discount neither fills the percentage box nor
// recalculates the amount on accept.
LineEditorConfig LineEditorConfig::cashDesk()
{
    LineEditorConfig c;
    c.stockCheck = StockCheck::ServicesExempt;
    c.documentDiscount = false;
    c.repeats = RepeatRule::ProductOnly;
    c.servicesModeSkipsRepeats = false;
    c.serialColumns = SerialColumns::None;
    c.locksStockBook = false;
    c.locksCurrency = false;
    return c;
}

// requiresSerial and severalSerials take effect only in inventory mode 1. SerialAllowed goes with
// them: it lets a run of lines of one product in, each with its own serial.
LineEditorConfig LineEditorConfig::purchase()
{
    LineEditorConfig c;
    c.stockCheck = StockCheck::None;
    c.documentDiscount = false;
    c.repeats = RepeatRule::SerialAllowed;
    c.servicesModeSkipsRepeats = false;
    // The serial box shows under either switch, and the save keeps what it holds.
    c.serialColumns = SerialColumns::InventoryOrTrade;
    c.refusesZeroStock = false;
    c.requiresProductId = true;
    c.requiresSerial = true;
    c.severalSerials = true;
    c.purchaseWords = true;
    return c;
}

// Built on purchase(), so it keeps the required product id, the purchase wording and the absence
// of a stock check; a change there carries over to returns.
LineEditorConfig LineEditorConfig::purchaseReturn()
{
    LineEditorConfig c = purchase();
    c.repeats = RepeatRule::ProductOnly;
    c.serialColumns = SerialColumns::None;
    c.requiresSerial = false;
    c.severalSerials = false;
    return c;
}

// Overwrites these three fields whatever the preset held, so the refusesZeroStock that purchase()
// turns off is decided by the profile once this has run.
LineEditorConfig lineRulesOf(const DocWindowProfile& profile, LineEditorConfig rules)
{
    rules.refusesZeroStock = profile.refusesZeroStock;
    rules.forcesZeroPrice = profile.priceForcedZero;
    rules.marksComposites = profile.composites;
    return rules;
}

Outcome takeProduct(DocumentState& doc, const LineEditorConfig& config, const ProductPick& pick)
{
    // Tested before the editor is touched, so a refused pick leaves the previous product in place.
    // Only a stock of exactly zero stops here; the quantity is compared with the stock in
    // acceptEditor.
    if (config.refusesZeroStock && pick.stock.thousandths == 0)
        return Outcome::refused(pick.measureKind == u"unidades" ? LineMessages::noLooseUnits : LineMessages::zeroStock);
    LineEditor& e = doc.editor;
    e.productId = pick.productId;
    e.article = pick.article;
    e.store = pick.store;
    e.use = pick.use;
    e.measureKind = pick.measureKind;
    e.unitName = pick.unitName;
    e.quantity = QStringLiteral("1");
    e.unitPrice = config.forcesZeroPrice ? QStringLiteral("0") : centsText(pick.unitPrice);
    e.priceCurrency = pick.priceCurrency;
    e.purchasePrice = pick.purchasePrice;
    // Only the percentage is filled in. The discount amount follows when computeLineDiscount runs,
    // which acceptEditor does itself when the default discount is not zero.
    if (config.documentDiscount) e.discountPercent = percentPlainText(doc.defaultDiscount);
    e.warranty = pick.warranty;
    e.purchaseLineId = pick.purchaseLineId;
    e.serial = pick.serial.isEmpty() && config.marksComposites ? pick.kind : pick.serial;
    return Outcome::done();
}

// Rounds twice, first the gross amount and then the percentage of it: 12.50 times 3 is 37.50, and
// 10 % of that writes "3.75" in the discount box. The old text of that box must still be readable,
// because readEditor parses it too.
Outcome computeLineDiscount(DocumentState& doc)
{
    Outcome out;
    const auto a = readEditor(doc.editor, out);
    if (!a) return out;
    doc.editor.discount = centsText(percentOf(timesQuantity(a->unitPrice, a->quantity), a->discountPercent));
    return out;
}

AcceptOutcome acceptEditor(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx)
{
    AcceptOutcome out;
    // Set before the checks and not undone by a refusal: the press itself locks the stock book,
    // even with an empty editor.
    if (config.locksStockBook) doc.flags.stockBookLocked = true;
    if (doc.editor.empty()) {
        out.fail(config.purchaseWords ? LineMessages::noProductPurchase : LineMessages::noProduct);
        return out;
    }
    if (config.requiresProductId && doc.editor.productId.trimmed().isEmpty()) {
        out.fail(LineMessages::noProduct);
        return out;
    }
    if (config.requiresSerial && ctx.inventoryMode == 1 && doc.editor.serial.trimmed().isEmpty()) {
        out.fail(LineMessages::noSerial);
        return out;
    }
    // Every step below works on a copy: a refusal leaves the editor as the user left it.
    const LineEditor typed = doc.editor;
    // Puts back the editor as typed, including a discount that computeLineDiscount has just
    // rewritten. Refusals after this point must go through it.
    auto refuse = [&](const Outcome& why) {
        doc.editor = typed;
        out.ok = false;
        out.messages += why.messages;
        return out;
    };
    // Replaces the discount amount typed by the user, using the percentage in the editor, not the
    // default itself. When the default is 0 the typed amount stands.
    if (config.documentDiscount && doc.defaultDiscount.thousandths != 0) {
        const Outcome d = computeLineDiscount(doc);
        if (!d) return refuse(d);
    }
    Outcome why;
    // Read after the recalculation, so that the amounts include the new discount. An empty
    // quantity parses as 0 and is refused on the next test.
    const auto amounts = readEditor(doc.editor, why);
    if (!amounts) return refuse(why);
    if (amounts->quantity.thousandths <= 0) return refuse(Outcome::refused(LineMessages::noQuantity));
    // Compared in the product's currency, before conversion rounds the two amounts separately. A
    // discount equal to the gross is accepted and gives a line worth nothing.
    const Cents gross = timesQuantity(amounts->unitPrice, amounts->quantity);
    if (amounts->discount > gross) return refuse(Outcome::refused(LineMessages::discountOverAmount + centsText(gross)));

    if (stockChecked(doc, config, ctx)) {
        const Quantity free = freeStock(doc, ctx);
        if (amounts->quantity > free) return refuse(Outcome::refused(LineMessages::overStock + quantityText(free)));
    }

    const Currency product = currencyOfLetter(doc.editor.priceCurrency);
    const auto price = convert(amounts->unitPrice, doc.header.currency, product, true, ctx.rateMicros, why);
    if (!price) return refuse(why);
    const auto discount = convert(amounts->discount, doc.header.currency, product, true, ctx.rateMicros, why);
    if (!discount) return refuse(why);

    const LineEditor& e = doc.editor;
    Line line;
    line.article = e.article;
    line.store = e.store;
    line.quantity = amounts->quantity;
    line.unitPrice = *price;
    line.discountPercent = amounts->discountPercent;
    line.discount = *discount;
    line.productId = e.productId;
    line.use = e.use;
    line.measureKind = e.measureKind;
    line.unitName = e.unitName;
    line.warranty = e.warranty;
    line.purchasePrice = e.purchasePrice;
    line.priceCurrency = e.priceCurrency;
    line.taxIncluded = e.taxIncluded;
    // Kept because conversion loses cents: 5 cents of soles at 3.75 are stored as 1 cent of
    // dollars, which would come back as 4. loadLineForModify and linesToSoles read the amounts
    // from here.
    line.ownPrice = OwnPrice{amounts->unitPrice, amounts->discount};
    const bool inventory = ctx.inventoryMode == 1;
    const bool trade = ctx.tradeMode == 2;
    switch (config.serialColumns) {
        case SerialColumns::None:
            break;
        case SerialColumns::SerialAlways:
            line.serial = e.serial;
            // The serial is copied in either case, but the purchase line id needs one of the two
            // modes; without them it stays 0, meaning none.
            if (inventory || trade) line.purchaseLineId = e.purchaseLineId;
            break;
        case SerialColumns::InventoryOrTrade:
            // The comma puts both assignments under the one condition, so the serial and its
            // purchase line are stored together or not at all.
            if (inventory || trade) line.serial = e.serial, line.purchaseLineId = e.purchaseLineId;
            break;
        case SerialColumns::InventoryOnly:
            if (inventory) line.serial = e.serial, line.purchaseLineId = e.purchaseLineId;
            break;
    }

    const bool modifying = doc.modifying.has_value();
    // The index is copied now because doc.modifying is reset before this press ends. That reset
    // must wait until writeModifiedLine has run, since it finds its target there.
    const int modifiedIndex = doc.modifying.value_or(0);
    const Outcome handed = modifying ? writeModifiedLine(doc, config, ctx, line) : appendLine(doc, config, ctx, line);
    if (!handed) return refuse(handed);

    out.handed = modifying ? AcceptOutcome::Handed::Modified : AcceptOutcome::Handed::Appended;
    out.row = modifying ? modifiedIndex + 1 : int(doc.lines.size());
    doc.modifying.reset();
    // After an appended purchase line the rest of the editor stays, so only the next serial has to
    // be typed. A modified line does not take this path and clears the editor as usual.
    if (!modifying && config.severalSerials && ctx.severalSerials && ctx.inventoryMode == 1)
        doc.editor.serial.clear();  // the next serial number of the same product follows
    else if (!config.keepsEditorAfterAccept)
        clearEditorAfterAccept(doc.editor, config, !modifying);
    if (config.locksCurrency) doc.flags.currencyLocked = true;
    return out;
}

// Applies only the repeat rule; amounts, stock and currency are taken as given, so a direct caller
// must pass a line already in the document's currency.
Outcome appendLine(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, Line line)
{
    const QString refusal = repeatRefusal(doc, config, ctx, line.productId, line.serial, std::nullopt);
    if (!refusal.isEmpty()) return Outcome::refused(refusal);
    line.number = doc.freeRow();
    doc.lines.push_back(std::move(line));
    doc.flags.save = SaveMark::Pending;
    return Outcome::done();
}

void takePickInto(LineEditor& e, const PurchasePick& pick, QChar noLetter)
{
    e.productId = pick.id_articulo;
    e.article = pick.articulo;
    e.quantity = pick.cantidad;
    e.priceCurrency = pick.moneda.isEmpty() ? noLetter : pick.moneda.at(0);
    e.store = pick.cod_local;
    e.use = pick.cod_u;
    e.measureKind = pick.unidad;
    // A pick without a price leaves the price box as it was. Fields not assigned here, such as
    // serial, warranty and discount, also keep what the editor held.
    if (pick.precio) e.unitPrice = *pick.precio;
}

void takeServiceInto(LineEditor& e, const ServiceLineFields& line)
{
    e.productId = line.id_articulo;
    e.article = line.articulo;
    e.unitPrice = line.precio;
    e.quantity = line.cantidad;
    e.priceCurrency = line.moneda.isEmpty() ? QChar(u'S') : line.moneda.at(0);
    e.store = line.cod_local;
    e.use = line.cod_u;
}

Outcome loadLineForModify(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, int row)
{
    Q_UNUSED(config);
    if (row < 1 || row > int(doc.lines.size())) return Outcome::refused(LineMessages::blank);
    const int index = row - 1;
    if (doc.isSaved(index)) return Outcome::refused(LineMessages::savedNoModify);
    const Line& l = doc.lines[size_t(index)];
    // Built apart and assigned only at the end, so a refused row leaves both the editor and the
    // current modification alone.
    LineEditor e;
    e.article = l.article;
    e.store = l.store;
    e.quantity = quantityText(l.quantity);
    e.discountPercent = percentPlainText(l.discountPercent);
    e.productId = l.productId;
    e.use = l.use;
    e.measureKind = l.measureKind;
    e.unitName = l.unitName;
    e.warranty = l.warranty;
    e.purchasePrice = l.purchasePrice;
    e.purchaseLineId = l.purchaseLineId;
    e.serial = l.serial;
    e.priceCurrency = l.priceCurrency;
    e.taxIncluded = l.taxIncluded;

    // The editor shows the amounts in the line's own product currency: as they were typed
    // when the line was entered here (a conversion there and back could move a cent).
    // When they cannot be converted the modification starts all the same with the
    // document's amounts, and the message says why.
    Outcome out;
    if (l.ownPrice) {
        e.unitPrice = centsText(l.ownPrice->unitPrice);
        e.discount = centsText(l.ownPrice->discount);
        doc.editor = e;
        doc.modifying = index;
        return out;
    }
    const Currency product = currencyOfLetter(l.priceCurrency);
    Outcome why;
    const auto price = convert(l.unitPrice, doc.header.currency, product, false, ctx.rateMicros, why);
    // The discount is converted only if the price was, so one failed conversion gives one message.
    // Below, both boxes show converted amounts or both show the document's, never a mixture.
    const auto discount =
        price ? convert(l.discount, doc.header.currency, product, false, ctx.rateMicros, why) : std::nullopt;
    e.unitPrice = centsText(price && discount ? *price : l.unitPrice);
    e.discount = centsText(price && discount ? *discount : l.discount);
    for (const QString& m : why.messages) out.notice(m);

    doc.editor = e;
    doc.modifying = index;
    return out;
}

// Passes its own index to the repeat check, so a line may keep its product and serial. The line
// keeps its number, and doc.modifying stays set for the caller to clear.
Outcome writeModifiedLine(DocumentState& doc, const LineEditorConfig& config, const LineContext& ctx, Line line)
{
    if (!doc.modifying || *doc.modifying >= int(doc.lines.size())) return Outcome::refused(LineMessages::blank);
    const int index = *doc.modifying;
    const QString refusal = repeatRefusal(doc, config, ctx, line.productId, line.serial, index);
    if (!refusal.isEmpty()) return Outcome::refused(refusal);
    line.number = doc.lines[size_t(index)].number;
    doc.lines[size_t(index)] = std::move(line);
    return Outcome::done();
}

// Leaves the text in the editor, so accepting it afterwards appends a new line.
void endModify(DocumentState& doc) { doc.modifying.reset(); }

Outcome deleteLine(DocumentState& doc, const LineEditorConfig& config, int row)
{
    Q_UNUSED(config);
    if (row < 1 || row > int(doc.lines.size())) return Outcome::refused(LineMessages::blank);
    const int index = row - 1;
    // The save writes the lines after the saved ones: a saved line cannot leave the grid
    // without leaving the document saved with it, nor shift an unsaved one into its place.
    if (doc.isSaved(index)) return Outcome::refused(LineMessages::savedNoDelete);
    doc.lines.erase(doc.lines.begin() + index);
    // Keeps the index on the same line after the shift: with index 4 being modified, deleting row
    // 3 (index 2) makes it 3. If the modified line itself goes, the editor keeps its text and the
    // next accept appends it.
    if (doc.modifying) {
        if (*doc.modifying == index)
            doc.modifying.reset();
        else if (*doc.modifying > index)
            --*doc.modifying;
    }
    return Outcome::done();
}

void clearLines(DocumentState& doc)
{
    doc.header.customer.name.clear();
    doc.lines.clear();
    // Must go back to 0 together with the list, or the first new lines would count as saved and
    // could be neither modified nor deleted.
    doc.savedLines = 0;
    doc.modifying.reset();
    doc.flags.headerLocked = false;
    LineEditor& e = doc.editor;
    // The discount boxes end up empty here, not at "0" as after an accept; the parsers read both
    // as 0.
    for (QString* box : {&e.article, &e.quantity, &e.unitPrice, &e.discountPercent, &e.discount, &e.productId})
        box->clear();
}

// Gives the row of the first match, counted from 1, so 0 can mean that the product is absent;
// loadLineForModify and deleteLine refuse row 0.
int rowOfProduct(const DocumentState& doc, const QString& productId)
{
    for (int i = 0; i < int(doc.lines.size()); ++i)
        if (doc.lines[size_t(i)].productId == productId) return i + 1;
    return 0;
}

}  // namespace Documents

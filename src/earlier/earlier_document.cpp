/*
 * Applies the earlier windows' rules to an EarlierDocument and leaves the line work to the
 * document family's shared functions, configured by the document's kind. The save mark steers it:
 * an accepted line makes it Pending, clearing makes it None, and Saved blocks line changes until
 * clear or startNew. Conversions of existing lines pass one shared refusal check first, so a
 * refused one changes nothing.
 */
#include "earlier/earlier_document.h"

#include "documents/model/document_currency.h"

namespace Earlier {

using namespace Documents;

Totals::Result totals(const EarlierDocument& d, Totals::Decimal taxRate)
{
    // The shared input comes first and is then overridden, so kind and typeName decide the invoice
    // flag: a purchase stays true even as a Boleta.
    Totals::Input in = Documents::totalsInput(d.doc);
    // Every document pays its IGV but the sales window's Boleta, whose prices hold it.
    in.invoice = d.isPurchase() || d.typeName != kBoleta;
    in.taxRate = taxRate;
    return Totals::compute(in);
}

QString taxCaption(Totals::Decimal taxRate)
{
    // The rate as a percentage with two decimals: 0.18 is "18.00", 0.185 "18.50".
    const qint64 hundredths = Totals::roundToCent(Totals::Wide(taxRate.micros) * 10'000, Totals::kMicros);
    // For 0.18, 180,000 micros times 10,000 over 1,000,000 gives 1,800 hundredths, shown as 18.00.
    return QStringLiteral("IGV  ") + Totals::moneyText(hundredths);
}

QString msgSavedTakesNoLines()
{
    return QStringLiteral("El documento ya está grabado: para otro documento pulse \"&Nuevo\".");
}
QString msgSameCurrency() { return QStringLiteral("Ya seleccionó este tipo de moneda"); }
QString msgWrongType() { return QStringLiteral("Debe escoger entre Boleta o Factura"); }

bool isSavedType(const QString& typeName) { return typeName == kFactura || typeName == kBoleta; }

LineEditorConfig lineRules(Kind kind)
{
    LineEditorConfig c = LineEditorConfig::purchaseReturn();
    c.locksStockBook = false;
    // Only a sale replaces the stock check; both purchase kinds keep the one purchaseReturn()
    // sets.
    if (kind == Kind::Sale) c.stockCheck = StockCheck::ServicesExempt;
    return c;
}

AcceptOutcome accept(EarlierDocument& d, const LineContext& ctx)
{
    if (d.saved()) {
        AcceptOutcome out;
        out.fail(msgSavedTakesNoLines());
        return out;
    }
    AcceptOutcome r = acceptEditor(d.doc, lineRules(d.kind), ctx);
    // Other results leave the save mark alone, so a refused line never makes the document look as
    // if it had something to save.
    if (r.handed == AcceptOutcome::Handed::Appended || r.handed == AcceptOutcome::Handed::Modified)
        d.doc.flags.save = SaveMark::Pending;
    return r;
}

Outcome modify(EarlierDocument& d, const LineContext& ctx, int row)
{
    if (d.saved()) return Outcome::refused(LineMessages::savedNoModify);
    return loadLineForModify(d.doc, lineRules(d.kind), ctx, row);
}

void endModify(EarlierDocument& d) { Documents::endModify(d.doc); }

Outcome remove(EarlierDocument& d, int row)
{
    if (d.saved()) return Outcome::refused(LineMessages::savedNoDelete);
    const Outcome r = deleteLine(d.doc, lineRules(d.kind), row);
    // Without lines nothing is left to save; while some remain, the mark stays as it was.
    if (r && d.doc.lines.empty()) d.doc.flags.save = SaveMark::None;
    return r;
}

void clear(EarlierDocument& d)
{
    // Copied by value before clearLines, so the party survives whatever that call does to the
    // header.
    const Customer party = d.doc.header.customer;
    clearLines(d.doc);
    d.doc.header.customer = party;
    d.doc.editor.discountPercent = QStringLiteral("0");
    d.doc.editor.discount = QStringLiteral("0");
    // saved() reads this mark, so resetting it is what lets a saved document take lines again.
    d.doc.flags.save = SaveMark::None;
    d.doc.flags.currencyLocked = false;
    d.doc.storedTotals.reset();
}

void startNew(EarlierDocument& d)
{
    // typeName, termsText, formText and paid are not touched and carry over to the new document.
    clear(d);
    d.doc.header.customer = {};
    d.doc.header.seller = {};
    d.supplierDocument.clear();
}

namespace {

// Done means nothing prevents the conversion; callers return the outcome only when it tests false.
Outcome refusedToConvert(const EarlierDocument& d, Totals::Decimal rate)
{
    if (d.saved()) return Outcome::refused(msgSavedTakesNoLines());
    if (rate.micros <= 0) return Outcome::refused(LineMessages::zeroRate);
    return Outcome::done();
}

// Every line of a soles document over the rate; a line entered in dollars goes back to
// the price it was entered at.
Outcome linesToDollars(DocumentState& doc, Totals::Decimal rate)
{
    // Needs a rate above zero, since convert's result is dereferenced unchecked; switchCurrency
    // makes sure of it beforehand.
    std::vector<Line> lines = doc.lines;
    const auto dollars = [&rate](Cents soles) {
        return *Totals::convert(soles, Totals::Currency::Soles, Totals::Currency::Dolares, rate);
    };
    for (Line& l : lines) {
        // Restoring the entered price avoids drift: 10.00 dollars taken to soles at 3.50 is 35.00,
        // which divided by 3.60 would come back as 9.72.
        const bool ownDollars = l.ownPrice && currencyOfLetter(l.priceCurrency) == Currency::Dolares;
        l.unitPrice = ownDollars ? l.ownPrice->unitPrice : dollars(l.unitPrice);
        l.discount = ownDollars ? l.ownPrice->discount : dollars(l.discount);
    }
    doc.lines = std::move(lines);
    doc.header.currency = Currency::Dolares;
    return Outcome::done();
}

}  // namespace

Outcome toSoles(EarlierDocument& d, Totals::Decimal rate)
{
    // Tested before the saved mark and the rate, so a repeated press gets this message even
    // without a rate.
    if (d.doc.header.currency != Currency::Dolares) return Outcome::refused(alreadyInSolesMessage());
    if (const Outcome refused = refusedToConvert(d, rate); !refused) return refused;
    return linesToSoles(d.doc, rate);
}

Outcome switchCurrency(EarlierDocument& d, Currency to, Totals::Decimal rate)
{
    if (to == Currency::None) return Outcome::refused(LineMessages::currencyError);
    if (d.doc.header.currency == to) return Outcome::refused(msgSameCurrency());
    // With no prices to convert, no rate is needed.
    if (d.doc.lines.empty()) {
        d.doc.header.currency = to;
        return Outcome::done();
    }
    if (const Outcome refused = refusedToConvert(d, rate); !refused) return refused;
    return to == Currency::Soles ? linesToSoles(d.doc, rate) : linesToDollars(d.doc, rate);
}

}  // namespace Earlier

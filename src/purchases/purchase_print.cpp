#include "purchases/purchase_print.h"

#include "data/db.h"
#include "documents/model/document.h"
#include "documents/print/print_dispatch.h"
#include "documents/print/print_view.h"

#include <QDate>

namespace PurchasePrint {

namespace {

using Documents::PageBuilder;
using Documents::PrintLayout;

// Where each item stands on the paper and on the preview. The paper carries no
// supplier name and has the fax on the R.U.C. line; the preview moves the address,
// phone, R.U.C. and seller one line down to make room for the name.
struct Place {
    double x = 0;
    double y = 0;
};
struct Sheet {
    std::optional<Place> name;
    Place date, address, phone, fax, ruc, seller, number, guide, currency;
    double linesTop = 0;
};

constexpr Sheet kPaper{.name = std::nullopt,
                       .date = {500, 300},
                       .address = {500, 900},
                       .phone = {500, 1200},
                       .fax = {2500, 1500},
                       .ruc = {500, 1500},
                       .seller = {500, 1800},
                       .number = {4000, 900},
                       .guide = {4000, 1200},
                       .currency = {4000, 1500},
                       .linesTop = 2200};
constexpr Sheet kPreview{.name = Place{500, 900},
                         .date = {500, 300},
                         .address = {500, 1200},
                         .phone = {500, 1500},
                         .fax = {2500, 1500},
                         .ruc = {500, 1800},
                         .seller = {500, 2100},
                         .number = {4000, 900},
                         .guide = {4000, 1200},
                         .currency = {4000, 1500},
                         .linesTop = 2800};

// The four cells of a line, by the grid column they come from, and where each prints.
struct Cell {
    int column;
    double x;
};
constexpr Cell kCells[] = {{3, 1000}, {1, 1800}, {4, 5000}, {7, 6400}};
constexpr double kLineStep = 400;

constexpr Place kSubTotal{6400, 5500};
constexpr Place kTax{6400, 5800};
constexpr Place kTotal{6400, 6100};

QString currencyText(Documents::Currency c)
{
    switch (c) {
        case Documents::Currency::Soles:
            return QStringLiteral("Soles");
        case Documents::Currency::Dolares:
            return QStringLiteral("Dolares");
        case Documents::Currency::None:
            break;
    }
    return {};
}

// The supplier box shows the anonymous name until a supplier is chosen.
QString supplierName(const Documents::Customer& supplier)
{
    return supplier.name.isEmpty() ? Documents::anonymousName() : supplier.name;
}

// The number the window stands on: the stored purchase's, else the one its save took.
std::optional<qint64> storedNumber(const Purchases::PurchaseState& p)
{
    if (p.stored) return p.stored->number;
    if (p.doc.flags.save == Documents::SaveMark::Saved && p.doc.header.number > 0) return p.doc.header.number;
    return std::nullopt;
}

bool isAnnulledState(const QString& state)
{
    return state.trimmed().compare(QLatin1String("anulado"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString dateText(const QDate& date, Purchases::Kind kind)
{
    if (!date.isValid()) return {};
    return date.toString(kind == Purchases::Kind::Return ? QStringLiteral("dd/MM/yyyy")
                                                         : QStringLiteral("dd - MM - yyyy"));
}

QString msgPrintFailed(const QString& reason)
{
    QString text = QStringLiteral("No se pudo imprimir la compra: se abandonó el trabajo.");
    if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + u')';
    return text;
}

bool annulled(QSqlDatabase db, const Purchases::PurchaseState& p, Purchases::Kind kind)
{
    // A return writes no purchase header: the number it shows may be a purchase's.
    if (kind == Purchases::Kind::Purchase) {
        if (const std::optional<qint64> number = storedNumber(p)) {
            const QVariant state =
                Db::scalar(db, QStringLiteral("SELECT estado FROM doc_compra WHERE nro_doc = ? ORDER BY id_compra"),
                           {*number}, QStringLiteral("doc_compra"));
            if (state.isValid()) return isAnnulledState(state.toString());
        }
    }
    return p.stored && isAnnulledState(p.stored->state);
}

Outcome refusal(QSqlDatabase db, const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind)
{
    if (p.doc.lines.empty()) return Outcome::refused(Documents::msgNothingToPrint());
    if (annulled(db, p, kind)) return Outcome::refused(Documents::msgAnnulledNotPrinted());
    if (!figures) {
        Outcome out;
        out.ok = false;
        out.messages = figures.messages;
        return out;
    }
    return {};
}

PrintLayout layout(const Purchases::PurchaseState& p, const Totals::Result& figures, Purchases::Kind kind,
                   Target target, double pageHeight)
{
    const Sheet& sheet = target == Target::Paper ? kPaper : kPreview;
    const Documents::DocumentHeader& h = p.doc.header;
    PageBuilder page(sheet.linesTop, pageHeight);
    auto header = [&page](Place at, const QString& text) { page.header(at.x, at.y, text); };

    // The header in the order each surface draws it.
    header(sheet.date, dateText(h.date, kind));
    if (sheet.name) header(*sheet.name, supplierName(h.customer));
    header(sheet.address, h.customer.address);
    header(sheet.phone, h.customer.phone);
    if (target == Target::Preview) header(sheet.fax, h.customer.fax);
    header(sheet.ruc, h.customer.ruc);
    header(sheet.seller, h.seller.name);
    if (target == Target::Paper) header(sheet.fax, h.customer.fax);
    header(sheet.number, h.number > 0 ? QString::number(h.number) : QString());
    header(sheet.guide, p.supplierGuide);
    header(sheet.currency, currencyText(h.currency));

    // The lines' cells as the grid shows them.
    const Documents::DocumentView grid(p.doc);
    for (int i = 0; i < grid.lineCount(); ++i) {
        PageBuilder::Row row;
        row.height = kLineStep;
        for (const Cell& c : kCells) row.add(c.x, 0, grid.cell(i, c.column));
        page.row(std::move(row));
    }

    page.footer(kSubTotal.x, kSubTotal.y, Totals::moneyText(figures.subTotal));
    page.footer(kTax.x, kTax.y, Totals::moneyText(figures.tax));
    page.footer(kTotal.x, kTotal.y, Totals::moneyText(figures.total));
    return page.build(Documents::msgNoRoomForLines());
}

}  // namespace PurchasePrint

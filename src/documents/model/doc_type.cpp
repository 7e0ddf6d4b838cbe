#include "documents/model/doc_type.h"

#include <array>

namespace Documents {

namespace {

struct TypeRow {
    DocType type;
    const char* name;
    const char* two;
    const char* one;
    const char* cashTwo;
    Counter counter;
};

// One row per type. The cash tags are the first one or two letters of the name,
// except that the two notes, which share their first letters, keep their own
// codes: a Nota de Credito's cash rows and stock rows are never taken for a Nota de
// Pedido's (nor reversed with it). A production order has the one code "OP".
constexpr std::array<TypeRow, 8> kTypes = {{
    {DocType::Factura, "Factura", "FA", "F", "Fa", Counter::Factura},
    {DocType::Boleta, "Boleta", "BO", "B", "Bo", Counter::Boleta},
    {DocType::Guia, "Guia", "GR", "G", "Gu", Counter::Guia},
    {DocType::NotaPedido, "Nota de Pedido", "NP", "N", "Np", Counter::NotaPedido},
    {DocType::Ticket, "Ticket", "TI", "T", "Ti", Counter::Ticket},
    {DocType::Proforma, "Proforma", "PR", "P", "Pr", Counter::Proforma},
    // No series of its own: a credit note's number is typed.
    {DocType::NotaCredito, "Nota de Credito", "NC", "C", "Nc", Counter::None},
    {DocType::OrdenProduccion, "Orden de Produccion", "OP", "OP", "OP", Counter::OrdenProduccion},
}};

const TypeRow& rowOf(DocType type)
{
    for (const TypeRow& r : kTypes)
        if (r.type == type) return r;
    return kTypes.front();  // unreachable: every enumerator has its row
}

}  // namespace

QString displayName(DocType type) { return QString::fromLatin1(rowOf(type).name); }

std::optional<DocType> typeFromName(const QString& name)
{
    for (const TypeRow& r : kTypes)
        if (name == QLatin1String(r.name)) return r.type;
    return std::nullopt;
}

QString twoLetterCode(DocType type) { return QString::fromLatin1(rowOf(type).two); }
QString oneLetterCode(DocType type) { return QString::fromLatin1(rowOf(type).one); }
QString remissionGuideCode(DocType type) { return type == DocType::Guia ? twoLetterCode(type) : oneLetterCode(type); }
QString cashTagOne(DocType type) { return oneLetterCode(type); }
QString cashTagTwo(DocType type) { return QString::fromLatin1(rowOf(type).cashTwo); }

QString code(DocType type, CodeSet set)
{
    switch (set) {
        case CodeSet::TwoLetter:
            return twoLetterCode(type);
        case CodeSet::OneLetter:
            return oneLetterCode(type);
        case CodeSet::RemissionGuide:
            return remissionGuideCode(type);
        case CodeSet::ProductionOrder:
            return QStringLiteral("OP");
        case CodeSet::CashTagOne:
            return cashTagOne(type);
        case CodeSet::CashTagTwo:
            return cashTagTwo(type);
    }
    return {};
}

std::optional<DocType> typeFromCode(const QString& storedCode)
{
    const QString c = storedCode.trimmed();
    if (c.isEmpty()) return std::nullopt;
    for (const TypeRow& r : kTypes)
        for (const char* known : {r.two, r.one, r.cashTwo})
            if (c.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return r.type;
    return std::nullopt;
}

QStringList salesHeaderCodes(DocType type)
{
    const QString two = twoLetterCode(type);
    const QString one = oneLetterCode(type);
    return two == one ? QStringList{two} : QStringList{two, one};
}

QString remissionHeaderCode(DocType type) { return remissionGuideCode(type); }

Counter counterOf(DocType type) { return rowOf(type).counter; }

QString counterColumn(Counter counter)
{
    switch (counter) {
        case Counter::None:
            return {};
        case Counter::Factura:
            return QStringLiteral("nro_fac");
        case Counter::Boleta:
            return QStringLiteral("nro_bol");
        case Counter::Ticket:
            return QStringLiteral("nro_tic");
        case Counter::NotaPedido:
            return QStringLiteral("nro_not");
        case Counter::Proforma:
            return QStringLiteral("nro_pro");
        case Counter::Guia:
            return QStringLiteral("nro_guia");
        case Counter::RemissionGuide:
            return QStringLiteral("nr_gr");
        case Counter::Letra:
            return QStringLiteral("nro_letra");
        case Counter::OrdenProduccion:
            return QStringLiteral("nro_orden_produccion");
    }
    return {};
}

}  // namespace Documents

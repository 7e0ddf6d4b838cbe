/*
 * Supplies the SQL text, sort choices, caption and column headings for two read-only listings, the
 * account statement and the receivables summary. Nothing here opens a database: the functions
 * return strings, and the caller runs them. The statement variants all extend statementSql(), so
 * changing its view name changes the sorted and to-pay queries with it.
 */
#include "receivables/receivables.h"

#include "forms/headings.h"

namespace Receivables {

const std::vector<SortBox>& sortBoxes()
{
    // Built once on the first call and kept for the life of the program, so the returned reference
    // stays valid. The caption and the column may differ: Text6 shows "Vencmto" but sorts by
    // vencimiento, giving "... ORDER BY vencimiento".
    static const std::vector<SortBox> boxes = {
        {QStringLiteral("Text1"), QStringLiteral("Nombre"), QStringLiteral("nombre")},
        {QStringLiteral("Text2"), QStringLiteral("Fecha"), QStringLiteral("fecha")},
        {QStringLiteral("Text3"), QStringLiteral("Nro_doc"), QStringLiteral("nro_doc")},
        {QStringLiteral("Text4"), QStringLiteral("Total"), QStringLiteral("total")},
        {QStringLiteral("Text5"), QStringLiteral("Estado"), QStringLiteral("estado")},
        {QStringLiteral("Text6"), QStringLiteral("Vencmto"), QStringLiteral("vencimiento")},
        {QStringLiteral("Text7"), QStringLiteral("Saldo"), QStringLiteral("saldo")},
    };
    return boxes;
}

QString statementSql() { return QStringLiteral("SELECT * FROM consul_cliente"); }

// The column comes from the fixed table above, never from typed text.
QString statementSortedSql(const SortBox& box) { return statementSql() + QStringLiteral(" ORDER BY ") + box.column; }

// The state is matched by its literal text, and no order is added.
QString statementToPaySql() { return statementSql() + QStringLiteral(" WHERE estado = 'por cancelar'"); }

QString summarySql() { return QStringLiteral("SELECT * FROM consul_cuentas"); }

QString summaryCaption()
{
    return QStringLiteral(
        "Relacion de cuentas por cobrar agrupado por fecha y por clientes, y por el tipo de "
        "documento que le dio origen.");
}

QString headingOf(const QString& column)
{
    // One map serves both listings, which is why different field names such as nombre and
    // nombre_cliente share a heading.
    static const Headings headings = {
        {QStringLiteral("nombre"), QStringLiteral("Cliente")},
        {QStringLiteral("nombre_cliente"), QStringLiteral("Cliente")},
        {QStringLiteral("fecha"), QStringLiteral("Fecha")},
        {QStringLiteral("fecha_tex"), QStringLiteral("Fecha")},
        {QStringLiteral("tipo_doc"), QStringLiteral("Tipo doc.")},
        {QStringLiteral("nro_doc"), QStringLiteral("Nro doc.")},
        {QStringLiteral("moneda"), QStringLiteral("Moneda")},
        {QStringLiteral("total"), QStringLiteral("Total")},
        {QStringLiteral("estado"), QStringLiteral("Estado")},
        {QStringLiteral("vencimiento"), QStringLiteral("Vencimiento")},
        {QStringLiteral("saldo"), QStringLiteral("Saldo")},
        {QStringLiteral("cond_pago"), QStringLiteral("Cond. pago")},
        {QStringLiteral("documentos"), QStringLiteral("Documentos")},
        {QStringLiteral("fecha_num"), QStringLiteral("Fecha")},
        {QStringLiteral("id_cliente"), QStringLiteral("Cód. cliente")}};
    // The leading :: names the two-argument lookup outside this namespace, not this function.
    return ::headingOf(headings, column);
}

}  // namespace Receivables

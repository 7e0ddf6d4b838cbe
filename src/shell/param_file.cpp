#include "shell/param_file.h"

#include "base/files.h"
#include "base/state.h"
#include "data/shared_settings.h"
#include "values/values.h"

#include <optional>

namespace {
// The first character of a line as a digit, or nothing (empty line, no digit).
std::optional<qint16> digitOf(const QString& line)
{
    if (line.isEmpty()) return std::nullopt;
    const QChar c = line.at(0);
    if (c < u'0' || c > u'9') return std::nullopt;
    return qint16(c.unicode() - u'0');
}
}  // namespace

QString paramFailureMessage() { return QStringLiteral("FALTA DEFINIR LOS DATOS,  NO SE ENCONTRO PARAM.TXT"); }

ParamOutcome leer_param(const QString& programFolder)
{
    // Lines past the 18th are never read, whatever the size of the file.
    return leer_param(programFolder,
                      SharedSettings::readLines(SharedSettings::File::Param,
                                                Files::findFile(programFolder, QStringLiteral("param.txt")), 18));
}

ParamOutcome leer_param(const QString& programFolder, const std::optional<QStringList>& lines)
{
    ParamOutcome o;
    if (!lines || lines->size() < 18) {
        o.fail(paramFailureMessage());
        return o;
    }
    const QStringList& l = *lines;
    g.ruta_datos = programFolder;
    o.dataFolderSet = true;
    const auto badLine = [&o]() -> ParamOutcome& {
        o.fail(paramFailureMessage());
        return o;
    };

    g.esquema_codigo = l[1].left(1);
    struct Numeric {
        int line;
        qint16* target;
    };
    const Numeric numeric[] = {
        {3, &g.sin_control_stock}, {4, &g.modo_series},    {6, &g.modo_ingreso},     {8, &g.reporte_desde_hoy},
        {9, &g.modo_caja},         {10, &g.prefijo_orden}, {11, &g.variante_ventas}, {12, &g.alerta_stock_minimo},
    };
    for (const Numeric& n : numeric) {
        const auto d = digitOf(l[n.line - 1]);
        if (!d) return badLine();
        *n.target = *d;
    }
    // Line 13: the default search key, then the special search in its second character.
    const auto key = digitOf(l[12]);
    if (!key) return badLine();
    g.busqueda_producto = *key;
    g.busqueda_especial = qint16(Val(l[12].mid(1, 1)));
    g.tipo_instalacion = l[13].left(1);
    const Numeric rest[] = {
        {15, &g.modo_inventario}, {16, &g.formato_grilla}, {17, &g.rubro_negocio}, {18, &g.ventas_solo_consulta}};
    for (const Numeric& n : rest) {
        const auto d = digitOf(l[n.line - 1]);
        if (!d) return badLine();
        *n.target = *d;
    }
    const auto line7 = digitOf(l[6]);
    if (!line7) return badLine();
    if (*line7 != 0) g.ruta_datos = l[0];
    return o;
}

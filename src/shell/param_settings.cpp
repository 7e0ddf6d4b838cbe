/*
 * Checks and stores the eighteen settings lines, in param.txt or in a server's settings. A save
 * first passes through check, which walks the table in settings(), so the values a line admits are
 * changed in that table alone. The lines are then trimmed and go one of two ways: on a server they
 * replace the stored row inside a transaction, otherwise the file is copied aside and rewritten.
 * read pads what it finds to eighteen lines, the number that check demands.
 */
#include "shell/param_settings.h"

#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"
#include "data/shared_settings.h"

#include <QFile>

namespace ParamSettings {

namespace {

// Both ends are included: digits(0, 2) gives "0", "1" and "2". The values are texts because check
// compares texts, so "01" is not the same as "1".
QStringList digits(int from, int to)
{
    QStringList out;
    for (int d = from; d <= to; ++d) out << QString::number(d);
    return out;
}

// The last value is joined with " o " and the ones before it with commas: digits(0, 2) reads "0, 1
// o 2". Lists of up to two values, the empty one included, leave at the first return, so last() is
// not called on an empty list.
QString allowedText(const QStringList& allowed)
{
    if (allowed.size() <= 2) return allowed.join(QStringLiteral(" o "));
    return allowed.mid(0, allowed.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" o ") + allowed.last();
}

// On a server: the lines every PC reads, with the ones they replace kept beside them, in
// one transaction.
Outcome saveOnServer(const QStringList& lines)
{
    const QString key = SharedSettings::key(SharedSettings::File::Param);
    try {
        QSqlDatabase db = Db::get(QStringLiteral("daz"));
        Transaction tx(db);
        SharedSettings::Values changed{{key, SharedSettings::valueOf(lines)}};
        // The stored lines are read before the write, inside the same transaction; after it they
        // would be the new ones and the previous copy would be lost. With no stored row yet, no
        // previous copy is added.
        const SharedSettings::Values before = SharedSettings::values(db);
        if (before.contains(key)) changed.insert(previousKey(), before.value(key));
        SharedSettings::write(db, changed);
        tx.commit();
    } catch (const DbError& e) {
        // The database's own text goes to the log; the user gets a message that names the server
        // instead. The commit is the last step of the try, so an earlier error arrives here
        // without it.
        ErrorLog::write(QString::fromUtf8(e.what()));
        return Outcome::refused(QStringLiteral("No se pudieron grabar los ajustes en el servidor %1: quedaron como "
                                               "estaban.")
                                    .arg(Db::server().text()));
    }
    Outcome out;
    out.notice(QStringLiteral("Los ajustes se grabaron en el servidor, para todos los equipos (la copia anterior "
                              "queda allí). Valen desde el próximo ingreso."));
    return out;
}

}  // namespace

// The key must differ from the one of the Param file, since both rows are written from one set of
// values.
QString previousKey() { return QStringLiteral("param_anterior"); }

const std::vector<Setting>& settings()
{
    // Built on the first call and then shared by reference. check finds a value by the line field,
    // not by the position in this table; the position only decides which refusal is reported
    // first.
    static const std::vector<Setting> all = {
        {1, QStringLiteral("Otra carpeta de datos"), QStringLiteral("la carpeta de las bases cuando la línea 7 es 1"), {}},
        {2, QStringLiteral("Códigos de producto"), QStringLiteral("el esquema de los códigos nuevos"), {"1", "2"}},
        {3, QStringLiteral("Sin control de stock"),
         QStringLiteral("0: vende solo lo que hay; 1: vende sin mirar el stock"), {"0", "1"}},
        {4, QStringLiteral("Números de serie o unidades"),
         QStringLiteral("0: no; 1: las líneas llevan número de serie; 2: la búsqueda de las ventas empieza en "
                        "\"Por Unidades\" (unidades sueltas) y \"Aceptar pedido\" graba el documento"),
         {"0", "1", "2"}},
        {5, QStringLiteral("(sin uso)"), QStringLiteral("no se usa"), digits(0, 9)},
        {6, QStringLiteral("Modo de ingreso"),
         QStringLiteral("0: ingresa el administrador solo; 2: se escribe el tipo de cambio al ingresar; "
                        "otro: se acepta el de dol.txt"),
         digits(0, 9)},
        {7, QStringLiteral("Carpeta de datos"), QStringLiteral("0: la del programa; 1: la de la línea 1"), {"0", "1"}},
        {8, QStringLiteral("Registros desde hoy"), QStringLiteral("0: un mes atrás; 1: desde hoy"), {"0", "1"}},
        {9, QStringLiteral("Punto de venta"),
         QStringLiteral("0: no; 1: los vendedores mandan sus ventas a la caja, el cajero (nivel 4) cobra"), {"0", "1"}},
        {10, QStringLiteral("Prefijo de los pedidos"),
         QStringLiteral("0: pedidos 1, 2, 3; 1 a 9: el dígito delante del número de cada caja"), digits(0, 9)},
        {11, QStringLiteral("Variante de ventas"),
         QStringLiteral("0: la ventana de ventas; 4 y 5: la segunda y la tercera"), digits(0, 9)},
        {12, QStringLiteral("Aviso de stock mínimo"), QStringLiteral("0: no; 1: avisa de lo que está bajo su mínimo"),
         {"0", "1"}},
        {13, QStringLiteral("Búsqueda de productos"),
         QStringLiteral("primer dígito 0 nombre, 1 código, 2 nombre ordenado; segundo 1: búsqueda especial"),
         {"0", "1", "2", "00", "01", "10", "11", "20", "21"}},
        {14, QStringLiteral("Tipo de instalación"),
         QStringLiteral("0: hotel; 1: tienda; 2 o más: tienda simplificada"), digits(0, 9)},
        {15, QStringLiteral("Inventario"),
         QStringLiteral("0: básico; 1: series y garantía; 2: dos columnas de stock; 3 y 4: variantes de la ficha"),
         digits(0, 4)},
        {16, QStringLiteral("Formato de la grilla"), QStringLiteral("0; 3: otra disposición de la búsqueda"),
         digits(0, 9)},
        {17, QStringLiteral("Rubro"), QStringLiteral("0: comercio; 1: taller de producción; 2: series y garantía"),
         digits(0, 2)},
        {18, QStringLiteral("Ventas solo consulta"),
         QStringLiteral("0: no; 1: las ventas no ingresan, graban ni imprimen"), {"0", "1"}},
    };
    return all;
}

QString previousFileName() { return QStringLiteral("param_anterior.txt"); }

std::optional<QStringList> read(const QString& folder)
{
    const auto lines = SharedSettings::readLines(SharedSettings::File::Param,
                                                 Files::findFile(folder, QStringLiteral("param.txt")), 18);
    // Nothing is returned only when no lines could be read; a short file goes on and is filled up
    // below.
    if (!lines) return std::nullopt;
    QStringList out = *lines;
    while (out.size() < 18) out << QString();
    return out;
}

Outcome check(const QStringList& lines)
{
    // The count is tested before the loop because lines.at needs an index within the list.
    if (lines.size() != 18) return Outcome::refused(QStringLiteral("param.txt lleva 18 líneas."));
    for (const Setting& s : settings()) {
        const QString value = lines.at(s.line - 1).trimmed();
        if (s.allowed.isEmpty() || s.allowed.contains(value)) continue;
        // The number fills %1 first, then the three texts are put in together, so a typed value
        // that contains something like "%4" is shown as it is and not replaced.
        return Outcome::refused(QStringLiteral("La línea %1 (%2) admite %3: %4")
                                    .arg(s.line)
                                    .arg(s.name, allowedText(s.allowed), value.isEmpty() ? QStringLiteral("vacía") : value));
    }
    return Outcome::done();
}

Outcome save(const QString& folder, const QStringList& lines)
{
    Outcome checked = check(lines);
    if (!checked) return checked;
    QStringList trimmed;
    for (int i = 0; i < lines.size(); ++i) trimmed << (i == 0 ? lines.at(i) : lines.at(i).trimmed());
    // From here the server's path is separate: param.txt in the folder is neither copied nor
    // written.
    if (SharedSettings::onServer()) return saveOnServer(trimmed);
    const QString current = Files::findFile(folder, QStringLiteral("param.txt"));
    // A file already found is written under the path it was found with; the name is only built for
    // a folder that has none.
    const QString target = current.isEmpty() ? folder + QStringLiteral("/param.txt") : current;
    const QString previous = folder + u'/' + previousFileName();
    if (QFile::exists(target)) {
        // QFile::copy does not overwrite, so the older copy has to go before the new one is made.
        // param.txt has not been touched yet at this point.
        if (QFile::exists(previous) && !QFile::remove(previous))
            return Outcome::refused(QStringLiteral("No se pudo reemplazar %1: no se grabó nada.").arg(previous));
        if (!QFile::copy(target, previous))
            return Outcome::refused(QStringLiteral("No se pudo copiar param.txt a %1: no se grabó nada.").arg(previous));
    }
    // The write comes last, after the checks and the copy, so a refusal in those steps leaves the
    // current settings in place.
    if (!Files::writeLines(target, trimmed))
        return Outcome::refused(QStringLiteral("No se pudo escribir %1: el archivo quedó como estaba.").arg(target));
    Outcome out;
    out.notice(QStringLiteral("Los ajustes se grabaron en param.txt (la copia anterior queda en %1). "
                              "Valen desde el próximo ingreso.")
                   .arg(previousFileName()));
    return out;
}

}  // namespace ParamSettings

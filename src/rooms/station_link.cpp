#include "rooms/station_link.h"

#include "base/files.h"
#include "values/values.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace StationLink {

namespace {

const QString kOrderFile = QStringLiteral("ENLACE2.TXT");
const QString kStateFile = QStringLiteral("ENLACE3.TXT");

// The `ruta` with "/" for either separator: a folder on a network share may be
// typed the Windows way ("\\SERVIDOR\estacion1").
QString asPath(const QString& ruta) { return QString(ruta.trimmed()).replace(u'\\', u'/'); }

// One name (a room type, or a folder inside the program's folder), not a path.
bool isPlainName(const QString& ruta)
{
    const QString p = asPath(ruta);
    return !p.contains(u'/') && !p.contains(u':') && p != u"." && p != u"..";
}

// The stay length as the state file holds it: the number, or "TIEMPO LIBRE".
QString lengthField(const QString& hoursText)
{
    const double h = Val(hoursText);
    if (h == 0) return QStringLiteral("TIEMPO LIBRE");
    return Files::numberField(h);
}

// Writes the order and reads it back; false when the file cannot be written.
bool writeOrder(const QString& folder, int code, Result& out)
{
    const QString path = Files::findFile(folder, kOrderFile);
    if (!Files::writeLines(path, {Files::numberField((long long)code)})) return false;
    const auto back = Files::readLines(path);
    if (!back) return false;
    if (back->isEmpty() || Val(back->first()) != code) out.fail(QStringLiteral("LA ORDEN NO ACTUO EN LA ESTACION"));
    return true;
}

}  // namespace

int orderCode(const Request& r)
{
    if (r.action == Action::End) return 6;
    if (r.games) return 15;
    return r.modifyMode ? 13 : 9;
}

QString stationFolder(const QString& baseFolder, const QString& ruta)
{
    if (isPlainName(ruta)) {
        const auto p = Files::childPath(baseFolder, ruta);
        return p ? *p : QString();
    }
    return folderRefusal(ruta).isEmpty() ? QDir::cleanPath(asPath(ruta)) : QString();
}

QString folderRefusal(const QString& ruta)
{
    if (isPlainName(ruta)) return {};
    const QString path = asPath(ruta);
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("La carpeta de la estación debe ser una ruta completa: %1").arg(ruta.trimmed());
    if (!QFileInfo(path).isDir()) return QStringLiteral("No existe la carpeta de la estación: %1").arg(ruta.trimmed());
    return {};
}

QString stationTime(const QString& hoursText)
{
    const double h = Val(hoursText);
    const qint64 secs = h > 0 ? qint64(std::llround(h * 3600.0)) % 86400 : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

Result act(const Request& r)
{
    Result out;
    // A station addressed over the network has no link files.
    if (r.address.size() >= 3) return out;
    const QString folder = stationFolder(r.baseFolder, r.ruta);
    out.folder = folder;
    const int code = orderCode(r);

    if (r.action == Action::End) {
        if (folder.isEmpty() || !writeOrder(folder, code, out)) {
            out.warning = QStringLiteral("error en proceso escribir_archivo");
            return out;
        }
        out.acted = true;
        return out;
    }

    // A change: the state file first, then the order.
    if (folder.isEmpty()) return out;
    const QString statePath = Files::findFile(folder, kStateFile);
    const auto read = Files::readLines(statePath);
    if (!read) return out;
    QStringList lines = *read;
    for (const QString& l : lines) out.stateText += l + QStringLiteral("\r\n");
    while (lines.size() < 8) lines << QString();
    if (lines[5].isEmpty()) out.warning = QStringLiteral("(datos vacios en enlace3.txt) RUTA :  ") + statePath;
    lines[3] = lengthField(r.hoursText);
    lines[0] = stationTime(r.hoursText);
    if (!Files::writeLines(statePath, lines.mid(0, 7))) return out;

    if (!writeOrder(folder, code, out)) return out;
    out.acted = true;

    const auto check = Files::readLines(statePath);
    if (!check) return out;
    const QString line4 = check->size() >= 4 ? check->at(3) : QString();
    const QString expected = lengthField(r.hoursText);
    if (line4 != expected && Val(line4) != Val(expected))
        out.warning += QStringLiteral(
            "No son iguales la duracion del servidor y la estacion, revise linea4 de enlace3.txt y compare con la "
            "duracion enviada");
    return out;
}

}  // namespace StationLink

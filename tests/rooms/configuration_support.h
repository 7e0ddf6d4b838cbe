#pragma once
// The configuration window over a hotel with a few rooms: running stays put straight
// into the live rows, station folders with their link files, and the window's
// controls by name.
#include "base/files.h"
#include "room_board_support.h"
#include "rooms/configuration_window.h"

#include <QDir>

class ConfigurationTest : public RoomBoardTest {
protected:
    ConfigurationWindow* config() { return Forms::get<ConfigurationWindow>(Win::MATRIZ2b); }

    // A running stay on the room's live row, as a check-in leaves it.
    void putStay(const QString& room, const QString& guest)
    {
        Db::exec(red1(),
                 QStringLiteral("UPDATE tiempo_real SET \"hora inicial\" = '10/03/2026 08:00:00', modo = 'OCU', "
                                "pagar = '0', cliente = ?, total = '40' WHERE maquina = ?"),
                 {guest, room});
    }

    // Live rows in board order: room and index.
    QStringList liveOrder()
    {
        QStringList out;
        QSqlQuery q = Db::exec(red1(), QStringLiteral("SELECT maquina, indice1 FROM tiempo_real ORDER BY indice1"));
        while (q.next()) out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    }

    // A station folder inside the program's folder with its link files.
    QString station(const QString& ruta, const QString& heartbeat, bool password = true)
    {
        QDir(folder()).mkpath(ruta);
        const QString dir = folder() + u'/' + ruta;
        Files::writeLines(dir + QStringLiteral("/enlace.txt"), {heartbeat});
        Files::writeLines(dir + QStringLiteral("/ENLACE2.TXT"), {QStringLiteral(" 9 ")});
        Files::writeLines(dir + QStringLiteral("/enlace3.txt"),
                          {QStringLiteral("08:00:00"), QStringLiteral("x"), QStringLiteral("B"), QStringLiteral("2"),
                           QStringLiteral("e"), QStringLiteral("viejo"), QStringLiteral("viejo")});
        if (password) Files::writeLines(dir + QStringLiteral("/PASS.txt"), {QStringLiteral("CLAVEVIEJA")});
        return dir;
    }

    void beat(const QString& ruta, const QString& heartbeat)
    {
        Files::writeLines(folder() + u'/' + ruta + QStringLiteral("/enlace.txt"), {heartbeat});
    }

    template <class T>
    T* cfg(const char* name)
    {
        return config()->control<T>(QString::fromLatin1(name));
    }
};

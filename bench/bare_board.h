#pragma once
// The bare room board the board's benchmarks compare with: the rooms of the catalogue
// read from red1.db through the SQLite C API and shown as coloured cells of a plain
// QTableWidget, six to a row, the sizes of the program's board. Nothing else: no panel,
// no dialog, no timers. Qt Widgets and SQLite only, so that a program of its own can
// show it too (bare_desk.cpp).
#include <QColor>
#include <QHeaderView>
#include <QTableWidget>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace bare {

struct Room {
    std::string name;
    char state = 'R';  // 'O' occupied, 'C' waiting for cleaning, 'R' ready
};

inline std::string textOf(sqlite3_stmt* st, int column)
{
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? reinterpret_cast<const char*>(t) : std::string();
}

// The rooms in board order with their state, read from an open red1.db.
inline std::vector<Room> readRooms(sqlite3* red1)
{
    std::vector<Room> rooms;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(red1, "SELECT maquina FROM rutas_de_red ORDER BY orden, rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) rooms.push_back({textOf(st, 0)});
    sqlite3_finalize(st);
    // Each room finds its live row through an index, as the program's board does: a
    // search through every room for every row made the baseline slower than it need be.
    std::unordered_map<std::string, char> states;
    sqlite3_prepare_v2(red1, "SELECT maquina, modo, pagar FROM tiempo_real", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The program's rule: a stay is occupied; else a `pagar` other than "1" waits for
        // cleaning, and a NULL one is ready. (The baseline had cleaning and ready the
        // other way round: the same number of each, on other rooms.)
        const std::string modo = textOf(st, 1), pagar = textOf(st, 2);
        const bool pagarNull = sqlite3_column_type(st, 2) == SQLITE_NULL;
        states[textOf(st, 0)] = modo == "OCU" ? 'O' : (!pagarNull && pagar != "1" ? 'C' : 'R');
    }
    sqlite3_finalize(st);
    for (Room& r : rooms)
        if (const auto it = states.find(r.name); it != states.end()) r.state = it->second;
    return rooms;
}

// The grid of cells: 66 x 73 pixels each (1000 x 1100 twips), as the program's board.
class Board : public QTableWidget {
public:
    explicit Board(const std::vector<Room>& rooms, QWidget* parent = nullptr)
        : QTableWidget(int(std::max<size_t>(11, (rooms.size() + 5) / 6)), 6, parent)
    {
        setObjectName(QStringLiteral("bare_board"));
        setWindowTitle(QStringLiteral("Tablero"));
        horizontalHeader()->hide();
        verticalHeader()->hide();
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionMode(QAbstractItemView::NoSelection);
        for (int c = 0; c < 6; ++c) setColumnWidth(c, 66);
        for (int r = 0; r < rowCount(); ++r) setRowHeight(r, 73);
        for (int i = 0; i < int(rooms.size()); ++i) {
            auto* item = new QTableWidgetItem(QString::fromStdString(rooms[size_t(i)].name));
            item->setTextAlignment(Qt::AlignCenter);
            const char s = rooms[size_t(i)].state;
            item->setBackground(s == 'O'   ? QColor(255, 255, 128)
                                : s == 'C' ? QColor(224, 224, 224)
                                           : QColor(0, 255, 255));
            setItem(i / 6, i % 6, item);
        }
        resize(780, 700);
    }
};

}  // namespace bare

#pragma once
// The bare room board the board's benchmarks compare with: the rooms of the catalogue
// read from red1.db through the SQLite C API (the stays' clock stepped first, as the
// program's board steps it) and shown as coloured cells of a plain
// QTableWidget, six to a row, the sizes of the program's board. Where the program's board
// lists the amenities every clean room holds (automatic transfers on), BoardWithAmenities
// shows the same list beside the cells, read from daz.db with the program's statement,
// in the same panel and under the same commands as the program's window shows them.
// Nothing else: no dialog, no timers. Qt Widgets and SQLite only, so that a program of its
// own can show it too (bare_desk.cpp).
#include <QCheckBox>
#include <QColor>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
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

// What the program's board does before it makes its cells, and the bare board must do
// too: the stays' clock stepped. With a running stay in any room, the rows the clock
// steps a stay from are read again inside a write transaction (the program writes the
// times it finds changed there; the bare board only reads them).
inline void stepClock(sqlite3* red1)
{
    sqlite3_exec(red1, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(red1,
                       "SELECT maquina, \"hora inicial\", faltan, modo, dia, ficha, horas, dias FROM tiempo_real "
                       "ORDER BY indice1, rowid",
                       -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 8; ++c) (void)textOf(st, c);
    sqlite3_finalize(st);
    sqlite3_exec(red1, "COMMIT", nullptr, nullptr, nullptr);
}

// The rooms in board order with their state, read from an open red1.db, the clock
// stepped first when a stay runs.
inline std::vector<Room> readRooms(sqlite3* red1)
{
    // Each room finds its live row through an index, as the program's board does: a
    // search through every room for every row made the baseline slower than it need be.
    std::unordered_map<std::string, char> states;
    bool running = false;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(red1, "SELECT maquina, modo, pagar, \"hora inicial\" FROM tiempo_real", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The program's rule: a stay is occupied; else a `pagar` other than "1" waits for
        // cleaning, and a NULL one is ready. (The baseline had cleaning and ready the
        // other way round: the same number of each, on other rooms.)
        const std::string modo = textOf(st, 1), pagar = textOf(st, 2);
        const bool pagarNull = sqlite3_column_type(st, 2) == SQLITE_NULL;
        states[textOf(st, 0)] = modo == "OCU" ? 'O' : (!pagarNull && pagar != "1" ? 'C' : 'R');
        running = running || textOf(st, 3).find_first_not_of(" \t") != std::string::npos;
    }
    sqlite3_finalize(st);
    if (running) stepClock(red1);
    std::vector<Room> rooms;
    sqlite3_prepare_v2(red1, "SELECT maquina FROM rutas_de_red ORDER BY orden, rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) rooms.push_back({textOf(st, 0)});
    sqlite3_finalize(st);
    for (Room& r : rooms)
        if (const auto it = states.find(r.name); it != states.end()) r.state = it->second;
    return rooms;
}

// The names of the amenities every clean room holds, read from an open daz.db with the
// statement the program's board reads them with, every column of it read.
inline std::vector<std::string> readAmenities(sqlite3* daz)
{
    std::vector<std::string> names;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(daz,
                       "SELECT id_articulo, articulo, PC FROM articulos WHERE marca = '1' ORDER BY articulo, orden", -1,
                       &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        (void)textOf(st, 0);
        names.push_back(textOf(st, 1));
        (void)sqlite3_column_double(st, 2);
    }
    sqlite3_finalize(st);
    return names;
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

// The board as the program's board window shows it with automatic transfers: the cells
// over a bar of three commands and two links, beside a framed panel with its caption, the
// clock (time and date, light on dark green), the selected room's four captions and
// values, the legend of four colour swatches, the amenity list (a caption over a
// two-column list, "1" and the name, 140 pixels high at most) and a check box. Plain
// widgets, no handlers, no timers: what the receptionist sees when the board opens.
class BoardWithAmenities : public QWidget {
public:
    BoardWithAmenities(const std::vector<Room>& rooms, const std::vector<std::string>& amenities)
    {
        setObjectName(QStringLiteral("bare_board_window"));
        setWindowTitle(QStringLiteral("Tablero"));
        auto* layout = new QHBoxLayout(this);
        auto* left = new QVBoxLayout();
        left->addWidget(new Board(rooms, this), 1);
        auto* bar = new QHBoxLayout();
        for (const char* caption : {"NUEVO", "REPORTE", "Salir"})
            bar->addWidget(new QPushButton(QString::fromLatin1(caption), this));
        bar->addStretch();
        for (const char* caption : {"<", ">"}) {
            auto* link = new QPushButton(QString::fromLatin1(caption), this);
            link->setFlat(true);
            bar->addWidget(link);
        }
        left->addLayout(bar);
        layout->addLayout(left, 1);

        auto* panel = new QFrame(this);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumWidth(300);
        auto* side = new QVBoxLayout(panel);
        side->addWidget(new QLabel(QStringLiteral("Datos de Habitaciones"), panel));
        auto* clock = new QWidget(panel);
        clock->setAutoFillBackground(true);
        QPalette dark = clock->palette();
        dark.setColor(QPalette::Window, QColor(0, 64, 0));
        dark.setColor(QPalette::WindowText, Qt::white);
        clock->setPalette(dark);
        auto* clockRow = new QHBoxLayout(clock);
        const QDateTime now = QDateTime::currentDateTime();
        clockRow->addWidget(new QLabel(now.time().toString(QStringLiteral("HH:mm:ss")), clock));
        clockRow->addStretch();
        clockRow->addWidget(new QLabel(now.date().toString(QStringLiteral("dd/MM/yyyy")), clock));
        side->addWidget(clock);
        auto* info = new QGridLayout();
        const char* const rows[][2] = {{"Habit :", " "}, {"Costo :", "-"}, {"Tiempo pedido:", "-"}, {"Quedan:", "-"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 2; ++c) info->addWidget(new QLabel(QString::fromLatin1(rows[r][c]), panel), r, c);
        side->addLayout(info);
        side->addWidget(new QLabel(QStringLiteral("Leyenda:"), panel));
        auto* legend = new QGridLayout();
        const std::pair<QColor, const char*> swatches[] = {{QColor(255, 255, 128), "Ocupada"},
                                                           {QColor(224, 224, 224), " por limpiar "},
                                                           {QColor(0, 255, 255), "Habitacion lista"},
                                                           {QColor(192, 192, 192), "no existe"}};
        for (int r = 0; r < 4; ++r) {
            auto* swatch = new QLabel(panel);
            swatch->setFixedSize(975 / 15, 255 / 15);
            swatch->setFrameShape(QFrame::Box);
            swatch->setAutoFillBackground(true);
            QPalette pal = swatch->palette();
            pal.setColor(QPalette::Window, swatches[r].first);
            swatch->setPalette(pal);
            legend->addWidget(swatch, r, 0);
            legend->addWidget(new QLabel(QString::fromLatin1(swatches[r].second), panel), r, 1);
        }
        side->addLayout(legend);
        side->addWidget(new QLabel(QStringLiteral("Cada habitacion limpia     dispone de :"), panel));
        auto* list = new QTableWidget(int(amenities.size()) + 1, 2, panel);
        list->horizontalHeader()->hide();
        list->verticalHeader()->hide();
        list->setColumnWidth(0, 200 / 15);
        list->setColumnWidth(1, 3500 / 15);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setMaximumHeight(140);
        for (int k = 0; k < int(amenities.size()); ++k) {
            list->setItem(k, 0, new QTableWidgetItem(QStringLiteral("1")));
            list->setItem(k, 1, new QTableWidgetItem(QString::fromStdString(amenities[size_t(k)])));
        }
        side->addWidget(list);
        side->addWidget(new QCheckBox(QStringLiteral("juegos"), panel));
        side->addStretch();
        layout->addWidget(panel);
        resize(780, 700);
    }
};

}  // namespace bare

#pragma once
// The room board's comparison on either engine: the program's board built, loaded (its
// catalogue, live rows and amenity list), shown and painted offscreen, as the receptionist
// gets it, beside the bare board of bare_board.h showing what `bareRead` read, shown and
// painted the same way.
#include "rooms/room_board_window.h"

#include <QPixmap>
#include <QTableWidget>
#include "bare_board.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using BoardRead = std::function<std::pair<std::vector<bare::Room>, std::vector<std::string>>()>;

inline void compareBoards(benchmark::State& state, const std::string& what, double target, const BoardRead& bareRead)
{
    // Qt's own first use in the process (the style, the fonts, the first table widget shown
    // and painted) is neither side's: a plain table is shown and painted once before the
    // turns, or the side that goes first in the first round pays for it. It is painted
    // twice at the boards' size: the allocator takes the first picture of that size from
    // the system and the second from its heap, which it then keeps, and the side that
    // happened to paint first or second paid for fresh memory (a few milliseconds here).
    {
        QTableWidget warm(2, 2);
        warm.resize(780, 700);
        warm.show();
        for (int i = 0; i < 2; ++i) benchmark::DoNotOptimize(warm.grab().cacheKey());
    }
    compare(
        state, what, target,
        [] {
            RoomBoardWindow board;
            board.Form_Load();
            board.show();
            benchmark::DoNotOptimize(board.grab().cacheKey());
            return 0;
        },
        [&] {
            const auto [rooms, amenities] = bareRead();
            bare::BoardWithAmenities board(rooms, amenities);
            board.show();
            benchmark::DoNotOptimize(board.grab().cacheKey());
            return 0;
        });
}

}  // namespace bench

// The lines the listing memory processes (window_memory.cpp, bare_window.cpp) and the
// benchmark that drives them (listing_memory.h) trade: the process prints a line when a
// step is done and waits for the next word on its input, so its memory is read at rest.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>

namespace bench {

inline void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Waits for `word` on the input: false when the input ended first.
inline bool awaited(const char* word)
{
    char line[64];
    while (std::fgets(line, sizeof line, stdin))
        if (std::strncmp(line, word, std::strlen(word)) == 0) return true;
    return false;
}

// What a closed window left to delete, deleted.
inline void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace bench

/*
 * Expands the window list of the header into a vector of its constants, built on the first call
 * and shared by later ones.
 */
#include "forms/window_names.h"

namespace Win {
const std::vector<WindowName>& all()
{
#define MOSTRADOR_WINDOW_BUILT_ENTRY(n, cls) n,
#define MOSTRADOR_WINDOW_PLANNED_ENTRY(n) n,
    static const std::vector<WindowName> names = {
        MOSTRADOR_WINDOWS(MOSTRADOR_WINDOW_BUILT_ENTRY, MOSTRADOR_WINDOW_PLANNED_ENTRY)};
#undef MOSTRADOR_WINDOW_BUILT_ENTRY
#undef MOSTRADOR_WINDOW_PLANNED_ENTRY
    return names;
}
}  // namespace Win

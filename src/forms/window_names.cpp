#include "forms/window_names.h"

namespace Win {
const std::vector<WindowName>& all()
{
#define MOSTRADOR_WINDOW_ENTRY(n) n,
    static const std::vector<WindowName> names = {MOSTRADOR_WINDOWS(MOSTRADOR_WINDOW_ENTRY, MOSTRADOR_WINDOW_ENTRY)};
#undef MOSTRADOR_WINDOW_ENTRY
    return names;
}
}  // namespace Win

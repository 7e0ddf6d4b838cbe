#include "earlier/register_earlier.h"

#include "earlier/earlier_window.h"

void registerEarlierForms() { Earlier::registerEarlierWindows(); }

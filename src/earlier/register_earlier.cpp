#include "earlier/register_earlier.h"

void registerEarlierForms() {}

#include "cash/register_cash.h"

void registerCashForms() {}

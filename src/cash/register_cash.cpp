#include "cash/register_cash.h"

#include "cash/frmcaja.h"

void registerCashForms() { registerCashRegisterWindow(); }

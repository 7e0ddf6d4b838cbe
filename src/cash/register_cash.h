#pragma once
// Registers the cash windows (the cash register and its table editor) with the window registry.
void registerCashForms();

#include "registers/register_registers.h"

#include "registers/register_window.h"

void registerRegisterForms() { registerRegisterWindows(); }

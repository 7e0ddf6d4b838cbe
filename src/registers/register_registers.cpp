#include "registers/register_registers.h"

void registerRegisterForms() {}

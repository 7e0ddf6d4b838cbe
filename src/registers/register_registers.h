#pragma once
// Registers the register windows ("Reportes") with the window registry.
void registerRegisterForms();

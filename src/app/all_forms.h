#pragma once
// Registers every window the program has, by name.
void registerAllForms();

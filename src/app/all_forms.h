#pragma once
// Registers every window the program has, by name.
void registerAllForms();
// The login window now, every other window the first time one is asked for: the start
// shows the login without waiting for the whole table.
void registerFormsForStart();

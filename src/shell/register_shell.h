#pragma once
void registerShellForms();
// Only the login window: the first the program shows.
void registerLoginForm();

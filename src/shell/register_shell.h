#pragma once
void registerShellForms();

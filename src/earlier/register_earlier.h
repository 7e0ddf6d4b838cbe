#pragma once
// Registers the earlier document windows with the window registry.
void registerEarlierForms();

#pragma once
// Registers the purchase windows with the window registry.
void registerPurchaseForms();

/*
 * Declares the single call that registers all the catalogue's windows.
 */
#pragma once
void registerCatalogForms();

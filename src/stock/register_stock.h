/*
 * Declares the one call that registers the stock windows.
 */
#pragma once
void registerStockForms();

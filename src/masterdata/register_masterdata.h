/*
 * Declares the single entry point that registers the master-data windows.
 */
#pragma once
void registerMasterDataForms();

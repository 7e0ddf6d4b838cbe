// The two-level master-data editors.
void registerMasterDetailEditors() {}

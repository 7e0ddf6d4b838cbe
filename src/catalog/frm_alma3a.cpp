// The category and sub-category editor.
void registerCatalogueEditors() {}

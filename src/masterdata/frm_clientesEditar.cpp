// The client editor.
void registerClientEditor() {}

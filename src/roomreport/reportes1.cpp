// The day history edit window and the print window.
void registerUpkeepWindows() {}

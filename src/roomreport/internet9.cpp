// The room report windows and their copy.
void registerReportWindows() {}

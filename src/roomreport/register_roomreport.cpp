#include "roomreport/register_roomreport.h"

// Each window file registers its own windows.
void registerReportWindows();
void registerUpkeepWindows();

void registerRoomReportForms()
{
    registerReportWindows();
    registerUpkeepWindows();
}

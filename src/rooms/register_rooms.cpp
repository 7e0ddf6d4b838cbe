#include "rooms/register_rooms.h"

#include "common/forms.h"
#include "rooms/frm_excel.h"

void registerRoomForms() { Forms::registerForm<frm_excel>(QStringLiteral("frm_excel")); }

#include "rooms/register_rooms.h"

#include "common/forms.h"

void registerRoomForms()
{
}

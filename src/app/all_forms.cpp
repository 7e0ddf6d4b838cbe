#include "app/all_forms.h"

#include "catalog/register_catalog.h"
#include "rooms/register_rooms.h"
#include "shell/register_shell.h"

void registerAllForms()
{
    registerShellForms();
    registerRoomForms();
    registerCatalogForms();
}

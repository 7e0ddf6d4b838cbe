#include "app/all_forms.h"

#include "agenda/register_agenda.h"
#include "catalog/register_catalog.h"
#include "dialogs/register_dialogs.h"
#include "masterdata/register_masterdata.h"
#include "roomreport/register_roomreport.h"
#include "rooms/register_rooms.h"
#include "shell/register_shell.h"

void registerAllForms()
{
    registerShellForms();
    registerRoomForms();
    registerCatalogForms();
    registerAgendaForms();
    registerDialogForms();
    registerRoomReportForms();
    registerMasterDataForms();
}

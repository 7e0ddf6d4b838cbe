/*
 * Fills the table of windows in two steps: the login's entry at once, and the rest through a
 * function that Forms is given to call later.
 */
#include "app/all_forms.h"

#include "forms/forms.h"

#include "agenda/register_agenda.h"
#include "cash/register_cash.h"
#include "catalog/register_catalog.h"
#include "documents/windows/register_documents.h"
#include "earlier/register_earlier.h"
#include "masterdata/register_masterdata.h"
#include "office/register_office.h"
#include "partners/register_partners.h"
#include "purchases/register_purchases.h"
#include "receivables/register_receivables.h"
#include "registers/register_registers.h"
#include "roomreport/register_roomreport.h"
#include "rooms/register_rooms.h"
#include "shell/register_shell.h"
#include "stock/register_stock.h"

// A module's windows are registered through its call in this list, so a new module needs a line
// here.
void registerAllForms()
{
    registerShellForms();
    registerRoomForms();
    registerCatalogForms();
    registerStockForms();
    registerAgendaForms();
    registerOfficeForms();
    registerPartnerForms();
    registerReceivablesForms();
    registerRoomReportForms();
    registerMasterDataForms();
    registerDocumentForms();
    registerPurchaseForms();
    registerEarlierForms();
    registerRegisterForms();
    registerCashForms();
}

void registerFormsForStart()
{
    // startProgram asks for this window first, so its entry is made directly.
    registerLoginForm();
    Forms::registerOnDemand(&registerAllForms);
}

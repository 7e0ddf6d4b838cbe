/*
 * Registers the document family's windows first, then the bills schedule window under
 * frm_pagarletra.
 */
#include "documents/windows/register_documents.h"

#include "documents/windows/document_window.h"
#include "documents/windows/bills_schedule_window.h"

void registerDocumentForms()
{
    Documents::registerDocumentWindows();
    Forms::registerForm<BillsScheduleWindow>(Win::frm_pagarletra);
}

/*
 * Registers the document windows, then the frm_pagarletra form under its own identifier.
 */
#include "documents/register_documents.h"

#include "documents/document_window.h"
#include "documents/frm_pagarletra.h"

void registerDocumentForms()
{
    Documents::registerDocumentWindows();
    Forms::registerForm<frm_pagarletra>(Win::frm_pagarletra);
}

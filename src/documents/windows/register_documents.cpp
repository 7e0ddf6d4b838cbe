#include "documents/windows/register_documents.h"

#include "documents/windows/document_window.h"
#include "documents/windows/frm_pagarletra.h"

void registerDocumentForms()
{
    Documents::registerDocumentWindows();
    Forms::registerForm<frm_pagarletra>(Win::frm_pagarletra);
}

#include "documents/register_documents.h"

#include "documents/document_window.h"

void registerDocumentForms() { Documents::registerDocumentWindows(); }

/*
 * Declares the single call that registers the document forms.
 */
#pragma once
void registerDocumentForms();

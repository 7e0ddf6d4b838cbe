/*
 * Declares the one call that registers the document windows' forms.
 */
#pragma once
void registerDocumentForms();

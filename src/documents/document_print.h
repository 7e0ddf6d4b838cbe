#pragma once
// The preview window the document windows draw on ("VISTA PRELIMINAR"): one for the
// program, cleared before each drawing. Its "Imprimir" prints the document it shows on
// that document's paper form, through the window that drew it.
class PreviewWindow;

namespace Documents {

// The preview window; made at first use when `create`, else nullptr until then.
PreviewWindow* documentPreview(bool create = true);

}  // namespace Documents

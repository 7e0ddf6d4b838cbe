/*
 * Gives the registers the single message for an action without a selected document.
 */
#include "registers/listed_doc.h"

namespace Registers {

QString noSelectionMessage() { return QStringLiteral("Seleccione un documento de la lista."); }

}  // namespace Registers

#pragma once
// A document window that a business menu opens for one kind of document ("Nueva" under
// "Boletas", "Notas de venta" or "Guias de remision"): the menu hands the kind over
// through this interface, never through the window's controls.
#include <QString>

class MenuFixedDocument {
public:
    virtual ~MenuFixedDocument() = default;
    // The window offers neither its list of types nor the choice of cash or credit; a
    // caption that is not empty names the kind beside the document's number.
    virtual void fixKindFromMenu(const QString& caption) = 0;
};

#include "documents/document_window.h"

namespace Documents {

FoundProducts searchProducts(const DocWindowProfile& profile, const QString& text, bool byCode)
{
    (void)profile;
    (void)text;
    (void)byCode;
    FoundProducts out;
    out.fail(QStringLiteral("La búsqueda de productos aún no está disponible."));
    return out;
}

}  // namespace Documents

#include "documents/save/unpack.h"

namespace Documents {

QString unpackQuestion() { return QStringLiteral("Esta seguro que desea desempacar?"); }
QString unpackTitle() { return QStringLiteral("ADVERTENCIA"); }

ProductPicker::UnpackOutcome unpackPackage(QSqlDatabase db, const UnpackRequest& request)
{
    ProductPicker::UnpackOutcome out;
    if (request.level == 5) {
        out.fail(ProductPicker::msgNoPermission());
        return out;
    }
    if (request.productId.trimmed().isEmpty()) {
        out.fail(QStringLiteral("Elija en la lista el producto que quiere desempacar."));
        return out;
    }
    // The document windows let every level but 5 unpack; the catalogue's unpacking
    // checks the purchase picker's rule, which this permission has already answered.
    ProductPicker::Unpack u;
    u.id_articulo = request.productId;
    u.articulo = request.article;
    u.cod_local = request.store;
    u.nivel = 1;
    u.usuario = request.user;
    return ProductPicker::unpack(db, u);
}

}  // namespace Documents

#include "registers/register_actions.h"

#include "base/state.h"
#include "data/db.h"
#include "documents/save/annul.h"
#include "earlier/earlier_save.h"
#include "purchases/purchase_annul.h"
#include "purchases/purchase_save.h"

#include <QSqlQuery>
#include <functional>
#include <optional>

using namespace Documents;

namespace Registers {

QString annulQuestion() { return QStringLiteral("realmente desea anular este documento?"); }
QString settleQuestion() { return QStringLiteral("realmente desea cancelar este documento?"); }
QString purchaseAnnulQuestion() { return QStringLiteral("Esta seguro que quiere anular este documento?"); }
QString questionTitle() { return QStringLiteral("ADVERTENCIA"); }
QString annulledNotice() { return QStringLiteral("DOC ANULADO"); }
QString settledNotice() { return QStringLiteral("DOC CANCELADO"); }
QString annulInDocumentMessage() { return QStringLiteral("DEBE ENTRAR AL DOCUMENTO Y PONER LA OPCION ANULADO"); }
QString wrongTableMessage() { return QStringLiteral("Esta acción no se aplica al documento de la fila."); }

namespace {

bool sameCode(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// Whether `profile`'s window stores a header of `type` under `code` in doc_venta.
bool storesAs(const DocWindowProfile& profile, DocType type, const QString& code)
{
    return profile.headerTable == HeaderTable::DocVenta && profile.writesHeader(type) && Annul::annulsHere(profile) &&
           sameCode(profile.headerCode(type), code);
}

// The listed sales header as stored: its code and the window tag it keeps (empty for
// a header stored before the tag). Found by its type and number under any code of
// the type, as the numbering keeps one number of a type to one document.
struct StoredHeader {
    QString code;
    QString owner;
};
std::optional<StoredHeader> storedHeader(QSqlDatabase db, const ListedDoc& doc)
{
    const QStringList codes = salesHeaderCodes(*doc.type);
    QVariantList params{doc.number};
    QStringList marks;
    for (const QString& code : codes) {
        params << code;
        marks << QStringLiteral("?");
    }
    // The header under the very code listed comes first.
    params << doc.code.trimmed();
    QSqlQuery q = Db::exec(db,
                           QStringLiteral("SELECT tipo_doc, COALESCE(ventana, '') FROM doc_venta WHERE nro_doc = ? "
                                          "AND tipo_doc IN (%1) ORDER BY (tipo_doc = ?) DESC, rid LIMIT 1")
                               .arg(marks.join(u',')),
                           params, QStringLiteral("doc_venta"));
    if (!q.next()) return std::nullopt;
    return StoredHeader{Db::text(q, 0), Db::text(q, 1)};
}

// The refusal for a row the sales actions cannot act on; empty when they can.
QString refusal(const ListedDoc& doc)
{
    if (doc.table == DocTable::Purchase) return wrongTableMessage();
    if (!doc.type) return unknownTypeMessage(doc.code);
    return {};
}

using Action = std::function<Outcome(const DocWindowProfile&, DocType)>;

// Runs an annulment or a mark of paid on the listed document under its owner's
// profile, the owner read in the same transaction the action then runs in.
Outcome actOnListed(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback, const Action& action,
                    const QString& what, const QString& doneText)
{
    if (const QString refused = refusal(doc); !refused.isEmpty()) return Outcome::refused(refused);
    Outcome out;
    try {
        Transaction transaction(db);
        const DocWindowProfile* profile = ownerProfile(db, doc, fallback);
        if (!profile) return out.fail(QStringLiteral("El documento no existe"));
        out = action(*profile, *doc.type);
        if (!out) return out;
        // The register says its own word for it.
        out.notices.removeAll(Annul::doneNotice());
        transaction.commit();
    } catch (const DbError& e) {
        Outcome failed;
        failed.failSave(e, what);
        return failed;
    }
    out.notice(doneText);
    return out;
}

}  // namespace

const DocWindowProfile* ownerProfile(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback)
{
    if (!doc.type) return nullptr;
    const DocType type = *doc.type;
    switch (doc.table) {
        case DocTable::Purchase:
            return nullptr;
        case DocTable::RemissionGuide:
            return profileOf(Win::frm_busq_gr);
        case DocTable::Sales:
            break;
    }
    const std::optional<StoredHeader> stored = storedHeader(db, doc);
    const QString code = stored ? stored->code : doc.code;
    if (stored && !stored->owner.isEmpty()) {
        // The window it names, whichever way that window annuls (the cash desk its own);
        // the earlier sales window is no member of the family, but its documents are listed.
        const auto names = [&](const DocWindowProfile& p) {
            return p.ownerTag() == stored->owner && p.headerTable == HeaderTable::DocVenta &&
                   sameCode(p.headerCode(type), code);
        };
        for (const DocWindowProfile& p : profiles())
            if (names(p)) return &p;
        if (names(EarlierSave::saleProfile())) return &EarlierSave::saleProfile();
        return nullptr;
    }
    if (const DocWindowProfile* p = profileOf(fallback); p && storesAs(*p, type, code)) return p;
    for (const DocWindowProfile& p : profiles())
        if (storesAs(p, type, code)) return &p;
    return nullptr;
}

std::optional<WindowName> openingWindow(QSqlDatabase db, const ListedDoc& doc, const WindowName& preferred,
                                        const WindowName& fallback, QString* why)
{
    if (const QString refused = refusal(doc); !refused.isEmpty()) {
        if (why) *why = refused;
        return std::nullopt;
    }
    const DocWindowProfile* owner = ownerProfile(db, doc, fallback);
    if (!owner) {
        if (why) *why = QStringLiteral("El documento no existe");
        return std::nullopt;
    }
    const DocType type = *doc.type;
    const DocWindowProfile* wanted = profileOf(preferred);
    if (wanted && wanted->ownerTag() == owner->ownerTag() && wanted->offers(type)) return wanted->name;
    if (owner->offers(type)) return owner->name;
    for (const DocWindowProfile& p : profiles())
        if (p.ownerTag() == owner->ownerTag() && p.offers(type)) return p.name;
    return owner->name;
}

Outcome annul(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback)
{
    const Annul::AnnulInput input = Annul::inputFromState();
    return actOnListed(
        db, doc, fallback,
        [&](const DocWindowProfile& profile, DocType type) -> Outcome {
            // The earlier sales window's documents also take back what its own writers booked.
            if (&profile == &EarlierSave::saleProfile()) return EarlierSave::annulSale(db, type, doc.number, input);
            return Annul::annul(db, profile, type, doc.number, input);
        },
        QStringLiteral("la anulación del documento"), annulledNotice());
}

Outcome settle(QSqlDatabase db, const ListedDoc& doc, const WindowName& fallback)
{
    return actOnListed(
        db, doc, fallback,
        [&](const DocWindowProfile& profile, DocType type) { return Annul::markPaid(db, profile, type, doc.number); },
        QStringLiteral("la cancelación del documento"), settledNotice());
}

Outcome annulPurchase(QSqlDatabase db, const ListedDoc& doc)
{
    if (doc.table != DocTable::Purchase) return Outcome::refused(wrongTableMessage());
    const PurchaseSave::Input in = PurchaseSave::inputFromState();
    return PurchaseAnnul::annul(db, Purchases::StoredPurchase{.idCompra = 0, .number = doc.number, .tipoDoc = doc.code, .state = {}}, in);
}

QStringList billCodes(const ListedDoc& doc)
{
    if (doc.table == DocTable::Purchase || !doc.type) return {};
    QStringList codes = salesHeaderCodes(*doc.type);
    const QString guide = remissionHeaderCode(*doc.type);
    if (!codes.contains(guide, Qt::CaseInsensitive)) codes << guide;
    return codes;
}

QString orderNumberOf(QSqlDatabase db, const ListedDoc& doc)
{
    if (doc.table != DocTable::Sales) return {};
    return Db::scalar(db,
                      QStringLiteral("SELECT COALESCE(nro_orden, '') FROM doc_venta WHERE tipo_doc = ? AND nro_doc = ? "
                                     "ORDER BY rid LIMIT 1"),
                      {doc.code.trimmed(), doc.number}, QStringLiteral("doc_venta"))
        .toString()
        .trimmed();
}

}  // namespace Registers

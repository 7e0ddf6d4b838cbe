/*
 * Turns a stored guide or proforma into a new document by passing the document on screen through
 * the ordinary save. run() refuses what cannot be converted, lets prepare() add the source's
 * booked steps and a check to the input, then clears the marks of a stored document so that the
 * save treats it as new. The document on screen is put back if the save fails and takes its new
 * key if it succeeds.
 */
#include "documents/document_convert.h"

#include "common/db.h"

#include <QSqlQuery>

using namespace Documents;

namespace DocumentConvert {

QString msgNothingOpened(From from)
{
    return from == From::Guide ? QStringLiteral("Abra primero la guia grabada que quiere convertir.")
                               : QStringLiteral("Abra primero la proforma grabada que quiere convertir.");
}
QString msgAnnulled() { return QStringLiteral("No puede realizar esta operacion porque El documento ya esta anulado"); }
QString msgSameType()
{
    return QStringLiteral(
        "Escoja en la lista el tipo del documento nuevo: el documento ya esta grabado con este tipo.");
}
QString msgSourceGone() { return QStringLiteral("El documento abierto ya no esta grabado: no se grabó nada."); }

DocType sourceType(From from) { return from == From::Guide ? DocType::Guia : DocType::Proforma; }

std::optional<QString> refusal(const DocumentState& doc, From from)
{
    // This test guards the later ones, which read doc.stored.
    if (!doc.stored || doc.stored->type != sourceType(from)) return msgNothingOpened(from);
    // This is the state held on screen; insideCheck asks the database again during the save.
    if (doc.stored->state == QLatin1String("Anulado")) return msgAnnulled();
    // A document with no type chosen gets the same message as one whose type is unchanged.
    if (!doc.header.type || *doc.header.type == doc.stored->type) return msgSameType();
    return std::nullopt;
}

void prepare(QSqlDatabase db, const DocWindowProfile& profile, const StoredKey& source, DocumentSave::SaveInput& input)
{
    // What the source's own save wrote into the books, so that it is not written twice.
    const SaveFlags booked = storedFlags(db, profile, source.type, source.number);
    const SavePlan sourcePlan = planFor(profile, source.type, booked);
    input.alreadyBooked.clear();
    // If the source's plan has Stock and StockCard but not Cash, just those two are listed and
    // Cash stays open to the new document.
    for (SaveStep s : {SaveStep::Stock, SaveStep::StockCard, SaveStep::SerialItems, SaveStep::Cash, SaveStep::Credit})
        if (sourcePlan.has(s)) input.alreadyBooked.push_back(s);
    const bool guideTable = profile.headerTable == HeaderTable::DocGr;
    const QString sql = guideTable ? QStringLiteral(
                                         "SELECT COALESCE(estado, '') FROM doc_gr WHERE tipo_doc = ? AND "
                                         "nro_guia = ? ORDER BY rid LIMIT 1")
                                   : QStringLiteral(
                                         "SELECT COALESCE(estado, '') FROM doc_venta WHERE tipo_doc = ? AND "
                                         "nro_doc = ? ORDER BY rid LIMIT 1");
    const QString table = guideTable ? QStringLiteral("doc_gr") : QStringLiteral("doc_venta");
    const QString headerCode = profile.headerCode(source.type);
    // The check runs after prepare() has returned, so it captures copies of these locals, not
    // references.
    const qint64 number = source.number;
    // Read under the save's write lock: another PC may have annulled it meanwhile.
    input.insideCheck = [sql, table, headerCode, number](QSqlDatabase tx) -> std::optional<QString> {
        QSqlQuery q = Db::exec(tx, sql, {headerCode, number}, table);
        if (!q.next()) return msgSourceGone();
        if (q.value(0).toString() == QLatin1String("Anulado")) return msgAnnulled();
        return std::nullopt;
    };
}

DocumentSave::Result run(QSqlDatabase db, const DocWindowProfile& profile, DocumentState& doc,
                         DocumentSave::SaveInput input, From from)
{
    if (const auto refused = refusal(doc, from)) {
        DocumentSave::Result out;
        out.fail(*refused);
        return out;
    }
    const StoredKey source = *doc.stored;
    prepare(db, profile, source, input);
    // The same lines, now a document of the new type waiting to be saved.
    const DocumentState before = doc;
    doc.flags.save = SaveMark::Pending;
    doc.flags.headerLocked = false;
    doc.savedLines = 0;
    doc.stored.reset();
    // Both the flag and the opened number would still describe the source, not the new document.
    input.flags.reopened = false;
    input.openedNumber.reset();
    DocumentSave::Result r = DocumentSave::run(db, profile, doc, input);
    if (!r) {
        // Brings back the stored key cleared above; without it a second try would be refused with
        // msgNothingOpened.
        doc = before;
        return r;
    }
    const DocType type = *doc.header.type;
    // The key now carries the new type, so converting again with the same From is refused: a guide
    // made into a Factura no longer matches DocType::Guia.
    doc.stored = StoredKey{.type = type,
                           .number = r.number,
                           .state = HeaderWriter::estadoFor(profile, type, input.header.terms, input.flags.incoming)};
    return r;
}

}  // namespace DocumentConvert

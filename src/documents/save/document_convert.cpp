/*
 * Turns the stored document on screen into a new one of another type by reshaping its state and
 * handing it to the ordinary save. run first asks refusal, which looks only at memory, then has
 * fromSource install a callback in the save's input. That callback checks the source again from
 * the database and uses bookedBy to report the steps already done. If the save gives back a failed
 * result, the document on screen returns to what it was.
 */
#include "documents/save/document_convert.h"

#include "data/db.h"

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
QString msgNotConvertible()
{
    return QStringLiteral(
        "Este documento ya es una venta: solo una guia, una proforma o una nota de pedido pasan a factura.");
}

DocType sourceType(From from) { return from == From::Guide ? DocType::Guia : DocType::Proforma; }

// Wider than sourceType, which yields only Guia or Proforma: an order note passes here but is
// never a source for run.
bool convertible(DocType type)
{
    return type == DocType::Guia || type == DocType::Proforma || type == DocType::NotaPedido;
}

namespace {

// Spaces and capitals are ignored, so " ANULADO " counts as annulled.
bool annulled(const QString& state)
{
    return state.trimmed().compare(QLatin1String("Anulado"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The stored check comes first because the later ones dereference doc.stored. With a stored guide,
// choosing Factura returns no value, while choosing Guia again, or no type, returns msgSameType.
std::optional<QString> refusal(const DocumentState& doc, From from)
{
    if (!doc.stored || doc.stored->type != sourceType(from)) return msgNothingOpened(from);
    if (annulled(doc.stored->state)) return msgAnnulled();
    if (!doc.header.type || *doc.header.type == doc.stored->type) return msgSameType();
    return std::nullopt;
}

std::vector<SaveStep> bookedBy(QSqlDatabase db, const DocWindowProfile& profile, DocType type, qint64 number)
{
    SavePlan source;
    if (const std::optional<Booking> booking = storedBooking(db, bookingKey(profile, type, number)))
        source.steps = booking->steps;
    else
        source = planFor(profile, type, storedFlags(db, profile, type, number));
    // Only these five steps are reported, in this fixed order. A source that ran Lines, Stock and
    // StockCard gives Stock and StockCard, so its Lines step is never named as already booked.
    std::vector<SaveStep> out;
    for (SaveStep s : {SaveStep::Stock, SaveStep::StockCard, SaveStep::SerialItems, SaveStep::Cash, SaveStep::Credit})
        if (source.has(s)) out.push_back(s);
    return out;
}

// The callback keeps a pointer to the profile, so the profile must outlive the input.
void fromSource(const DocWindowProfile& profile, DocType type, qint64 number, DocumentSave::SaveInput& input)
{
    const DocWindowProfile* source = &profile;
    // Read under the save's write lock: another PC may have annulled it meanwhile.
    input.source = [source, type, number](QSqlDatabase tx) -> DocumentSave::SourceBooked {
        if (!convertible(type)) return {.refusal = msgNotConvertible(), .booked = {}};
        const BookingKey key = bookingKey(*source, type, number);
        const QString numberColumn =
            key.table == QLatin1String("doc_gr") ? QStringLiteral("nro_guia") : QStringLiteral("nro_doc");
        // Table and column come from the fixed key, never from the user.
        QSqlQuery q = Db::exec(
            tx,
            QStringLiteral("SELECT estado FROM %1 WHERE tipo_doc = ? AND %2 = ? LIMIT 1").arg(key.table, numberColumn),
            {key.code, number}, key.table);
        if (!q.next()) return {.refusal = msgSourceGone(), .booked = {}};
        const QString state = Db::text(q, 0);
        // The row is done with, so the statement is released before bookedBy queries the same
        // connection.
        q.finish();
        if (annulled(state)) return {.refusal = msgAnnulled(), .booked = {}};
        return {.refusal = std::nullopt, .booked = bookedBy(tx, *source, type, number)};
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
    // Copied before doc.stored is reset below, since the callback needs the source's key.
    const StoredKey source = *doc.stored;
    fromSource(profile, source.type, source.number, input);
    // The same lines, now a document of the new type waiting to be saved.
    const DocumentState before = doc;
    doc.flags.save = SaveMark::Pending;
    doc.flags.headerLocked = false;
    doc.savedLines = 0;
    doc.stored.reset();
    input.flags.reopened = false;
    input.openedNumber.reset();
    DocumentSave::Result r = DocumentSave::run(db, profile, doc, input);
    if (!r) {
        doc = before;
        return r;
    }
    const DocType type = *doc.header.type;
    doc.stored = StoredKey{.type = type,
                           .number = r.number,
                           .state = HeaderWriter::estadoFor(profile, type, input.header.terms, input.flags.incoming)};
    return r;
}

}  // namespace DocumentConvert

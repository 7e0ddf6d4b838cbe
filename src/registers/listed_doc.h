#pragma once
// The document a register's row stands for. Every listing keeps one beside each row it
// lists, read from the row's own columns by name when it was listed; every action of a
// register (open, annul, settle, print the lines, re-post) takes it from there, never
// from the grid's cells by position, so a sort, a search or a copy never hands another
// document.
#include "documents/model/doc_type.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace Registers {

// The table a listed document's header lives in.
enum class DocTable {
    Sales,           // doc_venta: invoices, receipts, tickets, order notes, guides of the sales windows
    RemissionGuide,  // doc_gr: the remission guides of the guide window
    Purchase,        // doc_compra
};

struct ListedDoc {
    DocTable table = DocTable::Sales;
    // The type as stored ("FA", "F", "GR", "G", "O" ...): shown in messages and used where
    // a code set matters; `type` is what it means (no value for a purchase, whose codes
    // are the purchases' own: "F", "G", "O").
    QString code;
    std::optional<Documents::DocType> type;
    qint64 number = 0;
    // The sales line the row lists (id_detv), in the sales-line registers; 0 otherwise.
    qint64 lineId = 0;
};

// "Seleccione un documento de la lista.": an action with no document row selected.
QString noSelectionMessage();

}  // namespace Registers

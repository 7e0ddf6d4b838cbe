#pragma once
// The document types of the shop's document windows, and the codes each table
// stores them under. A type is known by this enum everywhere in the code; the
// codes exist only where a row is written or read back, and every reader takes
// any of them (a table may hold rows of several windows, each writing its own set).
#include <QString>
#include <QStringList>
#include <optional>

namespace Documents {

enum class DocType {
    Factura,
    Boleta,
    Guia,
    NotaPedido,
    Ticket,
    Proforma,
    NotaCredito,
    OrdenProduccion,  // a production order: its own type, whatever the type list shows
};

// The name the type lists show ("Nota de Pedido"); names compare exactly, as the
// lists hold them.
QString displayName(DocType type);
std::optional<DocType> typeFromName(const QString& name);

// The code sets the tables store. Each writer uses one set per table (its profile
// says which); a Nota de Credito never shares a code with a Nota de Pedido.
enum class CodeSet {
    TwoLetter,        // doc_venta / det_doc_venta / stock card of the sales windows: FA BO GR NP TI PR NC
    OneLetter,        // the other windows' headers and lines, the one-letter stock card: F B G N T P C
    RemissionGuide,   // doc_gr: one letter, but "GR" for a guide
    ProductionOrder,  // always "OP"
    CashTagOne,       // caja_almacen of the one-letter windows: F B G N T P C
    CashTagTwo,       // caja_almacen of the two-letter windows: Fa Bo Gu Np Ti Pr Nc
};

QString twoLetterCode(DocType type);
QString oneLetterCode(DocType type);
QString remissionGuideCode(DocType type);
QString cashTagOne(DocType type);
QString cashTagTwo(DocType type);
// The code of `type` in `set` (one of the functions above; "OP" for ProductionOrder).
QString code(DocType type, CodeSet set);

// Any stored code of any set, letter case ignored ("FA", "Fa", "f", "GR", "Gu",
// "OP"); blanks around it are ignored. Unknown text: no type.
std::optional<DocType> typeFromCode(const QString& storedCode);

// A stored document is known by its type and number: one number of a type names one
// document across every window that writes the document tables, whatever code set
// each window stores the type under. These are the codes a header of `type` may
// carry in doc_venta (two-letter and one-letter) and in doc_gr (the remission
// guide's); the numbering takes a number none of them holds, so the rows a document
// keeps under its own codes (lines, stock card, cash, bills) are its own.
QStringList salesHeaderCodes(DocType type);
QString remissionHeaderCode(DocType type);

// The counters of datos_generales. Each holds the NEXT number of its series.
enum class Counter {
    None,             // a type numbered by hand only (Nota de Credito)
    Factura,          // nro_fac
    Boleta,           // nro_bol
    Ticket,           // nro_tic
    NotaPedido,       // nro_not
    Proforma,         // nro_pro
    Guia,             // nro_guia
    RemissionGuide,   // nr_gr
    Letra,            // nro_letra: bills of exchange
    OrdenProduccion,  // nro_orden_produccion
};
// The series a type is numbered from, unless a window's profile says otherwise.
Counter counterOf(DocType type);
// Its column in datos_generales; empty for Counter::None.
QString counterColumn(Counter counter);

}  // namespace Documents

#pragma once
// What a register window shows besides its listing: the layouts its list grid takes
// (header texts and absolute widths, so laying a list out twice gives the same grid),
// the ten-column document list, the earliest register's document grid and detail grid,
// the lines of a listed document in the panel over the list, and the listed document
// copied into the sales window as a new, unsaved document. Every document is found by
// the key kept with its listed row (ListedDoc): its type and number, never the number
// alone, so an invoice and a receipt that share a number never mix. No widgets: the
// window lays these out.
#include "base/outcome.h"
#include "documents/save/document_links.h"
#include "registers/listed_doc.h"
#include "registers/register_listing.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace Registers {

// ---- Layouts ------------------------------------------------------------------------------

// A header text written into row 0; widths are ColumnWidth (register_listing.h), in
// twips, absolute (2 or 3 hide a column: it keeps its data and shows nothing).
struct ColumnHeading {
    int column = 0;
    QString text;
    bool operator==(const ColumnHeading&) const = default;
};
struct ListLayout {
    std::vector<ColumnWidth> widths;
    std::vector<ColumnHeading> headings;
    bool operator==(const ListLayout&) const = default;
    // The highest column the layout names + 1 (0 for an empty layout).
    int columnsNeeded() const;
    // Row 0 of a list whose columns are `fields`: each field's name, with the layout's
    // headings written over them. A heading of a column the list does not have is
    // left out.
    QStringList headersOver(const QStringList& fields) const;
    // The width the layout gives `column`; none when it leaves the column as it is.
    std::optional<int> widthOf(int column) const;
};

// The headings of a listing's columns over the fields it read, one a field: every
// register's columns under the same Spanish heading whatever view lists them; a field
// of no heading of its own keeps its name. A layout writes its own over them.
QStringList headedFields(const QStringList& fields);

// The layouts a register's list grid takes after a listing. A register's row names one.
enum class ListLayoutKind {
    FieldNames,        // no layout: the field names as headers, the grid's own widths
    Sales,             // the 22-column sales list (frmcontrol2, frm_repventas1, frmcontrol2gr)
    OrderNotes,        // the 11-column order-note list
    SalesLines,        // the sales-line list (its widths after each listing)
    TenColumn,         // the ten-column document list (the older layout)
    TenColumnEarliest, // the earliest register's ten-column list: plain headings, narrower names
};
ListLayout listLayout(ListLayoutKind kind);

// ---- The ten-column document list ------------------------------------------------------

// The fields the ten-column list reads by name, in column order 1 to 9: fecha,
// nro_doc, subtotal, igv, total, clientes.nombre, vendedores.nombre, estado, moneda
// (the columns of consul_ventas).
QStringList tenColumnFields();

// The ten-column list of a listing (`fields` its column names, `rows` its rows as text,
// a NULL as empty text): one row per listed row, in the listing's order, so the
// listing's ListedDoc of row i stands for row i here too. Column 0 is empty; every
// other cell the field's text, an empty value shown empty and the fill going on.
// Refused, with nothing filled, when the listing lacks one of the fields; an empty
// listing fills nothing and carries the notice "no hay facuras con los datos
// especificados".
struct TenColumnOutcome : Outcome {
    QList<QStringList> rows;  // ten cells each
};
TenColumnOutcome tenColumnRows(const QStringList& fields, const QList<QStringList>& rows);
TenColumnOutcome tenColumnRows(const Listing& listing);
QString msgNoDocuments();  // "no hay facuras con los datos especificados"

// ---- The chosen row ----------------------------------------------------------------------

// The document of row `row` of a listing (rows counted from 0, the heading row apart):
// refused with noSelectionMessage() for no row (-1, or a row the listing does not
// have), with unknownTypeMessage() for a row whose type code is no document type.
struct ChosenDoc : Outcome {
    ListedDoc doc;
};
ChosenDoc chosenDocument(const Listing& listing, int row);

// ---- The earliest register's document grid and detail grid ----------------------------

// The document grid: a header row and one data row of thirteen columns (date, type,
// number, subtotal, tax, total, customer's name, address, phone, fax, tax number,
// seller, currency). Its headings and absolute widths; the grid shows the header row
// and four data rows.
ListLayout documentGridLayout();
// The detail grid: a header row and one row per line, nine columns (description, brand,
// quantity, unit price, a blank "% desc", discount, amount, product code, nothing).
ListLayout detailGridLayout();
inline constexpr int kGridVisibleRows = 4;  // data rows the two grids show under their header

// The chosen document's row of the document grid, read by its key from the sales
// headers (its type under any of the type's codes, and its number): thirteen cells, a
// customer without phone, fax or tax number showing "0" there. Refused: no document
// (number 0), a row that is no sales document (msgUnknownType()), "El documento no
// existe" when nothing is stored under the key.
struct DocumentRowOutcome : Outcome {
    QStringList cells;  // thirteen
};
DocumentRowOutcome documentRow(QSqlDatabase db, const ListedDoc& doc);

// The chosen document's rows of the detail grid, in stored order: nine cells each, a
// quantity without a value left empty, column 4 a single blank, column 8 empty. Only the
// lines of that type and number: another type's lines of the same number never show.
struct DetailRowsOutcome : Outcome {
    QList<QStringList> rows;
};
DetailRowsOutcome detailRows(QSqlDatabase db, const ListedDoc& doc);

// ---- The lines panel ("&Mostrar" of the other registers) ---------------------------------

// The lines of a listed document as the panel over the list shows them: a title naming
// the document, the headings and widths of its grid, and one row per line in stored
// order. A sales document's lines come from det_doc_venta under its type's codes and its
// number (a remission guide's from its "G"/"GR" lines); a purchase's from det_doc_compra
// of that purchase (its number and type). Columns: code, article, quantity, unit, unit
// price, discount, amount, serial number.
struct LinesPanel : Outcome {
    QString title;       // "Factura 57", "Compra F 12"
    QStringList headings;
    ListLayout layout;   // the panel grid's widths
    QList<QStringList> rows;
};
// Refused with noSelectionMessage() for no document (number 0), with msgUnknownType()
// for a sales row whose code is no type; a document without lines is shown empty, with
// the notice "El documento no tiene lineas.".
LinesPanel documentLines(QSqlDatabase db, const ListedDoc& doc);
QString closeCaption();          // "Cerrar": the panel's button
QString msgNoLines();            // "El documento no tiene lineas."
QString msgUnknownType(const QString& code);  // unknownTypeMessage(code)

// ---- Copying a listed document into the sales window ------------------------------------

// A listed sales document as the sales window takes it to be worked on (the copy of the
// registers' hidden "Command12" and of the earliest register's choice): its customer,
// seller, currency and lines read from its stored rows by its key. The window takes them
// as a new, unsaved document of the type it already shows, through
// Documents::DocumentCopyTarget (documents/save/document_links.h); nothing is written
// into its boxes from outside. Refused: no document selected, a purchase (a purchase is
// not copied into a sale), a code that is no type, a document not stored or without
// lines.
struct CopyOutcome : Outcome {
    Documents::CopiedDocument copy;
};
CopyOutcome copyOf(QSqlDatabase db, const ListedDoc& doc);
QString msgPurchaseNotCopied();  // "Una compra no se copia a un documento de venta."

}  // namespace Registers

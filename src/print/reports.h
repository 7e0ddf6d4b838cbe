#pragma once
// Reports, laid out from our own definitions. A caller names the report file
// it used to run ("\IMPRES1.RPT"); the host finds our own definition for that name
// (reports/<name>.json, compiled into the program), reads its rows and lays them out
// on a print surface: the preview window, the current printer or a PDF file.
#include "print/preview.h"
#include "print/printer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class QWidget;

namespace Reports {

enum class Action { Preview, Printer, Pdf };

struct Column {
    enum Align { Left, Right, Center };
    QString field;        // field name of the source's rows
    QString heading;      // empty: no heading
    double width = 1440;  // twips
    Align align = Left;
    // "amount": an amount with its two decimals, as every screen shows it (a stored
    // number or a list's text, "3.8" -> "3.80"); "date": a day count or a "yyyymmdd" key
    // as "dd/mm/yyyy", a date already written as it is; "###0.00"-style number formats,
    // "dd/mm/yyyy" / "dd/mm/yy" for day-count dates, "hh:mm" / "hh:mm:ss" for times;
    // empty prints the value as stored.
    QString format;
    bool sum = false;  // totalled per group and at the end
};

struct Definition {
    QString name;  // the report file's name, lower case, without folder and ".rpt"
    QString title;
    QString subtitle;
    QString database = QStringLiteral("daz");
    // The source: a table read in stored order, or one SELECT whose "?" take the
    // values of `params` (names of the request's parameters), in order.
    QString table;
    QString sql;
    QStringList params;
    QList<Column> columns;
    QString groupField;  // rows arrive sorted by it; a subtotal closes each group
    QString groupLabel;  // printed before the group's value
    QString groupTotalLabel = QStringLiteral("Total ");
    QString totalLabel = QStringLiteral("TOTAL GENERAL");
    int orientation = PrintSurface::Portrait;
    PrintFont font;
    double marginLeft = 567;  // twips
    double marginTop = 567;
    double marginBottom = 567;
    // Header and footer texts. {fecha}, {hora}, {page}, {pages} and {<parameter>}
    // are replaced when printed.
    QString headerLeft;
    QString headerRight = QStringLiteral("Fecha: {fecha}");
    QString footerLeft;
    QString footerRight = QStringLiteral("Página {page} de {pages}");
};

// Reads a definition; nothing (and the reason in `error`) when it is not valid.
std::optional<Definition> parseDefinition(const QByteArray& json, const QString& name, QString* error);

// "\IMPRES1.RPT", "reportes/Impres1.rpt", "impres1" -> "impres1"; empty when the
// name has characters a definition's file name cannot have.
QString definitionName(const QString& reportFile);

// The rows of a report, fields by name.
struct Rows {
    QStringList fields;
    QList<QVariantList> values;
};

// Reads the rows of a definition's source; throws DbError (also for a parameter
// the request did not give).
Rows fetch(const Definition& def, const QVariantMap& params = {});

// Lays the rows out on `out` as one document, ended with EndDoc. Returns the
// number of pages.
int render(const Definition& def, const Rows& rows, PrintSurface& out, const QVariantMap& params = {});

struct Request {
    QString reportFile;
    Action action = Action::Preview;
    // Values for the definition's parameters and its {name} texts.
    QVariantMap params;
    // When one report file is run over two sources, the caller names its variant:
    // "<name>.<variant>.json" is used before "<name>.json".
    QString variant;
    // Pdf: the file to write; empty makes a new one in the data folder's impresiones/.
    QString pdfPath;
    QWidget* parent = nullptr;  // of the preview window
};

enum class Status { Done, NotFound, BadDefinition, QueryFailed, OutputFailed };

struct Result {
    Status status = Status::Done;
    // The Spanish message for the user when the report did not run; for a missing
    // definition "No se encontro el reporte " + the report file as the caller named it.
    QString error;
    int pages = 0;
    int rows = 0;
    QString pdfPath;                 // the PDF written, when there was one
    QPointer<PreviewWindow> window;  // Preview: the window shown; null once the user closes it
    bool ok() const { return status == Status::Done; }
};

Result run(const Request& request);
Result run(const QString& reportFile, Action action, const QVariantMap& params = {});

// Finds a definition by report file name: in the extra folder first (when set),
// then among the definitions built into the program.
std::optional<Definition> find(const QString& reportFile, const QString& variant = {}, Result* failure = nullptr);

// A folder searched before the built-in definitions (tests set it); empty for none.
void setExtraFolder(const QString& folder);
QString extraFolder();

}  // namespace Reports

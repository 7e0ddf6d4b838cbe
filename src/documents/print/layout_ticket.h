#pragma once
// Two prints the document windows keep though nothing in the program starts them yet:
// the customer-points ticket, laid out like the other forms, and the questionnaire,
// whose rows are filed in the scratch table `impres` for its report.
#include "documents/print/layout_common.h"

#include <QSqlDatabase>

namespace Documents {

// What the points ticket prints. The points are texts the caller gives; the ticket
// prints them as they are.
struct PointsTicket {
    QString date, customerName, address;
    bool consumption = false;  // "Con IGV": the consumption block
    int advancedSearch = 0;    // the check box: 0 clear, 1 ticked, 2 greyed
    QString accumulated;       // points gathered so far
    QString consumed;          // points used by this document
    QString balance;           // points left
    QString earnedIndicator;   // its leading number, 0: the points were earned
    QString earned;            // points of this document
    // Where the consumption block's first line goes, as the caller's grid holds it.
    QString consumptionX, consumptionY;
    QString typeName, subtotal, tax;
};

// "La posicion del bloque de puntos no es un numero: no se imprimio".
QString msgPointsPositionNotANumber();

// The ticket: the date at (9000, 850), the customer at (2800, 1150), the address at
// (2800, 1420); then the points block: with consumption, "Acumulado : " at the given
// position, "Consume : " at (8000, 1420) and "Saldo actual : " 270 below it; otherwise,
// the check box clear, "Hubiera ganado : " at (8000, 1420); ticked, "Acumulado : " there
// and 270 below it "Ud. ganó : " (indicator 0) or "Hubiera ganado : "; greyed, none.
// Every points line ends in " ptos". For a "Factura", "Sub Total : " at (7700, 4100)
// and "IGV :     " at (7700, 4400). Refused, before anything is printed, when the
// consumption block's position is not a number.
PrintLayout pointsTicketLayout(const PointsTicket& ticket);

// The questionnaire's answer codes 0 to 4 as the report prints them: "NUNCA", "RARA
// VEZ", "A VECES", "CON FRECUENCIA", "SIEMPRE"; any other value has none.
QString answerWord(const QString& codeText);

struct QuestionnaireOutcome : Outcome {
    int rows = 0;
    QString reportFile;  // "\IMPRES3D.RPT", run over `impres` by the report host
};
// Files the grid's rows (row 0, the headings, left out) in `impres`, this program's
// own scratch table: the table is emptied and each row becomes one record (the
// question from column 0, columns 1 to 5 in camp0 to camp4, an empty cell left unset,
// the answer word of column 6), all in one transaction: a failure leaves the table as
// it was. The caller then runs the report.
QuestionnaireOutcome fileQuestionnaire(QSqlDatabase db, const QList<QStringList>& gridRows);

}  // namespace Documents

/*
 * Builds a points ticket as a list of placed texts and files a questionnaire as rows of the table
 * impres. The ticket uses no database and is either refused with no texts or laid out in full. The
 * questionnaire turns each grid row into one insert, with answerWord supplying its last column,
 * and names the report only after the transaction has committed.
 */
#include "documents/print/layout_ticket.h"

#include "data/db.h"
#include "values/values.h"

namespace Documents {

QString msgPointsPositionNotANumber()
{
    return QStringLiteral("La posicion del bloque de puntos no es un numero: no se imprimio");
}

PrintLayout pointsTicketLayout(const PointsTicket& t)
{
    PrintLayout out;
    auto put = [&out](double x, double y, const QString& text) { out.texts << PlacedText{1, x, y, text}; };
    auto points = [](const char* caption, const QString& value) {
        return QString::fromUtf8(caption) + value + QStringLiteral(" ptos");
    };
    // Each later line of a block stands one line (270) below the one before, never on it.
    constexpr double kStep = 270;
    // Checked before the first put, so a refused ticket carries no texts. Without consumption the
    // two positions are not read and may hold anything.
    if (t.consumption && (!isNumeric(t.consumptionX) || !isNumeric(t.consumptionY))) {
        out.fail(msgPointsPositionNotANumber());
        return out;
    }
    put(9000, 850, t.date);
    put(2800, 1150, t.customerName);
    put(2800, 1420, t.address);
    if (t.consumption) {
        put(Val(t.consumptionX), Val(t.consumptionY), points("Acumulado : ", t.accumulated));
        put(8000, 1420, points("Consume : ", t.consumed));
        // 1420 + 270 puts the balance at 1690, clear of the line above it.
        put(8000, 1420 + kStep, points("Saldo actual : ", t.balance));
    } else if (t.advancedSearch == 0) {
        put(8000, 1420, points("Hubiera ganado : ", t.earned));
    } else if (t.advancedSearch == 1) {
        put(8000, 1420, points("Acumulado : ", t.accumulated));
        put(8000, 1420 + kStep, points(Val(t.earnedIndicator) != 0 ? "Hubiera ganado : " : "Ud. ganó : ", t.earned));
    }
    if (t.typeName == QLatin1String("Factura")) {
        put(7700, 4100, QStringLiteral("Sub Total : ") + t.subtotal);
        put(7700, 4400, QStringLiteral("IGV :     ") + t.tax);
    }
    return out;
}

QString answerWord(const QString& codeText)
{
    static const char* const words[] = {"NUNCA", "RARA VEZ", "A VECES", "CON FRECUENCIA", "SIEMPRE"};
    const double v = Val(codeText);
    // The comparison is exact: "3" gives CON FRECUENCIA, while 2.5 or 5 matches no entry and gives
    // an empty text.
    for (int i = 0; i < 5; ++i)
        if (v == double(i)) return QString::fromLatin1(words[i]);
    return {};
}

// A grid with no rows below the headings still empties the table and succeeds, with rows at 0.
QuestionnaireOutcome fileQuestionnaire(QSqlDatabase db, const QList<QStringList>& gridRows)
{
    static const char* const columns[] = {"pregunta", "camp0", "camp1", "camp2", "camp3", "camp4"};
    QuestionnaireOutcome out;
    try {
        Transaction tx(db);
        Db::exec(db, QStringLiteral("DELETE FROM impres"), {}, QStringLiteral("impres"));
        for (int r = 1; r < gridRows.size(); ++r) {
            const QStringList& row = gridRows[r];
            QStringList names;
            QVariantList values;
            // value(c) gives an empty text past the end of a short row, so missing cells are
            // skipped like empty ones. Names and values grow together to keep each column matched
            // to its bound value.
            for (int c = 0; c < 6; ++c)
                if (!row.value(c).isEmpty()) {
                    names << QString::fromLatin1(columns[c]);
                    values << row.value(c);
                }
            const QString answer = answerWord(row.value(6));
            if (!answer.isEmpty()) {
                names << QStringLiteral("rusuario");
                values << answer;
            }
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
            // A row with cells 0 and 2 and an answer becomes "INSERT INTO impres (pregunta, camp1,
            // rusuario) VALUES (?, ?, ?)". A row with nothing to store needs DEFAULT VALUES, since
            // an empty column list is not valid SQL.
            Db::exec(db,
                     names.isEmpty() ? QStringLiteral("INSERT INTO impres DEFAULT VALUES")
                                     : QStringLiteral("INSERT INTO impres (%1) VALUES (%2)")
                                           .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                     values, QStringLiteral("impres"));
            ++out.rows;
        }
        tx.commit();
    } catch (const DbError& e) {
        // The count may already have advanced before the failing insert, so it is reset to match
        // what was kept.
        out.rows = 0;
        out.failSave(e, QStringLiteral("el cuestionario para el reporte"));
        return out;
    }
    out.reportFile = QStringLiteral("\\IMPRES3D.RPT");
    return out;
}

}  // namespace Documents

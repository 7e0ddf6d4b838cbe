/*
 * Turns a report's JSON definition and a set of parameters into printed pages. run() looks up the
 * definition, fetches its rows, checks that the fields it names exist, and hands both to render(),
 * which draws on a preview window, the shared printer or a PDF. Parser does the strict reading of
 * the JSON, and Layout does the drawing on whatever PrintSurface it is given. render() needs two
 * Layout passes, since the first page may already show the total number of pages. Problems with
 * the definition, the query or the output come back in the Result as a status and a Spanish
 * message for the user. The extra folder is state shared by every lookup and is searched ahead of
 * the built-in definitions.
 */
#include "print/reports.h"

#include "base/clock.h"
#include "base/errorlog.h"
#include "base/files.h"
#include "data/db.h"
#include "print/column_fit.h"
#include "print/preview.h"
#include "values/money_text.h"
#include "values/stored_value.h"
#include "values/values.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>

// The built-in definitions live in a static library; referencing their
// initialiser keeps the linker from dropping them.
static void initReportResources() { Q_INIT_RESOURCE(reports); }

namespace Reports {

namespace {

// Empty means that just the built-in definitions are searched. find() reads it on each call, so a
// change takes effect from the next lookup.
QString gExtraFolder;
const QString kResourceFolder = QStringLiteral(":/reports");
// Inner padding of a cell, so neighbouring columns never touch.
constexpr double kCellPad = ColumnFit::kGap;

// No quote character can match, which is what lets fetch() put the table name between double
// quotes inside its SQL text.
const QRegularExpression& identifierPattern()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// Accepts patterns such as "#,##0.00": a run of '#', '0' and ',' with an optional decimal part.
// The separate digit test is needed because the expression by itself also matches an empty text,
// "," and ".".
bool isNumberFormat(const QString& format)
{
    static const QRegularExpression re(QStringLiteral("^[#0,]*(\\.[#0]*)?$"));
    const bool hasDigit = format.contains(u'0') || format.contains(u'#');
    return hasDigit && re.match(format).hasMatch();
}

// Letter case is ignored. A format added to this list needs its own branch in cellText(), where
// whatever is not compared by name ends up printed as a full time.
bool isDateTimeFormat(const QString& format)
{
    static const QStringList known = {QStringLiteral("dd/mm/yyyy"), QStringLiteral("dd/mm/yy"), QStringLiteral("hh:mm"),
                                      QStringLiteral("hh:mm:ss")};
    return known.contains(format.toLower());
}

// The kinds of value a column shows as every screen shows it.
const QString kAmount = QStringLiteral("amount");
const QString kDate = QStringLiteral("date");
bool isAmountFormat(const QString& format) { return format.compare(kAmount, Qt::CaseInsensitive) == 0; }
bool isDateFormat(const QString& format) { return format.compare(kDate, Qt::CaseInsensitive) == 0; }
// An empty format is valid and prints the value's own text. Parser::column() refuses whatever
// fails here, so cellText() can treat a format that is none of the named ones as a number pattern.
bool isKnownFormat(const QString& format)
{
    return format.isEmpty() || isNumberFormat(format) || isDateTimeFormat(format) || isAmountFormat(format) ||
           isDateFormat(format);
}

// Placeholders "?" of a statement, quoted text left out.
int countPlaceholders(const QString& sql)
{
    // `quote` holds the character that will close the current quoted stretch, and is null outside
    // one. A doubled quote closes and reopens it, so the count stays right: "a = ? AND b = 'it''s
    // ?'" gives 1.
    int n = 0;
    QChar quote;
    for (QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            quote = c == u'[' ? QChar(u']') : c;
        } else if (c == u'?') {
            ++n;
        }
    }
    return n;
}

// Reads one definition. A wrong value records an error and parsing mostly goes on with a stand-by
// value, so the results mean nothing until `error` has been checked. The error is not cleared
// between calls: use a new Parser for each definition.
struct Parser {
    QString error;

    // Keeps the first message, as later ones may just follow from it. The false result lets a
    // caller write "return fail(...)".
    bool fail(const QString& why)
    {
        if (error.isEmpty()) error = why;
        return false;
    }

    // A misspelt key such as "heding" is an error instead of a setting silently ignored.
    bool onlyKeys(const QJsonObject& o, const QSet<QString>& allowed, const QString& where)
    {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!allowed.contains(it.key()))
                return fail(QStringLiteral("clave desconocida \"%1\" en %2").arg(it.key(), where));
        return true;
    }

    // The fallback is for a missing key. An explicit null counts as present, so it is an error
    // like any other value that is not a text, and the result is then empty.
    QString text(const QJsonObject& o, const QString& key, const QString& fallback = {})
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return fallback;
        if (!v.isString()) fail(QStringLiteral("\"%1\" debe ser un texto").arg(key));
        return v.toString();
    }

    // Zero passes here despite the message; the places where zero makes no sense, such as a
    // column's width, test for it themselves.
    double number(const QJsonObject& o, const QString& key, double fallback)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return fallback;
        if (!v.isDouble() || v.toDouble() < 0) fail(QStringLiteral("\"%1\" debe ser un numero positivo").arg(key));
        return v.toDouble();
    }

    bool flag(const QJsonObject& o, const QString& key)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return false;
        if (!v.isBool()) fail(QStringLiteral("\"%1\" debe ser true o false").arg(key));
        return v.toBool();
    }

    // A missing object comes back empty, so text() and number() calls on it simply yield their
    // fallbacks and the caller needs no special case. An unknown key inside is recorded in
    // `error`, though the object is still returned.
    QJsonObject object(const QJsonObject& o, const QString& key, const QSet<QString>& allowed)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined()) return {};
        if (!v.isObject()) {
            fail(QStringLiteral("\"%1\" debe ser un objeto").arg(key));
            return {};
        }
        onlyKeys(v.toObject(), allowed, key);
        return v.toObject();
    }

    std::optional<Column> column(const QJsonValue& v, int index)
    {
        // `index` counts from 0 and the message from 1: index 0 is reported as "la columna 1".
        const QString where = QStringLiteral("la columna %1").arg(index + 1);
        if (!v.isObject()) {
            fail(where + QStringLiteral(" debe ser un objeto"));
            return std::nullopt;
        }
        const QJsonObject o = v.toObject();
        static const QSet<QString> keys = {QStringLiteral("field"), QStringLiteral("heading"), QStringLiteral("width"),
                                           QStringLiteral("align"), QStringLiteral("format"),  QStringLiteral("sum")};
        if (!onlyKeys(o, keys, where)) return std::nullopt;
        Column c;
        c.field = text(o, QStringLiteral("field"));
        if (c.field.isEmpty()) fail(where + QStringLiteral(" no tiene \"field\""));
        c.heading = text(o, QStringLiteral("heading"));
        c.width = number(o, QStringLiteral("width"), c.width);
        if (c.width <= 0) fail(where + QStringLiteral(" tiene ancho 0"));
        c.format = text(o, QStringLiteral("format"));
        if (!isKnownFormat(c.format))
            fail(where + QStringLiteral(" tiene un formato desconocido: ") + c.format);
        c.sum = flag(o, QStringLiteral("sum"));
        const QString align = text(o, QStringLiteral("align")).toLower();
        // Without an explicit alignment, columns that are summed or hold numbers or amounts go
        // right so their figures line up; dates, times and plain text go left.
        if (align.isEmpty())
            c.align = c.sum || isNumberFormat(c.format) || isAmountFormat(c.format) ? Column::Right : Column::Left;
        else if (align == u"left")
            c.align = Column::Left;
        else if (align == u"right")
            c.align = Column::Right;
        else if (align == u"center")
            c.align = Column::Center;
        else
            fail(where + QStringLiteral(" tiene una alineacion desconocida: ") + align);
        // `error` is shared with the rest of the definition, so a fault found earlier, say in the
        // title, also ends the parse at the first column. The message returned is still the first
        // one recorded.
        if (!error.isEmpty()) return std::nullopt;
        return c;
    }

    std::optional<Definition> definition(const QByteArray& json, const QString& name)
    {
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
        if (pe.error != QJsonParseError::NoError) {
            fail(pe.errorString() + QStringLiteral(" (posicion %1)").arg(pe.offset));
            return std::nullopt;
        }
        if (!doc.isObject()) {
            fail(QStringLiteral("se esperaba un objeto"));
            return std::nullopt;
        }
        const QJsonObject o = doc.object();
        static const QSet<QString> keys = {
            QStringLiteral("description"), QStringLiteral("title"),       QStringLiteral("subtitle"),
            QStringLiteral("database"),    QStringLiteral("table"),       QStringLiteral("sql"),
            QStringLiteral("params"),      QStringLiteral("columns"),     QStringLiteral("group"),
            QStringLiteral("totalLabel"),  QStringLiteral("orientation"), QStringLiteral("font"),
            QStringLiteral("margins"),     QStringLiteral("header"),      QStringLiteral("footer")};
        if (!onlyKeys(o, keys, QStringLiteral("el reporte"))) return std::nullopt;

        Definition d;
        d.name = name;
        d.title = text(o, QStringLiteral("title"));
        d.subtitle = text(o, QStringLiteral("subtitle"));
        d.database = text(o, QStringLiteral("database"), d.database);
        if (!identifierPattern().match(d.database).hasMatch())
            fail(QStringLiteral("base de datos no valida: ") + d.database);
        d.table = text(o, QStringLiteral("table"));
        d.sql = text(o, QStringLiteral("sql")).trimmed();
        // Comparing the two tests catches both mistakes at once: neither source given, or both.
        if (d.table.isEmpty() == d.sql.isEmpty())
            fail(QStringLiteral("se necesita \"table\" o \"sql\", uno de los dos"));
        if (!d.table.isEmpty() && !identifierPattern().match(d.table).hasMatch())
            fail(QStringLiteral("tabla no valida: ") + d.table);
        // Closing semicolons are stripped first, so "SELECT 1 ;;" becomes "SELECT 1"; one left
        // after that is refused, even inside quoted text. The first word is cut at a space, so
        // SELECT or WITH must be followed by a space and not by a line break.
        if (!d.sql.isEmpty()) {
            while (d.sql.endsWith(u';')) d.sql = d.sql.chopped(1).trimmed();
            const QString head = d.sql.section(u' ', 0, 0).toUpper();
            if ((head != u"SELECT" && head != u"WITH") || d.sql.contains(u';'))
                fail(QStringLiteral("\"sql\" debe ser una sola consulta SELECT"));
        }
        const QJsonValue params = o.value(QStringLiteral("params"));
        // Order matters: fetch() binds these names to the "?" marks by position. A name may be
        // repeated, so ["desde", "desde"] fills two marks with the same value.
        if (!params.isUndefined()) {
            if (!params.isArray()) fail(QStringLiteral("\"params\" debe ser una lista de nombres"));
            for (const QJsonValue& p : params.toArray()) {
                if (!p.isString() || p.toString().isEmpty())
                    fail(QStringLiteral("\"params\" debe ser una lista de nombres"));
                d.params << p.toString();
            }
        }
        // Checked for "sql" alone, since a "table" report binds no values. A mismatch is caught
        // here, before any query is run.
        if (!d.sql.isEmpty() && countPlaceholders(d.sql) != d.params.size())
            fail(QStringLiteral("la consulta tiene %1 \"?\" y %2 parametros")
                     .arg(countPlaceholders(d.sql))
                     .arg(d.params.size()));

        const QJsonValue columns = o.value(QStringLiteral("columns"));
        if (!columns.isArray() || columns.toArray().isEmpty())
            fail(QStringLiteral("\"columns\" debe ser una lista no vacia"));
        const QJsonArray cols = columns.toArray();
        for (int i = 0; i < cols.size(); ++i) {
            std::optional<Column> c = column(cols[i], i);
            if (!c) return std::nullopt;
            d.columns << *c;
        }

        const QJsonObject group =
            object(o, QStringLiteral("group"),
                   {QStringLiteral("field"), QStringLiteral("label"), QStringLiteral("totalLabel")});
        // A missing "group" and an empty {} are alike: groupField stays empty and Layout prints
        // the rows without groups.
        if (!group.isEmpty()) {
            d.groupField = text(group, QStringLiteral("field"));
            if (d.groupField.isEmpty()) fail(QStringLiteral("\"group\" no tiene \"field\""));
            d.groupLabel = text(group, QStringLiteral("label"));
            d.groupTotalLabel = text(group, QStringLiteral("totalLabel"), d.groupTotalLabel);
        }
        d.totalLabel = text(o, QStringLiteral("totalLabel"), d.totalLabel);

        const QString orientation = text(o, QStringLiteral("orientation"), QStringLiteral("portrait")).toLower();
        if (orientation == u"landscape")
            d.orientation = PrintSurface::Landscape;
        else if (orientation != u"portrait")
            fail(QStringLiteral("orientacion desconocida: ") + orientation);

        const QJsonObject font = object(o, QStringLiteral("font"), {QStringLiteral("name"), QStringLiteral("size")});
        d.font.name = text(font, QStringLiteral("name"), d.font.name);
        d.font.size = number(font, QStringLiteral("size"), 9);
        if (d.font.size < 4) fail(QStringLiteral("tamano de letra muy pequeno"));

        // There is no "right" key: Layout applies the left margin to both sides.
        const QJsonObject margins = object(o, QStringLiteral("margins"),
                                           {QStringLiteral("left"), QStringLiteral("top"), QStringLiteral("bottom")});
        d.marginLeft = number(margins, QStringLiteral("left"), d.marginLeft);
        d.marginTop = number(margins, QStringLiteral("top"), d.marginTop);
        d.marginBottom = number(margins, QStringLiteral("bottom"), d.marginBottom);

        const QJsonObject header =
            object(o, QStringLiteral("header"), {QStringLiteral("left"), QStringLiteral("right")});
        d.headerLeft = text(header, QStringLiteral("left"), d.headerLeft);
        d.headerRight = text(header, QStringLiteral("right"), d.headerRight);
        const QJsonObject footer =
            object(o, QStringLiteral("footer"), {QStringLiteral("left"), QStringLiteral("right")});
        d.footerLeft = text(footer, QStringLiteral("left"), d.footerLeft);
        d.footerRight = text(footer, QStringLiteral("right"), d.footerRight);

        // Most checks above merely record their message; this is where they turn into a failed
        // parse.
        if (!error.isEmpty()) return std::nullopt;
        return d;
    }
};

// Decided by the variant's type: a date that the caller passes as text is bound as text, without
// conversion.
QVariant bindable(const QVariant& v)
{
    // Dates are stored as day counts; a date parameter compares with them as one.
    if (v.typeId() == QMetaType::QDate) return toDayCount(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return toDayCount(v.toDateTime());
    return v;
}

// The readable counterpart of bindable(): the same parameters feed both the query and the {name}
// marks in titles, headers and footers, and a day count would mean nothing to a reader there.
QString paramText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return fmtDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime)
        return fmtDate(v.toDateTime().date()) + u' ' + fmtTime(v.toDateTime().time());
    return v.toString();
}

// Looks at the stored type and not at the content: the text "12" is not a number value.
bool isNumberValue(const QVariant& v)
{
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// Lets a summed column hold nulls, which add 0, and texts, which are read through Val().
double numberOf(const QVariant& v)
{
    if (v.isNull()) return 0;
    return isNumberValue(v) ? v.toDouble() : Val(v.toString());
}

// An amount with its two decimals, as every screen shows it (StoredValue): a stored
// number, whole ones too, or the text a list handed over ("3.8", "1,250.5"); a text
// that is no amount as it is.
QString amountText(const QVariant& v)
{
    if (const std::optional<QString> amount = StoredValue::amount(v)) return *amount;
    if (isNumberValue(v)) return Money::twoDecimals(Money::centsOf(v.toDouble()));
    const QString text = v.toString();
    // A blank text stays a blank cell instead of turning into a zero amount.
    if (text.trimmed().isEmpty()) return {};
    const std::optional<Money::Cents> cents = Money::cellCents(text);
    return cents ? Money::twoDecimals(*cents) : text;
}

// A day as "dd/mm/yyyy", as every screen shows it (StoredValue): a day count, or an
// eight-digit "yyyymmdd" key; a date already written, or anything else, as it is.
QString dateText(const QVariant& v)
{
    if (const std::optional<QDate> day = StoredValue::day(v)) return fmtDate(*day);
    return v.toString();
}

QString cellText(const Column& c, const QVariant& v)
{
    // Tested before any format, so a missing value prints as blank and not as zero; in a summed
    // column it still adds 0 through numberOf().
    if (v.isNull()) return {};
    if (isAmountFormat(c.format)) return amountText(v);
    if (isDateFormat(c.format)) return dateText(v);
    // Fifteen significant digits hide binary rounding noise: 0.30000000000000004 prints as 0.3.
    // From 1e15 upwards this notation switches to an exponent, so columns with such values need a
    // format.
    if (c.format.isEmpty())
        return isNumberValue(v) && v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 15)
                                                                   : v.toString();
    if (isDateTimeFormat(c.format)) {
        // Numbers are taken as day counts; a text is assumed to be written out already and is
        // printed unchanged.
        if (!isNumberValue(v)) return v.toString();
        const QDateTime dt = fromDayCount(v.toDouble());
        const QString f = c.format.toLower();
        if (f == u"dd/mm/yyyy") return fmtDate(dt.date());
        if (f == u"dd/mm/yy") return fmtDateShort(dt.date());
        if (f == u"hh:mm") return dt.time().toString(QStringLiteral("HH:mm"));
        return fmtTime(dt.time());
    }
    // Keeps blank text blank. Without this test it would reach Format() as a number and could
    // print as a zero.
    if (!isNumberValue(v) && v.toString().trimmed().isEmpty()) return {};
    return Format(numberOf(v), c.format);
}

// The total follows the column's own number pattern. A summed column without one gets two
// decimals, even if its cells show whole numbers as "3" and "4".
QString sumText(const Column& c, double total)
{
    if (!isNumberFormat(c.format)) return Money::twoDecimals(Money::centsOf(total));
    return Format(total, c.format);
}

// Lays out one document; the same code counts the pages and then draws them.
class Layout {
public:
    // Keeps references to the definition, rows, surface and parameters, so they must outlive the
    // object. Field names are turned into positions once, here, instead of once per row. `pages`
    // is the number printed for {pages}.
    Layout(const Definition& def, const Rows& rows, PrintSurface& out, const QVariantMap& params, int pages)
        : def_(def), rows_(rows), out_(out), params_(params), totalPages_(pages)
    {
        for (const Column& c : def.columns) colIndex_ << indexOf(c.field);
        groupIndex_ = def.groupField.isEmpty() ? -1 : indexOf(def.groupField);
    }

    int run()
    {
        // Orientation and font must be set before anything is measured: the widths and heights
        // read below depend on them.
        out_.Orientation = def_.orientation;
        out_.setPrintFont(def_.font);
        left_ = def_.marginLeft;
        // The left margin is taken off both sides, so a width of 210 with a margin of 15 puts the
        // right edge at 195. The lower bound keeps right_ beyond left_ when the margins would use
        // up the whole width.
        right_ = std::max(left_ + 1, out_.ScaleWidth() - def_.marginLeft);
        lineHeight_ = out_.TextHeight();
        footerY_ = out_.ScaleHeight() - def_.marginBottom - lineHeight_;
        // Body text stops half a line above the footer. With a height of 280, a bottom margin of
        // 10 and lines of 4, the footer is at 266 and the limit at 264.
        limit_ = footerY_ - lineHeight_ / 2;
        // Each column starts where the previous one ends: widths of 30 and 50 from a left margin
        // of 10 give starts at 10 and 40, and tableRight_ 90.
        double x = left_;
        for (const Column& c : def_.columns) {
            colX_ << x;
            x += c.width;
        }
        tableRight_ = x;
        totals_.fill(0, def_.columns.size());
        groupTotals_.fill(0, def_.columns.size());

        pageHeader();
        QString group;
        bool inGroup = false;
        // Groups are runs of neighbouring rows, and nothing is sorted here: the query has to order
        // by the group field, or a value that comes back later opens a second group. Case is
        // ignored, so A, a, B gives two groups, the first labelled "A" after its first row.
        for (const QVariantList& row : rows_.values) {
            if (groupIndex_ >= 0) {
                const QString value = row.value(groupIndex_).toString();
                // inGroup is needed besides the comparison: `group` starts out empty, so a first
                // group whose value is empty would otherwise get no heading.
                if (!inGroup || value.compare(group, Qt::CaseInsensitive) != 0) {
                    if (inGroup) groupFooter(group);
                    group = value;
                    inGroup = true;
                    groupHeader(group);
                }
            }
            detail(row);
        }
        // The loop closes a group when the next one begins, so the last is closed here. With no
        // rows there is no group to close, but a report with sums still prints its grand total.
        if (inGroup) groupFooter(group);
        if (hasSums()) grandTotal();
        // Earlier pages get their footer in room(); this one is for the last page and must come
        // before EndDoc().
        pageFooter();
        const int pages = out_.Page();
        out_.EndDoc();
        return pages;
    }

private:
    // The first match wins when two fields share a name. -1 means the field is not there, and
    // detail() then prints an empty cell.
    int indexOf(const QString& field) const
    {
        for (int i = 0; i < rows_.fields.size(); ++i)
            if (rows_.fields[i].compare(field, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }

    bool hasSums() const
    {
        return std::any_of(def_.columns.begin(), def_.columns.end(), [](const Column& c) { return c.sum; });
    }

    // Replaces {fecha}, {hora}, {page}, {pages} and {parameter}. The fixed names are tested first,
    // so a parameter called "page" is not reached. Unknown marks stay as written, braces included,
    // and inserted text is not expanded again. On page 2 of 5, "Hoja {page} de {pages}" becomes
    // "Hoja 2 de 5".
    QString expand(const QString& text) const
    {
        static const QRegularExpression re(QStringLiteral("\\{([A-Za-z0-9_]+)\\}"));
        QString out;
        qsizetype at = 0;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(at, m.capturedStart() - at);
            const QString key = m.captured(1);
            if (key == u"fecha")
                out += fmtDate(Clock::today());
            else if (key == u"hora")
                out += fmtTime(Clock::time());
            else if (key == u"page")
                out += QString::number(out_.Page());
            else if (key == u"pages")
                out += QString::number(totalPages_);
            else if (params_.contains(key))
                out += paramText(params_.value(key));
            else
                out += m.captured(0);
            at = m.capturedEnd();
        }
        return out + text.mid(at);
    }

    // Starts from the definition's font each time, so size changes do not add up: 9 with a delta
    // of 4 gives 13, and the next plain call gives 9 again.
    void setFont(bool bold, double sizeDelta = 0)
    {
        PrintFont f = def_.font;
        f.bold = bold;
        f.size += sizeDelta;
        out_.setPrintFont(f);
    }

    void at(double x, double y, const QString& text)
    {
        out_.CurrentX = x;
        out_.CurrentY = y;
        out_.PrintInline(text);
    }

    // The width is measured with the surface's current font, so setFont() has to come before this
    // call; the same goes for centred().
    void atRight(double rightEdge, double y, const QString& text) { at(rightEdge - out_.TextWidth(text), y, text); }

    // Centred between the page margins, not over the table: with edges at 10 and 200, a text 50
    // wide starts at 80.
    void centred(double y, const QString& text) { at(left_ + (right_ - left_ - out_.TextWidth(text)) / 2, y, text); }

    // A text within a column from (x, y) `width` wide (ColumnFit).
    void inColumn(double x, double y, const QString& text, double width)
    {
        out_.CurrentX = x;
        out_.CurrentY = y;
        out_.PrintInColumn(text, width);
    }

    // A cell's text within its column, less the padding on both sides, aligned as the
    // column says after it is fitted.
    void cell(int col, const QString& raw)
    {
        const Column& c = def_.columns[col];
        const double inner = c.width - 2 * kCellPad;
        // This fit serves to measure the text for alignment; the raw text goes on to
        // PrintInColumn() with the same inner width. It uses the surface's current font, so bold
        // must be set before the call.
        const ColumnFit::Fitted fitted = ColumnFit::fit(raw, inner, out_.printFont());
        if (fitted.text.isEmpty()) return;
        const double w = ColumnFit::textWidth(fitted.text, fitted.font);
        // Left alignment is the starting case. For a column at 100, 40 wide, with a padding of 1
        // and a text 12 wide, left starts at 101, right at 127 and centre at 114.
        double x = colX_[col] + kCellPad;
        if (c.align == Column::Right)
            x = colX_[col] + c.width - kCellPad - w;
        else if (c.align == Column::Center)
            x = colX_[col] + (c.width - w) / 2;
        inColumn(x, y_, raw, inner);
    }

    // Leaves y_ at the first body line and the regular font set. Both run() and room() rely on
    // that.
    void pageHeader()
    {
        y_ = def_.marginTop;
        setFont(false);
        const QString leftText = expand(def_.headerLeft);
        const QString rightText = expand(def_.headerRight);
        if (!leftText.isEmpty()) at(left_, y_, leftText);
        if (!rightText.isEmpty()) atRight(right_, y_, rightText);
        // The line is used up even when both header texts are empty, so the title keeps its height
        // on the page.
        y_ += lineHeight_;
        if (!def_.title.isEmpty()) {
            setFont(true, 4);
            centred(y_, expand(def_.title));
            // Measured while the larger title font is still set; lineHeight_ belongs to the
            // regular font and would be too small.
            y_ += out_.TextHeight();
        }
        if (!def_.subtitle.isEmpty()) {
            setFont(false);
            centred(y_, expand(def_.subtitle));
            y_ += lineHeight_;
        }
        y_ += lineHeight_ / 2;
        const bool anyHeading =
            std::any_of(def_.columns.begin(), def_.columns.end(), [](const Column& c) { return !c.heading.isEmpty(); });
        if (anyHeading) {
            setFont(true);
            // Headings go through cell() to share the alignment of the figures below them. A
            // column without a heading draws nothing.
            for (int i = 0; i < def_.columns.size(); ++i) cell(i, def_.columns[i].heading);
            y_ += lineHeight_;
            out_.Line(left_, y_, tableRight_, y_);
            y_ += lineHeight_ / 4;
        }
        setFont(false);
    }

    // Draws at the fixed footerY_ and leaves y_ alone, so it can be called wherever the body
    // happens to end.
    void pageFooter()
    {
        setFont(false);
        const QString leftText = expand(def_.footerLeft);
        const QString rightText = expand(def_.footerRight);
        if (!leftText.isEmpty()) at(left_, footerY_, leftText);
        if (!rightText.isEmpty()) atRight(right_, footerY_, rightText);
    }

    // Starts a new page when `lines` more lines would run into the footer.
    void room(double lines)
    {
        // With lines of 4 and a limit of 264, one line fits at y 260 but not at 262. A page break
        // changes the font and y_, so callers ask for room before they set their font or draw.
        if (y_ + lines * lineHeight_ <= limit_) return;
        // The footer goes before NewPage(), while Page() still gives the number of the page being
        // closed.
        pageFooter();
        out_.NewPage();
        pageHeader();
    }

    void detail(const QVariantList& row)
    {
        room(1);
        setFont(false);
        for (int i = 0; i < def_.columns.size(); ++i) {
            // A null stands in for a column without a source field, and cellText() prints it as
            // blank.
            const QVariant v = colIndex_[i] >= 0 ? row.value(colIndex_[i]) : QVariant();
            cell(i, cellText(def_.columns[i], v));
            if (def_.columns[i].sum) {
                // The value itself is added, not the cell's text, so rounding done by the format
                // does not build up in the total. Both sums are kept even without groups; the
                // group one is then not printed.
                const double n = numberOf(v);
                totals_[i] += n;
                groupTotals_[i] += n;
            }
        }
        y_ += lineHeight_;
    }

    // Printed once, at the start of the group: when its rows run on to another page, just the page
    // header is repeated there.
    void groupHeader(const QString& value)
    {
        room(2);  // never a group's heading alone at the foot of a page
        setFont(true);
        inColumn(left_ + kCellPad, y_, def_.groupLabel + value, tableRight_ - left_ - 2 * kCellPad);
        y_ += lineHeight_;
        setFont(false);
    }

    void sumsLine(const QList<double>& sums, const QString& label)
    {
        setFont(true);
        // The label runs from the left up to where the first total's figures begin
        // (totals are right-aligned, so the front of their column is free).
        double labelRight = tableRight_;
        // Only the first summed column limits the label. If it starts at 100 and is 30 wide, with
        // a padding of 1 and figures 12 wide, the label must end at 116. Without a summed column
        // the label could use the whole table. The bold font is set above because the figures are
        // measured in it.
        for (int i = 0; i < def_.columns.size(); ++i) {
            if (!def_.columns[i].sum) continue;
            const QString figures = sumText(def_.columns[i], sums[i]);
            labelRight = colX_[i] + def_.columns[i].width - kCellPad - out_.TextWidth(figures) - kCellPad;
            break;
        }
        // When the first total's figures leave no space on their left, the label is dropped
        // instead of being printed over them.
        if (labelRight > left_ + kCellPad) inColumn(left_ + kCellPad, y_, label, labelRight - left_ - kCellPad);
        for (int i = 0; i < def_.columns.size(); ++i)
            if (def_.columns[i].sum) cell(i, sumText(def_.columns[i], sums[i]));
        y_ += lineHeight_;
        setFont(false);
    }

    void groupFooter(const QString& value)
    {
        if (hasSums()) {
            // A quarter line for the rules plus one for the figures, reserved together so a page
            // break cannot separate them; sumsLine() does not ask for room itself.
            room(1.25);
            for (int i = 0; i < def_.columns.size(); ++i)
                if (def_.columns[i].sum)
                    out_.Line(colX_[i] + kCellPad, y_, colX_[i] + def_.columns[i].width - kCellPad, y_);
            y_ += lineHeight_ / 4;
            sumsLine(groupTotals_, def_.groupTotalLabel + value);
        }
        // Clears the sums for the next group. Without this each group's total would include the
        // groups before it.
        groupTotals_.fill(0);
        y_ += lineHeight_ / 2;
    }

    void grandTotal()
    {
        // Covers the rule, its quarter-line gap and the totals line, so the three stay on one
        // page.
        room(1.5);
        out_.Line(left_, y_, tableRight_, y_);
        y_ += lineHeight_ / 4;
        sumsLine(totals_, def_.totalLabel);
    }

    const Definition& def_;
    const Rows& rows_;
    PrintSurface& out_;
    const QVariantMap& params_;
    int totalPages_;
    // Runs parallel to def_.columns, as do colX_ and both lists of totals: the same index is the
    // same column in all of them.
    QList<int> colIndex_;
    int groupIndex_ = -1;
    QList<double> colX_;
    QList<double> totals_;
    QList<double> groupTotals_;
    double left_ = 0;
    double right_ = 0;
    double tableRight_ = 0;
    double lineHeight_ = 0;
    double footerY_ = 0;
    double limit_ = 0;
    // Top of the next line to print. Each drawing step moves it down by what it used, and
    // pageHeader() sets it back to the top margin.
    double y_ = 0;
};

// Lists each absent field, joined by commas; empty means none is missing. It ignores case just as
// Layout::indexOf() does, so a field accepted here is also found when drawing.
QString missingFields(const Definition& def, const Rows& rows)
{
    QStringList wanted;
    for (const Column& c : def.columns) wanted << c.field;
    if (!def.groupField.isEmpty()) wanted << def.groupField;
    QStringList missing;
    for (const QString& f : wanted) {
        const bool found = std::any_of(rows.fields.begin(), rows.fields.end(),
                                       [&](const QString& have) { return have.compare(f, Qt::CaseInsensitive) == 0; });
        if (!found && !missing.contains(f)) missing << f;
    }
    return missing.join(QStringLiteral(", "));
}

}  // namespace

// `error` may be null. Otherwise it is written in both cases: the reason on failure, an empty text
// on success.
std::optional<Definition> parseDefinition(const QByteArray& json, const QString& name, QString* error)
{
    Parser p;
    std::optional<Definition> d = p.definition(json, name);
    if (error) *error = p.error;
    return d;
}

// Reduces a report path to the key of its definition: "C:\Informes\Ventas.RPT" gives "ventas".
// Both kinds of slash are accepted. An empty result means that the name cannot be a definition's,
// for instance because it contains a space; find() reports it as not found.
QString definitionName(const QString& reportFile)
{
    QString tail = reportFile.trimmed();
    // lastIndexOf() gives -1 when there is no slash, and the +1 then keeps the whole text.
    tail = tail.mid(std::max(tail.lastIndexOf(u'\\'), tail.lastIndexOf(u'/')) + 1);
    if (tail.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) tail.chop(4);
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!re.match(tail).hasMatch()) return {};
    return tail.toLower();
}

void setExtraFolder(const QString& folder) { gExtraFolder = folder; }

QString extraFolder() { return gExtraFolder; }

// `failure` may be null, and is left untouched on success.
std::optional<Definition> find(const QString& reportFile, const QString& variant, Result* failure)
{
    initReportResources();
    auto failWith = [&](Status status, const QString& message) -> std::optional<Definition> {
        if (failure) {
            failure->status = status;
            failure->error = message;
        }
        return std::nullopt;
    };
    const QString name = definitionName(reportFile);
    const QString notFound = QStringLiteral("No se encontro el reporte ") + reportFile;
    if (name.isEmpty()) return failWith(Status::NotFound, notFound);

    QStringList candidates;
    // The variant must already be a bare name: one with a folder, an extension or a space is
    // skipped and the plain report is used. "ventas" with variant "A4" gives "ventas.a4.json" and
    // then "ventas.json".
    if (!variant.isEmpty() && definitionName(variant) == variant.toLower())
        candidates << name + u'.' + variant.toLower() + QStringLiteral(".json");
    candidates << name + QStringLiteral(".json");
    QStringList folders;
    if (!gExtraFolder.isEmpty()) folders << gExtraFolder;
    folders << kResourceFolder;

    // The name is the outer loop and the folder the inner one, so a built-in variant is preferred
    // to a plain definition in the extra folder; for the same name, the extra folder wins.
    for (const QString& file : candidates) {
        for (const QString& folder : folders) {
            const std::optional<QString> path = Files::childPath(folder, file);
            if (!path || !QFileInfo(*path).isFile()) continue;
            QFile f(*path);
            // The first file found settles the search. If it cannot be read or parsed the report
            // fails, so a mistake in a customised definition shows up instead of being hidden by
            // the built-in one.
            if (!f.open(QIODevice::ReadOnly))
                return failWith(Status::BadDefinition, QStringLiteral("No se pudo leer el reporte ") + reportFile);
            QString why;
            std::optional<Definition> d = parseDefinition(f.readAll(), name, &why);
            if (!d)
                return failWith(
                    Status::BadDefinition,
                    QStringLiteral("El reporte %1 tiene una definicion no valida: %2").arg(reportFile, why));
            return d;
        }
    }
    return failWith(Status::NotFound, notFound);
}

Rows fetch(const Definition& def, const QVariantMap& params)
{
    QSqlDatabase db = Db::get(def.database);
    QString sql;
    QVariantList values;
    if (!def.table.isEmpty()) {
        // The table name comes from our own definition and was checked to be a plain name.
        sql = QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(def.table);
    } else {
        sql = def.sql;
        for (const QString& p : def.params) {
            // Tests for the presence of the key, so a null given on purpose is accepted. The step
            // "parametros" is what run() looks for to decide whether the detail may be shown to
            // the user.
            if (!params.contains(p))
                throw DbError(QStringLiteral("parametros"), def.name, QStringLiteral("falta el dato \"%1\"").arg(p));
            values << bindable(params.value(p));
        }
    }
    QSqlQuery q = Db::exec(db, sql, values, def.table.isEmpty() ? def.name : def.table);
    Rows rows;
    const QSqlRecord record = q.record();
    // The names come from the query's record and not from a row, so they are known for an empty
    // result too and missingFields() can still check them.
    for (int i = 0; i < record.count(); ++i) rows.fields << record.fieldName(i);
    while (q.next()) {
        QVariantList row;
        row.reserve(record.count());
        // Values keep the order of rows.fields, which is what makes the positions in
        // Layout::colIndex_ valid.
        for (int i = 0; i < record.count(); ++i) row << q.value(i);
        rows.values << row;
    }
    return rows;
}

int render(const Definition& def, const Rows& rows, PrintSurface& out, const QVariantMap& params)
{
    // The footer says "page n of N": count the pages on a recording of the same
    // paper first, then draw them.
    const int callersOrientation = out.Orientation;
    const PrintFont callersFont = out.printFont();
    // Set before the page is measured, as width and height depend on it.
    out.Orientation = def.orientation;
    const QSizeF page(out.ScaleWidth(), out.ScaleHeight());
    // A landscape size is turned back before it is handed over, 297 x 210 becoming 210 x 297,
    // because Layout sets the orientation on the counter itself.
    RecordingPrinter counter(def.orientation == PrintSurface::Landscape ? page.transposed() : page);
    // The total is not known yet, so {pages} prints 0 in this pass. That cannot change the count:
    // header, title and footer take the same height whatever their text.
    const int pages = Layout(def, rows, counter, params, 0).run();
    const int drawn = Layout(def, rows, out, params, pages).run();
    // The printer is shared: the next window's printing starts as it was left.
    out.Orientation = callersOrientation;
    out.setPrintFont(callersFont);
    return drawn;
}

Result run(const Request& request)
{
    Result result;
    // On failure find() has already written the status and message into `result`.
    const std::optional<Definition> def = find(request.reportFile, request.variant, &result);
    if (!def) return result;

    Rows rows;
    try {
        rows = fetch(*def, request.params);
    } catch (const DbError& e) {
        result.status = Status::QueryFailed;
        // The statement and the database's words go to the log, not on screen.
        ErrorLog::write(QString::fromUtf8(e.what()));
        result.error = QStringLiteral("No se pudieron leer los datos del reporte %1.").arg(request.reportFile);
        // A datum the caller did not give is named: it holds no SQL.
        if (e.step == QLatin1String("parametros")) result.error += u' ' + e.detail;
        return result;
    }
    // Layout would print an unknown field as an empty column, so the mismatch is reported before
    // anything is drawn.
    if (const QString missing = missingFields(*def, rows); !missing.isEmpty()) {
        result.status = Status::BadDefinition;
        result.error =
            QStringLiteral("El reporte %1 usa campos que su origen no tiene: %2").arg(request.reportFile, missing);
        return result;
    }
    result.rows = int(rows.values.size());

    const QString title = def->title.isEmpty() ? def->name : def->title;
    switch (request.action) {
        case Action::Preview: {
            // The window deletes itself when closed, so result.window is valid just until then.
            // The pages are drawn before it is shown.
            auto* window = new PreviewWindow(title, request.parent);
            window->setAttribute(Qt::WA_DeleteOnClose);
            result.pages = render(*def, rows, *window->preview(), request.params);
            window->preview()->showPage(1);
            window->show();
            result.window = window;
            break;
        }
        case Action::Printer: {
            PrintSurface& printer = Printer();
            // The document name has to be in place before render() prints. The casts are there
            // because the shared printer may be another kind of surface, which then reports
            // neither a file nor an error here.
            if (auto* device = dynamic_cast<DevicePrinter*>(&printer)) device->documentName = def->name;
            result.pages = render(*def, rows, printer, request.params);
            if (auto* device = dynamic_cast<DevicePrinter*>(&printer)) {
                result.pdfPath = device->lastFile();
                if (!device->error().isEmpty()) {
                    result.status = Status::OutputFailed;
                    result.error = device->error();
                }
            }
            break;
        }
        case Action::Pdf: {
            std::unique_ptr<DevicePrinter> pdf = DevicePrinter::pdf(request.pdfPath, def->name);
            result.pages = render(*def, rows, *pdf, request.params);
            result.pdfPath = pdf->lastFile();
            // The device's own error comes first as the more precise one. The size test covers the
            // rest: QFileInfo gives 0 for a file that does not exist as well as for an empty one.
            if (!pdf->error().isEmpty()) {
                result.status = Status::OutputFailed;
                result.error = pdf->error();
            } else if (QFileInfo(result.pdfPath).size() <= 0) {
                result.status = Status::OutputFailed;
                result.error = QStringLiteral("No se pudo escribir el archivo ") + result.pdfPath;
            }
            break;
        }
    }
    return result;
}

// Shorthand for callers without a variant, a parent window or a PDF path; those stay at the
// defaults of Request.
Result run(const QString& reportFile, Action action, const QVariantMap& params)
{
    Request request;
    request.reportFile = reportFile;
    request.action = action;
    request.params = params;
    return run(request);
}

}  // namespace Reports

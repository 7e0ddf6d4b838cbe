#include "forms/clipboard.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

namespace Clipboard {

void setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString text() { return QGuiApplication::clipboard()->text(); }

void clear() { QGuiApplication::clipboard()->clear(); }

QString rowsText(const QList<QStringList>& rows)
{
    QString out;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) out += u'\t';
            QString cell = row[c];
            cell.replace(QLatin1String("\r\n"), QLatin1String(" "));
            for (QChar& ch : cell)
                if (ch == u'\t' || ch == u'\r' || ch == u'\n') ch = u' ';
            out += cell;
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

void copyRows(const QList<QStringList>& rows) { setText(rowsText(rows)); }

}  // namespace Clipboard

namespace {
DocumentOpener gOpener;
}  // namespace

bool openDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) return false;
    const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
    if (gOpener) return gOpener(url);
    return QDesktopServices::openUrl(url);
}

void setDocumentOpener(DocumentOpener opener) { gOpener = std::move(opener); }

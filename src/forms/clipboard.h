#pragma once
// The clipboard, and opening documents with the program the desktop gives them.
// Rows go to the clipboard as a spreadsheet pastes them: cells separated by tabs,
// each row ended by CR LF.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

namespace Clipboard {

void setText(const QString& text);
QString text();
void clear();

// Tab-separated rows, each ended by CR LF. Tabs and line breaks inside a cell
// become blanks, so a cell never splits into two.
QString rowsText(const QList<QStringList>& rows);
void copyRows(const QList<QStringList>& rows);

}  // namespace Clipboard

// Opens a file with the desktop's program for it (a document, a spreadsheet).
// False when the file does not exist or nothing could open it.
bool openDocument(const QString& path);

// What opens a document: QDesktopServices unless replaced. Tests install one that
// only records the address; nullptr gives QDesktopServices back.
using DocumentOpener = std::function<bool(const QUrl&)>;
void setDocumentOpener(DocumentOpener opener);

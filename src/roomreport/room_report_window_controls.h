#pragma once
// The room report window's small control makers, shared by its two files
// (room_report_window.cpp and room_report_window_upkeep.cpp).
#include <QLabel>
#include <QString>

namespace RoomReportControls {

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

inline QLabel* label(QWidget* parent, const char* name, const QString& caption = QStringLiteral("-"))
{
    return named(new QLabel(caption, parent), name);
}

}  // namespace RoomReportControls

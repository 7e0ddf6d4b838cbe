#pragma once
// Keys as a user presses them on a control, each press followed by its release and the
// events it starts; and a box typed over key by key.
#include "support/installation_folder.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>

namespace UserKeys {

inline void key(QWidget* to, int k, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
    processEvents();
}

// Typed over whatever the box holds, key by key.
inline void type(QLineEdit* box, const QString& text)
{
    box->selectAll();
    key(box, Qt::Key_Backspace);
    for (const QChar ch : text) key(box, 0, QString(ch));
    EXPECT_EQ(box->text(), text);
}

}  // namespace UserKeys

/*
 * Builds the fixed-layout oval notice and closes it on its button. The constructor creates the
 * widgets with initial texts, which `AlarmWatcherWindow::announce` overwrites through the public
 * pointers, and `Form_Load` gives the window its size, place and shape.
 */
#include "agenda/notice_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegion>

namespace {
// The window is laid out in twips, at 15 twips a pixel.
QRect twips(int left, int top, int width, int height) { return {left / 15, top / 15, width / 15, height / 15}; }
}  // namespace

NoticeWindow::NoticeWindow() : Form(QStringLiteral("frmaviso"))
{
    setWindowTitle(QStringLiteral("AVISO"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setStyleSheet(QStringLiteral("frmaviso { background-color: rgb(0, 128, 128); }"));
    setAttribute(Qt::WA_StyledBackground);

    Label2 = new QLabel(QStringLiteral("YA TERMINO UNA HABITACION"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twips(1200, 720, 5415, 1095));
    Label2->setWordWrap(true);
    Label2->setStyleSheet(
        QStringLiteral("font-family: 'MS Sans Serif'; font-weight: bold; font-size: 18pt; "
                       "color: palette(highlighted-text);"));

    // It starts at pixel row 104, while `Label2` reaches down to about 121. Being created later,
    // it is stacked above the label and stays visible where they overlap.
    Text2 = new QLineEdit(QStringLiteral("Text2"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twips(4560, 1560, 1695, 375));

    QPushButton* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { Command1_Click(); });
    ok->setGeometry(twips(2880, 2040, 1815, 495));

    Label1 = new QLabel(QStringLiteral("El usuario tiene una anotacion"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips(1800, 2640, 4275, 360));
    Label1->setStyleSheet(
        QStringLiteral("font-family: 'MS Sans Serif'; font-weight: bold; font-size: 13.5pt; "
                       "color: rgb(255, 255, 128); background: transparent;"));
}

void NoticeWindow::Form_Load()
{
    // 513 by 266 pixels, as the division drops the rest. The size must be set before the mask,
    // which is cut from `rect()` once and does not follow a later resize.
    resize(7700 / 15, 4000 / 15);
    centerOnScreen();
    // Only the ellipse that fills the window is shown and takes clicks.
    setMask(QRegion(rect(), QRegion::Ellipse));
}

// Once the window is no longer visible, the alarm watcher's next tick can raise the next waiting
// entry.
void NoticeWindow::Command1_Click() { Unload(); }

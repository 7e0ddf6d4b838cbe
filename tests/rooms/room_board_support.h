/*
 * Seeds the room catalogue and drives the room board by control name, so a test reads as a
 * sequence of receptionist actions. seedRooms writes each room to rutas_de_red and tiempo_real,
 * checkIn and checkOut both pass through openRoom, and live and count then read the outcome from
 * the database instead of the screen. The helpers share one board window, obtained from Forms at
 * each use. Rooms must be seeded before openRoom can select them, and setClock has to come before
 * the action whose time matters.
 */
#pragma once
// A hotel with a few rooms, the board opened offscreen and helpers that act as the
// receptionist: select a room, double-click it, fill the stay dialog, press.
#include "base/clock.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "rooms/room_board_window.h"
#include "support/fixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QPushButton>

// One catalogue row. The room name is decoded as UTF-8 but the other two texts as Latin-1, one
// character per byte, so keep those two to plain ASCII.
struct RoomSeed {
    const char* maquina;
    const char* ruta;
    const char* descripcion;  // nullptr for none
    double precio;
};

class RoomBoardTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
    }

    QSqlDatabase red1() { return Db::get(QStringLiteral("red1")); }
    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }

    // The catalogue and its live rows, as the catalogue's rebuild leaves them.
    void seedRooms(const std::vector<RoomSeed>& rooms)
    {
        // The same number goes into orden and indice1, which ties a live row to its catalogue row.
        // It restarts at 1 on each call, so seed all rooms of a test in a single call.
        int orden = 1;
        for (const RoomSeed& r : rooms) {
            // A missing description is bound as a null of string type, which stores NULL and not
            // an empty text, so the two remain distinct in the table.
            Db::exec(
                red1(),
                QStringLiteral(
                    "INSERT INTO rutas_de_red (maquina, ruta, descripcion, orden, precio) VALUES (?,?,?,?,?)"),
                {QString::fromUtf8(r.maquina), QString::fromLatin1(r.ruta),
                 r.descripcion ? QVariant(QString::fromLatin1(r.descripcion)) : QVariant(QMetaType(QMetaType::QString)),
                 orden, r.precio});
            Db::exec(red1(), QStringLiteral("INSERT INTO tiempo_real (maquina, indice1) VALUES (?, ?)"),
                     {QString::fromUtf8(r.maquina), orden});
            ++orden;
        }
    }

    void seedStandardRooms()
    {
        // The descriptions cover three forms: none, a dash and a network address.
        seedRooms({{"101", "SIMPLE", nullptr, 40},
                   {"102", "DOBLE", nullptr, 60},
                   {"103", "MATRIMONIAL", "-", 80},
                   {"104", "SIMPLE", "192.168.1.4", 40}});
    }

    RoomBoardWindow* board() { return Forms::get<RoomBoardWindow>(Win::frm_excel); }

    template <class T>
    T* ctl(const char* name)
    {
        return board()->control<T>(QString::fromLatin1(name));
    }

    QString text(const char* name)
    {
        // Tries one control type after another and relies on the lookup giving null when the type
        // does not match. If none matches, the result is a null string, which compares equal to an
        // empty box, so a mistyped name can pass a test that expects no text.
        if (auto* l = ctl<QLabel>(name)) return l->text();
        if (auto* e = ctl<QLineEdit>(name)) return e->text();
        if (auto* c = ctl<QComboBox>(name)) return c->currentText();
        if (auto* p = ctl<QPlainTextEdit>(name)) return p->toPlainText();
        return {};
    }

    void setText(const char* name, const QString& value)
    {
        // Labels are left out, and a name that matches none of the three types changes nothing. On
        // a combo box that is not editable, setCurrentText only selects an existing item and
        // ignores other texts.
        if (auto* e = ctl<QLineEdit>(name))
            e->setText(value);
        else if (auto* c = ctl<QComboBox>(name))
            c->setCurrentText(value);
        else if (auto* p = ctl<QPlainTextEdit>(name))
            p->setPlainText(value);
    }

    // Click then double-click on the room's cell, as the mouse delivers them.
    void openRoom(const QString& room)
    {
        // A failed ASSERT leaves only this function: checkIn or checkOut would still go on with
        // their next statements, so look at the first failure reported.
        ASSERT_TRUE(board()->selectRoom(room)) << room.toStdString();
        board()->MSFlexGrid2_Click();
        board()->MSFlexGrid2_DblClick();
    }

    void checkIn(const QString& room, const QString& hours, const QString& days, const QString& price,
                 const QString& guest = QStringLiteral("JUAN PEREZ"))
    {
        openRoom(room);
        setText("Combo1", hours);
        setText("Combo2", days);
        // A null price, QString(), keeps whatever the dialog shows, whereas an empty but non-null
        // text overwrites it. The price is typed after hours and days, so a change of those cannot
        // replace it.
        if (!price.isNull()) setText("Tcosto", price);
        setText("Tcliente", guest);
        setText("Tdni", QStringLiteral("40404040"));
        setText("Tnotas", QStringLiteral("sin novedad"));
        board()->runHandler(QStringLiteral("cEmpezar"));
    }

    void checkOut(const QString& room)
    {
        openRoom(room);
        board()->press(QStringLiteral("cTerminar"));
    }

    // The width a line box shows its text in, as the box lays it out: inside its frame,
    // its margins and the two pixels of each side the box keeps free.
    static int shownTextWidth(QLineEdit* box)
    {
        // Pending layout work arrives as posted events; measured before them, the box could still
        // have its earlier size.
        QCoreApplication::processEvents();
        QStyleOptionFrame opt;
        opt.initFrom(box);
        opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
        const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
        return r.marginsRemoved(box->textMargins()).width() - 4;
    }

    QVariant live(const QString& room, const QString& column)
    {
        // A column name cannot be a bound parameter, so it is placed in the statement as a quoted
        // identifier, while the room is bound as a value.
        return Db::scalar(red1(), QStringLiteral("SELECT \"%1\" FROM tiempo_real WHERE maquina = ?").arg(column),
                          {room});
    }

    int count(QSqlDatabase db, const QString& sql, const QVariantList& params = {})
    {
        // A null or non-numeric result also becomes 0.
        return Db::scalar(db, sql, params).toInt();
    }

    void setClock(int h, int m, int s = 0, int day = 10)
    {
        // Year and month are fixed and only the day moves, so a stay past midnight is tested by
        // passing the next day. The day must exist in that month or the time set is invalid.
        Clock::setFixed(QDateTime(QDate(2026, 3, day), QTime(h, m, s)));
    }
};

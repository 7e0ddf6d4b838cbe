#pragma once
// A new installation walked as its user walks it: the installation made by the creation
// command (a shop unless the test says otherwise, the administrator's password "clave9"),
// and the helpers that touch only what the user sees: a box typed into, a button
// clicked, a menu entry chosen, Enter pressed, a list item picked, the login. With
// `drawing` set, each step's window is drawn into the documentation's pictures under
// `picturePrefix`.
#include "base/state.h"
#include "data/db.h"
#include "data/installation.h"
#include "forms/forms.h"
#include "shell/login_window.h"
#include "support/fixture.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

class FirstDayTest : public InstallationTest {
protected:
    explicit FirstDayTest(QString prefix) : picturePrefix(std::move(prefix)) {}

    void SetUp() override
    {
        InstallationTest::SetUp();
        shop = folder() + QStringLiteral("/tienda");
        Installation::NewInstallation made;
        made.kind = kind;
        made.pointOfSale = pointOfSale;
        made.adminPassword = QStringLiteral("clave9");
        // On a test server the shop is made there, in a database of its own, as a
        // second program on its folder finds it.
        if (const std::optional<Db::Server> server = emptyServerDatabase()) made.server = *server;
        const Outcome created = Installation::create(shop, made);
        ASSERT_TRUE(created) << created.messages.join(u' ').toStdString();
        if (made.server.isSet()) Db::setServer(made.server);
        Db::setDataFolder(QString());
        g.carpeta_programa = shop;
    }

    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static QString text(Form* w, const char* name) { return box(w, name)->text(); }
    // Types into a box the user sees and may type into.
    static void type(Form* w, const char* name, const QString& t)
    {
        QLineEdit* b = box(w, name);
        ASSERT_TRUE(b) << name;
        EXPECT_TRUE(b->isVisible() && b->isEnabled() && !b->isReadOnly()) << name << " is out of the user's reach";
        b->setText(t);
    }
    // Clicks a button (or a picture button) the user sees.
    static void click(Form* w, const char* name)
    {
        auto* b = box<QAbstractButton>(w, name);
        ASSERT_TRUE(b) << name;
        EXPECT_TRUE(b->isVisible() && b->isEnabled()) << name << " is out of the user's reach";
        b->click();
    }
    // Chooses a menu entry the user sees.
    static void choose(Form* w, const char* entry)
    {
        auto* a = w->findChild<QAction*>(QString::fromLatin1(entry));
        ASSERT_TRUE(a) << entry;
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << entry << " is out of the user's reach";
        a->trigger();
    }
    // Enter pressed in a box.
    static void enter(QWidget* target)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    // Picks an item of a drop-down list as the user does.
    static void pick(QComboBox* list, const QString& item)
    {
        const int i = list->findText(item);
        ASSERT_GE(i, 0) << item.toStdString();
        EXPECT_TRUE(list->isVisible()) << list->objectName().toStdString();
        list->setCurrentIndex(i);
        Q_EMIT list->activated(i);
    }

    // The window as the user sees it now, at the size of a 1366x768 screen, when the
    // pictures are drawn.
    void shot(QWidget* w, const char* step)
    {
        if (!drawing) return;
        w->resize(qMin(w->width(), 1366), qMin(w->height(), 768));
        EXPECT_TRUE(saveScreenshot(w, QStringLiteral("%1_%2_%3")
                                          .arg(picturePrefix)
                                          .arg(++shots, 2, 10, QLatin1Char('0'))
                                          .arg(QString::fromLatin1(step))));
    }

    // The administrator's login; the login window drawn as `step`, none without one.
    void logIn(const char* step = "ingreso")
    {
        Forms::show(Win::frmpass);
        auto* login = Forms::get<LoginWindow>(Win::frmpass);
        ASSERT_TRUE(login);
        if (step) shot(login, step);
        login->Combo1->setCurrentText(QStringLiteral("ADMIN"));
        type(login, "Text1", QStringLiteral("clave9"));
        click(login, "Command1");
    }

    QString shop;
    Installation::Kind kind = Installation::Kind::Shop;
    bool pointOfSale = false;
    bool drawing = false;
    int shots = 0;
    QString picturePrefix;
};

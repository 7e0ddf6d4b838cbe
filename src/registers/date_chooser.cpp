/*
 * Lets the user pick one day and passes it to a callback given by the opener. choose() stores the
 * callback and shows the calendar; accept() hides the window and calls it, while cancelling only
 * hides.
 */
#include "registers/date_chooser.h"

#include "base/clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DateChooser::DateChooser(QWidget* owner) : Form(QStringLiteral("selector_fecha"), owner)
{
    setWindowTitle(QStringLiteral("Escoja la fecha"));
    auto* l = new QVBoxLayout(this);
    calendar_ = named<QCalendarWidget>(this, QStringLiteral("Calendario"));
    calendar_->setGridVisible(true);
    // Activating a day goes through the Command1 handler by name, so it takes the same path as the
    // button.
    connect(calendar_, &QCalendarWidget::activated, this,
            Forms::guarded([this] { runHandler(QStringLiteral("Command1")); }));
    l->addWidget(calendar_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = addButton(QStringLiteral("Command1"), QStringLiteral("&Aceptar"), [this] { accept(); });
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(addButton(QStringLiteral("Command2"), QStringLiteral("&Cancelar"), [this] { Hide(); }));
    l->addLayout(buttons);
}

void DateChooser::choose(const QDate& start, std::function<void(const QDate&)> take)
{
    take_ = std::move(take);
    // An invalid start, such as one from an empty box, falls back to today.
    calendar_->setSelectedDate(start.isValid() ? start : Clock::today());
    Show();
    calendar_->setFocus();
}

void DateChooser::accept()
{
    // The day is read first and the callback runs last, when the chooser is already hidden.
    const QDate day = calendar_->selectedDate();
    Hide();
    if (take_) take_(day);
}

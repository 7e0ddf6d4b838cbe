#pragma once
// A small date chooser: a calendar with "&Aceptar" and "&Cancelar". The window that opens
// it hands it the box's current day and what to do with the day chosen; "&Aceptar" (or a
// double-click on a day) hands the day over and closes the chooser, "&Cancelar" closes it.
// It belongs to the window that opened it and closes with it.
#include "forms/forms.h"

#include <QDate>
#include <functional>

class QCalendarWidget;

class DateChooser : public Form {
    Q_OBJECT
public:
    explicit DateChooser(QWidget* owner);

    // Shows the chooser on `start` (today when it is no date); the chosen day goes to `take`.
    void choose(const QDate& start, std::function<void(const QDate&)> take);
    QCalendarWidget* calendar() const { return calendar_; }

private:
    void accept();  // Command1

    QCalendarWidget* calendar_ = nullptr;
    std::function<void(const QDate&)> take_;
};

#pragma once
// The hidden alarm watcher: every two seconds it looks in both agenda databases for
// entries whose alarm has come and raises each one once in the notice window, one
// notice at a time (the next one after "&Aceptar").
#include "agenda/alarm_watch.h"
#include "forms/forms.h"

class QLineEdit;
class QTimer;

class AlarmWatcherWindow : public Form {
    Q_OBJECT
public:
    AlarmWatcherWindow();
    void Form_Load() override;
    void Timer1_Timer();

    QTimer* Timer1 = nullptr;
    QLineEdit* txtdia = nullptr;
    QLineEdit* txtmes = nullptr;
    QLineEdit* txtano = nullptr;

private:
    void announce(const AlarmWatch::Due& due);

    AlarmWatch::Watcher watcher_;
    bool ticking_ = false;
};

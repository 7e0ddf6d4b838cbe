#pragma once
// The alarm watch over the agenda databases: which entries have an alarm due now.
// Widget-free; the hidden watcher window `frm_alarma` runs it on its timer.
//
// An entry is due on its alarm date (`fecha_num_alarm`) from its alarm hour and minute
// (`hora1`, `minut1`; an empty hour counts as the start of the day) for the rest of
// that day. The rows of one entry (one per slot it covers) are announced as one, and
// an entry over several days rings on one date only: its first day's alarm date.
#include "base/outcome.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace AlarmWatch {

struct Due {
    QString database;  // "agenda" or "agenda1"
    qint64 id = 0;     // the first row of the entry
    QString descripcion;
    int hora = 0;  // alarm hour and minute
    int minuto = 0;
};

// The entries of `db` whose alarm is due at `now`, in alarm time order.
QList<Due> dueAt(QSqlDatabase db, const QString& database, const QDateTime& now);

// Watches several agenda databases and hands out each due entry once.
class Watcher {
public:
    explicit Watcher(QStringList databases = {QStringLiteral("agenda"), QStringLiteral("agenda1")});

    // Reads every database still watched and queues the entries that fell due and were
    // not queued before. A database that cannot be read is logged, reported once in the
    // outcome's messages and left out of the watch from then on.
    Outcome check(const QDateTime& now);
    bool hasPending() const { return !pending_.isEmpty(); }
    // The next entry to announce, in the order they fell due.
    Due takeNext();
    const QStringList& databases() const { return databases_; }

private:
    QStringList databases_;
    QSet<QString> queued_;
    QList<Due> pending_;
};

}  // namespace AlarmWatch

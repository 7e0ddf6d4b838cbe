#pragma once
// How a window asks for a schedule of bills of exchange: the bills schedule window
// implements BillsSchedule, and whoever opens it hands the document over in a
// ScheduleRequest, never through the schedule's boxes. A document window that opens
// it is a BillsTaker: it gets the schedule back and writes the bills with its own
// save; without a taker (the portfolio's "Nuevo") the schedule saves the bills itself.
// Every opener has a schedule window of its own, so no opener takes over another's.
#include "base/outcome.h"
#include "receivables/credit_schedule.h"

#include <QObject>
#include <QPointer>

class BillsTaker {
public:
    // The schedule the user accepted, its bills adding up to its invoice value. The
    // notice says what became of the bills; refused, the schedule stays open.
    virtual Outcome takeBills(const CreditSchedule::Schedule& schedule) = 0;

protected:
    ~BillsTaker() = default;
};

struct ScheduleRequest {
    CreditSchedule::DocumentRef document;  // customer and number; empty: the user types them
    CreditSchedule::Cents invoiceValue = 0;
    BillsTaker* taker = nullptr;    // keeps the bills; none: the schedule saves them
    QPointer<QObject> takerObject;  // the taker's window, so a closed one is never called
};

class BillsSchedule {
public:
    virtual void open(const ScheduleRequest& request) = 0;

protected:
    ~BillsSchedule() = default;
};

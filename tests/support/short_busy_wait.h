#pragma once
// Statements that wait for another PC's lock give up after `ms` while one lives.
#include "data/db.h"

struct ShortBusyWait {
    explicit ShortBusyWait(int ms = 50) { Db::setBusyTimeoutMs(ms); }
    ~ShortBusyWait() { Db::setBusyTimeoutMs(before); }
    ShortBusyWait(const ShortBusyWait&) = delete;
    ShortBusyWait& operator=(const ShortBusyWait&) = delete;
    const int before = Db::busyTimeoutMs();
};

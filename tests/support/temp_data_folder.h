#pragma once
// An empty temporary data folder, set for the length of a test and cleared after.
#include "data/db.h"

#include <QTemporaryDir>

struct TempDataFolder {
    TempDataFolder() { Db::setDataFolder(dir.path()); }
    ~TempDataFolder() { Db::setDataFolder(QString()); }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
    QTemporaryDir dir;
};

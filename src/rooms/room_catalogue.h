#pragma once
// The room catalogue and the live room table made from it: rebuilding the live rows
// from the catalogue (the rooms that stay keep their running stays) and restoring
// them from the backup file backup_bd.TXT. Each change is one transaction that reads
// what it decides on inside it; the window asks first with the plan's question.
#include "base/outcome.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace RoomCatalogue {

// What a rebuild does: the rooms added, dropped (and which of those hold a stay) and kept.
struct RebuildPlan : Outcome {
    QStringList added;
    QStringList removed;
    QStringList removedBusy;  // dropped rooms that hold a running stay, lost with their row
    int kept = 0;
};

// The plan of a rebuild as the tables stand now; refused when the catalogue has no
// room or a room without a number.
RebuildPlan planRebuild(QSqlDatabase red1);
// The question that asks before the rebuild (default No).
QString rebuildQuestion(const RebuildPlan& plan);
// One live row per catalogue room, numbered 1.. in catalogue order: rooms that stay
// keep their row as it is, new rooms get a fresh row, rooms no longer in the
// catalogue lose theirs. All or nothing.
RebuildPlan rebuild(QSqlDatabase red1);

// The backup file: one line per live row in board order, 26 fields of 10 characters.
inline constexpr int kBackupFields = 26;
inline constexpr int kBackupFieldWidth = 10;
inline constexpr int kBackupLineLength = kBackupFields * kBackupFieldWidth;
QString backupPath(const QString& folder);

struct RestorePlan : Outcome {
    int rows = 0;                     // live rows the restore overwrites
    std::vector<QStringList> fields;  // per live row, its 26 raw fields
};

// Reads and checks the backup file of `folder` against the live rows: the file must
// exist and hold a well-formed line for every live row; nothing is written.
RestorePlan planRestore(QSqlDatabase red1, const QString& folder);
QString restoreQuestion(const RestorePlan& plan);
// Overwrites the live rows from the backup file, by position: a field of ten blanks
// leaves its column, field 15 is the whole number `indice1`, the others are stored
// without their surrounding blanks. All or nothing; the file is checked again
// inside the transaction.
RestorePlan restore(QSqlDatabase red1, const QString& folder);

}  // namespace RoomCatalogue

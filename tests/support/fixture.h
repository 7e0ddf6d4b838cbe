#pragma once
// A fresh installation folder for each test: param.txt, installation settings and
// every database, a fixed clock, scripted message boxes, and a recorded program end.
#include "support/scripted_messages.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class InstallationTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // The installation folder (the program's folder; also the data folder).
    QString folder() const { return dir_->path(); }
    QString file(const QString& name) const { return folder() + u'/' + name; }
    // Rewrites one line (1-based) of param.txt.
    void setParamLine(int line, const QString& text);
    // The login's data: process state as the login leaves it, data folder open.
    void loginAs(const QString& user, qint16 level);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ScriptedMessages> messages;
    int programEnds = 0;
};

// Lets deferred deletions and queued events run.
void processEvents();

#pragma once
#include <QString>
#include <QStringList>

struct StartOptions {
    QString folder;                   // the installation folder (--dir), else the current folder
    bool createInstallation = false;  // --crear: make a new installation in the folder and stop
    QString error;
};

StartOptions parseStartOptions(const QStringList& args, const QString& currentFolder);

// Makes a new installation and prints what the administrator needs to log in.
int createInstallationCommand(const QString& folder);

// Starts the program on an installation folder: the login window opens first.
void startProgram(const QString& folder);

#pragma once
// "Control Técnico": copies data from the data folder of an earlier installation of
// this program into the current one. The folder is chosen with the drive and folder
// lists or typed.
#include "forms/forms.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class DataFolderImportWindow : public Form {
    Q_OBJECT
public:
    DataFolderImportWindow();

    void Form_Load() override;
    void Drive1_Change();
    void Dir1_Change();
    void Command9_Click();   // "Trasladar la configuracion"
    void Command11_Click();  // "Trasladar datos de almacen"
    void Command7_Click();   // "Trasladar datos" (hidden, pressed by the configuration window)
    void Command4_Click();   // "&Salir"

    // The folder the folder list shows; setting it fires Dir1_Change.
    QString dirPath() const { return dirPath_; }
    void setDirPath(const QString& path);

private:
    void listFolder(const QString& path);

    QGroupBox* frame2_ = nullptr;
    QComboBox* drive1_ = nullptr;
    QListWidget* dir1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* command11_ = nullptr;
    QString dirPath_;
};

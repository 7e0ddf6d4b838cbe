/*
 * Lets the user pick or type the data folder of an earlier installation and starts one of two
 * copies from it. The drive list, folder list and text box form a chain: a choice in either list
 * goes through setDirPath, which relists the folder and then writes its path into the text box.
 * The copies read only the text box, so a typed path counts even when the list shows another
 * folder. EarlierImport does the copying, and its outcome decides what the user sees next.
 */
#include "rooms/data_folder_import_window.h"

#include "forms/dialogs.h"
#include "rooms/earlier_import.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

DataFolderImportWindow::DataFolderImportWindow() : Form(Win::MATRIZ.str())
{
    setWindowTitle(QStringLiteral("Control Técnico"));
    auto* v = new QVBoxLayout(this);

    frame2_ = new QGroupBox(this);
    frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* f = new QVBoxLayout(frame2_);
    auto* label = new QLabel(
        QStringLiteral("Seleccione la carpeta del Tollvik anterior, para copiar desde alli los datos"), frame2_);
    label->setObjectName(QStringLiteral("Label11"));
    label->setWordWrap(true);
    f->addWidget(label);

    drive1_ = new QComboBox(frame2_);
    drive1_->setObjectName(QStringLiteral("Drive1"));
    for (const QFileInfo& d : QDir::drives()) drive1_->addItem(QDir::toNativeSeparators(d.absolutePath()));
    // `activated` comes only from the user's own choice, so selecting the drive by code in
    // Form_Load does not fire Drive1_Change.
    connect(drive1_, &QComboBox::activated, this, Forms::guarded([this] { Drive1_Change(); }));
    f->addWidget(drive1_);

    dir1_ = new QListWidget(frame2_);
    dir1_->setObjectName(QStringLiteral("Dir1"));
    dir1_->setMinimumHeight(220);
    connect(dir1_, &QListWidget::itemActivated, this, Forms::guarded([this] {
                // The path is copied out of the item before setDirPath runs, because listFolder
                // clears the list and deletes that item.
                if (QListWidgetItem* it = dir1_->currentItem()) setDirPath(it->data(Qt::UserRole).toString());
            }));
    f->addWidget(dir1_);

    text1_ = new QLineEdit(frame2_);
    text1_->setObjectName(QStringLiteral("Text1"));
    f->addWidget(text1_);

    auto* copies = new QHBoxLayout();
    copies->addWidget(addButton(QStringLiteral("Command9"), QStringLiteral("Trasladar la configuracion"),
                                [this] { Command9_Click(); }));
    command11_ = addButton(QStringLiteral("Command11"), QStringLiteral("Trasladar datos de almacen"),
                           [this] { Command11_Click(); });
    command11_->setEnabled(false);
    copies->addWidget(command11_);
    copies->addStretch();
    f->addLayout(copies);
    v->addWidget(frame2_);

    addButton(QStringLiteral("Command7"), QStringLiteral("Trasladar datos"), [this] { Command7_Click(); })->hide();
    auto* bottom = new QHBoxLayout();
    bottom->addStretch();
    bottom->addWidget(addButton(QStringLiteral("Command4"), QStringLiteral("&Salir"), [this] { Command4_Click(); }));
    v->addLayout(bottom);
    resize(560, 480);
}

void DataFolderImportWindow::Form_Load()
{
    centerOnScreen();
    // Calls listFolder and not setDirPath, so the text box stays empty at opening and a copy
    // started then is refused until a folder is chosen or typed.
    listFolder(QDir::currentPath());
    const int drive = drive1_->findText(QDir::toNativeSeparators(QDir(dirPath_).rootPath()));
    if (drive >= 0) drive1_->setCurrentIndex(drive);
}

// The folder list shows the way down to the folder, then its subfolders.
void DataFolderImportWindow::listFolder(const QString& path)
{
    dirPath_ = QDir::cleanPath(path);
    dir1_->clear();
    QStringList chain;
    // Climbs to the root, putting each parent in front. For /srv/data the chain is /, /srv,
    // /srv/data, shown at depths 0, 1 and 2, and its subfolders follow at depth 3.
    for (QDir d(dirPath_);;) {
        chain.prepend(d.absolutePath());
        if (!d.cdUp()) break;
    }
    int depth = 0;
    auto add = [&](const QString& folder, int indent) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QDir(folder).dirName();
        auto* it = new QListWidgetItem(QString(indent * 2, u' ') + name, dir1_);
        it->setData(Qt::UserRole, folder);
    };
    for (const QString& folder : std::as_const(chain)) add(folder, depth++);
    // Done before the subfolders are added, while the last row is still the folder itself.
    dir1_->setCurrentRow(dir1_->count() - 1);
    const QDir here(dirPath_);
    for (const QString& sub : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        add(here.filePath(sub), depth);
}

void DataFolderImportWindow::setDirPath(const QString& path)
{
    listFolder(path);
    Dir1_Change();
}

void DataFolderImportWindow::Drive1_Change() { setDirPath(QDir::fromNativeSeparators(drive1_->currentText())); }

void DataFolderImportWindow::Dir1_Change() { text1_->setText(QDir::toNativeSeparators(dirPath_)); }

void DataFolderImportWindow::Command9_Click()
{
    showOutcome(EarlierImport::importCatalogue(QDir::fromNativeSeparators(text1_->text().trimmed())));
}

void DataFolderImportWindow::Command11_Click()
{
    const EarlierImport::ImportOutcome out =
        EarlierImport::importRoomItems(QDir::fromNativeSeparators(text1_->text().trimmed()));
    // A refusal or a failed save is shown and leaves the window open for another folder; success
    // closes it without a message.
    if (!out) {
        showOutcome(out);
        return;
    }
    command11_->setEnabled(true);
    Unload();
}

void DataFolderImportWindow::Command7_Click() { frame2_->show(); }

void DataFolderImportWindow::Command4_Click() { Unload(); }

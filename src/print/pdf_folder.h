#pragma once
// Where a PDF is drawn and how it reaches the folder it is for. The folder the PDFs go to
// (impresiones/, which every account of the installation's group can write to, or a folder
// the user named) may have any of its names changed by another account at any moment: a
// file or a folder swapped for a link to somebody else's files. So a PDF is drawn in a
// folder of this account alone (privateDrawingFolder), and the folder it goes to is held
// open (PdfFolder): every file in it is made, replaced and removed through that descriptor,
// never by a path, and no name in it is ever written, followed or emptied through.
#include <QHash>
#include <QString>

#include <utility>

// A folder of this account alone to draw in: its runtime folder (XDG_RUNTIME_DIR), else its
// cache folder (XDG_CACHE_HOME, else ~/.cache),
// each taken only when it is a folder (not a link) this account owns and no other account
// can write to. Empty when there is none.
QString privateDrawingFolder();

class PdfFolder {
public:
    enum Reach { OnlyItself, ThroughLinks };
    // Opens `path`: impresiones/ only as itself (a link in its place is refused), a folder
    // the user named also through the links on the way the user chose.
    PdfFolder(const QString& path, Reach reach);
    ~PdfFolder();
    PdfFolder(const PdfFolder&) = delete;
    PdfFolder& operator=(const PdfFolder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // Takes "<stem>.pdf", else "<stem>_2.pdf", "<stem>_3.pdf"… by creating it empty
    // (rw-rw----): a name held by anything, a link pointing nowhere too, is passed by and
    // never opened. The name taken, or empty when the folder takes no file.
    QString reserve(const QString& stem);
    // Puts a copy of the finished file `drawn` under `name` in one step, replacing what
    // holds the name (a link is replaced, never followed): the copy is written to a file
    // of its own with no name or a new one, then renamed over `name`, and the rename is
    // made again while another account swaps something else in. False when it cannot.
    bool publish(const QString& drawn, const QString& name);
    // Removes `name` when it is still the empty file reserve() made for it.
    void dropReserved(const QString& name);

private:
    // A new hidden name in the folder for a copy on its way to its name.
    static QString passingName();
    int fd_ = -1;
    QString path_;
    // The file reserve() made under each name it took: device and inode.
    QHash<QString, std::pair<quint64, quint64>> reserved_;
};

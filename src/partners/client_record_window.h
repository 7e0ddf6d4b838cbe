#pragma once
// The client record editor: the record-editor template over the client table, with a
// required name, a duplicate-name check when adding, a name search, keyboard aids, a
// running credit balance and a grid view of every client.
#include "partners/clients.h"
#include "partners/supplier_record_window.h"

class EditGrid;
class QListWidget;

class ClientRecordWindow : public RecordEditor {
    Q_OBJECT
public:
    ClientRecordWindow();

    // The duplicate-name check alone: says "EL CLIENTE YA EXISTE" when a client has
    // the name in box 0.
    void DETECTAR_REPETICION();

    static QString msgSearchWhileEditing();
    static QString msgNoMatch();   // "se produjo un error, posiblemente error en el nombre"
    static QString msgShortRuc();  // "El RUC no puede ser menor a 11 numeros"

protected:
    QList<qint64> browseIds() override;
    QStringList readRow(qint64 id) override { return Clients::Card::read(id); }
    Parties::SaveOutcome addRow(const QStringList& b) override { return Clients::Card::add(b); }
    Outcome updateRow(qint64 id, const QStringList& b) override { return Clients::Card::update(id, b); }
    Outcome removeRow(qint64 id) override { return Clients::Card::remove(id); }
    QStringList saved(const QStringList& b) override { return Clients::Card::cleaned(b); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(bool byRuc);
    void showZones();
    void closeZones();
    void chooseZone();
    void showGrid();

    bool searchByRuc_ = false;
    QString searchText_;
    QWidget* gridPanel_ = nullptr;  // the grid panel
    QWidget* frame6_ = nullptr;     // the zone panel
    QListWidget* list1_ = nullptr;
    EditGrid* msFlexGrid4_ = nullptr;
    EditGrid* dbGrid1_ = nullptr;
    QShortcut* zoneEscape_ = nullptr;
};

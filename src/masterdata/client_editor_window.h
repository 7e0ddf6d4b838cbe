#pragma once
// "clientes": the client editor. Adds clients, lists or searches them, loads one into
// the boxes to change it (by its number, so it can be renamed), deletes clients no
// document names, and copies the list for a spreadsheet.
#include "forms/forms.h"
#include "partners/clients.h"

class FlexGrid;
class QFrame;
class QLineEdit;

class ClientEditorWindow : public Form {
    Q_OBJECT
public:
    ClientEditorWindow();
    void Form_Load() override;

    void Command1_Click();       // "&Aceptar": adds a client
    void Command2_Click();       // "&Ver listado de Clientes"
    void Command3_Click();       // "&Copiar Listado"
    void Command4_Click();       // "Editar": loads the selected client
    void Command5_Click();       // "Eliminar"
    void Command6_Click();       // "Grabar la Modif."
    void Command7_Click();       // "Buscar"
    void MSFlexGrid1_KeyDown();  // the Delete key on the list

    QLineEdit* Text6 = nullptr;   // name
    QLineEdit* Text7 = nullptr;   // telephone
    QLineEdit* Text8 = nullptr;   // address
    QLineEdit* Text4 = nullptr;   // RUC / DNI
    QLineEdit* Text10 = nullptr;  // district
    QLineEdit* Text12 = nullptr;  // piece of a name to search for
    QLineEdit* Text3 = nullptr;   // number of the client loaded for change (hidden)
    QLineEdit* Text15 = nullptr;  // number of the selected client (hidden)
    FlexGrid* MSFlexGrid1 = nullptr;
    QFrame* Frame1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Layout { List, Search };
    void show(const Clients::Listing& listing, Layout layout);
    void clearBoxes();
    Clients::Fields boxes() const;
    void deleteClient(qint64 id, const QString& question, const QString& doneText, Layout relist);

    Layout layout_ = Layout::List;
};

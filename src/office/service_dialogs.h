#pragma once
// The service dialogs, all captioned "Servicios":
// - frm_servicios1 (a service done, with its shares) and frm_servicios2 (other income):
//   petty-cash entries posted through PettyCash; each stays open for the next entry.
// - frm_servicios, the service picker: the service chosen goes to the line editor of the
//   window that opened it (a ServiceLineTaker); opened with no taker (the business
//   menu's "Servicios") it records the service in the log `servicio1`.
// - frm_servicios3, typed services: one or more names and one price, handed to the
//   taker as one line.
// A taker is forgotten when its dialog closes, and so is the table selector the
// openers set ("ventas", "compras").
#include "catalog/service_line.h"
#include "forms/forms.h"

#include <QPointer>
#include <QString>
#include <functional>

class FlexGrid;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The petty-cash entry dialogs: `income` false is frm_servicios1, true frm_servicios2.
class ServiceEntryDialog : public Form {
    Q_OBJECT
public:
    explicit ServiceEntryDialog(bool income);
    void Form_Load() override;

    QLineEdit* Text2 = nullptr;  // "Fecha"
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text5 = nullptr;  // "Servicio" / "Descripcion"
    QLineEdit* Text1 = nullptr;  // "Cantidad" (service dialog)
    QLineEdit* Text3 = nullptr;  // "Precio x Unid" (service dialog)
    QLineEdit* Text4 = nullptr;  // "total" / "Cantidad"
    QLineEdit* Text6 = nullptr;  // "Quien lo hizo"
    QLineEdit* Text7 = nullptr;  // "comentario"
    QLineEdit* Text9 = nullptr;  // "Para la oficina"
    QLineEdit* Text8 = nullptr;  // "Para el usuario"

private:
    void chooseService();  // Enter in the list
    void workOutTotal();   // Enter in "Cantidad"
    void post();           // Command2 "&Aceptar"
    void emptyBoxes();     // every box but the date

    bool income_;
};

// What the picker and the typed-services dialog share: the taker handed over by the
// window that opened them, forgotten with the dialog, with the table selector.
class ServiceLineDialog : public Form, public ServiceLinePicker {
    Q_OBJECT
public:
    using Form::Form;
    void setTaker(ServiceLineTaker* taker) override;
    void Form_Unload(bool& cancel) override;

protected:
    enum class Taker { None, Alive, Gone };
    Taker takerState() const;
    // Hands `line` over to the taker: the table selector emptied and the dialog closed;
    // a taker closed meanwhile is told to the user instead.
    void handOver(const ServiceLineFields& line);

private:
    ServiceLineTaker* taker_ = nullptr;
    QPointer<QObject> takerObject_;
};

// frm_servicios.
class ServicePicker : public ServiceLineDialog {
    Q_OBJECT
public:
    ServicePicker();
    void Form_Load() override;

    QLineEdit* Text2 = nullptr;  // "Fecha"
    FlexGrid* MSFlexGrid1 = nullptr;
    QLineEdit* Text5 = nullptr;  // "Servicio"
    QLineEdit* Text1 = nullptr;  // "Cantidad"
    QLineEdit* Text3 = nullptr;  // "Precio"
    QLineEdit* Text4 = nullptr;  // "total"

private:
    void chooseService();  // Enter in the list
    void workOutTotal();   // Enter in "Cantidad"
    void accept();         // Command2 "&Aceptar"
};

// frm_servicios3.
class TypedServices : public ServiceLineDialog {
    Q_OBJECT
public:
    TypedServices();
    void Form_Load() override;

    QLineEdit* Text5 = nullptr;       // "Servicio": one name, ended by Enter
    QLineEdit* Text3 = nullptr;       // "Precio" of the whole line
    QPlainTextEdit* Text6 = nullptr;  // the names entered, one a line
    QLineEdit* Text7 = nullptr;       // the names entered, each followed by "*" (not shown)

private:
    void addName();     // Enter in "Servicio"
    void enterPrice();  // Enter in "Precio"
    void accept();      // Command2 "&Aceptar"

    QString shown_;  // what Text6 shows
};

void registerServiceDialogs();

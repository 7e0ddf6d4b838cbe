#pragma once
// How a service dialog hands a service to the line editor of a document window. The
// sales document windows and the purchase windows implement ServiceLineTaker; the dialog
// never reaches their controls. The line is one value holding every field the editor
// gets, written in one go.
#include <QString>

struct ServiceLineFields {
    QString id_articulo;                     // the service's code (Text31)
    QString articulo;                        // description (Text12)
    QString precio;                          // unit price (Text29)
    QString cantidad = QStringLiteral("1");  // quantity (Text11), the focus goes there
    QString moneda = QStringLiteral("S");    // currency letter of the price (caption of Label48)
    QString cod_local;                       // store code (Text32)
    QString cod_u = QStringLiteral("SERVICIO_");  // the line's kind (Text15): no stock check
    QString serie;                           // the serial box (Tserie1), sales windows only; empty: left as it is
    bool writesSerie = false;                // whether the serial box is written at all
};

class ServiceLineTaker {
public:
    virtual ~ServiceLineTaker() = default;
    // Writes every field into the line editor and puts the focus on its quantity. The
    // window adds the line to its document by its own button.
    virtual void takeServiceLine(const ServiceLineFields& line) = 0;
};

// What a service dialog offers its opener: the window that opens it hands itself over;
// with no taker the dialog keeps the service in its own log. A taker is forgotten when
// the dialog closes.
class ServiceLinePicker {
public:
    virtual ~ServiceLinePicker() = default;
    virtual void setTaker(ServiceLineTaker* taker) = 0;
};

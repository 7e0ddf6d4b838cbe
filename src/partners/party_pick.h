#pragma once
// How a pick list hands its choice to the window that opened it. A document or
// purchase window implements PartyPickTarget; the list never reaches its controls.
// A pick is one value holding every field the list hands over, complete before it is
// handed: the window gets all of them or, when nothing matched, none.
#include <QString>

enum class PartyKind {
    Customer,  // Text2 id, Text41 name, Text28 address, Text10 phone, Text19 fax, Text4 tax number,
               // Label31 discount; the focus then goes to the seller box Text3
    Supplier,  // Text2, Text41, Text28, Text10, Text4; the focus stays in the name box Text41
    Seller,    // Text39 id, Text3 name; the focus then goes to Text12
    Product,   // Text12 description, Text31 code, Text29 price, Text32 brand; the focus goes to Text11
};

struct PartyPick {
    PartyKind kind = PartyKind::Customer;
    QString id;         // id_cliente, id_proveedor, id_vendedor or id_articulo, as text
    QString nombre;     // the name (the product's description)
    QString direccion;  // customers and suppliers; empty text when the record has none
    QString telefono;
    QString fax;        // customers (CLIFAX) and suppliers (PROFAX)
    QString representante;  // suppliers: their representative (PROREPR)
    QString ruc;        // tax number
    QString descuento;  // customers: the discount percentage
    QString precio;     // products: the price
    QString marca;      // products: the brand code
};

class PartyPickTarget {
public:
    virtual ~PartyPickTarget() = default;
    // Writes every field of the pick that this kind hands over, then moves the focus
    // as the kind says.
    virtual void takeParty(const PartyPick& pick) = 0;
};

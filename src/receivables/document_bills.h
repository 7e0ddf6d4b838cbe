#pragma once
// The bills of one document, handed to the bills window (`frm_credito`) by a window
// that lists documents (a register's "&Cuotas por cobrar"). A document is its type
// and its number: an invoice and a receipt sharing a number keep bills of their own,
// and only the handed document's are listed. The bills window implements
// DocumentBills; nobody writes its search box to list them.
#include "base/outcome.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct BillsOfDocument {
    // Every code the document's type is stored under in `credito` ("FA", "F", ...):
    // the type, as the document's header keeps it, in each code set.
    QStringList typeCodes;
    qint64 number = 0;
};

class DocumentBills {
public:
    // Shows the document's bills with their sum; "NO HAY LETRAS CON ESE NUMERO DE
    // FACTURA" (not ok) when it has none.
    virtual Outcome showBillsOf(const BillsOfDocument& document) = 0;

protected:
    ~DocumentBills() = default;
};

#pragma once
// The process diagram of the production business: purchase of supplies, production,
// sale of finished products (with the order notes), receivables in bills of exchange.
#include "forms/forms.h"

class ayuda : public Form {
    Q_OBJECT
public:
    ayuda();
    void Form_Load() override;
    void Command1_Click();  // "Cerrar"
};

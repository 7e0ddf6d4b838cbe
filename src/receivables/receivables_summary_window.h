#pragma once
// The receivables summary ("Cuentas por cobrar"): the receivables grouped by date,
// client and the type of the document that gave rise to them.
#include "forms/forms.h"

class DataSource;
class QTableView;

class ReceivablesSummaryWindow : public Form {
    Q_OBJECT
public:
    ReceivablesSummaryWindow();
    void Form_Load() override;

    QTableView* DBGrid1 = nullptr;
    DataSource* Data1 = nullptr;
};

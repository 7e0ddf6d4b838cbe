#pragma once
// The account statement ("Estado de cuentas"): the clients' sales documents with
// their state, due date and balance, sorted by a click on a column's caption or
// narrowed to the documents still to be paid.
#include "forms/forms.h"

class DataSource;
class QTableView;

class AccountStatementWindow : public Form {
    Q_OBJECT
public:
    AccountStatementWindow();
    void Form_Load() override;

    QTableView* MSFlexGrid1 = nullptr;
    DataSource* Data2 = nullptr;

private:
    void list(const QString& sql);
};

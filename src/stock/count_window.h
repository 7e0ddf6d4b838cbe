#pragma once
// The stock count window (frm_kardex4, "Control de Stock del Almacen", heading "Almacen
// General"): a member of the stock-by-location family whose product grid holds the weekly
// count sheet. The family's base gives it the group, sub-group and product grids, the
// searches "subgrupo" and "grupo", the entry panel, the edit frame and the print; its own
// parts (the sheet's fillings and postings, the barcode panels, the receipt log, the week
// and its storage) are CountPanels, run from its row's steps.
#include "stock/count_panels.h"
#include "stock/stock_window.h"

class QLabel;

class CountWindow : public StockWindow {
    Q_OBJECT
public:
    explicit CountWindow(const StockWindowRow& row);

    void Form_Load() override;

    CountPanels& panels() const { return *panels_; }

protected:
    // A click on the edit frame outside its grid puts the frame away.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // On the weekly sheet: the name, "Stock" and "ingreso" joined by one blank, and the
    // first outlet's quantity; a stock listing prints as the family prints it.
    PrintStaging::FieldMap printMap() const override;
    QString printVariant() const override;

private:
    // Lists a sheet's query in the product grid as the family lists it: the rows listed.
    std::optional<QList<QStringList>> listSheetQuery(const StockLists::Query& query, const QString& orderBy);

    CountPanels* panels_ = nullptr;
    QLabel* heading_ = nullptr;
};

// The count window's row of the family.
StockWindowRow countWindowRow();

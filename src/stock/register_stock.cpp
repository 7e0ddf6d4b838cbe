/*
 * Binds two stock windows to their Win identifiers, then calls the four registration functions
 * declared below for the rest.
 */
#include "stock/register_stock.h"

#include "forms/forms.h"
#include "stock/stock_transfer_window.h"
#include "stock/weekly_report_window.h"

// Each window file registers its own windows.
void registerCatalogueListing();
// Declared by hand, so the signatures must match their definitions.
void registerStockListings();
void registerStockCardWindows();
void registerStockWindows();

void registerStockForms()
{
    Forms::registerForm<StockTransferWindow>(Win::frm_alma3F);
    Forms::registerForm<WeeklyReportWindow>(Win::frm_kardex4a);
    registerCatalogueListing();
    registerStockListings();
    registerStockCardWindows();
    registerStockWindows();
}

/*
 * Ties three receivables windows to their Win identifiers in the Forms registry; an identifier
 * must stay paired with its own window class.
 */
#include "receivables/register_receivables.h"

#include "forms/forms.h"
#include "receivables/bills_portfolio_window.h"
#include "receivables/account_statement_window.h"
#include "receivables/receivables_summary_window.h"

void registerReceivablesForms()
{
    Forms::registerForm<BillsPortfolioWindow>(Win::frm_credito);
    Forms::registerForm<AccountStatementWindow>(Win::frmclientes_e);
    Forms::registerForm<ReceivablesSummaryWindow>(Win::frmcuentas);
}

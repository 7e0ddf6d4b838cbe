#pragma once
// window_names: every window the program names, once, beside the class that makes it.
// The names are the ones menus, tests, stored settings and the staff's texts use, so they
// keep their spelling; the classes and their files are named after what the windows show
// (docs/windows.md lists each window's file and title). Code refers to a window only
// through these constants, so a misspelt name does not compile, and tests check that each
// name is either registered (BUILT, with the class its registration makes) or on the list
// of windows still to build (PLANNED) (tests/shell/test_window_names.cpp).
// When a window is built, move its line from PLANNED to BUILT with its class.
#include <QString>
#include <cstring>
#include <vector>

class WindowName {
public:
    consteval WindowName(const char* name, const char* className, bool planned)
        : name_(name), className_(className), planned_(planned)
    {
    }
    // A placeholder, or a window of no class yet.
    consteval WindowName(const char* name, bool planned) : WindowName(name, "", planned) {}
    const char* name() const { return name_; }
    // The class registered under this name, without its namespace (several names may share
    // one class); empty while the window is still to build.
    const char* className() const { return className_; }
    QString str() const { return QString::fromLatin1(name_); }
    // Not built yet: menus and buttons that open it are disabled.
    bool planned() const { return planned_; }
    friend bool operator==(const WindowName& a, const WindowName& b) { return std::strcmp(a.name_, b.name_) == 0; }

private:
    const char* name_;
    const char* className_;
    bool planned_;
};

// clang-format off
#define MOSTRADOR_WINDOWS(BUILT, PLANNED) \
    BUILT(frmpass, LoginWindow) \
    BUILT(frmpassw, WelcomeWindow) \
    BUILT(frmmenu1, HotelMenuWindow) \
    BUILT(frmayud, HelpViewerWindow) \
    BUILT(ayuda, ayuda) \
    BUILT(frm_usuarios3, GridEditor) \
    BUILT(frm_usuarios, GridEditor) \
    BUILT(frm_usuarios2, GridEditor) \
    BUILT(frm_iniciales, GridEditor) \
    BUILT(frmprincip1, FullBusinessMenuWindow) \
    BUILT(frmprincip1ayuda, HelpBusinessMenuWindow) \
    BUILT(frmprincip2, MainBusinessMenuWindow) \
    BUILT(frmprincip3, OlderBusinessMenuWindow) \
    BUILT(frmprincip4, ProductionBusinessMenuWindow) \
    BUILT(frm_param, InstallationSettingsWindow) \
    BUILT(frm_excel, RoomBoardWindow) \
    BUILT(frm_almacen, GridDialog) \
    BUILT(frm_almacen1, GridDialog) \
    BUILT(frm_cartucho, GridDialog) \
    BUILT(frm_cartucho1, GridDialog) \
    BUILT(frm_cartucho2, GridDialog) \
    BUILT(frm_manten_almac, PartsCatalogueDialog) \
    BUILT(frm_alma3F, StockTransferWindow) \
    BUILT(MATRIZ, DataFolderImportWindow) \
    BUILT(MATRIZ2b, ConfigurationWindow) \
    BUILT(Form1, ComputerProductsWindow) \
    BUILT(frmconfig, ProgramOptionsWindow) \
    BUILT(frmeventos, CampaignActionsWindow) \
    BUILT(frm_alarma, AlarmWatcherWindow) \
    BUILT(frm_comprom, PlannerWindow) \
    BUILT(frmaviso, NoticeWindow) \
    BUILT(frm_comprom1, ReservationCalendarWindow) \
    BUILT(frm_comprom2, PlannerWindow) \
    BUILT(FRMFACTUR1, PurchaseWindow) \
    BUILT(frm_GR_ALMACEN, DocumentWindow) \
    BUILT(frm_alma3b, LookupTableWindow) \
    BUILT(frm_busq_gr, DocumentWindow) \
    BUILT(frm_busq_guia, DocumentWindow) \
    BUILT(frm_busq_orden, DocumentWindow) \
    BUILT(frm_busq_venta, DocumentWindow) \
    BUILT(frm_busq_venta1, DocumentWindow) \
    BUILT(frm_busq_venta2, DocumentWindow) \
    BUILT(frm_busq_venta3, DocumentWindow) \
    BUILT(frm_clientes, MasterDetailEditor) \
    BUILT(frm_clientesEditar, ClientEditorWindow) \
    BUILT(frm_contactos, MasterDetailEditor) \
    BUILT(frm_credito, BillsPortfolioWindow) \
    BUILT(frm_kardex1, ShopCatalogueWindow) \
    BUILT(frm_kardex1b, HotelCatalogueWindow) \
    BUILT(frm_kardex2, ProductPickerForm) \
    BUILT(frm_kardex3, StockWindow) \
    BUILT(frm_kardex3a, StockWindow) \
    BUILT(frm_kardex3b, StockWindow) \
    BUILT(frm_kardex3c, HotelStockWindow) \
    BUILT(frm_kardex4, CountWindow) \
    BUILT(frm_kardex4a, WeeklyReportWindow) \
    BUILT(frm_mov2, GoodsReceiptWindow) \
    BUILT(frm_mov3, StockCardWindow) \
    BUILT(frm_mov3anglo2, StockCardWindow) \
    BUILT(frm_mov4, StockCardWindow) \
    BUILT(frm_mov4a, StockCardWindow) \
    BUILT(frm_mov5, StockCardWindow) \
    BUILT(frm_proveedores, MasterDetailEditor) \
    BUILT(frm_repventas1, RegisterWindow) \
    BUILT(frm_servicios, ServicePicker) \
    BUILT(frm_servicios1, ServiceEntryDialog) \
    BUILT(frm_servicios2, ServiceEntryDialog) \
    BUILT(frm_servicios3, TypedServices) \
    BUILT(frm_traslado, PasteImportWindow) \
    BUILT(frmcaja, CashRegisterWindow) \
    BUILT(frmclientes_e, AccountStatementWindow) \
    BUILT(frmcontrol, RegisterWindow) \
    BUILT(frmcontrol1, RegisterWindow) \
    BUILT(frmcontrol2, RegisterWindow) \
    BUILT(frmcontrol2a, RegisterWindow) \
    BUILT(frmcontrol2gr, RegisterWindow) \
    BUILT(frmcontrol3, RegisterWindow) \
    BUILT(frmcontrol_compra, RegisterWindow) \
    BUILT(frmcuentas, ReceivablesSummaryWindow) \
    BUILT(frmgastos, PettyCashWindow) \
    BUILT(frmgastos2, PettyCashWindow) \
    BUILT(frmlistado, StockListing) \
    BUILT(frmlistado1, StockListing) \
    BUILT(frmlistado2, CatalogueListingWindow) \
    BUILT(frmproveedores1, SupplierRecordWindow) \
    BUILT(frmclientes, PickList) \
    BUILT(frmclientes1, ClientRecordWindow) \
    BUILT(frmclientes2, PickList) \
    BUILT(frmproveed, PickList) \
    BUILT(frmvendedor, PickList) \
    BUILT(FRMPRODUCTOS, PickList) \
    BUILT(frm_busqueda, PurchaseSearchWindow) \
    BUILT(internet9, RoomReportWindow) \
    BUILT(internet9a, RoomReportWindow) \
    BUILT(CAJA_ALMACEN, CajaAlmacenWindow) \
    BUILT(frm_INSUMO, DocumentWindow) \
    BUILT(frm_PINTURA, DocumentWindow) \
    BUILT(frm_PRODUC, DocumentWindow) \
    BUILT(frm_acciones, MasterDetailEditor) \
    BUILT(frm_caja, CashWorkbookWindow) \
    BUILT(frm_sumas, DailyIncomeWindow) \
    BUILT(frm_edicion_caja, ServiceIncomeWindow) \
    BUILT(frm_sumas1, DailyExpenseWindow) \
    BUILT(frm_listaprec, HotelCatalogueWindow) \
    BUILT(frm_edicion_caja1, ExpenseEntryWindow) \
    BUILT(frmgastos3, CashFlowWindow) \
    BUILT(frm_mov, SalesMovementsWindow) \
    BUILT(FRMKARDEX2, SalesStatisticsWindow) \
    BUILT(frm_pagarletra, BillsScheduleWindow) \
    BUILT(frm_repdetventas1, RegisterWindow) \
    BUILT(frm_repgerencia2, StockCardWindow) \
    BUILT(frm_repgerencia1, StockCardWindow) \
    BUILT(frmcontrolORD, RegisterWindow) \
    BUILT(mensaj3, ImportWindow) \
    BUILT(frmalma3, ProductCard) \
    BUILT(frmalma4, ProductCard) \
    BUILT(frmalma3a, ProductCard) \
    BUILT(frmalma3b, ProductCard) \
    BUILT(frm_alma3a, CategoryEditorWindow) \
    BUILT(frm_kardex2a, ProductPickerForm) \
    BUILT(reportes1, HistoryEditWindow) \
    BUILT(CRISTAL, ReportPreviewWindow) \
    BUILT(mensaj4, ImportWindow) \
    BUILT(frm_precios_mer, MarketPricesWindow) \
    BUILT(FRMFACTUR1D, PurchaseWindow) \
    BUILT(frmcompras2, EarlierWindow) \
    BUILT(frmcompras, EarlierWindow) \
    BUILT(FRMFACTURa, EarlierWindow) \
    BUILT(frm_tintas, MasterDetailEditor) \
    BUILT(frmlistado2b, StockListing) \
    BUILT(frmlistado3, CatalogueListingWindow) \
    BUILT(frmlistado2a, CatalogueListingWindow) \
// clang-format on

namespace Win {
#define MOSTRADOR_WINDOW_BUILT(n, cls) inline constexpr WindowName n{#n, #cls, false};
#define MOSTRADOR_WINDOW_PLANNED(n) inline constexpr WindowName n{#n, "", true};
MOSTRADOR_WINDOWS(MOSTRADOR_WINDOW_BUILT, MOSTRADOR_WINDOW_PLANNED)
#undef MOSTRADOR_WINDOW_BUILT
#undef MOSTRADOR_WINDOW_PLANNED

// Every name above, in the order of the list.
const std::vector<WindowName>& all();
}  // namespace Win

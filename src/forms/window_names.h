#pragma once
// Every window the program names, once. Code refers to a window only through these
// constants, so a misspelt name does not compile, and a test checks that each name
// is either registered (BUILT) or on the list of windows still to build (PLANNED)
// (tests/shell/test_window_names.cpp).
// When a window is built, move its line from PLANNED to BUILT.
#include <QString>
#include <cstring>
#include <vector>

class WindowName {
public:
    consteval WindowName(const char* name, bool planned) : name_(name), planned_(planned) {}
    const char* name() const { return name_; }
    QString str() const { return QString::fromLatin1(name_); }
    // Not built yet: menus and buttons that open it are disabled.
    bool planned() const { return planned_; }
    friend bool operator==(const WindowName& a, const WindowName& b) { return std::strcmp(a.name_, b.name_) == 0; }

private:
    const char* name_;
    bool planned_;
};

// clang-format off
#define MOSTRADOR_WINDOWS(BUILT, PLANNED) \
    BUILT(frmpass) \
    BUILT(frmpassw) \
    BUILT(frmmenu1) \
    BUILT(frmayud) \
    BUILT(ayuda) \
    BUILT(frm_usuarios3) \
    BUILT(frm_usuarios) \
    BUILT(frm_usuarios2) \
    BUILT(frm_iniciales) \
    BUILT(frmprincip1) \
    BUILT(frmprincip1ayuda) \
    BUILT(frmprincip2) \
    BUILT(frmprincip3) \
    BUILT(frmprincip4) \
    BUILT(frm_param) \
    BUILT(frm_excel) \
    BUILT(frm_almacen) \
    BUILT(frm_almacen1) \
    BUILT(frm_cartucho) \
    BUILT(frm_cartucho1) \
    BUILT(frm_cartucho2) \
    BUILT(frm_manten_almac) \
    BUILT(frm_alma3F) \
    BUILT(MATRIZ) \
    BUILT(MATRIZ2b) \
    BUILT(Form1) \
    BUILT(frmconfig) \
    BUILT(frmeventos) \
    BUILT(frm_alarma) \
    BUILT(frm_comprom) \
    BUILT(frmaviso) \
    BUILT(frm_comprom1) \
    BUILT(frm_comprom2) \
    BUILT(FRMFACTUR1) \
    BUILT(frm_GR_ALMACEN) \
    BUILT(frm_alma3b) \
    BUILT(frm_busq_gr) \
    BUILT(frm_busq_guia) \
    BUILT(frm_busq_orden) \
    BUILT(frm_busq_venta) \
    BUILT(frm_busq_venta1) \
    BUILT(frm_busq_venta2) \
    BUILT(frm_busq_venta3) \
    BUILT(frm_clientes) \
    BUILT(frm_clientesEditar) \
    BUILT(frm_contactos) \
    BUILT(frm_credito) \
    BUILT(frm_kardex1) \
    BUILT(frm_kardex1b) \
    BUILT(frm_kardex2) \
    BUILT(frm_kardex3) \
    BUILT(frm_kardex3a) \
    BUILT(frm_kardex3b) \
    BUILT(frm_kardex3c) \
    BUILT(frm_kardex4) \
    BUILT(frm_kardex4a) \
    BUILT(frm_mov2) \
    BUILT(frm_mov3) \
    BUILT(frm_mov3anglo2) \
    BUILT(frm_mov4) \
    BUILT(frm_mov4a) \
    BUILT(frm_mov5) \
    BUILT(frm_proveedores) \
    BUILT(frm_repventas1) \
    BUILT(frm_servicios) \
    BUILT(frm_servicios1) \
    BUILT(frm_servicios2) \
    BUILT(frm_servicios3) \
    BUILT(frm_traslado) \
    BUILT(frmcaja) \
    BUILT(frmclientes_e) \
    BUILT(frmcontrol) \
    BUILT(frmcontrol1) \
    BUILT(frmcontrol2) \
    BUILT(frmcontrol2a) \
    BUILT(frmcontrol2gr) \
    BUILT(frmcontrol3) \
    BUILT(frmcontrol_compra) \
    BUILT(frmcuentas) \
    BUILT(frmgastos) \
    BUILT(frmgastos2) \
    BUILT(frmlistado) \
    BUILT(frmlistado1) \
    BUILT(frmlistado2) \
    BUILT(frmproveedores1) \
    BUILT(frmclientes) \
    BUILT(frmclientes1) \
    BUILT(frmclientes2) \
    BUILT(frmproveed) \
    BUILT(frmvendedor) \
    BUILT(FRMPRODUCTOS) \
    BUILT(frm_busqueda) \
    BUILT(internet9) \
    BUILT(internet9a) \
    BUILT(CAJA_ALMACEN) \
    BUILT(frm_INSUMO) \
    BUILT(frm_PINTURA) \
    BUILT(frm_PRODUC) \
    BUILT(frm_acciones) \
    BUILT(frm_caja) \
    BUILT(frm_sumas) \
    BUILT(frm_edicion_caja) \
    BUILT(frm_sumas1) \
    BUILT(frm_listaprec) \
    BUILT(frm_edicion_caja1) \
    BUILT(frmgastos3) \
    BUILT(frm_mov) \
    BUILT(FRMKARDEX2) \
    BUILT(frm_pagarletra) \
    BUILT(frm_repdetventas1) \
    BUILT(frm_repgerencia2) \
    BUILT(frm_repgerencia1) \
    BUILT(frmcontrolORD) \
    BUILT(mensaj3) \
    BUILT(frmalma3) \
    BUILT(frmalma4) \
    BUILT(frmalma3a) \
    BUILT(frmalma3b) \
    BUILT(frm_alma3a) \
    BUILT(frm_kardex2a) \
    BUILT(reportes1) \
    BUILT(CRISTAL) \
    BUILT(mensaj4) \
    BUILT(frm_precios_mer) \
    BUILT(FRMFACTUR1D) \
    BUILT(frmcompras2) \
    BUILT(frmcompras) \
    BUILT(FRMFACTURa) \
    BUILT(frm_tintas) \
    BUILT(frmlistado2b) \
    BUILT(frmlistado3) \
    BUILT(frmlistado2a) \
// clang-format on

namespace Win {
#define MOSTRADOR_WINDOW_BUILT(n) inline constexpr WindowName n{#n, false};
#define MOSTRADOR_WINDOW_PLANNED(n) inline constexpr WindowName n{#n, true};
MOSTRADOR_WINDOWS(MOSTRADOR_WINDOW_BUILT, MOSTRADOR_WINDOW_PLANNED)
#undef MOSTRADOR_WINDOW_BUILT
#undef MOSTRADOR_WINDOW_PLANNED

// Every name above, in the order of the list.
const std::vector<WindowName>& all();
}  // namespace Win

#include "shell/business_menu_tables.h"

namespace BizMenu {

using namespace Qt::StringLiterals;

namespace {
const QString kListing = u"frmlistado2"_s;

Step handOver(QString ProcessState::*var, const char* value) { return setVar(var, QString::fromUtf8(value)); }

// The hidden "Consulta de productos" entries name no window: they open the
// product search with prices, as the "Consulta" button of the "Almacen" panel does.
Route productQuery()
{
    return go({busy(), handOver(&ProcessState::consulta_busqueda, "precios"), showWindow(u"frm_kardex2"_s)});
}

// The hidden "Nueva" entries of the sales menu name no window either: each opens
// the document window of its kind, and the Boleta, note and guide entries then
// fix the document as the menu says (type choice hidden, label of the kind).
Steps fixedDocument(const QString& window)
{
    return {hideIn(window, u"Option1"_s), hideIn(window, u"Option2"_s), hideIn(window, u"Combo1"_s)};
}
}  // namespace

Route flow(Steps (*f)())
{
    return [f](const BusinessMenu&) { return f(); };
}

Steps stockListing()
{
    if (installationKind() > 0) return {busy(), handOver(&ProcessState::listado_desde_venta, ""), showWindow(kListing)};
    if (g.modo_inventario == 2) return {openPanel(u"Frame5"_s, u"SSCommand42"_s)};
    return {handOver(&ProcessState::listado_desde_venta, ""), showWindow(kListing)};
}

Steps salesWindow()
{
    if (g.variante_ventas == 4) return {showWindow(u"frm_busq_venta2"_s)};
    if (g.variante_ventas == 5) return {showWindow(u"frm_busq_venta3"_s)};
    if (g.alerta_stock_minimo == 1) return {handOver(&ProcessState::listado_desde_venta, "BUS"), loadWindow(kListing)};
    return {showWindow(u"frm_busq_venta"_s)};
}

Steps newPurchase(bool withHourglass)
{
    const QString purchase = u"FRMFACTUR1"_s;
    const QString picker = u"frm_kardex2"_s;
    Steps s;
    if (withHourglass) s << busy();
    s << showWindow(purchase);
    if (installationKind() > 1) {
        s << hideIn(purchase, u"Label46"_s) << captionIn(purchase, u"Text38"_s, u"agregar"_s)
          << handOver(&ProcessState::destino_busqueda, "compra")
          << handOver(&ProcessState::consulta_busqueda, "precios") << showWindow(picker) << hideIn(picker, u"Frame1"_s)
          << hideIn(picker, u"Command11"_s) << pressIn(picker, u"cmdbuscar"_s) << focusIn(picker, u"MSFlexGrid3"_s);
    }
    return s;
}

Steps salesRegister()
{
    Steps s{handOver(&ProcessState::tipo_movimiento, "ventas")};
    if (g.modo_inventario == 1)
        s << showWindow(u"frmcontrol2a"_s);
    else if (installationKind() != 2)
        s << showWindow(u"frmcontrol2"_s);
    else
        s << showWindow(u"frmcontrol"_s);
    return s;
}

Steps salesRegisterListed()
{
    const QString reg = u"frm_repventas1"_s;
    Steps s{handOver(&ProcessState::tipo_movimiento, "ventas")};
    if (g.modo_inventario == 1) {
        s << showWindow(u"frmcontrol2a"_s);
    } else if (installationKind() != 2) {
        s << showWindow(reg) << selectIn(reg, u"Option1"_s);
        for (const char* o : {"Option1", "Option2", "Option3", "Option4"}) s << hideIn(reg, QString::fromLatin1(o));
        s << pressIn(reg, u"Command23"_s);
    } else {
        s << showWindow(u"frmcontrol"_s);
    }
    return s;
}

Steps categoryEditor(bool categoriesOnly)
{
    const QString w = u"frm_kardex1"_s;
    Steps s{showWindow(w), normalState(w), placeBelowFrame(w, u"Command1(3)"_s, u"Frame2"_s)};
    for (const char* c : {"Frame1", "MSFlexGrid3", "Frame4", "opc"}) s << hideIn(w, QString::fromLatin1(c));
    if (categoriesOnly) s << hideIn(w, u"Frame3"_s);
    return s;
}

QVector<Control> setupButtons(const QString& util)
{
    const auto tabla = &ProcessState::tabla_edicion;
    return {
        button(u"SSCommand15"_s, u"Servicios"_s, util)
            .hidden()
            .does(go({busy(), setVar(tabla, u"servicio"_s), showWindow(u"frm_usuarios"_s)})),
        button(u"SSCommand17"_s, u"Local  Predeterminado"_s, util)
            .hidden()
            .does(go({setVar(tabla, u"local"_s), showWindow(u"frm_usuarios"_s)})),
        button(u"SSCommand18"_s, u"Flujo de Caja"_s, util).hidden().does(opensBusy(u"frmcaja"_s)),
        button(u"SSCommand24"_s, u"Usos"_s, util)
            .hidden()
            .does(go({setVar(&ProcessState::modo_edicion, u"4"_s), showWindow(u"frm_alma3b"_s),
                      disableIn(u"frm_alma3b"_s, u"Command2"_s)})),
        button(u"SSCommand25"_s, u"Locales"_s, util)
            .hidden()
            .does(go({setVar(&ProcessState::modo_edicion, u"3"_s), showWindow(u"frm_alma3b"_s),
                      disableIn(u"frm_alma3b"_s, u"Command2"_s)})),
    };
}

QVector<Control> storeExtras(const QString& store)
{
    return {
        label(u"Label8"_s, u"Para consultar el stock de los productos"_s, store),
        label(u"Label7(0)"_s, u"Para agregar, modificar o borrar productos del Listado "_s, store),
        button(u"SSCommand13"_s, u"Consulta"_s, store).hidden().does(productQuery()),
        button(u"SSCommand14"_s, u"Proveedores"_s, store)
            .hidden()
            .does(go({message(u"EL MODULO ESTA EN DESARROLLO"_s), showWindow(u"frmproveedores1"_s)})),
    };
}

QVector<Control> salesQueryPanels()
{
    const QString sales4 = u"Frame4"_s;
    const QString sales7 = u"Frame7"_s;
    return {
        panel(sales4, u"Consultas de ventas"_s),
        button(u"SSCommand31"_s, u"Proveedores"_s, sales4),
        button(u"SSCommand33"_s, u"Clientes"_s, sales4).does(opens(u"frm_clientes"_s)),
        button(u"SSCommand32"_s, u"Datos"_s, sales4).does(opens(u"frm_proveedores"_s)),

        panel(sales7, u"Consultas de ventas"_s),
        button(u"SSCommand19"_s, u"Estado facturas"_s, sales7).does(opensBusy(u"frmcontrol1"_s)),
        button(u"SSCommand20"_s, u"Otros Docum."_s, sales7).does(go({message(u"EL MODULO ESTA EN DESARROLLO"_s)})),
        button(u"SSCommand21"_s, u"Factur. detalladas"_s, sales7).does(opensBusy(u"frmcontrol"_s)),
        button(u"SSCommand22"_s, u"Estado clientes"_s, sales7).does(opensBusy(u"frmclientes_e"_s)),
    };
}

QVector<Control> pictureBoard()
{
    const QString util = u"Frame1"_s;
    const QString reps = u"Frame2"_s;
    const QString store = u"Frame3"_s;
    const QString stockBooks = u"Frame5"_s;
    const auto tabla = &ProcessState::tabla_edicion;

    QVector<Control> rows = {
        banner(u"Label6"_s, u"ORVANE"_s),
        label(u"Label7(1)"_s, u"Sistema de gestión comercial"_s, kHead),
        label(u"Label7(2)"_s, u"Ventas, compras y almacén"_s, kHead),
        label(u"Label7(3)"_s, u"Caja, cuentas y reportes"_s, kHead),
        label(u"Label7(4)"_s, QString(), kHead).hidden(),
        label(u"Label7(5)"_s, QString(), kHead).hidden(),

        mainButton(u"SSCommand1"_s, u"Listado"_s).does(flow(stockListing)),
        mainButton(u"SSCommand3"_s, u"Ventas"_s).notLevel3().does(flow(salesWindow)),
        mainButton(u"SSCommand8"_s, u"&Edicion de Produc."_s).does([](const BusinessMenu&) {
            if (installationKind() > 0) return Steps{pressOwn(u"SSCommand12"_s)};
            return Steps{openPanel(u"Frame3"_s, u"SSCommand12"_s)};
        }),
        mainButton(u"SSCommand9"_s, u"Compras"_s).level1().does([](const BusinessMenu&) { return newPurchase(true); }),
        mainButton(u"SSCommand7"_s, u"&Reportes"_s)
            .first([](const BusinessMenu&) {
                // The detail buttons follow the settings also for a user who is then refused.
                Steps s;
                if (g.modo_inventario == 0) s << hideOwn(u"SSCommand30"_s) << hideOwn(u"SSCommand38"_s);
                if (g.rubro_negocio == 2) s << showOwn(u"SSCommand30"_s) << showOwn(u"SSCommand38"_s);
                if (installationKind() > 0) s << hideOwn(u"SSCommand38"_s);
                return s;
            })
            .level1()
            .does(go({openPanel(reps, u"SSCommand29"_s)})),
        mainButton(u"SSCommand10"_s, u"Utilidades"_s).level1().does([util](const BusinessMenu&) {
            Steps s;
            if (installationKind() > 1) s << takePlace(u"SSCommand23"_s, u"SSCommand39"_s);
            s << openPanel(util, u"SSCommand16"_s);
            for (const char* b : {"SSCommand5", "SSCommand3", "SSCommand6", "SSCommand1"})
                s << disableOwn(QString::fromLatin1(b));
            return s;
        }),
        button(u"SSCommand4"_s, u"&Volver"_s, kBottom).does([](const BusinessMenu&) {
            Steps s;
            for (const char* f : {"Frame1", "Frame2", "Frame3", "Frame4", "Frame7", "Frame5"})
                s << hideOwn(QString::fromLatin1(f));
            for (const char* b : {"SSCommand8", "SSCommand3", "SSCommand6", "SSCommand5", "SSCommand1"})
                s << enableOwn(QString::fromLatin1(b));
            s << disableOwn(u"SSCommand4"_s);
            return s;
        }),
        button(u"SSCommand2"_s, u"&Salir"_s, kBottom).does(go({unloadMenu()})),
        picture(u"Image1"_s, kBottom).hidden().tip(u"Caja chica"_s).does(opens(u"frmgastos2"_s)),
        textBox(u"Text5"_s, u"Text5"_s, kBottom).hidden(),
        mainButton(u"SSCommand5"_s, u"C&onsulta de Prod"_s).hidden().does(productQuery()),
        mainButton(u"SSCommand6"_s, u"&Reportes"_s).hidden().does(opensBusy(u"frmcontrol"_s)),
        button(u"Command1"_s, u"Command1"_s, kWindow).hidden().does(opens(u"mensaj3"_s)),
        // "Command2" names no window and has no caption that hints at one: it does nothing.
        button(u"Command2"_s, u"Command2"_s, kWindow).hidden(),
        button(u"Command5"_s, u"flujo de caja"_s, kWindow).hidden().does(opens(u"frmcaja"_s)),
        button(u"Command6"_s, u"anglo"_s, kWindow).hidden(),

        panel(util, u"Utilidades"_s),
        button(u"SSCommand16"_s, u"Administracion"_s, util)
            .does(go({setVar(tabla, u"usuario"_s), busy(), showWindow(u"frm_usuarios"_s),
                      showIn(u"frm_usuarios"_s, u"Label1(0)"_s), showIn(u"frm_usuarios"_s, u"Label2(0)"_s)})),
        button(u"SSCommand23"_s, u"Caja chica"_s, util).does(opens(u"frmgastos"_s)),
        button(u"SSCommand35"_s, u"Clientes"_s, util).does(opens(u"frm_clientesEditar"_s)),
        button(u"SSCommand36"_s, u"Proveedores"_s, util)
            .does(go({setVar(tabla, u"proveedores"_s), busy(), showWindow(u"frm_usuarios3"_s)})),
        button(u"SSCommand37"_s, u"Empleados"_s, util)
            .does(go({setVar(tabla, u"vendedores"_s), busy(), showWindow(u"frm_usuarios3"_s)})),
        button(u"SSCommand39"_s, u"Pago de cuotas"_s, util).does(opens(u"frm_credito"_s)),
        button(u"SSCommand40"_s, u"Valor del Dolar"_s, util).does(opens(u"frmpassw"_s)),

        panel(reps, u"Reportes"_s),
        button(u"SSCommand27"_s, u"Docs de Compras"_s, reps).does(opensBusy(u"frmcontrol_compra"_s)),
        button(u"SSCommand28"_s, u"KARDEX"_s, reps).does(opens(u"frm_mov3anglo2"_s)),
        button(u"SSCommand29"_s, u"Docs de Ventas"_s, reps).does([](const BusinessMenu&) {
            return Steps{busy()} + salesRegister();
        }),
        button(u"SSCommand30"_s, u"Detalle de ventas"_s, reps)
            .does(go({setVar(&ProcessState::tipo_movimiento, u"ventas"_s), busy(), showWindow(u"frmcontrol3"_s)})),
        button(u"SSCommand26"_s, u"Existencias"_s, reps).does(opensBusy(u"frmlistado1"_s)),
        button(u"SSCommand38"_s, u"Detalle de compras"_s, reps).does(opensBusy(u"frm_mov2"_s)),
        button(u"SSCommand34"_s, u"Ingresos de Caja"_s, reps).hidden().does(opensBusy(u"frm_mov4a"_s)),

        panel(store, u"Almacen"_s),
        button(u"SSCommand11"_s, u"Mantenimiento de Almacen"_s, store)
            .level1()
            .does(go({busy(), showWindow(u"frm_kardex3"_s), hideOwn(store)})),
        button(u"SSCommand12"_s, u"Nuevos Productos"_s, store)
            .level1()
            .does(go({busy(), showWindow(u"frm_kardex1b"_s), hideOwn(store)})),

        panel(stockBooks, u"Listado"_s),
        button(u"SSCommand42"_s, u"STOCK1"_s, stockBooks)
            .does(go({setVar(&ProcessState::listado_stock, u"STOCK1"_s),
                      setVar(&ProcessState::listado_desde_venta, QString()), showWindow(kListing)})),
        button(u"SSCommand41"_s, u"STOCK2"_s, stockBooks)
            .does(go({setVar(&ProcessState::listado_stock, u"STOCK2"_s),
                      setVar(&ProcessState::listado_desde_venta, QString()), showWindow(kListing)})),

    };
    // Panel rows in panel order: the shared ones join their panels.
    QVector<Control> out;
    for (const Control& c : rows) {
        out << c;
        if (c.name == u"SSCommand40"_s) out += setupButtons(util);
        if (c.name == u"SSCommand12"_s) out += storeExtras(store);
    }
    return out + salesQueryPanels();
}

QVector<Control> classicMenuBar(int shown)
{
    const auto ventas = [] { return setVar(&ProcessState::tipo_movimiento, u"ventas"_s); };
    QVector<Control> bar = {
        menu(u"tablas"_s, u"Tablas"_s),
        entry(u"prod1"_s, u"Productos"_s, u"tablas"_s).does(opens(u"frm_kardex1"_s)),
        entry(u"almac1"_s, u"Almacen - stock"_s, u"tablas"_s).does(opens(u"frm_kardex3"_s)),
        entry(u"provee1"_s, u"Proveedores"_s, u"tablas"_s).does(opens(u"frm_proveedores"_s)),
        entry(u"client1"_s, u"Clientes"_s, u"tablas"_s),

        menu(u"movim"_s, u"Movimientos"_s),
        entry(u"vent1"_s, u"Ventas"_s, u"movim"_s).does(opens(u"frm_busq_venta"_s)),
        entry(u"comp1"_s, u"Compras"_s, u"movim"_s).does(opens(u"FRMFACTUR1"_s)),
        entry(u"serv1"_s, u"Servicios"_s, u"movim"_s).does(opens(u"frm_servicios"_s)),

        menu(u"consul"_s, u"consultas"_s),
        entry(u"exist"_s, u"Existencias valorizadas"_s, u"consul"_s).does(opens(u"frmlistado1"_s)),
        entry(u"prod2"_s, u"Productos"_s, u"consul"_s).does(opens(u"frm_kardex1"_s)),
        entry(u"movdeprod"_s, u"Mov de productos"_s, u"consul"_s).does(opens(u"frm_mov3"_s)),
        entry(u"almac5"_s, u"Almacen"_s, u"consul"_s).does(opens(u"frm_kardex3"_s)),
        entry(u"dat1"_s, u"Datos de Empresa"_s, u"consul"_s).does(opens(u"frm_contactos"_s)),
        // An outside program started from the shared data folder would run whatever
        // any PC put there: the entry stays out of reach and starts nothing.
        entry(u"cotiz1"_s, u"Cotizar Computador"_s, u"consul"_s).hidden(),
        entry(u"preciosmer"_s, u"Ver precios del Mercado"_s, u"consul"_s).does(opens(u"frm_kardex1"_s)),

        menu(u"repor"_s, u"Reportes"_s),
        entry(u"almac2"_s, u"Almacen"_s, u"repor"_s).does(opens(u"frmlistado"_s)),
        entry(u"comp3"_s, u"Compras"_s, u"repor"_s).does(opens(u"frm_mov2"_s)),
        entry(u"vent3"_s, u"Ventas"_s, u"repor"_s).does(go({ventas(), showWindow(u"frmcontrol"_s)})),

        menu(u"mente"_s, u"Mantenimiento"_s),
        entry(u"exist1"_s, u"Existencias"_s, u"mente"_s).does(opens(u"frmlistado1"_s)),
        entry(u"docvv1"_s, u"Doc ventas"_s, u"mente"_s).does(go({ventas(), showWindow(u"frmcontrol"_s)})),

        menu(u"opciones1"_s, u"Opciones"_s),
        entry(u"generarba"_s, u"Generar Backup"_s, u"opciones1"_s).does(go({manualCopy()})),
        entry(u"rec"_s, u"Recuperar Datos desde el Backup"_s, u"opciones1"_s).level1().does(go({restore()})),
        entry(u"desdeexcel"_s, u"Trasladar desde Excel"_s, u"opciones1"_s).does(opens(u"frm_traslado"_s)),
        entry(u"tras"_s, u"Trasladar BD"_s, u"opciones1"_s).does(opens(u"MATRIZ"_s)),
        entry(u"CAJ1"_s, u"CAJA DE ALMACEN"_s, u"opciones1"_s).does(opens(u"CAJA_ALMACEN"_s)),
        entry(u"valore"_s, u"Valores iniciales"_s, u"opciones1"_s).does(opens(u"frm_iniciales"_s)),

        menu(u"consul1"_s, u"Consultas"_s),
        submenu(u"deventas1"_s, u"De ventas"_s, u"consul1"_s),
        entry(u"deprecios1"_s, u"De precios"_s, u"deventas1"_s),
        entry(u"destock1"_s, u"De stock"_s, u"deventas1"_s),

        menu(u"ventas"_s, u"Ventas"_s),
        entry(u"consulta_p"_s, u"Consulta de productos"_s, u"ventas"_s).does(productQuery()),
        entry(u"kardex"_s, u"Kardex"_s, u"ventas"_s),
        submenu(u"facturas"_s, u"Facturas"_s, u"ventas"_s),
        entry(u"nueva_f"_s, u"Nueva"_s, u"facturas"_s)
            .does(go({busy(), setVar(&ProcessState::tipo_doc_menu, u"Factura"_s), showWindow(u"frm_busq_venta"_s)})),
        entry(u"consiltas_f"_s, u"Consultas"_s, u"facturas"_s).does(opensBusy(u"frmcontrol"_s)),
        entry(u"anulaciones_f"_s, u"Anulaciones"_s, u"facturas"_s)
            .does(go({busy(), showWindow(u"frmcontrol"_s), captionIn(u"frmcontrol"_s, u"Command7"_s, u"Anular"_s)})),
        entry(u"cancelaciones_f"_s, u"Cancelaciones"_s, u"facturas"_s).does(opensBusy(u"frmcuentas"_s)),
        entry(u"relacion_f"_s, u"Relacion"_s, u"facturas"_s).does(opensBusy(u"frmcontrol1"_s)),
        submenu(u"boletas"_s, u"Boletas"_s, u"ventas"_s),
        entry(u"nueva_b"_s, u"Nueva"_s, u"boletas"_s)
            .does(go(Steps{busy(), setVar(&ProcessState::tipo_doc_menu, u"Boleta"_s), showWindow(u"frm_busq_venta"_s)} +
                     fixedDocument(u"frm_busq_venta"_s))),
        entry(u"consultas_b"_s, u"Consultas"_s, u"boletas"_s).does(go({message(u"NO EXISTEN BOLETAS EMITIDAS"_s)})),
        entry(u"anulaciones_b"_s, u"Anulaciones"_s, u"boletas"_s),
        entry(u"relacion_b"_s, u"Relacion"_s, u"boletas"_s),
        submenu(u"notas_v"_s, u"Notas de venta"_s, u"ventas"_s),
        entry(u"nueva_n"_s, u"Nueva"_s, u"notas_v"_s)
            .does(go(Steps{busy(), showWindow(u"frm_busq_guia"_s)} + fixedDocument(u"frm_busq_guia"_s) +
                     Steps{captionIn(u"frm_busq_guia"_s, u"Label7"_s, u"NOTA"_s)})),
        entry(u"consultas_n"_s, u"Consultas"_s, u"notas_v"_s),
        entry(u"anulaciones_n"_s, u"Anulaciones"_s, u"notas_v"_s),
        entry(u"relacion_n"_s, u"Relacion"_s, u"notas_v"_s),
        submenu(u"gurias_r"_s, u"Guias de remision"_s, u"ventas"_s),
        entry(u"nueva_g"_s, u"Nueva"_s, u"gurias_r"_s)
            .does(go(Steps{busy(), showWindow(u"frm_GR_ALMACEN"_s)} + fixedDocument(u"frm_GR_ALMACEN"_s) +
                     Steps{captionIn(u"frm_GR_ALMACEN"_s, u"Label7"_s, u"G/REM"_s)})),
        entry(u"consultas_g"_s, u"Consultas"_s, u"gurias_r"_s),
        entry(u"anulaciones_g"_s, u"Anulaciones"_s, u"gurias_r"_s),
        entry(u"relacion_g"_s, u"Relacion"_s, u"gurias_r"_s),

        menu(u"st"_s, u"stock"_s),
        entry(u"entradas"_s, u"Entradas al almacen"_s, u"st"_s),
        entry(u"ordenes_c"_s, u"Ordenes de compra"_s, u"st"_s),
        entry(u"notas_c"_s, u"Nota de Crédito"_s, u"st"_s),
        entry(u"notas_d"_s, u"Notas de Débito"_s, u"st"_s),

        menu(u"finanzas"_s, u"Finanzas"_s),
        submenu(u"estado_cuentas"_s, u"Estado de Cuentas"_s, u"finanzas"_s),
        entry(u"por_cliente"_s, u"Por Cliente"_s, u"estado_cuentas"_s).does(opens(u"frmclientes_e"_s)),
        entry(u"por_doc"_s, u"Por Documento"_s, u"estado_cuentas"_s),
        entry(u"flujo_caja"_s, u"Flujo de Caja"_s, u"finanzas"_s).does(opens(u"frmcaja"_s)),

        menu(u"utilid"_s, u"Utilidades"_s),
        entry(u"codigospos"_s, u"Codigos Postales"_s, u"utilid"_s),
        entry(u"calendario"_s, u"Calendario"_s, u"utilid"_s),

        menu(u"salir"_s, u"Salir"_s),
        entry(u"acerca"_s, u"Acerca de"_s, u"salir"_s),
        entry(u"salirdel"_s, u"&Salir del Sistema"_s, u"salir"_s).does(go({unloadMenu()})),
    };
    int menus = 0;
    for (Control& c : bar)
        if (c.kind == Kind::Menu && ++menus > shown) c.visible = false;
    return bar;
}

}  // namespace BizMenu

#include "shell/frmprincip1.h"

#include "shell/business_menu_tables.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

namespace {
const auto kTipoDoc = &ProcessState::tipo_doc_menu;
const auto kTabla = &ProcessState::tabla_edicion;

Step ventas() { return setVar(&ProcessState::tipo_movimiento, u"ventas"_s); }

// A sales entry fixes the document type first, also for a user it then refuses.
Control salesEntry(const QString& name, const QString& caption, const QString& parent, const QString& type)
{
    return entry(name, caption, parent).first(go({setVar(kTipoDoc, type)})).notLevel3().does(flow(salesWindow));
}

// The sales register shown with its type options hidden, in one of its views.
Route registerView(Steps after)
{
    const QString reg = u"frm_repventas1"_s;
    return go(Steps{showWindow(reg)} + after);
}

Steps hideTypeOptions()
{
    Steps s;
    for (const char* o : {"Option1", "Option2", "Option3", "Option4"})
        s << hideIn(u"frm_repventas1"_s, QString::fromLatin1(o));
    return s;
}

QVector<Control> fullMenuBar()
{
    const QString reg = u"frm_repventas1"_s;
    const QString det = u"frm_repdetventas1"_s;
    const QString listing = u"frmlistado2"_s;
    return {
        menu(u"almac"_s, u"Almacen"_s),
        submenu(u"prodd"_s, u"Productos"_s, u"almac"_s),
        entry(u"listadodep"_s, u"Definir Tabla de Productos"_s, u"prodd"_s)
            .level1()
            .does(go({showWindow(u"frm_kardex1b"_s), hideOwn(u"Frame3"_s)})),
        entry(u"desdeexcel"_s, u"Importar desde Excel"_s, u"prodd"_s).does(opens(u"mensaj3"_s)),
        entry(u"consulprod"_s, u"Consulta de productos"_s, u"almac"_s).does([](const BusinessMenu&) {
            return Steps{setVar(&ProcessState::listado_desde_venta, QString())} + stockListing();
        }),
        submenu(u"repp"_s, u"Reportes"_s, u"almac"_s),
        entry(u"repdeprod"_s, u"Reporte de productos"_s, u"repp"_s)
            .does(go({loadWindow(listing), pressIn(listing, u"Command13"_s)})),
        entry(u"stockdebajo"_s, u"Stock debajo del minimo"_s, u"repp"_s)
            .does(go({showWindow(listing), pressIn(listing, u"minimo"_s)})),
        entry(u"kardexx"_s, u"Kardex"_s, u"almac"_s).does(opens(u"frm_mov3anglo2"_s)),
        entry(u"listadoalma"_s, u"Listado de Stock de almacenes"_s, u"almac"_s)
            .level1()
            .does(go(
                {busy(), showWindow(u"frm_kardex3"_s), hideIn(u"frm_kardex3"_s, u"Command9"_s), hideOwn(u"Frame3"_s)})),
        entry(u"trasladentrealm"_s, u"Traslado entre almacenes"_s, u"almac"_s)
            .level1()
            .does(go({showWindow(u"frm_kardex3"_s), hideOwn(u"Frame3"_s),
                      message(u"para trasladar, primero escoja un producto y luego clic en trasladar"_s)})),
        entry(u"actuainve"_s, u"Actualizacion de Inventario"_s, u"almac"_s).does([listing](const BusinessMenu&) {
            const Step clear = setVar(&ProcessState::listado_desde_venta, QString());
            if (installationKind() > 0) return Steps{busy(), clear, showWindow(listing)};
            if (g.modo_inventario != 2)
                return Steps{clear, showWindow(listing), pressIn(listing, u"Command2"_s),
                             hideIn(listing, u"Command13"_s)};
            return Steps{};
        }),
        entry(u"inventavalor"_s, u"Inventario valorizado"_s, u"almac"_s).does(opens(u"frmlistado1"_s)),

        menu(u"compraa"_s, u"Compras"_s),
        entry(u"regdecomp"_s, u"Registro de compras"_s, u"compraa"_s).level1().does([](const BusinessMenu&) {
            return newPurchase(false);
        }),
        submenu(u"repdecomp"_s, u"Reporte de compras"_s, u"compraa"_s),
        entry(u"delregiscomp"_s, u"del registro de compras"_s, u"repdecomp"_s).does(opens(u"frmcontrol_compra"_s)),
        entry(u"listadodecompdet"_s, u"Listado de compras detallado"_s, u"repdecomp"_s).does(opens(u"frm_mov2"_s)),
        entry(u"prov"_s, u"Proveedores"_s, u"compraa"_s)
            .does(go({setVar(kTabla, u"proveedores"_s), showWindow(u"frm_usuarios3"_s)})),

        menu(u"ventas"_s, u"Ventas"_s),
        salesEntry(u"facturas"_s, u"Facturas"_s, u"ventas"_s, u"Factura"_s),
        salesEntry(u"boletas"_s, u"Boletas"_s, u"ventas"_s, u"Boleta"_s),
        salesEntry(u"ticek"_s, u"Tickets"_s, u"ventas"_s, u"Ticket"_s),
        submenu(u"reportee"_s, u"Reportes"_s, u"ventas"_s),
        submenu(u"listaspreci"_s, u"Listas de Precios"_s, u"reportee"_s),
        entry(u"listaprecc"_s, u"Listado de precios"_s, u"listaspreci"_s)
            .does(go({showWindow(u"frm_listaprec"_s), pressIn(u"frm_listaprec"_s, u"Command18"_s)})),
        entry(u"listacatsubcat"_s, u"Lista de precios por categoria/subcategoria"_s, u"listaspreci"_s)
            .does(go({showWindow(u"frm_listaprec"_s), showIn(u"frm_listaprec"_s, u"Frame5"_s)})),
        entry(u"regventas"_s, u"Registro de ventas"_s, u"reportee"_s).does(flow(salesRegisterListed)),
        entry(u"ventasdeta"_s, u"Ventas detalladas"_s, u"reportee"_s)
            .does(go({ventas(), showWindow(u"frmcontrol3"_s)})),
        separator(u"aa3"_s, u"reportee"_s),
        entry(u"listafac"_s, u"Listado de Facturas emitidas"_s, u"reportee"_s)
            .does(registerView({hideIn(reg, u"Option1"_s), selectIn(reg, u"Option2"_s), pressIn(reg, u"Command23"_s)})),
        entry(u"lisbol"_s, u"Listado de Boletas emitidas"_s, u"reportee"_s)
            .does(registerView(hideTypeOptions() + Steps{selectIn(reg, u"Option5"_s), pressIn(reg, u"Command23"_s)})),
        entry(u"listic"_s, u"Listado de Tickets emitidos"_s, u"reportee"_s),
        separator(u"aa2"_s, u"ventas"_s),
        entry(u"notadepedido"_s, u"Nota de pedido"_s, u"ventas"_s).does(opens(u"frm_busq_guia"_s)),
        entry(u"listadonotasp"_s, u"Listado de notas de pedido"_s, u"ventas"_s).does(opens(u"frmcontrolORD"_s)),
        entry(u"gurias_r"_s, u"Guias de remision"_s, u"ventas"_s).hidden(),
        entry(u"clientee"_s, u"Clientes"_s, u"ventas"_s).hidden(),
        entry(u"letrass"_s, u"Letras"_s, u"ventas"_s)
            .does(go({showWindow(u"frm_pagarletra"_s), showIn(u"frm_pagarletra"_s, u"Frame5"_s)})),
        separator(u"aa1"_s, u"ventas"_s),
        salesEntry(u"proforma"_s, u"Proformas"_s, u"ventas"_s, u"Proforma"_s),

        menu(u"clientess"_s, u"Clientes"_s),
        entry(u"tablacli"_s, u"Tabla de clientes"_s, u"clientess"_s).does(opens(u"frm_clientesEditar"_s)),
        submenu(u"repcli"_s, u"Reporte de clientes"_s, u"clientess"_s),
        entry(u"listacli"_s, u"Lista de clientes"_s, u"repcli"_s)
            .does(go({showWindow(u"frm_clientesEditar"_s), pressIn(u"frm_clientesEditar"_s, u"Command2"_s)})),
        entry(u"repventacli"_s, u"Reporte de venta por cliente"_s, u"repcli"_s)
            .does(registerView(Steps{selectIn(reg, u"Option1"_s)} + hideTypeOptions() +
                               Steps{showIn(reg, u"Label5(3)"_s), showIn(reg, u"Tclien"_s)})),
        entry(u"repdetporcli"_s, u"Reporte detallado de venta por cliente"_s, u"repcli"_s)
            .does(go({ventas(), showWindow(det)})),
        entry(u"ctasporcob"_s, u"Cuentas por cobrar"_s, u"clientess"_s).does(opens(u"frm_credito"_s)),

        menu(u"cajaa"_s, u"Caja"_s),
        entry(u"movcaja"_s, u"Movimientos de caja"_s, u"cajaa"_s).does(opens(u"frmgastos"_s)),
        entry(u"flujocaja"_s, u"Flujo de caja"_s, u"cajaa"_s).does(opens(u"frmcaja"_s)),
        entry(u"totalcajames"_s, u"Totales de caja en el mes"_s, u"cajaa"_s)
            .does(go({showWindow(u"frm_repgerencia2"_s), pressIn(u"frm_repgerencia2"_s, u"el_mes"_s)})),

        menu(u"gerenciaa"_s, u"Gerencia"_s),
        entry(u"stocvalo"_s, u"Stock valorizado"_s, u"gerenciaa"_s).does(opens(u"frmlistado1"_s)),
        entry(u"ventnvendedor"_s, u"Ventas por vendedor"_s, u"gerenciaa"_s)
            .does(
                registerView(Steps{selectIn(reg, u"Option1"_s)} + hideTypeOptions() +
                             Steps{hideIn(reg, u"Command5"_s), showIn(reg, u"Label5(1)"_s), showIn(reg, u"Tvend"_s)})),
        entry(u"venporprod"_s, u"Ventas por producto"_s, u"gerenciaa"_s)
            .does(go({ventas(), showWindow(det), hideIn(det, u"Cmdprovee"_s), hideIn(det, u"Tclie"_s),
                      showIn(det, u"Text5"_s), showIn(det, u"Text7"_s), showIn(det, u"Command15"_s),
                      showIn(det, u"Command11"_s)})),
        entry(u"vendidosmes"_s, u"productos vendidos en el mes"_s, u"gerenciaa"_s).does(opens(u"frm_repgerencia2"_s)),

        menu(u"finanzas"_s, u"Finanzas"_s).hidden(),
        entry(u"cutosporcob"_s, u"Cuotas por cobrar"_s, u"finanzas"_s),
        submenu(u"estado_cuentas"_s, u"Estado de Cuentas"_s, u"finanzas"_s),
        entry(u"por_cliente"_s, u"Por Cliente"_s, u"estado_cuentas"_s).does(opens(u"frmclientes_e"_s)),
        entry(u"por_doc"_s, u"Por Documento"_s, u"estado_cuentas"_s),
        entry(u"flujo_caja"_s, u"Flujo de Caja"_s, u"finanzas"_s).does(opens(u"frmcaja"_s)),

        menu(u"tablass"_s, u"Tablas"_s),
        entry(u"catego"_s, u"Categorias"_s, u"tablass"_s).does(go(categoryEditor(true))),
        entry(u"subcatego"_s, u"Subcategorias"_s, u"tablass"_s).does(go(categoryEditor(false))),
        entry(u"empleados"_s, u"Empleados"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"vendedores"_s), busy(), showWindow(u"frm_usuarios3"_s)})),
        entry(u"marcaa"_s, u"Marcas"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"marcas"_s), showModal(u"frm_usuarios3"_s)})),
        entry(u"modeloo"_s, u"Modelos"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"modelos"_s), showModal(u"frm_usuarios3"_s)})),

        menu(u"opcc"_s, u"Opciones"_s),
        entry(u"valordolar"_s, u"Valor del dolar"_s, u"opcc"_s).does(opens(u"frmpassw"_s)),
        entry(u"definiusu"_s, u"Usuarios y Claves"_s, u"opcc"_s)
            .level1()
            .does(go({setVar(kTabla, u"usuario"_s), showWindow(u"frm_usuarios"_s),
                      showIn(u"frm_usuarios"_s, u"Label1(0)"_s), showIn(u"frm_usuarios"_s, u"Label2(0)"_s)})),
        entry(u"formatodeimp"_s, u"Formatos de impresion"_s, u"opcc"_s)
            .does(go({setVar(kTabla, u"todoimpresion"_s), showWindow(u"frm_usuarios3"_s)})),

        menu(u"salir"_s, u"Salir"_s),
        entry(u"acerca"_s, u"Acerca de"_s, u"salir"_s).hidden(),
        entry(u"ayuda"_s, u"Ayuda"_s, u"salir"_s)
            .hidden()
            .does(go({message(QStringLiteral(
                          "A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA")),
                      showWindow(u"frmprincip1ayuda"_s)})),
        entry(u"salirdel"_s, u"&Salir del Sistema"_s, u"salir"_s).does(go({unloadMenu()})),
    };
}
}  // namespace

Config frmprincip1Config()
{
    Config c;
    c.name = u"frmprincip1"_s;
    c.maximized = true;
    c.relabelsForBusiness = true;
    c.controls = fullMenuBar() + pictureBoard();

    // What this board does differently from the business main menu's.
    c.find(u"SSCommand3"_s)->before = go({setVar(kTipoDoc, u"Factura"_s)});
    *c.find(u"SSCommand8"_s) =
        c.find(u"SSCommand8"_s)->level1().does(go({busy(), showWindow(u"frm_kardex1b"_s), hideOwn(u"Frame3"_s)}));
    c.find(u"SSCommand9"_s)->route = [](const BusinessMenu&) { return newPurchase(false); };
    c.find(u"SSCommand7"_s)->before = [](const BusinessMenu&) {
        Steps s;
        if (g.modo_inventario == 0) s << hideOwn(u"SSCommand30"_s) << hideOwn(u"SSCommand38"_s);
        if (installationKind() > 0) s << hideOwn(u"SSCommand38"_s);
        return s;
    };
    c.find(u"SSCommand29"_s)->route = [](const BusinessMenu&) { return Steps{busy()} + salesRegisterListed(); };
    c.find(u"SSCommand23"_s)->visible = false;
    for (const char* gone : {"Frame4", "SSCommand31", "SSCommand32", "SSCommand33"})
        c.remove(QString::fromLatin1(gone));

    c.controls += {
        label(u"Label1"_s, u"accesos directos :"_s, kSide),
        label(u"versionLabel"_s, u"versión 1.0"_s, kHead),
        button(u"Command3"_s, QString(), kSide).tip(u"Tablero de habitaciones"_s).does(opens(u"frm_excel"_s)),
        button(u"Command4"_s, u"AGE"_s, kSide).does(opens(u"frm_comprom1"_s)),
        button(u"Command7"_s, QString(), kSide).tip(u"Agenda"_s).does(opens(u"frm_comprom"_s)),
        button(u"Command8"_s, u"Command8"_s, kSide).does(opens(u"frmmenu1"_s)),
    };
    return c;
}

frmprincip1::frmprincip1() : BusinessMenu(frmprincip1Config()) {}

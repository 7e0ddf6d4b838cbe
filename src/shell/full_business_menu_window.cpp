#include "shell/full_business_menu_window.h"

#include "shell/business_menu_tables.h"

using namespace BizMenu;
using namespace Qt::StringLiterals;

namespace {
const auto kTipoDoc = &ProcessState::tipo_doc_menu;
const auto kTabla = &ProcessState::tabla_edicion;

// A sales entry fixes the document type first, also for a user it then refuses.
Control salesEntry(const QString& name, const QString& caption, const QString& parent, const QString& type)
{
    return entry(name, caption, parent).first(go({setVar(kTipoDoc, type)})).notLevel3().does(flow(salesWindow));
}

// The sales register shown with its type options hidden, in one of its views.
Route registerView(Steps after)
{
    const WindowName reg = Win::frm_repventas1;
    return go(Steps{showWindow(reg)} + after);
}

Steps hideTypeOptions()
{
    Steps s;
    for (const char* o : {"Option1", "Option2", "Option3", "Option4"})
        s << hideIn(Win::frm_repventas1, QString::fromLatin1(o));
    return s;
}

QVector<Control> fullMenuBar()
{
    const WindowName reg = Win::frm_repventas1;
    const WindowName det = Win::frm_repdetventas1;
    const WindowName listing = Win::frmlistado2;
    return {
        menu(u"almac"_s, u"Almacen"_s),
        submenu(u"prodd"_s, u"Productos"_s, u"almac"_s),
        entry(u"listadodep"_s, u"Definir Tabla de Productos"_s, u"prodd"_s)
            .level1()
            .does(go({showWindow(Win::frm_kardex1b), hideOwn(u"Frame3"_s)})),
        entry(u"desdeexcel"_s, u"Importar desde Excel"_s, u"prodd"_s).does(opens(Win::mensaj3)),
        entry(u"consulprod"_s, u"Consulta de productos"_s, u"almac"_s).does([](const Form&) {
            return Steps{setVar(&ProcessState::listado_desde_venta, QString())} + stockListing();
        }),
        submenu(u"repp"_s, u"Reportes"_s, u"almac"_s),
        entry(u"repdeprod"_s, u"Reporte de productos"_s, u"repp"_s)
            .does(go({loadWindow(listing), pressIn(listing, u"Command13"_s)})),
        entry(u"stockdebajo"_s, u"Stock debajo del minimo"_s, u"repp"_s)
            .does(go({showWindow(listing), pressIn(listing, u"minimo"_s)})),
        entry(u"kardexx"_s, u"Kardex"_s, u"almac"_s).does(opens(Win::frm_mov3anglo2)),
        entry(u"listadoalma"_s, u"Listado de Stock de almacenes"_s, u"almac"_s)
            .level1()
            .does(go(
                {busy(), showWindow(Win::frm_kardex3), hideIn(Win::frm_kardex3, u"Command9"_s), hideOwn(u"Frame3"_s)})),
        entry(u"trasladentrealm"_s, u"Traslado entre almacenes"_s, u"almac"_s)
            .level1()
            .does(go({showWindow(Win::frm_kardex3), hideOwn(u"Frame3"_s),
                      message(u"para trasladar, primero escoja un producto y luego clic en trasladar"_s)})),
        entry(u"actuainve"_s, u"Actualizacion de Inventario"_s, u"almac"_s).does([listing](const Form&) {
            const Step clear = setVar(&ProcessState::listado_desde_venta, QString());
            if (installationKind() > 0) return Steps{busy(), clear, showWindow(listing)};
            if (g.modo_inventario != 2)
                return Steps{clear, showWindow(listing), pressIn(listing, u"Command2"_s),
                             hideIn(listing, u"Command13"_s)};
            return Steps{};
        }),
        entry(u"inventavalor"_s, u"Inventario valorizado"_s, u"almac"_s).does(opens(Win::frmlistado1)),

        menu(u"compraa"_s, u"Compras"_s),
        entry(u"regdecomp"_s, u"Registro de compras"_s, u"compraa"_s).level1().does([](const Form&) {
            return newPurchase(false);
        }),
        submenu(u"repdecomp"_s, u"Reporte de compras"_s, u"compraa"_s),
        entry(u"delregiscomp"_s, u"del registro de compras"_s, u"repdecomp"_s).does(opens(Win::frmcontrol_compra)),
        entry(u"listadodecompdet"_s, u"Listado de compras detallado"_s, u"repdecomp"_s).does(opens(Win::frm_mov2)),
        entry(u"prov"_s, u"Proveedores"_s, u"compraa"_s)
            .does(go({setVar(kTabla, u"proveedores"_s), showWindow(Win::frm_usuarios3)})),

        menu(u"ventas"_s, u"Ventas"_s),
        salesEntry(u"facturas"_s, u"Facturas"_s, u"ventas"_s, u"Factura"_s),
        salesEntry(u"boletas"_s, u"Boletas"_s, u"ventas"_s, u"Boleta"_s),
        salesEntry(u"ticek"_s, u"Tickets"_s, u"ventas"_s, u"Ticket"_s),
        submenu(u"reportee"_s, u"Reportes"_s, u"ventas"_s),
        submenu(u"listaspreci"_s, u"Listas de Precios"_s, u"reportee"_s),
        entry(u"listaprecc"_s, u"Listado de precios"_s, u"listaspreci"_s)
            .does(go({showWindow(Win::frm_listaprec), pressIn(Win::frm_listaprec, u"Command18"_s)})),
        entry(u"listacatsubcat"_s, u"Lista de precios por categoria/subcategoria"_s, u"listaspreci"_s)
            .does(go({showWindow(Win::frm_listaprec), showIn(Win::frm_listaprec, u"Frame5"_s)})),
        entry(u"regventas"_s, u"Registro de ventas"_s, u"reportee"_s).does(flow(salesRegisterListed)),
        entry(u"ventasdeta"_s, u"Ventas detalladas"_s, u"reportee"_s)
            .does(go({forSales(), showWindow(Win::frmcontrol3)})),
        separator(u"aa3"_s, u"reportee"_s),
        entry(u"listafac"_s, u"Listado de Facturas emitidas"_s, u"reportee"_s)
            .does(registerView({hideIn(reg, u"Option1"_s), selectIn(reg, u"Option2"_s), pressIn(reg, u"Command23"_s)})),
        entry(u"lisbol"_s, u"Listado de Boletas emitidas"_s, u"reportee"_s)
            .does(registerView(hideTypeOptions() + Steps{selectIn(reg, u"Option5"_s), pressIn(reg, u"Command23"_s)})),
        entry(u"listic"_s, u"Listado de Tickets emitidos"_s, u"reportee"_s),
        separator(u"aa2"_s, u"ventas"_s),
        entry(u"notadepedido"_s, u"Nota de pedido"_s, u"ventas"_s).does(opens(Win::frm_busq_guia)),
        entry(u"listadonotasp"_s, u"Listado de notas de pedido"_s, u"ventas"_s).does(opens(Win::frmcontrolORD)),
        entry(u"gurias_r"_s, u"Guias de remision"_s, u"ventas"_s).hidden(),
        entry(u"clientee"_s, u"Clientes"_s, u"ventas"_s).hidden(),
        entry(u"letrass"_s, u"Letras"_s, u"ventas"_s)
            .does(go({showWindow(Win::frm_pagarletra), showIn(Win::frm_pagarletra, u"Frame5"_s)})),
        separator(u"aa1"_s, u"ventas"_s),
        salesEntry(u"proforma"_s, u"Proformas"_s, u"ventas"_s, u"Proforma"_s),

        menu(u"clientess"_s, u"Clientes"_s),
        entry(u"tablacli"_s, u"Tabla de clientes"_s, u"clientess"_s).does(opens(Win::frm_clientesEditar)),
        submenu(u"repcli"_s, u"Reporte de clientes"_s, u"clientess"_s),
        entry(u"listacli"_s, u"Lista de clientes"_s, u"repcli"_s)
            .does(go({showWindow(Win::frm_clientesEditar), pressIn(Win::frm_clientesEditar, u"Command2"_s)})),
        entry(u"repventacli"_s, u"Reporte de venta por cliente"_s, u"repcli"_s)
            .does(registerView(Steps{selectIn(reg, u"Option1"_s)} + hideTypeOptions() +
                               Steps{showIn(reg, u"Label5(3)"_s), showIn(reg, u"Tclien"_s)})),
        entry(u"repdetporcli"_s, u"Reporte detallado de venta por cliente"_s, u"repcli"_s)
            .does(go({forSales(), showWindow(det)})),
        entry(u"ctasporcob"_s, u"Cuentas por cobrar"_s, u"clientess"_s).does(opens(Win::frm_credito)),

        menu(u"cajaa"_s, u"Caja"_s),
        entry(u"movcaja"_s, u"Movimientos de caja"_s, u"cajaa"_s).does(opens(Win::frmgastos)),
        entry(u"flujocaja"_s, u"Flujo de caja"_s, u"cajaa"_s).does(opens(Win::frmcaja)),
        entry(u"totalcajames"_s, u"Totales de caja en el mes"_s, u"cajaa"_s)
            .does(go({showWindow(Win::frm_repgerencia2), pressIn(Win::frm_repgerencia2, u"el_mes"_s)})),

        menu(u"gerenciaa"_s, u"Gerencia"_s),
        entry(u"stocvalo"_s, u"Stock valorizado"_s, u"gerenciaa"_s).does(opens(Win::frmlistado1)),
        entry(u"ventnvendedor"_s, u"Ventas por vendedor"_s, u"gerenciaa"_s)
            .does(
                registerView(Steps{selectIn(reg, u"Option1"_s)} + hideTypeOptions() +
                             Steps{hideIn(reg, u"Command5"_s), showIn(reg, u"Label5(1)"_s), showIn(reg, u"Tvend"_s)})),
        entry(u"venporprod"_s, u"Ventas por producto"_s, u"gerenciaa"_s)
            .does(go({forSales(), showWindow(det), hideIn(det, u"Cmdprovee"_s), hideIn(det, u"Tclie"_s),
                      showIn(det, u"Text5"_s), showIn(det, u"Text7"_s), showIn(det, u"Command15"_s),
                      showIn(det, u"Command11"_s)})),
        entry(u"vendidosmes"_s, u"productos vendidos en el mes"_s, u"gerenciaa"_s).does(opens(Win::frm_repgerencia2)),

        menu(u"finanzas"_s, u"Finanzas"_s).hidden(),
        entry(u"cutosporcob"_s, u"Cuotas por cobrar"_s, u"finanzas"_s),
        submenu(u"estado_cuentas"_s, u"Estado de Cuentas"_s, u"finanzas"_s),
        entry(u"por_cliente"_s, u"Por Cliente"_s, u"estado_cuentas"_s).does(opens(Win::frmclientes_e)),
        entry(u"por_doc"_s, u"Por Documento"_s, u"estado_cuentas"_s),
        entry(u"flujo_caja"_s, u"Flujo de Caja"_s, u"finanzas"_s).does(opens(Win::frmcaja)),

        menu(u"tablass"_s, u"Tablas"_s),
        entry(u"catego"_s, u"Categorias"_s, u"tablass"_s).does(go(categoryEditor(true))),
        entry(u"subcatego"_s, u"Subcategorias"_s, u"tablass"_s).does(go(categoryEditor(false))),
        entry(u"empleados"_s, u"Empleados"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"vendedores"_s), busy(), showWindow(Win::frm_usuarios3)})),
        entry(u"marcaa"_s, u"Marcas"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"marcas"_s), showModal(Win::frm_usuarios3)})),
        entry(u"modeloo"_s, u"Modelos"_s, u"tablass"_s)
            .does(go({setVar(kTabla, u"modelos"_s), showModal(Win::frm_usuarios3)})),

        menu(u"opcc"_s, u"Opciones"_s),
        entry(u"valordolar"_s, u"Valor del dolar"_s, u"opcc"_s).does(opens(Win::frmpassw)),
        entry(u"definiusu"_s, u"Usuarios y Claves"_s, u"opcc"_s)
            .level1()
            .does(go({setVar(kTabla, u"usuario"_s), showWindow(Win::frm_usuarios),
                      showIn(Win::frm_usuarios, u"Label1(0)"_s), showIn(Win::frm_usuarios, u"Label2(0)"_s)})),
        entry(u"formatodeimp"_s, u"Formatos de impresion"_s, u"opcc"_s)
            .does(go({setVar(kTabla, u"todoimpresion"_s), showWindow(Win::frm_usuarios3)})),

        menu(u"salir"_s, u"Salir"_s),
        entry(u"acerca"_s, u"Acerca de"_s, u"salir"_s).hidden(),
        entry(u"ayuda"_s, u"Ayuda"_s, u"salir"_s)
            .hidden()
            .does(go({message(QStringLiteral(
                          "A CONTINUACION ENTRE A CUALQUIER OPCION DEL MENU PARA OBTENER AYUDA SOBRE ESE TEMA")),
                      showWindow(Win::frmprincip1ayuda)})),
        entry(u"salirdel"_s, u"&Salir del Sistema"_s, u"salir"_s).does(go({unloadMenu()})),
    };
}

// The board of the business main menu, with what this menu does differently.
QVector<Control> fullBoard()
{
    QVector<Control> board = pictureBoard();
    auto change = [&board](const char* name, const std::function<void(Control&)>& how) {
        for (Control& c : board)
            if (c.name == QLatin1String(name)) how(c);
    };
    change("SSCommand3", [](Control& c) { c.before = go({setVar(kTipoDoc, u"Factura"_s)}); });
    change("SSCommand8", [](Control& c) {
        c = c.level1().does(go({busy(), showWindow(Win::frm_kardex1b), hideOwn(u"Frame3"_s)}));
    });
    change("SSCommand9", [](Control& c) { c.route = [](const Form&) { return newPurchase(false); }; });
    change("SSCommand7", [](Control& c) {
        c.before = [](const Form&) {
            Steps s;
            if (g.modo_inventario == 0) s << hideOwn(u"SSCommand30"_s) << hideOwn(u"SSCommand38"_s);
            if (installationKind() > 0) s << hideOwn(u"SSCommand38"_s);
            return s;
        };
    });
    change("SSCommand29",
           [](Control& c) { c.route = [](const Form&) { return Steps{busy()} + salesRegisterListed(); }; });
    change("SSCommand23", [](Control& c) { c.visible = false; });
    board.erase(std::remove_if(board.begin(), board.end(),
                               [](const Control& c) {
                                   return c.name == u"Frame4"_s || c.name == u"SSCommand31"_s ||
                                          c.name == u"SSCommand32"_s || c.name == u"SSCommand33"_s;
                               }),
                board.end());
    return board +
           QVector<Control>{
               label(u"Label1"_s, u"accesos directos :"_s, kSide),
               label(u"versionLabel"_s, u"versión 1.0"_s, kHead),
               button(u"Command3"_s, QString(), kSide).tip(u"Tablero de habitaciones"_s).does(opens(Win::frm_excel)),
               button(u"Command4"_s, u"AGE"_s, kSide).does(opens(Win::frm_comprom1)),
               button(u"Command7"_s, QString(), kSide).tip(u"Agenda"_s).does(opens(Win::frm_comprom)),
               button(u"Command8"_s, u"Command8"_s, kSide).does(opens(Win::frmmenu1)),
           };
}
}  // namespace

Config frmprincip1Config()
{
    return {
        .name = Win::frmprincip1,
        .maximized = true,
        .businessCaptions = businessCaptions(),
        .backButton = u"SSCommand4"_s,
        .controls = fullMenuBar() + fullBoard(),
    };
}

FullBusinessMenuWindow::FullBusinessMenuWindow() : BusinessMenu(frmprincip1Config()) {}

#pragma once
// Process-wide state: the variables every window reads and writes.
// Plain fields, no accessors: a writer assigns, a reader reads when it needs the value.
// The fields keep the names the system gives them (g.ruta_datos, g.nivel_usuario, ...).
#include <QString>
#include <QtGlobal>

struct ProcessState {
    // Settings read from param.txt at login (never written back).
    QString esquema_codigo;
    qint16 sin_control_stock = 0;
    qint16 modo_series = 0;
    qint16 modo_ingreso = 0;
    qint16 reporte_desde_hoy = 0;
    qint16 modo_caja = 0;
    qint16 prefijo_orden = 0;
    qint16 variante_ventas = 0;
    qint16 alerta_stock_minimo = 0;
    qint16 busqueda_producto = 0;
    qint16 busqueda_especial = 0;
    QString tipo_instalacion;  // one character: "0" hotel, other values business
    qint16 modo_inventario = 0;
    qint16 formato_grilla = 0;
    qint16 rubro_negocio = 0;
    qint16 ventas_solo_consulta = 0;

    // Values of the current run.
    QString ruta_datos;   // data folder, without a trailing separator
    QString ruta_hotel;   // folder of the room database
    QString ruta_agenda;  // full path of the agenda database
    QString nombre_usuario;
    qint16 nivel_usuario = 0;
    QString local_predefinido;
    QString cod_local_predefinido;
    float tipo_cambio = 0;
    qint16 margen_impresion = 0;
    qint16 margen_izquierdo = 0;
    qint16 traslado_automatico = 0;

    // Values one window hands to the next.
    QString archivo_ayuda;
    QString tipo_doc_menu;
    QString nro_doc_compra;
    QString form_origen_articulo;
    QString form_origen_cliente;
    QString apertura_enlazada;
    QString letra_cliente;
    qint16 letra_id_cliente = 0;
    float letra_importe = 0;
    qint16 letra_nro_doc = 0;
    qint16 nro_orden_produccion = 0;
    QString desde_listado;
    QString listado_stock;
    QString listado_desde_venta;
    QString cod_articulo_precio;
    QString tabla_edicion;
    QString modo_edicion;
    QString destino_busqueda;
    QString consulta_busqueda;
    QString tipo_movimiento;
    QString archivo_reporte;
    qint16 traslado_desde_kardex = 0;
    qint16 campo_fecha = 0;  // which date box (1 or 2) a date chooser fills

    // Room board values.
    QString modo_alquiler;     // "EMPEZAR" or "MODIFICAR"
    QString tiempo_ilimitado;  // "ILIMITADO" or empty
    qint16 maquina_actual = 0;
    QString ultima_accion_habitacion;  // "1a" started, "1b" ended
    QString dia_mes;
    QString dia_semana_num;
    QString dia_semana;

    // The installation folder the program was started in (the program's folder).
    QString carpeta_programa;
    // The welcome window routes by level only on its first activation of the run.
    bool bienvenida_activada = false;
    // The program's exit code: 1 when the start failed (no settings, a database that
    // cannot be opened, a wrong password), so whoever started it can tell.
    int codigo_salida = 0;
};

extern ProcessState g;

// Back to the start values; tests call it between cases.
void resetProcessState();

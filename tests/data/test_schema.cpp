// The first migration of every database: tables, views, column positions the
// windows read, the rows that come with a new database, and the write-through views.
#include "data/db.h"
#include "data/schemas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "earlier_cards.h"
#include "support/temp_data_folder.h"

#include <string>
#include <vector>

namespace {

struct SchemaCase {
    const char* database;
    const std::vector<const char*>* migrations;
    std::vector<const char*> tables;
    std::vector<const char*> views;
    const char* probeInsert;  // one row a user would add, to see it survive a reopen
};

const std::vector<const char*> kAgendaTables = {"horas_agenda", "formato_hora", "contactos"};

const std::vector<SchemaCase>& schemaCases()
{
    static const std::vector<SchemaCase> cases = {
        {"daz",
         &kSchemaDaz,
         {"acciones",
          "acciones_det",
          "acciones_grupos",
          "ajustes",
          "almacen",
          "almacenes",
          "articulos",
          "asiento_doc",
          "asiento_stock",
          "caja",
          "caja_almacen",
          "caja_chica",
          "caja_chica_ampliado",
          "caja_flujo",
          "caja_global",
          "caja_mensual",
          "cliacum_documento",
          "clientes",
          "clientes_grupos",
          "compuestos",
          "cond_pago",
          "contactos",
          "contactos_grupos",
          "credito",
          "cuentas_por_cobrar",
          "boleta",
          "datos_generales",
          "det_doc_compra",
          "det_doc_venta",
          "detbol",
          "doc_compra",
          "doc_gr",
          "doc_venta",
          "en_caja",
          "forma_pago",
          "grupos",
          "impres",
          "impres1",
          "impres2",
          "impres_param",
          "inventario_utiles",
          "inventario_utiles1",
          "kardex",
          "kardex1",
          "locales",
          "marcas",
          "medidas_compras",
          "medidas_ventas",
          "modelos",
          "movim_anglo",
          "MOVIMIENTOS",
          "numeros",
          "precios_mercado",
          "proveedores",
          "salida_almacen",
          "servicio",
          "servicio1",
          "subgrupos",
          "sumas",
          "sumas1",
          "tintas",
          "tintas_det",
          "tipos_gastos",
          "usos",
          "usuarios",
          "vendedores"},
         {"almacen1",
          "almacen_artic",
          "almacen_artic1",
          "almacen_artic2",
          "articulos1",
          "articulos2",
          "articulos3",
          "clientes1",
          "consul_artic",
          "consul_cliente",
          "consul_compras1",
          "consul_cuentas",
          "consul_det_artic",
          "consul_detcompra",
          "consul_detservicios",
          "consul_detventa",
          "consul_detventa1",
          "consul_kardex",
          "consul_precios_mer",
          "consul_ventas",
          "consul_ventas1",
          "consulta_de_precios",
          "consulta_para_compras",
          "consulta_para_ventas",
          "consulta_para_ventas2",
          "gastos_oficina",
          "gr_ventas",
          "medida_artic",
          "movim_anglo1",
          "movim_anglo2",
          "movimientos1",
          "movimientos2",
          "movimientos2a",
          "MOVIMIENTOS_grupos",
          "subgrupos1",
          "subgrupos2"},
         "INSERT INTO grupos (grupo) VALUES ('BEBIDAS')"},
        {"red1",
         &kSchemaRed1,
         {"admin", "almacen", "graba", "historico", "historico1", "historico2", "horas", "inactividad", "otros",
          "rutas_de_red", "tiempo_real", "VALORES_GENERALES", "tarifas_hora"},
         {"consulta1"},
         "INSERT INTO rutas_de_red (maquina, ruta, orden) VALUES ('101', 'SIMPLE', 1)"},
        {"agenda", &kSchemaAgenda, kAgendaTables, {}, "INSERT INTO contactos (nombre, tipo) VALUES ('Ana', 'P')"},
        {"agenda1",
         &kSchemaAgenda,
         kAgendaTables,
         {},
         "INSERT INTO horas_agenda (hora, fecha_num, posicion) VALUES (3, 20240301, 4)"},
        {"base1",
         &kSchemaBase1,
         {"partes", "articulo", "proveedores"},
         {"consulta1"},
         "INSERT INTO partes (id_partes, partes) VALUES (1, 'Tornillo')"},
        {"GRABA", &kSchemaGraba, {"archivos"}, {}, "INSERT INTO archivos (descripcion, orden) VALUES ('x', 1)"},
        {"menu", &kSchemaMenu, {"tabla1"}, {}, "INSERT INTO tabla1 VALUES ('Ventas', 'Facturas', 3)"},
    };
    return cases;
}

QStringList sortedNames(const std::vector<const char*>& names)
{
    QStringList out;
    for (const char* n : names) out << QString::fromUtf8(n);
    out.sort(Qt::CaseInsensitive);
    return out;
}

QStringList objectsOf(QSqlDatabase db, const QString& type)
{
    QSqlQuery q =
        Db::exec(db,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name NOT LIKE 'sqlite\\_%' "
                                "ESCAPE '\\'"),
                 {type});
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString quoted(const QString& name) { return u'"' + name + u'"'; }

// Total rows over every table: a second run of the migration would change it.
qlonglong rowsInAllTables(QSqlDatabase db)
{
    qlonglong total = 0;
    for (const QString& t : objectsOf(db, QStringLiteral("table")))
        total += Db::scalar(db, QStringLiteral("SELECT count(*) FROM ") + quoted(t)).toLongLong();
    return total;
}

std::string str(const QVariant& v) { return v.toString().toStdString(); }

class SchemaTest : public ::testing::TestWithParam<SchemaCase> {
protected:
    TempDataFolder folder_;
    QTemporaryDir& dir_ = folder_.dir;
    const Db::CreateMissing creating_;  // new databases, as the installation makes them
};

TEST_P(SchemaTest, CreatesEveryTableAndViewAndEveryViewRuns)
{
    const SchemaCase& c = GetParam();
    QSqlDatabase db = Db::get(QString::fromUtf8(c.database));

    EXPECT_EQ(Db::schemaVersion(db), int(c.migrations->size()));
    EXPECT_EQ(objectsOf(db, QStringLiteral("table")), sortedNames(c.tables));
    EXPECT_EQ(objectsOf(db, QStringLiteral("view")), sortedNames(c.views));
    for (const char* view : c.views) {
        SCOPED_TRACE(view);
        EXPECT_NO_THROW(Db::exec(
            db, QStringLiteral("SELECT * FROM ") + quoted(QString::fromUtf8(view)) + QStringLiteral(" LIMIT 0")));
    }
}

TEST_P(SchemaTest, ReopeningKeepsRowsAndDoesNotMigrateAgain)
{
    const SchemaCase& c = GetParam();
    const QString name = QString::fromUtf8(c.database);
    QSqlDatabase db = Db::get(name);
    Db::exec(db, QString::fromUtf8(c.probeInsert));
    const qlonglong rows = rowsInAllTables(db);
    db = QSqlDatabase();
    Db::close(name);

    db = Db::get(name);
    EXPECT_EQ(Db::schemaVersion(db), int(c.migrations->size()));
    EXPECT_EQ(rowsInAllTables(db), rows);
}

INSTANTIATE_TEST_SUITE_P(Databases, SchemaTest, ::testing::ValuesIn(schemaCases()),
                         [](const ::testing::TestParamInfo<SchemaCase>& caseInfo) {
                             return std::string(caseInfo.param.database);
                         });

// A run of column names from position `first` on.
struct ColumnRun {
    const char* database;
    const char* object;
    int first;
    std::vector<const char*> names;
};

const std::vector<ColumnRun> kColumnRuns = {
    // Whole layouts read by position.
    {"red1", "tiempo_real", 0, {"maquina",  "hora inicial", "hora final", "duracion",  "faltan",     "modo",
                                "tarifa_1", "tarifa_15",    "tarifa_30",  "tarifa_45", "tarifa_60",  "tarifa_120",
                                "cliente",  "total",        "dia",        "indice1",   "comentario", "admin",
                                "egreso",   "monto_egreso", "flag1",      "flag2",     "pagar",      "hoy",
                                "ticket",   "SN",           "ficha",      "extra27",   "ficha2",     "extra29",
                                "extra30",  "horas",        "dias",       "extra33",   "dni"}},
    {"daz",
     "almacen1",
     0,
     {"id_articulo",
      "articulo",
      "stock_actual",
      "medida",
      "stock_actual_unid",
      "stock_min",
      "uso",
      "grupo",
      "local",
      "cod_local",
      "subgrupo",
      "cod_u",
      "ubicacion",
      "stk2",
      "stk3",
      "stk4",
      "PV",
      "PC",
      "marca",
      "modelo",
      "stock_actual1",
      "stock_verif",
      "stock_actual_unid1",
      "fecha_compra",
      "PV_unidad"}},
    {"red1",
     "historico",
     0,
     {"cliente", "fecha_tex", "maquina", "hora inicial", "hora final", "duracion", "costo", "fecha", "comentario",
      "admin", "egreso", "monto_egreso", "tipo", "jornada", "fecha_num", "id_histo", "tipohabit", "ticket"}},
    {"red1",
     "historico2",
     0,
     {"cliente", "fecha_tex", "maquina", "hora inicial", "hora final", "duracion", "costo", "fecha", "comentario",
      "admin", "egreso", "monto_egreso", "tipo", "jornada", "fecha_num", "id_histo", "tipohabit", "ticket"}},
    {"red1", "consulta1", 0, {"hora", "precio", "15", "30", "45", "60", "120"}},
    {"base1",
     "consulta1",
     0,
     {"fecha", "nombre", "precio", "observ", "direccion", "telefono", "partes", "id_partes", "id_proveedor"}},
    {"daz",
     "clientes",
     0,
     {"id_cliente", "nombre", "CLIRUC", "CLIDIRE", "clidifa", "CLIDIR3", "CLIFONO", "CLIFON2", "CLIFON3", "CLIFAX",
      "CLIMAIL", "POSCODI", "CLIREPR", "CLIDNI", "CLICRED", "CLIACUM", "CLISALDO", "VENCODI"}},
    // Spot checks of the positions windows read.
    {"daz", "articulos", 0, {"id_articulo", "grupo", "subgrupo", "articulo"}},
    {"daz", "articulos", 9, {"descripcion", "observacion", "descuento"}},
    {"daz", "articulos", 19, {"orden"}},
    {"daz", "caja", 0, {"codig", "tipo", "fecha", "descripcion", "ingreso", "para_oficina", "para_usuario", "egreso"}},
    {"daz", "caja", 13, {"c/v"}},
    {"daz", "caja_almacen", 0, {"fecha", "ingreso", "egreso", "total"}},
    {"daz", "caja_chica", 5, {"cantidad", "comentario", "para_oficina", "para_usuario"}},
    {"daz", "caja_global", 3, {"ingreso", "para_oficina", "para_usuario", "egreso"}},
    {"daz", "acciones", 6, {"tipo"}},
    {"daz", "contactos", 8, {"tipo"}},
    {"daz", "proveedores", 0, {"id_proveedor", "nombre"}},
    {"daz", "proveedores", 8, {"tipo"}},
    {"daz", "subgrupos", 0, {"subgrupo", "grupo", "moneda_compra", "moneda_venta"}},
    {"daz", "subgrupos", 7, {"id_subgrupo", "con_formula", "formula"}},
    {"daz", "gastos_oficina", 3, {"monto"}},
    {"daz", "clientes1", 7, {"tipo"}},
    {"daz", "almacen_artic", 0, {"id_articulo", "grupo", "subgrupo", "articulo"}},
    {"daz", "almacen_artic", 7, {"stock_actual", "stock_actual_unid", "observacion"}},
    {"daz", "almacen_artic", 12, {"marca"}},
    {"daz", "almacen_artic1", 11, {"articulos.DESCRIPCION"}},
    {"daz", "almacen_artic1", 16, {"medida", "cantidad"}},
    {"daz", "almacen_artic2", 2, {"id_articulo", "articulo", "stock_actual", "stock_min", "PC"}},
    {"daz", "almacen_artic2", 9, {"moneda_compra", "PV"}},
    {"daz", "almacen_artic2", 22, {"articulos.descripcion", "medidas_ventas.descripcion"}},
    {"daz", "articulos2", 10, {"moneda_compra", "moneda_venta", "cod_local", "cod_u", "articulos.descripcion"}},
    {"daz", "consulta_para_ventas", 0, {"id_articulo", "grupo", "subgrupo", "articulo", "stock_actual"}},
    {"daz", "consulta_para_ventas", 7, {"cod_local", "cod_u"}},
    {"daz", "consulta_para_ventas", 10, {"medida", "stock_min", "PV", "PV_unidad", "marca", "moneda_venta"}},
    {"daz", "consulta_para_ventas", 17, {"PC", "moneda_compra", "stock_actual_unid"}},
    {"daz", "consulta_para_ventas", 22, {"mostrar", "descripcion", "igv", "PV1", "PV2"}},
    {"daz", "consulta_para_ventas2", 4, {"STK2"}},
    {"daz", "consulta_de_precios", 17, {"PC", "moneda_compra", "stock_actual_unid"}},
    {"daz", "consul_compras1", 1, {"nro_doc", "subtotal", "igv", "total", "tipo_doc"}},
    {"daz", "consul_compras1", 9, {"estado", "STK", "nro_compra"}},
    {"daz", "consul_ventas", 1, {"nro_doc", "total", "moneda", "tipo_doc", "fecha_tex", "clientes.nombre"}},
    {"daz", "consul_ventas1", 1, {"nro_doc", "subtotal", "igv", "total", "moneda", "tipo_doc"}},
    {"daz", "consul_ventas1", 16, {"CLIRUC"}},
    {"daz", "consul_ventas1", 22, {"fecha", "clientes.nombre"}},
    {"daz", "consul_detservicios", 1, {"nro_doc"}},
    {"daz", "consul_detservicios", 4, {"tipo_doc"}},
    {"daz", "consul_detservicios", 18, {"id_detc", "detc"}},
    {"daz", "consul_detventa", 1, {"nro_doc"}},
    {"daz", "consul_detventa", 4, {"tipo_doc"}},
    {"daz", "consul_precios_mer", 7, {"id_precio"}},
    {"daz", "gr_ventas", 0, {"tipo", "nro_doc"}},
    {"daz", "gr_ventas", 6, {"tipo_doc"}},
    {"daz",
     "movim_anglo1",
     1,
     {"id_mov", "tipo", "id_artic", "articulo", "cantC", "punitC", "impC", "cantV", "punitV", "impV", "CANTS", "punitS",
      "impS"}},
    {"daz", "movim_anglo2", 5, {"CANTi", "cantC"}},
    {"daz", "movim_anglo2", 12, {"CANTS"}},
    {"daz", "movimientos1", 1, {"fecha", "locales.local", "uso_o", "locales_1.local", "uso_d"}},
    {"daz", "movimientos1", 10, {"cantidad_unid"}},
    {"daz", "movimientos2", 1, {"fecha"}},
    {"daz", "movimientos2", 5, {"cliente"}},
    {"daz", "movimientos2", 8, {"obs"}},
    {"daz", "MOVIMIENTOS_grupos", 3, {"local_o"}},
    {"daz", "MOVIMIENTOS_grupos", 5, {"local_d"}},
    {"daz", "MOVIMIENTOS_grupos", 12, {"comentario", "cantidad_unid", "medida"}},
    {"daz", "MOVIMIENTOS_grupos", 17, {"importe"}},
    {"daz", "MOVIMIENTOS_grupos", 24, {"ganancia"}},
    {"daz", "impres2", 1, {"1", "2"}},
    {"red1", "horas", 0, {"maquina", "h00"}},
    {"red1", "horas", 24, {"h23", "fecha_tex", "fecha_num", "fecha"}},
    {"agenda", "horas_agenda", 0, {"hora", "año"}},
    {"agenda", "horas_agenda", 6, {"descripcion"}},
    {"agenda", "horas_agenda", 10, {"alarma", "hora1", "minut1", "hora2", "minut2"}},
    {"agenda", "horas_agenda", 16, {"posicion"}},
    {"agenda", "horas_agenda", 27, {"sonido", "dias_antic", "id_agenda"}},
};

class SchemaFolderTest : public ::testing::Test {
protected:
    TempDataFolder folder_;
    QTemporaryDir& dir_ = folder_.dir;
    const Db::CreateMissing creating_;
};

TEST_F(SchemaFolderTest, ColumnsStandWhereTheWindowsReadThem)
{
    for (const ColumnRun& run : kColumnRuns) {
        SCOPED_TRACE(std::string(run.database) + "." + run.object);
        QSqlDatabase db = Db::get(QString::fromUtf8(run.database));
        QStringList columns;
        QSqlQuery q = Db::exec(db, QStringLiteral("PRAGMA table_info(") + quoted(QString::fromUtf8(run.object)) + u')');
        while (q.next()) columns << q.value(1).toString();
        ASSERT_GE(columns.size(), run.first + int(run.names.size()));
        for (size_t i = 0; i < run.names.size(); ++i)
            EXPECT_EQ(columns[run.first + int(i)].toStdString(), std::string(run.names[i]))
                << "position " << run.first + int(i);
    }
}

struct ValueCase {
    const char* database;
    const char* sql;
    const char* expected;
};

// Rows a new database comes with; users, stores and print positions are the
// installation's, not the migration's.
const std::vector<ValueCase> kNewDatabase = {
    {"daz", "SELECT count(*) FROM datos_generales", "1"},
    {"daz", "SELECT nro_fac || '/' || nro_bol || '/' || nr_gr || '/' || nro_letra FROM datos_generales", "1/1/1/1"},
    {"daz", "SELECT codigo_compra || '/' || id_articulo FROM datos_generales", "0/0"},
    {"daz", "SELECT count(*) FROM usos WHERE cod_u = '1'", "1"},
    {"daz", "SELECT group_concat(descrip, '|') FROM (SELECT descrip FROM forma_pago ORDER BY rid)",
     "Efectivo|efectivo + cheque|efectivo + letra|efectivo + N. Credito|cheque|cheque + letras|cheque + N "
     "credito|letra"},
    {"daz", "SELECT count(*) FROM cond_pago", "6"},
    {"daz", "SELECT count(*) FROM numeros", "9"},
    {"daz", "SELECT unidades || '/' || veinte || '/' || decenas FROM numeros WHERE numero = '2'", "dos/veinte/veinti"},
    {"daz", "SELECT count(*) FROM usuarios", "0"},
    {"daz", "SELECT count(*) FROM locales", "0"},
    {"daz", "SELECT count(*) FROM impres_param", "0"},
    {"daz", "SELECT count(*) FROM temp.sqlite_master WHERE name IN ('impres', 'impres1', 'impres2')", "3"},
    {"red1", "SELECT count(*) FROM VALORES_GENERALES", "1"},
    {"red1", "SELECT count(*) FROM consulta1", "24"},
    {"red1", "SELECT count(*) FROM consulta1 WHERE hora = '09'", "0"},
    {"red1",
     "SELECT precio || '/' || \"15\" || '/' || \"30\" || '/' || \"45\" || '/' || \"60\" || '/' || \"120\" "
     "FROM consulta1 WHERE hora = '9'",
     "12.0/5.0/8.0/10.0/12.0/20.0"},
    {"agenda", "SELECT count(*) FROM formato_hora", "48"},
    {"agenda", "SELECT hora || ':' || minuto FROM formato_hora WHERE orden = 13", "6:00"},
    {"agenda", "SELECT hora || ':' || minuto FROM formato_hora WHERE orden = 48", "23:30"},
    {"agenda1", "SELECT count(*) FROM formato_hora", "31"},
    {"agenda1", "SELECT min(orden) || '-' || max(orden) FROM formato_hora", "3-33"},
    {"agenda1", "SELECT hora || ':' || minuto FROM formato_hora WHERE orden = 33", "31:00"},
};

TEST_F(SchemaFolderTest, NewDatabasesComeWithTheirFixedRows)
{
    for (const ValueCase& c : kNewDatabase) {
        SCOPED_TRACE(std::string(c.database) + ": " + c.sql);
        QSqlDatabase db = Db::get(QString::fromUtf8(c.database));
        EXPECT_EQ(str(Db::scalar(db, QString::fromUtf8(c.sql))), std::string(c.expected));
    }
}

// What the views give back after writes through them or into their base tables.
struct ViewCase {
    const char* name;
    const char* script;  // statements run before the check
    const char* check;
    const char* expected;
};

const char* const kCatalogue =
    "INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'TIENDA', 1), ('1', 'COPIA', 0);"
    "INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('01', 'Unidades', 12);"
    "INSERT INTO subgrupos (subgrupo, grupo, medida_venta, moneda_venta) VALUES ('GASEOSAS', 'BEBIDAS', '01', "
    "'Dolares');"
    "INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PV) VALUES"
    " ('A1', 'BEBIDAS', 'GASEOSAS', 'Cola', 10), ('A2', 'BEBIDAS', 'GASEOSAS', 'Naranja', 5);"
    "INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual) VALUES ('A1', '1', '1', 3);";

const std::vector<ViewCase> kViewCases = {
    {"a stock row meets the first store of its code only", "",
     "SELECT count(*) || ' ' || local || ' ' || uso || ' ' || medida FROM almacen1", "1 TIENDA PRINCIPAL Unidades"},
    {"every product has a stock-query row", "",
     "SELECT group_concat(id_articulo || ':' || IFNULL(stock_actual, '-') || ':' || signomv, ' ') "
     "FROM (SELECT * FROM almacen_artic2 ORDER BY id_articulo)",
     "A1:3.0:US$ A2:-:US$"},
    {"stock edit writes the stock row and the product",
     "UPDATE almacen1 SET stock_actual = 7, articulo = 'COLA' WHERE id_articulo = 'a1';",
     "SELECT a.stock_actual || ' ' || p.articulo FROM almacen a JOIN articulos p USING (id_articulo)", "7.0 COLA"},
    {"dotted view column writes the product description",
     "UPDATE almacen_artic1 SET \"articulos.DESCRIPCION\" = 'lata', en_transito = 2;",
     "SELECT p.descripcion || ' ' || a.en_transito FROM almacen a JOIN articulos p USING (id_articulo)", "lata 2.0"},
    {"unpacking writes both stock counts", "UPDATE consulta_para_ventas SET stock_actual = 1, stock_actual_unid = 12;",
     "SELECT stock_actual || ' ' || stock_actual_unid FROM almacen", "1.0 12.0"},
    {"deleting a group's products takes their stock rows", "DELETE FROM articulos1 WHERE grupo = 'bebidas';",
     "SELECT (SELECT count(*) FROM articulos) + (SELECT count(*) FROM almacen)", "0"},
    {"grouped clients are the customers, numbered as the largest + 1",
     "INSERT INTO clientes (id_cliente, nombre) VALUES (4, 'Ana');"
     "INSERT INTO clientes1 (nombre, tipo) VALUES ('Juan', 'G1');",
     "SELECT id_cliente || ' ' || CLITIPO || ' [' || CLIDIRE || '] ' || CLIPDES FROM clientes WHERE nombre = 'Juan'",
     "5 G1 [] 0.0"},
    {"payment states compare without regard to case",
     "INSERT INTO doc_venta (nro_doc, tipo_doc, estado, fecha_num) VALUES (1, 'FA', 'Por Cancelar', '20240315');",
     "SELECT count(*) || ' ' || fecha FROM consul_cliente WHERE estado = 'por cancelar'", "1 45366.0"},
    {"a document line meets the first header of its type and number",
     // rows stored before a type's number was unique
     "DROP INDEX doc_venta_numero;"
     "INSERT INTO doc_venta (nro_doc, tipo_doc, nombre_cliente) VALUES (1, 'FA', 'Primero'), (1, 'FA', 'Segundo');"
     "INSERT INTO det_doc_venta (nro_doc, tipo_doc, articulo) VALUES (1, 'FA', 'Cola');",
     "SELECT count(*) || ' ' || nombre FROM consul_detventa", "1 Primero"},
    {"office expenses show the office share as a positive amount",
     "INSERT INTO caja_chica (descripcion, cantidad, para_oficina) VALUES ('luz', -20, -20), ('venta', 5, 5);",
     "SELECT group_concat(descripcion || ' ' || monto) FROM gastos_oficina", "luz 20.0"},
    {"sub-category edits keep the key", "UPDATE subgrupos2 SET formula = 30;",
     "SELECT subgrupo || ' ' || formula FROM subgrupos", "GASEOSAS 30.0"},
};

TEST_F(SchemaFolderTest, ViewsReadAndWriteTheirBaseTables)
{
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir caseDir;
        ASSERT_TRUE(caseDir.isValid());
        Db::setDataFolder(caseDir.path());
        {
            QSqlDatabase db = Db::get(QStringLiteral("daz"));
            Db::runScript(db, QString::fromUtf8(kCatalogue));
            Db::runScript(db, QString::fromUtf8(c.script));
            EXPECT_EQ(str(Db::scalar(db, QString::fromUtf8(c.check))), std::string(c.expected));
        }
        Db::closeAll();
    }
}

// The lists the room board reads on every check-out: each one a search of its
// index, its rows already in the order asked for (no scan, no sort step).
struct PlanCase {
    const char* database;
    const char* sql;
    const char* plan;
};

const std::vector<PlanCase> kPlanCases = {
    {"daz",
     "SELECT id_articulo, articulo, PC FROM articulos WHERE marca = '1' AND modelo = '0' ORDER BY articulo, orden",
     "SEARCH articulos USING INDEX articulos_marca (marca=? AND modelo=?)"},
    {"daz", "SELECT id_articulo, articulo FROM articulos WHERE modelo = '1' ORDER BY articulo, orden",
     "SEARCH articulos USING INDEX articulos_modelo (modelo=?)"},
    {"red1", "SELECT maquina FROM rutas_de_red WHERE ruta = 'SIMPLE' ORDER BY orden, rowid",
     "SEARCH rutas_de_red USING INDEX rutas_de_red_ruta (ruta=?)"},
};

TEST_F(SchemaFolderTest, BoardListsReadTheirIndexInOrder)
{
    for (const PlanCase& c : kPlanCases) {
        QSqlQuery q = Db::exec(Db::get(QString::fromUtf8(c.database)),
                               QStringLiteral("EXPLAIN QUERY PLAN ") + QString::fromUtf8(c.sql));
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        EXPECT_EQ(plan.join(QStringLiteral(" | ")).toStdString(), std::string(c.plan)) << c.sql;
    }
}

TEST_F(SchemaFolderTest, SubCategoryGridRefusesRenames)
{
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Db::runScript(db, QString::fromUtf8(kCatalogue));
    EXPECT_THROW(Db::runScript(db, QStringLiteral("UPDATE subgrupos2 SET subgrupo = 'AGUAS'")), DbError);
    EXPECT_EQ(str(Db::scalar(db, QStringLiteral("SELECT subgrupo FROM subgrupos"))), "GASEOSAS");
}

}  // namespace

// An installation whose earlier movement, line-detail, stock-issue and receipt-detail
// rows were stored with the article as a number keeps every row when it is opened by
// this version; from then on the tables keep a code as it is ("000123", "UT02"), and a
// customer's purchases take one document once.
TEST_F(SchemaFolderTest, TheEarlierRowsKeepTheirArticleCodeAsText)
{
    const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
    const std::vector<const char*> before(steps.begin(), steps.begin() + 14);
    QSqlDatabase db = Db::openFile(dir_.filePath(QStringLiteral("daz.db")), QStringLiteral("older"), QString());
    Db::migrate(db, before, QStringLiteral("daz"));
    ASSERT_EQ(Db::schemaVersion(db), 14);
    Db::runScript(
        db,
        QStringLiteral("INSERT INTO kardex (id_kardex, MOV, nro_doc, stock, id_articulo, tipo_doc) "
                       "VALUES (41, 'VENTA', 7, 3, 123, 'F');"
                       "INSERT INTO kardex1 (cantidad, precio_unit, id_articulo, nro_doc) VALUES (2, '1.50', 123, 7);"
                       "INSERT INTO salida_almacen (id_articulo, cantidad, numero) VALUES (123, 2, 7);"
                       "INSERT INTO detbol (\"id articulo\", cantidad, \"nro boleta\") VALUES (123, 2, 7);"));
    Db::migrate(db, QStringLiteral("daz"));
    EXPECT_EQ(Db::schemaVersion(db), int(steps.size()));
    const QString code = QStringLiteral("000123");
    for (const char* insert :
         {"INSERT INTO kardex (id_kardex, id_articulo) VALUES (42, ?)", "INSERT INTO kardex1 (id_articulo) VALUES (?)",
          "INSERT INTO salida_almacen (id_articulo) VALUES (?)", "INSERT INTO detbol (\"id articulo\") VALUES (?)"})
        Db::exec(db, QString::fromLatin1(insert), {code});
    QStringList stored;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT id_articulo, typeof(id_articulo) FROM kardex "
                                              "UNION ALL SELECT id_articulo, typeof(id_articulo) FROM kardex1 "
                                              "UNION ALL SELECT id_articulo, typeof(id_articulo) FROM salida_almacen "
                                              "UNION ALL SELECT \"id articulo\", typeof(\"id articulo\") FROM detbol"));
    while (q.next()) stored << q.value(0).toString() + u':' + q.value(1).toString();
    EXPECT_EQ(stored.join(u' ').toStdString(),
              "123:text 000123:text 123:text 000123:text 123:text 000123:text 123:text 000123:text");
    EXPECT_EQ(Db::scalar(db, QStringLiteral("SELECT count(*) FROM kardex1 WHERE precio_unit = '1.50' AND nro_doc = 7"))
                  .toInt(),
              1);
    Db::exec(
        db, QStringLiteral("INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) VALUES ('venta', 'Factura', 7)"));
    EXPECT_THROW(Db::exec(db, QStringLiteral("INSERT INTO cliacum_documento (origen, tipo_doc, nro_doc) "
                                             "VALUES ('venta', 'Factura', 7)")),
                 DbError);
    q = QSqlQuery();
    db = QSqlDatabase();
    Db::close(QStringLiteral("older"));
}


// A shop an earlier program filled keeps cards that close on another stock than the
// stores hold. Opened by this version, each product's card in each book is brought to
// its stock by one row that opens where the card closed and closes on the stock, at the
// card's average, or with no units of worth on the card at the cost PC (the card's own
// unit cost where PC is in dollars); the month's rows and the cards of products no longer
// in the catalogue are left as they are. The supplier's number an earlier program stored
// for one too large for it stands for none.
TEST_F(SchemaFolderTest, AnUpgradeBringsEveryCardToItsStock)
{
    const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("daz"));
    QSqlDatabase db = Db::openFile(dir_.filePath(QStringLiteral("daz.db")), QStringLiteral("older"), QString());
    Db::migrate(db, std::vector<const char*>(steps.begin(), steps.begin() + 15), QStringLiteral("daz"));
    ASSERT_EQ(Db::schemaVersion(db), 15);
    Db::runScript(db, QString::fromUtf8(EarlierCards::kRows) +
                          QStringLiteral("INSERT INTO doc_compra (nro_doc, nro_unico, nro_guia) VALUES "
                                         "(1, 1, -9223372036854775808), (2, 2, 4521);"));
    Db::migrate(db, QStringLiteral("daz"));
    EXPECT_EQ(Db::schemaVersion(db), int(steps.size()));

    EarlierCards::expectUpgraded(db);
    EXPECT_EQ(EarlierCards::rowsOf(db, QStringLiteral("SELECT nro_doc, nro_guia FROM doc_compra ORDER BY nro_doc")),
              QStringLiteral("1|-\n2|4521"));
    db = QSqlDatabase();
    Db::close(QStringLiteral("older"));
}

// A room database whose hand entries were stored with the typist's name as their
// attendant: upgraded, each gets the attendant's number the attendants' list gives the
// name (else attendant "1") and keeps the name as its author; every other row, and a
// hand entry that already bears a number, is left as it was.
TEST_F(SchemaFolderTest, AnUpgradeGivesHandEntriesTheirAttendantAndKeepsTheirAuthor)
{
    const std::vector<const char*>& steps = schemaMigrations(QStringLiteral("red1"));
    QSqlDatabase db = Db::openFile(dir_.filePath(QStringLiteral("red1.db")), QStringLiteral("older"), QString());
    Db::migrate(db, std::vector<const char*>(steps.begin(), steps.begin() + 2), QStringLiteral("red1"));
    ASSERT_EQ(Db::schemaVersion(db), 2);
    Db::runScript(db, QStringLiteral("INSERT INTO admin (numero, nombre) VALUES ('2', 'RECEP2'), ('7', 'LUIS');"
                                     "INSERT INTO historico (costo, comentario, admin, tipo, fecha_num) VALUES "
                                     "(40, 'estadia', '1', '1', '20260310'),"
                                     "(15.5, 'extra', 'RECEP2', '4', '20260310'),"
                                     "(-5, 'gasto', 'LUIS', '4', '20260310'),"
                                     "(3, 'viejo', '2', '4', '20260310'),"
                                     "(8, 'venta', 'RECEP2', '2', '20260310');"));
    Db::migrate(db, QStringLiteral("red1"));
    EXPECT_EQ(Db::schemaVersion(db), int(steps.size()));
    QStringList stored;
    QSqlQuery q = Db::exec(db, QStringLiteral("SELECT comentario, admin, COALESCE(autor, '-') FROM historico "
                                              "ORDER BY id_histo"));
    while (q.next()) stored << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(u'|');
    EXPECT_EQ(stored.join(u' ').toStdString(),
              "estadia|1|- extra|2|RECEP2 gasto|1|LUIS viejo|2|- venta|RECEP2|-");
    q = QSqlQuery();
    db = QSqlDatabase();
    Db::close(QStringLiteral("older"));
}

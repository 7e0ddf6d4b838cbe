// The import window: sub-categories, products and stock rows of an earlier
// installation of this program come over once, whatever the number of runs; the
// refusals when the folder holds no such installation; a failure brings nothing.
#include "support/fixture.h"

#include "base/files.h"
#include "base/state.h"
#include "data/db.h"
#include "forms/forms.h"
#include "rooms/data_folder_import_window.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

class ImportTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        ASSERT_TRUE(earlier_.isValid());
        // The earlier installation: its own main database, made by this program.
        {
            QSqlDatabase db = Db::openFile(earlier_.filePath(QStringLiteral("daz.db")), QStringLiteral("fixture"),
                                           QStringLiteral("daz"));
            Db::runScript(db, QStringLiteral(R"sql(
INSERT INTO subgrupos (grupo, subgrupo, moneda_compra, moneda_venta, medida_venta, medida_compra)
VALUES ('BEBIDAS', 'GASEOSAS', 'Soles', 'Soles', 'UND', 'CAJ'),
       ('BEBIDAS', 'AGUAS', 'Soles', 'Soles', 'UND', 'CAJ');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, stock_min, stock_max, PV, PC, PV_unidad, marca)
VALUES ('G1', 'BEBIDAS', 'GASEOSAS', 'GASEOSA 500', 5, 50, 2.5, 1.8, 2.5, 'X'),
       ('A1', 'BEBIDAS', 'AGUAS', 'AGUA 625', 5, 50, 1.5, 0.9, 1.5, 'X'),
       ('A2', 'BEBIDAS', 'AGUAS', 'AGUA 2L', 2, 20, 3.5, 2.1, 3.5, 'X');
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid)
VALUES ('G1', '1', '1', 10, 0), ('A1', '1', '1', 20, 3), ('A1', '2', '1', 4, 0);
)sql"));
        }
        Db::close(QStringLiteral("fixture"));
        // This installation already sells an A1 of its own.
        Db::exec(daz(),
                 QStringLiteral("INSERT INTO articulos (id_articulo, articulo, PV) VALUES ('A1', 'AGUA LOCAL', 2)"));
    }

    QSqlDatabase daz() { return Db::get(QStringLiteral("daz")); }
    DataFolderImportWindow* window() { return Forms::get<DataFolderImportWindow>(Win::MATRIZ); }

    void importFrom(const QString& path)
    {
        window()->control<QLineEdit>(QStringLiteral("Text1"))->setText(QDir::toNativeSeparators(path));
        window()->press(QStringLiteral("Command9"));
    }

    // Every row of the four tables, without their generated keys.
    QStringList rows()
    {
        QStringList out;
        for (const char* sql :
             {"SELECT grupo FROM grupos ORDER BY rid",
              "SELECT grupo, subgrupo, moneda_compra, moneda_venta, medida_venta, medida_compra FROM subgrupos ORDER "
              "BY "
              "id_subgrupo",
              "SELECT id_articulo, grupo, subgrupo, articulo, stock_min, stock_max, PV, PC, PV_unidad, marca FROM "
              "articulos ORDER BY orden",
              "SELECT id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid FROM almacen ORDER BY "
              "id_almacen"}) {
            QSqlQuery q = Db::exec(daz(), QString::fromLatin1(sql));
            while (q.next()) {
                QStringList cells;
                // An empty value is an empty cell (the server's driver gives a number's NULL as 0).
                for (int c = 0; c < q.record().count(); ++c)
                    cells << (q.value(c).isNull() ? QString() : q.value(c).toString());
                out << cells.join(u'|');
            }
        }
        return out;
    }

    static QString notice(const char* table, int copied, int present)
    {
        return QStringLiteral("operacion completada: tabla %1, filas trasladadas: %2, ya existentes: %3")
            .arg(QString::fromLatin1(table))
            .arg(copied)
            .arg(present);
    }

    QTemporaryDir earlier_;
};

}  // namespace

TEST_F(ImportTest, ImportingTwiceGivesTheSameRowsAsOnce)
{
    const QStringList before = rows();
    importFrom(earlier_.path());
    const QString elsewhere =
        QStringLiteral("1 filas de almacen quedaron en el local 2, que esta instalacion no tiene");
    EXPECT_EQ(messages->texts(), (QStringList{notice("grupos", 1, 0), notice("subgrupos", 2, 0),
                                              notice("articulos", 2, 1), notice("almacen", 3, 0), elsewhere}));
    const QStringList once = rows();
    EXPECT_EQ(once.size(), before.size() + 8);
    EXPECT_TRUE(once.contains(QStringLiteral("BEBIDAS")));
    // The product this installation had keeps its own name and price.
    EXPECT_TRUE(once.contains(QStringLiteral("A1|||AGUA LOCAL|||2|||")));
    EXPECT_TRUE(once.contains(QStringLiteral("G1|BEBIDAS|GASEOSAS|GASEOSA 500|5|50|2.5|1.8|2.5|")));
    EXPECT_TRUE(once.contains(QStringLiteral("A1|2|1|4|0")));

    messages->clear();
    importFrom(earlier_.path());
    EXPECT_EQ(messages->texts(), (QStringList{notice("grupos", 0, 1), notice("subgrupos", 0, 2),
                                              notice("articulos", 0, 3), notice("almacen", 0, 3), elsewhere}));
    EXPECT_EQ(rows(), once);
    // The window stays open for another run.
    EXPECT_NE(Forms::loaded(Win::MATRIZ), nullptr);
}

TEST_F(ImportTest, AFolderWithoutAnEarlierInstallationOfThisProgramBringsNothing)
{
    QTemporaryDir other;
    QDir(other.path()).mkdir(QStringLiteral("access"));
    QFile mdb(other.filePath(QStringLiteral("access/DAZ.MDB")));
    ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
    mdb.write("Standard Jet DB");
    mdb.close();
    QDir(other.path()).mkdir(QStringLiteral("texto"));
    Files::writeLines(other.filePath(QStringLiteral("texto/daz.db")), {QStringLiteral("no soy una base de datos")});
    const QString none = QStringLiteral(": no se traslado ningun dato");
    struct Case {
        QString folder;
        QString message;
    };
    const Case cases[] = {
        {QString(),
         QStringLiteral("Seleccione la carpeta de la instalacion anterior: no existe la carpeta (ninguna)") + none},
        {other.filePath(QStringLiteral("access")),
         QStringLiteral("La carpeta %1 tiene una base de datos daz.mdb de otro formato: solo se trasladan datos de una "
                        "instalacion de este programa (daz.db)")
                 .arg(other.filePath(QStringLiteral("access"))) +
             none},
        {other.path(), QStringLiteral("No se encontro daz.db en la carpeta %1").arg(other.path()) + none},
        {other.filePath(QStringLiteral("texto")),
         QStringLiteral("El archivo %1 no es una base de datos de este programa (falta la tabla subgrupos)")
                 .arg(other.filePath(QStringLiteral("texto/daz.db"))) +
             none},
    };
    const QStringList before = rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        messages->clear();
        importFrom(c.folder);
        EXPECT_EQ(messages->texts(), QStringList{c.message});
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(ImportTest, AFailedCopyBringsNoTableAtAll)
{
    const QStringList before = rows();
    Db::exec(daz(), QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON almacen WHEN NEW.cod_local = '2' "
                                   "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    importFrom(earlier_.path());
    EXPECT_EQ(
        messages->texts(),
        QStringList{QStringLiteral(
            "No se pudo guardar el traslado de datos: fallo la base de datos (tabla almacen). No se guardo nada.")});
    EXPECT_EQ(rows(), before);
}

TEST_F(ImportTest, TheFolderListFillsTheSourceBox)
{
    DataFolderImportWindow* w = window();
    EXPECT_TRUE(w->control<QLineEdit>(QStringLiteral("Text1"))->text().isEmpty());
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command11"))->isEnabled());
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command7"))->isVisibleTo(w));
    w->setDirPath(earlier_.path());
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("Text1"))->text(), QDir::toNativeSeparators(earlier_.path()));
    w->press(QStringLiteral("Command9"));
    EXPECT_EQ(messages->texts().size(), 5);
}

TEST_F(ImportTest, TheEarlierInstallationsOwnStockComesIntoThisInstallationsStore)
{
    // The earlier installation kept its stock in its own store "3", which this one lacks.
    {
        QSqlDatabase db =
            Db::openFile(earlier_.filePath(QStringLiteral("daz.db")), QStringLiteral("fixture"), QStringLiteral("daz"));
        Db::runScript(db, QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('2', 'ALMACEN', 0), ('3', 'TIENDA', 1);
UPDATE almacen SET cod_local = '3' WHERE cod_local = '1';
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo) VALUES ('L1', 'LIMPIEZA', 'JABONES', 'JABON');
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid) VALUES ('L1', '3', '1', 6, 0);
)sql"));
    }
    Db::close(QStringLiteral("fixture"));
    importFrom(earlier_.path());
    EXPECT_EQ(messages->texts(),
              (QStringList{notice("grupos", 2, 0), notice("subgrupos", 2, 0), notice("articulos", 3, 1),
                           notice("almacen", 4, 0),
                           "1 filas de almacen quedaron en el local 2, que esta instalacion no tiene"}));
    // Every imported category can be browsed, and the stock of store "3" is in this
    // installation's own store, where the browsers, the picker and the room sales look.
    const QStringList grupos = rows().filter(QRegularExpression(QStringLiteral("^[A-Z]+$")));
    EXPECT_EQ(grupos, (QStringList{"BEBIDAS", "LIMPIEZA"}));
    QSqlQuery q = Db::exec(daz(),
                           QStringLiteral("SELECT id_articulo, stock_actual FROM almacen_artic1 WHERE "
                                          "cod_local = ? ORDER BY id_articulo"),
                           {g.cod_local_predefinido});
    QStringList own;
    while (q.next()) own << q.value(0).toString() + u'=' + q.value(1).toString();
    EXPECT_EQ(own, (QStringList{"A1=20", "G1=10", "L1=6"}));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT count(*) FROM almacen WHERE cod_local = '3'")).toInt(), 0);
}

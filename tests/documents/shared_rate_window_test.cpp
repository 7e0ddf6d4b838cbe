// One rate on every open window: a sales window open before another PC changed the day's
// rate or the IGV rate saves nothing at the settings it showed; it says what changed, shows
// the document's figures at the settings of now, and the next "&Grabar" saves at them. A
// new document takes the settings as they stand. On the files the other PC is another
// program writing the data folder's setting files; on a server, another connection.
#include "base/state.h"
#include "data/db.h"
#include "data/shared_settings.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "support/other_pc.h"

#include <QRadioButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class SharedRateWindowTest : public WindowTest {
protected:
    SharedRateWindowTest() : WindowTest({.customers = Customers::WithAnaRojas, .products = {}}) {}

    void SetUp() override
    {
        WindowTest::SetUp();
        WindowFixture::plainSalesSettings();  // the day's rate 3.485
        writeSetting(SharedSettings::File::Tax, {QStringLiteral("0.18")});
        Db::runScript(daz(), QStringLiteral(R"sql(
INSERT INTO locales (cod_local, local, predefinido) VALUES ('1', 'PRINCIPAL', 1);
INSERT INTO medidas_ventas (medida_venta, descripcion, cantidad) VALUES ('M12', 'CAJA X12', 12);
INSERT INTO grupos (grupo) VALUES ('BEBIDAS');
INSERT INTO subgrupos (subgrupo, grupo, moneda_compra, moneda_venta, medida_venta) VALUES
    ('GASEOSAS', 'BEBIDAS', 'Soles', 'Soles', 'M12');
INSERT INTO articulos (id_articulo, grupo, subgrupo, articulo, PC, PV, PV_unidad, mostrar) VALUES
    ('B100', 'BEBIDAS', 'GASEOSAS', 'COLA 500ML', 18, 100, 100, 1);
INSERT INTO almacen (id_articulo, cod_local, cod_u, stock_actual, stock_actual_unid, stk2) VALUES
    ('B100', '1', '1', 100, 0, 0);
)sql"));
    }

    static void sell(DocumentWindow* w)
    {
        box<QRadioButton>(w, "Optcod")->setChecked(true);
        type(w, "txtbusqueda", QStringLiteral("B1"));
        w->press(QStringLiteral("cmdbuscar"));
        w->acceptFound(0);
        type(w, "Text11", QStringLiteral("1"));
        w->press(QStringLiteral("Command23"));
    }
    QString said() const { return messages->texts().join(u'|'); }
};

}  // namespace

TEST_F(SharedRateWindowTest, ASettingChangedElsewhereIsShownAndTheSaveWaitsForTheNextPress)
{
    const struct {
        const char* what;
        SharedSettings::File file;
        const char* value;
        const char* message;
        const char* stored;  // cambio_moneda, igv of the document saved at the second press
    } cases[] = {
        {"the day's rate", SharedSettings::File::Rate, "3.8",
         "El tipo de cambio del día pasó de 3.485 a 3.80 desde que se abrió el documento (otro equipo lo cambió). "
         "No se grabó el documento: se muestran sus importes con el valor nuevo; revíselos y grábelo otra vez.",
         "3.8|18"},
        {"the IGV rate", SharedSettings::File::Tax, "0.10",
         "La tasa del IGV pasó de 0.18 a 0.10 desde que se abrió el documento (otro equipo lo cambió). "
         "No se grabó el documento: se muestran sus importes con el valor nuevo; revíselos y grábelo otra vez.",
         "3.485|10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db::runScript(daz(), QStringLiteral("DELETE FROM doc_venta; DELETE FROM det_doc_venta;"));
        WindowFixture::plainSalesSettings();
        writeSetting(SharedSettings::File::Tax, {QStringLiteral("0.18")});
        DocumentWindow* w = fromVentas();
        ASSERT_TRUE(w);
        w->Show();
        chooseType(w, QStringLiteral("Factura"));
        sell(w);
        ASSERT_EQ(w->document().lines.size(), 1u) << said().toStdString();
        anotherPcSets(c.file, QString::fromLatin1(c.value));
        messages->clear();
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_NE(w->document().flags.save, SaveMark::Saved);
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM doc_venta")), QStringLiteral("0"));
        // The second press saves at the settings of now.
        messages->clear();
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << said().toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT cambio_moneda, igv FROM doc_venta")), QString::fromLatin1(c.stored));
        Forms::unload(Win::frm_busq_venta);
    }
}

TEST_F(SharedRateWindowTest, ANewDocumentTakesTheRateOfNow)
{
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    w->Show();
    for (const char* rate : {"3.485", "3.9"}) {
        SCOPED_TRACE(rate);
        if (w->document().flags.save == SaveMark::Saved) {
            // Changed elsewhere after the last save, taken by "&Nuevo".
            anotherPcSets(SharedSettings::File::Rate, QString::fromLatin1(rate));
            w->press(QStringLiteral("cmdnuevo"));
        }
        chooseType(w, QStringLiteral("Factura"));
        sell(w);
        messages->clear();
        w->press(QStringLiteral("Command29"));
        ASSERT_EQ(w->document().flags.save, SaveMark::Saved) << said().toStdString();
        EXPECT_EQ(messages->texts(), QStringList{savedNoticeOf(w)});
        EXPECT_EQ(rows(QStringLiteral("SELECT cambio_moneda FROM doc_venta ORDER BY nro_doc DESC LIMIT 1")),
                  QString::fromLatin1(rate));
    }
}

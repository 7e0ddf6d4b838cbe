// The sales window opened while the server cannot be reached: it is not kept half made, the
// opening says that it could not be opened and why, and once the server answers again it
// opens whole. Only on a server (MOSTRADOR_TEST_SERVIDOR): the files cannot be lost so.
#include "data/db_server.h"
#include "documents/window_fixture.h"
#include "support/relay.h"

using namespace WindowFixture;

namespace {
class WindowOpeningTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!testServer()) GTEST_SKIP() << "sin servidor de pruebas (MOSTRADOR_TEST_SERVIDOR)";
        plainSalesSettings();
        Db::Server relayed = Db::server();
        relay_ = std::make_unique<Relay>(relayed.host, relayed.port);
        relayed.host = QStringLiteral("127.0.0.1");
        relayed.port = relay_->port();
        Db::setServer(relayed);
    }
    void TearDown() override
    {
        if (relay_) relay_->forward();
        WindowTest::TearDown();
    }
    std::unique_ptr<Relay> relay_;
};
}  // namespace

TEST_F(WindowOpeningTest, VentasOpenedWithTheServerDownSaysSoAndOpensWholeOnceItIsBack)
{
    ASSERT_TRUE(Forms::get(Win::frmprincip2));
    relay_->down();
    EXPECT_FALSE(Forms::guard([] { fromVentas(); }));
    EXPECT_EQ(Forms::loaded(Win::frm_busq_venta), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("No se pudo abrir la ventana Documento de ventas: se perdió "
                                                            "la conexión con el servidor; intente de nuevo.")});
    messages->clear();
    processEvents();

    relay_->forward();
    DocumentWindow* w = fromVentas();
    ASSERT_TRUE(w);
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(text(w, "Text2"), QStringLiteral("9"));
    EXPECT_EQ(text(w, "Text41"), QStringLiteral("ANONIMO"));
    EXPECT_EQ(text(w, "Txtnro"), QStringLiteral("1"));
}

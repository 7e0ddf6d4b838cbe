// "Anular" and "Cancelar" of the document windows: they act on the saved document on
// screen only, ask under "ADVERTENCIA", and say what was done once it is done.
#include "common/db.h"
#include "common/state.h"
#include "documents/annul.h"
#include "documents/document_window.h"
#include "documents/save.h"
#include "documents/window_fixture.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Documents;
using namespace WindowFixture;

namespace {

class DocumentWindowAnnulTest : public WindowTest {
protected:
    DocumentWindowAnnulTest() : WindowTest({.products = {{"P1", "CUADERNO", 2000}}}) {}
    // A sale of one line saved in the sales window.
    DocumentWindow* savedSale()
    {
        auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
        w->show();
        addLine(w, QStringLiteral("CU"), QStringLiteral("2"));
        w->press(QStringLiteral("Command29"));
        EXPECT_EQ(messages->texts(), QStringList{DocumentSave::savedNotice()});
        messages->clear();
        return w;
    }
    static QString stock()
    {
        return Db::scalar(daz(), QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'"))
            .toString();
    }
};

}  // namespace

TEST_F(DocumentWindowAnnulTest, NothingSavedOnScreenNothingToAct)
{
    auto* w = Forms::get<DocumentWindow>(Win::frm_busq_venta);
    w->press(QStringLiteral("Command25"));
    w->press(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), (QStringList{Annul::noSavedDocumentMessage(), Annul::noSavedDocumentMessage()}));
}

TEST_F(DocumentWindowAnnulTest, AnnulAsksThenAnnulsOnceAndRefusesTheSecondPress)
{
    DocumentWindow* w = savedSale();
    EXPECT_EQ(stock(), QStringLiteral("48"));
    // No: nothing changes.
    messages->answer(Msg::No);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(stock(), QStringLiteral("48"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown()[0].text, QStringLiteral("desea anular este documento?"));
    EXPECT_EQ(messages->shown()[0].title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(messages->shown()[0].buttons & 0xF, int(Msg::YesNoCancel));
    messages->clear();

    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(stock(), QStringLiteral("50"));
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("txtestado"))->text(), QStringLiteral("Anulado"));
    EXPECT_FALSE(w->control<QPushButton>(QStringLiteral("Command25"))->isEnabled());
    messages->clear();

    // Pressed again (the handler runs though the button is disabled), or "Cancelar":
    // refused before any question.
    w->press(QStringLiteral("Command25"));
    w->press(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), (QStringList{Annul::alreadyAnnulledMessage(), Annul::alreadyAnnulledMessage()}));
    EXPECT_EQ(stock(), QStringLiteral("50"));
}

TEST_F(DocumentWindowAnnulTest, CancelarMarksTheDocumentPaid)
{
    DocumentWindow* w = savedSale();
    Db::exec(daz(), QStringLiteral("UPDATE doc_venta SET estado = 'Por Cancelar'"));
    EXPECT_EQ(w->control<QPushButton>(QStringLiteral("CmdPago"))->toolTip(),
              QStringLiteral("Si cancela el pago pendiente"));
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("Esta seguro que quiere cancelar?"), QStringLiteral("Operacion terminada")}));
    EXPECT_EQ(messages->shown()[0].title, QStringLiteral("ADVERTENCIA"));
    EXPECT_EQ(Db::scalar(daz(), QStringLiteral("SELECT estado FROM doc_venta")).toString(),
              QStringLiteral("Cancelado"));
    EXPECT_EQ(w->control<QLineEdit>(QStringLiteral("txtestado"))->text(), QStringLiteral("Cancelado"));
    messages->clear();
    w->press(QStringLiteral("CmdPago"));
    EXPECT_EQ(messages->texts(), QStringList{Annul::alreadyPaidMessage()});
    // A paid document can still be annulled.
    messages->clear();
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command25"));
    EXPECT_EQ(messages->texts(),
              (QStringList{QStringLiteral("desea anular este documento?"), QStringLiteral("Operacion terminada")}));
}

// The cash desk annuls its own way: the family's buttons are not on it.
TEST_F(DocumentWindowAnnulTest, TheButtonsStandWhereTheWindowAnnulsHere)
{
    for (const WindowRow& row : windowRows()) {
        auto* w = Forms::get<DocumentWindow>(row.name);
        SCOPED_TRACE(row.name.name());
        // The cash desk's own "Anular" is its annulment (cash_desk_window_test.cpp).
        if (w->profile().search != SearchPanel::WaitingOrders) {
            EXPECT_EQ(w->control<QPushButton>(QStringLiteral("Command25")) != nullptr,
                      Annul::annulsHere(w->profile()));
        }
        EXPECT_EQ(w->control<QPushButton>(QStringLiteral("CmdPago")) != nullptr, Annul::marksPaidHere(w->profile()));
        EXPECT_LE(w->minimumSizeHint().width(), 1366);
    }
}

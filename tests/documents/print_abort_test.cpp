// A document's print that cannot be finished leaves no job half open: a missing print
// position is named before anything is printed, and a printer failing on the way
// abandons the job; the document saved first stays saved once.
#include "base/state.h"
#include "data/db.h"
#include "documents/print/print_dispatch.h"
#include "documents/save/save.h"
#include "documents/window_fixture.h"
#include "documents/windows/document_window.h"
#include "print/printer.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

using namespace Documents;
using SaveFixture::daz;

namespace {

// A printer that goes offline after its first text.
class FailingPrinter : public RecordingPrinter {
protected:
    // The count goes up for text operations alone, because the kind is tested first. Text 1 is
    // recorded; text 2 raises the count to 2 and throws before it reaches the recording. Other
    // operations are recorded as usual.
    void draw(const PrintOp& op) override
    {
        if (op.kind == PrintOp::Text && ++texts_ > 1) throw std::runtime_error("printer offline");
        RecordingPrinter::draw(op);
    }

private:
    // Never reset, so this printer keeps failing at each later text until another one is set.
    int texts_ = 0;
};

class PrintAbortTest : public WindowFixture::WindowTest {
protected:
    PrintAbortTest() : WindowTest({.products = {{"P3", "LAPIZ", 1000}}}) {}

    void TearDown() override
    {
        setPrinter(nullptr);
        WindowTest::TearDown();
    }
    // An invoice of two pencils in "Ventas", not saved yet.
    DocumentWindow* invoice()
    {
        Forms::press(Win::frmprincip2, QStringLiteral("SSCommand3"));
        auto* w = dynamic_cast<DocumentWindow*>(Forms::loaded(Win::frm_busq_venta));
        // The tests stop on this null with ASSERT_TRUE, before they press anything.
        if (!w) return nullptr;
        auto* box = w->control<QComboBox>(QStringLiteral("Combo1"));
        box->setCurrentText(QStringLiteral("Factura"));
        // Qt emits activated for a choice made by the user, not for setCurrentText, so the signal
        // is sent by hand.
        Q_EMIT box->activated(box->currentIndex());
        w->control<QLineEdit>(QStringLiteral("txtbusqueda"))->setText(QStringLiteral("LA"));
        w->press(QStringLiteral("cmdbuscar"));
        // LAPIZ is the one product the fixture is given, so the search for "LA" has it at row 0.
        w->acceptFound(0);
        w->control<QLineEdit>(QStringLiteral("Text11"))->setText(QStringLiteral("2"));
        w->press(QStringLiteral("Command23"));
        // Drops whatever was said while the invoice was filled in, so the tests can compare the
        // print's messages exactly.
        messages->clear();
        return w;
    }
    static QString saved() { return SaveFixture::rows(QStringLiteral("SELECT tipo_doc, nro_doc FROM doc_venta")); }
};

}  // namespace

TEST_F(PrintAbortTest, AMissingPositionIsNamedAndNothingIsPrinted)
{
    auto recording = std::make_unique<RecordingPrinter>();
    // setPrinter takes the ownership, so this plain pointer is kept to read the recording
    // afterwards.
    RecordingPrinter* printer = recording.get();
    setPrinter(std::move(recording));
    Db::exec(daz(), QStringLiteral("DELETE FROM impres_param WHERE tipo = 0 AND comen = 'vendedor'"));
    DocumentWindow* w = invoice();
    ASSERT_TRUE(w);
    // The answer has to be waiting before the press, which asks whether to save first.
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    // The order matters: the save is confirmed before the missing position is reported, so the
    // document is kept although nothing prints.
    EXPECT_EQ(messages->texts(),
              (QStringList{questionSaveFirst(), WindowFixture::savedNoticeOf(w),
                           QStringLiteral("Falta la posicion de impresion \"vendedor\" (tipo 0): no se imprimio")}));
    EXPECT_TRUE(printer->ops().isEmpty());
    // Neither ended nor killed: a job that was started and then abandoned would count 1 here.
    EXPECT_EQ(printer->documentsEnded() + printer->documentsKilled(), 0);
    EXPECT_EQ(saved(), QStringLiteral("FA|1"));
}

TEST_F(PrintAbortTest, APrinterFailingOnTheWayAbandonsTheJobAndTheDocumentStaysSavedOnce)
{
    auto failing = std::make_unique<FailingPrinter>();
    RecordingPrinter* printer = failing.get();
    setPrinter(std::move(failing));
    DocumentWindow* w = invoice();
    ASSERT_TRUE(w);
    messages->answer(Msg::Yes);
    w->press(QStringLiteral("Command32"));
    // The third message is the printer's failure; its wording is left open and just its presence
    // is checked.
    ASSERT_EQ(messages->texts().size(), 3) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(messages->texts().mid(0, 2), (QStringList{questionSaveFirst(), DocumentSave::savedNotice(Documents::DocType::Factura, 1)}));
    EXPECT_EQ(printer->documentsKilled(), 1);
    EXPECT_EQ(printer->documentsEnded(), 0);
    EXPECT_EQ(saved(), QStringLiteral("FA|1"));

    // Printed again once the printer is back: no second save, one whole job.
    auto recording = std::make_unique<RecordingPrinter>();
    // Repointed because the failing printer is about to be replaced and must not be read again.
    printer = recording.get();
    setPrinter(std::move(recording));
    messages->clear();
    w->press(QStringLiteral("Command32"));
    // Silence shows that the save question was not asked again: the window knows its document is
    // already saved.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(u'|').toStdString();
    EXPECT_EQ(printer->documentsEnded(), 1);
    EXPECT_EQ(saved(), QStringLiteral("FA|1"));
}

// The line editor on its own: a document state and a host that counts the lines it is
// asked to add, driven through the editor's own boxes and button.
#include "documents/panels/document_panels.h"
#include "support/fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Documents;

namespace {

class CountingEditorHost : public LineEditorHost {
public:
    void addLine() override { ++added; }
    int added = 0;
};

void pressEnter(QWidget* target)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &enter);
}

class LineEditorPanelTest : public InstallationTest {};

}  // namespace

// The editor shows the document's editor and reads its boxes back; Enter in the
// quantity, the line's discount and the warranty adds the line, Enter in the discount
// percentage works the line's discount out (a percentage that is no number is said and
// changes nothing); "Terminar Modif" ends a modification and goes away.
TEST_F(LineEditorPanelTest, WorksOnTheDocumentsEditor)
{
    QWidget holder;
    DocumentState doc;
    CountingEditorHost host;
    LineEditorPanel panel(&holder, doc, host);
    holder.show();

    doc.editor.productId = QStringLiteral("P1");
    doc.editor.article = QStringLiteral("LAPIZ");
    doc.editor.quantity = QStringLiteral("2");
    doc.editor.unitPrice = QStringLiteral("1.50");
    doc.editor.priceCurrency = u'D';
    panel.show();
    EXPECT_EQ(QStringList({panel.Text12->text(), panel.Text11->text(), panel.Text29->text(), panel.Label48->text()}),
              QStringList({"LAPIZ", "2", "1.50", "D"}));

    panel.Text11->setText(QStringLiteral("4"));
    panel.TxtDesc->setText(QStringLiteral("5"));
    panel.read();
    EXPECT_EQ(doc.editor.quantity, QStringLiteral("4"));
    EXPECT_EQ(doc.defaultDiscount, Percent{5'000});

    const struct {
        const char* percent;
        const char* discount;  // Text35 and the editor's discount after Enter
        int messages;
    } discounts[] = {{"10", "0.60", 0}, {"diez", "0.60", 1}};
    for (const auto& c : discounts) {
        SCOPED_TRACE(c.percent);
        messages->clear();
        panel.Text30->setText(QString::fromLatin1(c.percent));
        pressEnter(panel.Text30);
        EXPECT_EQ(panel.Text35->text(), QString::fromLatin1(c.discount));
        EXPECT_EQ(doc.editor.discount, QString::fromLatin1(c.discount));
        EXPECT_EQ(messages->texts().size(), c.messages) << messages->texts().join(u'|').toStdString();
    }

    int added = 0;
    for (QWidget* box : std::initializer_list<QWidget*>{panel.Text11, panel.Text35, panel.Tgaran}) {
        SCOPED_TRACE(box->objectName().toStdString());
        pressEnter(box);
        EXPECT_EQ(host.added, ++added);
    }

    doc.modifying = 0;
    panel.showModifying();
    EXPECT_TRUE(panel.Label46->isVisible());
    panel.Command22->click();
    EXPECT_FALSE(doc.modifying.has_value());
    EXPECT_FALSE(panel.Label46->isVisible());
    EXPECT_FALSE(panel.Command22->isVisible());
}

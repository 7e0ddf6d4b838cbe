// The line editor on its own: the document state it works on, a member's line rules as
// its row gives them, the products the member's real search finds and the shop's real
// stock rows, and a host standing for the window (the day's rate, the grid row the user
// stands on, and what the editor told it to draw again), driven through the editor's
// own boxes and buttons.
#include "documents/model/product_search.h"
#include "documents/panels/document_panels.h"
#include "documents/window_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Documents;
using namespace WindowFixture;

namespace {

class RecordingEditorHost : public LineEditorHost {
public:
    // Enter in a box presses ">>", as the window presses it by its name.
    void addLine() override { accept->click(); }
    Totals::Decimal exchangeRate() const override { return {3'485'000}; }
    int chosenRow() const override { return row; }
    void lineHanded() override { ++handed; }
    void linesChanged() override { ++changed; }
    QPushButton* accept = nullptr;  // the editor's ">>"
    int row = 0;                    // the grid row the user stands on
    int handed = 0;                 // lines handed to the grid
    int changed = 0;                // the grid and the totals drawn again
};

void pressEnter(QWidget* target)
{
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &enter);
}

// The shop: pencils at 4.00 with 10 in stock, notebooks at 2.50 with 50.
class LineEditorPanelTest : public WindowTest {
protected:
    LineEditorPanelTest()
        : WindowTest({.products = {{"P1", "LAPIZ", 400, "1", "10"}, {"P2", "CUADERNO", 250, "1", "50"}}})
    {
    }

    void SetUp() override
    {
        WindowTest::SetUp();
        plainSalesSettings();
        g.sin_control_stock = 0;
        holder = std::make_unique<QWidget>();
    }
    void TearDown() override
    {
        panel.reset();
        holder.reset();
        WindowTest::TearDown();
    }

    // The line editor of `member`'s window with the line rules of its row and its buttons.
    void build(const WindowName& member)
    {
        const auto& rows = windowRows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const WindowRow& r) { return r.name == member; });
        ASSERT_NE(row, rows.end());
        profile = profileOf(member);
        panel = std::make_unique<LineEditorPanel>(holder.get(), doc, lineRulesOf(*profile, row->lineEditor()), host);
        accept = panel->addAcceptButton(holder.get());
        host.accept = accept;
        modify = panel->addModifyButton(holder.get());
        remove = panel->addDeleteButton(holder.get());
        holder->show();
    }
    // The first product the member's search finds by the beginning of its name, put
    // into the editor as the search hands it over.
    void take(const char* name)
    {
        const FoundProducts found = searchProducts(*profile, QString::fromLatin1(name), false);
        ASSERT_FALSE(found.products.empty()) << name;
        EXPECT_TRUE(panel->take(found.products.front()));
    }
    // Where the user finishes a line: a click on ">>" or Enter in a box of the editor.
    void finish(const char* route)
    {
        if (QLatin1String(route) == QLatin1String(">>"))
            accept->click();
        else
            pressEnter(panel->findChild<QWidget*>(QString::fromLatin1(route)));
    }
    // The product taken with the quantity and the discount typed, then the line finished.
    void enterLine(const char* name, const char* quantity, const char* discount, const char* route = ">>")
    {
        take(name);
        panel->Text11->setText(QString::fromLatin1(quantity));
        panel->Text35->setText(QString::fromLatin1(discount));
        finish(route);
    }
    // The document's lines as "article quantity discount".
    QStringList lines() const
    {
        QStringList out;
        for (const Line& l : doc.lines)
            out << QStringLiteral("%1 %2 %3").arg(l.article, quantityText(l.quantity), centsText(l.discount));
        return out;
    }

    std::unique_ptr<QWidget> holder;
    DocumentState doc;
    RecordingEditorHost host;
    const DocWindowProfile* profile = nullptr;
    std::unique_ptr<LineEditorPanel> panel;
    QPushButton* accept = nullptr;
    QPushButton* modify = nullptr;
    QPushButton* remove = nullptr;
};

}  // namespace

// The editor shows the document's editor and reads its boxes back; Enter in the
// discount percentage works the line's discount out (a percentage that is no number is
// said and changes nothing); "Terminar Modif" ends a modification and goes away.
TEST_F(LineEditorPanelTest, WorksOnTheDocumentsEditor)
{
    build(Win::frm_busq_venta);
    doc.editor.productId = QStringLiteral("P1");
    doc.editor.article = QStringLiteral("LAPIZ");
    doc.editor.quantity = QStringLiteral("2");
    doc.editor.unitPrice = QStringLiteral("1.50");
    doc.editor.priceCurrency = u'D';
    panel->show();
    EXPECT_EQ(
        QStringList({panel->Text12->text(), panel->Text11->text(), panel->Text29->text(), panel->Label48->text()}),
        QStringList({"LAPIZ", "2", "1.50", "D"}));

    panel->Text11->setText(QStringLiteral("4"));
    panel->read();
    EXPECT_EQ(doc.editor.quantity, QStringLiteral("4"));

    const struct {
        const char* percent;
        const char* discount;  // Text35 and the editor's discount after Enter
        int messages;
    } discounts[] = {{"10", "0.60", 0}, {"diez", "0.60", 1}};
    for (const auto& c : discounts) {
        SCOPED_TRACE(c.percent);
        messages->clear();
        panel->Text30->setText(QString::fromLatin1(c.percent));
        pressEnter(panel->Text30);
        EXPECT_EQ(panel->Text35->text(), QString::fromLatin1(c.discount));
        EXPECT_EQ(doc.editor.discount, QString::fromLatin1(c.discount));
        EXPECT_EQ(messages->texts().size(), c.messages) << messages->texts().join(u'|').toStdString();
    }

    doc.modifying = 0;
    panel->showModifying();
    EXPECT_TRUE(panel->Label46->isVisible());
    panel->Command22->click();
    EXPECT_FALSE(doc.modifying.has_value());
    EXPECT_FALSE(panel->Label46->isVisible());
    EXPECT_FALSE(panel->Command22->isVisible());
}

// ">>" and Enter in the quantity, the line's discount or the warranty hand the editor to
// the grid; a quantity of 0 or none, a decimal comma, a discount over the line's price
// times its quantity, or more than the stock the search read, is refused with its
// message: no line, the editor as typed. Either way the window draws the grid again.
TEST_F(LineEditorPanelTest, AcceptsALineOrSaysWhyNot)
{
    build(Win::frm_busq_venta);
    const QString overLine = QStringLiteral("El descuento no puede ser mayor que el importe de la línea: ");
    const struct {
        const char* route;  // ">>" or the box Enter is pressed in
        const char* quantity;
        const char* discount;
        QString message;  // none: the line is added
        const char* line;
    } cases[] = {
        {">>", "0", "0", QStringLiteral("La cantidad debe ser mayor que cero."), ""},
        {"Text11", "", "0", QStringLiteral("La cantidad debe ser mayor que cero."), ""},
        {">>", "1,5", "0", QStringLiteral("La cantidad \"1,5\" no es un número: escríbala con punto decimal (2.5)."), ""},
        {"Text35", "1", "999", overLine + QStringLiteral("4.00"), ""},
        {">>", "2", "8.01", overLine + QStringLiteral("8.00"), ""},
        {"Text11", "11", "0", QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR AL STOCK ACTUAL, EL SOTCK ES DE 10"), ""},
        {">>", "2", "8", {}, "LAPIZ 2 8.00"},
        {"Text11", "1.5", "0", {}, "LAPIZ 1.5 0.00"},
        {"Text35", "10", "0.50", {}, "LAPIZ 10 0.50"},
        {"Tgaran", "3", "0", {}, "LAPIZ 3 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.quantity + " / " + c.discount);
        doc = DocumentState{};
        panel->forgetProduct();
        host.handed = host.changed = 0;
        messages->clear();
        enterLine("LA", c.quantity, c.discount, c.route);
        const bool added = c.message.isEmpty();
        EXPECT_EQ(messages->texts(), added ? QStringList{} : QStringList{c.message})
            << messages->texts().join(u'|').toStdString();
        EXPECT_EQ(lines(), added ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
        EXPECT_EQ(host.handed, added ? 1 : 0);
        EXPECT_EQ(host.changed, 1);
        EXPECT_EQ(doc.flags.save, added ? SaveMark::Pending : SaveMark::None);
        // Refused, the editor keeps what was typed for the user to correct.
        EXPECT_EQ(panel->Text12->text(), added ? QString() : QStringLiteral("LAPIZ"));
        EXPECT_EQ(panel->Text11->text(), added ? QString() : QString::fromLatin1(c.quantity));
    }
}

// "&Modificar" takes the chosen line back into the editor and reads its stock again by
// the product's key, as it stands now (other sales took some since); ">>" writes it
// over the line. "&Eliminar" deletes the chosen line. The header row or a row with no
// line is refused. The same in a window that searches by name only.
TEST_F(LineEditorPanelTest, ModifiesAndDeletesTheChosenLine)
{
    for (const WindowName& member : {Win::frm_busq_venta, Win::frm_busq_guia}) {
        SCOPED_TRACE(member.str().toStdString());
        doc = DocumentState{};
        host = RecordingEditorHost{};
        build(member);
        enterLine("LA", "2", "0");
        enterLine("CU", "3", "0");
        ASSERT_EQ(lines(), (QStringList{"LAPIZ 2 0.00", "CUADERNO 3 0.00"}));
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 6 WHERE id_articulo = 'P1'"));

        struct Step {
            const char* what;
            std::function<void()> run;
            QStringList messages;
            QStringList lines;
            const char* article;   // Text12 after the step
            const char* quantity;  // Text11 after the step
            bool modifying;        // "modificando..." shown
        };
        const auto onRow = [&](int row, QPushButton* button) {
            return [=, this] {
                host.row = row;
                button->click();
            };
        };
        const auto quantity = [&](const char* typed, const char* route) {
            return [=, this] {
                panel->Text11->setText(QString::fromLatin1(typed));
                finish(route);
            };
        };
        const QStringList both{"LAPIZ 2 0.00", "CUADERNO 3 0.00"};
        const QString blank = QStringLiteral("esta en blanco");
        const Step steps[] = {
            {"modify the header row", onRow(0, modify), {blank}, both, "", "", false},
            {"modify line 1", onRow(1, modify), {}, both, "LAPIZ", "2", true},
            {"more than the stock now",
             quantity("7", ">>"),
             {QStringLiteral("LA CANTIDAD NO PUEDE SER MAYOR AL STOCK ACTUAL, EL SOTCK ES DE 6")},
             both,
             "LAPIZ",
             "7",
             true},
            {"within it", quantity("5", "Text11"), {}, {"LAPIZ 5 0.00", "CUADERNO 3 0.00"}, "", "", false},
            {"delete line 2", onRow(2, remove), {}, {"LAPIZ 5 0.00"}, "", "", false},
            {"delete a row with no line", onRow(2, remove), {blank}, {"LAPIZ 5 0.00"}, "", "", false},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            messages->clear();
            s.run();
            EXPECT_EQ(messages->texts(), s.messages) << messages->texts().join(u'|').toStdString();
            EXPECT_EQ(lines(), s.lines) << lines().join(u'|').toStdString();
            EXPECT_EQ(panel->Text12->text(), QString::fromLatin1(s.article));
            EXPECT_EQ(panel->Text11->text(), QString::fromLatin1(s.quantity));
            EXPECT_EQ(panel->Label46->isVisible(), s.modifying);
        }
        // The modified line kept its number.
        EXPECT_EQ(doc.lines.front().number, 1);
        Db::exec(daz(), QStringLiteral("UPDATE almacen SET stock_actual = 10 WHERE id_articulo = 'P1'"));
        panel.reset();
        holder = std::make_unique<QWidget>();
    }
}

// The warehouse guide's stock card: a loose-unit line's row says what it left, and the
// lines after it keep the guide's own remark.
#include "documents/save_fixture.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class GuideRemarkTest : public SaveTest {};

}  // namespace

TEST_F(GuideRemarkTest, ALaterLineKeepsTheGuidesRemark)
{
    product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("10"),
            QStringLiteral("10"));
    product(QStringLiteral("P2"), QStringLiteral("Tornillos"), QStringLiteral("1"), QStringLiteral("40"));
    Line loose = line(QStringLiteral("P1"), QStringLiteral("Clavos"), 3000, 0);
    loose.measureKind = QStringLiteral("unidades");
    DocumentState doc =
        document(DocType::Guia, {loose, line(QStringLiteral("P2"), QStringLiteral("Tornillos"), 2000, 0)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    in.remark = QStringLiteral("para la obra");
    const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(Win::frm_GR_ALMACEN), doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT id_artic, comentario FROM movim_anglo ORDER BY id_mov")),
              QStringLiteral("P1|3 unidades sueltas, quedan: 7 Unid\nP2|para la obra"));
}

// A product on two lines of a guide, its code typed in small letters on the second: the
// rows follow each other, the first showing the stock the second line then takes from.
TEST_F(GuideRemarkTest, AProductOnTwoLinesInAnyCaseGetsRowsThatFollowEachOther)
{
    product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("10"));
    DocumentState doc = document(DocType::Guia, {line(QStringLiteral("P1"), QStringLiteral("Clavos"), 2000, 0),
                                                 line(QStringLiteral("p1"), QStringLiteral("Clavos"), 1000, 0)});
    DocumentSave::SaveInput in = DocumentSave::inputFromState(doc);
    const DocumentSave::Result r = DocumentSave::run(daz(), *profileOf(Win::frm_GR_ALMACEN), doc, in);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT CANTi, CANTS, cantV FROM movim_anglo ORDER BY id_mov")),
              QStringLiteral("10|8|2\n8|7|1"));
    EXPECT_EQ(rows(QStringLiteral("SELECT stock_actual FROM almacen WHERE id_articulo = 'P1'")), QStringLiteral("7"));
}

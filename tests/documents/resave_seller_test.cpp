// A stored sale opened and saved again as another document (a proforma made an
// invoice) keeps the seller who made it, by key and name, whoever is the first seller
// of the table.
#include "documents/save_fixture.h"

#include "documents/save/document_convert.h"
#include "documents/save/document_open.h"

using namespace Documents;
using namespace SaveFixture;

namespace {

class ResaveSellerTest : public SaveTest {};

}  // namespace

TEST_F(ResaveSellerTest, AnOpenedProformaSavedAsAnInvoiceKeepsItsSeller)
{
    Db::exec(daz(), QStringLiteral("INSERT INTO vendedores (id_vendedor, nombre) VALUES (2, 'Rosa Diaz')"));
    product(QStringLiteral("P1"), QStringLiteral("Clavos"), QStringLiteral("2.5"), QStringLiteral("25"));
    DocumentState proforma = document(DocType::Proforma, {line("P1", "Clavos", 5000, 400)});
    proforma.header.seller.id = QStringLiteral("2");
    ASSERT_TRUE(save(proforma).ok);

    const DocumentOpen::Opened opened = DocumentOpen::open(daz(), sales(), {DocType::Proforma, 1});
    ASSERT_TRUE(opened.ok) << opened.messages.join(u' ').toStdString();
    DocumentState shown = opened.doc;
    shown.header.type = DocType::Factura;
    DocumentSave::SaveInput in = DocumentSave::inputFromState(shown);
    in.header.total = 2000;
    const DocumentSave::Result r = DocumentConvert::run(daz(), sales(), shown, in, DocumentConvert::From::Proforma);
    ASSERT_TRUE(r.ok) << r.messages.join(u' ').toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT tipo_doc, id_vendedor, vendedor FROM doc_venta ORDER BY rid")),
              QStringLiteral("PR|2|Rosa Diaz\nFA|2|Rosa Diaz"));
}

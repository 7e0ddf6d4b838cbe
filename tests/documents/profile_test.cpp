// The twelve document windows' rows: what each offers and what its save writes.
#include "documents/model/profile.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Documents;

TEST(ProfileTest, TwelveWindowsEachWithOneRowUnderItsName)
{
    const std::vector<DocWindowProfile>& rows = profiles();
    ASSERT_EQ(rows.size(), 12u);
    std::set<std::string> names;
    for (const DocWindowProfile& p : rows) {
        SCOPED_TRACE(p.name.name());
        EXPECT_TRUE(names.insert(p.name.name()).second);
        EXPECT_EQ(profileOf(p.name), &p);
        EXPECT_STRNE(p.caption, "");
        // A window that offers a type list starts and restarts on a type of it.
        if (!p.types.empty()) {
            EXPECT_TRUE(p.offers(p.startType));
            EXPECT_TRUE(p.offers(p.newType));
        }
        EXPECT_TRUE(p.gridColumns == 16 || p.gridColumns == 11);
    }
    EXPECT_EQ(profileOf(Win::frmmenu1), nullptr);
}

struct RowCase {
    WindowName name;
    DocType start;
    DocType onNew;
    const char* invoiceCode;  // the header's code of a Factura ("" when it writes none)
    const char* guideCode;    // of a Guia
    Counter guideSeries;
    Counter boletaSeries;
};

const RowCase kRows[] = {
    {Win::frm_busq_venta, DocType::Factura, DocType::Factura, "FA", "GR", Counter::Guia, Counter::Boleta},
    {Win::frm_busq_venta2, DocType::Factura, DocType::Factura, "FA", "GR", Counter::Guia, Counter::Boleta},
    {Win::frm_busq_venta3, DocType::Factura, DocType::Factura, "FA", "GR", Counter::Guia, Counter::Boleta},
    {Win::frm_GR_ALMACEN, DocType::Guia, DocType::Guia, "FA", "GR", Counter::Guia, Counter::Boleta},
    // The order window shows and takes a Guia's number from the Guia series.
    {Win::frm_busq_orden, DocType::Guia, DocType::Boleta, "F", "G", Counter::Guia, Counter::Boleta},
    {Win::frm_busq_guia, DocType::Guia, DocType::Boleta, "F", "G", Counter::Guia, Counter::Boleta},
    {Win::frm_busq_gr, DocType::Guia, DocType::Boleta, "F", "GR", Counter::RemissionGuide, Counter::Boleta},
    // The payments window numbers bills, never a document.
    {Win::frm_pagarletra, DocType::Boleta, DocType::Boleta, "F", "G", Counter::None, Counter::None},
    // A production order has its own series, whatever its type list shows.
    {Win::frm_PRODUC, DocType::Boleta, DocType::Boleta, "OP", "OP", Counter::OrdenProduccion, Counter::OrdenProduccion},
    // Supplies go under their production order's number: no series of their own.
    {Win::frm_INSUMO, DocType::Factura, DocType::Boleta, "", "G", Counter::None, Counter::None},
    {Win::frm_PINTURA, DocType::Boleta, DocType::Boleta, "F", "G", Counter::Guia, Counter::Boleta},
    {Win::frm_busq_venta1, DocType::Boleta, DocType::Boleta, "F", "G", Counter::Guia, Counter::Boleta},
};

TEST(ProfileTest, StartTypesCodesAndSeriesPerWindow)
{
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(c.name.name());
        const DocWindowProfile* p = profileOf(c.name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->startType, c.start);
        EXPECT_EQ(p->newType, c.onNew);
        EXPECT_EQ(p->writesHeader(DocType::Factura) ? p->headerCode(DocType::Factura) : QString(),
                  QString::fromLatin1(c.invoiceCode));
        EXPECT_EQ(p->writesHeader(DocType::Guia) ? p->headerCode(DocType::Guia) : QString(),
                  QString::fromLatin1(c.guideCode));
        EXPECT_EQ(p->counterFor(DocType::Guia), c.guideSeries);
        EXPECT_EQ(p->counterFor(DocType::Boleta), c.boletaSeries);
    }
}

TEST(ProfileTest, WhatOnlySomeWindowsDo)
{
    const DocWindowProfile& venta = *profileOf(Win::frm_busq_venta);
    EXPECT_EQ(venta.show, ShowFilter::NotThree);
    EXPECT_EQ(venta.category, CategoryFilter::NotInsumos);
    EXPECT_TRUE(venta.composites);
    EXPECT_EQ(venta.lineCodes, CodeSet::TwoLetter);
    EXPECT_EQ(venta.stockCardCodes, CodeSet::OneLetter);

    const DocWindowProfile& almacen = *profileOf(Win::frm_GR_ALMACEN);
    EXPECT_EQ(almacen.forcedType, DocType::Guia);
    EXPECT_FALSE(almacen.refusesZeroStock);
    EXPECT_TRUE(almacen.priceForcedZero);
    EXPECT_EQ(almacen.stock, StockDirection::InOutByCheck);
    EXPECT_TRUE(almacen.proformaMovesStock);

    EXPECT_EQ(profileOf(Win::frm_busq_orden)->category, CategoryFilter::OnlyInsumos);
    EXPECT_EQ(profileOf(Win::frm_busq_guia)->category, CategoryFilter::NotInsumos);
    EXPECT_EQ(profileOf(Win::frm_busq_gr)->headerTable, HeaderTable::DocGr);
    EXPECT_EQ(profileOf(Win::frm_busq_gr)->lineEditor, LineEditorKind::None);

    const DocWindowProfile& produc = *profileOf(Win::frm_PRODUC);
    EXPECT_EQ(produc.stock, StockDirection::Up);
    EXPECT_FALSE(produc.writesLines);
    EXPECT_EQ(produc.cash, CashPosting::None);

    const DocWindowProfile& insumo = *profileOf(Win::frm_INSUMO);
    EXPECT_TRUE(insumo.writesHeader(DocType::Proforma));
    EXPECT_FALSE(insumo.writesHeader(DocType::Boleta));
    EXPECT_EQ(insumo.lineCodes, CodeSet::ProductionOrder);

    // The paint document keeps its header and lines, so it can be opened and annulled.
    const DocWindowProfile& pintura = *profileOf(Win::frm_PINTURA);
    EXPECT_EQ(pintura.headerTable, HeaderTable::DocVenta);
    EXPECT_TRUE(pintura.writesLines);

    const DocWindowProfile& caja = *profileOf(Win::frm_busq_venta1);
    EXPECT_EQ(caja.gridColumns, 11);
    EXPECT_EQ(caja.search, SearchPanel::WaitingOrders);
    EXPECT_EQ(caja.cash, CashPosting::CashBook);
    EXPECT_TRUE(caja.movementLog);
    EXPECT_FALSE(caja.offers(DocType::Guia));

    EXPECT_FALSE(profileOf(Win::frm_pagarletra)->issuesNumbers);
}

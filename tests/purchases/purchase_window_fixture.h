#pragma once
// The purchase windows' tests: a shop logged in at level 1 with two products in store
// "1" and the day's rate 3.5, the windows opened as the menus open them, and helpers
// that hand a product over as the product picker does and type into the line editor.
#include "base/clock.h"
#include "base/state.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "purchases/purchase_rows_fixture.h"
#include "purchases/purchase_window.h"
#include "support/fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace PurchaseWindowFixture {

using namespace Purchases;
using PurchaseRows::rows;

class PurchaseWindowTest : public InstallationTest {
protected:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ADMIN"), 1);
        g.modo_inventario = 0;
        g.rubro_negocio = 0;
        g.modo_series = 0;
        g.sin_control_stock = 0;
        g.tipo_instalacion = QStringLiteral("0");
        g.cod_local_predefinido = QStringLiteral("1");
        g.tipo_cambio = 3.5f;
        writeSetting(SharedSettings::File::Rate, {QStringLiteral("3.5")});  // the day's rate, as the login took it
        PurchaseRows::product(QStringLiteral("P1"), QStringLiteral("CUADERNO"), 3, QStringLiteral("50"));
        PurchaseRows::product(QStringLiteral("B1"), QStringLiteral("COLA 500ML"), 18, QStringLiteral("4"));
    }

    static PurchaseWindow* open(const WindowName& w)
    {
        Forms::show(w);
        return dynamic_cast<PurchaseWindow*>(Forms::loaded(w));
    }

    // A product handed over as the picker hands it: its price in its own currency
    // ("S" or "D"), in packages ("medida") or loose units ("unidades").
    static PurchasePick pickOf(const char* id, const char* name, const char* currency = "S",
                               std::optional<const char*> price = "5", const char* unit = "medida")
    {
        PurchasePick p;
        p.id_articulo = QString::fromLatin1(id);
        p.articulo = QString::fromLatin1(name);
        p.moneda = QString::fromLatin1(currency);
        p.cod_local = QStringLiteral("1");
        p.cod_u = QStringLiteral("1");
        p.stock = QStringLiteral("50");
        p.unidad = QString::fromLatin1(unit);
        if (price) p.precio = QString::fromLatin1(*price);
        return p;
    }

    template <class T = QLineEdit>
    static T* box(Form* w, const char* name)
    {
        return w->control<T>(QString::fromLatin1(name));
    }
    static QString text(Form* w, const char* name) { return box(w, name)->text(); }
    static void type(Form* w, const char* name, const QString& t) { box(w, name)->setText(t); }

    // The product picked, its quantity (and price, serial) typed, and ">>".
    static void add(PurchaseWindow* w, const PurchasePick& p, const char* quantity = "1", const char* price = nullptr,
                    const char* serial = nullptr)
    {
        w->takePick(p);
        type(w, "Text11", QString::fromLatin1(quantity));
        if (price) type(w, "Text29", QString::fromLatin1(price));
        if (serial) type(w, "Tserie", QString::fromLatin1(serial));
        w->press(QStringLiteral("Command23"));
    }

    // The grid's lines as the user reads them: code, designation, quantity, price,
    // amount, line number, unit, IGV mark and serial, a line a row.
    static QString gridLines(PurchaseWindow* w)
    {
        auto* grid = box<FlexGrid>(w, "MSFlexGrid1");
        const GridLayout layout = w->row().grid;
        QStringList out;
        for (int r = 1; r < grid->Rows() && !grid->TextMatrix(r, layout.numberColumn()).isEmpty(); ++r) {
            QStringList cells;
            for (int c : {layout.codeColumn, 1, 3, 4, 7, layout.numberColumn(), 10, 12, 13})
                cells << grid->TextMatrix(r, c);
            out << cells.join(u'|');
        }
        return out.join(u'\n');
    }
    // The line editor's boxes: designation, quantity, price, currency, serial.
    static QString editor(PurchaseWindow* w)
    {
        return QStringList{text(w, "Text12"), text(w, "Text11"), text(w, "Text29"), box<QLabel>(w, "Label48")->text(),
                           text(w, "Tserie")}
            .join(u'|');
    }
    static void chooseRow(PurchaseWindow* w, int row) { box<FlexGrid>(w, "MSFlexGrid1")->setRow(row); }
};

}  // namespace PurchaseWindowFixture

#pragma once
// A small shop's sales for the sales movement and sales statistics windows: two clients,
// two sellers, four documents with one line each (numbers 0, 40, 41, 42), and what the
// windows' tests look at (grid columns, the report preview shown).
#include "common/db.h"
#include "common/flexgrid.h"
#include "common/preview.h"
#include "support/fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>

class SalesWindowsTest : public InstallationTest {
public:
    void SetUp() override
    {
        InstallationTest::SetUp();
        loginAs(QStringLiteral("ANA"), 1);
        db = Db::get(QStringLiteral("daz"));
        Db::exec(db, "INSERT INTO clientes (id_cliente, nombre) VALUES (7, 'Ana Rojas'), (8, 'Beto Diaz')");
        Db::exec(db, "INSERT INTO vendedores (id_vendedor, nombre) VALUES (1, 'Luis Paz'), (2, 'Mara Sol')");
        Db::exec(db, "INSERT INTO doc_venta (tipo_doc, nro_doc, id_cliente, id_vendedor, nombre_cliente, moneda, "
                     "fecha_num, fecha_tex) VALUES "
                     "('FA', 40, 7, 1, 'Ana Rojas', 'Soles', '20260305', '05/03/2026'), "
                     "('BO', 41, 7, 2, 'Ana Rojas', 'Soles', '20260228', '28/02/2026'), "
                     "('FA', 42, 8, 2, 'Beto Diaz', 'Soles', '20260310', '10/03/2026'), "
                     "('BO', 0, NULL, NULL, 'Varios', 'Soles', '20260101', '01/01/2026')");
        Db::exec(db, "INSERT INTO det_doc_venta (tipo_doc, nro_doc, articulo, cantidad, precio_unit, importe, obs) "
                     "VALUES ('FA', 40, 'ARROZ', 2, 5, 10, 'UND'), ('BO', 41, 'AZUCAR', 3, 3, 9, 'KG'), "
                     "('FA', 42, 'INCA KOLA', 1, 4, 4, 'UND'), ('BO', 0, 'MUESTRA', 1, 0, 0, NULL)");
    }
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top)) p->close();
        processEvents();
        db = QSqlDatabase();
        InstallationTest::TearDown();
    }

    // The cells of the grid's column headed `name` (row 0), data rows from row 1.
    static QStringList column(FlexGrid* grid, const QString& name)
    {
        QStringList out;
        for (int c = 0; c < grid->Cols(); ++c)
            if (grid->TextMatrix(0, c) == name)
                for (int r = 1; r < grid->Rows(); ++r) out << grid->TextMatrix(r, c);
        return out;
    }
    static QStringList headers(FlexGrid* grid)
    {
        QStringList out;
        for (int c = 0; c < grid->Cols(); ++c) out << grid->TextMatrix(0, c);
        return out;
    }
    static void key(QWidget* w, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // The report previews shown, and the texts of the first page of the last one.
    static QList<PreviewWindow*> previews()
    {
        QList<PreviewWindow*> out;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<PreviewWindow*>(top); p && p->isVisible()) out << p;
        return out;
    }
    static QStringList pageTexts(PreviewWindow* p)
    {
        QStringList out;
        for (const PrintOp& op : p->preview()->opsOnPage(1))
            if (op.kind == PrintOp::Text) out << op.text;
        return out;
    }
    static void closePreviews()
    {
        for (PreviewWindow* p : previews()) p->close();
        processEvents();
    }

    QSqlDatabase db;
};

#pragma once
// A small shop's sales for the sales movement and sales statistics windows: two clients,
// two sellers, four documents with one line each (numbers 0, 40, 41, 42), and what the
// windows' tests look at (grid columns, the report preview shown).
#include "data/db.h"
#include "forms/flexgrid.h"
#include "print/preview.h"
#include "registers/sales_rows_fixture.h"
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
        addSalesRows(db);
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

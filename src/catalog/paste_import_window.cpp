/*
 * Turns two typed sizes and the clipboard's text into rows for the import, and shows what the
 * import answers. The grid is the one store between the steps: pasting writes the text into it,
 * and saving reads it back, with whatever was edited there since. Pasting and saving take their
 * row count afresh from txtfilas, cut to the grid as it stands, so a number typed after sizing
 * changes what the next step covers.
 */
#include "catalog/paste_import_window.h"

#include "data/db.h"
#include "forms/clipboard.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "values/values.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <cmath>

namespace {

// A typed grid size stays within what a window can hold.
constexpr int kMaxRows = 5000;
constexpr int kMaxColumns = 100;

// A typed size as a whole number within 0..max, checked while it is still a floating
// number: a huge, negative or endless value never reaches the integer conversion.
int typedSize(const QString& text, int max)
{
    const double v = Val(text);
    // An infinite value gives 0 here, not the maximum; a fraction below 1, such as 0.5, passes and
    // becomes 0 in the conversion below.
    if (!std::isfinite(v) || v <= 0) return 0;
    return v >= max ? max : int(v);
}

}  // namespace

PasteImportWindow::PasteImportWindow() : Form(Win::frm_traslado.str())
{
    setWindowTitle(QStringLiteral("Form2"));
    resize(900, 560);
    auto* grid = new QGridLayout(this);

    txtfilas = named<QLineEdit>(this, QStringLiteral("txtfilas"), QStringLiteral("15"));
    txtcol = named<QLineEdit>(this, QStringLiteral("txtcol"), QStringLiteral("15"));
    Text2 = named<QLineEdit>(this, QStringLiteral("Text2"), QStringLiteral("0"));
    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"), QStringLiteral("15"));
    Text1->setReadOnly(true);
    Command4 = addButton(QStringLiteral("Command4"), QString(), [this] { Command4_Click(); });
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("pegar"), [this] { Command1_Click(); });
    // Stays disabled until Command4_Click has sized the grid or a save has succeeded.
    Command1->setEnabled(false);
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("Grabar"), [this] { Command3_Click(); });
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Salir"), [this] { Command2_Click(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command2")); }));

    auto label = [this](const QString& caption) { return new QLabel(caption, this); };
    grid->addWidget(label(QStringLiteral("nro filas")), 0, 0);
    grid->addWidget(txtfilas, 0, 1);
    grid->addWidget(label(QStringLiteral("nro columnas")), 0, 2);
    grid->addWidget(txtcol, 0, 3);
    grid->addWidget(Command4, 0, 4);
    grid->addWidget(Command1, 0, 5);
    grid->addWidget(label(QStringLiteral("poner en stock minimo :")), 0, 6);
    grid->addWidget(Text2, 0, 7);
    grid->addWidget(Text1, 0, 8);
    grid->addWidget(Command3, 0, 9);
    grid->addWidget(Command2, 0, 10);

    MSFlexGrid4 = new FlexGrid(this, QStringLiteral("MSFlexGrid4"));
    MSFlexGrid4->setFixedRows(1);
    MSFlexGrid4->setFixedCols(0);
    MSFlexGrid4->setRows(10);
    MSFlexGrid4->setCols(30);
    grid->addWidget(MSFlexGrid4, 1, 0, 1, 11);
    grid->setRowStretch(1, 1);
}

// The heading row does not count: on the starting grid of 10 rows, the default 15 gives 9.
int PasteImportWindow::rowsAsked() const { return typedSize(txtfilas->text(), MSFlexGrid4->Rows() - 1); }

// txtcol is the number of the last column, not a count: 15 covers columns 0 to 15, which are 16
// columns.
int PasteImportWindow::lastColumnAsked() const { return typedSize(txtcol->text(), MSFlexGrid4->Cols() - 1); }

void PasteImportWindow::Command4_Click()
{
    MSFlexGrid4->setRows(typedSize(txtfilas->text(), kMaxRows) + 1);
    // The bound is one less than kMaxColumns because column 0 is added: 100 typed becomes 99, plus
    // 1 is 100 columns.
    MSFlexGrid4->setCols(typedSize(txtcol->text(), kMaxColumns - 1) + 1);
    Command1->setEnabled(true);
}

void PasteImportWindow::Command1_Click()
{
    const int rows = rowsAsked();
    const int lastColumn = lastColumnAsked();
    const PasteImport::Paste pasted = PasteImport::paste(Clipboard::text(), rows, lastColumn);
    if (!pasted.ok) {
        showOutcome(pasted);
        return;
    }
    // Writes the whole block, also past the end of the text. Otherwise a paste of 3 lines over an
    // earlier one of 10 would leave 7 old rows to be saved with the new ones.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c <= lastColumn; ++c) {
            const QStringList line = r < pasted.rows.size() ? pasted.rows.at(r) : QStringList();
            MSFlexGrid4->setTextMatrix(r + 1, c, c < line.size() ? line.at(c) : QString());
        }
    showOutcome(pasted);
}

// Takes the full width of the grid, whatever txtcol says now. Rows that are no product rows stay
// in, so that the row number in a refusal matches the grid's row.
PasteImport::Rows PasteImportWindow::gridRows() const
{
    PasteImport::Rows rows;
    for (int r = 1; r <= rowsAsked(); ++r) {
        QStringList cells;
        for (int c = 0; c < MSFlexGrid4->Cols(); ++c) cells << MSFlexGrid4->TextMatrix(r, c);
        rows.append(cells);
    }
    return rows;
}

PasteImport::ImportOutcome PasteImportWindow::Command3_Click()
{
    // Read before the loop fills the empty cells, so this save works on the cells as they were.
    // The result agrees: an empty price is saved as 0, and an empty currency gives the same word
    // as a blank.
    const PasteImport::Rows rows = gridRows();
    // The grid shows the values an empty cell is saved with.
    for (int r = 0; r < rows.size(); ++r) {
        if (!PasteImport::isProductRow(rows.at(r))) continue;
        for (int c = PasteImport::ColCurrency; c <= 14 && c < MSFlexGrid4->Cols(); ++c)
            if (MSFlexGrid4->TextMatrix(r + 1, c).isEmpty())
                MSFlexGrid4->setTextMatrix(r + 1, c,
                                           c == PasteImport::ColPrice ? QStringLiteral("0") : QStringLiteral(" "));
    }
    const PasteImport::ImportOutcome out = PasteImport::save(Db::get(QStringLiteral("daz")), rows, Text2->text());
    // Counts the rows handed over, headings and empty rows included, not the products added.
    Text1->setText(QString::number(rows.size()));
    if (out.ok) Command1->setEnabled(true);
    showOutcome(out);
    return out;
}

void PasteImportWindow::Command2_Click() { Unload(); }

void registerPasteImport() { Forms::registerForm<PasteImportWindow>(Win::frm_traslado); }

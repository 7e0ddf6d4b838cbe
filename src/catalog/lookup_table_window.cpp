#include "catalog/lookup_table_window.h"

#include "base/state.h"
#include "data/db.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/headings.h"
#include "values/values.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using Categories::Lookup;

namespace {

// What "A&ceptar" carries out, by the operation code kept in Text1.
struct Operation {
    const char* code;
    Lookup kind;
    bool adds;
};
constexpr Operation kOperations[] = {
    {"1", Lookup::SaleUnits, true},       {"2", Lookup::SaleUnits, false}, {"11", Lookup::PurchaseUnits, true},
    {"22", Lookup::PurchaseUnits, false}, {"33a", Lookup::Stores, true},   {"33b", Lookup::Stores, false},
    {"44a", Lookup::Uses, true},          {"44b", Lookup::Uses, false},
};

const Operation* operationOf(const QString& code)
{
    for (const Operation& op : kOperations)
        if (code == QLatin1String(op.code)) return &op;
    return nullptr;
}

QString operationCode(Lookup kind, bool adds)
{
    for (const Operation& op : kOperations)
        if (op.kind == kind && op.adds == adds) return QString::fromLatin1(op.code);
    return {};
}

// The headings of the tables' columns, and the window's title over each table.
const Headings& lookupHeadings()
{
    static const Headings h = {{QStringLiteral("medida_venta"), QStringLiteral("Código")},
                               {QStringLiteral("medida_compra"), QStringLiteral("Código")},
                               {QStringLiteral("cod_local"), QStringLiteral("Código")},
                               {QStringLiteral("cod_u"), QStringLiteral("Código")},
                               {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                               {QStringLiteral("cantidad"), QStringLiteral("Cantidad")},
                               {QStringLiteral("local"), QStringLiteral("Local")},
                               {QStringLiteral("direcc"), QStringLiteral("Dirección")},
                               {QStringLiteral("uso"), QStringLiteral("Uso")}};
    return h;
}

QString titleOf(Lookup kind)
{
    switch (kind) {
        case Lookup::SaleUnits:
            return QStringLiteral("Medidas de Venta");
        case Lookup::PurchaseUnits:
            return QStringLiteral("Medidas de Compra");
        case Lookup::Stores:
            return QStringLiteral("Locales");
        case Lookup::Uses:
            return QStringLiteral("Usos");
    }
    return {};
}

// The user took the focus elsewhere in the window (not a message box or another window).
bool userMovedFocus(const QFocusEvent* e)
{
    return e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
           e->reason() == Qt::MouseFocusReason || e->reason() == Qt::ShortcutFocusReason;
}

}  // namespace

LookupTableWindow::LookupTableWindow() : Form(Win::frm_alma3b.str())
{
    setWindowTitle(QStringLiteral(" "));
    auto* layout = new QVBoxLayout(this);

    // The list panel.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* listLayout = new QHBoxLayout(Frame1);
    listLayout->setContentsMargins(0, 0, 0, 0);
    MSFlexGrid1 = new FlexGrid(Frame1, QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(0);
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setCols(2);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGrid1->horizontalHeader()->setStretchLastSection(true);
    listLayout->addWidget(MSFlexGrid1, 1);
    auto* listButtons = new QVBoxLayout;
    Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("S&eleccionar"), [this] { Command2_Click(); });
    Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("&Agregar"), [this] { Command3_Click(); });
    Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("&Modificar"), [this] { Command5_Click(); });
    Command6 = addButton(QStringLiteral("Command6"), QStringLiteral("E&liminar"), [this] { Command6_Click(); });
    Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("Salir"), [this] { Unload(); });
    for (QPushButton* b : {Command2, Command3, Command5, Command6, Command4}) {
        b->setParent(Frame1);
        listButtons->addWidget(b);
    }
    listButtons->addStretch();
    listLayout->addLayout(listButtons);
    layout->addWidget(Frame1, 1);

    // The entry panel, under the list.
    entryPanel = new QWidget(this);
    entryPanel->setObjectName(QStringLiteral("entryPanel"));
    auto* entry = new QGridLayout(entryPanel);
    Label1 = named<QLabel>(entryPanel, QStringLiteral("Label1"), QStringLiteral("codigo de medida"));
    Label9 = named<QLabel>(entryPanel, QStringLiteral("Label9"), QStringLiteral("Descripcion"));
    Label10 = named<QLabel>(entryPanel, QStringLiteral("Label10"), QStringLiteral("Cantidad"));
    Text5 = named<QLineEdit>(entryPanel, QStringLiteral("Text5"));
    Text3 = named<QLineEdit>(entryPanel, QStringLiteral("Text3"));
    Text4 = named<QLineEdit>(entryPanel, QStringLiteral("Text4"));
    entry->addWidget(Label1, 0, 0);
    entry->addWidget(Text5, 0, 1);
    entry->addWidget(Label9, 1, 0);
    entry->addWidget(Text3, 1, 1);
    entry->addWidget(Label10, 2, 0);
    entry->addWidget(Text4, 2, 1);
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("A&ceptar"), [this] { Command1_Click(); });
    Command8 = addButton(QStringLiteral("Command8"), QStringLiteral("&Salir"), [this] { Unload(); });
    Command1->setParent(entryPanel);
    Command8->setParent(entryPanel);
    entry->addWidget(Command1, 0, 2);
    entry->addWidget(Command8, 1, 2);
    entry->setRowStretch(3, 1);
    layout->addWidget(entryPanel, 1);
    // A unit's code is handed out by the program; only stores and uses type theirs.
    Label1->hide();
    Text5->hide();

    Text1 = named<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->hide();

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, Forms::guarded([this] { runHandler(QStringLiteral("Command4")); }));
    for (QLineEdit* t : {Text5, Text3, Text4}) t->installEventFilter(this);
    showList(true);
    resize(7200 / 15, 3600 / 15);
}

void LookupTableWindow::Form_Load()
{
    centerOnScreen();
    Text1->setText(g.modo_edicion);
    if (!isNumeric(g.modo_edicion)) {
        msgbox(QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION"));
        Unload();
        return;
    }
    kind_ = Categories::lookupOfMode(static_cast<int>(Val(g.modo_edicion)));
    if (!kind_) return;
    setWindowTitle(titleOf(*kind_));
    try {
        reloadList();
    } catch (const DbError&) {
        msgbox(QStringLiteral("NO ESTA PERMITIDO REALIZAR ESTA ACCION"));
        Unload();
    }
}

void LookupTableWindow::showList(bool list)
{
    Frame1->setVisible(list);
    entryPanel->setVisible(!list);
    if (list) MSFlexGrid1->setFocus();
}

void LookupTableWindow::reloadList()
{
    const QStringList headers = Categories::lookupHeaders(*kind_);
    const auto rows = Categories::listLookup(Db::get(QStringLiteral("daz")), *kind_);
    MSFlexGrid1->setCols(static_cast<int>(headers.size()));
    MSFlexGrid1->setRows(1 + static_cast<int>(rows.size()));
    for (int c = 0; c < headers.size(); ++c) MSFlexGrid1->setTextMatrix(0, c, headingOf(lookupHeadings(), headers[c]));
    // The code narrow, the name wide; the last column takes what is left.
    MSFlexGrid1->setColWidth(0, 900);
    if (headers.size() > 2) MSFlexGrid1->setColWidth(1, 2400);
    int r = 1;
    for (const Categories::LookupRow& row : rows) {
        const QStringList cells{row.code, row.name, row.third};
        for (int c = 0; c < headers.size(); ++c) MSFlexGrid1->setTextMatrix(r, c, cells[c]);
        ++r;
    }
    if (!rows.empty()) MSFlexGrid1->setRow(1);
}

QString LookupTableWindow::currentCode() const
{
    const int row = MSFlexGrid1->Row();
    if (row < MSFlexGrid1->FixedRows() || row >= MSFlexGrid1->Rows()) return {};
    return MSFlexGrid1->TextMatrix(row, 0);
}

void LookupTableWindow::prepareEntry()
{
    if (*kind_ == Lookup::Stores) {
        Label1->setText(QStringLiteral("Cod_local"));
        Label9->setText(QStringLiteral("Local"));
        Label10->setText(QStringLiteral("Direccion"));
    } else if (*kind_ == Lookup::Uses) {
        Label1->setText(QStringLiteral("Codigo_uso"));
        Label9->setText(QStringLiteral("Uso"));
        Label10->hide();
        Text4->hide();
    }
    if (*kind_ == Lookup::Stores || *kind_ == Lookup::Uses) {
        Label1->show();
        Text5->show();
        Text5->setFocus();
    } else {
        Text3->setFocus();
    }
}

void LookupTableWindow::Command3_Click()
{
    if (!kind_) return;
    showList(false);
    editedCode_.clear();
    Text1->setText(operationCode(*kind_, true));
    for (QLineEdit* t : {Text5, Text3, Text4}) t->clear();
    if (*kind_ == Lookup::Stores) Text4->setText(QStringLiteral(" "));
    prepareEntry();
}

void LookupTableWindow::Command5_Click()
{
    if (!kind_) return;
    const QString code = currentCode();
    if (code.isEmpty()) return;
    const auto row = Categories::findLookup(Db::get(QStringLiteral("daz")), *kind_, code);
    if (!row) return;
    showList(false);
    editedCode_ = row->code;
    Text1->setText(operationCode(*kind_, false));
    Text5->setText(row->code);
    Text3->setText(row->name);
    Text4->setText(row->third);
    prepareEntry();
}

void LookupTableWindow::Command1_Click()
{
    const Operation* op = operationOf(Text1->text());
    if (!kind_ || !op || op->kind != *kind_ || (!op->adds && editedCode_.isEmpty())) {
        showList(true);
        return;
    }
    const Categories::LookupRow row{Text5->text(), Text3->text(), Text4->text()};
    QSqlDatabase db = Db::get(QStringLiteral("daz"));
    Outcome out;
    try {
        out =
            op->adds ? Categories::addLookup(db, *kind_, row) : Categories::updateLookup(db, *kind_, editedCode_, row);
    } catch (const DbError& e) {
        out.failSave(e, QStringLiteral("los datos"));
    }
    showOutcome(out);
    if (!out) return;  // the entry panel keeps what was typed
    reloadList();
    for (QLineEdit* t : {Text5, Text3, Text4}) t->clear();
    showList(true);
}

void LookupTableWindow::Command6_Click()
{
    if (!kind_) return;
    const int answer = msgbox(QStringLiteral("desea eliminar este ITEM?"), Msg::YesNoCancel | Msg::DefaultButton2,
                              QStringLiteral("ADVERTENCIA"));
    if (answer != Msg::Yes) return;
    const QString code = currentCode();
    if (code.isEmpty()) return;
    showOutcome(Categories::deleteLookup(Db::get(QStringLiteral("daz")), *kind_, code));
    reloadList();
}

void LookupTableWindow::Command2_Click()
{
    const QString code = currentCode();
    if (kind_ && (*kind_ == Lookup::SaleUnits || *kind_ == Lookup::PurchaseUnits) && !code.isEmpty()) {
        if (auto* requester = dynamic_cast<UnitRequester*>(requester_.data()))
            requester->receiveUnit(*kind_, code, MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 1));
    }
    Unload();
}

bool LookupTableWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Text5)
                Text3->setFocus();
            else
                runHandler(QStringLiteral("Command1"));
            return true;
        }
    }
    // A store or use needs a numeric code; leaving the box for "&Salir" is let through.
    if (event->type() == QEvent::FocusOut && watched == Text5 && !Text5->isHidden() && !entryPanel->isHidden() &&
        userMovedFocus(static_cast<QFocusEvent*>(event)) && Val(Text5->text()) == 0 && !Command8->hasFocus()) {
        Forms::guard([this] {
            msgbox(Categories::msgNotNumericCode());
            Text5->setFocus();
        });
    }
    return Form::eventFilter(watched, event);
}

// A second program at a point of sale's cash desk, started by the first-day walk on the
// same installation folder: it logs in as the cashier, who goes straight to the cash
// desk, lists the waiting orders, views the one it is told and bills it, printing to a PDF
// file. It answers the one question the bill asks (normal print) with yes.
//
//   cash_desk_biller <folder> <user> <password> <order> <pdf> [<picture>]
//
// On its standard output, one line each, in order: "pedidos: <the numbers listed>",
// "total: <the total shown>", then "mensaje: <text>" for every message box the program
// showed (line breaks written as \n) and "fin" when the cash desk is still open at the
// end. With <picture>, the cash desk showing the order is drawn into that PNG file.
// Exit status 0 when it got as far as the bill, 2 when it could not.
#include "app/all_forms.h"
#include "base/state.h"
#include "data/installation.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"
#include "print/printer.h"
#include "shell/login_window.h"
#include "support/scripted_messages.h"
#include "support/test_program.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

namespace {

void out(const QString& line) { std::fprintf(stdout, "%s\n", line.toUtf8().constData()); }

int refuse(const QString& why)
{
    out(QStringLiteral("error: ") + why);
    std::fflush(stdout);
    return 2;
}

// A button the cashier sees, clicked.
bool click(Form* w, const char* name)
{
    auto* b = w->control<QPushButton>(QString::fromLatin1(name));
    if (!b || !b->isVisible() || !b->isEnabled()) return false;
    b->click();
    return true;
}

int bill(const QStringList& args, ScriptedMessages& messages)
{
    const QString folder = args.value(1);
    const QString order = args.value(4);
    g.carpeta_programa = folder;
    Forms::show(Win::frmpass);
    auto* login = Forms::get<LoginWindow>(Win::frmpass);
    if (!login) return refuse(QStringLiteral("no login window"));
    login->Combo1->setCurrentText(args.value(2));
    login->Text1->setText(args.value(3));
    login->press(QStringLiteral("Command1"));
    // The cashier of a point of sale goes straight to the cash desk.
    Form* desk = Forms::loaded(Win::frm_busq_venta1);
    if (!desk || !desk->isVisible()) return refuse(QStringLiteral("the cash desk is not shown"));

    if (!click(desk, "cmdbuscar")) return refuse(QStringLiteral("no \"Buscar Pedidos\""));
    auto* list = desk->control<FlexGrid>(QStringLiteral("MSFlexGrid4"));
    QStringList numbers;
    int row = -1;
    for (int r = 1; r < list->Rows(); ++r) {
        numbers << list->TextMatrix(r, 0);
        if (list->TextMatrix(r, 0) == order) row = r;
    }
    out(QStringLiteral("pedidos: ") + numbers.join(u' '));
    if (row < 0) return refuse(QStringLiteral("order %1 is not listed").arg(order));
    list->setRow(row);
    if (!click(desk, "Command34")) return refuse(QStringLiteral("no \"Ver Pedido\""));
    out(QStringLiteral("total: ") + desk->control<QLineEdit>(QStringLiteral("Text8"))->text());
    if (args.size() > 6) {
        desk->resize(qMin(desk->width(), 1366), qMin(desk->height(), 768));
        if (!desk->grab().save(args.value(6))) return refuse(QStringLiteral("the picture was not written"));
    }

    setPrinter(DevicePrinter::pdf(args.value(5)));
    messages.answer(Msg::Yes);  // "desea impresion normal?"
    const bool billed = click(desk, "Command29");
    setPrinter(nullptr);
    if (!billed) return refuse(QStringLiteral("no \"Grabar e Imprimir\""));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    TestProgram::beforeApplication();
    QApplication app(argc, argv);
    TestProgram::afterApplication();
    const QStringList args = QApplication::arguments();
    if (args.size() < 6) return refuse(QStringLiteral("usage: <folder> <user> <password> <order> <pdf> [<picture>]"));

    int status = 0;
    {
        ScriptedMessages messages;
        Forms::setEndProgramHandler([] {});
        status = bill(args, messages);
        for (const QString& text : messages.texts())
            out(QStringLiteral("mensaje: ") + QString(text).replace(u'\n', QStringLiteral("\\n")));
        if (Form* desk = Forms::loaded(Win::frm_busq_venta1); desk && desk->isVisible()) out(QStringLiteral("fin"));
        Forms::unloadAll();
        Forms::setEndProgramHandler(nullptr);
    }
    std::fflush(stdout);
    return status;
}

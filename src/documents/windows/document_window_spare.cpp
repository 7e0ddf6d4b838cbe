// Procedures some members keep although no control of theirs raises them: each is
// registered hidden by the name its member's row gives, for whoever presses it, and
// runs the live step it copies. A statement whose control the window lacks is left out.
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"

#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <map>

namespace Documents {

void DocumentWindow::buildSpareHandlers()
{
    const std::map<QString, std::function<void()>> steps = {
        // Enter in the number of bills presses the bills button, where the window has one.
        {QStringLiteral("Text34_KeyPress"), [this] { runHandler(QStringLiteral("Command4")); }},
        // The window's Frame9 hidden (the bank or new-order panel, or the barcode panel).
        {QStringLiteral("Label66_Click"), [this] { hideFrame9(); }},
        {QStringLiteral("ocultar_Frame9"), [this] { hideFrame9(); }},
        {QStringLiteral("Command37_Click"), [this] { showNumberBox(); }},
        {QStringLiteral("Option3_Click"),
         [this] {
             if (search_) search_->chooseUnits();
         }},
        {QStringLiteral("Option4_Click"),
         [this] {
             if (search_) search_->chooseUnits();
         }},
        // "Ver Otros": the search frame enabled and the code-entry strip shown.
        {QStringLiteral("Command31_Click"),
         [this] {
             if (QWidget* frame = control<QWidget>(QStringLiteral("Frame2"))) frame->setEnabled(true);
             showControl("Picture1");
         }},
        // The unit choice and "&Desempacar" shown.
        {QStringLiteral("Check1_Click"),
         [this] {
             showControl("Frame6");
             showControl("Command26");
         }},
        // The instalment panel's "Cancelar": the window has no such panel; cash is chosen.
        {QStringLiteral("Command36_Click"),
         [this] {
             if (header_) header_->Option1->setChecked(true);
         }},
        // "Se&rvicios": the typed services, for this window's line editor.
        {QStringLiteral("Command19_Click"), [this] { openServices(); }},
        // The options panel's "&Cerrar".
        {QStringLiteral("Command14_Click"), [this] { hideControl("Frame4"); }},
        // The waiting orders listed, and the user put on them.
        {QStringLiteral("txtbusqueda_KeyPress"),
         [this] {
             runHandler(QStringLiteral("cmdbuscar"));
             if (QWidget* orders = control<QWidget>(QStringLiteral("MSFlexGrid4"))) orders->setFocus();
         }},
    };
    for (const char* name : row_.spareHandlers) {
        const auto step = steps.find(QString::fromLatin1(name));
        if (step != steps.end()) registerHandler(step->first, step->second);
    }
}

void DocumentWindow::showNumberBox()
{
    if (!header_) return;
    header_->Txtnro->show();
    header_->Txtnro->setFocus();
}

void DocumentWindow::hideFrame9() { hideControl("Frame9"); }

void DocumentWindow::showControl(const char* name)
{
    if (QWidget* w = control<QWidget>(QString::fromLatin1(name))) w->show();
}

void DocumentWindow::hideControl(const char* name)
{
    if (QWidget* w = control<QWidget>(QString::fromLatin1(name))) w->hide();
}

}  // namespace Documents

// The search's extras of the document windows, named for the window: "Ver Otros", which
// shows the code box, and the barcode panel's "ENTER" pressed by name; and "&Nuevo",
// which starts the next document only once the one on screen is closed.
#include "base/state.h"
#include "data/db.h"
#include "documents/panels/document_panels.h"
#include "documents/windows/document_window.h"
#include "forms/dialogs.h"
#include "forms/flexgrid.h"
#include "forms/forms.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace Documents {

QString newRefusedMessage() { return QStringLiteral("no se puede hacer una nueva compra"); }
QString newUnsavedQuestion()
{
    return QStringLiteral("El documento tiene líneas sin grabar. ¿Desea empezar un documento nuevo sin grabarlas?");
}

namespace {

// Puts `widget` just before `target` in whichever box layout of `root` holds it.
void insertBefore(QWidget* root, QWidget* target, QWidget* widget)
{
    for (QBoxLayout* l : root->findChildren<QBoxLayout*>()) {
        const int at = l->indexOf(target);
        if (at < 0) continue;
        l->insertWidget(at, widget);
        return;
    }
}

}  // namespace

void DocumentWindow::buildSearchExtras()
{
    if (!search_) return;
    ProductSearchPanel* s = search_;
    if (row_.codeBox) {
        s->addCodeBox();
        QPushButton* more = addButton(QStringLiteral("Command31"), QStringLiteral("Ver Otros"), [s] { s->showCodeBox(); });
        insertBefore(s, s->Command42, more);
    }
    if (row_.barcodeButton) {
        const QString enter = QString::fromLatin1(row_.barcodeButton);
        // Here the barcode panel is Frame9 and its "ENTER" may be Command4: the header's
        // bank frame and its bills button, which these windows never offer, give the names up.
        if (header_) {
            header_->Frame9->setObjectName(QStringLiteral("Frame9A"));
            if (header_->Command4->objectName() == enter) header_->Command4->setObjectName(enter + u'A');
        }
        s->addBarcodePanel(enter);
        registerHandler(enter, [s] { s->searchBySerialNumber(); });
        connect(s->barcodeEnter, &QPushButton::clicked, this, [this, enter] { runHandler(enter); });
    }
}

DocSearch::StockBook DocumentWindow::searchBook() const { return searchBookOf(doc_); }

bool DocumentWindow::entering() const { return header_ ? header_->isEnabled() : !doc_.flags.headerLocked; }

void DocumentWindow::startNewDocument()
{
    // The document being entered keeps its lines and can still be saved.
    if (!row_.newWhileEntering && entering()) {
        msgbox(newRefusedMessage(), Msg::Information);
        return;
    }
    // Lines added after the save (or in a window that takes "&Nuevo" at any time) are
    // dropped only when the user says so.
    if (!mayDropDocument(newUnsavedQuestion()))
        return;
    newDocument();
}

}  // namespace Documents

#include "partners/party_combo.h"

#include "base/errorlog.h"
#include "data/db.h"
#include "forms/forms.h"
#include "forms/page_feed.h"
#include "partners/parties.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

PartyCombo::PartyCombo(QComboBox* box, PartyKind kind)
    : QObject(box), box_(box), kind_(kind), pages_(new PageFeed(box->view()))
{
    if (!box->isEditable()) return;
    // What the user types narrows the list to the names that begin with it.
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& typed) { Forms::guard([this, &typed] { list(typed); }); });
}

bool PartyCombo::fill()
{
    try {
        list(QString());
    } catch (const DbError& e) {
        ErrorLog::write(QString::fromUtf8(e.what()));
    }
    return box_->count() > 0;
}

void PartyCombo::list(const QString& typed)
{
    // Emptying the list must not empty the box the user types in.
    const QSignalBlocker quiet(box_);
    QLineEdit* edit = box_->lineEdit();
    const int cursor = edit ? edit->cursorPosition() : 0;
    box_->clear();
    pages_->start([this, typed, end = QVariantList()](int first, int count) mutable {
        if (first == 0) end.clear();
        const Parties::NamePage page = Parties::keyedNames(kind_, typed, end, count);
        end = page.end;
        for (const auto& [id, name] : page.rows) box_->addItem(name, id);
        return int(page.rows.size());
    });
    box_->setCurrentIndex(-1);
    if (edit) {
        edit->setText(typed);
        edit->setCursorPosition(cursor);
    }
}

std::optional<QString> PartyCombo::chosenId() const
{
    const int i = box_->currentIndex();
    if (i < 0 || box_->itemText(i) != box_->currentText() || !box_->itemData(i).isValid()) return std::nullopt;
    return box_->itemData(i).toString();
}

void PartyCombo::show(const QString& id, const QString& name)
{
    const QSignalBlocker quiet(box_);
    int at = box_->findData(id);
    // A party whose name the list has not read yet goes first, the rest staying as read.
    if (at < 0) {
        box_->insertItem(0, name, id);
        at = 0;
    }
    box_->setCurrentIndex(at);
}

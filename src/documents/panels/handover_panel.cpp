/*
 * Offers three exclusive hand-over choices and turns the ticked one into a single text, written to
 * doc_.header.handOver. Each option or text change runs take(), which asks detail() for that text,
 * so the header follows the widgets. reset() and showStored() also end with take(), because
 * setting a widget to what it already holds sends no signal.
 */
#include "documents/panels/handover_panel.h"

#include "forms/forms.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace Documents {

HandOverPanel::HandOverPanel(QWidget* parent, DocumentState& doc) : QFrame(parent), doc_(doc)
{
    setObjectName(QStringLiteral("Frame8"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    Option10 = named<QRadioButton>(this, QStringLiteral("Option10"), QStringLiteral("Contraentrega"));
    Option11 = named<QRadioButton>(this, QStringLiteral("Option11"), QStringLiteral("entrega a:"));
    Option12 = named<QRadioButton>(this, QStringLiteral("Option12"), QStringLiteral("Letra:"));
    Text34 = named<QLineEdit>(this, QStringLiteral("Text34"));
    Text45 = named<QLineEdit>(this, QStringLiteral("Text45"));
    auto* group = new QButtonGroup(this);
    for (QRadioButton* o : {Option10, Option11, Option12}) group->addButton(o);
    grid->addWidget(Option10, 0, 0, 1, 2);
    grid->addWidget(Option11, 1, 0);
    grid->addWidget(Text34, 1, 1);
    grid->addWidget(Option12, 2, 0);
    grid->addWidget(Text45, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Dias"), this), 2, 2);
    // Ticked before the signals are connected, so building the panel leaves the header's handOver
    // as it was.
    Option10->setChecked(true);

    for (QRadioButton* o : {Option10, Option11, Option12}) connect(o, &QRadioButton::toggled, this, [this] { take(); });
    connect(Text34, &QLineEdit::textChanged, this, [this] { take(); });
    // Whatever is written beside "Letra:" is the hand-over chosen.
    connect(Text45, &QLineEdit::textChanged, this, [this] {
        Option12->setChecked(true);
        take();
    });
}

void HandOverPanel::reset()
{
    Text34->clear();
    Text45->clear();
    // Must follow the clears: emptying a filled Text45 fires its handler, which ticks Option12.
    Option10->setChecked(true);
    take();
}

void HandOverPanel::showStored(HeaderWriter::Terms terms, const QString& detail)
{
    // A cash detail of only spaces counts as none and leaves the options alone; any other goes
    // into the box untrimmed.
    if (terms == HeaderWriter::Terms::Contado && !detail.trimmed().isEmpty()) {
        Text34->setText(detail);
        Option11->setChecked(true);
    } else if (terms == HeaderWriter::Terms::Letra) {
        // Option12 is not ticked here because a change in Text45 does it through the handler.
        Text45->setText(detail);
    }
    take();
}

QString HandOverPanel::detail() const
{
    if (Option10->isChecked()) return QStringLiteral("Contraentrega");
    if (Option11->isChecked()) return Text34->text();
    if (Option12->isChecked()) return Text45->text();
    return {};
}

void HandOverPanel::take() { doc_.header.handOver = detail(); }

}  // namespace Documents

/*
 * Makes the four linked boxes of an income and hands their texts back unchecked, leaving the
 * reading of the amounts to the code that posts them. Changes run one way: the amount writes both
 * shares, and in one mode the office's share then writes the user's. Two free functions make the
 * read-only date boxes and the buttons that report a move of the working date.
 */
#include "cash/workbook/income_entry_boxes.h"

#include "forms/forms.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QLineEdit>

IncomeEntryBoxes::IncomeEntryBoxes(QWidget* parent, QFormLayout* form, UserShare userShare) : QObject(parent)
{
    Text5 = named<QLineEdit>(parent, QStringLiteral("Text5"));
    Text4 = named<QLineEdit>(parent, QStringLiteral("Text4"));
    Text9 = named<QLineEdit>(parent, QStringLiteral("Text9"));
    Text8 = named<QLineEdit>(parent, QStringLiteral("Text8"));
    form->addRow(QStringLiteral("Descripcion"), Text5);
    form->addRow(QStringLiteral("Cantidad"), Text4);
    form->addRow(QStringLiteral("Para la oficina"), Text9);
    form->addRow(QStringLiteral("Para el usuario"), Text8);
    for (QLineEdit* box : {Text5, Text4, Text9, Text8}) box->installEventFilter(this);
    // The whole amount is the office's until the shares are edited.
    connect(Text4, &QLineEdit::textChanged, this, [this](const QString& amount) {
        Text9->setText(amount);
        // Still needed when the office box drives this one: setText with an unchanged text sends
        // no textChanged, so the line above may not have reset the user's share.
        Text8->setText(QStringLiteral("0"));
    });
    if (userShare == UserShare::WhatTheOfficeLeaves)
        connect(Text9, &QLineEdit::textChanged, this, [this](const QString& office) {
            // With an amount of 100 and an office share of 60 the user gets 40. A share typed by
            // hand here lasts until the office box next changes.
            Text8->setText(WorkbookEntries::userShareLeft(Text4->text(), office));
        });
}

WorkbookEntries::Income IncomeEntryBoxes::income() const
{
    return {Text5->text(), Text4->text(), Text9->text(), Text8->text()};
}

void IncomeEntryBoxes::clear()
{
    // The amount goes first, because clearing it makes its handler write "0" into the user's box,
    // which is emptied after it.
    Text4->clear();
    Text5->clear();
    Text8->clear();
    Text9->clear();
}

bool IncomeEntryBoxes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Up && key != Qt::Key_Down) return false;
    QLineEdit* const order[] = {Text5, Text4, Text9, Text8};
    for (int i = 0; i < 4; ++i) {
        if (order[i] != watched) continue;
        const int next = key == Qt::Key_Down ? i + 1 : i - 1;
        // The ends do not wrap: Down in Text8 gives 4 and Up in Text5 gives -1, and the focus
        // stays, though the key is still consumed.
        if (next >= 0 && next < 4) order[next]->setFocus();
        return true;
    }
    return false;
}

QLineEdit* workingDateBox(QWidget* parent, const char* name)
{
    auto* box = named<QLineEdit>(parent, QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setMaximumWidth(90);
    return box;
}

void addWorkingDateButtons(Form* form, QGridLayout* grid, int firstRow,
                           std::function<void(WorkbookEntries::Move)> moved)
{
    using WorkbookEntries::Move;
    const struct {
        const char* name;
        const char* caption;
        Move move;
        int row, col;
    } buttons[] = {
        {"Command7", "disminuir dia", Move::DayBack, 0, 0},
        {"Command4", "aumentar dia", Move::DayForward, 0, 1},
        {"Command6", "disminuir semana", Move::WeekBack, 1, 0},
        {"Command5", "aumentar semana", Move::WeekForward, 1, 1},
    };
    for (const auto& b : buttons) {
        // The lambda outlives this function and its table, so it holds copies of the move and of
        // `moved`, not a reference to the table row.
        const Move move = b.move;
        grid->addWidget(form->addButton(QString::fromLatin1(b.name), QString::fromLatin1(b.caption),
                                        [moved, move] { moved(move); }),
                        firstRow + b.row, b.col);
    }
}

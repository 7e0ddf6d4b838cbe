#pragma once
// A label of one line of plain text that lays its text out once. A QLabel lays its text
// out (shapes it) again for its size and again at every paint; a panel of a few dozen
// captions and values spent most of its first paint doing that. The text is kept laid
// out until it or the font changes. Anything else a QLabel shows
// (rich text, a picture, wrapped lines, a frame, margins, a mnemonic) is left to QLabel.
#include <QLabel>
#include <QStaticText>

class TextLabel : public QLabel {
public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool plain() const;
    // The laid-out text, made again when the text or the font changed.
    const QStaticText& laidOut() const;

    mutable QStaticText static_;
    mutable QString laidOutText_;  // what static_ holds; empty when nothing is laid out
};

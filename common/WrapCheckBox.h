#pragma once
// TWrapCheckBox: a check box whose caption wraps at word boundaries to the
// width it is given, for captions longer than a window is wide (the reasons
// for a change of registration data). Its text() stays the whole caption,
// so screen readers and tests see the same text as a plain check box has;
// the height follows the width (heightForWidth), and a click anywhere on it
// toggles it.

#include <QCheckBox>

class TWrapCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TWrapCheckBox(const QString &Text, QWidget *Parent = nullptr);

    QSize sizeHint() const override;
    // As wide as the indicator and the longest word: no word is ever cut.
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

protected:
    void paintEvent(QPaintEvent *Event) override;
    bool hitButton(const QPoint &Pos) const override;

private:
    // Space left of the caption: the indicator and the gap after it.
    int CaptionIndent() const;
    // The caption's rectangle, wrapped to a box Width pixels wide.
    QRect CaptionRect(int Width) const;
    QRect IndicatorRect() const;
};

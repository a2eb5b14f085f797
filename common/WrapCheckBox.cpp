/*
 * Draws the check box itself: the style's indicator at the top left and the caption word-wrapped
 * into the width to its right. CaptionIndent and CaptionRect serve both painting and the size
 * hints, so the height heightForWidth reports for a width is the height paintEvent fills at that
 * width.
 */
#include "WrapCheckBox.h"

#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <climits>

namespace {

// The same flags measure and draw the caption; measuring with different ones would misreport the
// height the text needs.
constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// The width a long caption asks for before it wraps, in average characters.
constexpr int PreferredCaptionChars = 60;

} // namespace

TWrapCheckBox::TWrapCheckBox(const QString &Text, QWidget *Parent) : QCheckBox(Text, Parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int TWrapCheckBox::CaptionIndent() const
{
    return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) +
           style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
}

QRect TWrapCheckBox::IndicatorRect() const
{
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // Centred on the first line of the caption.
    const int top = qMax(0, (fontMetrics().height() - height) / 2);
    return QRect(0, top, width, height);
}

QRect TWrapCheckBox::CaptionRect(int Width) const
{
    const int indent = CaptionIndent();
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // E.g. indicator 16 and line height 13 give top 1; a line taller than the indicator gives 0
    // here, and IndicatorRect lowers the indicator instead.
    const int top = qMax(0, (indicatorHeight - fontMetrics().height()) / 2);
    // The width stays positive when the box is narrower than the indent, and the near-unbounded
    // height lets boundingRect return every wrapped line.
    const QRect available(indent, top, qMax(1, Width - indent), INT_MAX / 2);
    return fontMetrics().boundingRect(available, CaptionFlags, text());
}

int TWrapCheckBox::heightForWidth(int Width) const
{
    const int indicatorHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this);
    // bottom() is inclusive: a caption ending at row 40 with indicator 16 gives max(16, 41) + 2 =
    // 43.
    return qMax(indicatorHeight, CaptionRect(Width).bottom() + 1) + 2; // room for the focus frame
}

QSize TWrapCheckBox::sizeHint() const
{
    const int whole = fontMetrics().horizontalAdvance(text());
    const int preferred = fontMetrics().averageCharWidth() * PreferredCaptionChars;
    // Short captions take their full width and long ones at most 60 average characters; the 2
    // pixels cover the focus frame's sides.
    const int width = CaptionIndent() + qMin(whole, preferred) + 2;
    return QSize(width, heightForWidth(width));
}

QSize TWrapCheckBox::minimumSizeHint() const
{
    int longestWord = 0;
    for (const QString &word : text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        longestWord = qMax(longestWord, fontMetrics().horizontalAdvance(word));
    const int width = CaptionIndent() + longestWord + 2;
    // Only the indicator's height here; the wrapped height comes from heightForWidth.
    return QSize(width, style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this));
}

void TWrapCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The rectangle is narrowed to the indicator, so the style draws only the box.
    option.rect = IndicatorRect();
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    const QRect caption = CaptionRect(width());
    painter.drawItemText(caption, CaptionFlags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = caption.adjusted(-1, -1, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool TWrapCheckBox::hitButton(const QPoint &Pos) const { return rect().contains(Pos); }

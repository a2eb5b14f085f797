/*
 * Lays text out into tape lines for a font of the current model and prints them, straight to the
 * tape or held back for later. Held lines are stored as {font, text} pairs under one device key;
 * EmuPrintLines prints them before any direct print, so they come out first, and EmuPrintHeld
 * removes them once all are printed. Text passes through code page 866 so that "&#N;" escapes
 * become single bytes, and the model's font metrics give the line width in characters.
 */
#include "EmuPaper.h"

#include "EmuCp866.h"
#include "EmuErrors.h"
#include "EmuModels.h"
#include "EmuState.h"
#include "EmuTape.h"

#include <QRegularExpression>

namespace {

// Lines held back by DelayedPrint: a list of {font, text} pairs.
const char *const kHeldKey = "print.held";
// holdLines refuses with PrinterBusy2 when the list would pass 500 lines, adding none of the new
// lines.
constexpr int MaxHeldLines = 500; // room for lines held by DelayedPrint

// Replaces "&#N;" escapes by the byte N and everything else by its code
// page 866 byte, then reads the bytes back as the printed characters.
QString printable(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("&#(\\d{1,3});"));
    QByteArray bytes;
    QByteArray part;
    qsizetype pos = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int code = m.captured(1).toInt();
        // A code above 255 stays in the text as written, since pos does not move past it.
        if (code > 0xFF)
            continue; // not a byte: printed as written
        // The text before the escape and the escape's byte are appended in order, e.g. "A&#33;"
        // gives the bytes of "A!".
        EmuToCp866(text.mid(pos, m.capturedStart() - pos), &part);
        bytes += part;
        bytes += char(code);
        pos = m.capturedEnd();
    }
    EmuToCp866(text.mid(pos), &part);
    bytes += part;
    // Reading the bytes back through code page 866 makes an escape print as that byte's character
    // in the code page.
    return EmuFromCp866(bytes);
}

int holdLines(TEmuDevice &dev, const QStringList &lines, int font)
{
    QVariantList held = EmuHeldLines(dev);
    if (held.size() + lines.size() > MaxHeldLines)
        return EmuCode::PrinterBusy2;
    for (const QString &line : lines)
        held.append(QVariant(QVariantList{font, line}));
    dev.setValue(QLatin1String(kHeldKey), held);
    return EmuCode::Ok;
}

} // namespace

QVariantList EmuHeldLines(const TEmuDevice &dev) { return dev.value(QLatin1String(kHeldKey)).toList(); }

int EmuPaperReady(const TEmuDevice &dev)
{
    // Paper counts as present while the key was never set.
    return dev.boolValue(EmuKey::ReceiptPaper, true) ? EmuCode::Ok : EmuCode::NoReceiptPaper;
}

int EmuPrintHeld(TEmuDevice &dev)
{
    const QVariantList held = EmuHeldLines(dev);
    for (const QVariant &entry : held) {
        const QVariantList pair = entry.toList();
        // The first failing line stops printing and the whole held list stays stored, so a retry
        // starts again from the first held line.
        if (const int code = EmuTapePrint(dev, pair.value(1).toString(), pair.value(0).toInt()))
            return code;
    }
    if (!held.isEmpty())
        dev.removeValue(QLatin1String(kHeldKey));
    return EmuCode::Ok;
}

void EmuClearHeldLines(TEmuDevice &device) { device.removeValue(QLatin1String(kHeldKey)); }

int EmuPrintLines(TEmuDevice &dev, const QStringList &lines, int font, bool delayed)
{
    if (const int code = EmuPaperReady(dev))
        return code;
    if (delayed)
        return holdLines(dev, lines, font);
    // Held lines go out before the new ones.
    if (const int code = EmuPrintHeld(dev))
        return code;
    return EmuTapePrintLines(dev, lines, font);
}

bool EmuFontMetrics(const TEmuDevice &device, int font, int *printWidth, int *charWidth, int *charHeight)
{
    const TEmuFont *f = EmuModelFont(EmuCurrentModel(device), font);
    if (!f)
        return false;
    *printWidth = f->printWidth;
    *charWidth = f->charWidth;
    // The height is optional; printWidth and charWidth must point somewhere.
    if (charHeight)
        *charHeight = f->charHeight;
    return true;
}

int EmuFontCount(const TEmuDevice &device) { return EmuModelFontCount(EmuCurrentModel(device)); }

int EmuFontChars(const TEmuDevice &device, int font)
{
    int printWidth = 0, charWidth = 0;
    if (!EmuFontMetrics(device, font, &printWidth, &charWidth) || charWidth <= 0)
        return 0;
    // Characters per line are printWidth / charWidth, e.g. 384 / 12 gives 32.
    return printWidth / charWidth;
}

int EmuWideFont(const TEmuDevice &device)
{
    const TEmuModel &model = EmuCurrentModel(device);
    const TEmuFont *normal = EmuModelFont(model, EmuDefaultFont);
    if (!normal)
        return EmuDefaultFont;
    // Twice as wide as the normal font, preferably of the same height.
    int wide = 0;
    // Fonts are numbered from 1; the first font twice as wide with the same height wins, else the
    // first twice as wide, else the default font.
    for (int n = 1; n <= EmuModelFontCount(model); ++n) {
        const TEmuFont *f = EmuModelFont(model, n);
        if (f->charWidth != 2 * normal->charWidth)
            continue;
        if (f->charHeight == normal->charHeight)
            return n;
        if (!wide)
            wide = n;
    }
    return wide ? wide : EmuDefaultFont;
}

QStringList EmuLayoutText(const QString &text, int width, bool wrap)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    // A width of 0 or less gives no lines at all.
    if (width <= 0)
        return out;
    for (const QString &source : text.split(lineBreak)) {
        const QString line = printable(source);
        // Without wrap, or when it fits, a line is cut to the width; with wrap it is split into
        // width-sized pieces, e.g. 70 characters at width 32 give 32, 32 and 6.
        if (!wrap || line.size() <= width) {
            out.append(line.left(width));
            continue;
        }
        for (qsizetype pos = 0; pos < line.size(); pos += width)
            out.append(line.mid(pos, width));
    }
    return out;
}

int EmuPrintText(TEmuDevice &device, const QString &text, int font, bool wrap)
{
    const int width = EmuFontChars(device, font);
    // An unknown font or one with no width answers BadFont.
    if (width <= 0)
        return EmuCode::BadFont;
    return EmuPrintLines(device, EmuLayoutText(text, width, wrap), font, false);
}

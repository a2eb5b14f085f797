/*
 * Emulates the device's printing commands on the tape kept in the device's store. Each command
 * lays its text out in lines of the font's character width, taken from the current model's font
 * table. With DelayedPrint the lines are held in a device value, and every printing, feeding or
 * cutting command prints the held lines first. The print buffer is the tape after the last cut or
 * buffer clearing, followed by the held lines; the buffer-reading commands see it that way.
 */
#include "EmuPrinting.h"

#include "EmuCp866.h"
#include "EmuModels.h"
#include "EmuPrinter.h"
#include "EmuStatus.h"
#include "EmuTape.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// Font 1 is used by PrintString and PrintStringWithWrap. It is also the reference size for the
// wide font and the fallback when no wide font exists.
constexpr int DefaultFont = 1;
constexpr int MaxFeedLines = 255;      // the feed count is one byte
constexpr int MaxHeldLines = 500;      // room for lines held by DelayedPrint
// A longer wait is cut to this, and the command then reports the printer as busy.
constexpr qint64 LongestPrintWaitMs = 60000;

// Lines held back by DelayedPrint: a list of {font, text} pairs.
const char *const kHeldKey = "print.held";
// Tape id after which the print buffer starts (set by ClearPrintBuffer).
const char *const kBufferStartKey = "print.bufferStart";

namespace BufferFormat {
constexpr int AsPrinted = 0;   // "Без изменений"
constexpr int TextOnly = 1;    // "Только текст": control characters and trailing blanks dropped
constexpr int AllChars = 2;    // "Все символы": every position of the line, padded to the font's width
} // namespace BufferFormat

// Replaces "&#N;" escapes by the byte N and everything else by its code
// page 866 byte, then reads the bytes back as the printed characters.
QString printable(const QString &text)
{
    // One to three digits are accepted; for example, "&#10;" becomes byte 10, while "&#300;" is
    // over 255 and stays in the text as written.
    static const QRegularExpression escape(QStringLiteral("&#(\\d{1,3});"));
    QByteArray bytes;
    QByteArray part;
    qsizetype pos = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int code = m.captured(1).toInt();
        if (code > 0xFF)
            continue; // not a byte: printed as written
        // Text between escapes is converted to code page 866 in order, so escapes and plain text
        // keep their places in the byte string.
        EmuToCp866(text.mid(pos, m.capturedStart() - pos), &part);
        bytes += part;
        bytes += char(code);
        pos = m.capturedEnd();
    }
    EmuToCp866(text.mid(pos), &part);
    bytes += part;
    return EmuFromCp866(bytes);
}

QVariantList heldLines(const TEmuDevice &dev)
{
    return dev.value(QLatin1String(kHeldKey)).toList();
}

int printerReady(const TEmuDevice &dev)
{
    // A device with no stored paper state counts as having receipt paper.
    return dev.boolValue(EmuKey::ReceiptPaper, true) ? EmuCode::Ok : EmuCode::NoReceiptPaper;
}

// Prints what DelayedPrint held back; every printing command does this first.
int printHeld(TEmuDevice &dev)
{
    // Each entry is a pair, font first and text second. On any failure the held list is kept whole
    // and the error returned.
    const QVariantList held = heldLines(dev);
    for (const QVariant &entry : held) {
        const QVariantList pair = entry.toList();
        if (const int code = EmuTapePrint(dev, pair.value(1).toString(), pair.value(0).toInt()))
            return code;
    }
    if (!held.isEmpty())
        dev.removeValue(QLatin1String(kHeldKey));
    return EmuCode::Ok;
}

int holdLines(TEmuDevice &dev, const QStringList &lines, int font)
{
    QVariantList held = heldLines(dev);
    // Holding is all or nothing: with 498 lines held, 3 more lines are refused with PrinterBusy2
    // and none is added.
    if (held.size() + lines.size() > MaxHeldLines)
        return EmuCode::PrinterBusy2;
    for (const QString &line : lines)
        held.append(QVariant(QVariantList{font, line}));
    dev.setValue(QLatin1String(kHeldKey), held);
    return EmuCode::Ok;
}

int printLines(TEmuDevice &dev, const QStringList &lines, int font, bool delayed)
{
    // Paper is checked even for delayed printing.
    if (const int code = printerReady(dev))
        return code;
    // Delayed lines are added behind those already held. Otherwise the held lines go out first, so
    // the tape keeps the order the lines were sent in.
    if (delayed)
        return holdLines(dev, lines, font);
    if (const int code = printHeld(dev))
        return code;
    return EmuTapePrintLines(dev, lines, font);
}

int printWithFont(TEmuCall &call, int font, bool wrap)
{
    const int width = EmuFontChars(call.dev, font);
    if (width <= 0)
        return EmuCode::BadFont;
    // Lines are wrapped when the command asks for it or when CarryStrings is set; otherwise each
    // line is cut at the font's width.
    const QStringList lines =
        EmuLayoutText(call.s(TarvoMember::StringForPrinting), width, wrap || call.b(TarvoMember::CarryStrings));
    return printLines(call.dev, lines, font, call.b(TarvoMember::DelayedPrint));
}

int printString(TEmuCall &call) { return printWithFont(call, DefaultFont, false); }
int printStringWithWrap(TEmuCall &call) { return printWithFont(call, DefaultFont, true); }
int printWideString(TEmuCall &call) { return printWithFont(call, EmuWideFont(call.dev), false); }
int printStringWithFont(TEmuCall &call) { return printWithFont(call, call.i(TarvoMember::FontType), false); }

// The count must fit in one byte, 0 to 255. Any other value fails with NotSupportedInMode before
// the paper check.
int feedDocument(TEmuCall &call)
{
    const int count = call.i(TarvoMember::StringQuantity);
    if (count < 0 || count > MaxFeedLines)
        return EmuCode::NotSupportedInMode;
    if (const int code = printerReady(call.dev))
        return code;
    if (const int code = printHeld(call.dev))
        return code;
    return EmuTapeFeed(call.dev, count);
}

int cutCheck(TEmuCall &call)
{
    // Only models with the cutter capability flag accept the command; the others answer as to an
    // unknown command. No paper check is made.
    if (!EmuModelFlag(EmuCurrentModel(call.dev), EmuModelParamNo::CapCutterPresent))
        return EmuCode::UnknownCommand;
    if (const int code = printHeld(call.dev))
        return code;
    // CutType true asks for a partial cut ("неполная").
    return EmuTapeCut(call.dev, call.b(TarvoMember::CutType));
}

int getFontMetrics(TEmuCall &call)
{
    int printWidth = 0, charWidth = 0, charHeight = 0;
    if (!EmuFontMetrics(call.dev, call.i(TarvoMember::FontType), &printWidth, &charWidth, &charHeight))
        return EmuCode::BadFont;
    call.set(TarvoMember::PrintWidth, printWidth);
    call.set(TarvoMember::CharWidth, charWidth);
    call.set(TarvoMember::CharHeight, charHeight);
    call.set(TarvoMember::FontCount, EmuFontCount(call.dev));
    return EmuCode::Ok;
}

// The printer never stops for paper in the middle of a document: there is
// nothing to continue.
int continuePrint(TEmuCall &) { return EmuCode::Ok; }

// Waits until the tape has caught up with what was printed, at most
// LongestPrintWaitMs (then the printer is still busy: 50h). The wait comes
// after the device is let go, so other programs are not held up.
int waitForPrinting(TEmuCall &call)
{
    const qint64 left = EmuPrinter::MsLeft(call.dev);
    // The wait itself is left to the caller through unansweredWaitMs. For example, with 90000 ms
    // left it waits 60000 and answers PrinterBusy.
    call.unansweredWaitMs = int(std::min<qint64>(left, LongestPrintWaitMs));
    return left > LongestPrintWaitMs ? EmuCode::PrinterBusy : EmuCode::Ok;
}

// The print buffer starts after the last cut or buffer clearing, whichever
// came later.
qint64 bufferStart(TEmuDevice &dev)
{
    // The later of the two positions wins, so a cut after ClearPrintBuffer moves the start
    // forward.
    return std::max(dev.int64Value(QLatin1String(kBufferStartKey)), EmuTapeLastCutId(dev.store()));
}

int readPrintBufferLineNumber(TEmuCall &call)
{
    bool ok = false;
    const int printed = EmuTapeCountLines(call.dev.store(), bufferStart(call.dev), &ok);
    if (!ok)
        return EmuCode::DatabaseError;
    // PrintBufferLineNumber counts held lines as well, while LineNumber counts only printed ones:
    // with 10 printed and 3 held they are 13 and 10.
    call.set(TarvoMember::PrintBufferLineNumber, printed + int(heldLines(call.dev).size()));
    call.set(TarvoMember::LineNumber, printed);
    return EmuCode::Ok;
}

QString formatBufferLine(const TEmuDevice &dev, const QString &text, int font, int format)
{
    switch (format) {
    case BufferFormat::TextOnly: {
        QString out;
        for (const QChar ch : text)
            if (ch.unicode() >= 0x20)
                out.append(ch);
        // Only spaces are trimmed from the end; any other character below 0x20 was already
        // dropped.
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }
    case BufferFormat::AllChars:
        // Pads short lines to the font's width; a longer line is left whole.
        return text.leftJustified(EmuFontChars(dev, font), QLatin1Char(' '));
    default:
        return text;
    }
}

int readPrintBufferLine(TEmuCall &call)
{
    const int format = call.i(TarvoMember::PrintBufferFormat);
    if (format < BufferFormat::AsPrinted || format > BufferFormat::AllChars)
        return EmuCode::NotSupportedInMode;
    // LineNumber is a 0-based index into the printed lines followed by the held ones.
    const int index = call.i(TarvoMember::LineNumber);
    const qint64 start = bufferStart(call.dev);
    bool ok = false;
    const int printed = EmuTapeCountLines(call.dev.store(), start, &ok);
    if (!ok)
        return EmuCode::DatabaseError;
    QString text;
    int font = DefaultFont;
    if (index >= 0 && index < printed) {
        TEmuTapeRecord record;
        if (!EmuTapeLineAt(call.dev.store(), start, index, &record))
            return EmuCode::DatabaseError;
        text = record.text;
        font = record.font;
    } else {
        const QVariantList held = heldLines(call.dev);
        if (index < printed || index - printed >= held.size())
            return EmuCode::NoData;
        const QVariantList pair = held.at(index - printed).toList();
        font = pair.value(0).toInt();
        text = pair.value(1).toString();
    }
    call.set(TarvoMember::StringForPrinting, formatBufferLine(call.dev, text, font, format));
    return EmuCode::Ok;
}

int clearPrintBuffer(TEmuCall &call)
{
    // The buffer restarts after the newest tape record. Held lines are dropped without being
    // printed.
    call.dev.setValue(QLatin1String(kBufferStartKey), EmuTapeLastId(call.dev.store()));
    call.dev.removeValue(QLatin1String(kHeldKey));
    return EmuCode::Ok;
}

} // namespace

bool EmuFontMetrics(const TEmuDevice &device, int font, int *printWidth, int *charWidth, int *charHeight)
{
    const TEmuFont *f = EmuModelFont(EmuCurrentModel(device), font);
    if (!f)
        return false;
    *printWidth = f->printWidth;
    *charWidth = f->charWidth;
    // charHeight may be null for callers that need only the width; the other two pointers are
    // written unconditionally.
    if (charHeight)
        *charHeight = f->charHeight;
    return true;
}

int EmuFontCount(const TEmuDevice &device)
{
    return EmuModelFontCount(EmuCurrentModel(device));
}

int EmuFontChars(const TEmuDevice &device, int font)
{
    int printWidth = 0, charWidth = 0;
    // An unknown font or a zero character width gives 0, which callers treat as BadFont.
    if (!EmuFontMetrics(device, font, &printWidth, &charWidth) || charWidth <= 0)
        return 0;
    return printWidth / charWidth;
}

int EmuWideFont(const TEmuDevice &device)
{
    const TEmuModel &model = EmuCurrentModel(device);
    const TEmuFont *normal = EmuModelFont(model, DefaultFont);
    if (!normal)
        return DefaultFont;
    // Twice as wide as the normal font, preferably of the same height.
    int wide = 0;
    // The first font exactly twice as wide and of the same height is returned at once. Failing
    // that, the first one twice as wide is used; failing that, font 1.
    for (int n = 1; n <= EmuModelFontCount(model); ++n) {
        const TEmuFont *f = EmuModelFont(model, n);
        if (f->charWidth != 2 * normal->charWidth)
            continue;
        if (f->charHeight == normal->charHeight)
            return n;
        if (!wide)
            wide = n;
    }
    return wide ? wide : DefaultFont;
}

QStringList EmuLayoutText(const QString &text, int width, bool wrap)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    // A non-positive width gives no lines at all.
    if (width <= 0)
        return out;
    for (const QString &source : text.split(lineBreak)) {
        const QString line = printable(source);
        // Escapes are resolved before measuring, so "&#10;" counts as one character. Without wrap
        // the line is cut; with wrap, 25 characters at width 10 give 10, 10 and 5. An empty line
        // stays as one empty line.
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
    if (width <= 0)
        return EmuCode::BadFont;
    // Never delayed, so held lines are printed before this text.
    return printLines(device, EmuLayoutText(text, width, wrap), font, false);
}

void RegisterEmuPrinting(TEmuMethodTable &table)
{
    // Commands that print, feed, cut or clear the buffer are registered EmuWrites; those that only
    // report or wait are registered EmuReadOnly.
    table.add(TarvoMember::PrintString, &printString, EmuWrites, 0x17);
    table.add(TarvoMember::PrintStringWithWrap, &printStringWithWrap, EmuWrites, 0x17);
    table.add(TarvoMember::PrintWideString, &printWideString, EmuWrites, 0x12);
    table.add(TarvoMember::PrintStringWithFont, &printStringWithFont, EmuWrites, 0x2F);
    table.add(TarvoMember::FeedDocument, &feedDocument, EmuWrites, 0x29);
    table.add(TarvoMember::CutCheck, &cutCheck, EmuWrites, 0x25);
    table.add(TarvoMember::GetFontMetrics, &getFontMetrics, EmuReadOnly, 0x26);
    table.add(TarvoMember::WaitForPrinting, &waitForPrinting, EmuReadOnly, 0x10);
    table.add(TarvoMember::ContinuePrint, &continuePrint, EmuReadOnly, 0xB0);
    table.add(TarvoMember::ReadPrintBufferLineNumber, &readPrintBufferLineNumber, EmuReadOnly, 0x3D);
    table.add(TarvoMember::ReadPrintBufferLine, &readPrintBufferLine, EmuReadOnly, 0x3E);
    table.add(TarvoMember::ClearPrintBuffer, &clearPrintBuffer, EmuWrites, 0x3C);
}

/*
 * Serves the printing commands: text lines in a chosen font, paper feed, cut, font metrics, the
 * wait for the printer, and the print buffer. Text goes through EmuLayoutText to the font's width
 * and on to EmuPrintLines, which may hold lines back when DelayedPrint is set. The print buffer is
 * the tape lines since the later of the last cut and the last clearing, followed by the held lines
 * not yet printed. Line indexes run over both parts in that order.
 */
#include "EmuPrinting.h"

#include "EmuModels.h"
#include "EmuPaper.h"
#include "EmuPrinter.h"
#include "EmuTape.h"

#include <algorithm>

namespace {

constexpr int MaxFeedLines = 255; // the feed count is one byte
constexpr qint64 LongestPrintWaitMs = 60000;

// Tape id after which the print buffer starts (set by ClearPrintBuffer).
const char *const kBufferStartKey = "print.bufferStart";

namespace BufferFormat {
constexpr int AsPrinted = 0; // "Без изменений"
constexpr int TextOnly = 1;  // "Только текст": control characters and trailing blanks dropped
constexpr int AllChars = 2;  // "Все символы": every position of the line, padded to the font's width
} // namespace BufferFormat

int printWithFont(TEmuCall &call, int font, bool wrap)
{
    const int width = EmuFontChars(call.dev, font);
    // A font the device does not know has no width, which is reported as BadFont before any
    // layout.
    if (width <= 0)
        return EmuCode::BadFont;
    const QStringList lines =
        EmuLayoutText(call.s(TarvoMember::StringForPrinting), width, wrap || call.b(TarvoMember::CarryStrings));
    return EmuPrintLines(call.dev, lines, font, call.b(TarvoMember::DelayedPrint));
}

int printString(TEmuCall &call) { return printWithFont(call, EmuDefaultFont, false); }
int printStringWithWrap(TEmuCall &call) { return printWithFont(call, EmuDefaultFont, true); }
int printWideString(TEmuCall &call) { return printWithFont(call, EmuWideFont(call.dev), false); }
int printStringWithFont(TEmuCall &call) { return printWithFont(call, call.i(TarvoMember::FontType), false); }

int feedDocument(TEmuCall &call)
{
    const int count = call.i(TarvoMember::StringQuantity);
    // Example: a count of 256 or of -1 is refused before paper or held lines are looked at.
    if (count < 0 || count > MaxFeedLines)
        return EmuCode::NotSupportedInMode;
    // Paper must be ready, and held lines printed, before the tape is fed, so the feed follows
    // what was printed.
    if (const int code = EmuPaperReady(call.dev))
        return code;
    if (const int code = EmuPrintHeld(call.dev))
        return code;
    return EmuTapeFeed(call.dev, count);
}

int cutCheck(TEmuCall &call)
{
    // Only models with a cutter take the command; others answer as though it were unknown.
    if (!EmuModelFlag(EmuCurrentModel(call.dev), EmuModelParamNo::CapCutterPresent))
        return EmuCode::UnknownCommand;
    if (const int code = EmuPrintHeld(call.dev))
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
    // Example: with 75000 ms left, the wait is capped at 60000 and the answer is PrinterBusy; with
    // 2000 ms left, the wait is 2000 and the answer is Ok.
    call.unansweredWaitMs = int(std::min<qint64>(left, LongestPrintWaitMs));
    return left > LongestPrintWaitMs ? EmuCode::PrinterBusy : EmuCode::Ok;
}

// The print buffer starts after the last cut or buffer clearing, whichever
// came later.
qint64 bufferStart(TEmuDevice &dev)
{
    return std::max(dev.int64Value(QLatin1String(kBufferStartKey)), EmuTapeLastCutId(dev.store()));
}

int readPrintBufferLineNumber(TEmuCall &call)
{
    bool ok = false;
    const int printed = EmuTapeCountLines(call.dev.store(), bufferStart(call.dev), &ok);
    if (!ok)
        return EmuCode::DatabaseError;
    // The total counts held lines too, while LineNumber reports only those already on the tape.
    call.set(TarvoMember::PrintBufferLineNumber, printed + int(EmuHeldLines(call.dev).size()));
    call.set(TarvoMember::LineNumber, printed);
    return EmuCode::Ok;
}

QString formatBufferLine(const TEmuDevice &dev, const QString &text, int font, int format)
{
    switch (format) {
    case BufferFormat::TextOnly: {
        QString out;
        // Every character below 0x20 is dropped before trailing blanks are chopped.
        for (const QChar ch : text)
            if (ch.unicode() >= 0x20)
                out.append(ch);
        while (out.endsWith(QLatin1Char(' ')))
            out.chop(1);
        return out;
    }
    case BufferFormat::AllChars:
        // Shorter lines are padded with blanks; longer ones are left whole, because leftJustified
        // does not truncate by default.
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
    const int index = call.i(TarvoMember::LineNumber);
    const qint64 start = bufferStart(call.dev);
    bool ok = false;
    const int printed = EmuTapeCountLines(call.dev.store(), start, &ok);
    if (!ok)
        return EmuCode::DatabaseError;
    QString text;
    int font = EmuDefaultFont;
    if (index >= 0 && index < printed) {
        TEmuTapeRecord record;
        if (!EmuTapeLineAt(call.dev.store(), start, index, &record))
            return EmuCode::DatabaseError;
        text = record.text;
        font = record.font;
    } else {
        const QVariantList held = EmuHeldLines(call.dev);
        if (index < printed || index - printed >= held.size())
            return EmuCode::NoData;
        const QVariantList pair = held.at(index - printed).toList();
        // Each held line is a [font, text] pair.
        font = pair.value(0).toInt();
        text = pair.value(1).toString();
    }
    call.set(TarvoMember::StringForPrinting, formatBufferLine(call.dev, text, font, format));
    return EmuCode::Ok;
}

int clearPrintBuffer(TEmuCall &call)
{
    // The last tape id becomes the buffer's start, so later counts begin after the lines printed
    // so far; held lines are discarded as well.
    call.dev.setValue(QLatin1String(kBufferStartKey), EmuTapeLastId(call.dev.store()));
    EmuClearHeldLines(call.dev);
    return EmuCode::Ok;
}

} // namespace

void RegisterEmuPrinting(TEmuMethodTable &table)
{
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

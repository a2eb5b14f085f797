#pragma once
// TFNReport: the report-line format of the FN service pages. Every line
// starts with one space; labelled lines pad the label to a width, then ": "
// and the value. The builder appends to its own line list and, when given
// one, to a memo. The blocks below decode FN masks and driver answers into
// such lines.

#include "untFNDecode.h"

#include <QDate>
#include <QStringList>
#include <QTime>

#include <functional>

class TTarvo;

class TFNReport
{
public:
    TFNReport() = default;
    // Appends every line to Memo as well (a text view with appendPlainText;
    // the builder itself needs no widgets).
    template <class TMemo>
    explicit TFNReport(TMemo *Memo) : FMemoLine([Memo](const QString &Line) { Memo->appendPlainText(Line); })
    {}

    // The widths of AddLine, AddBool and AddSeparator; the FN pages use the
    // defaults (24, 40, 40), pages with their own report layout set others.
    void SetWidths(int LineWidth, int BoolWidth, int SeparatorLength);

    // The lines added through this builder, in order.
    const QStringList &Lines() const { return FLines; }
    QString Text() const { return FLines.join(QLatin1Char('\n')); }

    // One line: a space, then the text.
    void AddMemoLine(const QString &Text);
    // One line exactly as given (no leading space).
    void AddText(const QString &Text);
    // "%-*s: %s": the label padded with spaces to Width (a longer label is
    // kept whole), a colon, a space and the value.
    void AddLineWidth(const QString &Label, const QString &Value, int Width);
    void AddLine(const QString &Label, const QString &Value);
    void AddLine(const QString &Label, qint64 Value);
    // The label and "[да]"/"[нет]".
    void AddBool(const QString &Label, bool Flag);
    // A line of hyphens.
    void AddSeparator();

    // "Состояние фазы жизни" as "%.2xh, %d", a separator, then one yes/no
    // line per life-phase bit.
    void AddLifeState(int State);
    // "Флаги предупреждения" as "%.2xh, %d" (the bits are not decoded).
    void AddWarningFlags(int Flags);
    // "Режим работы" and one yes/no line per bit 0..BitCount-1.
    void AddWorkMode(int WorkMode, int BitCount = FNStatusWorkModeBits);
    // "Код сист. налогообложения" and one yes/no line per bit 0-5.
    void AddTaxSystem(int TaxType);
    // "Расширенные признаки работы ККТ" and one yes/no line per bit
    // 0..BitCount-1.
    void AddWorkModeEx(int Mask, int BitCount = FNStatusWorkModeExBits);
    // "Код причины изменения сведений о ККТ" as an unsigned decimal, then a
    // yes line for each set reason bit (0-21, 31).
    void AddRegistrationReasonCodeEx(quint32 Mask);

    // The answer of FNGetStatus.
    void AddFNStatus(TTarvo &Driver);
    // The answer of FNFindDocument: the type, the OFD ticket flag and the
    // document's own lines (AddDocumentData).
    void AddFoundDocument(TTarvo &Driver);
    // The lines of a found document: date, number and fiscal sign for every
    // type, then the values of its DocumentType (1-6, 11, 21, 31); other
    // types (the operator confirmation 7, 41, unknown ones) have no values of
    // their own.
    void AddDocumentData(TTarvo &Driver);

private:
    void AddBitLines(int Value, int BitCount, QString (*BitText)(int));

    std::function<void(const QString &)> FMemoLine;
    QStringList FLines;
    int FLineWidth = 24;
    int FBoolWidth = 40;
    int FSeparatorLength = 40;
};

// The driver's date plus time as one value, in the locale's short date and
// time format.
QString FNDateTimeToStr(const QDate &Date, const QTime &Time);

// The notification exchange status: FNGetKMServerExchangeStatus (a failing
// code raises the silent abort) and its answer as the lines the marking and
// OFD pages show: the transfer state with its name, the queue, the current
// notification and its date (or that every notification has its ticket),
// how full the notification storage is.
QStringList KMServerExchangeStatusLines(TTarvo &Driver);

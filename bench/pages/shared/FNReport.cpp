/*
 * Implements the TFNReport line builder and the blocks that read an FN answer from TTarvo
 * properties and turn it into lines. Every line passes through AddMemoLine or AddText, which
 * append to FLines and also forward to the memo callback when one is set. Labelled lines pad their
 * label to FLineWidth, and yes/no and bit lines pad to FBoolWidth. The driver-reading blocks only
 * read properties, so the command whose answer they decode must already have run.
 * KMServerExchangeStatusLines runs its own command and returns its lines without a builder.
 */
#include "FNReport.h"

#include "common/Gettext.h"
#include "common/InterfaceLanguage.h"
#include "common/ReasonCodeTexts.h"
#include "common/untUtil.h"
#include "driver/Tarvo.h"
#include "driver/TarvoError.h"

#include <QDateTime>
#include <QLocale>

namespace {

// Label of a bit line: indented by two spaces under its mask line.
QString BitLabel(const QString &Text) { return QLatin1String("  ") + Text; }

// Document numbers and fiscal signs are 32-bit unsigned values that the
// driver hands over as Integer.
qint64 Unsigned(int Value) { return qint64(quint32(Value)); }

} // namespace

QString FNDateTimeToStr(const QDate &Date, const QTime &Time) { return InterfaceDateTimeText(QDateTime(Date, Time)); }

void TFNReport::SetWidths(int LineWidth, int BoolWidth, int SeparatorLength)
{
    FLineWidth = LineWidth;
    FBoolWidth = BoolWidth;
    FSeparatorLength = SeparatorLength;
}

void TFNReport::AddMemoLine(const QString &Text)
{
    // With the default width of 24, AddLine("ИНН", "7700") stores " ИНН" followed by 21 spaces,
    // then ": 7700".
    const QString line = QLatin1Char(' ') + Text;
    FLines.append(line);
    if (FMemoLine) {
        // Texts with an embedded "\r\n" break into lines, not empty blocks.
        QString memoLine = line;
        memoLine.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        FMemoLine(memoLine);
    }
}

// Neither a leading space nor the "\r\n" replacement is applied here.
void TFNReport::AddText(const QString &Text)
{
    FLines.append(Text);
    if (FMemoLine)
        FMemoLine(Text);
}

void TFNReport::AddLineWidth(const QString &Label, const QString &Value, int Width)
{
    // leftJustified does not truncate, so a label longer than Width pushes the colon to the right.
    AddMemoLine(Label.leftJustified(Width, QLatin1Char(' ')) + QLatin1String(": ") + Value);
}

void TFNReport::AddLine(const QString &Label, const QString &Value) { AddLineWidth(Label, Value, FLineWidth); }

// The value is printed as signed decimal; 32-bit unsigned driver values are widened with Unsigned
// first so they do not show as negative.
void TFNReport::AddLine(const QString &Label, qint64 Value) { AddLine(Label, QString::number(Value)); }

// Uses FBoolWidth instead of FLineWidth, so yes/no answers line up with the bit lines of
// AddBitLines.
void TFNReport::AddBool(const QString &Label, bool Flag) { AddLineWidth(Label, BoolToYesNo(Flag), FBoolWidth); }

// AddMemoLine adds the leading space, so the line is one character longer than FSeparatorLength.
void TFNReport::AddSeparator() { AddMemoLine(QString(FSeparatorLength, QLatin1Char('-'))); }

void TFNReport::AddBitLines(int Value, int BitCount, QString (*BitText)(int))
{
    // Bits 0..BitCount-1 are printed from low to high, one line for every bit whether set or not.
    // Each label is indented by BitLabel.
    for (int bit = 0; bit < BitCount; ++bit)
        AddLineWidth(BitLabel(BitText(bit)), GetBitStr(Value, bit), FBoolWidth);
}

void TFNReport::AddLifeState(int State)
{
    AddLine(_("Состояние фазы жизни"), FNHexDec(State));
    AddSeparator();
    AddBitLines(State, FNLifeStateBitCount, FNLifeStateBitText);
}

void TFNReport::AddWarningFlags(int Flags) { AddLine(_("Флаги предупреждения"), FNHexDec(Flags)); }

void TFNReport::AddWorkMode(int WorkMode, int BitCount)
{
    AddLine(_("Режим работы"), WorkMode);
    AddBitLines(WorkMode, BitCount, WorkModeBitText);
}

void TFNReport::AddTaxSystem(int TaxType)
{
    AddLine(_("Код сист. налогообложения"), TaxType);
    AddBitLines(TaxType, TaxSystemBitCount, TaxSystemBitText);
}

void TFNReport::AddWorkModeEx(int Mask, int BitCount)
{
    AddLine(_("Расширенные признаки работы ККТ"), Mask);
    AddBitLines(Mask, BitCount, WorkModeExBitText);
}

// Unlike AddBitLines, only set bits get a line, in the order ReasonCodeExBits lists them. The
// qint64 widening shows a set bit 31 as a positive number.
void TFNReport::AddRegistrationReasonCodeEx(quint32 Mask)
{
    AddLine(_("Код причины изменения сведений о ККТ"), qint64(Mask));
    for (const int bit : ReasonCodeExBits())
        if ((Mask >> bit) & 1u)
            AddBool(BitLabel(ReasonCodeExText(bit)), true);
}

// The life-state block puts its own separator between its value and its bit lines, so the status
// starts with two separator-bounded sections.
void TFNReport::AddFNStatus(TTarvo &Driver)
{
    AddSeparator();
    AddLifeState(Driver.FNLifeState());
    AddSeparator();
    const int document = Driver.FNCurrentDocument();
    AddLine(_("Текущий документ"), FNHexText(document, FNStatusDocumentTypeToStr(document)));
    const int data = Driver.FNDocumentData();
    AddLine(_("Данные документа"), FNHexText(data, FNDocumentDataToStr(data)));
    const int session = Driver.FNSessionState();
    AddLine(_("Состояние смены"), FNHexText(session, FNSessionStateToStr(session)));
    AddWarningFlags(Driver.FNWarningFlags());
    AddLine(_("Дата и время ФН"), FNDateTimeToStr(Driver.Date(), Driver.Time()));
    AddLine(_("Номер ФН"), Driver.SerialNumber());
    // For example, a driver value of -1 is shown as 4294967295.
    AddLine(_("Номер последнего ФД"), Unsigned(Driver.DocumentNumber()));
}

void TFNReport::AddFoundDocument(TTarvo &Driver)
{
    const int type = Driver.DocumentType();
    AddLine(_("Тип фиск. документа"), QString::number(type) + QLatin1String(", ") + FNFindDocumentTypeToStr(type));
    AddBool(_("Получена ли квитанция из ОФД"), Driver.OFDTicketReceived());
    AddDocumentData(Driver);
}

// Date, number and fiscal sign are printed for every type; the switch adds the type's own lines,
// and types missing from it stop after these three.
void TFNReport::AddDocumentData(TTarvo &Driver)
{
    const int type = Driver.DocumentType();
    AddLine(_("Дата"), FNDateTimeToStr(Driver.Date(), Driver.Time()));
    AddLine(_("Номер ФД"), Unsigned(Driver.DocumentNumber()));
    AddLine(_("Фискальный признак"), Unsigned(Driver.FiscalSign()));

    switch (type) {
    case 1:
    case 11:
        AddLine(_("ИНН"), Driver.INN());
        AddLine(_("ИНН ОФД"), Driver.INNOFD());
        AddLine(_("Рег. номер ККТ"), Driver.KKTRegistrationNumber());
        AddTaxSystem(Driver.TaxType());
        AddWorkMode(Driver.WorkMode());
        AddWorkModeEx(Driver.WorkModeEx());
        // Type 11 prints every line of type 1 and then the two reason codes.
        if (type == 11) {
            AddLine(_("Код причины перерегистрации"), Driver.RegistrationReasonCode());
            AddRegistrationReasonCodeEx(quint32(Driver.RegistrationReasonCodeEx()));
        }
        break;
    case 2:
    case 5:
        AddLine(_("Номер смены"), Driver.SessionNumber());
        break;
    case 3:
    case 4:
    case 31:
        AddLine(_("Тип операции"), Driver.OperationType());
        // Two decimals with the first character of the locale's decimal point, so the sum matches
        // how the user's locale writes numbers.
        AddLine(_("Сумма операции"), Driver.Summ1().toString(2, QLocale().decimalPoint().at(0)));
        break;
    case 6:
        AddLine(_("ИНН"), Driver.INN());
        AddLine(_("Рег. номер ККТ"), Driver.KKTRegistrationNumber());
        break;
    case 21:
        AddLine(_("Кол-во неподтвержд. документов"), Driver.DocumentCount());
        AddLine(_("Дата 1-го неподтвержд. документа"), FNDateTimeToStr(Driver.Date2(), Driver.Time2()));
        break;
    }
}

QStringList KMServerExchangeStatusLines(TTarvo &Driver)
{
    // Any non-zero result throws EAbort and no lines are built.
    if (Driver.FNGetKMServerExchangeStatus() != 0)
        throw EAbort();
    const QStringList states = {_("нет активного обмена"), _("начато чтение уведомления"),
                                _("ожидание квитанции на уведомление")};
    const int state = Driver.MessageState();
    // A state outside 0..2 is named "неизвестное значение"; for example 3 gives "3, неизвестное
    // значение".
    const QString stateName = state >= 0 && state < states.size() ? states.at(state) : _("неизвестное значение");
    const QDate date = Driver.Date();
    const QTime time = Driver.Time();
    // A zero date and time: no notification waits for its ticket.
    const bool zero = (!date.isValid() || date == QDate(1899, 12, 30)) && (!time.isValid() || time == QTime(0, 0));
    // The padding that lines up the colons sits inside the translated label strings, so the
    // alignment holds only as far as each translation keeps that spacing.
    return {
        _("Состояние передачи уведомлений   : ") + QString::number(state) + QStringLiteral(", ") + stateName,
        _("Количество уведомлений в очереди : ") + QString::number(Driver.MessageCount()),
        _("Номер текущего уведомления       : ") + QString::number(Driver.MessageNumber()),
        _("Дата и время текущего уведомления: ") +
            (zero ? _("на все уведомления получена квитанция") : InterfaceDateTimeSecsText(QDateTime(date, time))),
        _("Заполн. обл. хранения уведомлений  : ") + QString::number(Driver.FreeMemorySize()) + QLatin1Char('%'),
    };
}

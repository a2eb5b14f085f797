/*
 * Turns FN codes and mask bits into readable, translated texts. Each code table is a list of code
 * and text pairs, searched in order by Lookup. A code missing from a table gives that table's
 * unknown text. Bit labels are arrays indexed by bit number and read through BitText, which
 * returns an empty text outside the array. The hex helpers format values for the status lines, and
 * GetUpdateKeysResult combines a result code with the status flag bits.
 */
#include "untFNDecode.h"

#include "common/Gettext.h"
#include "common/untUtil.h"

namespace {

// One table row: a raw code and its untranslated Russian text.
struct TCodeText
{
    int Code;
    const char *Text;
};

// Linear search, so rows need no order and the first matching row wins. The text is translated
// only when it is returned. A null Unknown gives an empty QString instead of a message.
template <size_t N> QString Lookup(const TCodeText (&Table)[N], int Code, const char *Unknown)
{
    for (const TCodeText &item : Table)
        if (item.Code == Code)
            return _(item.Text);
    return Unknown ? _(Unknown) : QString();
}

// Negative or too-large bit numbers give an empty text instead of indexing out of the array. For
// example, bit 6 of TaxSystemBits, which has six labels, gives "".
template <size_t N> QString BitText(const char *const (&Labels)[N], int Bit)
{
    if (Bit < 0 || Bit >= int(N))
        return QString();
    return _(Labels[Bit]);
}

const char *const UnknownDocumentType = "Неизвестный тип документа";
const char *const UnknownValue = "Неизвестное значение";

// The codes have gaps (15, 19, 26 to 31 and others), and those codes fall through to "Неизвестный
// код ошибки".
const TCodeText FNErrors[] = {
    {1, "Неизвестная команда, неверный формат посылки или неизвестные параметры"},
    {2, "Другое состояние ФН"},
    {3, "Отказ ФН"},
    {4, "Отказ КС"},
    {5, "Параметры команды не соответствуют сроку жизни ФН"},
    {6, "Архив ФН переполнен"},
    {7, "Неверные дата и/или время"},
    {8, "Нет запрошенных данных"},
    {9, "Некорректное значение параметров команды"},
    {10, "Некорректная команда"},
    {11, "Неразрешенные реквизиты"},
    {12, "Дублирование данных"},
    {13, "Отсутствуют данные, необходимые для корректного учета в ФН"},
    {14, "Количество позиций в документе превысило допустимый предел"},
    {16, "Превышение размеров TLV данных"},
    {17, "Нет транспортного соединения"},
    {18, "Исчерпан ресурс ФН"},
    {20, "Ограничение ресурса ФН"},
    {21, "Исчерпан ресурс Ожидания передачи сообщения"},
    {22, "Продолжительность смены более 24 часов"},
    {23, "Некорректные данные о промежутке времени между фискальными документами"},
    {24, "Некорректный реквизит, переданный ККТ в ФН"},
    {25, "Реквизит не соответствует установкам при регистрации"},
    {32, "Ошибка при обработке ответа в ФН"},
    {33, "Нет связи с ФН. Фатальная ошибка !!!"},
    {35, "Ошибка сервиса обновления ключей проверки кодов маркировки"},
    {36, "Неизвестный ответ сервиса обновления ключей проверки"},
    {48, "ФН не отвечает"},
    {121, "Ошибка часов"},
    {160, "Запрещена работа с маркированным товарами"},
    {161, "Неверная последовательность команд группы Bxh"},
    {162, "Работа с маркированными товарами временно заблокирована"},
    {163, "Переполнена таблица хранения КМ"},
    {170, "В блоке TLV отсутствуют необходимые реквизиты"},
    {172, "В реквизите 2007 содержится КМ, который ранее не проверялся в ФН"},
};

// These are the bit-style codes of the currently open document; the values in between are not
// listed and decode as an unknown document type.
const TCodeText StatusDocumentTypes[] = {
    {0x00, "Нет открытого документа"},
    {0x01, "Отчет о регистрации"},
    {0x02, "Отчет об открытии смены"},
    {0x04, "Кассовый чек"},
    {0x08, "Отчет о закрытии смены"},
    {0x10, "Отчет о закрытии фискального накопителя"},
    {0x11, "Бланк строгой отчетности"},
    {0x12, "Отчет об изменении параметров регистрации в связи с заменой ФН"},
    {0x13, "Отчет об изменении параметров регистрации"},
    {0x14, "Кассовый чек коррекции"},
    {0x15, "Бланк строгой отчетности коррекции"},
    {0x17, "Отчет о текущем состоянии расчетов"},
};

// This numbering differs from StatusDocumentTypes. For example, 4 here is a strict reporting form,
// while 0x04 there is a receipt. Codes 4 and 41 give the same text.
const TCodeText FindDocumentTypes[] = {
    {0, "Нет открытого документа"},
    {1, "Отчет о регистрации"},
    {2, "Отчет об открытии смены"},
    {3, "Кассовый чек"},
    {4, "Бланк строгой отчетности"},
    {41, "Бланк строгой отчетности"},
    {5, "Отчет о закрытии смены"},
    {6, "Отчет о закрытии фискального накопителя"},
    {7, "Подтверждение оператора"},
    {11, "Отчет об изменении параметров регистрации"},
    {21, "Отчет о текущем состоянии расчетов"},
    {31, "Кассовый чек коррекции"},
};

const TCodeText DocumentData[] = {
    {0, "Нет данных документа"},
    {1, "Получены данные документа"},
};

const TCodeText SessionStates[] = {
    {0, "Смена закрыта"},
    {1, "Смена открыта"},
};

const TCodeText VersionTypes[] = {
    {0, "Отладочная версия"},
    {1, "Серийная версия"},
};

const TCodeText OSUSupportStates[] = {
    {0, "ФН поддерживает ОСУ, функция не активна"},
    {1, "ФН поддерживает ОСУ, функция активна"},
    {255, "ФН не поддерживает ОСУ"},
};

// The 254 text has "\r\n" breaks; when shown through SetMemoText they become plain line breaks.
const TCodeText OKPKeysUpdateAnswers[] = {
    {0, "Успешно. 0 ключей обновлено"},
    {1, "Успешно. 1 ключ обновлен"},
    {2, "Успешно. 2 ключа обновлено"},
    {254, "Ошибка. См. напечатанное.\r\n Либо не поддерживается данной прошивкой,\r\n либо ключи уже обновлены"},
    {255, "Нет связи с сервером ОКП"},
};

const TCodeText ReasonCodes[] = {
    {1, "Замена ФН"},
    {2, "Замена ОФД"},
    {3, "Изменение реквизитов"},
    {4, "Изменение настроек ККТ"},
};

// The array position is the bit number, so the label order must follow the bit order of the mask.
const char *const LifeStateBits[] = {
    "Проведена настройка ФН",
    "Открыт фискальный режим",
    "Закрыт фискальный режим",
    "Закончена передача фискальных данных в ОФД",
};

const char *const WorkModeBits[] = {
    "Шифрование", "Автономный режим",      "Автоматический режим",       "Применение в сфере услуг",
    "Режим БСО",  "Применение в Интернет", "ККТ в общественном питании", "Оптовая торговля с организациями и ИП",
};

const char *const WorkModeExBits[] = {
    "Продажа подакцизного товара",
    "Признак проведения азартных игр",
    "Признак проведения лотереи",
    "Признак установки принтера в автомате",
    "Признак торговли маркиров. товарами (1.2)",
    "Признак ломбардной деятельности (1.2)",
    "Признак страховой деятельности (1.2)",
    "ККТ с торговым автоматом (1.2)",
};

const char *const TaxSystemBits[] = {
    "ОСН", "УСН доход", "УСН доход минус расход", "ЕНВД", "ЕСХН", "Патент",
};

} // namespace

QString GetFNErrorDescription(int Code) { return Lookup(FNErrors, Code, "Неизвестный код ошибки"); }

QString FNStatusDocumentTypeToStr(int Code) { return Lookup(StatusDocumentTypes, Code, UnknownDocumentType); }

QString FNFindDocumentTypeToStr(int Code) { return Lookup(FindDocumentTypes, Code, UnknownDocumentType); }

QString FNDocumentDataToStr(int Code) { return Lookup(DocumentData, Code, UnknownValue); }

QString FNSessionStateToStr(int Code) { return Lookup(SessionStates, Code, UnknownValue); }

QString FNVersionTypeToStr(int Code) { return Lookup(VersionTypes, Code, UnknownValue); }

QString FNOSUSupportStatusToStr(int Status) { return Lookup(OSUSupportStates, Status, "Неизвестный код ответа"); }

// The quint8 answer is widened to int for the search, so every table row from 0 to 255 can match.
QString OKPKeysUpdateAnswerToStr(quint8 Answer) { return Lookup(OKPKeysUpdateAnswers, Answer, "Неизвестный ответ"); }

QString GetUpdateKeysResult(int Code, int Status)
{
    QString result;
    switch (Code) {
    case 0:
        // The key count is Status without its two low bits. For example, Status 0x0D gives 13 >> 2
        // = 3 keys, and bit 0 being set also appends the short failure note.
        result = _("ОБНОВЛЕНО КЛЮЧЕЙ: %d, ОШИБОК НЕТ").replace(QLatin1String("%d"), QString::number(Status >> 2));
        break;
    case 254:
        result = _("Обновление не требуется");
        break;
    case 255:
        result = _("НЕТ СВЯЗИ");
        break;
    default:
        result = GetFNErrorDescription(Code);
        break;
    }
    // Only one note is added. The bit 1 note takes precedence, so a Status with both bits set gets
    // only the support-service note.
    if (TestBit(Status, 1))
        result += QLatin1String("\r\n") +
                  _("Обновление ключей проверки не выполнено. Обратитесь в службу технической поддержки");
    else if (TestBit(Status, 0))
        result += QLatin1String("\r\n") + _("Обновление ключей проверки не выполнено.");
    return result;
}

QString ReasonCodeToStr(int Code)
{
    // Zero means no reason was given, so it yields an empty text instead of "Неизвестный код".
    if (Code == 0)
        return QString();
    return Lookup(ReasonCodes, Code, "Неизвестный код");
}

QString FNLifeStateBitText(int Bit) { return BitText(LifeStateBits, Bit); }

QString WorkModeBitText(int Bit) { return BitText(WorkModeBits, Bit); }

QString WorkModeExBitText(int Bit) { return BitText(WorkModeExBits, Bit); }

QString TaxSystemBitText(int Bit) { return BitText(TaxSystemBits, Bit); }

QString FNHexStr(quint32 Value)
{
    // Padding only raises short values to two digits. For example, 5 gives "05h" and 0x1A3 gives
    // "1A3h".
    return QString::number(Value, 16).toUpper().rightJustified(2, QLatin1Char('0')) + QLatin1Char('h');
}

// The cast turns a negative value into its 32-bit two's-complement form, so -1 gives "FFFFFFFFh,
// -1".
QString FNHexDec(int Value) { return FNHexStr(quint32(Value)) + QLatin1String(", ") + QString::number(Value); }

QString FNHexText(int Value, const QString &Text) { return FNHexStr(quint32(Value)) + QLatin1String(", ") + Text; }

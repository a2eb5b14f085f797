/*
 * Describes every settings table the emulated device exposes, in two layouts, and answers lookups
 * into them. Each table record holds its number, title, row count and field list. Each field
 * carries a number, byte size, range, default and optional bindings. Small builders make the field
 * records, and per-row functions give defaults that change with the row. buildSchema appends the
 * classic tables in number order, and buildAlternativeSchema copies that vector and replaces a few
 * entries in place. EmuTableSchema builds both layouts once and hands out references that the
 * finders index by number minus one; EmuDeviceTables picks the layout from the device's current
 * model.
 */
#include "EmuTableSchema.h"

#include "EmuKeys.h"
#include "EmuModels.h"
#include "EmuSettings.h"

namespace {

// Builds a numeric field. Size is its width in bytes, min and max bound its value, and the default
// is stored as a qint64. Members not set here keep whatever TEmuFieldInfo starts with. Every
// builder returns the record by value, so calls such as ro(), bySetting(), byKey() and perRow()
// can be chained onto the result.
TEmuFieldInfo num(int number, const char *name, int size, qint64 min, qint64 max, qint64 def)
{
    TEmuFieldInfo f;
    f.number = number;
    f.name = name;
    f.size = size;
    f.minValue = min;
    f.maxValue = max;
    f.defaultValue = def;
    return f;
}

// A one-byte switch: 0 off, 1 on.
TEmuFieldInfo flag(int number, const char *name, int def) { return num(number, name, 1, 0, 1, def); }

// Builds a text field. It sets isString and no range, and stores the default as a QString
// converted from UTF-8. That default is empty when the last argument is left out; table 18 field
// 13 and table 19 fields 1 and 5 are the calls that pass one.
TEmuFieldInfo str(int number, const char *name, int size, const char *def = "")
{
    TEmuFieldInfo f;
    f.number = number;
    f.name = name;
    f.isString = true;
    f.size = size;
    f.defaultValue = QString::fromUtf8(def);
    return f;
}

// Four one-byte fields holding a dotted IPv4 address, first byte first.
QVector<TEmuFieldInfo> address(int first, const char *const bytes[4], int a, int b, int c, int d)
{
    // def[k] pairs with bytes[k], and the fields get consecutive numbers from first. For example,
    // address(11, kMaskBytes, 255, 0, 0, 0) yields fields 11-14, where field 11 defaults to 255
    // and fields 12-14 to 0. Each field is one byte in 0..255.
    const int def[4] = {a, b, c, d};
    QVector<TEmuFieldInfo> fields;
    for (int k = 0; k < 4; ++k)
        fields << num(first + k, bytes[k], 1, 0, 255, def[k]);
    return fields;
}

// The default password of an operator row is its own row number, so row 1 gets 1 and row 30 gets
// 30. It is returned as qint64 to match the numeric field it fills.
QVariant operatorPassword(int row) { return qint64(row); }

// The two top rows get fixed titles, and every other row gets a numbered cashier name. For
// example, row 7 gives "КАССИР 7". Any row outside 29 and 30, including 0 or a negative row, falls
// through to the numbered form.
QVariant operatorName(int row)
{
    if (row == 30)
        return QStringLiteral("СИСТЕМНЫЙ АДМИНИСТРАТОР");
    if (row == 29)
        return QStringLiteral("АДМИНИСТРАТОР");
    return QStringLiteral("КАССИР %1").arg(row);
}

// Only rows 1-3 (cliché) and row 5 (the first advertising row of table 4) have text. Row 4 and
// rows 6-12 come back as an empty string, so those lines start blank.
QVariant receiptText(int row)
{
    switch (row) {
    case 1:
        return QStringLiteral("ВИРТУАЛЬНАЯ ККТ");
    case 2:
        return QStringLiteral("ООО \"ТЕСТОВЫЙ МАГАЗИН\"");
    case 3:
        return QStringLiteral("Г. МОСКВА, УЛ. ПРИМЕРНАЯ, Д. 1");
    case 5:
        return QStringLiteral("СПАСИБО ЗА ПОКУПКУ!");
    default:
        return QString();
    }
}

// Rows 1-5 take names[row - 1], so row 2 gives the second name. Table 5 has 16 rows, and rows 6-16
// get a numbered generic name; for example, row 9 gives "ТИП ОПЛАТЫ 9".
QVariant paymentName(int row)
{
    static const char *const names[] = {"НАЛИЧНЫМИ", "ЭЛЕКТРОННЫМИ", "ПРЕДВАРИТЕЛЬНАЯ ОПЛАТА (АВАНС)",
                                        "ПОСЛЕДУЮЩАЯ ОПЛАТА (КРЕДИТ)", "ИНАЯ ФОРМА ОПЛАТЫ"};
    if (row >= 1 && row <= 5)
        return QString::fromUtf8(names[row - 1]);
    return QStringLiteral("ТИП ОПЛАТЫ %1").arg(row);
}

// Table 6: each tax group's rate in hundredths of a percent and its name.
// The calculated rates 22/122 and 10/110 (groups 5 and 6) are held as the
// rates they are calculated from, 22 % and 10 %: their tax is the part of
// the amount that rate makes up, exactly as the tax inside a price.
QVariant taxRate(int row)
{
    // qBound clamps the row to 1..6 before indexing, so no row reads outside the six-entry array:
    // row 0 gets row 1's rate and row 7 gets row 6's. For example, row 5 gives 2200, which is
    // 22.00 %.
    static const qint64 rates[] = {2200, 1000, 0, 0, 2200, 1000};
    return rates[qBound(1, row, 6) - 1];
}

QVariant taxName(int row)
{
    static const char *const names[] = {"НДС 22%", "НДС 10%", "НДС 0%", "БЕЗ НДС", "НДС 22/122", "НДС 10/110"};
    // Uses the same clamp as taxRate, so a given row always pairs a name with the rate at the same
    // index. For example, row 4 gives the name "БЕЗ НДС" with a rate of 0.
    return QString::fromUtf8(names[qBound(1, row, 6) - 1]);
}

// Every department row gets a name built from its number, so row 3 gives "ОТДЕЛ 3". This covers
// all 16 rows of table 7.
QVariant departmentName(int row) { return QStringLiteral("ОТДЕЛ %1").arg(row); }

// Table 8: the font of each document element. The default is the classic
// receipt form (all font 1, the total in font 2, the fiscal sign in font 5).
QVector<TEmuFieldInfo> documentFonts()
{
    // names[k] is the title of field k + 1, so the array order is the field order.
    static const char *const names[24] = {
        "Шрифт клише",
        "Шрифт заголовка документа",
        "Шрифт наименования товара",
        "Шрифт количества и цены",
        "Шрифт стоимости позиции",
        "Шрифт реквизитов позиции",
        "Шрифт скидки и надбавки",
        "Шрифт промежуточного итога",
        "Шрифт налогов",
        "Шрифт типов оплаты",
        "Шрифт сдачи",
        "Шрифт реквизитов пользователя",
        "Шрифт реквизитов ОФД",
        "Шрифт реквизитов ФН",
        "Шрифт номера и даты документа",
        "Шрифт кассира",
        "Шрифт отчетов",
        "Шрифт итога",
        "Шрифт рекламного текста",
        "Шрифт нефискального текста",
        "Шрифт копии документа",
        "Шрифт служебных сообщений",
        "Шрифт реквизитов покупателя",
        "Шрифт фискального признака",
    };
    QVector<TEmuFieldInfo> fields;
    for (int k = 0; k < 24; ++k) {
        const int number = k + 1;
        // Each font field is one byte in 1..9. The ternary gives field 18 a default of 2, field 24
        // a default of 5, and every other field 1.
        fields << num(number, names[k], 1, 1, 9, number == 18 ? 2 : number == 24 ? 5 : 1);
    }
    return fields;
}

QVector<TEmuFieldInfo> exchangeLog()
{
    // Builds table 20's log lines as ten read-only 64-byte text fields.
    static const char *const names[10] = {
        "Журнал обмена, строка 1", "Журнал обмена, строка 2",  "Журнал обмена, строка 3", "Журнал обмена, строка 4",
        "Журнал обмена, строка 5", "Журнал обмена, строка 6",  "Журнал обмена, строка 7", "Журнал обмена, строка 8",
        "Журнал обмена, строка 9", "Журнал обмена, строка 10",
    };
    QVector<TEmuFieldInfo> fields;
    for (int k = 0; k < 10; ++k)
        fields << str(8 + k, names[k], 64).ro();
    return fields;
}

// Each array names the four byte fields of one address in network, gateway and Socks5 settings,
// and is passed to address() as its bytes argument.
const char *const kIpBytes[4] = {"IP адрес, байт 1", "IP адрес, байт 2", "IP адрес, байт 3", "IP адрес, байт 4"};
const char *const kGatewayBytes[4] = {"Шлюз, байт 1", "Шлюз, байт 2", "Шлюз, байт 3", "Шлюз, байт 4"};
const char *const kMaskBytes[4] = {"Маска подсети, байт 1", "Маска подсети, байт 2", "Маска подсети, байт 3",
                                   "Маска подсети, байт 4"};
const char *const kDnsBytes[4] = {"DNS сервер, байт 1", "DNS сервер, байт 2", "DNS сервер, байт 3",
                                  "DNS сервер, байт 4"};
const char *const kSocksBytes[4] = {"IP адрес Socks5, байт 1", "IP адрес Socks5, байт 2", "IP адрес Socks5, байт 3",
                                    "IP адрес Socks5, байт 4"};

// Table 16: the wired network. The device's own address (fields 3-6) is the
// address it answers on over TCP (setting TcpHost), whether DHCP gave it or
// it was set by hand; DHCP always succeeds at once (state 10).
QVector<TEmuFieldInfo> networkFields()
{
    QVector<TEmuFieldInfo> fields;
    // Field 1 selects static addressing and defaults to 0. Field 2 is read-only and preset to the
    // state the comment above gives.
    fields << num(1, "Статический IP адрес", 1, 0, 1, 0)
           << num(2, "Состояние DHCP (10 - адрес получен)", 1, 0, 255, 10).ro();
    // All four address bytes are bound to the same setting, each with its own index: field 3
    // carries 1 and field 6 carries 4. Their own defaults of 0 apply only where the binding
    // supplies no value.
    for (int k = 0; k < 4; ++k)
        fields << num(3 + k, kIpBytes[k], 1, 0, 255, 0).bySetting(EmuSetting::TcpHost, k + 1);
    fields << address(7, kGatewayBytes, 0, 0, 0, 0) << address(11, kMaskBytes, 255, 0, 0, 0)
           << address(15, kDnsBytes, 0, 0, 0, 0) << flag(19, "Использовать Socks5", 0)
           << address(20, kSocksBytes, 0, 0, 0, 0) << num(24, "Порт Socks5", 2, 0, 65535, 1080);
    return fields;
}

// Table 24's fields, also used for the alternative layout's automat table so both layouts describe
// the same three text fields.
QVector<TEmuFieldInfo> automatFields()
{
    return {
        str(1, "Номер автомата", 20),
        str(2, "Адрес установки автомата", 256),
        str(3, "Место установки автомата", 256),
    };
}

// Tables are appended strictly in number order 1..24, and within each table fields go in number
// order. EmuFindTable and buildAlternativeSchema find table n at index n - 1, so reordering or
// skipping an entry here would make every later number resolve to the wrong table. The third value
// of each record is its row count; all tables have one row except 2, 4, 5, 6 and 7.
QVector<TEmuTableInfo> buildSchema()
{
    QVector<TEmuTableInfo> tables;

    // 1: fields 16 (1 classic, 3 compact receipt form) and 29 (line spacing:
    // 4 classic, 2 compact) are switched by the service page; field 1 is the
    // device's number in the shop reported by the status.
    tables << TEmuTableInfo{1,
                            "Тип и режим кассы",
                            1,
                            {
                                num(1, "Номер ККТ в зале", 1, 1, 99, 1).byKey(EmuKey::LogicalNumber),
                                flag(2, "Автоматическое обнуление наличности при закрытии смены", 1),
                                flag(3, "Работа с денежным ящиком", 1),
                                num(4, "Отрезка чека (0 - нет, 1 - полная, 2 - неполная)", 1, 0, 2, 1),
                                flag(5, "Работа с весами", 0),
                                num(6, "Количество экземпляров чека", 1, 1, 3, 1),
                                flag(7, "Ведение кассового журнала", 1),
                                flag(8, "Промотка ленты перед отрезкой", 1),
                                flag(9, "Печать клише", 1),
                                num(10, "Количество строк клише", 1, 0, 6, 4),
                                num(11, "Количество строк рекламного текста", 1, 0, 6, 2),
                                flag(12, "Работа с отделами", 1),
                                flag(13, "Начисление налогов на весь чек", 0),
                                flag(14, "Печать налогов", 1),
                                flag(15, "Печать заголовка документа", 1),
                                num(16, "Сжатие шрифта на чековой ленте", 1, 0, 3, 1),
                                flag(17, "Автоматический перевод времени", 0),
                                flag(18, "Контроль времени", 1),
                                flag(19, "Режим экономии ленты", 0),
                                flag(20, "Печать даты и времени на чеке", 1),
                                flag(21, "Нумерация строк чека", 0),
                                flag(22, "Выдача чека по кнопке", 0),
                                flag(23, "Блокировка клавиатуры", 0),
                                num(24, "Округление цен (0 - нет, 1 - до 10 коп., 2 - до рубля)", 1, 0, 2, 0),
                                flag(25, "Печать итога в отчете", 1),
                                flag(26, "Звуковой сигнал при ошибке", 1),
                                flag(27, "Работа с дисплеем покупателя", 0),
                                flag(28, "Печать номера документа", 1),
                                num(29, "Межстрочный интервал", 1, 0, 10, 4),
                                flag(30, "Печать разделителей в чеке", 1),
                            }};

    // 2: row 30 is the system administrator, whose field 2 (name and
    // position) the FN closing writes; row 29 the administrator; rows 1-28
    // the cashiers. Passwords default to the row number.
    tables << TEmuTableInfo{2,
                            "Пароли кассиров и администраторов",
                            30,
                            {
                                num(1, "Пароль", 4, 0, 99999999, 0).perRow(&operatorPassword),
                                str(2, "Имя кассира", 64).perRow(&operatorName),
                            }};

    // Table 3 has one row. Hour and minute are limited to 0..23 and 0..59, and all three
    // auto-close fields default to 0.
    tables << TEmuTableInfo{3,
                            "Параметры смены",
                            1,
                            {
                                flag(1, "Автоматическое закрытие смены", 0),
                                num(2, "Час автоматического закрытия смены", 1, 0, 23, 0),
                                num(3, "Минута автоматического закрытия смены", 1, 0, 59, 0),
                                flag(4, "Печать отчета при закрытии смены", 1),
                                flag(5, "Контроль продолжительности смены", 1),
                            }};

    // 4: rows 1-4 the cliché, rows 5-12 the advertising text.
    tables << TEmuTableInfo{4,
                            "Текст в чеке",
                            12,
                            {
                                str(1, "Строка", 48).perRow(&receiptText),
                            }};

    // Table 5 has 16 rows. The per-row function fills names for rows 1-5 and numbered names for
    // the rest.
    tables << TEmuTableInfo{5,
                            "Наименования типов оплаты",
                            16,
                            {
                                str(1, "Наименование", 48).perRow(&paymentName),
                            }};

    // Table 6 has exactly six rows, matching the per-row arrays, so the clamp in taxRate and
    // taxName does not trigger for a valid row. The rate is two bytes with a range of 0..10000,
    // which is 0 to 100.00 %.
    tables << TEmuTableInfo{6,
                            "Налоговые ставки",
                            6,
                            {
                                num(1, "Ставка, сотые доли процента", 2, 0, 10000, 0).perRow(&taxRate),
                                str(2, "Наименование налога", 20).perRow(&taxName),
                            }};

    // Table 7 has 16 department rows, each with a 48-byte name defaulting to its numbered form.
    tables << TEmuTableInfo{7,
                            "Наименования отделов",
                            16,
                            {
                                str(1, "Наименование", 48).perRow(&departmentName),
                            }};

    // 8: fields 1-24 are rewritten by the classic/compact receipt form switch.
    tables << TEmuTableInfo{8, "Шрифты элементов документа", 1, documentFonts()};

    // Table 9 sets print parameters. Brightness runs 1..10 with default 5, and feed after a
    // document runs 0..20 lines with default 4.
    tables << TEmuTableInfo{9,
                            "Параметры печати",
                            1,
                            {
                                num(1, "Яркость печати", 1, 1, 10, 5),
                                num(2, "Скорость печати (0 - низкая, 1 - средняя, 2 - высокая)", 1, 0, 2, 1),
                                num(3, "Промотка после документа, строк", 1, 0, 20, 4),
                                flag(4, "Печать графического логотипа", 0),
                                num(5, "Положение логотипа (0 - слева, 1 - по центру, 2 - справа)", 1, 0, 2, 1),
                            }};

    // 10: the service options of the extended service page (7 narrow tape,
    // 10 FN time-out, 11 paper sensor sensitivity, 14 FN work-around, 15
    // logging), written with the service password; field 4 shows the FFD
    // version the firmware works with (read by some models instead of table
    // 17), fields 29 and 32 belong to the alternative table layout.
    tables << TEmuTableInfo{10,
                            "Технологические параметры",
                            1,
                            {
                                flag(1, "Режим отладки", 0),
                                num(2, "Скорость обмена с ФН", 1, 0, 6, 6),
                                num(3, "Количество повторов команд ФН", 1, 0, 5, 3),
                                num(4, "Версия ФФД ядра", 1, 0, 4, 4).bySetting(EmuSetting::FFDVersion).ro(),
                                flag(5, "Тестовый режим печати", 0),
                                flag(6, "Контроль напряжения питания", 1),
                                flag(7, "Узкая чековая лента", 0),
                                flag(8, "Температурная компенсация печати", 1),
                                flag(9, "Подогрев печатающей головки", 0),
                                num(10, "Таймаут ответа ФН, с", 1, 1, 60, 30),
                                num(11, "Чувствительность датчика чековой ленты", 1, 0, 255, 130),
                                num(12, "Чувствительность датчика крышки", 1, 0, 255, 100),
                                num(13, "Интервал самодиагностики, мин", 2, 0, 1440, 0),
                                flag(14, "Обход ошибки ФН", 0),
                                num(15, "Журналирование (0 - выкл., 1 - COM порт, 2 - сеть, 3 - SD карта)", 1, 0, 3, 0),
                                num(16, "Уровень журналирования", 1, 0, 5, 1),
                                flag(17, "Звуковой сигнал при включении", 1),
                                num(18, "Громкость сигнала", 1, 0, 10, 5),
                                flag(19, "Режим энергосбережения", 0),
                                num(20, "Время до энергосбережения, мин", 1, 0, 120, 15),
                                flag(21, "Контроль открытия крышки", 1),
                                flag(22, "Проверка целостности ПО", 1),
                                flag(23, "Блокировка при ошибке ФН", 1),
                                flag(24, "Вывод отладочной информации", 0),
                                num(25, "Скорость порта отладки", 1, 0, 6, 6),
                                flag(26, "Сторожевой таймер", 1),
                                num(27, "Период сторожевого таймера, с", 1, 1, 255, 10),
                                flag(28, "Перезагрузка при зависании", 1),
                                num(29, "Устанавливаемая версия ФФД", 1, 0, 4, 0),
                                flag(30, "Обновление ПО по сети", 1),
                                num(31, "Канал обновления ПО", 1, 0, 2, 0),
                                flag(32, "Альтернативный формат таблиц", 0),
                            }};

    // Table 11 sets exchange parameters. The byte timeout runs 1..255 ms with default 50, and the
    // interface and parity fields use the numbering in their titles.
    tables << TEmuTableInfo{11,
                            "Параметры обмена",
                            1,
                            {
                                num(1, "Таймаут приема байта, мс", 1, 1, 255, 50),
                                num(2, "Протокол обмена", 1, 0, 1, 0),
                                num(3, "Интерфейс по умолчанию", 1, 0, 6, 0),
                                num(4, "Контроль четности (0 - нет, 1 - чет, 2 - нечет)", 1, 0, 2, 0),
                            }};

    // Table 12 sets cash drawer parameters. The pulse length is the only two-byte field, ranging
    // 10..500 ms with default 100.
    tables << TEmuTableInfo{12,
                            "Денежный ящик",
                            1,
                            {
                                num(1, "Номер ящика", 1, 0, 1, 0),
                                num(2, "Длительность импульса, мс", 2, 10, 500, 100),
                                flag(3, "Открывать ящик при закрытии чека", 1),
                            }};

    // In table 13 each field uses the numbering in its title and defaults to 0, meaning no device
    // is connected. The alternative layout replaces this whole table.
    tables << TEmuTableInfo{13,
                            "Подключаемое оборудование",
                            1,
                            {
                                num(1, "Сканер штрихкодов (0 - нет, 1 - USB, 2 - RS-232)", 1, 0, 2, 0),
                                num(2, "Дисплей покупателя (0 - нет, 1 - USB, 2 - RS-232)", 1, 0, 2, 0),
                                num(3, "Платежный терминал (0 - нет, 1 - USB, 2 - сеть)", 1, 0, 2, 0),
                                num(4, "Весы (0 - нет, 1 - USB, 2 - RS-232)", 1, 0, 2, 0),
                            }};

    // 14: field 1 is asked before a firmware update over USB (0: the card
    // can take the firmware).
    tables << TEmuTableInfo{14,
                            "SD карта",
                            1,
                            {
                                num(1, "Состояние карты (0 - исправна)", 1, 0, 255, 0).ro(),
                                flag(2, "Сохранять документы на карту", 1),
                                flag(3, "Сохранять журнал на карту", 0),
                            }};

    // Table 15 sets QR-code printing. The module size runs 1..8 with default 4, and the error
    // correction level runs 0..3 with default 1.
    tables << TEmuTableInfo{15,
                            "Параметры QR-кода",
                            1,
                            {
                                flag(1, "Печать QR-кода", 1),
                                num(2, "Размер модуля QR-кода", 1, 1, 8, 4),
                                num(3, "Выравнивание QR-кода (0 - слева, 1 - по центру, 2 - справа)", 1, 0, 2, 1),
                                num(4, "Уровень коррекции ошибок", 1, 0, 3, 1),
                            }};

    // Table 16 takes its list from networkFields(), the same builder the alternative layout's
    // network table calls.
    tables << TEmuTableInfo{16, "Сетевые параметры", 1, networkFields()};

    // 17: 3 FN work format (2 once an FFD version is set), 12 mask of
    // requisites printed on receipts (bits 0-18, four bytes), 17 FFD version (the
    // device setting FFDVersion), 18 and 56 spacing of the classic (0) and
    // compact (6) receipt forms, 28 mask of tags left out of the electronic
    // form (bits 0-12), 66 time zone of the place of settlement (1-11; 0 and
    // 12: not set).
    tables << TEmuTableInfo{17,
                            "Региональные параметры",
                            1,
                            {
                                flag(1, "Печать наименования пользователя", 1),
                                flag(2, "Печать адреса расчетов", 1),
                                num(3, "Формат работы с ФН", 1, 0, 2, 2),
                                flag(4, "Печать QR-кода", 1),
                                flag(5, "Печать ИНН кассира", 0),
                                flag(6, "Печать сайта ФНС", 1),
                                flag(7, "Печать признака расчета крупным шрифтом", 0),
                                flag(8, "Печать системы налогообложения", 1),
                                flag(9, "Печать реквизитов ОФД", 1),
                                flag(10, "Печать номера смены", 1),
                                flag(11, "Печать номера чека за смену", 1),
                                num(12, "Маска печати реквизитов", 4, 0, 0x7FFFF, 0),
                                flag(13, "Печать итога крупным шрифтом", 1),
                                flag(14, "Округление итога до рубля", 0),
                                flag(15, "Печать скидок и надбавок", 1),
                                flag(16, "Контроль кодов маркировки", 1),
                                num(17, "Версия ФФД", 1, 0, 4, 4).bySetting(EmuSetting::FFDVersion),
                                num(18, "Межстрочный интервал реквизитов", 1, 0, 10, 0),
                                flag(19, "Печать количества с дробной частью", 1),
                                num(20, "Знаков в дробной части количества", 1, 0, 6, 3),
                                flag(21, "Печать единицы измерения", 1),
                                flag(22, "Печать признака предмета расчета", 1),
                                flag(23, "Печать признака способа расчета", 1),
                                flag(24, "Печать ставки НДС по позиции", 1),
                                flag(25, "Печать суммы НДС по позиции", 1),
                                flag(26, "Печать реквизитов агента", 1),
                                flag(27, "Печать реквизитов поставщика", 1),
                                num(28, "Минимизация ЭФ (маска тегов)", 2, 0, 65535, 0),
                                flag(29, "Печать реквизитов покупателя", 1),
                                flag(30, "Печать кода товара", 0),
                                flag(31, "Печать кода маркировки", 0),
                                flag(32, "Печать результата проверки КМ", 1),
                                flag(33, "Печать сдачи", 1),
                                flag(34, "Печать номера ФД", 1),
                                flag(35, "Печать фискального признака", 1),
                                flag(36, "Печать даты и времени документа", 1),
                                flag(37, "Печать РНМ", 1),
                                flag(38, "Печать заводского номера ФН", 1),
                                flag(39, "Печать должности кассира", 0),
                                flag(40, "Заголовок отчета крупным шрифтом", 1),
                                flag(41, "Печать счетчиков в отчете о закрытии смены", 1),
                                flag(42, "Печать необнуляемых сумм в отчете", 0),
                                flag(43, "Печать реквизитов в отчете о регистрации", 1),
                                flag(44, "Печать нулевых строк отчета", 0),
                                flag(45, "Печать отделов в отчете", 1),
                                flag(46, "Печать налогов в отчете", 1),
                                flag(47, "Печать типов оплаты в отчете", 1),
                                flag(48, "Отчет о состоянии расчетов при закрытии смены", 0),
                                flag(49, "Предупреждение о ресурсе ФН", 1),
                                num(50, "Срок предупреждения о ресурсе ФН, дней", 1, 0, 90, 30),
                                flag(51, "Предупреждение о неотправленных документах", 1),
                                num(52, "Срок предупреждения о неотправленных документах, дней", 1, 0, 30, 3),
                                flag(53, "Звуковой сигнал при закрытии чека", 1),
                                flag(54, "Отрезка после отчета", 1),
                                flag(55, "Печать клише перед чеком", 1),
                                num(56, "Отступ реквизитов фискального документа", 1, 0, 10, 0),
                                flag(57, "Печать рекламного текста после чека", 1),
                                flag(58, "Печать логотипа", 0),
                                flag(59, "Печать штрихкода номера чека", 0),
                                flag(60, "Контроль наличности в кассе", 1),
                                flag(61, "Запрет продажи с нулевой ценой", 1),
                                num(62, "Максимальное количество позиций в чеке", 2, 1, 1000, 500),
                                num(63, "Таймаут открытого чека, мин", 1, 0, 240, 0),
                                flag(64, "Автоматическое открытие смены", 1),
                                flag(65, "Проверка времени при открытии смены", 1),
                                num(66, "Часовая зона места расчетов", 1, 0, 12, 0),
                            }};

    // 18 (model parameter 72): the registration data. Fields 1-6, 17, 18
    // and 20 are written by the fiscal storage when the device is
    // registered (1 is the factory number setting, 2 the taxpayer number the
    // status reports, 17 the number of registrations); 7-16 are written by
    // the registration programs before the registration report, 21 and 22
    // before it too (22 is an unsigned 32-bit mask).
    tables << TEmuTableInfo{18,
                            "Параметры ФН",
                            1,
                            {
                                str(1, "Заводской номер ККТ", 20).bySetting(EmuSetting::SerialNumber).ro(),
                                str(2, "ИНН пользователя", 12).byKey(EmuKey::INN).ro(),
                                str(3, "Регистрационный номер ККТ", 20).ro(),
                                str(4, "Заводской номер ФН", 16).ro(),
                                num(5, "Системы налогообложения", 1, 0, 255, 0).ro(),
                                num(6, "Режим работы", 1, 0, 255, 0).ro(),
                                str(7, "Наименование пользователя", 256),
                                str(8, "Кассир", 64),
                                str(9, "Адрес расчетов", 256),
                                str(10, "Наименование ОФД", 256),
                                str(11, "Адрес сайта ОФД", 64),
                                str(12, "ИНН ОФД", 12),
                                str(13, "Адрес сайта ФНС", 64, "www.nalog.gov.ru"),
                                str(14, "Место расчетов", 256),
                                str(15, "Адрес электронной почты отправителя чека", 64),
                                num(16, "Признак агента", 1, 0, 127, 0),
                                num(17, "Количество регистраций", 1, 0, 255, 0).byKey(EmuKey::RegistrationCount).ro(),
                                str(18, "Дата и время регистрации", 16).ro(),
                                flag(19, "Признак установки принтера в автомате", 0),
                                num(20, "Номер ФД отчета о регистрации", 4, 0, 4294967295LL, 0).ro(),
                                num(21, "Расширенные признаки работы ККТ", 1, 0, 255, 0),
                                num(22, "Коды причин изменения сведений о ККТ", 4, 0, 4294967295LL, 0),
                            }};

    // 19 (model parameter 73): 1-2 the OFD server, 5-6 the marking-code
    // server. The defaults name no real operator: the simulated OFD (EmuOFD)
    // answers whatever is set here.
    tables << TEmuTableInfo{19,
                            "Параметры ОФД",
                            1,
                            {
                                str(1, "Адрес сервера ОФД", 64, "ofd.example.com"),
                                num(2, "Порт сервера ОФД", 2, 0, 65535, 7777),
                                num(3, "Таймаут ответа ОФД, с", 1, 1, 255, 30),
                                num(4, "Интервал опроса ОФД, с", 2, 1, 3600, 60),
                                str(5, "Адрес сервера ОИСМ", 64, "km.example.com"),
                                num(6, "Порт сервера ОИСМ", 2, 0, 65535, 7790),
                                num(7, "Таймаут ответа ОИСМ, с", 1, 1, 255, 10),
                            }};

    // 20: the state of the OFD exchange, kept up to date by the device
    // (EmuOFD): 1 the exchange status bits, 2-4 the queue, 5 the last answer
    // of the OFD, 6 error flag, 7 error code 1-6, 8-17 the last lines of its
    // log, oldest first.
    tables << TEmuTableInfo{20, "Статус обмена с ОФД", 1,
                            QVector<TEmuFieldInfo>{
                                num(1, "Состояние обмена", 1, 0, 255, 0).ro(),
                                num(2, "Количество документов в очереди", 4, 0, 4294967295LL, 0).ro(),
                                num(3, "Номер первого документа в очереди", 4, 0, 4294967295LL, 0).ro(),
                                str(4, "Дата и время первого документа в очереди", 16).ro(),
                                str(5, "Дата и время последнего обмена", 16).ro(),
                                num(6, "Признак ошибки ОФД", 1, 0, 1, 0).ro(),
                                num(7, "Код ошибки ОФД", 1, 0, 255, 0).ro(),
                            } + exchangeLog()};

    // 21: 3 network on, 4 the TCP port (the port the device answers on,
    // setting TcpPort), 6 Wi-Fi, 7-8 access point and password, 9 network
    // over USB (RNDIS); 2 the network announcements (setting Announce).
    tables << TEmuTableInfo{21,
                            "Сетевые интерфейсы",
                            1,
                            {
                                str(1, "Сетевое имя ККТ", 32, "VIRTUAL-KKT"),
                                flag(2, "Оповещение о себе в сети", 1).bySetting(EmuSetting::Announce),
                                flag(3, "Сетевой интерфейс включен", 1),
                                num(4, "TCP порт ККТ", 2, 1, 65535, 7778).bySetting(EmuSetting::TcpPort),
                                num(5, "Таймаут TCP соединения, с", 1, 1, 255, 60),
                                flag(6, "Беспроводной интерфейс (WiFi)", 0),
                                str(7, "Имя точки доступа WiFi", 32),
                                str(8, "Пароль WiFi", 64),
                                flag(9, "Сеть через USB (RNDIS)", 0),
                            }};

    // 22: the Wi-Fi addresses, each as dotted text.
    tables << TEmuTableInfo{22,
                            "Параметры WiFi",
                            1,
                            {
                                flag(1, "Статический IP адрес WiFi", 0),
                                str(2, "IP адрес WiFi", 15),
                                str(3, "Маска подсети WiFi", 15),
                                str(4, "Шлюз WiFi", 15),
                                str(5, "DNS сервер WiFi", 15),
                            }};

    // Table 23 controls marking-code checks. The mode field's values are listed in its title and
    // it defaults to 0, which checks in both places.
    tables << TEmuTableInfo{23,
                            "Проверка кодов маркировки",
                            1,
                            {
                                flag(1, "Проверка кодов маркировки в ОИСМ", 1),
                                num(2, "Режим проверки (0 - ОИСМ и ФН, 1 - только ФН, 2 - только ОИСМ)", 1, 0, 2, 0),
                                flag(3, "Проверка в ФН при отсутствии связи", 1),
                            }};

    // 24 (model parameter 75): 1 the number of the vending automat used in
    // the automatic work mode.
    tables << TEmuTableInfo{24, "Встраиваемая и интернет-техника", 1, automatFields()};

    // The vector holds tables 1 to 24 at indexes 0 to 23.
    return tables;
}

// Table 13 of the alternative layout: the cash core's own parameters, with
// the registration data the classic layout keeps in table 18 (fields 21 and
// 22), written by the registration programs before the report.
QVector<TEmuFieldInfo> coreFields()
{
    // Fields 1-20 are listed in number order. The last two entries take their numbers from
    // EmuFnField and match table 18 fields 21 and 22 in size and range: the second is four bytes
    // up to 4294967295, which is the unsigned 32-bit range held in a qint64.
    return {
        num(1, "Номер ККТ в сети кассового ядра", 1, 1, 255, 1),
        num(2, "Таймаут ответа ядра, мс", 2, 100, 10000, 1000),
        num(3, "Количество повторов запроса к ядру", 1, 0, 10, 3),
        flag(4, "Контроль целостности документов", 1),
        flag(5, "Автоматическая отправка документов в ОФД", 1),
        num(6, "Интервал отправки документов в ОФД, с", 2, 1, 3600, 60),
        flag(7, "Печать документов ядром", 1),
        flag(8, "Хранение копий документов", 1),
        num(9, "Срок хранения копий документов, дней", 2, 1, 1825, 30),
        flag(10, "Проверка кодов маркировки ядром", 1),
        num(11, "Режим проверки кодов маркировки (0 - ОИСМ и ФН, 1 - ФН, 2 - ОИСМ)", 1, 0, 2, 0),
        flag(12, "Работа без связи с ОФД", 1),
        num(13, "Предупреждение о неотправленных документах, дней", 1, 0, 30, 3),
        num(14, "Предупреждение об окончании срока ФН, дней", 1, 0, 90, 30),
        flag(15, "Блокировка при исчерпании ресурса ФН", 1),
        flag(16, "Автоматическое закрытие смены ядром", 0),
        flag(17, "Синхронизация времени с сервером", 1),
        num(18, "Уровень журнала ядра", 1, 0, 5, 1),
        flag(19, "Отчет о состоянии расчетов при закрытии смены", 0),
        num(20, "Резерв", 1, 0, 255, 0),
        num(EmuFnField::WorkModeEx, "Расширенные признаки работы ККТ", 1, 0, 255, 0),
        num(EmuFnField::ReasonCodesEx, "Коды причин изменения сведений о ККТ", 4, 0, 4294967295LL, 0),
    };
}

// The alternative layout: the classic tables with 13, 16 and 24 of their
// own (16 and 24 keep their cells where the classic layout has the same
// structure), table 18 without the fields that moved to table 13, and table
// 10 field 29 setting the FFD version.
QVector<TEmuTableInfo> buildAlternativeSchema(const QVector<TEmuTableInfo> &classic)
{
    // Table 13 has nothing in common with the classic one: its cells are
    // kept apart.
    constexpr int coreCells = 100 + EmuAltTableNo::Core;
    // Starts as a full copy of the classic tables, so any table not replaced below is identical in
    // both layouts. The table count therefore never differs between layouts.
    QVector<TEmuTableInfo> tables = classic;
    // Returns a reference into the copy at number - 1, so the assignments below replace entries in
    // place. This relies on buildSchema's order.
    auto table = [&](int number) -> TEmuTableInfo & { return tables[number - 1]; };
    // The fifth argument is the cell key. Offsetting it by 100 from the table's own number keeps
    // it apart from the classic numbers 1-24, so this table's values do not mix with classic table
    // 13's.
    table(EmuAltTableNo::Core) =
        TEmuTableInfo{EmuAltTableNo::Core, "Параметры кассового ядра", 1, coreFields(), coreCells};
    // Passing the classic table numbers as the cell key lets the alternative automat and network
    // tables share values with classic tables 24 and 16. A value written in one layout is then
    // seen in the other.
    table(EmuAltTableNo::Automat) = TEmuTableInfo{EmuAltTableNo::Automat, "Встраиваемая и интернет-техника", 1,
                                                  automatFields(), EmuTableNo::Automat};
    table(EmuAltTableNo::Network) =
        TEmuTableInfo{EmuAltTableNo::Network, "Сетевые параметры", 1, networkFields(), EmuTableNo::Network};
    // Truncates the FN table's field list to its first RegistrationDocNumber entries, keeping
    // every field up to the registration report number and dropping those after it. This works
    // only because field k sits at index k - 1.
    table(EmuTableNo::FN).fields.resize(EmuFnField::RegistrationDocNumber);
    // Overwrites the entry at index FFDVersionToSet - 1 in place. The classic field there defaults
    // to 0 and is unbound. This one defaults to 4 and is bound to FFDVersion, and unlike field 4
    // it is not marked read-only.
    table(EmuTableNo::Service).fields[EmuServiceField::FFDVersionToSet - 1] =
        num(EmuServiceField::FFDVersionToSet, "Устанавливаемая версия ФФД", 1, 0, 4, 4)
            .bySetting(EmuSetting::FFDVersion);
    return tables;
}

} // namespace

// Both vectors are function-local statics, built on the first call and kept for the life of the
// program, so the returned references stay valid. Their declaration order makes classic exist
// before alternative is built from it. Any layout other than Alternative gets the classic tables.
const QVector<TEmuTableInfo> &EmuTableSchema(TEmuTableLayout layout)
{
    static const QVector<TEmuTableInfo> classic = buildSchema();
    static const QVector<TEmuTableInfo> alternative = buildAlternativeSchema(classic);
    return layout == TEmuTableLayout::Alternative ? alternative : classic;
}

// Calls EmuTableSchema with no argument, so it relies on the header's default layout. Both layouts
// hold the same number of tables, so the count is the same either way.
int EmuTableCount() { return EmuTableSchema().size(); }

// Returns a pointer into the static schema, or null for 0, negative numbers or numbers past the
// last table. For example, number 1 maps to index 0 and number 25 gives null.
const TEmuTableInfo *EmuFindTable(int number, TEmuTableLayout layout)
{
    const auto &schema = EmuTableSchema(layout);
    return number >= 1 && number <= schema.size() ? &schema[number - 1] : nullptr;
}

// Returns null when the table does not exist. Otherwise the table's own field() lookup decides the
// result for the field number.
const TEmuFieldInfo *EmuFindField(int table, int field, TEmuTableLayout layout)
{
    const TEmuTableInfo *t = EmuFindTable(table, layout);
    return t ? t->field(field) : nullptr;
}

namespace EmuDeviceTables {

// Models whose CapCashCore parameter flag is set use the alternative layout, and all others use
// the classic one. The layout is worked out afresh from the device's current model on every call.
TEmuTableLayout Layout(const TEmuDevice &device)
{
    return EmuModelFlag(EmuCurrentModel(device), EmuModelParamNo::CapCashCore) ? TEmuTableLayout::Alternative
                                                                               : TEmuTableLayout::Classic;
}

// Because Layout is evaluated on each call, a change of the device's model between calls can
// switch which table set is returned.
const QVector<TEmuTableInfo> &Schema(const TEmuDevice &device) { return EmuTableSchema(Layout(device)); }

// Resolves the table number in the device's current layout, so the same number can give different
// tables for different models; table 13 is one example.
const TEmuTableInfo *FindTable(const TEmuDevice &device, int number) { return EmuFindTable(number, Layout(device)); }

} // namespace EmuDeviceTables

/*
 * Builds, once, the table of document tags the emulator knows: each tag's number, value type,
 * length, full name, printed label, how its value is shown and, for composites, which tags may sit
 * inside. Rows are written compactly through small helpers that return changed copies, turned into
 * TEmuTagInfo by buildTable, and indexed by number in a hash made lazily on the first lookup.
 * Lookups return pointers into that static table. EmuTlvNestMembers uses a composite's member list
 * to move top-level member tags of a TLV chain inside that composite.
 */
#include "EmuTagTable.h"

#include "EmuTags.h"

#include <QHash>

#include <iterator>

namespace {

namespace T = EmuTagType;
using V = TEmuTagView;

// One row of the table as written below: `label` only where the document
// text prints the tag under a shorter text than its name, `view` only where
// it shows the value otherwise than its type does.
struct TRow
{
    // Tag number. buildTable copies it unchanged, and indexOf keys the lookup hash on it.
    int number;
    // An EmuTagType value. It picks the default view through viewOfType unless ownView is set, and
    // EmuTagIsComposite tests it for STLV.
    int type;
    // Copied to TEmuTagInfo::length. The fixed-width rows give 1 for Byte, 2 for UInt16 and 4 for
    // UInt32 and UnixTime.
    int length;
    const char *name;
    // Null means the printed label is the name itself; buildTable substitutes name in that case.
    const char *label = nullptr;
    // Read only when ownView is true; otherwise buildTable takes viewOfType(type), so this Bytes
    // default never reaches the table by itself.
    V view = V::Bytes;
    // Set only by shown(). composite() leaves it false because viewOfType already gives Composite
    // for STLV.
    bool ownView = false;
    // Tags that may be nested in this one. Only composite() fills it, so it stays empty for every
    // other row.
    QVector<int> members = {};
};

// Takes the row by value and returns the changed copy, so helpers nest, as in shown(labelled(...),
// V::Sign) for 1077. Setting ownView is what makes buildTable keep this view rather than the
// type's.
TRow shown(TRow row, V view)
{
    row.view = view;
    row.ownView = true;
    return row;
}

// Leaves view and ownView untouched, so it composes with shown() in either order.
TRow labelled(TRow row, const char *label)
{
    row.label = label;
    return row;
}

// A flag of the registration: the document holds it only when it is set.
TRow flag(int number, const char *name) { return shown({number, T::Byte, 1, name}, V::Flag); }

// Spelled out in full because aggregate initialisation can only reach members by giving every
// field before it. ownView stays false since STLV already maps to Composite.
TRow composite(int number, int length, const char *name, const QVector<int> &members)
{
    return TRow{number, T::STLV, length, name, nullptr, V::Composite, false, members};
}

// How a tag of each type shows its value unless its row says otherwise.
V viewOfType(int type)
{
    // Every integer type, BitField included, shows as a number; String, VLN, UnixTime, FVLN and
    // STLV each have their own view. A type not listed, such as ByteArray, falls back to raw
    // bytes.
    switch (type) {
    case T::String:
        return V::String;
    case T::Byte:
    case T::UInt16:
    case T::UInt32:
    case T::BitField:
        return V::Number;
    case T::VLN:
        return V::Amount;
    case T::UnixTime:
        return V::Time;
    case T::FVLN:
        return V::Fvln;
    case T::STLV:
        return V::Composite;
    default:
        return V::Bytes;
    }
}

// Called once, from the static in EmuTagTable. The order of the rows becomes the table's order and
// so the indices held by tableIndex.
QVector<TEmuTagInfo> buildTable()
{
    // The rows run by ascending number, but nothing relies on it, because EmuFindTag goes through
    // the hash.
    const TRow rows[] = {
        flag(1001, "Признак автоматического режима"),
        flag(1002, "Признак автономного режима"),
        {1005, T::String, 256, "Адрес оператора перевода"},
        {1008, T::String, 64, "Телефон или электронный адрес покупателя"},
        {1009, T::String, 256, "Адрес расчетов"},
        {1011, T::Byte, 1, "Часовая зона"},
        {1012, T::UnixTime, 4, "Дата, время"},
        {1013, T::String, 20, "Заводской номер ККТ"},
        {1016, T::String, 12, "ИНН оператора перевода"},
        {1017, T::String, 12, "ИНН ОФД"},
        {1018, T::String, 12, "ИНН пользователя"},
        labelled({1020, T::VLN, 6, "Сумма расчета, указанного в чеке (БСО)"}, "Сумма расчета"),
        {1021, T::String, 64, "Кассир"},
        {1022, T::Byte, 1, "Код ответа ОФД"},
        {1023, T::FVLN, 8, "Количество предмета расчета"},
        {1026, T::String, 64, "Наименование оператора перевода"},
        {1030, T::String, 128, "Наименование предмета расчета"},
        labelled({1031, T::VLN, 6, "Сумма по чеку (БСО) наличными"}, "Сумма наличными"),
        {1036, T::String, 20, "Номер автомата"},
        {1037, T::String, 20, "Регистрационный номер ККТ"},
        {1038, T::UInt32, 4, "Номер смены"},
        {1040, T::UInt32, 4, "Номер ФД"},
        {1041, T::String, 16, "Номер ФН"},
        {1042, T::UInt32, 4, "Номер чека за смену"},
        labelled({1043, T::VLN, 6, "Стоимость предмета расчета с учетом скидок и наценок"},
                 "Стоимость предмета расчета"),
        {1044, T::String, 24, "Операция платежного агента"},
        {1046, T::String, 256, "Наименование ОФД"},
        {1048, T::String, 256, "Наименование пользователя"},
        {1050, T::Byte, 1, "Признак исчерпания ресурса ФН"},
        {1051, T::Byte, 1, "Признак необходимости срочной замены ФН"},
        {1052, T::Byte, 1, "Признак заполнения памяти ФН"},
        {1053, T::Byte, 1, "Признак превышения времени ожидания ответа ОФД"},
        {1054, T::Byte, 1, "Признак расчета"},
        shown({1055, T::Byte, 1, "Применяемая система налогообложения"}, V::TaxSystems),
        flag(1056, "Признак шифрования"),
        {1057, T::Byte, 1, "Признак агента"},
        // An item holds what an item of any of the three formats may hold.
        composite(1059, 1024, "Предмет расчета",
                  {1030, 1079, 1023, 2108, 1197, 1199, 1198, 1214, 1212, 1043, 1200, 1191, 1222, 1223,
                   1224, 1226, 1229, 1230, 1231, 1162, 1163, 1260, 1291, 2000, 2102, 2106, 2110}),
        {1060, T::String, 256, "Адрес сайта ФНС"},
        shown({1062, T::Byte, 1, "Системы налогообложения"}, V::TaxSystems),
        {1073, T::String, 19, "Телефон платежного агента"},
        {1074, T::String, 19, "Телефон оператора по приему платежей"},
        {1075, T::String, 19, "Телефон оператора перевода"},
        shown(labelled({1077, T::ByteArray, 6, "ФПД"}, "ФП"), V::Sign),
        {1078, T::ByteArray, 18, "ФПО"},
        labelled({1079, T::VLN, 6, "Цена за единицу предмета расчета с учетом скидок и наценок"},
                 "Цена за единицу предмета расчета"),
        labelled({1081, T::VLN, 6, "Сумма по чеку (БСО) безналичными"}, "Сумма безналичными"),
        {1082, T::VLN, 6, "Сумма оплаты в безналичном порядке"},
        composite(1084, 320, "Дополнительный реквизит пользователя", {1085, 1086}),
        {1085, T::String, 64, "Наименование дополнительного реквизита пользователя"},
        {1086, T::String, 256, "Значение дополнительного реквизита пользователя"},
        {1097, T::UInt32, 4, "Количество непереданных ФД"},
        labelled({1098, T::UnixTime, 4, "Дата и время первого из непереданных ФД"}, "Дата первого из непереданных ФД"),
        {1101, T::Byte, 1, "Код причины перерегистрации"},
        labelled({1102, T::VLN, 6, "Сумма НДС чека по ставке 22%"}, "Сумма НДС 22%"),
        labelled({1103, T::VLN, 6, "Сумма НДС чека по ставке 10%"}, "Сумма НДС 10%"),
        labelled({1104, T::VLN, 6, "Сумма расчета по чеку с НДС по ставке 0%"}, "Сумма с НДС 0%"),
        labelled({1105, T::VLN, 6, "Сумма расчета по чеку без НДС"}, "Сумма без НДС"),
        labelled({1106, T::VLN, 6, "Сумма НДС чека по расч. ставке 22/122"}, "Сумма НДС 22/122"),
        labelled({1107, T::VLN, 6, "Сумма НДС чека по расч. ставке 10/110"}, "Сумма НДС 10/110"),
        flag(1108, "Признак ККТ для расчетов только в Интернет"),
        flag(1109, "Признак расчетов за услуги"),
        flag(1110, "Признак АС БСО"),
        {1111, T::UInt32, 4, "Общее количество ФД за смену"},
        {1116, T::UInt32, 4, "Номер первого непереданного документа"},
        {1117, T::String, 64, "Адрес электронной почты отправителя чека"},
        labelled({1118, T::UInt32, 4, "Количество кассовых чеков (БСО) за смену"},
                 "Количество кассовых чеков за смену"),
        // The tax totals of the rates 5 %, 7 %, 5/105 and 7/107: this
        // device's own numbers, beside the format's 1102-1107.
        labelled({1119, T::VLN, 6, "Сумма НДС чека по ставке 5%"}, "Сумма НДС 5%"),
        labelled({1120, T::VLN, 6, "Сумма НДС чека по ставке 7%"}, "Сумма НДС 7%"),
        labelled({1121, T::VLN, 6, "Сумма НДС чека по расч. ставке 5/105"}, "Сумма НДС 5/105"),
        labelled({1122, T::VLN, 6, "Сумма НДС чека по расч. ставке 7/107"}, "Сумма НДС 7/107"),
        {1125, T::Byte, 1, "Признак расчета в сети Интернет"},
        flag(1126, "Признак проведения лотереи"),
        {1162, T::ByteArray, 32, "Код товара"},
        composite(1163, 512, "Код товара",
                  {1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1308, 1309, 1320, 1321, 1322, 1323, 1324, 1325}),
        {1171, T::String, 19, "Телефон поставщика"},
        {1173, T::Byte, 1, "Тип коррекции"},
        composite(1174, 292, "Основание для коррекции", {1177, 1178, 1179}),
        {1177, T::String, 256, "Описание коррекции"},
        {1178, T::UnixTime, 4, "Дата документа основания для коррекции"},
        {1179, T::String, 32, "Номер документа основания для коррекции"},
        {1187, T::String, 256, "Место расчетов"},
        {1188, T::String, 8, "Версия ККТ"},
        shown({1189, T::Byte, 1, "Версия ФФД ККТ"}, V::Ffd),
        shown({1190, T::Byte, 1, "Версия ФФД ФН"}, V::Ffd),
        {1191, T::String, 64, "Дополнительный реквизит предмета расчета"},
        {1192, T::String, 16, "Дополнительный реквизит чека"},
        flag(1193, "Признак проведения азартных игр"),
        {1197, T::String, 16, "Единица измерения предмета расчета"},
        {1198, T::VLN, 6, "Размер НДС за единицу предмета расчета"},
        {1199, T::Byte, 1, "Ставка НДС"},
        {1200, T::VLN, 6, "Сумма НДС за предмет расчета"},
        {1203, T::String, 12, "ИНН кассира"},
        {1205, T::UInt32, 4, "Коды причин изменения сведений о ККТ"},
        {1206, T::Byte, 1, "Сообщение оператора"},
        flag(1207, "Признак торговли подакцизными товарами"),
        {1208, T::String, 256, "Сайт чеков"},
        shown({1209, T::Byte, 1, "Номер версии ФФД"}, V::Ffd),
        {1212, T::Byte, 1, "Признак предмета расчета"},
        {1213, T::UInt16, 2, "Ресурс ключей ФП"},
        {1214, T::Byte, 1, "Признак способа расчета"},
        labelled({1215, T::VLN, 6, "Сумма по чеку (БСО) предоплатой (зачетом аванса)"}, "Сумма предоплатой"),
        labelled({1216, T::VLN, 6, "Сумма по чеку (БСО) постоплатой (в кредит)"}, "Сумма постоплатой"),
        labelled({1217, T::VLN, 6, "Сумма по чеку (БСО) встречным предоставлением"}, "Сумма встречным предоставлением"),
        flag(1221, "Признак установки принтера в автомате"),
        {1222, T::Byte, 1, "Признак агента по предмету расчета"},
        composite(1223, 512, "Данные агента", {1005, 1016, 1026, 1044, 1073, 1074, 1075}),
        composite(1224, 512, "Данные поставщика", {1171, 1225}),
        {1225, T::String, 256, "Наименование поставщика"},
        {1226, T::String, 12, "ИНН поставщика"},
        {1227, T::String, 256, "Покупатель (клиент)"},
        {1228, T::String, 12, "ИНН покупателя (клиента)"},
        {1229, T::VLN, 6, "Акциз"},
        {1230, T::String, 3, "Код страны происхождения товара"},
        {1231, T::String, 32, "Номер декларации на товар"},
        composite(1234, 1024, "Сведения обо всех оплатах по чеку безналичными", {1235}),
        composite(1235, 1024, "Сведения об оплате в безналичном порядке", {1082, 1236, 1237, 1238}),
        {1236, T::Byte, 1, "Признак способа оплаты в безналичном порядке"},
        {1237, T::String, 256, "Идентификаторы безналичной оплаты"},
        {1238, T::String, 256, "Дополнительные сведения о безналичной оплате"},
        {1243, T::String, 10, "Дата рождения покупателя (клиента)"},
        {1244, T::String, 3, "Гражданство"},
        {1245, T::String, 2, "Код вида документа, удостоверяющего личность"},
        {1246, T::String, 64, "Данные документа, удостоверяющего личность"},
        {1254, T::String, 256, "Адрес покупателя (клиента)"},
        composite(1256, 1024, "Сведения о покупателе (клиенте)", {1227, 1228, 1243, 1244, 1245, 1246, 1254}),
        composite(1260, 512, "Отраслевой реквизит предмета расчета", {1262, 1263, 1264, 1265}),
        composite(1261, 512, "Отраслевой реквизит чека", {1262, 1263, 1264, 1265}),
        {1262, T::String, 3, "Идентификатор ФОИВ"},
        {1263, T::String, 10, "Дата документа основания"},
        {1264, T::String, 32, "Номер документа основания"},
        {1265, T::String, 256, "Значение отраслевого реквизита"},
        composite(1270, 144, "Операционный реквизит чека", {1271, 1272, 1273}),
        {1271, T::Byte, 1, "Идентификатор операции"},
        {1272, T::String, 64, "Данные операции"},
        {1273, T::UnixTime, 4, "Дата, время операции"},
        {1274, T::String, 32, "Дополнительный реквизит ОР"},
        {1275, T::ByteArray, 32, "Дополнительные данные ОР"},
        {1276, T::String, 32, "Дополнительный реквизит ООС"},
        {1277, T::ByteArray, 32, "Дополнительные данные ООС"},
        {1278, T::String, 32, "Дополнительный реквизит ОЗС"},
        {1279, T::ByteArray, 32, "Дополнительные данные ОЗС"},
        {1280, T::String, 32, "Дополнительный реквизит ОТР"},
        {1281, T::ByteArray, 32, "Дополнительные данные ОТР"},
        {1282, T::String, 32, "Дополнительный реквизит ОЗФН"},
        {1283, T::ByteArray, 32, "Дополнительные данные ОЗФН"},
        {1290, T::UInt32, 4, "Признаки условий применения ККТ"},
        composite(1291, 48, "Дробное количество маркированного товара", {1292, 1293, 1294}),
        {1292, T::String, 24, "Дробная часть"},
        shown({1293, T::VLN, 8, "Числитель дробного количества"}, V::Number),
        shown({1294, T::VLN, 8, "Знаменатель дробного количества"}, V::Number),
        {1300, T::String, 32, "КТ Н"},
        {1301, T::String, 8, "КТ EAN-8"},
        {1302, T::String, 13, "КТ EAN-13"},
        {1303, T::String, 14, "КТ ITF-14"},
        {1304, T::String, 38, "КТ GS1.0"},
        {1305, T::String, 38, "КТ GS1.М"},
        {1306, T::String, 29, "КТ КМК"},
        {1307, T::String, 20, "КТ МИ"},
        {1308, T::String, 23, "КТ ЕГАИС-2.0"},
        {1309, T::String, 14, "КТ ЕГАИС-3.0"},
        {1320, T::String, 32, "КТ Ф.1"},
        {1321, T::String, 32, "КТ Ф.2"},
        {1322, T::String, 32, "КТ Ф.3"},
        {1323, T::String, 32, "КТ Ф.4"},
        {1324, T::String, 32, "КТ Ф.5"},
        {1325, T::String, 32, "КТ Ф.6"},
        {2000, T::String, 256, "Код маркировки"},
        {2003, T::Byte, 1, "Планируемый статус товара"},
        {2100, T::Byte, 1, "Тип кода маркировки"},
        {2101, T::String, 44, "Идентификатор товара"},
        {2102, T::Byte, 1, "Режим обработки кода маркировки"},
        {2104, T::UInt32, 4, "Количество непереданных уведомлений"},
        {2105, T::Byte, 1, "Коды обработки запроса"},
        {2106, T::Byte, 1, "Результат проверки сведений о товаре"},
        {2107, T::Byte, 1, "Результаты проверки маркированных товаров"},
        {2108, T::Byte, 1, "Мера количества предмета расчета"},
        {2109, T::Byte, 1, "Ответ ОИСМ о статусе товара"},
        {2110, T::Byte, 1, "Присвоенный статус товара"},
        {2111, T::Byte, 1, "Коды обработки уведомления"},
        {2112, T::Byte, 1, "Признак некорректных кодов маркировки"},
        {2113, T::Byte, 1, "Признак некорректных запросов и уведомлений"},
        {2114, T::UnixTime, 4, "Дата и время запроса"},
        {2115, T::String, 4, "Контрольный код КМ"},
        {2116, T::Byte, 1, "Вид операции"},
    };
    QVector<TEmuTagInfo> table;
    // The row count is known at compile time, so the appends below never reallocate.
    table.reserve(int(std::size(rows)));
    for (const TRow &row : rows) {
        TEmuTagInfo info;
        info.number = row.number;
        info.type = row.type;
        info.length = row.length;
        info.name = QString::fromUtf8(row.name);
        // A row without its own label prints under its full name; 1020, for example, gets the
        // shorter "Сумма расчета".
        info.label = row.label ? QString::fromUtf8(row.label) : info.name;
        // An own view overrides the type's: 1293 is a VLN yet shows as Number rather than Amount,
        // and 1055 is a Byte shown as TaxSystems.
        info.view = row.ownView ? row.view : viewOfType(row.type);
        info.members = QVector<int>(row.members.begin(), row.members.end());
        table.append(info);
    }
    return table;
}

// Where each tag stands in the table.
QHash<int, int> indexOf(const QVector<TEmuTagInfo> &table)
{
    // insert replaces an existing key, so a repeated number would map to its later row. The
    // numbers here run strictly ascending and never repeat.
    QHash<int, int> index;
    for (int k = 0; k < table.size(); ++k)
        index.insert(table[k].number, k);
    return index;
}

const QHash<int, int> &tableIndex()
{
    // Made on the first lookup from the finished table. That table is a function-local static that
    // is never changed afterwards, so the stored indices stay valid for the life of the program.
    static const QHash<int, int> index = indexOf(EmuTagTable());
    return index;
}

} // namespace

const QVector<TEmuTagInfo> &EmuTagTable()
{
    // Built on the first call. C++ initialises a function-local static exactly once, even when
    // first calls come at the same time, and every caller gets a reference to the same vector.
    static const QVector<TEmuTagInfo> table = buildTable();
    return table;
}

const TEmuTagInfo *EmuFindTag(int number)
{
    const auto it = tableIndex().constFind(number);
    // Null for an unknown number. Otherwise the pointer points into the static table and stays
    // valid, since that vector is never modified once built.
    return it == tableIndex().constEnd() ? nullptr : &EmuTagTable()[*it];
}

// False both for an unknown number and for a known tag of any type other than STLV.
bool EmuTagIsComposite(int number)
{
    const TEmuTagInfo *info = EmuFindTag(number);
    return info && info->type == EmuTagType::STLV;
}

// Gathers the top-level tags of the chain that belong to composite into one composite TLV. That
// composite stands where the first of them, or the first composite, stood. The result is made from
// the first composite's own contents followed by the gathered members in chain order.
QByteArray EmuTlvNestMembers(const QByteArray &chain, int composite)
{
    const TEmuTagInfo *info = EmuFindTag(composite);
    // Unknown tags, tags without members and data that is not a TLV chain come back unchanged, so
    // a caller may pass any tag number.
    if (!info || info->members.isEmpty() || !EmuIsTlvChain(chain))
        return chain;
    // The composite's own members (of the first one in the chain), then
    // the members met at the top level, in their order.
    QByteArray own, gathered;
    // Only the first occurrence of the composite lends its contents. Later occurrences are not
    // merged, unless the composite lists itself as a member, and the second pass copies them
    // through as they stand.
    bool hasComposite = false;
    EmuForEachTlv(chain, [&](int tag, const QByteArray &value, const QByteArray &whole) {
        if (tag == composite && !hasComposite) {
            own = value;
            hasComposite = true;
        } else if (info->members.contains(tag)) {
            // whole keeps the member's own tag and length, so it can be appended straight after
            // the composite's contents.
            gathered += whole;
        }
        return true;
    });
    // With no members to move, the chain is returned as it is, even if it holds the composite.
    // When the merged value would exceed EmuMaxTlvValue, nothing is nested at all.
    if (gathered.isEmpty() || own.size() + gathered.size() > EmuMaxTlvValue)
        return chain;
    QByteArray out;
    bool placed = false, compositeSeen = false;
    // Example with composite 1059: the chain [1030][1023][1059 {1079}][1021] has own = the 1079
    // TLV and gathered = the 1030 and 1023 TLVs. It comes out as [1059 {1079, 1030, 1023}][1021],
    // since 1021 is not a member of 1059.
    EmuForEachTlv(chain, [&](int tag, const QByteArray &, const QByteArray &whole) {
        // first marks only the earliest composite. compositeSeen is updated after it, so a later
        // composite counts as an ordinary tag.
        const bool first = tag == composite && !compositeSeen;
        compositeSeen = compositeSeen || tag == composite;
        // Tags that are neither members nor the first composite keep their relative order in the
        // output.
        if (!first && !info->members.contains(tag)) {
            out += whole;
        } else if (!placed) {
            // If the chain held no composite, own is empty and the composite is made from the
            // gathered members alone.
            out += EmuTlv(composite, own + gathered);
            placed = true;
        }
        return true;
    });
    return out;
}

/*
 * Defines the table of simulated register models, built once on first use. Each model starts from
 * one base list of numbered parameters, its own override list is applied in order, and then its
 * ModelId parameter is set to its id. Lookups search that list by parameter number and read values
 * as flags or integers, answering false, 0 or null when the parameter is absent. Models are found
 * by id, falling back to the first entry, and fonts are addressed by 1-based number.
 */
#include "EmuModels.h"

#include "EmuSettings.h"

#include <algorithm>

namespace {

// The parameters every model answers, with the values of a current 80 mm
// thermal model with a fiscal storage and a cutter.
const QVector<TEmuModelParam> &paramBase()
{
    // Built once on first call and shared by every model as its starting list. The numbers have
    // gaps (33, 43, 56, 58 to 70, 74), so parameters are found by number, not by position. Values
    // mix booleans and integers, and callers read them through EmuModelFlag or EmuModelInt.
    static const QVector<TEmuModelParam> base = {
        {1, "Датчик контрольной ленты", false},
        {2, "Оптический датчик контрольной ленты", false},
        {3, "Датчик рычага термоголовки контрольной ленты", false},
        {4, "Датчик чековой ленты", true},
        {5, "Оптический датчик чековой ленты", true},
        {6, "Датчик рычага термоголовки чековой ленты", true},
        {7, "Верхний датчик подкладного документа", false},
        {8, "Нижний датчик подкладного документа", false},
        {9, "Датчик крышки корпуса", true},
        {10, "Датчик переполнения ЭКЛЗ", false},
        {11, "Начисление налогов в ККТ", true},
        {12, "Номер поля начисления налогов в таблице 1", 15},
        {13, "Денежный ящик используется как презентер", false},
        {14, "Датчик денежного ящика", true},
        {15, "Датчик бумаги на входе в презентер", false},
        {16, "Датчик бумаги на выходе из презентера", false},
        {17, "Презентер", false},
        {18, "Команды управления презентером", false},
        {19, "Купюроприемник", false},
        {20, "Печать на подкладных документах", false},
        {21, "Нефискальные документы", true},
        {22, "Контрольная лента", false},
        {23, "Клавиатура налогового инспектора", false},
        {24, "Символов в строке шрифтом 1", 48},
        {25, "Символов в строке шрифтом 2", 64},
        {26, "Обратный порядок байт в строке графики", false},
        {27, "Номер первой строки загружаемой графики", 1},
        {28, "Кассовое ядро", false},
        {29, "Количество цифр ИНН", 12},
        {30, "Количество цифр РНМ", 16},
        {31, "Способ отмены операций (1 - сторно, 3 - коррекция)", 1},
        {32, "Идентификатор модели", 0},
        {34, "Электронный журнал", false},
        {35, "Отрезчик", true},
        {36, "Пароль налогового инспектора по умолчанию", 0},
        {37, "Пароль системного администратора по умолчанию", 30},
        {38, "Количество цифр длинного РНМ", 16},
        {39, "Количество цифр длинного заводского номера", 20},
        {40, "Блокировка по неверному паролю налогового инспектора", false},
        {41, "Ведущие нули в ИНН", true},
        {42, "Ведущие нули в РНМ", true},
        {44, "Альтернативный протокол обмена", false},
        {45, "Перенос нефискальных строк", true},
        {46, "Перенос нефискальных строк, печатаемых шрифтом", true},
        {47, "Перенос фискальных строк", true},
        {48, "Перенос фискальных строк, печатаемых шрифтом", true},
        {49, "Старший кассир", true},
        {50, "Результат последней печати", true},
        {51, "Блочная загрузка графики", true},
        {52, "Описания ошибок в ККТ", true},
        {53, "Максимальная длина команды, байт", 256},
        {54, "Флаги печати графики", true},
        {55, "Максимальная ширина строки графики, байт", 72},
        {57, "СКНО", false},
        {71, "Фискальный накопитель", true},
        {72, "Номер таблицы параметров ФН", 18},
        {73, "Номер таблицы параметров ОФД", 19},
        {75, "Номер таблицы встраиваемой и интернет-техники", 24},
    };
    return base;
}

// Fonts of the printers fitted: 80 mm and 57 mm thermal, and the 2-station
// printer of the old model.
const QVector<TEmuFont> kFonts80 = {
    {576, 12, 24}, {576, 9, 17}, {576, 24, 24}, {576, 12, 48}, {576, 24, 48}, {576, 8, 16}, {576, 16, 32},
};
// In each of these lists, the position plus one is the font number that EmuModelFont takes.
const QVector<TEmuFont> kFonts57 = {
    {384, 12, 24}, {384, 8, 16}, {384, 24, 24}, {384, 12, 48}, {384, 24, 48},
};
const QVector<TEmuFont> kFontsOld = {
    {432, 12, 24},
    {432, 9, 17},
    {432, 24, 24},
};

// Values of the fiscal-memory models that differ from the base (no FN, no
// OFD, a control tape and the older digit counts), followed by `extra`.
QVector<TEmuParamValue> fmModelOverrides(const QVector<TEmuParamValue> &extra)
{
    // Because extra comes after the shared overrides, setParam applies it later and it wins. Model
    // 7 passes {1, false}, which undoes {1, true} set here.
    QVector<TEmuParamValue> values = {
        {1, true}, {2, true}, {3, true},   {22, true},  {24, 36},    {25, 48},    {30, 10},
        {38, 14},  {39, 16},  {40, true},  {41, false}, {42, false}, {50, false}, {51, false},
        {53, 128}, {55, 54},  {71, false}, {72, 0},     {73, 0},     {75, 0},
    };
    return values + extra;
}

// Sets a parameter of the model's complete list; overrides name only
// parameters of the base list.
void setParam(TEmuModel &model, int number, const QVariant &value)
{
    // Linear search by number. A number missing from the base list trips the assert in debug
    // builds and is silently ignored otherwise.
    auto it = std::find_if(model.params.begin(), model.params.end(),
                           [&](const TEmuModelParam &p) { return p.number == number; });
    Q_ASSERT(it != model.params.end());
    if (it != model.params.end())
        it->value = value;
}

// Each entry lists only the parameters where the model differs from the base; its params list is
// filled in by the loop below.
QVector<TEmuModel> buildModels()
{
    QVector<TEmuModel> models = {
        {EmuDefaultModelId,
         "ВИРТУАЛ-01Ф",
         "Виртуальная ККТ с ФН, ФФД 1.05-1.2, принтер 80 мм, отрезчик",
         0,
         0,
         1,
         2,
         {"C.4", 27614, QDate(2023, 4, 12)},
         {"", 0, {}},
         false,
         30,
         0,
         kFonts80,
         {}},
        {19,
         "ВИРТУАЛ-МИНИ-Ф",
         "Виртуальная портативная ККТ с ФН, ФФД 1.05, принтер 57 мм без отрезчика",
         0,
         2,
         1,
         1,
         {"C.1", 19562, QDate(2019, 6, 20)},
         {"", 0, {}},
         false,
         30,
         0,
         kFonts57,
         {{24, 32}, {25, 48}, {35, false}, {49, false}, {53, 128}, {55, 48}}},
        {254,
         "ВИРТУАЛ-КМ",
         "Виртуальная ККТ с ФН и обновлением ключей проверки кодов маркировки, ФФД 1.2",
         0,
         0,
         1,
         2,
         {"D.3", 31125, QDate(2024, 2, 1)},
         {"", 0, {}},
         false,
         30,
         0,
         kFonts80,
         {{31, 3}, {34, true}}},
        {6,
         "ВИРТУАЛ-02К",
         "Виртуальная ККТ старого образца с фискальной памятью и ЭКЛЗ, двухстанционный принтер",
         0,
         0,
         1,
         0,
         {"B.2", 8471, QDate(2018, 11, 15)},
         {"B.1", 812, QDate(2018, 10, 24)},
         true,
         16,
         2100,
         kFontsOld,
         fmModelOverrides({{10, true}})},
        {7,
         "ВИРТУАЛ-БФ",
         "Виртуальная ККТ с фискальной памятью и СКНО, принтер 57 мм",
         0,
         1,
         1,
         0,
         {"B.5", 9904, QDate(2019, 3, 5)},
         {"B.3", 905, QDate(2019, 2, 11)},
         false,
         16,
         2100,
         kFonts57,
         fmModelOverrides(
             {{1, false}, {2, false}, {3, false}, {22, false}, {24, 32}, {25, 48}, {29, 9}, {55, 48}, {57, true}})},
        // The cash core keeps its tables in the alternative layout, the
        // automat number in table 16 (EmuTableSchema.h).
        {EmuCashCoreModelId,
         "ВИРТУАЛ-ЯДРО",
         "Виртуальная ККТ на кассовом ядре с ФН, ФФД 1.05-1.2, альтернативный формат таблиц, принтер 80 мм",
         0,
         0,
         1,
         2,
         {"K.2", 34210, QDate(2024, 6, 10)},
         {"", 0, {}},
         false,
         30,
         0,
         kFonts80,
         {{EmuModelParamNo::CapCashCore, true}, {34, true}, {EmuModelParamNo::AutomatTableNumber, 16}}},
    };
    // Each model is reset to the base list before its overrides are applied, so one model's
    // overrides never leak into another. Model 19, for example, ends with parameter 24 at 32 and
    // parameter 35 false.
    for (TEmuModel &model : models) {
        model.params = paramBase();
        for (const TEmuParamValue &v : std::as_const(model.overrides))
            setParam(model, v.number, v.value);
        // Set after the overrides, so the parameter always equals the model's id whatever its
        // override list says.
        setParam(model, EmuModelParamNo::ModelId, model.id);
    }
    return models;
}

} // namespace

const QVector<TEmuModel> &EmuModels()
{
    // A function-local static: it is built once on first use, and C++ makes that initialisation
    // thread-safe.
    static const QVector<TEmuModel> models = buildModels();
    return models;
}

const TEmuModel &EmuModelById(int id)
{
    const auto &models = EmuModels();
    for (const TEmuModel &m : models)
        if (m.id == id)
            return m;
    // An unknown id falls back to the first entry, the EmuDefaultModelId model; id 99 gives that
    // model.
    return models.first();
}

const TEmuModel &EmuCurrentModel(const TEmuDevice &device)
{
    // A Model setting that does not convert to a number yields 0, which then goes through the same
    // fallback as any unknown id.
    return EmuModelById(EmuSettingValue(device, QLatin1String(EmuSetting::Model)).toInt());
}

// Returns a 1-based position, so 0 can mean not found; id 254 is third in the list and gives 3.
int EmuModelIndex(int id)
{
    const auto &models = EmuModels();
    for (int i = 0; i < models.size(); ++i)
        if (models[i].id == id)
            return i + 1;
    return 0;
}

// The pointer refers into the model's params; for models from EmuModels it stays valid for the
// life of the process.
const TEmuModelParam *EmuModelParam(const TEmuModel &model, int number)
{
    for (const TEmuModelParam &p : model.params)
        if (p.number == number)
            return &p;
    return nullptr;
}

bool EmuModelFlag(const TEmuModel &model, int number)
{
    const TEmuModelParam *p = EmuModelParam(model, number);
    // An absent parameter reads as false.
    return p && p->value.toBool();
}

int EmuModelInt(const TEmuModel &model, int number)
{
    const TEmuModelParam *p = EmuModelParam(model, number);
    // An absent parameter reads as 0.
    return p ? p->value.toInt() : 0;
}

int EmuModelFontCount(const TEmuModel &model) { return int(model.fonts.size()); }

const TEmuFont *EmuModelFont(const TEmuModel &model, int font)
{
    // Font numbers are 1-based. The 57 mm list holds 5 fonts, so font 5 maps to index 4, while 0
    // or 6 gives nullptr.
    if (font < 1 || font > model.fonts.size())
        return nullptr;
    return &model.fonts[font - 1];
}

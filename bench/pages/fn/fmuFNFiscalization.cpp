/*
 * A test-bench page that registers and re-registers the register's FN and reads registration
 * results and registration documents through the shared driver. The taxpayer data, the time zone,
 * the reason codes and the three bit masks come from inputs. Each mask has a group of check boxes
 * mirrored into an edit. The registration commands run in stages. CheckAndQueryforOSU, CheckINN
 * and ReadRegistrationInputs validate first. Then inside RunReport, WriteRegistrationInputs and
 * WriteFSParams write the driver properties and device table cells, BuildReport runs the report
 * with a raised timeout, and AddReportNumbers records the result. The query commands fill the
 * report through AddFiscalizationResult and copy the results back into the inputs. RefreshForm
 * runs on construction, on every show and after each mode box toggle.
 */
#include "fmuFNFiscalization.h"

#include "CommandButtons.h"
#include "FNReport.h"
#include "PageHelpers.h"
#include "common/BinUtils.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "common/InterfaceLanguage.h"
#include "common/Questions.h"
#include "common/fmuReasonCodes.h"
#include "driver/untDriver.h"
#include "untControls.h"
#include "untFNDecode.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Device table cells the page writes or reads (table, row 1, field).
constexpr int RegionalTable = 17; // regional parameters
// Field numbers within row 1 of the regional table or of the FN table named by the caller.
constexpr int FieldTimeZone = 66;
constexpr int FieldFFDVersion = 17;
constexpr int ReregistrationTable = 18; // the FN table, written directly on re-registration
constexpr int FieldOFDINN = 12;
constexpr int FieldWorkModeEx = 21;
constexpr int FieldReasonCodeEx = 22;
constexpr int AutomatTableParam = 75; // model parameter: the table of the automat number
// The reason mask exists from FFD version setting 3 on.
constexpr int FFDWithReasonCodeEx = 3;
// The registration reports can take long: the driver waits at least this.
constexpr int ReportTimeout = 10000;
// FNGetOSUSupportStatus answers of a firmware that does not know it.
constexpr int CodeWrongParameters = 51;
constexpr int CodeNotSupported = 55;
constexpr int OSUNotSupported = 255;

const char *const OSUHint = "Требуется ФФД 1.2 и ФН с поддержкой ОСУ";

// Each entry gives a box name, its caption and the mask bit it sets. Bit 3 has no box here.
const TBitBox TaxBoxes[] = {
    {"chbTax0", "ОСН", 0},  {"chbTax1", "УСН доход", 1}, {"chbTax2", "УСН доход минус расход", 2},
    {"chbTax4", "ЕСХН", 4}, {"chbTax5", "ПСН", 5},
};

const TBitBox WorkModeBoxes[] = {
    {"chbWorkmode0", "Шифрование", 0},
    {"chbWorkMode1", "Автономный режим", 1},
    {"chbWorkMode2", "Автоматический режим", 2},
    {"chbWorkMode3", "Применение в сфере услуг", 3},
    {"chbWorkMode4", "Режим БСО", 4},
    {"chbWorkMode5", "Применение в Интернет ", 5},
    {"chbWorkMode6", "ККТ в обществ. питании*", 6},
    {"chbWorkMode7", "Опт. торговля с организациями и ИП*", 7},
};

const TBitBox WorkModeExBoxes[] = {
    {"chkWorkModeEx0", "Продажа подакцизн. товара", 0},
    {"chkWorkModeEx1", "Проведение азартных игр", 1},
    {"chkWorkModeEx2", "Проведение лотереи", 2},
    {"chkWorkModeEx3", "Призн. устан. принтера в автомате", 3},
    {"chkWorkModeEx4", "Торговля маркиров. товарами (1.2)", 4},
    {"chkWorkModeEx5", "Ломбардная деятельность (1.2)", 5},
    {"chkWorkModeEx6", "Страховая деятельность (1.2)", 6},
    {"chkWorkModeEx7", "ККТ с торговым автоматом (1.2) *", 7},
};

// Counts passed to NewMaskBox along with each table.
constexpr int TaxBoxCount = int(std::size(TaxBoxes));
constexpr int WorkModeBoxCount = int(std::size(WorkModeBoxes));
constexpr int WorkModeExBoxCount = int(std::size(WorkModeExBoxes));

// The boxes of the modes that need an FN supporting the OSU function.
constexpr int WorkModeCatering = 6;
// Bit indices into the box groups. Catering and wholesale are work mode bits; the automat bit is
// in the extended work mode group.
constexpr int WorkModeWholesale = 7;
constexpr int WorkModeExAutomat = 7;
// The box with this bit enables the automat number edit and makes the registration write it.
constexpr int WorkModeAutomatic = 2;

// Index i in the combo box is written to the device as i + 1.
const char *const TimeZones[] = {
    "1-я часовая зона (МСК-1, UTC+2)",   "2-я часовая зона (МСК, UTC+3)",     "3-я часовая зона (МСК+1, UTC+4)",
    "4-я часовая зона (МСК+2, UTC+5)",   "5-я часовая зона (МСК+3, UTC+6)",   "6-я часовая зона (МСК+4, UTC+7)",
    "7-я часовая зона (МСК+5, UTC+8)",   "8-я часовая зона (МСК+6, UTC+9)",   "9-я часовая зона (МСК+7, UTC+10)",
    "10-я часовая зона (МСК+8, UTC+11)", "11-я часовая зона (МСК+9, UTC+12)",
};

// Each zone in full with the regions in it.
const char *const TimeZoneHints[] = {
    "1-я часовая зона (МСК-1, московское время минус 1 час, UTC+2):\r\nКалининградская область",
    "2-я часовая зона (МСК, московское время, UTC+3):\r\n"
    "республики Адыгея, Дагестан, Ингушетия, Кабардино-Балкария, Калмыкия, Карачаево-Черкесия,\r\n"
    "Карелия, Коми, Крым, Марий Эл, Мордовия, Северная Осетия - Алания, Татарстан, Чечня, Чувашия;\r\n"
    "Краснодарский и Ставропольский края; Архангельская, Белгородская, Брянская, Владимирская,\r\n"
    "Волгоградская, Вологодская, Воронежская, Ивановская, Калужская, Кировская, Костромская,\r\n"
    "Курская, Ленинградская, Липецкая, Московская, Мурманская, Нижегородская, Новгородская,\r\n"
    "Орловская, Пензенская, Псковская, Ростовская, Рязанская, Смоленская, Тамбовская, Тверская,\r\n"
    "Тульская и Ярославская области; Москва, Санкт-Петербург, Севастополь;\r\n"
    "Ненецкий автономный округ",
    "3-я часовая зона (МСК+1, московское время плюс 1 час, UTC+4):\r\n"
    "Удмуртская Республика, Астраханская, Самарская, Саратовская и Ульяновская области",
    "4-я часовая зона (МСК+2, московское время плюс 2 часа, UTC+5):\r\n"
    "Республика Башкортостан, Пермский край, Курганская, Оренбургская, Свердловская, Тюменская\r\n"
    "и Челябинская области, Ханты-Мансийский автономный округ - Югра, Ямало-Ненецкий автономный округ",
    "5-я часовая зона (МСК+3, московское время плюс 3 часа, UTC+6):\r\nОмская область",
    "6-я часовая зона (МСК+4, московское время плюс 4 часа, UTC+7):\r\n"
    "Республика Алтай, Республика Тыва, Республика Хакасия, Алтайский и Красноярский края,\r\n"
    "Кемеровская, Новосибирская и Томская области",
    "7-я часовая зона (МСК+5, московское время плюс 5 часов, UTC+8):\r\nРеспублика Бурятия, Иркутская область",
    "8-я часовая зона (МСК+6, московское время плюс 6 часов, UTC+9):\r\n"
    "Республика Саха (Якутия) (часть), Забайкальский край, Амурская область",
    "9-я часовая зона (МСК+7, московское время плюс 7 часов, UTC+10):\r\n"
    "Республика Саха (Якутия) (часть), Приморский и Хабаровский края, Еврейская автономная область",
    "10-я часовая зона (МСК+8, московское время плюс 8 часов, UTC+11):\r\n"
    "Республика Саха (Якутия) (часть), Магаданская и Сахалинская области",
    "11-я часовая зона (МСК+9, московское время плюс 9 часов, UTC+12): Камчатский край и Чукотский автономный округ",
};

constexpr int TimeZoneCount = int(sizeof(TimeZones) / sizeof(TimeZones[0]));
// Keeps one hint per zone, so TimeZoneHint can index both arrays with the same combo index.
static_assert(sizeof(TimeZoneHints) == sizeof(TimeZones), "one hint per zone");

// The text tables are UTF-8 byte strings and need explicit decoding to QString.
QString Utf8(const char *Text) { return QString::fromUtf8(Text); }

// The reason mask of a field: read as a 64-bit number, the mask is its low
// 32 bits (bit 31 is a reason too). Raises the conversion error for a text
// that is no number.
quint32 ReasonCodeExMask(const QString &Text) { return quint32(StrToInt64(Text)); }

void AddReportNumbers(TFNReport &Report, TDriver &Driver)
{
    // The number and fiscal sign the driver holds after a report, shown as unsigned numbers.
    Report.AddLine(_("Номер ФД"), UnsignedInt(Driver.DocumentNumber()));
    Report.AddLine(_("Фискальный признак"), UnsignedInt(Driver.FiscalSign()));
}

} // namespace

TfmFNFiscalization::TfmFNFiscalization(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFNFiscalization"));
    setWindowTitle(QStringLiteral("Фискализация ФН"));
    CreateControls();
    // Sets the time zone tooltip, the automat edit's state and the INN length limit before the
    // page first shows.
    RefreshForm();
}

TfmFNFiscalization::~TfmFNFiscalization() = default;

void TfmFNFiscalization::CreateControls()
{
    // Three columns of inputs (the taxpayer and the tax systems, the work
    // modes, the extended work modes), the registration inputs below them,
    // the commands four to a row, then the report: the page fits a laptop
    // screen.
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);

    auto *left = new QVBoxLayout;
    top->addLayout(left);
    auto *ids = new QGridLayout;
    left->addLayout(ids);
    cbINNType = NewControl<QComboBox>(this, "cbINNType");
    // Index 0 means 12 digits and index 1 means 10; CheckINN and RefreshForm rely on this order.
    cbINNType->addItems({QStringLiteral("ИП (12 цифр)"), QStringLiteral("ЮР. лицо (10 цифр)")});
    AddRow(ids, 0, "lblINNType", QStringLiteral("Тип ИНН:"), cbINNType);
    edtINN = NewEdit(this, "edtINN", QStringLiteral("123456789012"));
    SetNumberKeyPress(edtINN);
    AddRow(ids, 1, "lblINN", QStringLiteral("ИНН:"), edtINN);
    edtKKTRegistrationNumber = NewEdit(this, "edtKKTRegistrationNumber");
    AddRow(ids, 2, "lblKKTRegistrationNumber", QStringLiteral("РНМ ККТ:"), edtKKTRegistrationNumber);
    left->addWidget(CreateTaxBox());
    left->addStretch();
    top->addWidget(CreateWorkModeBox(), 0, Qt::AlignTop);
    auto *right = new QVBoxLayout;
    top->addLayout(right);
    right->addWidget(CreateWorkModeExBox());
    right->addWidget(NewLabel(this, "lblOSUNote", QStringLiteral("* Требуется ФФД 1.2 и ФН с поддержкой ОСУ")));
    right->addStretch();

    // The registration inputs and what the result and document requests
    // read, two to a row.
    auto *other = new QGridLayout;
    layout->addLayout(other);
    cbTimeZone = NewControl<QComboBox>(this, "cbTimeZone");
    // Zones are added in table order so the combo index maps directly to the zone number written
    // later.
    for (const char *zone : TimeZones)
        cbTimeZone->addItem(Utf8(zone));
    AddRow(other, 0, "lblTimeZone", QStringLiteral("Час. зона расчета:"), cbTimeZone, 0, 2);
    edtReasonCodeEx = NewEdit(this, "edtReasonCodeEx", QStringLiteral("0"));
    AddRow(other, 1, "lblReasonCodeEx", QStringLiteral("Коды причин изм. сведений о ККТ (ФФД 1.2):"), edtReasonCodeEx);
    // Opens the reason codes dialog for the mask in edtReasonCodeEx.
    auto *btn1 = NewButton(this, "btn1", QStringLiteral("..."));
    // Wide enough for the caption plus a fixed margin.
    btn1->setMaximumWidth(btn1->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    other->addWidget(btn1, 1, 2);
    edtRegistrationNumber = NewEdit(this, "edtRegistrationNumber", QStringLiteral("1"));
    AddRow(other, 2, "lblRegistrationNumber", QStringLiteral("Номер фискализации:"), edtRegistrationNumber, 0, 2);
    // The index (0 to 2) is passed as ReportTypeInt by btnFNBeginFiscalizationClick.
    cbReportTypeInt = NewControl<QComboBox>(this, "cbReportTypeInt");
    cbReportTypeInt->addItems({QStringLiteral("Отчет о регистрации ККТ"),
                               QStringLiteral("Отчет об изменении параметров регистрации ККТ в связи с заменой ФН"),
                               QStringLiteral("Отчет об изменении параметров регистрации ККТ без замены ФН")});
    // The long items show in full in the open list.
    cbReportTypeInt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbReportTypeInt->setMinimumContentsLength(16);
    AddRow(other, 0, "lblReportTypeInt", QStringLiteral("Тип отчета:"), cbReportTypeInt, 3);
    cbReasonCode = NewControl<QComboBox>(this, "cbReasonCode");
    // The index plus one is the reason code sent. For example, index 1 ("2. Замена ОФД") sends 2.
    cbReasonCode->addItems({QStringLiteral("1. Замена ФН"), QStringLiteral("2. Замена ОФД"),
                            QStringLiteral("3. Изменение реквизитов"), QStringLiteral("4. Изменение настроек ККТ")});
    cbReasonCode->setCurrentIndex(1);
    AddRow(other, 1, "lblReasonCode", QStringLiteral("Код причины перерегистрации:"), cbReasonCode, 3);
    edtTagNumber = NewEdit(this, "edtTagNumber", QStringLiteral("0"));
    AddRow(other, 2, "lblTagNumber", QStringLiteral("Номер тега:"), edtTagNumber, 3);
    // Only columns 1 and 4 take spare width.
    other->setColumnStretch(1, 1);
    other->setColumnStretch(4, 1);

    layout->addWidget(CreateButtons());
    CreateMemo()->setMinimumHeight(80);
    layout->addWidget(Memo, 1);

    // Changing the INN type only changes the length limit through RefreshForm; the text already
    // typed is not checked until a command runs.
    connect(cbINNType, &QComboBox::currentIndexChanged, this, [this] { RefreshForm(); });
    connect(cbTimeZone, &QComboBox::currentIndexChanged, this, [this] { cbTimeZoneChange(); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(); });
}

QGroupBox *TfmFNFiscalization::NewMaskBox(const char *Name, QLineEdit *&Edit, const char *EditName,
                                          const char *LabelName, const QString &Caption, TBitBoxes &Boxes,
                                          const TBitBox *Table, int Count)
{
    // The mask's edit beside its caption, then the boxes one to a row.
    auto *group = NewGroupBox(this, Name, QString());
    // Edit is a reference so the caller's member points at the new edit.
    auto *layout = new QVBoxLayout(group);
    auto *head = new QHBoxLayout;
    layout->addLayout(head);
    Edit = NewEdit(group, EditName, QStringLiteral("0"), true);
    // Room for about eight digits.
    Edit->setMaximumWidth(Edit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    head->addWidget(NewLabel(group, LabelName, Caption, Edit));
    head->addStretch();
    head->addWidget(Edit);
    auto *boxes = new QGridLayout;
    layout->addLayout(boxes);
    Boxes.Create(boxes, Table, Count, 1, 0, 0);
    return group;
}

QWidget *TfmFNFiscalization::CreateTaxBox()
{
    QGroupBox *group = NewMaskBox("gbTaxType", edtTaxType, "edtTaxType", "lblTaxType",
                                  QStringLiteral("Код налогообложения:"), FTaxBoxes, TaxBoxes, TaxBoxCount);
    // Each toggle rewrites the tax edit from the checked boxes.
    FTaxBoxes.OnToggled(this, &TfmFNFiscalization::TaxBoxClick);
    return group;
}

QWidget *TfmFNFiscalization::CreateWorkModeBox()
{
    QGroupBox *group = NewMaskBox("gbWorkMode", edtWorkMode, "edtWorkMode", "lblWorkMode",
                                  QStringLiteral("Режим работы:"), FWorkModeBoxes, WorkModeBoxes, WorkModeBoxCount);
    auto *automat = new QGridLayout;
    // group->layout() is the QVBoxLayout that NewMaskBox made, so the cast holds.
    static_cast<QVBoxLayout *>(group->layout())->addLayout(automat);
    edtAutomatNumber = NewEdit(group, "edtAutomatNumber");
    AddRow(automat, 0, "lblAutomatNumber", QStringLiteral("Номер автомата:"), edtAutomatNumber);
    // These boxes get the OSU hint; CheckAndQueryforOSU checks their state.
    for (const int bit : {WorkModeCatering, WorkModeWholesale})
        FWorkModeBoxes.Box(bit)->setToolTip(Utf8(OSUHint));
    FWorkModeBoxes.OnToggled(this, &TfmFNFiscalization::WorkModeBoxClick);
    return group;
}

QWidget *TfmFNFiscalization::CreateWorkModeExBox()
{
    QGroupBox *group =
        NewMaskBox("gbWorkModeEx", edtWorkModeEx, "edtWorkModeEx", "lblWorkModeEx",
                   QStringLiteral("Расш. режим работы:"), FWorkModeExBoxes, WorkModeExBoxes, WorkModeExBoxCount);
    FWorkModeExBoxes.Box(WorkModeExAutomat)->setToolTip(Utf8(OSUHint));
    // Shares the work mode handler, which rewrites both mode edits.
    FWorkModeExBoxes.OnToggled(this, &TfmFNFiscalization::WorkModeBoxClick);
    return group;
}

QWidget *TfmFNFiscalization::CreateButtons()
{
    static const TCommandButton<TfmFNFiscalization> buttons[] = {
        {"btnFNBeginFiscalization", "Начать отчет о регистрации ККТ", "FNBeginRegistrationReport",
         &TfmFNFiscalization::btnFNBeginFiscalizationClick},
        {"btnFNFiscalization", "Сформировать отчет о регистрации ККТ", "FNBuildRegistrationReport",
         &TfmFNFiscalization::btnFNFiscalizationClick},
        {"btnFNBuildReregistrationReport", "Сформ. отчет о перерегистрации ККТ", "FNBuildReregistrationReport",
         &TfmFNFiscalization::btnFNBuildReregistrationReportClick},
        {"btnFNGetFiscalizationResult", "Запрос итогов фискализации", "FNGetFiscalizationResult",
         &TfmFNFiscalization::btnFNGetFiscalizationResultClick},
        {"btnFNGetFiscalizationResultByNumber", "Запрос итогов фискализ. по номеру", "FNGetFiscalizationResultByNumber",
         &TfmFNFiscalization::btnFNGetFiscalizationResultByNumberClick},
        {"btnReadRegistrationDoc", "Запрос документа о регистрации", "FNGetDocumentAsString",
         &TfmFNFiscalization::btnReadRegistrationDocClick},
        {"btnReadRegistrationTag", "Запрос тега документа о регистрации", "FNRequestRegistrationTLV",
         &TfmFNFiscalization::btnReadRegistrationTagClick},
    };
    auto *panel = NewControl<QWidget>(this, "pnlButtons");
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Four buttons to a row in a margin-free panel.
    AddCommandButtons(this, grid, buttons, 4);
    return panel;
}

// Each mask comes from the boxes' state, not from the edits.
int TfmFNFiscalization::TaxTypeMask() const { return int(FTaxBoxes.Mask()); }
int TfmFNFiscalization::WorkModeMask() const { return int(FWorkModeBoxes.Mask()); }
int TfmFNFiscalization::WorkModeExMask() const { return int(FWorkModeExBoxes.Mask()); }

QString TfmFNFiscalization::TimeZoneHint(int Index)
{
    // -1 (nothing chosen) and any out-of-range index get the prompt text instead of a zone hint.
    if (Index < 0 || Index >= TimeZoneCount)
        return _("Выберите часовой пояс, если необходимо");
    return _(TimeZoneHints[Index]);
}

void TfmFNFiscalization::showEvent(QShowEvent *event)
{
    TReportPage::showEvent(event);
    // Refreshes every time the page is shown, which also clears the time zone choice.
    RefreshForm();
}

void TfmFNFiscalization::RefreshForm()
{
    // With no zone chosen, btnFNFiscalizationClick writes no time zone.
    cbTimeZone->setCurrentIndex(-1);
    cbTimeZoneChange();
    edtAutomatNumber->setEnabled(FWorkModeBoxes.Box(WorkModeAutomatic)->isChecked());
    // A legal entity (index 1) allows 10 characters; otherwise 12 are allowed.
    SetTypingLimit(edtINN, cbINNType->currentIndex() == 1 ? 10 : 12);
}

// For example, the boxes for bits 0 and 2 checked give "5".
void TfmFNFiscalization::TaxBoxClick() { edtTaxType->setText(QString::number(TaxTypeMask())); }

// Toggling any mode box goes through RefreshForm, so it also clears the time zone choice and
// updates the automat edit's state.
void TfmFNFiscalization::WorkModeBoxClick()
{
    edtWorkMode->setText(QString::number(WorkModeMask()));
    edtWorkModeEx->setText(QString::number(WorkModeExMask()));
    RefreshForm();
}

void TfmFNFiscalization::cbTimeZoneChange()
{
    QString hint = TimeZoneHint(cbTimeZone->currentIndex());
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cbTimeZone->setToolTip(hint);
}

bool TfmFNFiscalization::CheckAndQueryforOSU()
{
    // The driver is only asked when at least one of the three modes needing OSU is checked.
    const bool osuModes = FWorkModeExBoxes.Box(WorkModeExAutomat)->isChecked() ||
                          FWorkModeBoxes.Box(WorkModeCatering)->isChecked() ||
                          FWorkModeBoxes.Box(WorkModeWholesale)->isChecked();
    if (!osuModes)
        return true;
    TDriver &driver = Driver();
    const int code = driver.FNGetOSUSupportStatus();
    QString message;
    // Codes 51 and 55 mean the firmware does not know the request. Any other code goes on to check
    // the FN's own status.
    if (code == CodeWrongParameters || code == CodeNotSupported)
        message = _("Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n ККТ в обществ. питании,\r\n"
                    " Опт. торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\n"
                    "Продолжить в любом случае?");
    else if (driver.FNOSUSupportStatus() == OSUNotSupported)
        message = _("ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n ККТ в обществ. питании,\r\n"
                    " Опт. торговля с организациями и ИП,\r\n ККТ с торговым автоматом.\r\n"
                    "Продолжить в любом случае?");
    else
        return true;
    // The user's choice decides: Cancel returns false and the command stops before writing
    // anything.
    return AskOkCancel(this, _("Внимание"), message, true);
}

void TfmFNFiscalization::CheckINN() const
{
    const int length = edtINN->text().size();
    // Checked against the chosen type, not the typed limit, so an INN pasted before the type
    // changed is still caught.
    if (cbINNType->currentIndex() == 0 && length != 12)
        throw EDriverError(_("Длина ИНН должна быть 12 символов"));
    if (cbINNType->currentIndex() == 1 && length != 10)
        throw EDriverError(_("Длина ИНН должна быть 10 символов"));
}

TfmFNFiscalization::TRegistrationInputs TfmFNFiscalization::ReadRegistrationInputs()
{
    TRegistrationInputs inputs;
    // Read from the edits rather than the boxes, so typed values with bits that have no box are
    // sent too. Non-numbers raise through StrToInt.
    inputs.TaxType = StrToInt(edtTaxType->text());
    inputs.WorkMode = StrToInt(edtWorkMode->text());
    // Validates the reason mask text before the report starts, so a bad text fails before any
    // device writes.
    CheckReasonCodeEx();
    return inputs;
}

void TfmFNFiscalization::CheckReasonCodeEx()
{
    bool number = false;
    // Parses only to test whether the text is a number; the value is not used here.
    edtReasonCodeEx->text().toLongLong(&number, 10);
    // The device table is read only when the text is not a number and the model is not type 2. A
    // bad text passes if the device would not take the mask.
    if (!number && !Driver().IsModelType2() && TakesReasonCodeEx())
        ReasonCodeExMask(edtReasonCodeEx->text()); // raises the conversion error
}

bool TfmFNFiscalization::TakesReasonCodeEx()
{
    // The FFD version setting is read from the device each time.
    return Driver().ReadTableInt(RegionalTable, 1, FieldFFDVersion) >= FFDWithReasonCodeEx;
}

void TfmFNFiscalization::WriteRegistrationInputs(const TRegistrationInputs &Inputs)
{
    TDriver &driver = Driver();
    driver.setINN(edtINN->text());
    // Trimmed so stray spaces typed around the number are not sent.
    driver.setKKTRegistrationNumber(edtKKTRegistrationNumber->text().trimmed());
    driver.setTaxType(Inputs.TaxType);
    driver.setWorkMode(Inputs.WorkMode);
    if (FWorkModeBoxes.Box(WorkModeAutomatic)->isChecked())
        WriteAutomatNumber();
}

void TfmFNFiscalization::WriteAutomatNumber()
{
    TDriver &driver = Driver();
    // The model parameter gives the number of the table that holds the automat number; it is
    // written to row 1, field 1.
    driver.setModelParamNumber(AutomatTableParam);
    Check(driver.ReadModelParamValue());
    driver.setTableNumber(driver.ModelParamValue().toInt());
    driver.setRowNumber(1);
    driver.setFieldNumber(1);
    driver.setValueOfFieldString(edtAutomatNumber->text());
    Check(driver.WriteTable());
}

void TfmFNFiscalization::WriteFSParams(int Table)
{
    TDriver &driver = Driver();
    // Type-2 models get neither field.
    if (driver.IsModelType2())
        return;
    // The extended mode comes from the boxes' state, not from edtWorkModeEx.
    driver.WriteTableInt(Table, 1, FieldWorkModeEx, WorkModeExMask());
    if (TakesReasonCodeEx())
        driver.WriteTableInt(Table, 1, FieldReasonCodeEx, int(ReasonCodeExMask(edtReasonCodeEx->text())));
}

void TfmFNFiscalization::BuildReport(const std::function<int()> &Report)
{
    TDriver &driver = Driver();
    // The old timeout is restored whether Report returns or throws. For example, 3000 becomes
    // 10000 for the call and then 3000 again; 15000 is left as it is.
    const int timeout = driver.Timeout();
    const bool raise = timeout < ReportTimeout;
    if (raise)
        driver.setTimeout(ReportTimeout);
    int code = 0;
    try {
        code = Report();
    } catch (...) {
        if (raise)
            driver.setTimeout(timeout);
        throw;
    }
    if (raise)
        driver.setTimeout(timeout);
    // Checked only after the timeout is restored, so a failing code does not leave the raised
    // timeout in place.
    Check(code);
}

void TfmFNFiscalization::btnFNBeginFiscalizationClick()
{
    Guarded([this] {
        if (!CheckAndQueryforOSU())
            return;
        RunReport([this](TFNReport &) {
            TDriver &driver = Driver();
            // Starts the report of the type chosen in the combo; none of the registration inputs
            // are written.
            driver.setReportTypeInt(cbReportTypeInt->currentIndex());
            Check(driver.FNBeginRegistrationReport());
        });
    });
}

void TfmFNFiscalization::btnFNFiscalizationClick()
{
    Guarded([this] {
        if (!CheckAndQueryforOSU())
            return;
        // All validation happens before the time zone write below, so a bad INN or mask changes
        // nothing on the device.
        CheckINN();
        const TRegistrationInputs inputs = ReadRegistrationInputs();
        if (cbTimeZone->currentIndex() >= 0)
            Driver().WriteTableInt(RegionalTable, 1, FieldTimeZone, cbTimeZone->currentIndex() + 1);
        RunReport([this, inputs](TFNReport &report) {
            report.AddMemoLine(_("Сформировать отчет о регистрации ККТ"));
            report.AddSeparator();
            WriteRegistrationInputs(inputs);
            // A first registration writes to the FN table the driver names.
            WriteFSParams(Driver().FSTableNumber());
            BuildReport([] { return Driver().FNBuildRegistrationReport(); });
            AddReportNumbers(report, Driver());
        });
    });
}

void TfmFNFiscalization::btnFNBuildReregistrationReportClick()
{
    Guarded([this] {
        if (!CheckAndQueryforOSU())
            return;
        CheckINN();
        const TRegistrationInputs inputs = ReadRegistrationInputs();
        RunReport([this, inputs](TFNReport &report) {
            report.AddMemoLine(_("Сформировать отчет о перерегистрации"));
            report.AddSeparator();
            // The combo index plus one is the reason code.
            Driver().setRegistrationReasonCode(cbReasonCode->currentIndex() + 1);
            WriteRegistrationInputs(inputs);
            // Re-registration writes the extended fields to table 18 instead of the driver's FN
            // table.
            WriteFSParams(ReregistrationTable);
            BuildReport([] { return Driver().FNBuildReregistrationReport(); });
            AddReportNumbers(report, Driver());
        });
    });
}

void TfmFNFiscalization::AddFiscalizationResult(TFNReport &Report, const QString &Heading, const QString &OFDINN,
                                                int WorkModeEx)
{
    TDriver &driver = Driver();
    Report.AddMemoLine(Heading);
    Report.AddSeparator();
    Report.AddLine(_("ИНН"), driver.INN());
    Report.AddLine(_("ИНН ОФД"), OFDINN);
    Report.AddLine(_("Рег. номер ККТ"), driver.KKTRegistrationNumber());
    Report.AddTaxSystem(driver.TaxType());
    Report.AddWorkMode(driver.WorkMode(), FNRegWorkModeBits);
    Report.AddWorkModeEx(WorkModeEx, FNRegWorkModeExBits);
    Report.AddLine(_("Дата"), InterfaceDateText(driver.Date()));
    Report.AddLine(_("Время"), QLocale().toString(driver.Time(), QLocale::ShortFormat));
    const int reason = driver.RegistrationReasonCode();
    Report.AddLine(_("Код причины перерегистрации"),
                   QString::number(reason) + QLatin1String(", ") + ReasonCodeToStr(reason));
    Report.AddRegistrationReasonCodeEx(quint32(driver.RegistrationReasonCodeEx()));
    AddReportNumbers(Report, driver);
}

void TfmFNFiscalization::ShowResultInInputs(const QString &INN, int WorkModeEx)
{
    TDriver &driver = Driver();
    const int taxType = driver.TaxType();
    const int workMode = driver.WorkMode();
    edtINN->setText(INN);
    edtKKTRegistrationNumber->setText(driver.KKTRegistrationNumber().trimmed());
    // The boxes follow the driver's masks.
    FTaxBoxes.SetMask(quint32(taxType));
    FWorkModeBoxes.SetMask(quint32(workMode));
    FWorkModeExBoxes.SetMask(quint32(WorkModeEx));
    // The boxes rebuilt the masks; the edits show the driver's values as
    // they came (the tax mask may have bits without a box).
    edtTaxType->setText(QString::number(taxType));
    edtWorkMode->setText(QString::number(workMode));
}

void TfmFNFiscalization::btnFNGetFiscalizationResultClick()
{
    RunReport([this](TFNReport &report) {
        TDriver &driver = Driver();
        // The table number is taken before the request, for the fallback reads below.
        const int table = driver.FSTableNumber();
        Check(driver.FNGetFiscalizationResult());
        // Models that do not report these keep them in the FN table.
        QString ofdINN = driver.INNOFD();
        if (ofdINN.isEmpty() && !driver.IsModelType2())
            ofdINN = driver.ReadTableStr(table, 1, FieldOFDINN);
        int workModeEx = driver.WorkModeEx();
        // A zero from the driver means the value is read from the table; 0 is the default if the
        // table read has nothing.
        if (workModeEx == 0 && !driver.IsModelType2())
            workModeEx = driver.ReadTableDef(table, 1, FieldWorkModeEx, 0);
        AddFiscalizationResult(report, _("Запрос итогов фискализации ФН"), ofdINN, workModeEx);
        ShowResultInInputs(driver.INN(), workModeEx);
    });
}

void TfmFNFiscalization::btnFNGetFiscalizationResultByNumberClick()
{
    RunReport([this](TFNReport &report) {
        const int number = StrToInt(edtRegistrationNumber->text());
        TDriver &driver = Driver();
        driver.setRegistrationNumber(number);
        // Unlike the plain request, this one takes the OFD INN and the extended mode only from the
        // driver, with no table fallback.
        Check(driver.FNGetFiscalizationResultByNumber());
        const int workModeEx = driver.WorkModeEx();
        AddFiscalizationResult(report, _("Запрос итогов фискализации ФН по номеру"), driver.INNOFD(), workModeEx);
        ShowResultInInputs(driver.INN().trimmed(), workModeEx);
    });
}

void TfmFNFiscalization::btnReadRegistrationDocClick()
{
    RunReport([this](TFNReport &) {
        const int number = StrToInt(edtRegistrationNumber->text());
        TDriver &driver = Driver();
        // Type 1 selects the document by the registration number below. Tag numbers are always
        // shown.
        driver.setRequestDocumentType(1);
        driver.setShowTagNumber(true);
        driver.setRegistrationNumber(number);
        // Not checked: on failure the memo shows what the driver left.
        driver.FNGetDocumentAsString();
        SetMemoText(driver.StringForPrinting());
    });
}

void TfmFNFiscalization::btnReadRegistrationTagClick()
{
    RunReport([this](TFNReport &) {
        const int tag = StrToInt(edtTagNumber->text());
        const int number = StrToInt(edtRegistrationNumber->text());
        TDriver &driver = Driver();
        // Asks for one tag of the registration document with that number.
        driver.setTagNumber(tag);
        driver.setRegistrationNumber(number);
        // Not checked, like the document request.
        driver.FNRequestRegistrationTLV();
        // TLVData carries one byte per character.
        SetMemoText(BytesToHex(driver.TLVData().toLatin1()));
    });
}

void TfmFNFiscalization::btn1Click()
{
    Guarded([this] {
        // Parsed before the dialog opens, so a non-numeric text raises and no dialog appears.
        const quint32 code = ReasonCodeExMask(edtReasonCodeEx->text());
        TfmReasonCodes *dialog = ReasonCodesDialog();
        // Uses the shared dialog when one exists; otherwise uses a page-owned one, created on
        // first use and kept for later clicks.
        if (!dialog) {
            if (!FOwnReasonCodes)
                FOwnReasonCodes = std::make_unique<TfmReasonCodes>();
            dialog = FOwnReasonCodes.get();
        }
        dialog->SetCode(code);
        // Only an accepted dialog changes the edit, which then holds the code as a decimal number.
        if (dialog->exec() == QDialog::Accepted)
            edtReasonCodeEx->setText(QString::number(dialog->GetCode()));
    });
}

/*
 * Page of the tax systems, work modes, extended modes, agent flags, automat number,
 * re-registration reasons and time zone. Each group of check boxes maps a byte mask bit by bit:
 * NewBoxes builds the boxes from a caption table, ShowMask ticks them from a mask and MaskOf reads
 * the mask back. FormShow enables the boxes that suit the record's FFD and kind of registration,
 * and shows the record's masks or, for unset ones, values read from the device. Next validates the
 * choices, writes the chosen time zone to the device and stores the masks in the record before
 * moving to TfmFiscalizationBefore.
 */
#include "fmuWorkMode.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "WizardControls.h"
#include "common/ErrorReport.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "common/fmuReasonCodes.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"
#include "fmuFiscalizationBefore.h"
#include "untController.h"
#include "untDialogs.h"
#include "untRegistration.h"
#include "untWizardDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// The record's value for a mask the user has not set yet; FormShow then clears the boxes or reads
// the device instead.
constexpr int NotChosen = 255;
constexpr int FFD105 = 2;
constexpr int FFD12 = 4;
// The work-mode bit whose box enables the automat number field.
constexpr int AutomaticModeBit = 2;
// Zones 1 to 11, shown at combo indexes 0 to 10.
constexpr int TimeZoneCount = 11;
// FNGetOSUSupportStatus: the firmware does not know the command.
constexpr int UnknownCommand = 55;
// Either code means the firmware cannot report OSU support; OSUNotSupported is compared with the
// FN status, not with this code.
constexpr int UnsupportedCommand = 51;
constexpr int OSUNotSupported = 255;

// The null entry leaves bit 3 of the tax mask without a box.
const char *const kTaxCaptions[] = {"ОСН", "УСН доход", "УСН доход минус расход", nullptr, "ЕСХН", "ПСН"};
const char *const kWorkModeCaptions[] = {"Шифрование",
                                         "Автономный режим",
                                         "Автоматический режим",
                                         "Применение в сфере услуг",
                                         "Режим БСО",
                                         "Применение в Интернет",
                                         "ККТ в общественном питании (ФФД 1.2 + ОСУ)",
                                         "Опт. торговля с организациями и ИП (ФФД 1.2 + ОСУ)"};
const char *const kWorkModeExCaptions[] = {"Продажа подакцизных товаров",
                                           "Проведение азартных игр",
                                           "Проведение лотереи",
                                           "Установка принтера в автомате",
                                           "Торговля маркиров. товарами (ФФД 1.2)",
                                           "Ломбардная деятельность (ФФД 1.2)",
                                           "Страховая деятельность (ФФД 1.2)",
                                           "ККТ с торговым автоматом (ФФД 1.2 + ОСУ)"};
const char *const kAgentCaptions[] = {"Банк. плат. агент", "Банк. плат. субагент", "Плат. агент", "Плат. субагент",
                                      "Поверенный",        "Комиссионер",          "Агент"};

// Boxes named Prefix + bit, in a grid of Columns columns of the group.
template <size_t N>
QList<QCheckBox *> NewBoxes(QGroupBox *Group, const char *Prefix, const char *const (&Captions)[N], int Columns)
{
    auto *grid = new QGridLayout(Group);
    // Tight rows: the page holds four groups and the fields below them and
    // must still fit a laptop's screen.
    grid->setContentsMargins(9, 2, 9, 2);
    grid->setVerticalSpacing(2);
    QList<QCheckBox *> boxes;
    int index = 0;
    for (size_t bit = 0; bit < N; ++bit) {
        // A null caption still takes a slot, so the list index stays equal to the bit number and
        // MaskOf never sets that bit.
        if (!Captions[bit]) {
            boxes << nullptr;
            continue;
        }
        const QByteArray name = QByteArray(Prefix) + QByteArray::number(int(bit));
        QCheckBox *box = NewCheckBox(Group, name.constData(), QString::fromUtf8(Captions[bit]));
        // index counts only real boxes, so a gap in the captions leaves no hole in the grid.
        AddGridItem(grid, box, index++, Columns);
        boxes << box;
    }
    return boxes;
}

// Ticks the boxes of the bits set in Mask, among the bits FirstBit to
// LastBit; the others keep their state.
void ShowMask(const QList<QCheckBox *> &Boxes, int Mask, int FirstBit = 0, int LastBit = 7)
{
    for (int bit = FirstBit; bit <= LastBit && bit < Boxes.size(); ++bit) {
        // Null slots are skipped, so a mask bit that has no box is dropped.
        if (Boxes[bit])
            Boxes[bit]->setChecked(Mask & (1 << bit));
    }
}

void ClearBoxes(const QList<QCheckBox *> &Boxes) { ShowMask(Boxes, 0); }

quint8 MaskOf(const QList<QCheckBox *> &Boxes)
{
    quint8 mask = 0;
    // Example: with tax boxes 0 and 2 ticked, the mask is 1 | 4 = 5; bit 3, having no box, stays
    // 0.
    for (int bit = 0; bit < Boxes.size(); ++bit) {
        if (Boxes[bit] && Boxes[bit]->isChecked())
            mask |= quint8(1 << bit);
    }
    return mask;
}

// The extended modes read from a mask: bits 0-3, and 4-7 from FFD 1.2 on.
void ShowWorkModeEx(const QList<QCheckBox *> &Boxes, int Mask, int FFD)
{
    ShowMask(Boxes, Mask, 0, 3);
    if (FFD > 3)
        ShowMask(Boxes, Mask, 4, 7);
}

// An offset from Moscow time as the zones name it: "", "+1", "-1".
QString MoscowOffset(int Hours)
{
    if (Hours == 0)
        return QString();
    // Example: -1 gives "-1", 2 gives "+2", and 0 gives empty text.
    return (Hours > 0 ? QStringLiteral("+") : QString()) + QString::number(Hours);
}

// The reason mask typed: a decimal number, of which the low 32 bits count
// (an empty field is none).
// The reason mask typed: 0 when empty; false when it is no number of 32
// bits.
bool ReasonCodesOf(const QString &Text, quint32 *Codes)
{
    *Codes = 0;
    if (Text.isEmpty())
        return true;
    bool ok = false;
    // Parsed as 64 bits so that a value too large for 32 bits is caught: 4294967295 passes, while
    // 4294967296 returns false with Codes left at 0.
    const qulonglong value = Text.toULongLong(&ok);
    if (!ok || value > 0xFFFFFFFFULL)
        return false;
    *Codes = quint32(value);
    return true;
}

} // namespace

TfmWorkMode::TfmWorkMode(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmWorkMode"));
    setWindowTitle(QStringLiteral("Тип налогообложения и режим работы ККТ"));

    QGroupBox *grpTax = NewGroupBox(this, "grpTax", QStringLiteral("Система налогообложения"));
    chkTax = NewBoxes(grpTax, "chkTax", kTaxCaptions, 3);
    QGroupBox *grpWorkMode = NewGroupBox(this, "grpWorkMode", QStringLiteral("Режим работы"));
    chkWorkMode = NewBoxes(grpWorkMode, "chkWorkMode", kWorkModeCaptions, 2);
    QGroupBox *grpWorkModeEx = NewGroupBox(this, "grpWorkModeEx", QString());
    chkWorkModeEx = NewBoxes(grpWorkModeEx, "chkWorkModeEx", kWorkModeExCaptions, 2);
    QGroupBox *grpAgent = NewGroupBox(this, "grpAgent", QString());
    auto *agentLayout = new QVBoxLayout;
    chkAgent = NewBoxes(grpAgent, "chkAgent", kAgentCaptions, 4);
    lblAgent = NewLabel(this, "lblAgent", QStringLiteral("Признак агента (ФФД 1.05)"));

    edtAutomatNumber = NewEdit(this, "edtAutomatNumber");
    edtAutomatNumber->setMaxLength(20);
    cbReasonCode = NewControl<QComboBox>(this, "cbReasonCode");
    cbReasonCode->addItems({QStringLiteral("2. Замена ОФД"), QStringLiteral("3. Изменение реквизитов"),
                            QStringLiteral("4. Изменение настроек ККТ")});
    // Starts at 0, which ReasonCodesOf reads as no reasons.
    edtReasonCodes = NewEdit(this, "edtReasonCodes", QStringLiteral("0"));
    // Twenty digits can be typed, more than 32 bits can hold; ReasonCodesOf rejects the larger
    // values in Next.
    SetDigitsOnly(edtReasonCodes, 20);
    btnSelectReasonCodes = NewButton(this, "btnSelectReasonCodes", QStringLiteral("Выбрать коды..."));
    cbTimeZone = NewControl<QComboBox>(this, "cbTimeZone");
    cbTimeZone->addItems(TimeZoneNames());
    lblTimeZoneHint = NewLabel(this, "lblTimeZoneHint", QString());
    lblTimeZoneHint->setWordWrap(true);

    auto *fields = new QGridLayout;
    AddRow(fields, 0, "lblAutomatNumber", QStringLiteral("Номер автомата:"), edtAutomatNumber);
    lblReasonCode = AddRow(fields, 1, "lblReasonCode", QStringLiteral("Код причины перерегистрации:"), cbReasonCode);
    lblReasonCodes =
        AddRow(fields, 2, "lblReasonCodes",
               QStringLiteral("Расширенн. коды причин изменения сведений о ККТ (ФФД 1.2):"), edtReasonCodes);
    fields->addWidget(btnSelectReasonCodes, 2, 2);
    AddRow(fields, 3, "lblTimeZone", QStringLiteral("Часовая зона:"), cbTimeZone);
    // The hint takes the page's whole width and two lines, the most any
    // zone's hint needs there: the page never grows or cuts it when a zone
    // is chosen.
    fields->addWidget(lblTimeZoneHint, 4, 0, 1, 3);
    lblTimeZoneHint->setMinimumHeight(2 * lblTimeZoneHint->fontMetrics().lineSpacing());
    fields->setColumnStretch(1, 1);

    agentLayout->addWidget(lblAgent);
    agentLayout->addWidget(grpAgent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 8, 20, 8);
    layout->setSpacing(6);
    layout->addWidget(grpTax);
    layout->addWidget(grpWorkMode);
    layout->addWidget(grpWorkModeEx);
    layout->addLayout(agentLayout);
    layout->addLayout(fields);
    layout->addStretch(1);

    // Clicking the automatic mode box also resets the time zone choice, because UpdateControls
    // clears it.
    connect(chkWorkMode[AutomaticModeBit], &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(cbTimeZone, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { lblTimeZoneHint->setText(TimeZoneHint(index)); });
    connect(btnSelectReasonCodes, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnSelectReasonCodesClick(); }); });
}

QStringList TfmWorkMode::TimeZoneNames()
{
    QStringList names;
    for (int zone = 1; zone <= TimeZoneCount; ++zone) {
        // Example: zone 1 gives "1-я часовая зона (МСК-1, UTC+2)", and zone 2 gives "МСК" with no
        // offset and UTC+3.
        names
            << QStringLiteral("%1-я часовая зона (МСК%2, UTC+%3)").arg(zone).arg(MoscowOffset(zone - 2)).arg(zone + 1);
    }
    // A twelfth, empty entry follows the eleven zones.
    names << QString();
    return names;
}

QString TfmWorkMode::TimeZoneHint(int Index)
{
    static const char *const regions[] = {
        "Калининградская область",
        "Москва, Санкт-Петербург, центральные, северо-западные и южные регионы",
        "Самарская, Саратовская, Астраханская, Ульяновская области, Удмуртия",
        "Свердловская, Челябинская, Оренбургская, Тюменская области, Башкортостан, Пермский край",
        "Омская область",
        "Новосибирская, Томская, Кемеровская области, Алтайский и Красноярский края, Тыва, Хакасия",
        "Иркутская область, Бурятия",
        "Амурская область, Забайкальский край, западная Якутия",
        "Приморский и Хабаровский края, Еврейская автономная область, центральная Якутия",
        "Магаданская и Сахалинская области, восточная Якутия",
        "Камчатский край, Чукотский автономный округ",
    };
    // The empty last entry (index 11) and no choice (index -1) both get the prompt.
    if (Index < 0 || Index >= TimeZoneCount)
        return QStringLiteral("Выберите часовой пояс, если необходимо");
    // Combo index Index is zone Index + 1, so the offset from Moscow is Index - 1 and the UTC
    // offset is Index + 2, matching TimeZoneNames; the part of the name before " (" is reused.
    const int moscow = Index - 1;
    return QStringLiteral("%1: время МСК%2 (UTC+%3). %4")
        .arg(TimeZoneNames().at(Index).section(QLatin1String(" ("), 0, 0))
        .arg(MoscowOffset(moscow))
        .arg(Index + 2)
        .arg(QString::fromUtf8(regions[Index]));
}

void TfmWorkMode::UpdateControls()
{
    // When the index is already -1, no change signal comes, so the hint is set directly as well.
    cbTimeZone->setCurrentIndex(-1);
    lblTimeZoneHint->setText(TimeZoneHint(-1));
    // The automat number is editable only while the automatic mode box is ticked.
    edtAutomatNumber->setEnabled(chkWorkMode[AutomaticModeBit]->isChecked());
}

void TfmWorkMode::FormShow()
{
    TDisconnectGuard disconnect;
    // Run first so the time zone starts unchosen. It runs again at the end, after the boxes are
    // set from the record and the device, so the automat number field follows the final state of
    // the automatic mode box.
    UpdateControls();
    const TRegParams &p = Controller().RegParams;
    const bool reRegistration = !p.FirstTime;
    const bool ffd12 = p.FFD > 3;
    // The FFD 1.2 modes (work-mode bits 6 and 7, extended bits 4 to 7) are enabled only when the
    // record's FFD is above 3.
    for (QCheckBox *box :
         {chkWorkMode[6], chkWorkMode[7], chkWorkModeEx[4], chkWorkModeEx[5], chkWorkModeEx[6], chkWorkModeEx[7]})
        box->setEnabled(ffd12);
    for (QWidget *w : std::initializer_list<QWidget *>{cbReasonCode, lblReasonCode, edtReasonCodes, lblReasonCodes,
                                                       btnSelectReasonCodes})
        w->setEnabled(reRegistration);
    lblAgent->setEnabled(p.FFD == FFD105);
    for (QCheckBox *box : chkAgent)
        box->setEnabled(p.FFD == FFD105);

    if (p.TaxSystem == NotChosen)
        ClearBoxes(chkTax);
    else
        ShowMask(chkTax, p.TaxSystem);
    if (p.WorkMode == NotChosen)
        ClearBoxes(chkWorkMode);
    else
        ShowMask(chkWorkMode, p.WorkMode);
    if (p.WorkModeEx == NotChosen)
        ClearBoxes(chkWorkModeEx);
    else
        ShowWorkModeEx(chkWorkModeEx, p.WorkModeEx, p.FFD);
    // The agent boxes show the record's mask or, when it is unset, the value ReadTableIntOrZero
    // returns; only bits 0 to 6 have boxes.
    ShowMask(chkAgent, p.Agent == NotChosen ? ReadTableIntOrZero(18, 1, 16) : p.Agent, 0, 6);

    // The single reason code is shown only for a re-registration without an FN replacement; the
    // extended reason codes are enabled for any re-registration.
    const bool reasonVisible = reRegistration && !p.NewFN;
    cbReasonCode->setVisible(reasonVisible);
    lblReasonCode->setVisible(reasonVisible);
    if (reRegistration)
        ReadReRegistrationData();
    UpdateControls();
}

void TfmWorkMode::ReadReRegistrationData()
{
    const TRegParams &p = Controller().RegParams;
    const bool model19 = IsModel19();
    // The automat number is read from the device only with the OFD link on and only when IsModel19
    // is false.
    if (p.OFDEnabled && !model19)
        edtAutomatNumber->setText(ReadTableStr(24, 1, 1));
    if (!model19)
        ShowWorkModeEx(chkWorkModeEx, ReadTableIntOrZero(RegistrationExTable(CapCashCore()), 1, 21), p.FFD);
    TTarvo &driver = Driver();
    // The device's work mode and tax type are used only when this call returns 0, and only for
    // masks the record has not set.
    if (driver.FNGetFiscalizationResult() == 0) {
        if (p.WorkMode == NotChosen)
            ShowMask(chkWorkMode, driver.WorkMode());
        if (p.TaxSystem == NotChosen)
            ShowMask(chkTax, driver.TaxType());
    }
}

void TfmWorkMode::btnSelectReasonCodesClick()
{
    TfmReasonCodes &dialog = fmReasonCodes();
    quint32 codes = 0;
    ReasonCodesOf(edtReasonCodes->text(), &codes); // a mask that is no number opens empty
    dialog.SetCode(codes);
    // The field changes only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted)
        edtReasonCodes->setText(QString::number(dialog.GetCode()));
}

bool TfmWorkMode::ConfirmOSUModes()
{
    TTarvo &driver = Driver();
    const int code = driver.FNGetOSUSupportStatus();
    const QString modes = QStringLiteral(" ККТ в обществ. питании,\r\n Опт. торговля с организациями и ИП,\r\n ККТ с "
                                         "торговым автоматом.\r\nПродолжить в любом случае?");
    QString question;
    // Example: a code of 55 or 51 asks about the firmware; any other code with an FN status of 255
    // asks about the FN; otherwise no question is asked and the result is true.
    if (code == UnknownCommand || code == UnsupportedCommand)
        question = QStringLiteral("Текущая прошивка ККТ \r\nне поддерживает следующие параметры: \r\n") + modes;
    else if (driver.FNOSUSupportStatus() == OSUNotSupported)
        question = QStringLiteral("ФН не поддерживает ОСУ.\r\nСледующие параметры не поддерживаются:\r\n") + modes;
    return question.isEmpty() || AskOkCancel(this, QStringLiteral("Внимание"), question, true);
}

void TfmWorkMode::Next()
{
    TDisconnectGuard disconnect;
    TRegParams &p = Controller().RegParams;
    // All the checks come before the time zone write, so a rejected page writes nothing to the
    // device.
    if (MaskOf(chkTax) == 0)
        throw EDriverError(QStringLiteral("Внимание!\r\nВыберите систему налогообложения"));
    quint32 reasons = 0;
    if (!ReasonCodesOf(edtReasonCodes->text(), &reasons))
        throw EDriverError(QStringLiteral("Введены некорректные коды причин изменения сведений о ККТ!"));
    // For FFD 1.2 a re-registration needs at least one extended reason; a first registration may
    // leave the value at 0.
    if (p.FFD == FFD12 && reasons == 0 && !p.FirstTime)
        throw EDriverError(
            QStringLiteral("Внимание!\r\nНе выбрана ни один из расширенных кодов\r\nпричин изменения "
                           "сведений о ККТ.\r\nЕсли причины нет в списке, укажите \"32. Иные причины\""));
    // The OSU question comes only when one of the three OSU modes is ticked.
    if ((chkWorkModeEx[7]->isChecked() || chkWorkMode[6]->isChecked() || chkWorkMode[7]->isChecked()) &&
        !ConfirmOSUModes())
        StayOnPage();
    // The last, empty entry names no zone: nothing is written for it (zone
    // 12 does not exist).
    const int zone = cbTimeZone->currentIndex();
    if (zone >= 0 && zone < TimeZoneCount)
        WriteTableValue(17, 1, 66, zone + 1);
    p.WorkMode = MaskOf(chkWorkMode);
    p.WorkModeEx = MaskOf(chkWorkModeEx);
    p.TaxSystem = MaskOf(chkTax);
    p.AutomatNumber = edtAutomatNumber->text();
    // The combo's codes start at 2, so index 0 stores 2 and index 2 stores 4.
    p.ReasonCode = cbReasonCode->currentIndex() + 2;
    // Stored whatever the FFD is; for other FFD values the boxes are disabled but keep what
    // FormShow showed.
    p.Agent = MaskOf(chkAgent);
    p.ReasonCodesEx = reasons;
    Controller().SetNextPage<TfmFiscalizationBefore>();
}

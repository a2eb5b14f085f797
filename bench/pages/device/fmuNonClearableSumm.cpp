/*
 * Reads the non-clearable sums that FNGetNonClearableSumm and FNGetNonClearableSummEx return, and
 * writes them to the memo. A combo offers types 1–5: four receipt types, then correction. The
 * short request prints four sums, one per receipt type. The extended request sets the type and
 * prints Summ1–Summ16 with their total; for correction it prints four labelled sums instead. The
 * all-types request runs types 1–4 in turn. Summ maps an index to its driver accessor, and the
 * lines are joined with CRLF into the memo.
 */
#include "fmuNonClearableSumm.h"

#include "CommandButtons.h"
#include "common/Gettext.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// Type 5 is the combo's last entry.
constexpr int CorrectionType = 5;
// The receipt types 1 to 4, as the type list and the short request's lines
// name them.
const char *const CheckTypeTexts[] = {"Приход", "Возврат прихода", "Расход", "Возврат расхода"};
constexpr int SumCount = 16;
constexpr int RuleLength = 25;

QString Rule() { return QString(RuleLength, QLatin1Char('-')); }

// "%s: %.2f".
// An amount with the locale's decimal separator, as every other amount.
QString SumLine(const QString &Label, const TCurrency &Value)
{
    // The locale's decimal character is passed to toString. decimalPoint() returns a string, so
    // its first character is used.
    return Label + QStringLiteral(": ") + Value.toString(2, QLocale().decimalPoint().at(0));
}

TCurrency Summ(TDriver &Driver, int Index)
{
    switch (Index) {
    case 1:
        return Driver.Summ1();
    case 2:
        return Driver.Summ2();
    case 3:
        return Driver.Summ3();
    case 4:
        return Driver.Summ4();
    case 5:
        return Driver.Summ5();
    case 6:
        return Driver.Summ6();
    case 7:
        return Driver.Summ7();
    case 8:
        return Driver.Summ8();
    case 9:
        return Driver.Summ9();
    case 10:
        return Driver.Summ10();
    case 11:
        return Driver.Summ11();
    case 12:
        return Driver.Summ12();
    case 13:
        return Driver.Summ13();
    case 14:
        return Driver.Summ14();
    case 15:
        return Driver.Summ15();
    default:
        // The default case covers 16 and any index outside 1–15.
        return Driver.Summ16();
    }
}

// The receipt type in the genitive, for the header of the extended request.
QString TypeGenitive(int CheckType)
{
    switch (CheckType) {
    case 1:
        return _("прихода");
    case 2:
        return _("возврата прихода");
    case 3:
        return _("расхода");
    case 4:
        return _("возврата расхода");
    default:
        // The default case covers type 5 and any other value.
        return _("коррекции");
    }
}

} // namespace

TfmNonClearableSumm::TfmNonClearableSumm(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmNonClearableSumm"));
    setWindowTitle(QStringLiteral("Необнуляемые суммы"));

    auto *grid = new QGridLayout;
    cbCheckType = NewControl<QComboBox>(this, "cbCheckType");
    // The four receipt types come first and correction is added fifth, so currentIndex() + 1 is
    // the type number.
    for (const char *text : CheckTypeTexts)
        cbCheckType->addItem(QString::fromUtf8(text));
    cbCheckType->addItem(QStringLiteral("Коррекция"));
    AddRow(grid, 0, "lblCheckType", QStringLiteral("Тип:"), cbCheckType);
    grid->setColumnStretch(2, 1);
    static const TCommandButton<TfmNonClearableSumm> buttons[] = {
        {"btnRead", "Запрос необнуляемых сумм", "FNGetNonClearableSumm", &TfmNonClearableSumm::btnReadClick},
        {"btnReadEx", "Запрос необнуляемых сумм (расш.)", "FNGetNonClearableSummEx",
         &TfmNonClearableSumm::btnReadExClick},
        {"btnReadAllEx", "Запрос всех необн. сумм (расш.)", "FNGetNonClearableSummEx",
         &TfmNonClearableSumm::btnReadAllExClick},
    };
    QVBoxLayout *left = AddButtonColumn(this, buttons);
    left->addLayout(grid);
    left->addWidget(CreateMemo(), 1);
}

QStringList TfmNonClearableSumm::ExtendedLines(TDriver &Driver, int CheckType)
{
    Driver.setCheckType(CheckType);
    Check(Driver.FNGetNonClearableSummEx());
    // For type 2, the header reads "Необн. суммы возврата прихода:".
    QStringList lines{QStringLiteral("%1 %2:").arg(_("Необн. суммы"), TypeGenitive(CheckType))};
    if (CheckType == CorrectionType) {
        // Fixed labels, padded so the amounts line up.
        const char *const labels[] = {"Коррекция прихода         ", "Коррекция возврата прихода",
                                      "Коррекция расхода         ", "Коррекция возврата расхода"};
        // Correction shows only Summ1–Summ4, with no total.
        for (int k = 0; k < 4; ++k)
            lines << SumLine(QString::fromUtf8(labels[k]), Summ(Driver, k + 1));
        return lines;
    }
    TCurrency total;
    for (int k = 1; k <= SumCount; ++k) {
        const TCurrency value = Summ(Driver, k);
        total += value;
        // "Summ1" is padded to six characters, so Summ1–Summ9 line up with Summ10–Summ16.
        lines << SumLine(QStringLiteral("Summ%1").arg(k).leftJustified(6, QLatin1Char(' ')), value);
    }
    // The total adds all 16 sums.
    lines << Rule() << SumLine(QStringLiteral("Total "), total);
    return lines;
}

void TfmNonClearableSumm::btnReadClick()
{
    RunReport([this] {
        TDriver &driver = Driver();
        Check(driver.FNGetNonClearableSumm());
        QStringList lines;
        for (int k = 0; k < 4; ++k)
            lines << SumLine(_(CheckTypeTexts[k]), Summ(driver, k + 1));
        SetMemoText(lines.join(QStringLiteral("\r\n")));
    });
}

void TfmNonClearableSumm::btnReadExClick()
{
    RunReport(
        [this] { SetMemoText(ExtendedLines(Driver(), cbCheckType->currentIndex() + 1).join(QStringLiteral("\r\n"))); });
}

void TfmNonClearableSumm::btnReadAllExClick()
{
    RunReport([this] {
        QStringList lines;
        for (int type = 1; type <= 4; ++type)
            lines << ExtendedLines(Driver(), type) << Rule();
        SetMemoText(lines.join(QStringLiteral("\r\n")));
    });
}

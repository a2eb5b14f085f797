/*
 * Shows the result of a registration. FormShow reads the result into the controller's RegParams,
 * lays it out with a TSlip at the printer's line width and shows it in the memo. Printing and
 * saving both work from the memo's text, so they give exactly what is shown. Both are switched off
 * while the memo is empty. The Z7 save button appears only in Z7 mode and reports that the work is
 * unavailable.
 */
#include "fmuFiscalizationInfo.h"

#include "DisconnectGuard.h"
#include "RegistrationControls.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "common/FormControls.h"
#include "common/Gettext.h"
#include "driver/TarvoError.h"
#include "fmuFinalMessage.h"
#include "untController.h"
#include "untRegistration.h"
#include "untWizardDriver.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// A line is printed in at most 5 attempts, 50 ms apart while the device is busy.
constexpr int PrintRepeats = 4;
constexpr int PrintPauseMs = 50;
constexpr int FeedLines = 8;
// Columns used when the font metrics give no usable width.
constexpr int DefaultLineWidth = 40;
constexpr int CutterParam = 35;

} // namespace

TfmFiscalizationInfo::TfmFiscalizationInfo(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFiscalizationInfo"));
    setWindowTitle(QStringLiteral("Печать чека о фискализации"));

    lbl1 = NewLabel(this, "lbl1", QString());
    lbl1->setWordWrap(true);
    lbl2 = NewLabel(this, "lbl2", QStringLiteral("Необходимо зарегистрировать ККТ в личном кабинете ОФД"));
    QFont bold = lbl2->font();
    bold.setBold(true);
    lbl2->setFont(bold);
    lbl3 = NewLabel(this, "lbl3", QStringLiteral("Для продолжения нажмите \"Далее\""));
    Memo = NewReportMemo(this);
    Memo->setMinimumSize(480, 260);
    btnPrintReceipt = NewButton(this, "btnPrintReceipt", QStringLiteral("Распечатать чек для регистрации в ЛК ОФД"));
    btnSave = NewButton(this, "btnSave", QStringLiteral("Сохранить..."));
    btnSaveZ7 = NewButton(this, "btnSaveZ7", QStringLiteral("Сохранить в формате Z7..."));
    btnSaveZ7->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnPrintReceipt);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnSaveZ7);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addWidget(lbl1);
    layout->addWidget(Memo, 1);
    layout->addLayout(buttons);
    layout->addWidget(lbl2);
    layout->addWidget(lbl3);

    connect(btnPrintReceipt, &QPushButton::clicked, this, [this] { Guarded([this] { PrintReport(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveClick(); }); });
    connect(btnSaveZ7, &QPushButton::clicked, this, [] { Guarded([] { WorkNotAvailable(); }); });
}

// Worked through: a print width of 576 with a character width of 12 gives 48 columns. A character
// width of 0 returns 40 before the division, and a quotient of 0 also falls back to 40. Font type
// 1 is chosen before the metrics are read.
int TfmFiscalizationInfo::LineWidth()
{
    TTarvo &driver = Driver();
    driver.setFontType(1);
    Check(driver.GetFontMetrics());
    if (driver.CharWidth() == 0)
        return DefaultLineWidth;
    const int width = driver.PrintWidth() / driver.CharWidth();
    return width > 0 ? width : DefaultLineWidth;
}

void TfmFiscalizationInfo::FormShow()
{
    // The registration is done: Back would lead to the preview, whose Next
    // registers again.
    Controller().EnablePrev(false);
    TRegParams &p = Controller().RegParams;
    btnSaveZ7->setVisible(Controller().Z7Mode);
    lbl1->setText(p.FirstTime ? QStringLiteral("Произведена фискализация ККТ со следующими параметрами:")
                              : QStringLiteral("Произведена перерегистрация ККТ со следующими параметрами:"));
    // The report of an earlier run goes before the device is asked: when the
    // refresh fails, printing and saving have nothing to act on rather than
    // another registration's data.
    ShowReport(QStringList());
    TDisconnectGuard disconnect;
    ReadRegistrationResult(p);
    FSlip.Clear();
    // The width is set after Clear, and the lines are right-aligned, unlike the preview, so the
    // memo holds the lines as they will be printed.
    FSlip.Width = LineWidth();
    FSlip.RightAligned = true;
    FSlip.AddRegistrationReport(p, true);
    ShowReport(FSlip.Lines);
}

void TfmFiscalizationInfo::ShowReport(const QStringList &Lines)
{
    Memo->setPlainText(Lines.join(QLatin1Char('\n')));
    btnPrintReceipt->setEnabled(!Lines.isEmpty());
    btnSave->setEnabled(!Lines.isEmpty());
}

void TfmFiscalizationInfo::PrintReport()
{
    TDisconnectGuard disconnect;
    TTarvo &driver = Driver();
    // Splitting on '\n' undoes the join in ShowReport, giving one printed line per report line.
    const QStringList lines = Memo->toPlainText().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        driver.setStringForPrinting(line);
        RepeatWhileBusy([&driver] { return driver.PrintString(); }, PrintRepeats, PrintPauseMs);
    }
    // Eight lines are fed and printing is awaited before the cutter is considered.
    driver.setStringQuantity(FeedLines);
    Check(driver.FeedDocument());
    Check(driver.WaitForPrinting());
    driver.setCutType(true);
    // CutCheck is called only when the model parameter numbered CutterParam reads true.
    driver.setModelParamNumber(CutterParam);
    Check(driver.ReadModelParamValue());
    if (driver.ModelParamValue().toBool())
        driver.CutCheck();
}

void TfmFiscalizationInfo::SaveReport(const QString &FileName) const
{
    // A text for people: UTF-8, as every text file on this platform.
    const QByteArray data = (Memo->toPlainText() + QLatin1Char('\n')).toUtf8();
    QString error;
    // On failure, SaveFileData fills error, and the message shows the path with the platform's
    // separators.
    if (!SaveFileData(FileName, data, &error, QIODevice::Text))
        throw EDriverError(_("Не удалось сохранить файл %1: %2").arg(QDir::toNativeSeparators(FileName), error));
}

void TfmFiscalizationInfo::btnSaveClick()
{
    QString fileName;
    // Nothing is written unless the user picks a name.
    if (AskSaveFileName(this, fileName, {QStringLiteral("*.txt"), QStringLiteral("*.*")}, QStringLiteral("txt"),
                        QStringLiteral("Fiscalization.txt"), nullptr, "dlgSave"))
        SaveReport(fileName);
}

void TfmFiscalizationInfo::Next() { Controller().SetNextPage<TfmFinalMessage>(); }

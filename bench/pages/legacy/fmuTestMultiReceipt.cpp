/*
 * Builds the test-receipt page, which drives a TReceiptGenerator through many receipts and shifts
 * on a worker thread. Seven value lists each carry an apply-type list, the count fields each carry
 * a random check box, and UpdateEnabled greys whatever the current choices make irrelevant. Start
 * reads every field into TTestReceiptParams, creates the generator on the driver and hands its Run
 * to TPageWorker, which also calls ShowProgress at a fixed interval. Stop only asks the generator
 * to stop; ThreadEnded then shows the final counts, keeps a non-zero result, restores the buttons
 * and emits RunEnded.
 */
#include "fmuTestMultiReceipt.h"

#include "PageWorker.h"
#include "ReceiptGenerator.h"
#include "common/ErrorReport.h"
#include "common/Gettext.h"
#include "common/untUtil.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace {

// Passed to TPageWorker along with ShowProgress, which refreshes the counters during a run.
constexpr int ProgressIntervalMs = 100;
constexpr int MaxPositionName = 128;

// The order gives the apply-type index stored in the params; UpdateEnabled compares it with
// atRandom to grey the matching value list.
QStringList ApplyTypes()
{
    return {QStringLiteral("Точное значение"), QStringLiteral("Случайное значение"), QStringLiteral("Перебирать до")};
}

// NumberedItems(0, 15) gives "0" to "15", so the department list index equals the department
// number.
QStringList NumberedItems(int first, int last)
{
    QStringList items;
    for (int i = first; i <= last; ++i)
        items << QString::number(i);
    return items;
}

// Sixteen entries whose index plus one is the payment type number, e.g. index 13 is "14 - аванс".
QStringList PaymentTypes()
{
    QStringList items = {QStringLiteral("1 - наличные"), QStringLiteral("2 - безналичные")};
    for (int i = 3; i <= 13; ++i)
        items << _("%1 - иной тип оплаты").arg(i);
    items << QStringLiteral("14 - аванс") << QStringLiteral("15 - кредит") << QStringLiteral("16 - встречн. предост.");
    return items;
}

// Same order as ItemSigns(), so ReadParams can map a list index back to its Code.
QStringList ItemSignTexts()
{
    QStringList items;
    for (int i = 0; i < ItemSignCount(); ++i)
        items << QString::fromUtf8(ItemSigns()[i].Text);
    return items;
}

// The time since Start as a time of day in the locale's long format,
// without a time zone.
QString ElapsedText(const QDateTime &Start)
{
    // Every 't' is removed from the locale's long format to drop the time zone before the trimmed
    // format is used.
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    // The elapsed milliseconds wrap at 24 hours: 90061000 ms (25 h 1 min 1 s) is shown as 1 h 1
    // min 1 s.
    const QTime elapsed = QTime(0, 0).addMSecs(int(Start.msecsTo(QDateTime::currentDateTime()) % 86400000));
    return QLocale().toString(elapsed, format.trimmed());
}

} // namespace

TfmTestMultiReceipt::TfmTestMultiReceipt(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTestMultiReceipt"));
    setWindowTitle(QStringLiteral("Тестовые чеки"));

    auto *layout = new QHBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid, 1);
    CreateValueLists(grid);
    // The seven value lists fill rows 0 to 6, so the count fields start at row 7.
    CreateCountFields(grid, 7);
    grid->setColumnStretch(1, 1);
    // An empty stretching row below the last one keeps the rows packed at the top.
    grid->setRowStretch(grid->rowCount(), 1);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    QGroupBox *gbProgress = NewGroupBox(this, "gbProgress", QStringLiteral("Выполнено"));
    right->addWidget(gbProgress);
    auto *progress = new QGridLayout(gbProgress);
    edtDayCount = NewEdit(gbProgress, "edtDayCount", QString(), true);
    AddRow(progress, 0, "lblDayCountDone", QStringLiteral("Количество смен:"), edtDayCount);
    edtRecCount = NewEdit(gbProgress, "edtRecCount", QString(), true);
    AddRow(progress, 1, "lblRecCount", QStringLiteral("Количество чеков:"), edtRecCount);
    edtTimeLeft = NewEdit(gbProgress, "edtTimeLeft", QString(), true);
    AddRow(progress, 2, "lblTimeLeft", QStringLiteral("Прошло:"), edtTimeLeft);
    btnStart = NewButton(this, "btnStart", QStringLiteral("Начать"));
    btnStop = NewButton(this, "btnStop", QStringLiteral("Прервать"));
    // Stop stays disabled until a run starts.
    btnStop->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnStart);
    buttons->addWidget(btnStop);
    right->addLayout(buttons);
    right->addStretch(1);

    FWorker = new TPageWorker(this, ProgressIntervalMs, [this] { ShowProgress(); });
    connect(btnStart, &QPushButton::clicked, this, &TfmTestMultiReceipt::btnStartClick);
    connect(btnStop, &QPushButton::clicked, this, &TfmTestMultiReceipt::btnStopClick);
    // Every combo box and check box found under the page re-runs UpdateEnabled when it changes.
    for (QComboBox *list : findChildren<QComboBox *>())
        connect(list, &QComboBox::currentIndexChanged, this, &TfmTestMultiReceipt::UpdateEnabled);
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::toggled, this, &TfmTestMultiReceipt::UpdateEnabled);
    // Called once so the initial enabled state matches the default choices.
    UpdateEnabled();
}

// Asks a running generator to stop and stops the worker before the page goes away.
TfmTestMultiReceipt::~TfmTestMultiReceipt() { StopThread(); }

void TfmTestMultiReceipt::CreateValueLists(QGridLayout *grid)
{
    // List and ApplyType are references to the member pointers, so assigning through an entry sets
    // the page's own cbReceiptType, cbReceipTypeApplyType and the rest.
    struct TValueList
    {
        QComboBox *&List;
        const char *Name;
        const char *LabelName;
        QString Caption;
        QStringList Items;
        QComboBox *&ApplyType;
        const char *ApplyName;
    };
    const TValueList lists[] = {
        {cbReceiptType,
         "cbReceiptType",
         "lblReceiptType",
         QStringLiteral("Тип чека:"),
         {QStringLiteral("приход"), QStringLiteral("возврат прихода"), QStringLiteral("расход"),
          QStringLiteral("возврат расхода")},
         cbReceipTypeApplyType,
         "cbReceipTypeApplyType"},
        {cbDepartment, "cbDepartment", "lblDepartment", QStringLiteral("Отдел:"), NumberedItems(0, 15),
         cbDepartmentApplyType, "cbDepartmentApplyType"},
        {cbTax,
         "cbTax",
         "lblTax",
         QStringLiteral("Налог:"),
         {QStringLiteral("НДС 20%"), QStringLiteral("НДС 10%"), QStringLiteral("НДС 0%"), QStringLiteral("БЕЗ НДС"),
          QStringLiteral("НДС 20/120"), QStringLiteral("НДС 10/110")},
         cbTaxApplyType,
         "cbTaxApplyType"},
        {cbPaymentType, "cbPaymentType", "lblPaymentType", QStringLiteral("Тип оплаты:"), PaymentTypes(),
         cbPaymentApplyType, "cbPaymentApplyType"},
        {cbSNO,
         "cbSNO",
         "lblSNO",
         QStringLiteral("СНО:"),
         {QStringLiteral("ОСН"), QStringLiteral("УСН доход"), QStringLiteral("УСН доход - расход"),
          QStringLiteral("ЕНВД"), QStringLiteral("ЕСХН"), QStringLiteral("Патент")},
         cbSNOApplyType,
         "cbSNOApplyType"},
        {cbItemType,
         "cbItemType",
         "lblItemType",
         QStringLiteral("Способ расчета:"),
         {QStringLiteral("1. Предоплата 100%"), QStringLiteral("2. Предоплата"), QStringLiteral("3. Аванс"),
          QStringLiteral("4. Полный расчет"), QStringLiteral("5. Частичный расчет и кредит"),
          QStringLiteral("6. Передача в кредит"), QStringLiteral("7. Оплата кредита")},
         cbItemTypeApplyType,
         "cbItemTypeApplyType"},
        {cbItemSign, "cbItemSign", "lblItemSign", QStringLiteral("Предмет расчета:"), ItemSignTexts(),
         cbItemSignApplyType, "cbItemSignApplyType"},
    };
    int row = 0;
    // Each entry takes one grid row: label and value list through AddRow, and the apply-type list
    // in column 2.
    for (const TValueList &entry : lists) {
        entry.List = NewControl<QComboBox>(this, entry.Name);
        entry.List->addItems(entry.Items);
        entry.List->setMaxVisibleItems(16);
        AddRow(grid, row, entry.LabelName, entry.Caption, entry.List);
        entry.ApplyType = NewControl<QComboBox>(this, entry.ApplyName);
        entry.ApplyType->addItems(ApplyTypes());
        grid->addWidget(entry.ApplyType, row, 2);
        ++row;
    }
}

// Each field's check box goes in column 2 of the same row, and the row advances only after it.
// chkCloseDay has no label and sits in column 1.
void TfmTestMultiReceipt::CreateCountFields(QGridLayout *grid, int row)
{
    edtQuantity = NewEdit(this, "edtQuantity", QStringLiteral("1"));
    AddRow(grid, row, "lblQuantity", QStringLiteral("Количество:"), edtQuantity);
    chkRandomQuantity = NewCheckBox(this, "chkRandomQuantity", QStringLiteral("Случайное количество"));
    grid->addWidget(chkRandomQuantity, row++, 2);
    edtPrice = NewEdit(this, "edtPrice", QStringLiteral("100"));
    AddRow(grid, row, "lblPrice", QStringLiteral("Цена:"), edtPrice);
    chkRandomPrice = NewCheckBox(this, "chkRandomPrice", QStringLiteral("Случайная цена"));
    grid->addWidget(chkRandomPrice, row++, 2);
    seOperationCount = NewSpinBox(this, "seOperationCount", INT_MAX, 1);
    seOperationCount->setMinimum(1);
    AddRow(grid, row, "lblOperationCount", QStringLiteral("Операций в чеке:"), seOperationCount);
    chkRandomOperationCount =
        NewCheckBox(this, "chkRandomOperationCount", QStringLiteral("Случайное количество операций"));
    grid->addWidget(chkRandomOperationCount, row++, 2);
    seReceiptCount = NewSpinBox(this, "seReceiptCount", INT_MAX, 1);
    seReceiptCount->setMinimum(1);
    AddRow(grid, row, "lblReceiptCount", QStringLiteral("Количество чеков:"), seReceiptCount);
    chkRandomReceiptCount = NewCheckBox(this, "chkRandomReceiptCount", QStringLiteral("Случайное количество чеков"));
    grid->addWidget(chkRandomReceiptCount, row++, 2);
    edtPositionName = NewEdit(this, "edtPositionName", _("Товар"));
    edtPositionName->setMaxLength(MaxPositionName);
    AddRow(grid, row, "lblPositionName", QStringLiteral("Наименов. позиции:"), edtPositionName);
    chkPositionAddNumber = NewCheckBox(this, "chkPositionAddNumber", QStringLiteral("Добавить номер"));
    chkPositionAddNumber->setChecked(true);
    grid->addWidget(chkPositionAddNumber, row++, 2);
    chkCloseDay = NewCheckBox(this, "chkCloseDay", QStringLiteral("Закрывать смену"));
    grid->addWidget(chkCloseDay, row, 1);
    chkUnlimitedDayCount = NewCheckBox(this, "chkUnlimitedDayCount", QStringLiteral("Бесконечное количество смен"));
    grid->addWidget(chkUnlimitedDayCount, row++, 2);
    seDayCount = NewSpinBox(this, "seDayCount", INT_MAX, 1);
    seDayCount->setMinimum(1);
    AddRow(grid, row++, "lblDayCount", QStringLiteral("Количество смен:"), seDayCount);
    chkGetExchangeStatus =
        NewCheckBox(this, "chkGetExchangeStatus", QStringLiteral("Запрашивать док. и статус обмена"));
    grid->addWidget(chkGetExchangeStatus, row, 1, 1, 2);
}

// A value list is greyed when its apply type is the random choice, and a count field when its
// random box is checked. The day count needs shift closing on and unlimited shifts off, and the
// unlimited box itself needs shift closing on.
void TfmTestMultiReceipt::UpdateEnabled()
{
    const QList<QPair<QComboBox *, QComboBox *>> lists = {
        {cbReceiptType, cbReceipTypeApplyType},
        {cbDepartment, cbDepartmentApplyType},
        {cbTax, cbTaxApplyType},
        {cbPaymentType, cbPaymentApplyType},
        {cbSNO, cbSNOApplyType},
        {cbItemType, cbItemTypeApplyType},
        {cbItemSign, cbItemSignApplyType},
    };
    for (const auto &pair : lists)
        pair.first->setEnabled(pair.second->currentIndex() != atRandom);
    edtQuantity->setEnabled(!chkRandomQuantity->isChecked());
    edtPrice->setEnabled(!chkRandomPrice->isChecked());
    seOperationCount->setEnabled(!chkRandomOperationCount->isChecked());
    seReceiptCount->setEnabled(!chkRandomReceiptCount->isChecked());
    seDayCount->setEnabled(chkCloseDay->isChecked() && !chkUnlimitedDayCount->isChecked());
    chkUnlimitedDayCount->setEnabled(chkCloseDay->isChecked());
}

// Progress is shown only once a generator exists, that is after the first start.
void TfmTestMultiReceipt::UpdatePage()
{
    UpdateEnabled();
    if (FGenerator)
        ShowProgress();
}

TTestReceiptParams TfmTestMultiReceipt::ReadParams() const
{
    TTestReceiptParams params;
    // Lists whose first entry means 1 get currentIndex() + 1, while the department index is sent
    // as the number itself.
    params.ReceiptType = cbReceiptType->currentIndex() + 1;
    params.Department = cbDepartment->currentIndex();
    params.DepartmentApplyType = cbDepartmentApplyType->currentIndex();
    // ReadParams runs inside Guarded in btnStartClick, so a failure while reading the quantity or
    // price ends the start before anything is sent.
    params.Quantity = StrToFloat(edtQuantity->text());
    params.RandomQuantity = chkRandomQuantity->isChecked();
    params.Price = StrToCurr(edtPrice->text());
    params.RandomPrice = chkRandomPrice->isChecked();
    params.OperationCount = seOperationCount->value();
    params.RandomOperationCount = chkRandomOperationCount->isChecked();
    params.ReceiptCount = seReceiptCount->value();
    params.RandomReceiptCount = chkRandomReceiptCount->isChecked();
    params.CloseDay = chkCloseDay->isChecked();
    params.DayCount = seDayCount->value();
    params.UnlimitedDayCount = chkUnlimitedDayCount->isChecked();
    params.PaymentApplyType = cbPaymentApplyType->currentIndex();
    params.PaymentType = cbPaymentType->currentIndex() + 1;
    // SNO is a bit mask: index 2 gives 1 << 2 = 4, and qMax maps an index of -1 to bit 0.
    params.SNO = 1 << qMax(0, cbSNO->currentIndex());
    params.SNOApplyType = cbSNOApplyType->currentIndex();
    params.PositionName = edtPositionName->text();
    params.PositionAddNumber = chkPositionAddNumber->isChecked();
    params.Tax = cbTax->currentIndex() + 1;
    params.TaxApplyType = cbTaxApplyType->currentIndex();
    params.ReceiptTypeApplyType = cbReceipTypeApplyType->currentIndex();
    params.ItemType = cbItemType->currentIndex() + 1;
    // qBound keeps the index inside ItemSigns() even with no selection, where -1 reads entry 0.
    params.ItemSign = ItemSigns()[qBound(0, cbItemSign->currentIndex(), ItemSignCount() - 1)].Code;
    params.ItemTypeApplyType = cbItemTypeApplyType->currentIndex();
    params.ItemSignApplyType = cbItemSignApplyType->currentIndex();
    params.GetExchangeStatus = chkGetExchangeStatus->isChecked();
    return params;
}

// Asks the generator to stop first, then stops the worker.
void TfmTestMultiReceipt::StopThread()
{
    if (FGenerator)
        FGenerator->Stop();
    FWorker->Stop();
}

void TfmTestMultiReceipt::btnStartClick()
{
    // A start while a run is active is ignored.
    if (FRunning)
        return;
    StopThread(); // the previous worker, already at its end
    TTestReceiptParams params;
    TDriver *driver = nullptr;
    // The inputs are read, and the driver made, before anything is sent.
    if (!Guarded([&] {
            params = ReadParams();
            driver = &Driver();
        }))
        return;

    // From here the page is in its running state: the buttons disabled through EnableButtons and
    // Stop enabled.
    FRunning = true;
    EnableButtons(false);
    btnStop->setEnabled(true);
    // The seed is the current time in milliseconds truncated to 32 bits. The previous generator,
    // already stopped by StopThread, is destroyed when the pointer is replaced.
    FGenerator = std::make_unique<TReceiptGenerator>(*driver, params, quint32(QDateTime::currentMSecsSinceEpoch()));
    TReceiptGenerator *generator = FGenerator.get();
    // Shows the new generator's counters before the worker's first interval.
    ShowProgress();
    // Refused while another page's run holds the driver: nothing was sent.
    if (!Guarded([this, generator] {
            // Run executes on the worker, and its end, normal or fatal, reaches ThreadEnded. A
            // refused start calls ThreadEnded with no error text, which restores the buttons and
            // emits RunEnded without a report.
            FWorker->Start([generator] { generator->Run(); },
                           [this](const QString &fatalError) { ThreadEnded(fatalError); });
        }))
        ThreadEnded(QString());
}

// Only requests the stop; the run ends, and the buttons come back, in ThreadEnded. Disabling Stop
// keeps repeated requests out.
void TfmTestMultiReceipt::btnStopClick()
{
    if (FGenerator)
        FGenerator->Stop();
    btnStop->setEnabled(false);
}

void TfmTestMultiReceipt::ThreadEnded(const QString &FatalError)
{
    // FRunning makes any call after the run has ended a no-op.
    if (!FRunning)
        return;
    ShowProgress();
    FRunning = false;
    // Only a non-zero result code is kept.
    if (FGenerator && FGenerator->Result().Code != 0)
        KeepResult(FGenerator->Result());
    EnableButtons(true);
    btnStop->setEnabled(false);
    // An empty FatalError, as from a refused start, shows no report.
    if (!FatalError.isEmpty())
        ShowErrorReport(FatalError);
    emit RunEnded();
}

void TfmTestMultiReceipt::ShowProgress()
{
    // Nothing to show before the first start.
    if (!FGenerator)
        return;
    edtTimeLeft->setText(ElapsedText(FGenerator->StartTime()));
    edtDayCount->setText(QString::number(FGenerator->DayCount()));
    edtRecCount->setText(QString::number(FGenerator->RecCount()));
}

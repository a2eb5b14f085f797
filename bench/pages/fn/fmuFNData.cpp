/*
 * A test-bench page that works with the fiscal documents kept in the FN through the shared driver.
 * It can read one document as text or as raw TLV, have the device print it again, save the memo to
 * a file, and send hex typed into the memo as TLV. Button commands run inside RunCommand or
 * Guarded. The document list is filled in stages. btnUpdateDocumentsClick gets the last number
 * from FNGetStatus and asks for a range. StartReading resets the shared fields and starts
 * TPageWorker. ReadDocuments fills FDocuments and FCurrent on the worker while ShowProgress polls
 * FCurrent. ReadingDone restores the page and ShowDocuments builds the rows. FReading decides
 * whether selecting a row reads it and whether the update button stops the run.
 */
#include "fmuFNData.h"

#include "CommandButtons.h"
#include "PageHelpers.h"
#include "PageWorker.h"
#include "common/BinUtils.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/Gettext.h"
#include "common/InterfaceLanguage.h"
#include "driver/untDriver.h"
#include "fmuSelectFNDocumentRange.h"
#include "untControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// How often the label shows the reading's progress.
constexpr int ProgressIntervalMs = 100;
// FNReadFiscalDocumentTLV: the document has no more tags.
constexpr int NoMoreData = 8;

// Column indices into the tree. The order must match the header labels set in the constructor and
// the samples array in SizeColumns.
enum TDocumentColumn { colNumber, colDate, colType, colSum, colFS };

// Builds one unparented row from a record; the caller hands it to the tree, which then owns it.
// The number is stored a second time as UserRole data, so DocumentSelected gets it back as a
// number without parsing the cell text.
QTreeWidgetItem *DocumentItem(const TDocumentRec &rec)
{
    auto *item = new QTreeWidgetItem;
    item->setText(colNumber, QString::number(rec.DocNumber));
    item->setData(colNumber, Qt::UserRole, rec.DocNumber);
    item->setText(colDate, InterfaceDateTimeSecsText(rec.DocDate));
    item->setText(colType, FNDocumentTypeText(rec.DocType, rec.CheckType, rec.SessionNumber));
    // Document types without a sum show "-". Others show two decimals with the first character of
    // the current locale's decimal point as the separator.
    item->setText(colSum, FNDocumentHasSum(rec.DocType) ? rec.DocSum.toString(2, QLocale().decimalPoint().at(0))
                                                        : QStringLiteral("-"));
    item->setText(colFS, rec.DocFS);
    return item;
}

// Each column as wide as its longest usual text, so a row shows whole.
void SizeColumns(QTreeWidget *List)
{
    // samples is indexed by column, so its four entries line up with colNumber to colSum.
    const QFontMetrics metrics = List->fontMetrics();
    const QString samples[] = {QStringLiteral("0000000"), QStringLiteral("00.00.0000 00:00:00"),
                               FNDocumentTypeText(31, 2, 0), QStringLiteral("000000.00")};
    // Adds two digits' width so the widest sample is not cut at the cell edge.
    const int padding = metrics.horizontalAdvance(QStringLiteral("00"));
    // Stops before colFS: that section gets no fixed width because the constructor stretches the
    // last section over what is left.
    for (int column = colNumber; column < colFS; ++column)
        List->header()->resizeSection(column, metrics.horizontalAdvance(samples[column]) + padding);
}

} // namespace

TfmFNData::TfmFNData(QWidget *parent) : TReportPage(parent)
{
    setObjectName(QStringLiteral("fmFNData"));
    setWindowTitle(QStringLiteral("Данные"));

    // The page splits into the document list (left) and the single-document commands with the memo
    // (right).
    auto *layout = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    layout->addLayout(left, 3); // the list takes what the commands leave
    // The tree is made before its label so the label can take it as its buddy.
    lvDocuments = NewControl<QTreeWidget>(this, "lvDocuments");
    lblDocuments = NewLabel(this, "lblDocuments", QStringLiteral("Документы ФН:"), lvDocuments);
    // Five columns, one per TDocumentColumn value.
    lvDocuments->setColumnCount(5);
    lvDocuments->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Дата"), QStringLiteral("Тип"),
                                  QStringLiteral("Сумма"), QStringLiteral("ФП")});
    lvDocuments->setRootIsDecorated(false);
    lvDocuments->setUniformRowHeights(true);
    // Single selection: DocumentSelected only ever reads the first selected item.
    lvDocuments->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDocuments->setAllColumnsShowFocus(true);
    lvDocuments->header()->setStretchLastSection(true);
    SizeColumns(lvDocuments);
    left->addWidget(lblDocuments);
    left->addWidget(lvDocuments, 1);
    btnUpdateDocuments = NewButton(this, "btnUpdateDocuments", QStringLiteral("Обновить список"));
    left->addWidget(btnUpdateDocuments, 0, Qt::AlignLeft);

    auto *right = new QVBoxLayout;
    // Stretch 2 against the list's 3 gives the right side two fifths of the spare width.
    layout->addLayout(right, 2);
    auto *inputs = new QGridLayout;
    right->addLayout(inputs);
    edtDocumentNumber = NewEdit(this, "edtDocumentNumber", QStringLiteral("0"));
    SetNumberKeyPress(edtDocumentNumber);
    AddRow(inputs, 0, "lblDocumentNumber", QStringLiteral("№Док."), edtDocumentNumber);
    chbShowTag = NewCheckBox(this, "chbShowTag", QStringLiteral("Показ. номера тегов"));
    // Checked by default, so documents read as text show their tag numbers unless the user turns
    // it off.
    chbShowTag->setChecked(true);
    inputs->addWidget(chbShowTag, 0, 2);
    inputs->setColumnStretch(1, 1);

    auto *grid = new QGridLayout;
    right->addLayout(grid);
    // The hint names the driver method a button exercises.
    static const TCommandButton<TfmFNData> buttons[] = {
        {"btnReadTLVDoc", "Прочитать фиск. документ", "FNGetDocumentAsString", &TfmFNData::btnReadTLVDocClick},
        {"btnReadLastDocument", "Прочитать последний документ", "FNGetStatus, FNGetDocumentAsString",
         &TfmFNData::btnReadLastDocumentClick},
        {"btnPrintText", "Прочитать и распечатать ФД", "FNPrintDocument", &TfmFNData::btnPrintTextClick},
        {"btnReadAndPrintLastDocument", "Распечатать последний документ", "FNGetStatus, FNPrintDocument",
         &TfmFNData::btnReadAndPrintLastDocumentClick},
        {"btnFNRequestFiscalDocumentTLV", "Запросить фиск. документ в TLV ", "FNRequestFiscalDocumentTLV",
         &TfmFNData::btnFNRequestFiscalDocumentTLVClick},
        {"btnReadFiscalDocumentTLV", "Прочитать весь фиск. док. в TLV", "FNReadFiscalDocumentTLV",
         &TfmFNData::btnReadFiscalDocumentTLVClick},
        {"btnFNSendTLV", "Передать данные TLV", "FNSendTLV", &TfmFNData::btnFNSendTLVClick},
        {"btnFNSendTLVOperation", "ПередатьTLV прив. к операции", "FNSendTLVOperation",
         &TfmFNData::btnFNSendTLVOperationClick},
        {"btnSave", "Сохранить в файл...", nullptr, &TfmFNData::btnSaveClick},
    };
    // Lays the command buttons two to a row in grid and connects each to its handler.
    AddCommandButtons(this, grid, buttons, 2);

    // The memo shows the results and takes the hex TLV to send.
    CreateMemo()->setReadOnly(false);
    // The memo is editable because SendTLV reads the hex to send from it.
    Memo->setMinimumHeight(120);
    right->addWidget(NewLabel(this, "lblMemo", QStringLiteral("Данные TLV (HEX):"), Memo));
    right->addWidget(Memo, 1);

    // The worker calls ShowProgress every ProgressIntervalMs while a reading runs.
    FWorker = new TPageWorker(this, ProgressIntervalMs, [this] { ShowProgress(); });
    // This button is wired by hand, not through the command table, because it also stops a running
    // read.
    connect(btnUpdateDocuments, &QPushButton::clicked, this, &TfmFNData::btnUpdateDocumentsClick);
    connect(lvDocuments, &QTreeWidget::itemSelectionChanged, this, &TfmFNData::DocumentSelected);
}

// The worker runs ReadDocuments, which uses this page's fields, so it must end before they are
// destroyed.
TfmFNData::~TfmFNData() { FWorker->Stop(); }

void TfmFNData::EnableButtons(bool value)
{
    TReportPage::EnableButtons(value);
    // StartReading sets FReading before it calls EnableButtons(false), so the update button stays
    // clickable as the stop button.
    if (FReading)
        btnUpdateDocuments->setEnabled(true);
}

void TfmFNData::ReadTLVDoc()
{
    Memo->clear();
    TDriver &driver = Driver();
    // Request type 0 selects a document by the number set below.
    driver.setRequestDocumentType(0);
    driver.setShowTagNumber(chbShowTag->isChecked());
    // A text that is not a number raises through StrToInt before the driver is asked.
    driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
    driver.FNGetDocumentAsString(); // not checked: a failure shows what the driver holds
    SetMemoText(driver.StringForPrinting());
}

void TfmFNData::btnReadTLVDocClick()
{
    RunCommand([this] { ReadTLVDoc(); });
}

void TfmFNData::btnReadLastDocumentClick()
{
    RunCommand([this] {
        TDriver &driver = Driver();
        Check(driver.FNGetStatus());
        // UnsignedInt keeps large driver numbers from showing as negative. Check above has already
        // raised on failure, so the edit only changes on success.
        edtDocumentNumber->setText(QString::number(UnsignedInt(driver.DocumentNumber())));
        ReadTLVDoc();
    });
}

void TfmFNData::PrintDocument(bool SetNumber)
{
    TDriver &driver = Driver();
    driver.setRequestDocumentType(0);
    driver.setShowTagNumber(chbShowTag->isChecked());
    if (SetNumber)
        driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
    // The memo is filled only when the driver returns 0; otherwise it stays cleared.
    if (driver.FNPrintDocument() == 0)
        SetMemoText(driver.StringForPrinting());
}

void TfmFNData::btnPrintTextClick()
{
    RunCommand([this] {
        Memo->clear();
        PrintDocument(true);
    });
}

void TfmFNData::btnReadAndPrintLastDocumentClick()
{
    RunCommand([this] {
        Memo->clear();
        Check(Driver().FNGetStatus());
        PrintDocument(false); // DocumentNumber: the last document, as FNGetStatus left it
    });
}

// Asks only for the document's type and length. The tags themselves are read by
// btnReadFiscalDocumentTLVClick.
void TfmFNData::btnFNRequestFiscalDocumentTLVClick()
{
    RunCommand([this] {
        Memo->clear();
        TDriver &driver = Driver();
        driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
        Check(driver.FNRequestFiscalDocumentTLV());
        // Each line is "label: value". For example, a length of 120 gives "Длина док-та: 120".
        const QString line = QStringLiteral("%1: %2");
        Memo->appendPlainText(line.arg(_("Тип документа")).arg(driver.DocumentType()));
        Memo->appendPlainText(line.arg(_("Длина док-та")).arg(driver.DataLength()));
    });
}

void TfmFNData::btnReadFiscalDocumentTLVClick()
{
    RunCommand([this] {
        Memo->clear();
        TDriver &driver = Driver();
        driver.setDocumentNumber(StrToInt(edtDocumentNumber->text()));
        // The tags read so far reach the memo however the reading ends.
        QString text;
        // The guard also runs when Check below raises, so a failed read still shows the tags read
        // before it.
        const auto show = qScopeGuard([&] { Memo->setPlainText(text); });
        for (;;) {
            // Each call yields the next tag of the document; the loop stops on NoMoreData or an
            // empty tag.
            const int code = driver.FNReadFiscalDocumentTLV();
            if (code == NoMoreData)
                break;
            // Any other nonzero code raises here and leaves the loop.
            Check(code);
            const QByteArray tlv = driver.TLVData().toLatin1();
            if (tlv.isEmpty())
                break;
            // Each tag becomes a hex group followed by a space, so the memo shows one group per
            // tag.
            text += BytesToHex(tlv) + QLatin1Char(' ');
        }
    });
}

void TfmFNData::SendTLV(int (TTarvo::*Send)())
{
    // Send is a TTarvo member, so driver.*Send requires TDriver to be TTarvo or derived from it.
    RunCommand([this, Send] {
        TDriver &driver = Driver();
        // Converts the memo's hex to bytes, then to one Latin-1 character per byte, which is the
        // form TLVData carries.
        driver.setTLVData(QString::fromLatin1(HexToBytes(Memo->toPlainText())));
        Check((driver.*Send)());
    });
}

void TfmFNData::btnFNSendTLVClick() { SendTLV(&TTarvo::FNSendTLV); }

void TfmFNData::btnFNSendTLVOperationClick() { SendTLV(&TTarvo::FNSendTLVOperation); }

void TfmFNData::btnSaveClick()
{
    Guarded([this] {
        QString fileName;
        // The proposed name is built from the edit. For example, "15" gives "Doc15.hex". Nothing
        // is saved if the dialog is cancelled.
        if (AskSaveFileName(this, fileName, {QStringLiteral("Hex files (*.hex)"), _("Все файлы (*.*)")},
                            QStringLiteral("hex"),
                            QStringLiteral("Doc") + edtDocumentNumber->text() + QStringLiteral(".hex")))
            SaveToFile(fileName);
    });
}

void TfmFNData::DocumentSelected()
{
    const QList<QTreeWidgetItem *> selected = lvDocuments->selectedItems();
    // Ignored during a reading, so rows added by ShowDocuments cannot start a driver command while
    // the worker holds the driver.
    if (selected.isEmpty() || FReading)
        return;
    edtDocumentNumber->setText(QString::number(selected.constFirst()->data(colNumber, Qt::UserRole).toUInt()));
    // Runs the same command as the read button, so the selected document shows as text.
    btnReadTLVDocClick();
}

// The document list: the range asked for after FNGetStatus, then read on the
// worker. Pressed while reading, the button only stops the reading.
void TfmFNData::btnUpdateDocumentsClick()
{
    if (FReading) {
        // A second press only asks the worker to stop. ReadDocuments checks the request once per
        // document, and the page is restored in ReadingDone.
        FWorker->RequestStop();
        return;
    }
    int last = 0;
    bool ok = false;
    // ok becomes true only if Check does not raise, so a failed status request opens no dialog.
    RunCommand([&] {
        Check(Driver().FNGetStatus());
        last = int(UnsignedInt(Driver().DocumentNumber()));
        ok = true;
    });
    // The dialog starts at document 1 up to the last one; it may change both values before
    // returning true.
    int first = 1;
    if (ok && QuerySelectFNDocumentRange(this, first, last))
        StartReading(first, last);
}

void TfmFNData::StartReading(int First, int Last)
{
    // Ignores a second start while a run is active.
    if (FReading)
        return;
    FWorker->Stop(); // the previous run, already at its end
    lvDocuments->clear();
    FDocuments.clear();
    FFirst = First;
    FLast = Last;
    // FCurrent at 0 keeps ShowProgress silent until the first document is read.
    FCurrent = 0;
    FReading = true;
    EnableButtons(false);
    btnUpdateDocuments->setText(_("Прервать"));
    // Before any progress arrives, the label shows only the total, for example "Чтение /100".
    lblDocuments->setText(_("Чтение ") + QStringLiteral("/") + QString::number(Last));
    // Refused while another page's run holds the driver: nothing was read.
    if (!Guarded([this] {
            // The second callback gets the text of a fatal error, or an empty string when the run
            // ended normally.
            FWorker->Start([this] { ReadDocuments(); }, [this](const QString &fatal) { ReadingDone(fatal); });
        }))
        ReadingDone(QString());
}

// The worker: no widgets here. A failed FNFindDocument ends the reading
// (the silent abort) with the entries read so far.
void TfmFNData::ReadDocuments()
{
    TDriver &driver = Driver();
    // n is 64-bit so that ++n cannot overflow when FLast is the largest int. The stop request is
    // checked before each document.
    for (qint64 n = FFirst; n <= FLast && !FWorker->StopRequested(); ++n) {
        driver.setDocumentNumber(int(n));
        // A failing find raises and ends the run here; FDocuments keeps the entries appended so
        // far.
        Check(driver.FNFindDocument());
        FDocuments.append(FNFoundDocument(driver, quint32(n)));
        // Atomic, so ShowProgress on the GUI thread can read it while the worker writes it.
        FCurrent = n;
    }
}

void TfmFNData::ShowProgress()
{
    // Loads the atomic once so the check and the text use the same value. For example, 42 of 100
    // gives "Чтение 42/100".
    const qint64 current = FCurrent;
    if (current > 0)
        lblDocuments->setText(_("Чтение ") + QString::number(current) + QStringLiteral("/") + QString::number(FLast));
}

void TfmFNData::ReadingDone(const QString &Fatal)
{
    // FReading is cleared first so EnableButtons(true) enables everything and the selection made
    // below is not ignored by DocumentSelected.
    FReading = false;
    lblDocuments->setText(_("Документы ФН:"));
    btnUpdateDocuments->setText(_("Обновить список"));
    ShowDocuments();
    EnableButtons(true);
    if (!Fatal.isEmpty())
        ShowErrorReport(Fatal);
    if (lvDocuments->topLevelItemCount() > 0)
        lvDocuments->setCurrentItem(lvDocuments->topLevelItem(0)); // reads it as text
}

// The whole list at once: one layout pass however many documents there are.
void TfmFNData::ShowDocuments()
{
    QList<QTreeWidgetItem *> items;
    // Reserves once for the whole list.
    items.reserve(FDocuments.size());
    for (const TDocumentRec &rec : FDocuments)
        items.append(DocumentItem(rec));
    lvDocuments->setUpdatesEnabled(false);
    // The tree takes ownership of the items made by DocumentItem. Updates stay off while they are
    // added.
    lvDocuments->addTopLevelItems(items);
    lvDocuments->setUpdatesEnabled(true);
}

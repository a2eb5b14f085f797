#pragma once
// TfmFNData ("Данные"): the fiscal documents stored in the FN. Lists the
// documents of a chosen number range (read on a worker thread, stopped by
// the same button), shows one as text or as its TLV data, has the device
// print it again, saves the TLV text to a file and sends TLV typed as hex
// into the current document.

#include "ReportPage.h"
#include "TarvoCurrency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class TNotifyThread;
class TTarvo;

// One fiscal document of the list.
struct TDocumentRec
{
    quint32 DocNumber = 0;
    QDateTime DocDate;
    int DocType = 0;
    int CheckType = 0; // the operation of a receipt: 1 income ... 4 return of expense
    TCurrency DocSum;  // receipts only (types 3, 4, 31, 41)
    int SessionNumber = 0;
    QString DocFS;
    bool HasOFDTicket = false;
};

// The short type text of the list ("чек прихода", "откр. смены №12", ...).
QString FNDocumentTypeText(int DocType, int CheckType, int SessionNumber);
// Whether the document type is a receipt (3, 4, 31, 41), the types with a sum
// and an operation.
bool FNDocumentHasSum(int DocType);

class TfmFNData : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmFNData(QWidget *parent = nullptr);
    // Stops the reading and waits for the worker.
    ~TfmFNData() override;

    // While the list is read, its button stays on to stop the reading.
    void EnableButtons(bool value) override;

    // Reads the documents First to Last into the list on the worker (the
    // range the dialog gave); a range whose last is below its first reads
    // nothing.
    void StartReading(int First, int Last);
    bool Reading() const { return FReading; }
    const QList<TDocumentRec> &Documents() const { return FDocuments; }

private:
    void btnReadTLVDocClick();
    void btnReadLastDocumentClick();
    void btnPrintTextClick();
    void btnReadAndPrintLastDocumentClick();
    void btnFNRequestFiscalDocumentTLVClick();
    void btnReadFiscalDocumentTLVClick();
    void btnFNSendTLVClick();
    void btnFNSendTLVOperationClick();
    void btnSaveClick();
    void btnUpdateDocumentsClick();

    // Reading as text, inside a command.
    void ReadTLVDoc();
    // Has the device print a document again (the one in the edit, or with
    // SetNumber false the driver's DocumentNumber as it is); the memo shows
    // its text.
    void PrintDocument(bool SetNumber);
    void SendTLV(int (TTarvo::*Send)());
    void DocumentSelected();

    void ReadDocuments(int Run);
    void ReadingDone(int Run);
    void ShowProgress();
    void ShowDocuments();
    void StopThread();

    QLabel *lblDocuments;
    QTreeWidget *lvDocuments;
    QLineEdit *edtDocumentNumber;
    QCheckBox *chbShowTag;
    QPushButton *btnUpdateDocuments;
    QTimer *FTimer;

    // Written by the worker while it runs, read by the page once it ended.
    QList<TDocumentRec> FDocuments;
    int FFirst = 0;
    int FLast = 0;
    std::atomic<qint64> FCurrent{0};
    std::atomic<bool> FStopFlag{false};
    bool FReading = false;
    int FRun = 0;
    std::unique_ptr<TNotifyThread> FThread;
};

#pragma once
// TfmFNData ("Данные"): the fiscal documents stored in the FN. Lists the
// documents of a chosen number range (read on a worker thread, stopped by
// the same button), shows one as text or as its TLV data, has the device
// print it again, saves the TLV text to a file and sends TLV typed as hex
// into the current document.

#include "FNDocumentRec.h"
#include "ReportPage.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <atomic>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TPageWorker;
class TTarvo;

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

    void ReadDocuments();
    void ReadingDone(const QString &Fatal);
    void ShowProgress();
    void ShowDocuments();

    QLabel *lblDocuments;
    QTreeWidget *lvDocuments;
    QLineEdit *edtDocumentNumber;
    QCheckBox *chbShowTag;
    QPushButton *btnUpdateDocuments;
    TPageWorker *FWorker;

    // Written by the worker while it runs, read by the page once it ended.
    QList<TDocumentRec> FDocuments;
    int FFirst = 0;
    int FLast = 0;
    std::atomic<qint64> FCurrent{0};
    bool FReading = false;
};

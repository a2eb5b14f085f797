#pragma once
// The fiscal documents of the FN as the documents page lists them: one
// record per document found (FNFindDocument) and its short type text.

#include "driver/TarvoCurrency.h"

#include <QDateTime>
#include <QString>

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
// The record of document Number from the driver's answer to FNFindDocument.
TDocumentRec FNFoundDocument(TTarvo &Driver, quint32 Number);

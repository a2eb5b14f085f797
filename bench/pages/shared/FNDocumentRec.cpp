/*
 * Builds a list record from the driver's answer to FNFindDocument and the short type text of each
 * document. Type names come from a fixed table searched linearly and translated through _() when
 * looked up. Receipt types get an operation suffix and shift types get their session number.
 */
#include "FNDocumentRec.h"

#include "common/Gettext.h"
#include "driver/Tarvo.h"

namespace {

struct TTypeText
{
    int DocType;
    const char *Text;
};

// The short names of the document types; any other type is "неизв.".
const TTypeText DocumentTypeTexts[] = {
    {1, "регистрация ФН"},
    {2, "откр. смены"},
    {3, "чек"},
    {4, "БСО"},
    {5, "закр. смены"},
    {6, "закр. фн"},
    {7, "подтв. оператора"},
    {11, "изм. парам. регистрации"},
    {21, "отч. о тек. сост. расч."},
    {31, "чек корр."},
    {41, "БСО корр."},
};

// The operation a receipt's type text ends with, by OperationType 1-4.
const char *const OperationTexts[] = {" прихода", " возвр. прихода", " расхода", " возвр. расхода"};

// The table holds the untranslated texts; translation happens here on each lookup.
QString DocumentTypeName(int DocType)
{
    for (const TTypeText &entry : DocumentTypeTexts)
        if (entry.DocType == DocType)
            return _(entry.Text);
    return _("неизв.");
}

} // namespace

TDocumentRec FNFoundDocument(TTarvo &Driver, quint32 Number)
{
    TDocumentRec rec;
    rec.DocNumber = Number;
    rec.DocDate = QDateTime(Driver.Date(), Driver.Time());
    rec.DocType = Driver.DocumentType();
    rec.CheckType = Driver.OperationType();
    // Summ1 is read only for receipt types; the others keep the default TCurrency.
    if (FNDocumentHasSum(rec.DocType))
        rec.DocSum = Driver.Summ1();
    rec.SessionNumber = Driver.SessionNumber();
    rec.DocFS = Driver.FiscalSignAsString();
    rec.HasOFDTicket = Driver.OFDTicketReceived();
    return rec;
}

bool FNDocumentHasSum(int DocType) { return DocType == 3 || DocType == 4 || DocType == 31 || DocType == 41; }

QString FNDocumentTypeText(int DocType, int CheckType, int SessionNumber)
{
    QString text = DocumentTypeName(DocType);
    // Example: DocType 3 with CheckType 2 gives "чек" plus " возвр. прихода", that is "чек возвр.
    // прихода"; DocType 5 with session 12 gives "закр. смены №12"; a receipt with CheckType 0 or 5
    // gets no suffix.
    if (FNDocumentHasSum(DocType) && CheckType >= 1 && CheckType <= 4)
        text += _(OperationTexts[CheckType - 1]);
    else if (DocType == 2 || DocType == 5)
        text += QStringLiteral(" №") + QString::number(SessionNumber);
    return text;
}

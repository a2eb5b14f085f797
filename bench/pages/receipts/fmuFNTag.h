#pragma once
// TfmFNTag ("Теги ОФД"): any single tag of any type, typed in by the user,
// sent to the document or bound to the last item; the driver's description
// of a tag number.

#include "untPages.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTimeEdit;

class TfmFNTag : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNTag(QWidget *parent = nullptr);

private:
    int TagTypeCode() const;
    // Enables the value fields the chosen type uses.
    void UpdateValueFields();
    // Writes TagNumber, TagType and the values of the enabled fields; a value
    // outside its type's range raises EDriverError before any write.
    void WriteTagProperties();

    void btnFNSendTagClick();
    void btnSendTagOperationClick();
    void btnFNGetTagDescriptionClick();
    void btnSetCurrentClick();

    QLineEdit *edtTagNumber = nullptr;
    QComboBox *cbTagType = nullptr;
    QLineEdit *edtTagValueInt = nullptr;
    QLineEdit *edtTagValueStr = nullptr;
    QLineEdit *edtTagValueFVLN = nullptr;
    QLineEdit *edtTagValueBin = nullptr;
    QLineEdit *edtTagValueLength = nullptr;
    QDateEdit *dtpDate = nullptr;
    QTimeEdit *dtpTime = nullptr;
    QLineEdit *edtTagDescription = nullptr;
};

// The n first bytes, little-endian, of Value, one character per byte; empty
// for an n outside 1 to 8.
QString TagBinValue(qint64 Value, int Length);

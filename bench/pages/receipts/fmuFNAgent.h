#pragma once
// TfmFNAgent ("Агент"): the agent sign, the agent data, the supplier data and
// the supplier INN of the receipt, bound to the last item or to the whole
// document. The page is the source of FNAgentData() for the other pages.

#include "FNAgentData.h"
#include "untPages.h"

#include "BitBoxes.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfmFNAgent : public TPage
{
    Q_OBJECT

public:
    explicit TfmFNAgent(QWidget *parent = nullptr);
    ~TfmFNAgent() override;

    // Enabling keeps the supplier INN button off in document mode.
    void EnableButtons(bool value) override;

    // What the page's controls hold, as the item-bound tags carry it.
    TFNAgentData AgentData() const;

private:
    struct TField
    {
        int Tag;
        bool Phones; // several numbers separated by commas
        QCheckBox *Box;
        QLineEdit *Edit;
    };
    void AddField(QGridLayout *grid, QList<TField> &fields, int tag, const char *caption, int maxLength);
    static QList<TFNStrTag> FieldTags(const QList<TField> &fields);
    bool DocumentMode() const;
    void ModeChanged();

    void btnSendAgentSignClick();
    void btnSendAgentDataClick();
    void btnSendSupplierDataClick();
    void btnSendSupplierINNClick();

    QRadioButton *rbPosition = nullptr;
    QRadioButton *rbDocument = nullptr;
    TBitBoxes FAgentSign;
    QList<TField> FAgentFields;
    QList<TField> FSupplierFields;
    QCheckBox *chbSupplierINN = nullptr;
    QLineEdit *edtSupplierINN = nullptr;
    QPushButton *btnSendSupplierINN = nullptr;
};

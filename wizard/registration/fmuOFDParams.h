#pragma once
// TfmOFDParams ("Настройки ОФД"): the fiscal data operator's server, name,
// website and INN, the tax authority's website, the marking-code server
// (FFD 1.2) and the sender's e-mail. The fields start from the record or
// the device; a template fills them from a file, the first list entry
// brings back what the page started with.

#include "RegParams.h"
#include "untParamPage.h"

#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TOFDTemplate;

class TfmOFDParams : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmOFDParams(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

    // The fields as a template, and a template into the fields.
    TOFDTemplate FieldsTemplate() const;
    void ShowTemplate(const TOFDTemplate &Template);
    // Loads a template file into the fields (a damaged file raises, the
    // fields keep their values).
    void LoadTemplate(const QString &FileName);

private:
    void FillTemplateList();
    void ReadFromDevice();
    void ShowParams(const TRegParams &Params);
    void cbTemplateChange(int Index);
    void btnOpenFileClick();
    void btnSaveFileClick();
    // Copies the fields into the registration record.
    void SaveToKKT();

    QLineEdit *edtOFDServer;
    QLineEdit *edtOFDPort;
    QLineEdit *edtOFDName;
    QLineEdit *edtOFDUrl;
    QLineEdit *edtINNOFD;
    QLineEdit *edtTaxOfficeURL;
    QLineEdit *edtServerKM;
    QLineEdit *edtPortKM;
    QLineEdit *edtSenderEmail;
    QLabel *lblServerKM;
    QLabel *lblPortKM;
    QComboBox *cbTemplate;
    QPushButton *btnOpenFile;
    QPushButton *btnSaveFile;

    TRegParams FDefRegParams;
    QStringList FFileList;
};

#pragma once
// TfmSelectPortType ("Выберите тип подключения к ККТ"): the kind of link to
// the device (serial port or TCP) and the system administrator's password,
// which every later command uses.

#include "untParamPage.h"

class QLabel;
class QLineEdit;
class QListWidget;

class TfmSelectPortType : public TParamPage
{
    Q_OBJECT

public:
    explicit TfmSelectPortType(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

protected:
    // A double click on the page acts as Next.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QListWidget *listBox;
    QLabel *lblSysAdminPassword;
    QLineEdit *edtSysAdminPassword;
};

#pragma once
// TfmSelectWorkType ("Выберите тип работы"): the work of this run. Showing
// it starts a new run: the registration record is cleared, and the list
// offers the OFD link set-up only for a device with an OFD table.

#include "untParamPage.h"

class QLabel;
class QListWidget;

class TfmSelectWorkType : public TParamPage
{
    Q_OBJECT

public:
    // The list's entries.
    enum TWorkType {
        wtRegistration,
        wtReRegistration,
        wtReRegistrationNewFN,
        wtCalculationReport,
        wtCloseFN,
        wtOFDSettings
    };

    explicit TfmSelectWorkType(QWidget *parent = nullptr);

    void FormShow() override;
    void Next() override;

private:
    QLabel *lblDevice;
    QListWidget *listBox;
};

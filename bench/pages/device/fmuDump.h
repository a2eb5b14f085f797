#pragma once
// TfmDump ("Дамп"): a downloaded memory dump as a hex grid (offset, then 16
// bytes a row), saved to a file or compared with a reference file.

#include "BaseForm.h"

#include <QByteArray>
#include <QString>

class QAbstractItemModel;
class QTableView;

// The dumped device: its code and its description.
struct TDeviceRec
{
    int Code = 0;
    QString Description;
};

class TfmDump : public TBaseDialog
{
    Q_OBJECT

public:
    TfmDump(const QByteArray &Data, const TDeviceRec &Device, QWidget *parent = nullptr);

    // Shows the dump modally.
    static void ShowDump(QWidget *parent, const QByteArray &Data, const TDeviceRec &Device);

    QAbstractItemModel *Grid() const;
    const QByteArray &Data() const { return FData; }
    // Writes the dump's bytes to FileName, whole or not at all.
    void SaveToFile(const QString &FileName) const;
    // Whether the file's bytes are the dump's bytes.
    bool SameAsFile(const QString &FileName) const;

private:
    void btnSaveClick();
    void btnCompareClick();

    QByteArray FData;
    TDeviceRec FDevice;
    QTableView *sgDump;
};

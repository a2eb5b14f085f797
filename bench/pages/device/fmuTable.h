#pragma once
// TfmTable ("Таблицы"): the device's tables: a table's or a field's
// structure, one field read and written, all tables back to their defaults,
// the driver's table editor, and all tables saved to or loaded from a file
// by the driver. The table number goes to the driver as typed.

#include "ReportPage.h"

class QLineEdit;
class QSpinBox;
#include <QStringList>

class TDriver;

class TfmTable : public TReportPage
{
    Q_OBJECT

public:
    explicit TfmTable(QWidget *parent = nullptr);

    // The field block of the driver's field properties: name, type, size and,
    // for a number field, its range printed unsigned. Indent goes before the
    // name and size lines.
    static QStringList FieldBlock(TDriver &Driver, const QString &Indent = QString());
    // The value read or written: the text of a string field, the unsigned
    // decimal of a number field.
    static QString FieldValue(TDriver &Driver);

private:
    void btnGetTableStructClick();
    void btnGetFieldStructClick();
    void btnReadTableClick();
    void btnWriteTableClick();
    void btnInitTableClick();
    void btnShowTablesDlgClick();
    void btnExportTablesClick();
    void btnImportTablesClick();
    void btnFileNameClick();
    void SetCell(TDriver &Driver, bool WithRow);
    void ShowLines(const QStringList &Lines);

    QSpinBox *seTableNumber;
    QSpinBox *seRowNumber;
    QSpinBox *seFieldNumber;
    QLineEdit *edtValue;
    QLineEdit *edtFileName;
};

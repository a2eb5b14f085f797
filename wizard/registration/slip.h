#pragma once
// TSlip: the line builder of the registration report. It only composes
// text; the preview page shows it in two columns, the result page lays it
// out for the device's paper width, prints it and saves it.

#include <QStringList>

class QDateTime;
struct TRegParams;

class TSlip
{
public:
    explicit TSlip(int AWidth = 0) : Width(AWidth) {}

    QStringList Lines;
    int Width = 0;             // characters per line (must be positive to add wrapped text)
    int Width2 = 0;            // names are padded to this in the two-column layout
    bool RightAligned = false; // pairs: value flush right (true) or two columns

    void Clear() { Lines.clear(); }
    // Centred: padded in front to the middle, one line however long. Not
    // centred: cut into lines of Width characters; an empty text adds none.
    void AddStr(const QString &AStr, bool ACentered = false);
    // A name and a value in the layout RightAligned selects; flush right,
    // a pair longer than the line is cut into lines of Width.
    void AddPair(const QString &AStr1, const QString &AStr2);
    // Name padded to Width2, ": ", value, as one line.
    void AddPair2(const QString &AStr1, const QString &AStr2);
    // The extended reasons for a change of registration data set in Mask
    // (bits 0 to 21 and 31, ascending).
    void AddReasonCodesEx(quint32 Mask);
    // The whole report of a registration or re-registration; the document
    // heading (title, date, document number and fiscal sign) only when
    // WithHeading.
    void AddRegistrationReport(const TRegParams &Params, bool WithHeading);

    // The date and time as the report writes it: "dd.MM.yyyy hh:mm:ss".
    static QString DateTimeText(const QDateTime &DateTime);

private:
    // A line per set bit of Mask among the bits captions has, ascending.
    void AddBits(int Mask, const QStringList &Captions);
};

#pragma once
// TBarcodeMemo: the memo a marking code is typed or pasted into. The group
// separator (1Dh) cannot be seen or kept in a text, so the memo writes it as
// the six characters "<0x1D>": a separator typed (a scanner sends one)
// becomes "<0x1D>" at the caret, and a paste first rewrites every separator
// of the clipboard's text (the clipboard itself is changed).

#include <QPlainTextEdit>

class TBarcodeMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TBarcodeMemo(QWidget *parent = nullptr);

    // The code as the driver gets it: line breaks removed, and every
    // "<0x1D>" (any letter case) turned into the separator.
    QString CodeText() const;
    // Line breaks removed only (the text of the HEX mode).
    QString PlainCode() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
};

// "<0x1D>" for every group separator of Text.
QString GroupSeparatorsToMarks(const QString &Text);

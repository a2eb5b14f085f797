/*
 * Converts between text and code page 866 bytes through the shared code-page converter, reporting
 * whether encoding was complete.
 */
#include "EmuCp866.h"

#include "common/CodePages.h"

bool EmuToCp866(const QString &text, QByteArray *out)
{
    bool complete = false;
    *out = EncodeCodePage(text, TCodePage::Ibm866, &complete);
    return complete;
}

QString EmuFromCp866(const QByteArray &bytes) { return DecodeCodePage(bytes, TCodePage::Ibm866); }

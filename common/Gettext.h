#pragma once
// The one translation call for resource texts and literals that pass through
// translation: the Russian text is the message id; the catalogue of the text
// domain "KelvarTst" gives the English one when English is active.

#include <QString>

extern const char *const KelvarTextDomain;

// Translates a UTF-8 message id through the active gettext catalogue.
QString _(const char *msgid);
QString _(const QString &msgid);

/*
 * Looks up message ids in the KelvarTst gettext domain; a null or empty id gives an empty string.
 */
#include "Gettext.h"

#include <libintl.h>

const char *const KelvarTextDomain = "KelvarTst";

QString _(const char *msgid)
{
    if (!msgid || !*msgid)
        return QString();
    return QString::fromUtf8(dgettext(KelvarTextDomain, msgid));
}

QString _(const QString &msgid)
{
    const QByteArray id = msgid.toUtf8();
    return _(id.constData());
}

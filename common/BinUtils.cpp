#include "BinUtils.h"

QString BytesToHex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(bytes.size() * 3);
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            text += QLatin1Char(' ');
        const auto b = quint8(bytes[i]);
        text += QLatin1Char(digits[b >> 4]);
        text += QLatin1Char(digits[b & 0x0F]);
    }
    return text;
}

namespace {
bool convertPending(const QString &pending, QByteArray *out)
{
    bool ok = false;
    const uint value = pending.toUInt(&ok, 16);
    if (!ok || value > 0xFF)
        return false;
    out->append(char(value));
    return true;
}
} // namespace

QByteArray HexToBytes(const QString &text)
{
    QByteArray out;
    QString pending;
    for (const QChar ch : text) {
        pending += ch;
        pending = pending.trimmed();
        if (!pending.isEmpty() && (pending.size() == 2 || ch == QLatin1Char(' '))) {
            if (!convertPending(pending, &out))
                return out;
            pending.clear();
        }
    }
    if (!pending.isEmpty())
        convertPending(pending, &out);
    return out;
}

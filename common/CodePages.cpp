#include "CodePages.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

constexpr char kLost = '?';

bool IsAscii(uint c) { return c < 0x80; }

QStringEncoder Encoder(TCodePage Page) { return QStringEncoder(CodePageName(Page), QStringConverter::Flag::Stateless); }

QStringDecoder Decoder(TCodePage Page) { return QStringDecoder(CodePageName(Page), QStringConverter::Flag::Stateless); }

// The whole text at once; false when a character was lost (or did not give
// one byte), and the caller goes character by character instead.
bool EncodeWhole(const QString &Text, QStringEncoder &Encoder, QByteArray *Bytes)
{
    *Bytes = Encoder.encode(Text);
    if (Encoder.hasError() || Bytes->size() != Text.size())
        return false;
    for (qsizetype i = 0; i < Text.size(); ++i)
        if (IsAscii(Text.at(i).unicode()))
            (*Bytes)[i] = char(Text.at(i).unicode());
    return true;
}

// Character by character, each lost one a "?". Each character gets an
// encoder of its own: one that lost a character stays in error (resetting
// it does not clear that for every converter), which would lose every
// character after it.
QByteArray EncodeEach(const QString &Text, TCodePage Page, bool *Ok)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const uint code : Text.toUcs4()) {
        if (IsAscii(code)) {
            bytes += char(code);
            continue;
        }
        QStringEncoder encoder = Encoder(Page);
        QByteArray one;
        if (encoder.isValid()) {
            const char32_t c = code;
            one = encoder.encode(QString::fromUcs4(&c, 1));
        }
        const bool mapped = encoder.isValid() && !encoder.hasError() && one.size() == 1;
        bytes += mapped ? one.at(0) : kLost;
        *Ok = *Ok && mapped;
    }
    return bytes;
}

} // namespace

const char *CodePageName(TCodePage Page) { return Page == TCodePage::Windows1251 ? "windows-1251" : "IBM866"; }

bool CodePageAvailable(TCodePage Page) { return Encoder(Page).isValid() && Decoder(Page).isValid(); }

QByteArray EncodeCodePage(const QString &Text, TCodePage Page, bool *Ok)
{
    bool ok = true;
    QStringEncoder encoder = Encoder(Page);
    QByteArray bytes;
    if (!encoder.isValid() || !EncodeWhole(Text, encoder, &bytes))
        bytes = EncodeEach(Text, Page, &ok);
    if (Ok)
        *Ok = ok;
    return bytes;
}

QString DecodeCodePage(const QByteArray &Bytes, TCodePage Page)
{
    QStringDecoder decoder = Decoder(Page);
    QString text = decoder.isValid() ? decoder.decode(Bytes) : QString();
    if (text.size() != Bytes.size()) // no converter: ASCII only
        text = QString(Bytes.size(), QChar::ReplacementCharacter);
    for (qsizetype i = 0; i < Bytes.size(); ++i)
        if (IsAscii(uchar(Bytes.at(i))))
            text[i] = QChar(uchar(Bytes.at(i)));
    return text;
}

QString DecodeTextFile(const QByteArray &Bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(Bytes);
    return utf8.hasError() ? DecodeCodePage(Bytes, TCodePage::Windows1251) : text;
}

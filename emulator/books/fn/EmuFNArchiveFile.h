#pragma once
// The files FNSaveArchive writes (EmuFNArchiveExport): the FN's documents
// read in an archive session, in a format of the virtual cash register's
// own, of two kinds.
//
// Binary (FNArchiveType 0, ".crpt"): all numbers little-endian, texts ASCII
// padded with spaces.
//
//   offset size  header (80 bytes)
//   0      8     "KVFNARCH"
//   8      2     format version, 1
//   10     2     header size, 80 (records start there)
//   12     16    FN serial number
//   28     20    registration number of the device (RNM)
//   48     12    INN of the user
//   60     4     number of records
//   64     4     number of the first document in the file (0 when none)
//   68     4     number of the last document (0 when none)
//   72     4     flags: bit 0 only receipts with a product or marking code
//   76     4     CRC-32 (as zlib computes it) of the whole file, this field
//                read as 0
//   80     ...   the records, in document number order:
//
//   offset size  record (20 bytes and the TLV)
//   0      4     document number
//   4      2     document type (fiscal data format code)
//   6      2     flags: bit 0 acknowledged by the OFD
//   8      4     date and time made, seconds since 1970 of the local time
//                read as UTC (as the document's tag 1012)
//   12     4     fiscal sign
//   16     4     length of the TLV
//   20     ...   the document's TLV body
//
// Text (FNArchiveType 1, ".txt"): UTF-8, lines ending in CR LF, for people:
//   "Архив ФН <serial>", "РНМ ККТ: <rnm>", "ИНН: <inn>",
//   "Документов: <count>" (", с <first> по <last>" when there are any),
//   "Только чеки с кодами маркировки" when so, then for each document an
//   empty line, "Документ <number> от dd.MM.yyyy HH:mm:ss, ФП <sign>" (with
//   ", подтвержден ОФД" when it is) and its text with tag numbers, as
//   FNGetDocumentAsString gives it.

#include "EmuFNArchive.h"

#include <QByteArray>
#include <QString>
#include <QVector>

struct TEmuFNArchiveFile
{
    QString fnSerial;
    QString rnm;
    QString inn;
    bool markingOnly = false;
    // number, type, made, fiscalSign, confirmed and tlv of each; the first
    // and the last number of the header come from them.
    QVector<TEmuFNDocument> documents;
};

namespace EmuFNArchiveFormat {
constexpr int HeaderSize = 80;
constexpr int RecordHeaderSize = 20;
constexpr int Version = 1;
constexpr int CrcOffset = 76;
inline const char Magic[] = "KVFNARCH"; // 8 bytes, no terminator in the file
} // namespace EmuFNArchiveFormat

QByteArray EmuFNArchiveFileBytes(const TEmuFNArchiveFile &file);
QByteArray EmuFNArchiveFileText(const TEmuFNArchiveFile &file);

// Reads a binary archive file. False with the reason (in Russian, for the
// user) when the file is not one or is damaged: shorter than its header,
// another signature or version, a wrong checksum, records cut short or
// beyond the count, bytes after the last record, first and last numbers
// that are not the records'. Nothing is allocated beyond the data's size.
bool EmuFNArchiveFileRead(const QByteArray &data, TEmuFNArchiveFile *file, QString *why);

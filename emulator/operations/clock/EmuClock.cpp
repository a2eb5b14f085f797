/*
 * Implements the clock commands 21h-23h on the device clock. setDate checks the date with
 * CheckDate and stores it under PendingDate with the DateConfirmPending flag. confirmDate needs
 * that flag and the same date; it then moves the clock to that date, keeps the time of day and
 * clears both keys. setTime replaces the time of day at once. Each command builds its request
 * frame first, so the frame is there even when the command is refused.
 */
#include "EmuClock.h"

#include "EmuBytes.h"

#include "EmuFN.h"
#include "EmuFNArchive.h"
#include "EmuState.h"

namespace EmuClock {

namespace {

QString dateText(const QDate &date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

// The date of the newest fiscal document; invalid when there is none.
QDate lastDocumentDate(TEmuDevice &device)
{
    // A LastDocument of 0 or less, or a model without an FN, leaves no document date to respect.
    const int last = device.intValue(QLatin1String(EmuFNKey::LastDocument));
    if (last <= 0 || !EmuFNModelHasFN(device))
        return QDate();
    TEmuFNDocument doc;
    bool found = false;
    // A failed archive read is treated like no document, so it sets no lower bound on the date.
    if (!EmuFNArchiveFind(device, EmuFNSerial(device), last, &doc, &found) || !found)
        return QDate();
    return doc.made.date();
}

void frame(TEmuCall &call, int command, const QByteArray &data)
{
    call.sent = EmuRequestFrame(command, call.i(TarvoMember::Password), data);
}

int setDate(TEmuCall &call)
{
    const QDate date = call.v(TarvoMember::Date).toDate();
    frame(call, 0x22, EmuDateBytes(date));
    if (call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    QString reason;
    // CheckDate fills reason only when it refuses, and the reason becomes the call's detail.
    if (const int code = CheckDate(call.dev, date, &reason)) {
        call.setDetail(reason);
        return code;
    }
    call.dev.setValue(QLatin1String(PendingDate), date);
    call.dev.setValue(EmuKey::DateConfirmPending, true);
    return EmuCode::Ok;
}

int confirmDate(TEmuCall &call)
{
    const QDate date = call.v(TarvoMember::Date).toDate();
    frame(call, 0x23, EmuDateBytes(date));
    if (!call.dev.boolValue(EmuKey::DateConfirmPending))
        return EmuCode::WrongMode;
    const QDate pending = call.dev.value(QLatin1String(PendingDate)).toDate();
    if (date != pending) {
        call.setDetail(QStringLiteral("ожидается %1").arg(dateText(pending)));
        return EmuCode::DateMismatch;
    }
    const QDateTime now = EmuDeviceNow(call.dev);
    // Only the date changes: at 01.03.2025 14:35:10, confirming 05.03.2025 gives 05.03.2025
    // 14:35:10.
    EmuSetDeviceNow(call.dev, QDateTime(date, now.time()));
    call.dev.removeValue(QLatin1String(PendingDate));
    call.dev.removeValue(EmuKey::DateConfirmPending);
    return EmuCode::Ok;
}

int setTime(TEmuCall &call)
{
    const QTime time = call.v(TarvoMember::Time).toTime();
    // An invalid QTime yields -1 for each part, so its bytes reach the frame before the validity
    // check refuses the time.
    const char bytes[] = {char(time.hour()), char(time.minute()), char(time.second())};
    frame(call, 0x21, QByteArray(bytes, 3));
    if (call.dev.boolValue(EmuKey::ShiftOpen))
        return EmuCode::ShiftOpenWrongCommand;
    if (!time.isValid()) {
        call.setDetail(QStringLiteral("неверное время"));
        return EmuCode::NotSupportedInMode;
    }
    const QDateTime now = EmuDeviceNow(call.dev);
    EmuSetDeviceNow(call.dev, QDateTime(now.date(), QTime(time.hour(), time.minute(), time.second())));
    return EmuCode::Ok;
}

} // namespace

int CheckDate(TEmuDevice &device, const QDate &date, QString *reason)
{
    // The range is checked before the archive is read, so a date outside 2000-2099 never leads to
    // a document lookup.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099) {
        *reason = QStringLiteral("дата %1 вне диапазона 01.01.2000-31.12.2099").arg(dateText(date));
        return EmuCode::NotSupportedInMode;
    }
    const QDate last = lastDocumentDate(device);
    // A date on the same day as the last document passes; only an earlier day is refused.
    if (last.isValid() && date < last) {
        *reason = QStringLiteral("дата %1 раньше последнего документа ФН (%2)").arg(dateText(date), dateText(last));
        return EmuCode::NotSupportedInMode;
    }
    return EmuCode::Ok;
}

} // namespace EmuClock

void RegisterEmuClock(TEmuMethodTable &table)
{
    table.add(TarvoMember::SetTime, &EmuClock::setTime, EmuWrites, 0x21);
    table.add(TarvoMember::SetDate, &EmuClock::setDate, EmuWrites, 0x22);
    table.add(TarvoMember::ConfirmDate, &EmuClock::confirmDate, EmuWrites, 0x23);
}

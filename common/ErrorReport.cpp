/*
 * Turns an exception into a message box. ErrorMessageOf rethrows the exception to pick its text by
 * type, and ReportException shows that text under the title set by SetErrorReportTitle, or under
 * the translated default.
 */
#include "ErrorReport.h"

#include "Gettext.h"
#include "Questions.h"
#include "driver/TarvoError.h"

#include <QApplication>

namespace {
QString &title()
{
    // Empty until a program sets its own title; the empty string selects the default title.
    static QString t;
    return t;
}
} // namespace

void SetErrorReportTitle(const QString &t) { title() = t; }

void ShowErrorReport(const QString &message)
{
    ShowCritical(QApplication::activeWindow(), title().isEmpty() ? _("Ошибка") : title(), message);
}

bool ErrorMessageOf(std::exception_ptr error, QString *message)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return false;
    } catch (const EDriverError &e) {
        *message = e.message();
    } catch (const std::exception &e) {
        *message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        *message = _("Неизвестная ошибка");
    }
    return true;
}

void ReportException(std::exception_ptr error)
{
    QString message;
    if (ErrorMessageOf(error, &message))
        ShowErrorReport(message);
}

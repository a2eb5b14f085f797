#pragma once
// The application's general error report, for both programs: an error that a
// handler does not handle itself is shown here, in a message box, and the
// program goes on. The silent abort (EAbort) is never reported.
//
// Every slot that can raise runs inside Guarded (or inside a page's command
// bracket), so no exception reaches the Qt event loop.

#include <QString>

#include <exception>

// Shows the message box: an error notice of Questions.h (ShowCritical) over
// the active window, so tests answer it through the question hook.
void ShowErrorReport(const QString &message);

// The message box's title: "Ошибка" (translated) unless a program sets its
// own (the wizard uses its name).
void SetErrorReportTitle(const QString &title);

// The text to report for an exception; false for the silent abort.
bool ErrorMessageOf(std::exception_ptr error, QString *message);

// Reports the exception unless it is the silent abort.
void ReportException(std::exception_ptr error);

// Runs fn; any exception it raises goes to the general error report.
// Returns false when it raised.
template <class F> bool Guarded(F &&fn)
{
    try {
        fn();
        return true;
    } catch (...) {
        ReportException(std::current_exception());
        return false;
    }
}

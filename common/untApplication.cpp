/*
 * Every event delivery is wrapped, so an escaping exception goes to ReportException and the event
 * counts as unhandled.
 */
#include "untApplication.h"

#include "ErrorReport.h"

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportException(std::current_exception());
        return false;
    }
}

#pragma once
// TApplication: the application object of both programs. Its last line of
// defence sends any exception that escaped an event handler to the general
// error report instead of letting it unwind through the event loop (every
// handler is meant to catch its own through Guarded or the command bracket).

#include <QApplication>

class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

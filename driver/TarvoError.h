#pragma once
// An error with a message for the user (the application's general error
// report shows it in a message box).

#include <QString>
#include <exception>

class EDriverError : public std::exception
{
public:
    explicit EDriverError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: raised by Check for a failing result code. The command
// bracket swallows it; the result panel still shows the failing code.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

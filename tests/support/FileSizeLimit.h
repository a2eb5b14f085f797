#pragma once
// A full disk for the test process alone: while a TFileSizeLimit lives, no
// file of the process grows past the limit (RLIMIT_FSIZE), and a write
// beyond it fails with "File too large" instead of raising SIGXFSZ. So a
// save that does not check its writes shows, without a small file system to
// mount. The limit and the signal's handling are put back when it goes.

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

class TFileSizeLimit
{
public:
    explicit TFileSizeLimit(qint64 bytes)
    {
#ifdef Q_OS_UNIX
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        m_active = getrlimit(RLIMIT_FSIZE, &m_earlier) == 0;
        rlimit limit = m_earlier;
        limit.rlim_cur = rlim_t(bytes);
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
        Q_UNUSED(bytes);
#endif
    }
    ~TFileSizeLimit()
    {
#ifdef Q_OS_UNIX
        if (m_active)
            setrlimit(RLIMIT_FSIZE, &m_earlier);
        std::signal(SIGXFSZ, m_handler);
#endif
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

    // Whether the limit holds (a test without it proves nothing: QSKIP).
    bool IsActive() const { return m_active; }

private:
    bool m_active = false;
#ifdef Q_OS_UNIX
    rlimit m_earlier{};
    void (*m_handler)(int) = SIG_DFL;
#endif
};

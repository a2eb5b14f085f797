#pragma once
// The window that shows the virtual cash register's paper tape like a roll
// of paper: newest lines at the bottom, cuts as dashed lines. It reads the
// device's memory file through a connection of its own and polls it on a
// timer, so it also shows what other driver objects and other programs print.

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TEmuStore;
struct TEmuTapeRecord;

class TEmuTapeWindow : public QWidget
{
    Q_OBJECT

public:
    // How often the tape is looked at, and how much of it is shown.
    static constexpr int PollIntervalMs = 500;
    static constexpr int ShownLines = 5000;

    // `memoryPath`: the device's memory file (empty: the default one).
    explicit TEmuTapeWindow(const QString &memoryPath = QString(), QWidget *parent = nullptr);
    ~TEmuTapeWindow() override;

    QString memoryPath() const { return m_path; }
    // Writes the shown tape as UTF-8 text; false with `error` set on failure.
    bool saveTo(const QString &fileName, QString *error) const;

public Q_SLOTS:
    void refresh();

private Q_SLOTS:
    void clearTape();
    void saveTape();

private:
    bool openStore();
    void reload();
    void appendRecords(const QVector<TEmuTapeRecord> &records);
    QString renderRecord(const TEmuTapeRecord &record) const;
    void showError(const QString &text);

    QString m_path;
    std::unique_ptr<TEmuStore> m_store;
    qint64 m_dataVersion = -1;
    qint64 m_firstShownId = 0;
    qint64 m_lastShownId = 0;
    int m_lineChars = 48;

    QPlainTextEdit *memTape = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnSave = nullptr;
    QLabel *lblError = nullptr;
    QTimer *m_timer = nullptr;
};

// Opens the one tape window of the program, or raises it when it is open
// already. `memoryPath` as for TEmuTapeWindow. Needs a GUI program; call it
// on the GUI thread.
TEmuTapeWindow *EmuShowTapeWindow(const QString &memoryPath = QString());

// Called by Connect: when the environment variable TARVO_VIRTUAL_TAPE is
// "1", the first successful Connect in a program with windows opens the tape
// window (queued to the GUI thread's event loop).
void EmuOpenTapeWindowOnConnect(const QString &memoryPath);

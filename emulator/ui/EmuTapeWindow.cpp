/*
 * Implements the tape window and the functions that open it. The window keeps its own TEmuStore on
 * the memory file. Its timer calls refresh, which compares the store's data version with the last
 * one seen and then either appends records after m_lastShownId or, when the id range shows the
 * tape was cleared, rebuilds everything through reload. reload also sets the line width
 * m_lineChars from the model's font 1, which renderRecord and appendRecords use to draw cuts,
 * centre pictures and widen narrower fonts. One window per program is held in a static QPointer
 * and is replaced when a different memory file is asked for.
 */
#include "EmuTapeWindow.h"

#include "EmuModels.h"
#include "EmuStore.h"
#include "EmuTape.h"
#include "common/FileDialogs.h"
#include "common/FileUtils.h"
#include "common/Gettext.h"
#include "common/Questions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Characters per line of a font of the device's model, 0 when unknown.
int fontChars(const TEmuModel &model, int font)
{
    const TEmuFont *f = EmuModelFont(model, font);
    // For example, a print width of 576 with 12 per character gives 48 characters. A zero
    // character width gives 0 instead of dividing by it.
    return f && f->charWidth > 0 ? f->printWidth / f->charWidth : 0;
}

// The model the device is set to, read from its memory file (the device
// settings are kept there as "settings.<Name>").
const TEmuModel &storedModel(TEmuStore &store)
{
    QVector<QVariantList> rows;
    // The default model is used when the key is absent or the query fails.
    int id = EmuDefaultModelId;
    if (store.exec(QStringLiteral("SELECT value FROM kv WHERE key = ?"), {QStringLiteral("settings.Model")}, &rows) &&
        !rows.isEmpty())
        id = TEmuStore::decode(rows.first().value(0).toByteArray()).toInt();
    return EmuModelById(id);
}

QPointer<TEmuTapeWindow> &theWindow()
{
    // The QPointer turns null when the window is deleted (WA_DeleteOnClose on closing), so the
    // next EmuShowTapeWindow builds a new one.
    static QPointer<TEmuTapeWindow> window;
    return window;
}

} // namespace

// An empty path becomes the default one here, so memoryPath() compares equal to the path
// EmuShowTapeWindow computes.
TEmuTapeWindow::TEmuTapeWindow(const QString &memoryPath, QWidget *parent)
    : QWidget(parent), m_path(memoryPath.isEmpty() ? TEmuStore::DefaultPath() : memoryPath),
      m_store(std::make_unique<TEmuStore>())
{
    setObjectName(QStringLiteral("TEmuTapeWindow"));
    setWindowTitle(_("Чековая лента виртуальной ККТ"));

    memTape = new QPlainTextEdit(this);
    memTape->setObjectName(QStringLiteral("memTape"));
    memTape->setReadOnly(true);
    memTape->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Once there are more than ShownLines lines, the oldest ones drop off the top as new ones are
    // appended.
    memTape->setMaximumBlockCount(ShownLines);
    memTape->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Thermal paper: black print on white, whatever the desktop theme.
    memTape->setStyleSheet(QStringLiteral("QPlainTextEdit#memTape { background: white; color: black; }"));
    memTape->setAccessibleName(windowTitle());

    btnClear = new QPushButton(_("Очистить"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnSave = new QPushButton(_("Сохранить..."), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnClear);
    buttons->addStretch(1);
    buttons->addWidget(btnSave);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memTape, 1);
    layout->addWidget(lblError);
    layout->addLayout(buttons);

    connect(btnClear, &QPushButton::clicked, this, &TEmuTapeWindow::clearTape);
    connect(btnSave, &QPushButton::clicked, this, &TEmuTapeWindow::saveTape);

    m_timer = new QTimer(this);
    m_timer->setInterval(PollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TEmuTapeWindow::refresh);
    m_timer->start();

    reload();
    resize(width(), 600);
}

TEmuTapeWindow::~TEmuTapeWindow() = default;

bool TEmuTapeWindow::openStore()
{
    if (m_store->isOpen())
        return true;
    // A file that cannot be opened now (locked, missing folder) is tried
    // again on the next tick.
    if (!m_store->open(m_path) || !EmuTapeEnsureSchema(*m_store)) {
        showError(_("Не удалось открыть память виртуальной ККТ: %1").arg(m_store->lastError()));
        // Closing makes isOpen() false, so the next tick tries to open the file again.
        m_store->close();
        return false;
    }
    // -1 stops the next refresh from skipping the read after a new connection.
    m_dataVersion = -1;
    return true;
}

void TEmuTapeWindow::showError(const QString &text)
{
    lblError->setText(text);
    lblError->setVisible(!text.isEmpty());
}

void TEmuTapeWindow::refresh()
{
    if (!openStore())
        return;
    // Only commits of other connections change the data version: nothing
    // new was printed while it stays the same.
    const qint64 version = m_store->dataVersion();
    // A version of -1 never counts as unchanged, so the store is read on every tick.
    if (version == m_dataVersion && version != -1)
        return;
    qint64 first = 0, last = 0;
    if (!EmuTapeIdRange(*m_store, &first, &last)) {
        showError(_("Ошибка чтения ленты: %1").arg(m_store->lastError()));
        return;
    }
    m_dataVersion = version;
    showError(QString());
    // Ids only grow: the tape was cleared when everything shown is gone.
    if (last < m_lastShownId || first > m_lastShownId) {
        reload();
        return;
    }
    bool ok = false;
    // Up to ShownLines records after the last one shown. When ok is false, nothing is appended.
    const QVector<TEmuTapeRecord> records = EmuTapeReadLast(*m_store, ShownLines, m_lastShownId, &ok);
    if (ok)
        appendRecords(records);
}

void TEmuTapeWindow::reload()
{
    memTape->clear();
    m_firstShownId = m_lastShownId = 0;
    if (!openStore())
        return;
    // The width comes from the model's font 1 and is at least 1, so the divisions in appendRecords
    // and renderRecord never divide by zero.
    m_lineChars = std::max(1, fontChars(storedModel(*m_store), 1));
    const QFontMetrics fm(memTape->font());
    // The minimum width fits m_lineChars + 2 zeros, plus the scroll bar and both frame edges.
    memTape->setMinimumWidth(fm.horizontalAdvance(QString(m_lineChars + 2, QLatin1Char('0'))) +
                             memTape->verticalScrollBar()->sizeHint().width() + 2 * memTape->frameWidth());
    // The version is taken before the read, so a commit made between the two shows up as a change
    // on the next tick.
    m_dataVersion = m_store->dataVersion();
    bool ok = false;
    const QVector<TEmuTapeRecord> records = EmuTapeReadLast(*m_store, ShownLines, 0, &ok);
    if (!ok) {
        showError(_("Ошибка чтения ленты: %1").arg(m_store->lastError()));
        return;
    }
    appendRecords(records);
}

void TEmuTapeWindow::appendRecords(const QVector<TEmuTapeRecord> &records)
{
    if (records.isEmpty())
        return;
    const TEmuModel &model = storedModel(*m_store);
    QStringList lines;
    lines.reserve(records.size());
    for (const TEmuTapeRecord &r : records) {
        QString line = renderRecord(r);
        // A font with fewer characters per line prints wider letters.
        const int chars = r.kind == EmuTapeKind::Line ? fontChars(model, r.font) : 0;
        // Integer division: with 48 characters per line, a 24-character font gives stretch 2 (one
        // space after each letter), while a 64-character font gives 0 and is left as it is.
        // Records other than lines get stretch 1.
        const int stretch = chars > 0 ? m_lineChars / chars : 1;
        if (stretch > 1) {
            QString wide;
            for (const QChar ch : std::as_const(line))
                wide += ch + QString(stretch - 1, QLatin1Char(' '));
            line = wide;
        }
        lines.append(line);
    }
    // Set only by the first batch after reload, which zeroes it.
    if (!m_firstShownId)
        m_firstShownId = records.first().id;
    m_lastShownId = records.last().id;
    memTape->appendPlainText(lines.join(QLatin1Char('\n')));
    // Scrolls to the bottom so the newest line is in view.
    memTape->verticalScrollBar()->setValue(memTape->verticalScrollBar()->maximum());
}

QString TEmuTapeWindow::renderRecord(const TEmuTapeRecord &record) const
{
    switch (record.kind) {
    case EmuTapeKind::Feed:
        return QString();
    case EmuTapeKind::Cut: {
        const bool partial = record.text == QLatin1String("partial");
        const QString dash = partial ? QStringLiteral("-  ") : QStringLiteral("- ");
        // With 48 characters, "- " is repeated 25 times (50 characters) and cut to 48. A partial
        // cut uses the wider gap of "-  ".
        return dash.repeated(m_lineChars / dash.size() + 1).left(m_lineChars);
    }
    case EmuTapeKind::Picture: {
        const QString caption = QStringLiteral("[%1]").arg(record.text);
        // Centred: a caption "[x]" of 3 characters on 48 gets (48 - 3) / 2 = 22 leading spaces. A
        // caption longer than the line gets none.
        return QString(std::max(0, (m_lineChars - int(caption.size())) / 2), QLatin1Char(' ')) + caption;
    }
    default: {
        // Control characters would break the line up on screen.
        QString text = record.text;
        for (QChar &ch : text)
            if (ch.unicode() < 0x20)
                ch = QChar(0x00B7);
        return text;
    }
    }
}

void TEmuTapeWindow::clearTape()
{
    if (!openStore())
        return;
    if (!EmuTapeClear(*m_store)) {
        showError(_("Не удалось очистить ленту: %1").arg(m_store->lastError()));
        return;
    }
    // reload empties the view and resets the shown ids to 0.
    reload();
}

bool TEmuTapeWindow::saveTo(const QString &fileName, QString *error) const
{
    QString text = memTape->toPlainText();
    // A trailing newline is added unless the tape is empty.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    return SaveFileData(fileName, text.toUtf8(), error, QIODevice::Text);
}

void TEmuTapeWindow::saveTape()
{
    TFileDialogRequest request;
    request.Title = _("Сохранить ленту");
    request.Filters = QStringList{_("Текстовые файлы (*.txt)"), _("Все файлы (*)")};
    request.Proposed = QStringLiteral("tape.txt");
    request.Name = QStringLiteral("SaveDialog");
    QString fileName;
    // When no file name is chosen, nothing is written.
    if (!AskFileName(this, request, fileName))
        return;
    QString error;
    if (!saveTo(fileName, &error))
        ShowWarning(this, windowTitle(), _("Не удалось сохранить файл: %1").arg(error));
}

TEmuTapeWindow *EmuShowTapeWindow(const QString &memoryPath)
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return nullptr;
    const QString path = memoryPath.isEmpty() ? TEmuStore::DefaultPath() : memoryPath;
    QPointer<TEmuTapeWindow> &window = theWindow();
    // Another memory file replaces the window. Deleting it nulls the QPointer, so a new one is
    // built just below.
    if (window && window->memoryPath() != path)
        delete window.data();
    if (!window) {
        window = new TEmuTapeWindow(path);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window without a parent is not deleted with the application.
        QObject::connect(app, &QCoreApplication::aboutToQuit, window.data(), [w = window.data()] { delete w; });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

void EmuOpenTapeWindowOnConnect(const QString &memoryPath)
{
    // Only the exact value "1" turns this on.
    if (qEnvironmentVariable("TARVO_VIRTUAL_TAPE") != QLatin1String("1"))
        return;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread())
        return;
    // Set before queuing, so the tape window opens at most once per program, even if it is closed
    // later.
    static bool opened = false; // touched on the GUI thread only
    if (opened)
        return;
    opened = true;
    // Connect runs inside a device command: open the window after it.
    QMetaObject::invokeMethod(
        app, [memoryPath] { EmuShowTapeWindow(memoryPath); }, Qt::QueuedConnection);
}

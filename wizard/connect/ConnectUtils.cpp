/*
 * Helpers for the connection pages: label text with single line breaks, a lookup of the work-type
 * page class among the main window's pages, a guard that disconnects the shared driver when it
 * goes out of scope, and a hidden busy bar.
 */
#include "ConnectUtils.h"

#include "FormControls.h"
#include "TarvoError.h"
#include "fmuMain.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QProgressBar>

QString LabelText(const QString &Text)
{
    QString text = Text;
    // Only the pair is replaced, so "a\r\nb" becomes "a\nb" while a lone "\r" stays.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

const QMetaObject *WorkTypePageClass()
{
    TfmMain *window = Controller().MainWindow();
    // Both a missing main window and a missing page give null.
    if (!window)
        return nullptr;
    const TParamPages &pages = window->Pages();
    for (int i = 0; i < pages.GetCount(); ++i) {
        const QMetaObject *meta = pages.GetItem(i)->metaObject();
        if (qstrcmp(meta->className(), "TfmSelectWorkType") == 0)
            return meta;
    }
    return nullptr;
}

TDisconnectGuard::~TDisconnectGuard()
{
    // The driver is disconnected only when it exists.
    if (DriverExists())
        Driver().Disconnect();
}

QWidget *NewBusyIndicator(QWidget *Parent, const char *Name)
{
    auto *bar = FormControls::NewControl<QProgressBar>(Parent, Name);
    // A range of 0 to 0 makes Qt draw an indeterminate, animated bar.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(140, 12);
    bar->hide();
    return bar;
}

/*
 * Helpers that convert message line breaks for labels and build the hidden busy bar of pages.
 */
#include "WizardControls.h"

#include "common/FormControls.h"

#include <QProgressBar>

QString LabelText(const QString &Text)
{
    QString text = Text;
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

QWidget *NewBusyIndicator(QWidget *Parent, const char *Name)
{
    auto *bar = FormControls::NewControl<QProgressBar>(Parent, Name);
    // A 0-0 range makes QProgressBar animate without showing a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedSize(140, 12);
    bar->hide();
    return bar;
}

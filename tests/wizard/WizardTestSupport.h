#pragma once
// Helpers for the wizard's tests: a base for test classes that drive the
// main window over a page list of their own, and page lookup by class.

#include "TestSupport.h"

#include "wizard/shell/PageList.h"
#include "wizard/shell/fmuMain.h"
#include "wizard/shell/untController.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

#include <optional>

// The first page of class T in the running wizard.
template <class T> T *Page() { return Controller().FindPage<T>(); }

// A test class derives from this beside QObject. OpenWizard shows the main
// window over the test's pages and records what the general error report
// would show (FMessages) instead of opening message boxes; CloseWizard
// destroys the window (pages first, then the driver) and stops recording.
class TWizardTestBase
{
protected:
    void OpenWizard(const TWizardPageList &List)
    {
        FMessages.clear();
        FReportHook.emplace(&FMessages);
        FWindow = new TfmMain(List);
        FWindow->show();
    }
    void CloseWizard()
    {
        delete FWindow;
        FWindow = nullptr;
        FReportHook.reset();
    }

    QPushButton *Button(const char *Name) const { return FWindow->findChild<QPushButton *>(QLatin1String(Name)); }
    // The header's text: the shown page's caption.
    QString Header() const { return FWindow->findChild<QLabel *>(QStringLiteral("pnlTop"))->text(); }
    TParamPage *Shown() const { return FWindow->Pages().GetItem(FWindow->PageIndex()); }
    // A control of the current page by name.
    template <class W> W *Control(const char *Name) const
    {
        return Controller().CurrentPage->findChild<W *>(QLatin1String(Name));
    }
    void ClickNext() { QTest::mouseClick(Button("btnNext"), Qt::LeftButton); }
    void ClickBack() { QTest::mouseClick(Button("btnPrev"), Qt::LeftButton); }

    TfmMain *FWindow = nullptr;
    QStringList FMessages;
    std::optional<TErrorReports> FReportHook;
};

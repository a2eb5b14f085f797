#pragma once
// TfmMain: the wizard's main window. The header (pnlTop) shows the current
// page's caption, the frame (pnlSite) shows the page itself, and the bottom
// row holds Home (btnHome), Back and Next (btnPrev, btnNext in pnlButtons,
// centred) and the driver's settings (btnMenu).
//
// Enter presses the focused button, or Next when no button has focus. A page
// opens with the focus on its first field, or on Next when it has none.
//
// Navigation is decided by the pages: Next calls the current page's Next,
// which names the class of the following page in the controller's
// NextPageClass; the window shows the first page of that class and records
// the page it came from, which Back returns to. An error from a page keeps
// that page on screen with the user's input and shows the error's message.

#include "PageList.h"
#include "untParamPage.h"

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;

class TfmMain : public QWidget
{
    Q_OBJECT

public:
    // Decides the Z7 mode, sets the caption and creates the pages of List.
    explicit TfmMain(const TWizardPageList &List, QWidget *parent = nullptr);
    // Destroys the pages, then frees the driver object.
    ~TfmMain() override;

    // Buttons; EnableNext and EnablePrev touch the button only when its
    // state changes.
    void EnableNext(bool Enable);
    void EnablePrev(bool Enable);
    void EnableHome(bool Enable);
    void EnableSettings(bool Enable);

    // Next and Prev act only while their button is enabled.
    void Next();
    void Prev();
    void Home();
    // Shows the page at Index (an invalid index changes nothing but the
    // buttons, which are all enabled first).
    void ShowPage(int Index);

    TParamPages &Pages() { return *FPages; }
    // The class of the page list's work-type page, when a page of it was
    // created; null otherwise.
    const QMetaObject *WorkTypePage() const;
    // Index of the page shown, -1 before the first.
    int PageIndex() const { return FIndex; }

    // Whether a file "Z7.ini" lies in Folder (its content does not matter).
    static bool Z7FileExists(const QString &Folder);
    // "Regwise <version> (<n>-bit)", with " [Z7]" in the Z7 mode.
    static QString MainCaption(bool Z7Mode);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateControls();
    void CreatePages(const TWizardPageList &List);
    void AddPage(const TPageFactory &Factory);
    void ShowSettings();
    TParamPage *CurrentPage() const;
    // Gives the focus to the page's first field, unless its show handler
    // put it on one of its controls; to Next on a page without fields.
    void FocusPage(QWidget *Page);

    QLabel *pnlTop = nullptr;
    QWidget *pnlSite = nullptr;
    QWidget *pnlButtons = nullptr;
    QPushButton *btnHome = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnMenu = nullptr;

    int FIndex = -1;
    std::unique_ptr<TParamPages> FPages;
    const QMetaObject *FWorkTypePage = nullptr;
    bool FFirstShown = false;
};

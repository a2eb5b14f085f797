#pragma once
// TfmMain: the test bench's main window. The page groups are listed on the
// left (ListBox); the selected group's tabbed pages fill the right-hand area
// (pnlSite); the result panel at the bottom (pnlInfo) shows, after every
// driver command of any page, the result code and text, the bytes sent and
// received, the elapsed time and the operator number. The window also edits
// the driver password, opens the driver's settings dialog, switches the
// interface language and keeps the window and every input control in the
// settings between runs. While a page's long run holds the driver
// (untDriverOwner.h) every other page and the driver's settings are
// disabled.

#include "BaseForm.h"
#include "PageCatalogue.h"
#include "untPages.h"

#include <QClipboard>
#include <QElapsedTimer>

#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QListWidget;
class QSplitter;
class QStackedLayout;
class TfmTabbedPage;

class TfmMain : public TBaseMainWindow
{
    Q_OBJECT

public:
    // Builds the window and its pages from catalogue, loads the saved values
    // and reads the driver's password (the first use of the driver).
    explicit TfmMain(const TPageCatalogue &catalogue, QWidget *parent = nullptr);
    // Saves the settings, destroys the pages, frees the driver.
    ~TfmMain() override;

    TPages &Pages() { return *FPages; }
    TfmTabbedPage *Group(int index) const;
    int GroupCount() const { return FGroups.size(); }
    TPage *ShownPage() const { return FPage; }

    void ShowPage(TPage *page);
    // The active tab of the shown group (0 when none).
    int GetTabIndex() const;
    // Selects a tab of the shown group; ignored when out of range.
    void SetTab(int index);

    void UpdateCaption();
    QString GetDefCaption() const;
    void UpdateLanguage();
    void ShowRestartMessage();

    // Raises EDriverError when text cannot be pasted into the password field:
    // longer than 1024 characters, or not a whole number.
    static void CheckPasswordText(const QString &text);

    // The list's widest width (the splitter stops there), unless its longest
    // entry needs more.
    static constexpr int MaxListWidth = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void CreateMenus();
    void CreatePages();
    void FitListWidth();
    void InitializePages();
    void LoadParams();
    // The designed size, grown to show the largest page whole, within the
    // screen.
    QSize FirstSize();
    void SaveParams();
    void PlaceWindow(const QSize &size, const std::optional<QPoint> &position);
    void ReadPassword();
    void PagesChanged(QObject *sender, TChangeType changeType);
    void DriverOwnerChanged(QObject *owner);
    void UpdateListWidth();

    void ListBoxRowChanged(int row);
    void btnPropertiesClick();
    void miShowPropertiesClick();
    void SelectLanguage(const char *lang);
    void miAboutClick();
    void edtPasswordEdited(const QString &text);
    void PastePassword(QClipboard::Mode mode);
    bool FilterPasswordEvent(QEvent *event);
    void ShowPasswordMenu(const QPoint &pos);

    TPageCatalogue FCatalogue;
    std::unique_ptr<TPages> FPages;
    TPage *FPage = nullptr;
    QElapsedTimer FTickCount;
    QList<TfmTabbedPage *> FGroups;
    int FListMaxWidth = MaxListWidth;

    QListWidget *ListBox = nullptr;
    QSplitter *Splitter = nullptr;
    QWidget *pnlSite = nullptr;
    QStackedLayout *FSiteLayout = nullptr;
    QWidget *pnlInfo = nullptr;
    QLineEdit *edtResult = nullptr;
    QLineEdit *edtInput = nullptr;
    QLineEdit *edtOutput = nullptr;
    QLineEdit *edtTime = nullptr;
    QLineEdit *edtOperator = nullptr;
    QLineEdit *edtPassword = nullptr;
    QPushButton *btnProperties = nullptr;
    QPushButton *btnClose = nullptr;
    QAction *miShowProperties = nullptr;
    QAction *miExit = nullptr;
    QAction *miRussian = nullptr;
    QAction *miEnglish = nullptr;
    QAction *miAbout = nullptr;
};

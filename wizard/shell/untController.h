#pragma once
// TController: the state of one wizard run, shared by all pages and reached
// through Controller(): the connection facts, the device's name and factory
// number, the mode flags and the registration record. Its navigation and
// button operations forward to the main window (and do nothing while there
// is none).

#include "RegParams.h"

#include <QString>

class QMetaObject;
class TParamPage;
class TfmMain;

class TController
{
public:
    const QMetaObject *PrevPageClass = nullptr; // not used
    // The class of the page to show after Next; set by the current page's Next.
    const QMetaObject *NextPageClass = nullptr;
    TParamPage *CurrentPage = nullptr;
    bool IsOFDSettingMode = false; // work type "Настройка связи с ОФД"
    QString SerialNumber;          // not used
    QString IP;                    // device address for the LAN check
    bool DHCP = false;
    int TCPPort = 0;  // device TCP port for the LAN check
    QString KKTName;  // device model name
    QString KKTSN;    // device factory number
    bool Yur = false; // legal entity (false: individual entrepreneur)
    bool IsRNDIS = false;
    int NetType = 0;              // 0 Ethernet, 1 Wi-Fi, 2 RNDIS
    bool IsComConnection = false; // serial connection (false: TCP)
    TRegParams RegParams;
    bool Z7Mode = false; // "Z7.ini" lies beside the program

    // Names the page class that follows Next.
    template <class T> void SetNextPage() { NextPageClass = &T::staticMetaObject; }

    void EnableHome(bool Enable);
    void EnableNext(bool Enable);
    void EnablePrev(bool Enable);
    void EnableSettings(bool Enable);
    // As the buttons: Next and Prev act only while their button is enabled.
    void Home();
    void Next();
    void Prev();
    // The first page of Class or derived from it, or null.
    TParamPage *FindPageByClass(const QMetaObject *Class) const;
    // The class of the work-type page, the page that follows a connection
    // and Home; null while the wizard has no such page.
    const QMetaObject *WorkTypePageClass() const;
    // Names the work-type page as the page after Next. While the wizard has
    // no such page, raises EDriverError saying so: the page stays, instead
    // of Next leading back to the start page without a word.
    void SetNextPageWorkType();
    template <class T> T *FindPage() const { return static_cast<T *>(FindPageByClass(&T::staticMetaObject)); }

    // Resets the registration record for a new run: the texts of the user,
    // the OFD and the tax office become empty, the masks and codes 255, the
    // OFD port 0; the other fields keep their values.
    void ClearRegParams();

    // The main window registers itself while it exists.
    void SetMainWindow(TfmMain *Window) { FMainWindow = Window; }
    TfmMain *MainWindow() const { return FMainWindow; }

private:
    TfmMain *FMainWindow = nullptr;
};

// The one controller, created on first use and kept until the program ends.
TController &Controller();

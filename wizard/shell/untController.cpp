/*
 * Implements the shared controller. Controller() creates one heap object on its first call and
 * returns it from then on. Its button and navigation calls go to the registered main window, and
 * they do nothing while no window is registered. Page lookups go through the window's page
 * collection, so they give null before the window exists.
 */
#include "untController.h"

#include "common/Gettext.h"
#include "fmuMain.h"
#include "untWizardDriver.h"

TController &Controller()
{
    static TController *controller = new TController; // never destroyed: pages may use it while exiting
    return *controller;
}

// Each forwarder checks FMainWindow, so a call before SetMainWindow, or after it was set to null,
// is dropped without effect.
void TController::EnableHome(bool Enable)
{
    if (FMainWindow)
        FMainWindow->EnableHome(Enable);
}

void TController::EnableNext(bool Enable)
{
    if (FMainWindow)
        FMainWindow->EnableNext(Enable);
}

void TController::EnablePrev(bool Enable)
{
    if (FMainWindow)
        FMainWindow->EnablePrev(Enable);
}

void TController::EnableSettings(bool Enable)
{
    if (FMainWindow)
        FMainWindow->EnableSettings(Enable);
}

void TController::Home()
{
    if (FMainWindow)
        FMainWindow->Home();
}

void TController::Next()
{
    if (FMainWindow)
        FMainWindow->Next();
}

void TController::Prev()
{
    if (FMainWindow)
        FMainWindow->Prev();
}

TParamPage *TController::FindPageByClass(const QMetaObject *Class) const
{
    // A null Class also ends in null: PageIndexByClass returns -1, and QList::value gives null for
    // that index.
    return FMainWindow ? FMainWindow->Pages().PageByClass(Class) : nullptr;
}

const QMetaObject *TController::WorkTypePageClass() const
{
    return FMainWindow ? FMainWindow->WorkTypePage() : nullptr;
}

void TController::SetNextPageWorkType()
{
    const QMetaObject *page = WorkTypePageClass();
    // Raising, rather than leaving NextPageClass unchanged, makes the calling page's Next fail, so
    // the window keeps that page and shows the message.
    if (!page)
        throw EDriverError(_("Связь с ККТ настроена, но выбор типа работы в этой версии мастера ещё недоступен"));
    NextPageClass = page;
}

void TController::ClearRegParams()
{
    TRegParams &p = RegParams;
    p.INN.clear();
    p.RNM.clear();
    p.User.clear();
    p.Cashier.clear();
    p.Address.clear();
    // 255 marks the code and mask fields as not chosen, like FFDNotChosen for the FFD.
    p.TaxSystem = 255;
    p.Agent = 255;
    p.WorkMode = 255;
    p.WorkModeEx = 255;
    p.AutomatNumber.clear();
    p.ReasonCode = 255;
    p.FFD = FFDNotChosen;
    p.TaxOfficeURL.clear();
    p.SenderEmail.clear();
    p.PayPlace.clear();
    p.OFDName.clear();
    p.OFDUrl.clear();
    p.OFDINN.clear();
    p.OFDServer.clear();
    p.OFDPort = 0;
    p.CashierINN.clear();
}

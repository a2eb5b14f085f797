#include "PageList.h"

#include "fmuCheckStatus.h"
#include "fmuConnectDevice.h"
#include "fmuEnterSerial.h"
#include "fmuFFD.h"
#include "fmuFinalMessage.h"
#include "fmuFiscalizationBefore.h"
#include "fmuFiscalizationInfo.h"
#include "fmuINN.h"
#include "fmuOFDParams.h"
#include "fmuSearchDevice.h"
#include "fmuSelectClientType.h"
#include "fmuSelectPortType.h"
#include "fmuSelectWorkType.h"
#include "fmuTCPParams.h"
#include "fmuUserParams.h"
#include "fmuWorkMode.h"
#include "untParamPage.h"

// Each page joins the list at its place in this order when it is written
// (add its header above and its area's library to wizard_pages in
// CMakeLists.txt). Pages are found by class, the first match, so a class
// occurs once; the positions of pages not written yet are simply left out.
//
//   0  TfmConnectDevice                    wizard/connect  (start page)
//   1  TfmSearchDevice                     wizard/connect
//   2  TfmSelectWorkType                   wizard/registration (WorkTypePage)
//   3  TfmSelectClientType                 wizard/registration
//   4  TfmEnterSerial                      wizard/registration
//   5  TfmOFDParams                        wizard/registration
//   6  TfmUserParams                       wizard/registration
//   7  TfmWorkMode                         wizard/registration
//   8  TfmINN                              wizard/registration
//   9  TfmFiscalizationBefore              wizard/registration
//  10  TfmFiscalizationInfo                wizard/registration
//  11  TfmSelectNetType                    wizard/network
//  12  TfmEthernetParams                   wizard/network
//  13  TfmRNDISParams                      wizard/network
//  14  TfmWiFiParams                       wizard/network
//  15  TfmCheckRNDIS                       wizard/network
//  16  TfmOFDExchangeState                 wizard/network
//  17  TfmFinalMessage                     wizard/registration
//  18  TfmSelectPortType                   wizard/connect
//  19  TfmTCPParams                        wizard/connect
//  20  TfmCheckEthernet                    wizard/network
//  21  TfmBeforeCloseFN                    wizard/registration
//  22  TfmFFD                              wizard/registration
//  23  TfmCloseFN                          wizard/registration
//  24  TfmKKTParamsZ7                      wizard/registration
//  25  TfmOpenRegParamsZ7                  wizard/registration
//  26  TFmCheckStatusBeforeCloseFN         wizard/registration
//  27  TfmRegParamsZ7                      wizard/registration
//  28  TfmCalculationStateReport           wizard/registration
//  29  TFmCheckStatusBeforeRegistration    wizard/registration
//  30  TFmCheckStatusBeforeReRegistration  wizard/registration
TWizardPageList WizardPageList()
{
    TWizardPageList list;
    list.Pages = {
        PageFactory<TfmConnectDevice>(),
        PageFactory<TfmSearchDevice>(),
        PageFactory<TfmSelectWorkType>(),
        PageFactory<TfmSelectClientType>(),
        PageFactory<TfmEnterSerial>(),
        PageFactory<TfmOFDParams>(),
        PageFactory<TfmUserParams>(),
        PageFactory<TfmWorkMode>(),
        PageFactory<TfmINN>(),
        PageFactory<TfmFiscalizationBefore>(),
        PageFactory<TfmFiscalizationInfo>(),
        PageFactory<TfmFinalMessage>(),
        PageFactory<TfmSelectPortType>(),
        PageFactory<TfmTCPParams>(),
        PageFactory<TfmFFD>(),
        PageFactory<TFmCheckStatusBeforeRegistration>(),
        PageFactory<TFmCheckStatusBeforeReRegistration>(),
    };
    list.WorkTypePage = &TfmSelectWorkType::staticMetaObject;
    return list;
}

/*
 * Page of the OFD and marking-code server settings. FormShow refills the template list and enables
 * the server fields only when the OFD link is on and the marking-code fields only for FFD 1.2. It
 * fills every field from the registration record or, where the record has nothing, from the
 * device, and keeps that starting state in FDefRegParams. The template combo then switches the
 * fields between that state and XML template files, which the open and save buttons also read and
 * write. Next validates the fields, copies them into the record and moves on to the user page, or
 * stops in the OFD-only set-up mode.
 */
#include "fmuOFDParams.h"

#include "DisconnectGuard.h"
#include "OFDTemplates.h"
#include "RegistrationControls.h"
#include "common/ErrorReport.h"
#include "common/FileDialogs.h"
#include "common/FormControls.h"
#include "common/Questions.h"
#include "common/untUtil.h"
#include "driver/TarvoError.h"
#include "fmuUserParams.h"
#include "untController.h"
#include "untWizardDriver.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace FormControls;

namespace {

// The record's FFD value for which the marking-code server and port are shown and required.
constexpr int FFD12 = 4;

// A port of 0 means none and shows as an empty field: PortText(0) is empty, PortText(7777) is
// "7777".
QString PortText(int Port) { return Port ? QString::number(Port) : QString(); }

} // namespace

TfmOFDParams::TfmOFDParams(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmOFDParams"));
    setWindowTitle(QStringLiteral("Настройки ОФД"));

    edtOFDServer = NewEdit(this, "edtOFDServer");
    edtOFDPort = NewEdit(this, "edtOFDPort");
    SetDigitsOnly(edtOFDPort, 5);
    edtOFDName = NewEdit(this, "edtOFDName");
    edtOFDUrl = NewEdit(this, "edtOFDUrl");
    edtINNOFD = NewEdit(this, "edtINNOFD");
    edtTaxOfficeURL = NewEdit(this, "edtTaxOfficeURL");
    edtServerKM = NewEdit(this, "edtServerKM");
    edtServerKM->setMaxLength(64);
    edtPortKM = NewEdit(this, "edtPortKM");
    SetDigitsOnly(edtPortKM, 5);
    edtSenderEmail = NewEdit(this, "edtSenderEmail");
    edtSenderEmail->setMaxLength(64);
    cbTemplate = NewControl<QComboBox>(this, "cbTemplate");
    btnOpenFile = NewButton(this, "btnOpenFile", QStringLiteral("Открыть шаблон..."));
    btnSaveFile = NewButton(this, "btnSaveFile", QStringLiteral("Сохранить шаблон..."));

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    int row = 0;
    AddRow(grid, row++, "lblOFDServer", QStringLiteral("Сервер ОФД (URL):"), edtOFDServer);
    AddRow(grid, row++, "lblOFDPort", QStringLiteral("Порт сервера ОФД:"), edtOFDPort);
    AddRow(grid, row++, "lblOFDName", QStringLiteral("Имя ОФД:"), edtOFDName);
    AddRow(grid, row++, "lblOFDUrl", QStringLiteral("URL ОФД:"), edtOFDUrl);
    AddRow(grid, row++, "lblINNOFD", QStringLiteral("ИНН ОФД:"), edtINNOFD);
    AddRow(grid, row++, "lblTaxOfficeURL", QStringLiteral("URL налог. органа:"), edtTaxOfficeURL);
    lblServerKM = AddRow(grid, row++, "lblServerKM", QStringLiteral("Сервер КМ:"), edtServerKM);
    lblPortKM = AddRow(grid, row++, "lblPortKM", QStringLiteral("Порт сервера КМ:"), edtPortKM);
    AddRow(grid, row++, "lblSenderEmail", QStringLiteral("E-mail отправителя:"), edtSenderEmail);
    AddRow(grid, row++, "lblTemplate", QStringLiteral("Шаблоны:"), cbTemplate);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOpenFile);
    buttons->addWidget(btnSaveFile);
    buttons->addStretch(1);
    grid->addLayout(buttons, row, 1);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 16, 40, 16);
    layout->addLayout(grid);
    layout->addStretch(1);

    connect(cbTemplate, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { Guarded([this, index] { cbTemplateChange(index); }); });
    connect(btnOpenFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnOpenFileClick(); }); });
    connect(btnSaveFile, &QPushButton::clicked, this, [this] { Guarded([this] { btnSaveFileClick(); }); });
}

void TfmOFDParams::FillTemplateList()
{
    // Blocked so that clearing and refilling the list does not run cbTemplateChange and overwrite
    // the fields.
    const QSignalBlocker block(cbTemplate);
    FFileList = OFDTemplateFiles();
    cbTemplate->clear();
    // Entry 0 is the placeholder that brings back the starting values, so file i of FFileList sits
    // at combo index i + 1.
    cbTemplate->addItem(QStringLiteral("--Выбрать шаблон--"));
    for (const QString &file : FFileList)
        cbTemplate->addItem(QFileInfo(file).completeBaseName());
    cbTemplate->setCurrentIndex(0);
}

void TfmOFDParams::FormShow()
{
    const TRegParams &p = Controller().RegParams;
    FillTemplateList();
    edtOFDServer->setEnabled(p.OFDEnabled);
    edtOFDPort->setEnabled(p.OFDEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{edtServerKM, edtPortKM, lblServerKM, lblPortKM})
        w->setEnabled(p.FFD == FFD12);
    const QSignalBlocker block(cbTemplate); // template choices count once the defaults are known
    ReadFromDevice();
    // The whole record is copied first, then its OFD fields are replaced by what the edits now
    // show, so entry 0 restores the values read from the device as well as those from the record.
    FDefRegParams = p;
    FDefRegParams.OFDServer = edtOFDServer->text();
    FDefRegParams.OFDPort = edtOFDPort->text().toInt();
    FDefRegParams.OFDName = edtOFDName->text();
    FDefRegParams.OFDUrl = edtOFDUrl->text();
    FDefRegParams.OFDINN = edtINNOFD->text();
    FDefRegParams.TaxOfficeURL = edtTaxOfficeURL->text();
    FDefRegParams.ServerKM = edtServerKM->text();
    FDefRegParams.PortKM = edtPortKM->text().toInt();
    FDefRegParams.SenderEmail = edtSenderEmail->text();
}

void TfmOFDParams::ReadFromDevice()
{
    TDisconnectGuard disconnect;
    const TRegParams &p = Controller().RegParams;
    // The device is read only through the lambda, and only when the record's value is empty, so a
    // filled record costs no device query.
    const auto show = [](QLineEdit *edit, const QString &value, const std::function<QString()> &read) {
        edit->setText(!value.isEmpty() ? value : read());
    };
    // A port of 0 in the record counts as unset and is read from the device instead.
    const auto showPort = [](QLineEdit *edit, int value, const std::function<int()> &read) {
        edit->setText(PortText(value ? value : read()));
    };
    if (p.OFDEnabled) {
        show(edtOFDServer, p.OFDServer, [] { return ReadTableStr(19, 1, 1); });
        showPort(edtOFDPort, p.OFDPort, [] { return ReadTableInt(19, 1, 2); });
    } else {
        // With the OFD link off, the server and port come only from the record and the device is
        // not asked.
        edtOFDServer->setText(p.OFDServer);
        edtOFDPort->setText(PortText(p.OFDPort));
    }
    show(edtOFDName, p.OFDName, [] { return ReadTableStr(18, 1, 10); });
    show(edtOFDUrl, p.OFDUrl, [] { return ReadTableStr(18, 1, 11); });
    show(edtINNOFD, p.OFDINN, [] { return ReadTableStr(18, 1, 12); });
    show(edtTaxOfficeURL, p.TaxOfficeURL, [] { return StandardTaxOfficeURL(); });
    // For other FFD values the marking-code fields are not touched here.
    if (p.FFD == FFD12) {
        if (p.ServerKM.isEmpty())
            edtServerKM->setText(ReadTableStr(19, 1, 5));
        showPort(edtPortKM, p.PortKM, [] { return ReadTableInt(19, 1, 6); });
    }
    show(edtSenderEmail, p.SenderEmail, [] { return ReadTableStrOrEmpty(18, 1, 15); });
}

TOFDTemplate TfmOFDParams::FieldsTemplate() const
{
    // Ports go into the template as the text the edits hold, with no number conversion.
    return {edtOFDServer->text(),    edtOFDPort->text(),  edtOFDName->text(), edtOFDUrl->text(),     edtINNOFD->text(),
            edtTaxOfficeURL->text(), edtServerKM->text(), edtPortKM->text(),  edtSenderEmail->text()};
}

void TfmOFDParams::ShowTemplate(const TOFDTemplate &T)
{
    edtOFDServer->setText(T.OFDServer);
    edtOFDPort->setText(T.OFDPort);
    edtOFDName->setText(T.OFDName);
    edtOFDUrl->setText(T.OFDUrl);
    edtINNOFD->setText(T.INNOFD);
    edtTaxOfficeURL->setText(T.TaxOfficeURL);
    edtServerKM->setText(T.ServerKM);
    edtPortKM->setText(T.PortKM);
    edtSenderEmail->setText(T.SenderEmail);
}

void TfmOFDParams::ShowParams(const TRegParams &P)
{
    // Ports of 0 become empty text, the same way ReadFromDevice shows them.
    ShowTemplate({P.OFDServer, PortText(P.OFDPort), P.OFDName, P.OFDUrl, P.OFDINN, P.TaxOfficeURL, P.ServerKM,
                  PortText(P.PortKM), P.SenderEmail});
}

void TfmOFDParams::LoadTemplate(const QString &FileName) { ShowTemplate(ReadOFDTemplate(FileName)); }

void TfmOFDParams::cbTemplateChange(int Index)
{
    // A count of 1 means only the placeholder is listed, and an index of -1 means no entry;
    // neither changes the fields.
    if (cbTemplate->count() <= 1 || Index < 0)
        return;
    // Example: with two files listed, index 0 restores FDefRegParams and index 2 loads
    // FFileList[1].
    if (Index == 0)
        ShowParams(FDefRegParams);
    else
        LoadTemplate(FFileList.value(Index - 1));
}

void TfmOFDParams::btnOpenFileClick()
{
    QString file;
    // Only a file the dialog returns is loaded.
    if (AskOpenFileName(this, file, QString(), {QStringLiteral("*.xml")}, OFDTemplateFolder()))
        LoadTemplate(file);
}

void TfmOFDParams::btnSaveFileClick()
{
    QString file;
    if (AskSaveFileName(this, file, {QStringLiteral("*.xml")}, QStringLiteral("xml"), QString(), nullptr, "SaveDialog",
                        OFDTemplateFolder())) {
        WriteOFDTemplate(file, FieldsTemplate());
        FillTemplateList(); // a template saved into the folder is offered at once
    }
}

void TfmOFDParams::Next()
{
    // The checks that throw all come before SaveToKKT, so a page rejected by them leaves the
    // record unchanged.
    const TRegParams &p = Controller().RegParams;
    if (p.OFDEnabled) {
        RequireValue(edtOFDServer, QStringLiteral("Сервер ОФД"));
        RequireValue(edtOFDPort, QStringLiteral("Порт сервера ОФД"));
    }
    RequireValue(edtOFDName, QStringLiteral("Имя ОФД"));
    RequireValue(edtOFDUrl, QStringLiteral("URL ОФД"));
    RequireValue(edtINNOFD, QStringLiteral("ИНН ОФД"));
    RequireValue(edtTaxOfficeURL, QStringLiteral("URL налог. органа"));
    // A tax authority URL that differs from the standard one is accepted only after the user
    // confirms it; cancelling raises the request to correct it.
    if (edtTaxOfficeURL->text() != StandardTaxOfficeURL() &&
        !AskOkCancel(
            this, QStringLiteral("Внимание!"),
            QStringLiteral("URL налогового органа отличается от \r\n\"%1\"\r\nПродолжить?").arg(StandardTaxOfficeURL()),
            true))
        throw EDriverError(QStringLiteral("Исправьте URL налогового органа"));
    if (p.FFD == FFD12) {
        RequireValue(edtServerKM, QStringLiteral("Сервер KM"));
        RequireValue(edtPortKM, QStringLiteral("Порт сервера KM"));
    }
    RequireValue(edtSenderEmail, QStringLiteral("E-mail отправителя"));
    if (!IsEmailValid(edtSenderEmail->text()))
        throw EDriverError(QStringLiteral("Введен некорректный E-mail отправителя"));
    // The OFD's INN is checked twice: first for non-digit characters, with its own message, then
    // by IsINNValid.
    const QString innOFD = edtINNOFD->text().trimmed();
    if (!innOFD.isEmpty() && !IsDigitsOnly(innOFD))
        throw EDriverError(QStringLiteral("Ошибка в ИНН ОФД"));
    if (!IsINNValid(innOFD))
        throw EDriverError(QStringLiteral("ИНН ОФД не валидный!"));
    // Saved before the mode check, so in the OFD-only set-up the record holds the page's values
    // when WorkNotAvailable is called.
    SaveToKKT();
    if (Controller().IsOFDSettingMode)
        WorkNotAvailable();
    Controller().SetNextPage<TfmUserParams>();
}

void TfmOFDParams::SaveToKKT()
{
    TRegParams &p = Controller().RegParams;
    p.OFDServer = edtOFDServer->text();
    // With the OFD link on, the port goes through StrToInt; otherwise it goes through
    // QString::toInt, which gives 0 for an empty or non-numeric field.
    p.OFDPort = p.OFDEnabled ? StrToInt(edtOFDPort->text()) : edtOFDPort->text().toInt();
    p.OFDName = edtOFDName->text();
    p.OFDUrl = edtOFDUrl->text();
    p.OFDINN = edtINNOFD->text();
    p.TaxOfficeURL = edtTaxOfficeURL->text();
    p.ServerKM = edtServerKM->text();
    p.PortKM = edtPortKM->text().toInt();
    p.SenderEmail = edtSenderEmail->text();
}

/*
 * The modal about box: a large bold product label, two rows with the module version, a link row
 * and an OK button. ShowAbout builds it on the stack, translates it and centres it on the owner
 * before exec returns control. The link is opened through the desktop services rather than by the
 * label itself.
 */
#include "fmuAbout.h"

#include "common/VersionInfo.h"
#include "untControls.h"
#include "untPages.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfmAbout::TfmAbout(QWidget *parent) : TBaseDialog(parent)
{
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("О программе"));

    auto *layout = new QVBoxLayout(this);
    QLabel *lblProduct = NewLabel(this, "lblProduct", QStringLiteral("Kelvar"));
    QFont productFont = lblProduct->font();
    // The product name is drawn 1.6 times the dialog font's size; for example, 9 pt becomes 14.4
    // pt.
    productFont.setPointSizeF(productFont.pointSizeF() * 1.6);
    productFont.setBold(true);
    lblProduct->setFont(productFont);
    layout->addWidget(lblProduct);

    auto *grid = new QGridLayout;
    // Both version rows show the same GetModuleVersion value.
    const QString version = GetModuleVersion();
    AddRow(grid, 0, "lblDriverVersionCaption", QStringLiteral("Версия драйвера:"),
           NewLabel(this, "lblDriverVersion", version));
    AddRow(grid, 1, "lblTestVersionCaption", QStringLiteral("Версия теста драйвера:"),
           NewLabel(this, "lblTestVersion", version));
    QLabel *lblWebSite =
        NewLabel(this, "lblWebSite", QStringLiteral("<a href=\"%1\">%1</a>").arg(WebSiteAddress().toHtmlEscaped()));
    lblWebSite->setTextFormat(Qt::RichText);
    lblWebSite->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // With external links off, the label only emits linkActivated. The lambda below then opens the
    // link in the default browser.
    lblWebSite->setOpenExternalLinks(false);
    connect(lblWebSite, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    AddRow(grid, 2, "lblWebSiteCaption", QStringLiteral("Web-сайт: "), lblWebSite);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    QPushButton *btnOK = NewButton(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    // The box takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfmAbout::WebSiteAddress() { return QStringLiteral("https://kelvar.example/"); }

void TfmAbout::ShowAbout(QWidget *owner)
{
    TfmAbout about(owner);
    // Translation comes before adjustSize, so the size fits the translated texts.
    ApplyUserLanguage(&about);
    about.adjustSize();
    if (owner)
        about.move(owner->frameGeometry().center() - about.rect().center());
    about.exec();
}

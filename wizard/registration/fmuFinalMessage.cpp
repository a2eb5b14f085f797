/*
 * The last page of the registration road: one enlarged, wrapped message, and a Next that clears
 * the controller's next page.
 */
#include "fmuFinalMessage.h"

#include "common/FormControls.h"
#include "untController.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace FormControls;

TfmFinalMessage::TfmFinalMessage(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmFinalMessage"));
    setWindowTitle(QStringLiteral("Завершение"));

    QLabel *text = NewLabel(this, "lblMessage",
                            QStringLiteral("Все шаги успешно выполнены.\nДля возврата в начало нажмите \"Далее\"."));
    text->setWordWrap(true);
    QFont font = text->font();
    // The size is scaled from the label's own font, so 10 pt becomes 12 pt.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    text->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 20);
    layout->addWidget(text);
    layout->addStretch(1);
}

// No page is named: the main window falls back to the start page.
void TfmFinalMessage::Next() { Controller().NextPageClass = nullptr; }

/*
 * Page choosing the user's kind, where the list's first row means a legal entity. Next stores that
 * choice in the controller before moving to the FFD page, and a double click acts as Next.
 */
#include "fmuSelectClientType.h"

#include "common/FormControls.h"
#include "fmuFFD.h"
#include "untController.h"

#include <QListWidget>
#include <QVBoxLayout>

using namespace FormControls;

TfmSelectClientType::TfmSelectClientType(QWidget *parent) : TParamPage(parent)
{
    setObjectName(QStringLiteral("fmSelectClientType"));
    setWindowTitle(QStringLiteral("Выберите тип работы"));

    listBox = NewControl<QListWidget>(this, "listBox");
    listBox->addItems({QStringLiteral("Юридическое лицо"), QStringLiteral("Индивидуальный предприниматель")});
    QFont font = listBox->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    listBox->setFont(font);
    listBox->setMaximumHeight(90);
    listBox->setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 20);
    layout->addWidget(listBox, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(listBox, &QListWidget::itemDoubleClicked, this, [] { Controller().Next(); });
}

void TfmSelectClientType::FormShow()
{
    listBox->setCurrentRow(0);
    listBox->setFocus();
}

void TfmSelectClientType::Next()
{
    // Yur is set only when row 0 is current and selected; any other state, including no selection,
    // counts as an individual entrepreneur.
    Controller().Yur = listBox->currentRow() == 0 && listBox->currentItem()->isSelected();
    Controller().SetNextPage<TfmFFD>();
}

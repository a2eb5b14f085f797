#include "fmuReasonCodes.h"

#include "ControlParams.h"
#include "FormTranslate.h"
#include "RegisteredDialog.h"
#include "WrapCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

void SetReasonCodesDialog(TfmReasonCodes *Dialog) { RegisteredDialog<TfmReasonCodes>() = Dialog; }

TfmReasonCodes *ReasonCodesDialog() { return RegisteredDialog<TfmReasonCodes>().data(); }

TfmReasonCodes::TfmReasonCodes(QWidget *Parent, bool KeepBoxStates) : QDialog(Parent), FKeepBoxStates(KeepBoxStates)
{
    CreateControls();
    TranslateForm(this);
    if (FKeepBoxStates)
        LoadBoxStates();
}

TfmReasonCodes::~TfmReasonCodes()
{
    if (FKeepBoxStates)
        SaveBoxStates();
}

void TfmReasonCodes::CreateControls()
{
    setObjectName(QStringLiteral("fmReasonCodes"));
    setWindowTitle(QString::fromUtf8("Коды причин изменения сведений о ККТ"));
    resize(720, 600);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("pnlReasons"));
    auto *listLayout = new QVBoxLayout(list);
    int index = 0;
    // The longer captions wrap: the list scrolls only vertically, whatever
    // the dialog's width or language.
    for (const int bit : ReasonCodeExBits()) {
        auto *box = new TWrapCheckBox(ReasonCodeExCaption(bit), list);
        box->setObjectName(QStringLiteral("chk%1").arg(index++));
        SetControlTag(box, bit);
        listLayout->addWidget(box);
    }
    listLayout->addStretch();

    scrlbx = new QScrollArea(this);
    scrlbx->setObjectName(QStringLiteral("scrlbx"));
    scrlbx->setWidget(list);
    scrlbx->setWidgetResizable(true);
    // The wheel is handled by the dialog (see ScrollByWheel) wherever the
    // mouse is over the list: the viewport, the list panel or a box.
    scrlbx->viewport()->installEventFilter(this);
    list->installEventFilter(this);
    for (QCheckBox *box : Boxes())
        box->installEventFilter(this);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scrlbx);
    layout->addLayout(buttons);
}

QList<QCheckBox *> TfmReasonCodes::Boxes() const { return scrlbx->widget()->findChildren<QCheckBox *>(); }

QCheckBox *TfmReasonCodes::BoxForBit(int Bit) const
{
    for (QCheckBox *box : Boxes())
        if (ControlTag(box) == Bit)
            return box;
    return nullptr;
}

void TfmReasonCodes::SetCode(quint32 Code)
{
    for (int bit = 0; bit < 32; ++bit)
        if (QCheckBox *box = BoxForBit(bit))
            box->setChecked((Code >> bit) & 1u);
}

quint32 TfmReasonCodes::GetCode() const
{
    quint32 code = 0;
    for (const QCheckBox *box : Boxes()) {
        const int bit = ControlTag(box);
        if (box->isChecked() && bit >= 0 && bit < 32)
            code |= 1u << bit;
    }
    return code;
}

QString TfmReasonCodes::BoxStatesPrefix() const
{
    // The boxes sit on the scroll area's inner panel; their saved names skip
    // that panel, as if they were the scroll box's own children.
    return objectName() + QLatin1Char('.') + scrlbx->objectName();
}

void TfmReasonCodes::LoadBoxStates()
{
    TParamsKey key;
    LoadControlParams(BoxStatesPrefix(), scrlbx->widget(), key);
}

void TfmReasonCodes::SaveBoxStates()
{
    TParamsKey key;
    SaveControlParams(BoxStatesPrefix(), scrlbx->widget(), key);
}

void TfmReasonCodes::ScrollByWheel(QWheelEvent *Event)
{
    const QPoint angle = Event->angleDelta();
    // Some platforms turn a Shift+wheel into a horizontal delta; the list
    // has only the vertical direction to scroll.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    QScrollBar *bar = scrlbx->verticalScrollBar();
    bar->setValue(bar->value() - delta);
    Event->accept();
}

bool TfmReasonCodes::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Wheel && Watched->isWidgetType() &&
        scrlbx->viewport()->isAncestorOf(static_cast<QWidget *>(Watched))) {
        ScrollByWheel(static_cast<QWheelEvent *>(Event));
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmReasonCodes::wheelEvent(QWheelEvent *Event) { ScrollByWheel(Event); }

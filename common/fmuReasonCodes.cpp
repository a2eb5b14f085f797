#include "fmuReasonCodes.h"

#include "ControlParams.h"
#include "FormTranslate.h"
#include "Gettext.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

struct TReasonCaption
{
    int Bit;
    const char *Caption;
};

// Box captions, one per reason bit, each with the reason's number (bit + 1).
const TReasonCaption ReasonCaptions[] = {
    {0, "1. Замена фискального накопителя"},
    {1, "2. Замена оператора фискальных данных"},
    {2, "3. Изменение наименования пользователя контрольно-кассовой техники"},
    {3, "4. Изменение адреса и (или) места установки (применения) контрольно-кассовой техники"},
    {4, "5. Перевод ККТ из автономного режима в режим передачи данных"},
    {5, "6. Перевод ККТ из режима передачи данных в автономный режим"},
    {6, "7. Изменение версии модели ККТ"},
    {7, "8. Изменение перечня систем налогообложения, применяемых при осуществлении расчетов"},
    {8, "9. Изменение номера автоматического устройства для расчетов, в составе которого применяется ККТ"},
    {9, "10. Перевод ККТ из автоматического режима в неавтоматический режим (осуществление расчетов кассиром)"},
    {10, "11. Перевод ККТ из неавтоматического режима (осуществление расчетов кассиром) в автоматический режим"},
    {11, "12. Перевод ККТ из режима, не позволяющего формировать БСО, в режим, позволяющий формировать БСО"},
    {12, "13. Перевод ККТ из режима, позволяющего формировать БСО, в режим, не позволяющий формировать БСО"},
    {13, "14. Перевод ККТ из режима расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО) в режим, позволяющий печатать кассовый чек и БСО"},
    {14, "15. Перевод ККТ из режима, позволяющего печатать кассовый чек и БСО, в режим расчетов в сети Интернет (позволяющего не печатать кассовый чек и БСО)"},
    {15, "16. Перевод ККТ из режима, позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента, в режим, не позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента"},
    {16, "17. Перевод ККТ из режима, не позволяющего оказывать услуги платежного агента (субагента) или банковского платежного агента в режим, позволяющий оказывать услуги платежного агента (субагента) или банковского платежного агента"},
    {17, "18. Перевод ККТ из режима, позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, не позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр"},
    {18, "19. Перевод ККТ из режима, не позволяющего применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр, в режим, позволяющий применять ККТ при приеме ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению азартных игр"},
    {19, "20. Перевод ККТ из режима, позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, не позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей"},
    {20, "21. Перевод ККТ из режима, не позволяющего применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей, в режим, позволяющий применять ККТ при приеме денежных средств при реализации лотерейных билетов, электронных лотерейных билетов, приеме лотерейных ставок и выплате денежных средств в виде выигрыша при осуществлении деятельности по проведению лотерей"},
    {21, "22. Изменение версии ФФД"},
    {31, "32. Иные причины"},
};

const char *CaptionOf(int Bit)
{
    for (const TReasonCaption &item : ReasonCaptions)
        if (item.Bit == Bit)
            return item.Caption;
    return nullptr;
}

QPointer<TfmReasonCodes> g_reasonCodesDialog;

} // namespace

void SetReasonCodesDialog(TfmReasonCodes *Dialog)
{
    g_reasonCodesDialog = Dialog;
}

TfmReasonCodes *ReasonCodesDialog()
{
    return g_reasonCodesDialog.data();
}

const QList<int> &ReasonCodeExBits()
{
    static const QList<int> bits = [] {
        QList<int> list;
        for (const TReasonCaption &item : ReasonCaptions)
            list.append(item.Bit);
        return list;
    }();
    return bits;
}

QString ReasonCodeExCaption(int Bit)
{
    const char *caption = CaptionOf(Bit);
    return caption ? QString::fromUtf8(caption) : QString();
}

QString ReasonCodeExText(int Bit)
{
    const QString caption = ReasonCodeExCaption(Bit);
    if (caption.isEmpty())
        return QString();
    // Drop the leading "N. ".
    return _(caption.mid(caption.indexOf(QLatin1String(". ")) + 2));
}

TfmReasonCodes::TfmReasonCodes(QWidget *Parent, bool KeepBoxStates)
    : QDialog(Parent), FKeepBoxStates(KeepBoxStates)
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
    resize(720, 480);

    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("pnlReasons"));
    auto *listLayout = new QVBoxLayout(list);
    int index = 0;
    for (const TReasonCaption &item : ReasonCaptions) {
        auto *box = new QCheckBox(QString::fromUtf8(item.Caption), list);
        box->setObjectName(QStringLiteral("chk%1").arg(index++));
        SetControlTag(box, item.Bit);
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

QList<QCheckBox *> TfmReasonCodes::Boxes() const
{
    return scrlbx->widget()->findChildren<QCheckBox *>();
}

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
    // Some platforms already turn a Shift+wheel into a horizontal delta.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    QScrollBar *bar = (Event->modifiers() & Qt::ShiftModifier) ? scrlbx->horizontalScrollBar()
                                                                : scrlbx->verticalScrollBar();
    bar->setValue(bar->value() - delta);
    Event->accept();
}

bool TfmReasonCodes::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::Wheel && Watched->isWidgetType()
        && scrlbx->viewport()->isAncestorOf(static_cast<QWidget *>(Watched))) {
        ScrollByWheel(static_cast<QWheelEvent *>(Event));
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfmReasonCodes::wheelEvent(QWheelEvent *Event)
{
    ScrollByWheel(Event);
}

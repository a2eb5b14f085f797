/*
 * Collects agent and supplier data from check boxes and edits and sends it to the driver. Data
 * bound to the item goes through the Send*Position helpers; in document mode it goes out as
 * standalone tags through the driver's tag calls. Each field pairs a check box with an edit for
 * one tag. AgentData turns the checked fields into a TFNAgentData, which the buttons use and other
 * pages read through SetFNAgentDataSource. The radio buttons pick the mode, and ModeChanged
 * disables the supplier name and INN controls in document mode.
 */
#include "fmuFNAgent.h"

#include "CommandButtons.h"
#include "FNTagValues.h"
#include "driver/untDriver.h"
#include "untControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Tag number and tag type used when the agent sign is sent as a standalone document tag.
constexpr int TagAgentSignDocument = 1057;
constexpr int TagSupplierPhone = 1171;
constexpr int TagTypeByte = 0;

// Seven boxes, numbered 0 to 6, whose checked states FAgentSign combines into the mask.
const TBitBox AgentSignBoxes[] = {
    {"chbAgentSign0", "Банк. пл. агент", 0}, {"chbAgentSign1", "Банк. пл. субагент", 1},
    {"chbAgentSign2", "Пл. агент", 2},       {"chbAgentSign3", "Пл. субагент", 3},
    {"chbAgentSign4", "Поверенный", 4},      {"chbAgentSign5", "Комиссионер", 5},
    {"chbAgentSign6", "Агент", 6},
};

// The page that FNAgentData() reads (the last one created).
TfmFNAgent *g_source = nullptr;

} // namespace

TfmFNAgent::TfmFNAgent(QWidget *parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmFNAgent"));
    setWindowTitle(QStringLiteral("Агент"));

    auto *grid = new QGridLayout(this);

    // Left column: the mode, the agent sign and the commands.
    auto *left = new QVBoxLayout;
    rbPosition = NewControl<QRadioButton>(this, "rbPosition");
    rbPosition->setText(QStringLiteral("Передавать теги в составе позиции"));
    rbPosition->setChecked(true);
    rbDocument = NewControl<QRadioButton>(this, "rbDocument");
    rbDocument->setText(QStringLiteral("Передавать теги в составе документа"));
    left->addWidget(rbPosition);
    left->addWidget(rbDocument);
    auto *gbSign = NewGroupBox(this, "gbAgentSign", QStringLiteral("Признак агента"));
    FAgentSign.Create(new QGridLayout(gbSign), AgentSignBoxes);
    left->addWidget(gbSign);
    auto *buttonGrid = new QGridLayout;
    left->addLayout(buttonGrid);
    left->addStretch(1);
    grid->addLayout(left, 0, 0, 2, 1);

    // Right column: the agent data, the supplier data and INN.
    auto *gbAgent = NewGroupBox(this, "gbAgentData", QStringLiteral("Данные агента"));
    auto *agentGrid = new QGridLayout(gbAgent);
    // A caption containing '*' marks a phone field that may hold several numbers, and a maxLength
    // of 0 leaves the edit unlimited.
    AddField(agentGrid, FAgentFields, 1075, "Тел. оператора перевода*:", 0);
    AddField(agentGrid, FAgentFields, 1044, "Опер. плат. агента:", 24);
    AddField(agentGrid, FAgentFields, 1073, "Тел. плат. агента*:", 0);
    AddField(agentGrid, FAgentFields, 1074, "Тел. опер. по приему плат.*:", 0);
    AddField(agentGrid, FAgentFields, 1026, "Наим. операт. перевода:", 64);
    AddField(agentGrid, FAgentFields, 1005, "Адр. операт. перевода:", 256);
    AddField(agentGrid, FAgentFields, 1016, "ИНН операт. перевода:", 12);
    grid->addWidget(gbAgent, 0, 1);

    auto *gbSupplier = NewGroupBox(this, "gbSupplierData", QStringLiteral("Данные поставщика"));
    auto *supplierGrid = new QGridLayout(gbSupplier);
    AddField(supplierGrid, FSupplierFields, TagSupplierPhone, "Тел. поставщика*:", 0);
    // The supplier name (1225) must be the last entry of FSupplierFields, because ModeChanged
    // reaches it with last().
    AddField(supplierGrid, FSupplierFields, 1225, "Наим. поставщика:", 256);
    chbSupplierINN = NewCheckBox(this, "chbSupplierINN", QStringLiteral("ИНН поставщика:"));
    chbSupplierINN->setChecked(true);
    edtSupplierINN = NewEdit(this, "edtSupplierINN");
    edtSupplierINN->setMaxLength(12);
    supplierGrid->addWidget(chbSupplierINN, 2, 0);
    supplierGrid->addWidget(edtSupplierINN, 2, 1);
    supplierGrid->addWidget(
        NewLabel(this, "lblPhonesNote",
                 QStringLiteral("* Можно указать несколько телефонных номеров, разделив их запятой")),
        3, 0, 1, 2);
    grid->addWidget(gbSupplier, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);

    static const TCommandButton<TfmFNAgent> buttons[] = {
        {"btnSendAgentSign", "Передать признак агента", nullptr, &TfmFNAgent::btnSendAgentSignClick},
        {"btnSendAgentData", "Передать данные агента", nullptr, &TfmFNAgent::btnSendAgentDataClick},
        {"btnSendSupplierData", "Передать данные поставщика", nullptr, &TfmFNAgent::btnSendSupplierDataClick},
        {"btnSendSupplierINN", "Передать ИНН поставщика", nullptr, &TfmFNAgent::btnSendSupplierINNClick},
    };
    // Only the last button, the supplier INN one, is kept, so ModeChanged can toggle it.
    btnSendSupplierINN = AddCommandButtons(this, buttonGrid, buttons).last();

    connect(rbDocument, &QRadioButton::toggled, this, &TfmFNAgent::ModeChanged);
    // Called once by hand so the controls match the initial position mode before any toggle.
    ModeChanged();

    g_source = this;
    // The newest page replaces any earlier one as the source; the lambda reads g_source each time
    // it is called, not when it is set.
    SetFNAgentDataSource([] { return g_source->AgentData(); });
}

TfmFNAgent::~TfmFNAgent()
{
    // Only the page that is the current source clears it, so destroying an older page leaves a
    // newer one's source in place.
    if (g_source == this) {
        g_source = nullptr;
        SetFNAgentDataSource({});
    }
}

void TfmFNAgent::EnableButtons(bool value)
{
    // The base class enables every button first; ModeChanged then turns the position-only controls
    // off again if document mode is on.
    TPage::EnableButtons(value);
    if (value)
        ModeChanged();
}

void TfmFNAgent::AddField(QGridLayout *grid, QList<TField> &fields, int tag, const char *caption, int maxLength)
{
    const QByteArray name = QByteArray::number(tag);
    // Phones comes from the '*' in the caption: "Тел. поставщика*:" gives true and "Наим.
    // поставщика:" gives false. The controls are named from the tag, for example chb1171 and
    // edt1171.
    TField field{tag, QByteArray(caption).contains('*'), nullptr, nullptr};
    field.Box = NewCheckBox(this, ("chb" + name).constData(), QString::fromUtf8(caption));
    field.Box->setChecked(true);
    field.Edit = NewEdit(this, ("edt" + name).constData());
    if (maxLength > 0)
        field.Edit->setMaxLength(maxLength);
    const int row = grid->count() == 0 ? 0 : grid->rowCount(); // an empty grid reports one row
    grid->addWidget(field.Box, row, 0);
    grid->addWidget(field.Edit, row, 1);
    fields << field;
}

QList<TFNStrTag> TfmFNAgent::FieldTags(const QList<TField> &fields)
{
    QList<TFNStrTag> tags;
    for (const TField &field : fields) {
        // Unchecked fields add nothing, but a checked field with an empty edit still adds a tag
        // with empty text.
        if (!field.Box->isChecked())
            continue;
        const QString text = field.Edit->text();
        if (!field.Phones) {
            tags << TFNStrTag{field.Tag, text};
            continue;
        }
        // A phone field gives one tag for each piece SplitPhones returns, all with the same tag
        // number.
        for (const QString &phone : SplitPhones(text))
            tags << TFNStrTag{field.Tag, phone};
    }
    return tags;
}

TFNAgentData TfmFNAgent::AgentData() const
{
    TFNAgentData data;
    // The bit mask is cast to int, the type the agent sign is carried and sent as.
    data.AgentSign = int(FAgentSign.Mask());
    data.AgentData = FieldTags(FAgentFields);
    data.SupplierData = FieldTags(FSupplierFields);
    data.UseSupplierINN = chbSupplierINN->isChecked();
    data.SupplierINN = edtSupplierINN->text();
    return data;
}

bool TfmFNAgent::DocumentMode() const { return rbDocument->isChecked(); }

void TfmFNAgent::ModeChanged()
{
    // A document carries no supplier name or supplier INN of its own.
    const bool position = !DocumentMode();
    const TField &name = FSupplierFields.last();
    name.Box->setEnabled(position);
    name.Edit->setEnabled(position);
    chbSupplierINN->setEnabled(position);
    edtSupplierINN->setEnabled(position);
    btnSendSupplierINN->setEnabled(position);
}

void TfmFNAgent::btnSendAgentSignClick()
{
    RunCommand([this] {
        const TFNAgentData data = AgentData();
        TDriver &driver = Driver();
        // In position mode the helper binds the sign to the item; in document mode the sign goes
        // out as byte tag 1057 and the result is checked.
        if (!DocumentMode()) {
            SendAgentSignPosition(driver, data);
            return;
        }
        driver.setTagNumber(TagAgentSignDocument);
        driver.setTagType(TagTypeByte);
        driver.setTagValueInt(data.AgentSign);
        Check(driver.FNSendTag());
    });
}

void TfmFNAgent::btnSendAgentDataClick()
{
    RunCommand([this] {
        const TFNAgentData data = AgentData();
        TDriver &driver = Driver();
        if (!DocumentMode()) {
            SendAgentDataPosition(driver, data);
            return;
        }
        // Document mode sends each checked agent field as its own string tag, with the phones
        // already split.
        for (const TFNStrTag &tag : data.AgentData)
            driver.SendTagStr(tag.Tag, tag.Value);
    });
}

void TfmFNAgent::btnSendSupplierDataClick()
{
    // With no supplier box checked, the button returns at once and no command runs.
    const bool anyBox = std::any_of(FSupplierFields.cbegin(), FSupplierFields.cend(),
                                    [](const TField &field) { return field.Box->isChecked(); });
    if (!anyBox)
        return;
    RunCommand([this] {
        const TFNAgentData data = AgentData();
        TDriver &driver = Driver();
        if (!DocumentMode()) {
            SendSupplierDataPosition(driver, data);
            return;
        }
        // Document mode sends only the supplier phone tags; the supplier name tag is skipped.
        for (const TFNStrTag &tag : data.SupplierData)
            if (tag.Tag == TagSupplierPhone)
                driver.SendTagStr(tag.Tag, tag.Value);
    });
}

void TfmFNAgent::btnSendSupplierINNClick()
{
    // The INN always goes through SendSupplierINN; in document mode the button is disabled by
    // ModeChanged.
    RunCommand([this] { SendSupplierINN(Driver(), AgentData()); });
}

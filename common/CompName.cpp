/*
 * Offers a modal dialog for picking a computer name. knownComputers gathers this machine's host
 * name and then the names that ReadHostNames reads from the system hosts file. TComputerDialog
 * shows those names in a list above an editable name field. Picking a list item copies its text
 * into the field, and OK stays enabled only while the trimmed field is not empty. BrowseComputer
 * runs the dialog and writes the trimmed name back only when it is accepted.
 */
#include "CompName.h"

#include "Gettext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QVBoxLayout>

namespace {
QString hostsFilePath()
{
#ifdef Q_OS_WIN
    // On Windows the folder comes from SystemRoot, with C:/Windows used when that variable is
    // unset.
    return qEnvironmentVariable("SystemRoot", QStringLiteral("C:/Windows")) +
           QStringLiteral("/System32/drivers/etc/hosts");
#else
    return QStringLiteral("/etc/hosts");
#endif
}

QStringList knownComputers()
{
    // The machine's own name goes first, so it heads the list. Hosts-file names that differ from a
    // listed one only in letter case are dropped; for example, "MYPC" in the hosts file adds
    // nothing when the own name is "mypc".
    QStringList names;
    const QString self = QSysInfo::machineHostName();
    if (!self.isEmpty())
        names << self;
    for (const QString &name : ReadHostNames(hostsFilePath())) {
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

class TComputerDialog : public QDialog
{
public:
    TComputerDialog(QWidget *parent, const QString &title, const QString &name) : QDialog(parent)
    {
        setObjectName(QStringLiteral("fmCompName"));
        setWindowTitle(title);

        auto *lblComputers = new QLabel(_("Компьютеры:"), this);
        lblComputers->setObjectName(QStringLiteral("lblComputers"));
        lbComputers = new QListWidget(this);
        lbComputers->setObjectName(QStringLiteral("lbComputers"));
        lbComputers->addItems(knownComputers());
        lblComputers->setBuddy(lbComputers);

        auto *lblComputerName = new QLabel(_("Имя компьютера:"), this);
        lblComputerName->setObjectName(QStringLiteral("lblComputerName"));
        edtComputerName = new QLineEdit(name, this);
        edtComputerName->setObjectName(QStringLiteral("edtComputerName"));
        lblComputerName->setBuddy(edtComputerName);

        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->setObjectName(QStringLiteral("btnBox"));
        btnOK = buttons->button(QDialogButtonBox::Ok);
        btnOK->setObjectName(QStringLiteral("btnOK"));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));

        auto *layout = new QVBoxLayout(this);
        layout->addWidget(lblComputers);
        layout->addWidget(lbComputers);
        layout->addWidget(lblComputerName);
        layout->addWidget(edtComputerName);
        layout->addWidget(buttons);

        // MatchFixedString compares the whole text and ignores case, so a start name "server"
        // selects a listed "SERVER". The selection is made before itemSelectionChanged is
        // connected, so the field keeps the caller's spelling.
        const auto matches = lbComputers->findItems(name, Qt::MatchFixedString);
        if (!name.isEmpty() && !matches.isEmpty())
            lbComputers->setCurrentItem(matches.first());

        // Only a selection the user makes fills the name: the list's own
        // current-row move on gaining focus must not replace the start name.
        connect(lbComputers, &QListWidget::itemSelectionChanged, this, &TComputerDialog::takeSelected);
        connect(lbComputers, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
        connect(edtComputerName, &QLineEdit::textChanged, this, &TComputerDialog::updateOK);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // Called once by hand so that OK starts in the right state for the start name. After that,
        // textChanged (including text set by takeSelected) keeps it current.
        updateOK();
        edtComputerName->setFocus();
    }

    // Trimmed, so a name of only spaces counts as empty: OK stays disabled and no blank name is
    // returned.
    QString chosenName() const { return edtComputerName->text().trimmed(); }

private:
    void takeSelected()
    {
        // Only the first selected item counts. A selection that becomes empty leaves the typed
        // text as it is.
        const QList<QListWidgetItem *> items = lbComputers->selectedItems();
        if (!items.isEmpty())
            edtComputerName->setText(items.first()->text());
    }
    void updateOK() { btnOK->setEnabled(!chosenName().isEmpty()); }

    QListWidget *lbComputers = nullptr;
    QLineEdit *edtComputerName = nullptr;
    QPushButton *btnOK = nullptr;
};
} // namespace

QStringList ReadHostNames(const QString &HostsFile)
{
    QStringList names;
    QFile file(HostsFile);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return names;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    while (!file.atEnd()) {
        QString line = QString::fromLocal8Bit(file.readLine());
        const int comment = line.indexOf(QLatin1Char('#'));
        if (comment >= 0)
            line.truncate(comment);
        const QStringList fields = line.split(spaces, Qt::SkipEmptyParts);
        for (int i = 1; i < fields.size(); ++i) { // field 0 is the address
            if (!names.contains(fields[i], Qt::CaseInsensitive))
                names << fields[i];
        }
    }
    return names;
}

bool BrowseComputer(QWidget *ParentWindow, QString &Name, const QString &Title, int HelpContext)
{
    Q_UNUSED(HelpContext);
    TComputerDialog dialog(ParentWindow, Title, Name);
    // exec blocks until OK, Cancel or a double click on an item, which accepts with the item's
    // text already in the field.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Name = dialog.chosenName();
    return true;
}

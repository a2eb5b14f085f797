#pragma once
// The computer chooser: a small modal dialog listing the host names this
// machine knows (its own name and the names in the hosts file) with a free
// text field for any other name.

#include <QString>
#include <QStringList>

class QWidget;

// Shows the chooser titled Title, starting at Name. On OK returns true and
// puts the chosen name into Name; on Cancel returns false and leaves Name.
// HelpContext is accepted for the callers' sake; the dialog has no help.
bool BrowseComputer(QWidget *ParentWindow, QString &Name, const QString &Title, int HelpContext = 0);

// The host names of a hosts file ("address name [aliases...]" lines, "#"
// comments), each once, in file order.
QStringList ReadHostNames(const QString &HostsFile);

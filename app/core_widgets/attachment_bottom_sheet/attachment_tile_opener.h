#pragma once

// Opening a picked file from its tile (the sheet, the form's attachment field
// and the gallery's field mode): with the desktop's application for it, and
// after a question when the file is of a kind that runs programs.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

class AttachmentTileOpener : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentTileOpener(QObject *parent = nullptr) : QObject(parent) {}

    // The file a tile opens: its path when a file is there; otherwise the
    // path less its first three "/"-separated segments (what is left of a
    // file address written as a path), when a file is there. Empty when none.
    static QString fileToOpen(const QString &path);
    // Opens it; false when there is nothing to open or nothing opened it.
    Q_INVOKABLE bool open(const QString &path) const;
};

} // namespace orvane

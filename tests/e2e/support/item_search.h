#pragma once

// Finds items below a given item of the shown view tree.

#include <QQuickItem>
#include <QString>

namespace orvane::test {

// The first visible item named `name` below `root` (depth first), or null.
inline QQuickItem *descendant(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = descendant(child, name))
            return found;
    }
    return nullptr;
}

} // namespace orvane::test

#pragma once

// Finds items below a given item of the shown view tree.

#include <QList>
#include <QQuickItem>
#include <QString>
#include <QVariant>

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

// Whether a visible item below `root` shows `text` within its own (its
// "text" property holds it), depth first; the driver's `shows` is the exact
// match.
inline bool showsTextPart(QQuickItem *root, const QString &text)
{
    if (!root)
        return false;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        const QVariant value = child->property("text");
        if (value.isValid() && value.toString().contains(text))
            return true;
        if (showsTextPart(child, text))
            return true;
    }
    return false;
}

// Every visible item named `name` below `root`, depth first.
inline QList<QQuickItem *> visibleNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    if (!root)
        return out;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out.append(child);
        out.append(visibleNamed(child, name));
    }
    return out;
}

} // namespace orvane::test

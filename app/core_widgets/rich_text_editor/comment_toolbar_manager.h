#pragma once

// Which toolbar a rich-text editor gets. The project type key picks one of
// three kinds; the kind's index picks the page (a threshold, so an index past
// the last kind still gives the description page). Toolbars keep no state of
// their own: each page holds what it needs.

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace orvane::comments {

namespace ToolBarOptionNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(ToolBarOption)

enum class ToolBarOption {
    ServiceDesk = 0,
    Software = 1,
    Description = 2,
};
Q_ENUM_NS(ToolBarOption)
} // namespace ToolBarOptionNs

using ToolBarOption = ToolBarOptionNs::ToolBarOption;

// "service_desk" → ServiceDesk; "software", "business" → Software; any other
// text (letter case counts) → Description.
ToolBarOption fromStringToEnum(const QString &projectTypeKey);
// "ToolBarOption." and the value's name.
QString toolBarOptionText(ToolBarOption option);

class CommentToolbarManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The one instance, made at first use.
    static CommentToolbarManager *instance();
    static CommentToolbarManager *create(QQmlEngine *, QJSEngine *);

    // The option of a project type key; an absent key counts as "description".
    Q_INVOKABLE int optionFor(const QVariant &projectTypeKey) const;
    // The option of a comment composer, which must be able to send: a project
    // type whose toolbar is the description one (it has no send control, e.g.
    // "product_discovery" or an absent key) gets the software comment toolbar.
    Q_INVOKABLE int composerOptionFor(const QVariant &projectTypeKey) const;
    // The page of an option index: above 1 the description page, above 0 the
    // software page, otherwise the service-desk page.
    Q_INVOKABLE QUrl getToolbar(int optionIndex) const;
    static QUrl pageForIndex(int optionIndex);

private:
    explicit CommentToolbarManager(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace orvane::comments

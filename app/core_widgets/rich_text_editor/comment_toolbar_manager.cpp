#include "app/core_widgets/rich_text_editor/comment_toolbar_manager.h"

#include <QMetaEnum>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace orvane::comments {

ToolBarOption fromStringToEnum(const QString &projectTypeKey)
{
    if (projectTypeKey == u"service_desk"_s)
        return ToolBarOption::ServiceDesk;
    if (projectTypeKey == u"software"_s || projectTypeKey == u"business"_s)
        return ToolBarOption::Software;
    return ToolBarOption::Description;
}

QString toolBarOptionText(ToolBarOption option)
{
    const QMetaEnum meta = QMetaEnum::fromType<ToolBarOption>();
    return u"ToolBarOption."_s + QString::fromLatin1(meta.valueToKey(int(option)));
}

CommentToolbarManager *CommentToolbarManager::instance()
{
    static CommentToolbarManager *manager = new CommentToolbarManager;
    return manager;
}

CommentToolbarManager *CommentToolbarManager::create(QQmlEngine *, QJSEngine *)
{
    CommentToolbarManager *manager = instance();
    QQmlEngine::setObjectOwnership(manager, QQmlEngine::CppOwnership);
    return manager;
}

int CommentToolbarManager::optionFor(const QVariant &projectTypeKey) const
{
    const bool absent = !projectTypeKey.isValid() || projectTypeKey.isNull();
    return int(fromStringToEnum(absent ? u"description"_s : projectTypeKey.toString()));
}

int CommentToolbarManager::composerOptionFor(const QVariant &projectTypeKey) const
{
    const int option = optionFor(projectTypeKey);
    return option == int(ToolBarOption::Description) ? int(ToolBarOption::Software) : option;
}

QUrl CommentToolbarManager::getToolbar(int optionIndex) const
{
    return pageForIndex(optionIndex);
}

QUrl CommentToolbarManager::pageForIndex(int optionIndex)
{
    const QString base = u"qrc:/Orvane/screens/comments_screen/view/comment_tool_bar/"_s;
    if (optionIndex > 1)
        return QUrl(base + u"DescriptionToolbar.qml"_s);
    if (optionIndex > 0)
        return QUrl(base + u"SoftwareAddToolbar.qml"_s);
    return QUrl(base + u"ServiceDeskAddToolbar.qml"_s);
}

} // namespace orvane::comments

#include "moc_comment_toolbar_manager.cpp"

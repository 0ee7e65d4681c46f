#include "app/screens/issue_list_screen/assignee_picker/assignee_picker.h"

#include "app/app_util/common_functions.h"
#include "app/core/json/json.h"
#include "app/bloc/bloc_registry.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAssigneePicker, "orvane.assignee_picker")

using namespace Qt::Literals::StringLiterals;

namespace orvane::issue_list {

AssigneePickerController::AssigneePickerController(QObject *parent) : QObject(parent) {}

AssigneesBloc *AssigneePickerController::bloc() const { return BlocRegistry::instance()->assigneesBloc(); }

void AssigneePickerController::componentComplete()
{
    bloc()->getAssignees(m_issueKey, m_projectKey, QVariant());
}

void AssigneePickerController::searchChanged(const QString &text)
{
    QPointer<AssigneePickerController> self(this);
    const QString trimmed = text.trimmed();
    m_debounce.run([self, trimmed] {
        if (self)
            self->bloc()->getAssignees(self->m_issueKey, self->m_projectKey, trimmed);
    });
}

QUrl AssigneePicker::sheet()
{
    return QUrl(u"qrc:/Orvane/screens/issue_list_screen/assignee_picker/AssigneeBottomSheet.qml"_s);
}

QCoro::Task<std::optional<responses::jira_user::JiraUser>> AssigneePicker::assigneeBottomSheet(QString issueKey,
                                                                                              QString projectKey)
{
    CommonFunctions::DialogOptions options;
    options.showDialogOnTablet = true;
    const QVariantMap properties{{u"issueKey"_s, issueKey}, {u"projectKey"_s, projectKey}};
    const QVariant content(sheet());
    const QString title = u"Assignee"_s;
    const QVariant chosen = co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
    const QVariantMap map = chosen.toMap();
    if (map.isEmpty())
        co_return std::nullopt;
    try {
        const json::JsonValue value = json::JsonValue::fromVariant(map);
        co_return responses::jira_user::JiraUser::fromJson(value.node());
    } catch (const std::exception &e) {
        qCWarning(lcAssigneePicker) << "the chosen user could not be read:" << e.what();
        co_return std::nullopt;
    }
}

} // namespace orvane::issue_list

#include "moc_assignee_picker.cpp"

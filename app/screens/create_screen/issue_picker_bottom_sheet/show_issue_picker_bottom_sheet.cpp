#include "app/screens/create_screen/issue_picker_bottom_sheet/show_issue_picker_bottom_sheet.h"

#include "app/app_localization/app_localization.h"
#include "app/app_util/common_functions.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane::create_screen {

QUrl issuePickerBottomSheetPage()
{
    return QUrl(u"qrc:/Orvane/screens/create_screen/issue_picker_bottom_sheet/view/IssuePickerBottomSheet.qml"_s);
}

QCoro::Task<QList<IssuePickerTicket>> showIssuePickerBottomSheet(QPointer<IssuePickerBloc> bloc, QString issueKey)
{
    if (!bloc)
        co_return {};
    // What the sheet shows at each loaded state is what it hands back.
    auto result = std::make_shared<QList<IssuePickerTicket>>();
    auto report = [bloc, result] {
        if (bloc && std::holds_alternative<IssuePickerLoaded>(bloc->state()))
            *result = bloc->selectedTickets();
    };
    report();
    const QMetaObject::Connection follow = QObject::connect(bloc.data(), &IssuePickerBloc::stateChanged, bloc.data(), report);

    CommonFunctions::DialogOptions options;
    options.showTitleBar = true;
    const QString title = localization::AppLocalization::current()->text(u"issue"_s, u"Issue"_s);
    const QVariantMap properties{{u"bloc"_s, QVariant::fromValue<QObject *>(bloc.data())}, {u"issueKey"_s, issueKey}};
    const QVariant content(issuePickerBottomSheetPage());
    co_await CommonFunctions::showDialogOrBottomsheet(content, properties, title, options);
    QObject::disconnect(follow);
    co_return *result;
}

} // namespace orvane::create_screen

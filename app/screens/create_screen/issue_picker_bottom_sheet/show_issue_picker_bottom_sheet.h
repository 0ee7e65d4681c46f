#pragma once

// Opens the issue picker for an issue over the caller's page, on the caller's
// picker bloc, and completes when it closes with the tickets ticked at the
// sheet's last shown result (empty when none was ticked or no result came).

#include "app/screens/create_screen/issue_picker_bottom_sheet/bloc/issue_picker_bloc.h"

#include <QCoro/QCoroTask>
#include <QPointer>

namespace orvane::create_screen {

QCoro::Task<QList<IssuePickerTicket>> showIssuePickerBottomSheet(QPointer<IssuePickerBloc> bloc, QString issueKey);

// The sheet's view, for openers in QML.
QUrl issuePickerBottomSheetPage();

} // namespace orvane::create_screen

#pragma once

// The last step every sign-in shares: the checked account goes to AppBloc,
// which stores it, makes it current and hands back the stored row.

#include "app/bloc/app_bloc.h"

#include <QCoro/QCoroTask>

#include <QPointer>

#include <optional>

namespace orvane::login {

// Posts AddUserToDatabase and waits for the stored row; absent when AppBloc is
// gone, storing failed or it took longer than the time-out.
QCoro::Task<std::optional<User>> storeAccount(QPointer<AppBloc> appBloc, NewAccountValues values);

} // namespace orvane::login

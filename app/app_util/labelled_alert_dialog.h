#pragma once

// The alert dialog of CommonFunctions with the English labels of its buttons:
// each button reads the translation of its key (`cancelText`, `submitText`),
// else its fallback (empty: the key itself); an empty key leaves the button
// out. Submit pops with `submitText`, then runs `onSubmit`. The route shown
// (null without a navigator) closes this one alert.

#include <QString>

#include <functional>

namespace orvane {

class NavigatorRoute;

NavigatorRoute *labelledAlertDialog(const QString &title, const QString &message, std::function<void()> onSubmit,
                                    const QString &cancelText, const QString &cancelFallback,
                                    const QString &submitText, const QString &submitFallback);

} // namespace orvane

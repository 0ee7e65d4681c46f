#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

namespace PageStateNs {
Q_NAMESPACE
QML_NAMED_ELEMENT(PageState)

// The page state a screen hands to the shared scaffold.
// Never stored or sent by position; the text form is "PageState.<value>".
enum class PageState {
    LOADED,
};
Q_ENUM_NS(PageState)

} // namespace PageStateNs

using PageState = PageStateNs::PageState;

} // namespace orvane

/*
 * Creates the controller for one search sheet, shows the sheet through the common dialog helper
 * and waits for it to finish. The controller gets no parent, so this coroutine is what disposes of
 * it after the dialog call returns. A process-wide observer, if set, receives the controller
 * before its opening search starts.
 */
#include "app/core_widgets/seach_bottom_sheet/array_search_bottom_sheet.h"

#include "app/app_util/common_functions.h"
#include "app/core/coro.h"
#include "app/core_widgets/seach_bottom_sheet/base_search_sheet_controller.h"

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace orvane::fields {

namespace {

const QUrl kSheet(u"qrc:/Orvane/core_widgets/seach_bottom_sheet/BaseSearchBottomSheet.qml"_s);

std::function<void(BaseSearchSheetController *)> &arraySearchBottomSheetOpenedObserver()
{
    static std::function<void(BaseSearchSheetController *)> observer;
    return observer;
}

} // namespace

void ArraySearchBottomSheet::setOpenedObserver(std::function<void(BaseSearchSheetController *)> observer)
{
    arraySearchBottomSheetOpenedObserver() = std::move(observer);
}

QCoro::Task<> ArraySearchBottomSheet::showSearchArrayBottomSheet(std::shared_ptr<ArraySearchBottomSheetParams> params,
                                                                 QPointer<FieldFormScope> bodyContext,
                                                                 FieldModelPtr fieldData)
{
    auto *controller = new BaseSearchSheetController(std::move(params), std::move(fieldData), bodyContext);
    // Turns null if the controller is destroyed during the wait, so the code after co_await does
    // not touch a dead object.
    QPointer<BaseSearchSheetController> guarded(controller);
    if (arraySearchBottomSheetOpenedObserver())
        arraySearchBottomSheetOpenedObserver()(controller);
    const QVariantMap properties{{u"controller"_s, QVariant::fromValue<QObject *>(controller)}};
    CommonFunctions::DialogOptions options;
    options.showTitleBar = false;
    options.dialogMinHeight = 0;
    options.padding = QMarginsF();
    // The opening search starts once the sheet is on screen.
    controller->open();
    // Named arguments: temporaries inside a co_await expression have
    // corrupted the heap with GCC 12.
    const QVariant sheet(kSheet);
    const QString noTitle;
    co_await CommonFunctions::showDialogOrBottomsheet(sheet, properties, noTitle, options);
    // Marking it closed cancels a pending delayed search, and deleteLater leaves the deletion to
    // the event loop, after handlers that are still running on the controller.
    if (guarded) {
        guarded->markClosed();
        guarded->deleteLater();
    }
}

} // namespace orvane::fields

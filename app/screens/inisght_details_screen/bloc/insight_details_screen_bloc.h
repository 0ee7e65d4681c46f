#pragma once

// The Insight object page of a Server or Data Center site: loads one object
// by its key and shows its attributes as the issue view's read-only field
// rows (a text, date or date-time row by the attribute's value kind). Every
// opening of the page makes its own.

#include "app/core/bloc/bloc.h"
#include "app/screens/inisght_details_screen/bloc/insight_details_screen_event.h"
#include "app/screens/inisght_details_screen/bloc/insight_details_screen_state.h"
#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"

#include <QList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace orvane::insight_details {

// The field row of one attribute, or nothing when its definition is missing
// or has neither a value kind nor a referenced object type.
std::optional<issue_details::IssueFieldsWidget>
attributeRow(const responses::insight_details_response::Attribute &attribute);
// One row per attribute that has one, in the response's order.
QList<issue_details::IssueFieldsWidget> attributeRows(const InsightDetailsResponse &response);

class InsightDetailsScreenBloc : public bloc::Bloc<InsightDetailsScreenEvent, InsightDetailsScreenState>
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::issue_details::IssueSectionsModel *rows READ rows CONSTANT)

public:
    explicit InsightDetailsScreenBloc(QObject *parent = nullptr);

    Q_INVOKABLE void loadDetailsRequest(const QString &objectKey) { add(LoadDetailsRequest{objectKey, {}, {}}); }
    issue_details::IssueSectionsModel *rows() { return &m_rows; }

protected:
    QVariantMap toMap(const InsightDetailsScreenState &state) const override;

private:
    using Emit = bloc::Emitter<InsightDetailsScreenState>;
    QCoro::Task<> onLoadDetails(LoadDetailsRequest event, Emit emitter);

    issue_details::IssueSectionsModel m_rows;
};

} // namespace orvane::insight_details

extern template class orvane::bloc::Bloc<orvane::insight_details::InsightDetailsScreenBloc::EventType, orvane::insight_details::InsightDetailsScreenBloc::StateType>;

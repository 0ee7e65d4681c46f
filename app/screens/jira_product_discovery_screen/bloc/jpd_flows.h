#pragma once

// The flows a Product Discovery page starts from its handlers and header
// chips: the view picker entries, the four sheets, creating and editing an
// idea, the card options, the status editor, the card configuration and the
// idea details. Each flow is registered by the module that owns it; the bloc
// reaches all of them through this one interface.

#include "app/core/json/json.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_kinds.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QVariantMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::jpd_screen {

class JiraProductDiscoveryBloc;

enum class JpdFlow {
    ViewPicker,           // rebuild the view picker's entries
    CreateIdea,           // the create chip
    FilterSheet,          // the filter chip
    SortSheet,            // the sort chip
    FieldsSheet,          // the fields chip
    GroupBySheet,         // the group-by chip
    ProjectConfiguration, // the settings chip (card configuration)
    EditIdea,             // an editable value of a card
    CardOptions,          // archive or restore
    EditStatus,           // the status transitions of an idea
    IdeaDetails,          // the idea details overlay
    RenameView,           // the sheet that asks for a view's new name
    PickEmoji,            // the dialog that picks a view's emoji
};

// What a flow is started with; each flow reads the members it needs.
struct JpdFlowRequest {
    JpdFlow flow = JpdFlow::ViewPicker;
    QString ideaKey{};
    std::optional<qint64> ideaId{};
    ProjectField field{};
    std::optional<json::JsonValue> value{};
    bool openInsights = false;
    QString currentName{}; // the rename sheet's starting text
    // What a sheet answered ({"name": ...} or {"emoji": ...}); left empty
    // when it was dismissed.
    std::shared_ptr<QVariantMap> answer{};
};

class JpdFlows
{
public:
    virtual ~JpdFlows() = default;
    // Runs the flow; completes when the flow is done (a sheet closed, a
    // transition applied). Never fails.
    virtual QCoro::Task<> run(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request) = 0;
};

// The app's flows, registered by their modules at start-up. A flow that no
// module registered is logged and does nothing.
class JpdFlowRegistry : public JpdFlows
{
public:
    using Handler = std::function<QCoro::Task<>(JiraProductDiscoveryBloc &, JpdFlowRequest)>;

    // Registers (or replaces) the handler of a flow, app-wide. The handler must
    // not be a capturing lambda coroutine: let it call a free coroutine.
    static void registerFlow(JpdFlow flow, Handler handler);
    static void unregisterFlow(JpdFlow flow);

    QCoro::Task<> run(JiraProductDiscoveryBloc &bloc, JpdFlowRequest request) override;

private:
    static QHash<int, Handler> &handlers();
};

} // namespace orvane::jpd_screen

import QtQuick
import Orvane

// The insight count of an idea; a tap opens the idea's details on its
// insights (not while an idea's details are open). The label takes no taps.
JpdFieldRow {
    id: view
    objectName: "jpdInsightsField"
    JpdIssueDetailsSource { id: source; bloc: view.controller ? view.controller.bloc : null }
    JpdCountArea {
        icon: "show_chart"
        count: view.cell.count || 0
        onTapped: {
            if (!view.controller || !view.controller.bloc || (source.details && source.details.open))
                return
            if (view.cell.ideaKey)
                view.controller.bloc.openIssueDetails(view.cell.ideaKey, true)
        }
    }
}

import QtQuick
import Orvane

// The comment count of an idea; a tap opens the idea's comments (not while an
// idea's details are open).
JpdFieldRow {
    id: view
    objectName: "jpdCommentsField"
    labelTaps: true
    JpdIssueDetailsSource { id: source; bloc: view.controller ? view.controller.bloc : null }
    function openComments() {
        if (source.details && source.details.open)
            return
        if (!view.cell.ideaKey)
            return
        AppNavigator.pushPage("qrc:/Orvane/screens/comments_screen/view/CommentsList.qml",
                              {issueKey: view.cell.ideaKey, projectType: "product_discovery"})
    }
    onLabelTapped: openComments()
    JpdCountArea {
        icon: "chat_bubble_outline"
        count: view.cell.count || 0
        onTapped: view.openComments()
    }
}

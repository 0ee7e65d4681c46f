import QtQuick
import Orvane

// The empty board: the shared no-results view with its two lines.
Item {
    objectName: "jpdEmptyView"
    NoResults {
        anchors.fill: parent
        interactive: false
        message: L.text("noIdeasToShow", "No ideas to show") + "\n"
                 + L.text("someIdeasMightNotBeVisibleDueToFilters", "Some ideas might not be visible due to filters")
    }
}

import QtQuick
import QtQuick.Layouts
import Orvane

// A row of pill-shaped tabs. The caller owns the selection: `currentIndex` is
// its controller's index, and a tap only calls `onTap` with the tab's position
// (a caller that ignores it keeps the old selection).
Item {
    id: bar

    // Each tab: {label: text, badge: text or undefined} (see CustomTab).
    property var tabs: []
    property int currentIndex: 0
    property var onTap: null                   // function(index)
    // Tabs are named prefix + position; a screen that shows two bars at once
    // gives one of them its own prefix.
    property string tabNamePrefix: "tab"

    implicitHeight: row.implicitHeight
    implicitWidth: row.implicitWidth + 20

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 0

        // One tab a position: a caller that gives its tabs anew (a badge's
        // count came) keeps the tabs themselves, so a press under way or the
        // keys' focus on a tab is not lost with it.
        Repeater {
            model: bar.tabs.length
            TabWidget {
                required property int index
                objectName: bar.tabNamePrefix + index
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                Layout.minimumWidth: 50 + 12
                tab: bar.tabs[index]
                selected: index === bar.currentIndex
                onClicked: () => {
                    if (typeof bar.onTap === "function")
                        bar.onTap(index)
                }
            }
        }
    }
}

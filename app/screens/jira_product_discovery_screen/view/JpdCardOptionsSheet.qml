import QtQuick
import Orvane

// The card options of an idea, a modal bottom sheet as high as its one row:
// the row archives the idea, or restores it in a view of archived ideas. A tap
// on it closes with {archive: true/false}; a tap on the dimmed board or a drag
// down closes without a result.
Item {
    id: frame
    objectName: "jpdCardOptionsSheet"
    anchors.fill: parent
    property bool containsArchived: false
    property bool closing: false
    // The drag handle and the row.
    readonly property real sheetHeight: 24 + 70

    SlidingSheet {
        id: slider
        snaps: [Math.min(1, frame.sheetHeight / Math.max(1, frame.height))]
        duration: 300
        content: Component {
            Item {
                TabStop.onActivated: {
                    frame.closing = true
                    AppNavigator.popRoute(frame, { archive: !frame.containsArchived })
                }
                width: parent ? parent.width : 0
                height: 70
                Row {
                    objectName: frame.containsArchived ? "jpdRestoreIdea" : "jpdArchiveIdea"
                    anchors.centerIn: parent
                    spacing: 8
                    Item {
                        width: 40; height: 40
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: frame.containsArchived ? "\u21BB" : "\u{1F5C3}"
                            font.pixelSize: 22
                            color: Theme.color(ColorKey.AccentColor)
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: frame.containsArchived ? L.text("restoreIdea", "Restore idea") : L.text("archiveIdea", "Archive idea")
                        font.family: "Montserrat"
                        font.pixelSize: 15
                        font.weight: 500
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
                MouseArea {
                    objectName: "jpdCardOptionsRow"
                    anchors.fill: parent
                    onClicked: {
                        frame.closing = true
                        AppNavigator.popRoute(frame, { archive: !frame.containsArchived })
                    }
                }
            }
        }
        onClosed: if (!frame.closing) { frame.closing = true; AppNavigator.popRoute(frame) }
    }
    // Opens once the frame has its size: the sheet's one snap is its height's
    // share of the window.
    property bool opened: false
    function openWhenSized() {
        if (opened || height <= 0)
            return
        opened = true
        slider.open()
    }
    onHeightChanged: openWhenSized()
    Component.onCompleted: openWhenSized()
}

import QtQuick
import QtQuick.Controls
import Orvane

// The bottom bar of narrow windows: the strip of the running Tempo tracker
// above the navigation entries (home, search, settings, create).
Rectangle {
    id: bar
    objectName: "kestronaBottomBar"

    property bool isVisible: true
    property var tracker: null
    property bool isTrackerRunning: false
    property string trackerIssueKey: ""
    property string trackerDescription: ""
    property int currentIndex: 0

    signal tapped(int position)
    signal createClicked()
    signal pauseClicked()
    signal trackerStripClicked()

    height: isVisible ? content.implicitHeight : 0
    visible: height > 0
    clip: true
    color: Theme.color(ColorKey.Background)

    Rectangle {
        // The soft shadow above the bar.
        width: parent.width
        height: 3
        gradient: Gradient {
            GradientStop { position: 0; color: "#00000000" }
            GradientStop { position: 1; color: "#22000000" }
        }
        y: -3
    }

    Column {
        id: content
        width: parent.width

        Item {
            TabStop.onActivated: bar.trackerStripClicked()
            id: strip
            objectName: "trackerStrip"
            visible: bar.tracker !== null && bar.tracker !== undefined
            width: parent.width
            height: visible ? 44 : 0
            MouseArea {
                objectName: "trackerStripTap"
                anchors.fill: parent
                onClicked: bar.trackerStripClicked()
            }
            Row {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 12
                ToolButton {
                    objectName: "trackerPauseButton"
                    width: 28
                    height: 28
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: SvgPicture {
                        svg: ShellIcons.svg(bar.isTrackerRunning ? "pause" : "play")
                        tint: Theme.color(ColorKey.PrimaryText)
                    }
                    onClicked: bar.pauseClicked()
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "trackerIssueKey"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.trackerIssueKey
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.PrimaryText)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "trackerDescription"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, bar.width * 0.35)
                    elide: Text.ElideRight
                    text: bar.trackerDescription.length ? bar.trackerDescription
                                                        : L.text("noTrackerDescription", "No tracker description")
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.AccentColor)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "trackerElapsed"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.tracker ? bar.tracker.elapsedText : "00:00:00.00"
                    font.family: "Helvetica"
                    font.pixelSize: 20
                    font.bold: true
                    color: "black"
                }
            }
        }

        Row {
            id: entries
            width: parent.width
            height: 56
            Repeater {
                model: [
                    { name: "home", objectName: "bottomBarHome" },
                    { name: "search", objectName: "bottomBarSearch" },
                    { name: "settings", objectName: "bottomBarSettings" },
                    { name: "plus", objectName: "bottomBarCreate" }
                ]
                delegate: Item {
                    TabStop.onActivated: index === 3 ? bar.createClicked() : bar.tapped(index)
                    required property int index
                    required property var modelData
                    objectName: modelData.objectName
                    width: entries.width / 4
                    height: entries.height
                    readonly property bool selected: index === bar.currentIndex
                    Rectangle {
                        visible: index === 3
                        anchors.centerIn: parent
                        width: 40
                        height: 40
                        radius: 20
                        color: Theme.color(ColorKey.AccentColor)
                        SvgPicture { anchors.centerIn: parent; width: 22; height: 22; svg: ShellIcons.svg("plus"); tint: "white" }
                        ToolTip.visible: createArea.containsMouse
                        ToolTip.delay: 500
                        ToolTip.timeout: 4000
                        ToolTip.text: L.text("create", "Create")
                    }
                    SvgPicture {
                        visible: index !== 3
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        svg: ShellIcons.svg(modelData.name, parent.selected)
                        tint: parent.selected ? Theme.color(ColorKey.AccentColor) : "#9E9E9E"
                    }
                    MouseArea {
                        id: createArea
                        anchors.fill: parent
                        hoverEnabled: index === 3
                        onClicked: index === 3 ? bar.createClicked() : bar.tapped(index)
                    }
                }
            }
        }
    }
}

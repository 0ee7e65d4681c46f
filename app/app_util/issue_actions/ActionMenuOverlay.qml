import QtQuick
import QtQuick.Controls
import Orvane

// A popup menu opened at the point of a click and kept inside the window:
// one 48-high row per entry (icon box, gap, title). Choosing a row pops with
// its index; a click outside or Escape pops without a value.
Item {
    id: frame
    objectName: "actionMenuOverlay"
    anchors.fill: parent

    // Rows of SingleIssueAction::toViewMap.
    property var entries: []
    property real clickX: 0
    property real clickY: 0
    // "wrap": titles in GrayText over at most two lines; "line": LightGrayText on one line.
    property string titleStyle: "wrap"
    property real menuWidth: 280

    property bool _chosen: false

    Component.onCompleted: Qt.callLater(() => menu.popup(frame, clickX, clickY))

    Menu {
        id: menu
        objectName: "actionMenu"
        width: frame.menuWidth
        margins: 8
        padding: 0
        topPadding: 8
        bottomPadding: 8
        modal: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        // A menu taller than the window keeps to it and scrolls, down to its
        // last entry.
        height: Math.min(implicitHeight, frame.height - 2 * margins)
        contentItem: AppListView {
            id: entryList
            objectName: "actionMenuList"
            implicitHeight: contentHeight
            model: menu.contentModel
            interactive: contentHeight > height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: menu.currentIndex
            ScrollIndicator.vertical: ScrollIndicator {}
            // The wheel moves the list by its own steps, to both ends (a
            // flicked wheel stops short of the last entries).
            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const max = Math.max(0, entryList.contentHeight - entryList.height)
                    const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 120 * 48
                    entryList.contentY = Math.max(0, Math.min(max, entryList.contentY - step))
                }
            }
        }
        background: Rectangle {
            radius: 10
            color: Theme.color(ColorKey.Background)
            border.color: Qt.rgba(0, 0, 0, 0.08)
        }
        onClosed: if (!frame._chosen) AppNavigator.popRoute(frame)

        Repeater {
            model: frame.entries
            MenuItem {
                id: row
                required property var modelData
                required property int index
                objectName: "actionMenuEntry" + index
                height: 48
                width: menu.width
                leftPadding: 16
                rightPadding: 16
                onTriggered: {
                    frame._chosen = true
                    AppNavigator.popRoute(frame, index)
                }
                contentItem: Row {
                    spacing: 10
                    Item {
                        width: 30
                        height: 24
                        anchors.verticalCenter: parent.verticalCenter
                        readonly property color tint: row.modelData.color.length > 0
                                                      ? row.modelData.color : Theme.color(ColorKey.AccentColor)
                        SvgPicture {
                            anchors.centerIn: parent
                            width: 24; height: 24
                            visible: row.modelData.svg.length > 0 || row.modelData.stock.length > 0
                            svg: row.modelData.svg.length > 0 ? row.modelData.svg : row.modelData.stock
                            tint: parent.tint
                            opacity: row.modelData.dimmed && row.modelData.color.length > 0 ? 0.5 : 1
                        }
                        KestronaGlyph {
                            anchors.centerIn: parent
                            visible: row.modelData.glyph > 0
                            code: row.modelData.glyph
                            size: 24
                            color: parent.tint
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "actionMenuTitle" + row.index
                        width: row.availableWidth - 40
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.title
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: frame.titleStyle === "wrap" ? Theme.color(ColorKey.GrayText)
                                                           : Theme.color(ColorKey.LightGrayText)
                        wrapMode: frame.titleStyle === "wrap" ? Text.Wrap : Text.NoWrap
                        maximumLineCount: frame.titleStyle === "wrap" ? 2 : 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}

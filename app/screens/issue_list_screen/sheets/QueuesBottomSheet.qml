import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The queues of a service-desk list; the selected one in the accent colour.
// Tapping a queue closes the sheet with it.
Item {
    id: sheet
    objectName: "queuesBottomSheet"

    property QueueChoiceModel queues

    readonly property real windowHeight: Window.height > 0 ? Window.height : 720
    implicitWidth: 600
    implicitHeight: Math.max(300, windowHeight - 160)
    height: implicitHeight

    AppListView {
        objectName: "queuesList"
        anchors.fill: parent
        clip: true
        model: sheet.queues
        delegate: Item {
            TabStop.onActivated: AppNavigator.popRoute(sheet, queueRow.index)
            TabStop.arrows: true
            id: queueRow
            required property int index
            required property string title
            required property string count
            required property bool hasCount
            required property bool selected
            objectName: "queueRow_" + index
            width: ListView.view.width
            height: 40
            Text {
                textFormat: Text.PlainText
                objectName: "queueTitle"
                anchors.left: parent.left
                anchors.right: countText.left
                anchors.verticalCenter: parent.verticalCenter
                text: queueRow.title
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: queueRow.selected ? Font.DemiBold : Font.Normal
                color: queueRow.selected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.GrayText)
            }
            Text {
                textFormat: Text.PlainText
                id: countText
                objectName: "queueCount"
                visible: queueRow.hasCount
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: queueRow.count
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: queueRow.selected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
            }
            MouseArea {
                objectName: "queueRowTap_" + queueRow.index
                anchors.fill: parent
                onClicked: AppNavigator.popRoute(sheet, queueRow.index)
            }
        }
    }
}

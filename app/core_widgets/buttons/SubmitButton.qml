import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvane

// The raised button of forms. Without `pressAction` it is disabled. While
// `loading`, its label is a 22 by 22 progress indicator; the loading flag
// changes only the label, a press still runs `pressAction`.
Item {
    id: root

    property color backgroundColor: Theme.color(ColorKey.AccentColor)
    property var text
    property var pressAction: null
    property real minimumWidth: 0
    property real minimumHeight: 0
    property color textColor: "white"
    property int fontWeight: 400
    property bool loading: false
    property color loadingColor: Theme.color(ColorKey.Background)
    property real padding: 0
    property real textPadding: 0
    property real textSize: 14

    readonly property alias button: button

    implicitWidth: button.implicitWidth + 2 * padding
    implicitHeight: button.implicitHeight + 2 * padding

    Button {
        id: button
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        height: root.height - 2 * root.padding
        enabled: typeof root.pressAction === "function"
        leftPadding: ScreenUtil.w(16)
        rightPadding: ScreenUtil.w(16)
        topPadding: Theme.light.buttonPaddingVertical
        bottomPadding: Theme.light.buttonPaddingVertical
        topInset: 0
        bottomInset: 0
        implicitWidth: Math.max(root.minimumWidth, implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(root.minimumHeight, 36, implicitContentHeight + topPadding + bottomPadding)
        background: Rectangle {
            implicitHeight: 36
            radius: Theme.light.buttonRadius
            color: root.backgroundColor
            opacity: button.enabled ? 1 : 0.38
            border.width: button.down ? 1 : 0
            border.color: Qt.darker(root.backgroundColor, 1.2)
        }

        contentItem: Item {
            implicitWidth: root.loading ? indicator.width + 2 * root.textPadding : label.implicitWidth
            implicitHeight: root.loading ? indicator.height + 2 * root.textPadding : label.implicitHeight

            BusyIndicator {
                id: indicator
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                visible: root.loading
                running: root.loading
                width: 22
                height: 22
                padding: 0
                Material.accent: root.loadingColor
            }
            AppBodyText {
                id: label
                objectName: "label"
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width)
                visible: !root.loading
                text: root.text
                color: root.textColor
                textAlign: Text.AlignHCenter
                padding: root.textPadding
                textSize: root.textSize
                fontWeight: root.fontWeight
            }
        }

        onClicked: root.pressAction()
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Orvane

// A box of the window's width with a circular progress indicator at its centre.
Rectangle {
    id: root
    property color backgroundColor: "white"
    property color indicatorColor: Theme.color(ColorKey.AccentColor)

    color: backgroundColor
    width: ScreenUtil.sw(1)
    height: ScreenUtil.sh(1)

    BusyIndicator {
        objectName: "indicator"
        anchors.centerIn: parent
        running: root.visible
        Material.accent: root.indicatorColor
    }
}

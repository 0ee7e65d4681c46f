import QtQuick
import Orvane

// The label at the start of a field row: nothing on wide cards, else the
// field's name in a box of a share of the window width.
Item {
    TabStop.onActivated: label.tapped()
    id: label
    objectName: "jpdFieldLabel"
    property string name
    property bool details: false
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    signal tapped()

    readonly property real labelWidth: JPDTheme.fieldLabelWidth(details, windowWidth, windowHeight)
    visible: labelWidth > 0
    width: visible ? labelWidth : 0
    height: 35

    Text {
        textFormat: Text.PlainText
        objectName: "jpdFieldLabelText"
        anchors.fill: parent
        text: label.name
        font.family: "Montserrat"
        font.pixelSize: 12
        font.weight: JPDTheme.fieldLabelWeight(label.windowWidth, label.windowHeight)
        color: Theme.color(ColorKey.LightGrayText)
        elide: Text.ElideRight
        maximumLineCount: 1
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft
    }
    MouseArea {
        anchors.fill: parent
        onClicked: label.tapped()
    }
}

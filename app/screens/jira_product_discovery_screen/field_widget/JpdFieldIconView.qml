import QtQuick
import Orvane

// The icon of a field (a Material glyph or one of the field vector icons),
// tinted in the grey text colour.
Item {
    id: view
    property var icon: ({kind: "none"})
    readonly property color tint: Theme.color(ColorKey.GrayText)
    width: icon.kind === "none" ? 0 : icon.width
    height: icon.kind === "none" ? 0 : icon.height
    Text {
        textFormat: Text.PlainText
        visible: view.icon.kind === "material"
        anchors.centerIn: parent
        text: view.icon.name || ""
        font.family: "Material Icons"
        font.pixelSize: 18
        color: view.tint
    }
    Image {
        visible: view.icon.kind === "svg"
        anchors.fill: parent
        source: view.icon.kind === "svg" ? PageElements.assetUrl("assets/" + view.icon.name) : ""
        sourceSize: Qt.size(view.width * 2, view.height * 2)
        fillMode: Image.PreserveAspectFit
    }
}

import QtQuick
import Orvane

// A one-line heading: spaces become non-breaking spaces, so it breaks only by
// an ellipsis; at most the window's size.
Item {
    id: root
    property var text
    property color color: Theme.color(ColorKey.PrimaryText)
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    // A Text.AlignLeft/Right/HCenter value; -1 is the start side.
    property int alignment: -1
    property real fontSize: 20
    property int fontWeight: 700

    readonly property alias label: label

    implicitWidth: Math.min(ScreenUtil.sw(1), label.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.min(ScreenUtil.sh(1), label.implicitHeight + topPadding + bottomPadding)

    Text {
        id: label
        x: root.leftPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        text: PageElements.nonBreaking((root.text === undefined || root.text === null) ? "" : String(root.text))
        textFormat: Text.PlainText
        color: root.color
        font.family: "Montserrat"
        font.pixelSize: root.fontSize
        font.weight: root.fontWeight
        horizontalAlignment: root.alignment >= 0 ? root.alignment
                                                 : (AppBlocValues.isRightToLeft ? Text.AlignRight : Text.AlignLeft)
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}

import QtQuick
import Orvane

// Body text of every screen: Montserrat in the given colour, size, weight and
// style, inside `padding`, in a box from `minWidth` to `maxWidth` wide and at
// most the window's height. With `pressAction` (a function) the padded text
// is a tap target with feedback.
Item {
    TabStop.onActivated: root.pressAction()
    TabStop.enabled: root.pressable
    id: root

    // The text; undefined or null shows as the empty text.
    property var text
    property color color: Theme.color(ColorKey.PrimaryText)
    property string fontStyle: "normal"        // "normal" or "italic"
    property int fontWeight: 400
    property int maxLines: 10
    property real maxWidth: ScreenUtil.sw(1)
    property real minWidth: 0
    property var pressAction: null
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property bool softwrap: true
    property int textAlign: Text.AlignHCenter
    property string textDecoration: "none"     // "none", "underline" or "lineThrough"
    property int textOverflow: Text.ElideRight
    property real textSize: 14

    readonly property string shownText: (text === undefined || text === null) ? "" : String(text)
    readonly property alias label: label
    readonly property bool pressable: typeof pressAction === "function"

    implicitWidth: Math.max(minWidth, Math.min(maxWidth, label.implicitWidth + leftPadding + rightPadding))
    implicitHeight: Math.min(ScreenUtil.sh(1), label.implicitHeight + topPadding + bottomPadding)

    Text {
        id: label
        x: root.leftPadding
        y: root.topPadding
        width: Math.max(0, root.width - root.leftPadding - root.rightPadding)
        height: Math.min(implicitHeight, Math.max(0, root.height - root.topPadding - root.bottomPadding))
        text: root.shownText
        textFormat: Text.PlainText
        color: root.color
        font.family: "Montserrat"
        font.pixelSize: root.textSize
        font.weight: root.fontWeight
        font.italic: root.fontStyle === "italic"
        font.underline: root.textDecoration === "underline"
        font.strikeout: root.textDecoration === "lineThrough"
        horizontalAlignment: root.textAlign
        verticalAlignment: Text.AlignVCenter
        wrapMode: root.softwrap ? Text.Wrap : Text.NoWrap
        maximumLineCount: root.maxLines
        elide: root.textOverflow
    }

    Rectangle {
        anchors.fill: parent
        visible: root.pressable && tap.pressed
        color: root.color
        opacity: 0.12
        radius: 4
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        enabled: root.pressable
        cursorShape: root.pressable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.pressAction()
    }
}

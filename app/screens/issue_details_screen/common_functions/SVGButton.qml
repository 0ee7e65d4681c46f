import QtQuick
import Orvane

// A tappable inline SVG (markup or a KestronaSVGIcons name), inset 8 on every side.
Item {
    id: button

    property string svg
    property var svgWidth                     // undefined: 15 scaled pixels
    property real svgHeight: 20
    property var color                        // undefined: the SVG's own colours
    property var onTap: null                  // a function, or null

    implicitWidth: picture.width + 16
    implicitHeight: picture.height + 16

    // A tab stop while it acts: Enter and Space press it as a tap does.
    activeFocusOnTab: visible && enabled && typeof onTap === "function"
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !(event.modifiers & ~Qt.KeypadModifier) && typeof button.onTap === "function") {
            event.accepted = true
            if (!event.isAutoRepeat)
                button.onTap()
        }
    }

    SvgPicture {
        id: picture
        objectName: "svg"
        x: 8
        y: 8
        width: button.svgWidth === undefined || button.svgWidth === null ? ScreenUtil.w(15) : button.svgWidth
        height: button.svgHeight
        svg: button.svg
        tint: button.color
    }

    MouseArea {
        objectName: "tapArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof button.onTap === "function") button.onTap()
    }
}

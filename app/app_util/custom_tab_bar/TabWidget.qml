import QtQuick
import Orvane

// One tab of CustomTabBar: a raised rounded button with the label and, when
// the tab has a badge text (even the empty one), a round badge after it.
Item {
    id: tabWidget

    property var tab: ({ label: "" })
    property bool selected: false
    property var onClicked: null               // function()

    readonly property bool hasBadge: tab !== undefined && tab !== null && tab.badge !== undefined && tab.badge !== null
    readonly property alias pressed: tap.pressed
    readonly property real elevation: selected || tap.pressed ? 2 : 1
    readonly property alias labelItem: label
    readonly property alias badgeItem: badge

    readonly property real badgeSpace: hasBadge ? 5 + 16 : 0

    // A tab stop: Enter and Space choose the tab as a tap does; Left and
    // Right move to the tab beside it.
    activeFocusOnTab: visible
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !(event.modifiers & ~Qt.KeypadModifier)) {
            event.accepted = true
            if (!event.isAutoRepeat && typeof tabWidget.onClicked === "function")
                tabWidget.onClicked()
        } else if ((event.key === Qt.Key_Left || event.key === Qt.Key_Right) && event.modifiers === Qt.NoModifier) {
            event.accepted = true
            const after = (event.key === Qt.Key_Right) !== (Qt.application.layoutDirection === Qt.RightToLeft)
            let next = null
            const siblings = tabWidget.parent ? tabWidget.parent.children : []
            for (let i = 0; i < siblings.length; ++i) {
                const other = siblings[i]
                if (other === tabWidget || !other.visible || !other.activeFocusOnTab || other.tabWidgetOfBar !== true)
                    continue
                const dx = other.x - tabWidget.x
                if ((after ? dx > 0 : dx < 0) && (next === null || Math.abs(dx) < Math.abs(next.x - tabWidget.x)))
                    next = other
            }
            if (next)
                next.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    // Tells the tabs of one bar from the other items beside them.
    readonly property bool tabWidgetOfBar: true
    // 6 of space on each side around a button of 50 × 40 to 150 × 60.
    implicitWidth: Math.min(150, Math.max(50, label.implicitWidth + badgeSpace + 30)) + 12
    implicitHeight: Math.min(60, Math.max(40, Math.max(label.implicitHeight, 16) + 10))

    Rectangle {
        id: shadow
        x: button.x
        y: button.y + tabWidget.elevation
        width: button.width
        height: button.height
        radius: 6
        color: "#000000"
        opacity: 0.12
    }

    Rectangle {
        id: button
        objectName: "button"
        x: 6
        width: parent.width - 12
        height: parent.height
        radius: 6
        color: tabWidget.selected ? Theme.color(ColorKey.SelectedChip) : Theme.color(ColorKey.UnselectedChip)

        Row {
            id: content
            anchors.centerIn: parent
            spacing: 5

            Text {
                id: label
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, Math.min(implicitWidth, button.width - 30 - tabWidget.badgeSpace))
                text: tabWidget.tab && tabWidget.tab.label !== undefined ? String(tabWidget.tab.label) : ""
                textFormat: Text.PlainText
                font.family: "Montserrat"
                font.pixelSize: 12
                font.weight: tabWidget.selected ? 500 : 400
                color: tabWidget.selected ? Theme.color(ColorKey.AccentColor) : Theme.color(ColorKey.LightGrayText)
                elide: Text.ElideRight
            }

            Rectangle {
                id: badge
                objectName: "badge"
                visible: tabWidget.hasBadge
                anchors.verticalCenter: parent.verticalCenter
                width: visible ? 16 : 0
                height: 16
                radius: 8
                color: Theme.color(ColorKey.AccentColor)

                Text {
                    anchors.centerIn: parent
                    text: tabWidget.hasBadge ? String(tabWidget.tab.badge) : ""
                    textFormat: Text.PlainText
                    font.family: "Montserrat"
                    font.pixelSize: 10
                    color: "white"
                }
            }
        }

        MouseArea {
            id: tap
            objectName: "tapArea"
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (typeof tabWidget.onClicked === "function") tabWidget.onClicked()
        }
    }
}

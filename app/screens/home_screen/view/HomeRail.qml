import QtQuick
import QtQuick.Controls
import Orvane

// The slim side rail of wide windows: home, search, settings and create. Its
// width follows `progress` (0 to 1); the entries show once it is complete.
Rectangle {
    id: rail
    objectName: "homeRail"

    property real progress: 1
    property int currentPage: 0

    signal tapped(int position)
    signal createClicked()

    width: 70 * progress
    visible: width > 0
    clip: true
    color: Theme.color(ColorKey.Background)

    // A rail entry's tip, beside the entry to its right: above it, it would
    // cover the entry before it.
    // It shows while the pointer rests on the entry, for 4 s at most, and goes
    // with a click: a tip left open would stand over the page the click opened.
    component RailTip: PlainToolTip {
        x: parent ? parent.width + 6 : 0
        y: parent ? (parent.height - height) / 2 : 0
        delay: 500
        timeout: 4000
    }

    Column {
        visible: rail.progress >= 1
        anchors.horizontalCenter: parent.horizontalCenter
        y: 16
        spacing: 12
        Repeater {
            model: [
                { name: "home", label: "Home", key: "home", position: 0, page: 0, objectName: "railHome" },
                { name: "search", label: "Search", key: "search", position: 1, page: 1, objectName: "railSearch" },
                { name: "settings", label: "Settings", key: "settings", position: 3, page: 2, objectName: "railSettings" }
            ]
            delegate: Item {
                required property var modelData
                objectName: modelData.objectName
                width: 56
                height: 44
                readonly property bool selected: rail.currentPage === modelData.page
                // A tab stop: Enter and Space go to the page as a tap does.
                activeFocusOnTab: true
                Keys.onPressed: (event) => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                            && !(event.modifiers & ~Qt.KeypadModifier)) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            rail.tapped(modelData.position)
                    }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 48
                    height: 32
                    radius: 16
                    color: parent.selected ? Qt.alpha(Theme.color(ColorKey.AccentColor), 0.12) : "transparent"
                    Behavior on color { ColorAnimation { duration: 300 } }
                }
                SvgPicture {
                    anchors.centerIn: parent
                    width: 20 * rail.progress
                    height: 20 * rail.progress
                    svg: ShellIcons.svg(modelData.name, parent.selected)
                    tint: parent.selected ? Theme.color(ColorKey.AccentColor) : "#9E9E9E"
                }
                RailTip {
                    id: tip
                    objectName: "railTip_" + modelData.name
                    text: L.text(modelData.key, modelData.label)
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onContainsMouseChanged: containsMouse ? tip.open() : tip.close()
                    onClicked: {
                        tip.close()
                        rail.tapped(modelData.position)
                    }
                }
            }
        }
        Rectangle {
            objectName: "railCreate"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            radius: 10
            color: Theme.color(ColorKey.AccentColor)
            activeFocusOnTab: true
            Keys.onPressed: (event) => {
                if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                        && !(event.modifiers & ~Qt.KeypadModifier)) {
                    event.accepted = true
                    if (!event.isAutoRepeat)
                        rail.createClicked()
                }
            }
            SvgPicture { anchors.centerIn: parent; width: 22; height: 22; svg: ShellIcons.svg("plus"); tint: "white" }
            RailTip {
                id: createTip
                objectName: "railTip_create"
                text: L.text("create", "Create")
            }
            MouseArea {
                id: createArea
                anchors.fill: parent
                hoverEnabled: true
                onContainsMouseChanged: containsMouse ? createTip.open() : createTip.close()
                onClicked: {
                    createTip.close()
                    rail.createClicked()
                }
            }
        }
    }
}

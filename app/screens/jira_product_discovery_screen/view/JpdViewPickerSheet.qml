import QtQuick
import QtQuick.Controls
import Orvane

// The view picker: one list per view set (sets of the type "SINGLE" are not
// shown); choosing a view closes it with {"view": its choice}. The new-view
// menu of a section's "Create a view" row offers the four kinds.
Item {
    id: picker
    objectName: "jpdViewPicker"
    property var sets: []
    property var viewPicker: null
    property real windowWidth: Window.width
    property real windowHeight: Window.height
    readonly property bool canCreate: Math.min(windowWidth, windowHeight) >= 600
    property string menuSection: ""

    implicitWidth: 420
    implicitHeight: Math.max(300, column.implicitHeight)

    Column {
        id: column
        width: parent.width
        Repeater {
            model: picker.sets
            Column {
                required property var modelData
                width: column.width
                visible: modelData.type !== "SINGLE"
                Repeater {
                    model: modelData.type !== "SINGLE" ? modelData.rows : []
                    ViewWidget {
                        required property var modelData
                        width: column.width
                        row: modelData
                        canCreate: picker.canCreate
                        onChosen: choice => AppNavigator.popRoute(picker, {view: choice})
                        onCreateAt: (x, y, sectionId) => {
                            picker.menuSection = sectionId
                            const p = picker.mapFromItem(null, x, y)
                            newViewMenu.popup(p.x, p.y)
                        }
                    }
                }
            }
        }
    }

    Menu {
        id: newViewMenu
        objectName: "jpdNewViewMenu"
        Repeater {
            model: ["list", "board", "matrix", "timeline"]
            MenuItem {
                required property string modelData
                objectName: "jpdNewView_" + modelData
                height: 48
                contentItem: Row {
                    spacing: 10
                    JpdViewKindIcon { anchors.verticalCenter: parent.verticalCenter; kind: modelData === "list" ? "table" : modelData }
                    Text {
                        width: 200
                        anchors.verticalCenter: parent.verticalCenter
                        elide: Text.ElideRight
                        text: L.text("createANew", "Create a new") + " " + L.text(modelData, modelData)
                        font.family: "Montserrat"
                        font.pixelSize: 14
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
                onTriggered: if (picker.viewPicker) picker.viewPicker.createNewView(modelData, picker.menuSection)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// The view picker: one list per view set (sets of the type "SINGLE" are not
// shown); choosing a view closes it with {"view": its choice}. The new-view
// menu of a section's "Create a view" row offers the four kinds. A row's menu
// renames the view or section, or changes or removes a view's emoji: it
// closes the picker with {"edit": the action, "id": the view's or section's id}.
Item {
    id: picker
    objectName: "jpdViewPicker"
    property var sets: []
    property var viewPicker: null
    property bool canEdit: false
    property string editId: ""
    property bool editSection: false
    property bool editHasEmoji: false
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
                        canEdit: picker.canEdit
                        onChosen: choice => AppNavigator.popRoute(picker, {view: choice})
                        onEditAt: (x, y, id, section, hasEmoji) => {
                            picker.editId = id
                            picker.editSection = section
                            picker.editHasEmoji = hasEmoji
                            const p = picker.mapFromItem(null, x, y)
                            editMenu.popup(p.x, p.y)
                        }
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
        id: editMenu
        objectName: "jpdViewEditMenu"
        Repeater {
            model: [
                {action: "rename", text: L.text("rename", "Rename"), shown: true},
                {action: "editEmoji", text: L.text("changeEmoji", "Change emoji"), shown: !picker.editSection},
                {action: "remove emoji", text: L.text("removeEmoji", "Remove emoji"), shown: !picker.editSection && picker.editHasEmoji}
            ]
            MenuItem {
                required property var modelData
                objectName: "jpdViewEdit_" + modelData.action.replace(" ", "_")
                visible: modelData.shown
                height: visible ? 48 : 0
                text: modelData.text
                contentItem: ControlText { alignment: Qt.AlignLeft }
                font.family: "Montserrat"
                onTriggered: AppNavigator.popRoute(picker, {edit: modelData.action, id: picker.editId})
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
                        textFormat: Text.PlainText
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

import QtQuick
import QtQuick.Controls
import Orvane

// Restricts who sees the comment: a menu of "All Users" and the project's
// roles (those with users, then those with groups). Each opening loads the
// roles anew; the chosen text goes to `visibilityChanged`.
ToolButton {
    id: root
    objectName: "visibilityButton"
    property RichTextController controller
    property string issueKey: ""
    property var visibilityBloc: BlocRegistry.visibilityBloc
    signal visibilityChanged(string value)

    // The icon font's "visibility" ligature: the app's fonts have no emoji.
    text: "visibility"
    font.family: "Material Icons"
    font.capitalization: Font.MixedCase
    font.pixelSize: 18
    ToolTip.visible: hovered
    ToolTip.text: L.text("insertVisibility", "Insert Visibility")
    onClicked: {
        if (menu.opened) {
            menu.close()
            return
        }
        root.visibilityBloc.requestVisibility(root.issueKey)
        menu.open()
    }

    Popup {
        id: menu
        objectName: "visibilityMenu"
        y: root.height
        width: 190
        height: 215
        padding: 8
        readonly property var blocState: root.visibilityBloc ? root.visibilityBloc.state : ({})
        contentItem: Item {
            BusyIndicator {
                anchors.centerIn: parent
                visible: menu.blocState.kind === "VisibilityLoading"
                running: visible
            }
            Text {
                objectName: "visibilityError"
                anchors.centerIn: parent
                visible: menu.blocState.kind === "ErrorLoadingVisibility"
                text: L.text("errorLoadingData", "Error Loading Data")
                color: "black"
            }
            ListView {
                anchors.fill: parent
                clip: true
                visible: menu.blocState.kind === "VisibilityLoaded"
                model: visible ? menu.blocState.rows : []
                delegate: Item {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "visibilityRow" + index
                    width: ListView.view.width
                    height: modelData.kind === "divider" ? 9 : 28
                    Rectangle {
                        visible: entry.modelData.kind === "divider"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 1
                        color: "#E0E0E0"
                    }
                    Text {
                        visible: entry.modelData.kind !== "divider"
                        anchors.verticalCenter: parent.verticalCenter
                        color: "black"
                        font.bold: entry.modelData.kind === "heading"
                        text: entry.modelData.kind === "allUsers" ? L.text("allUsers", "All Users")
                            : entry.modelData.kind === "heading" ? (entry.modelData.text === "groups" ? L.text("groups", "Groups") : L.text("projectRoles", "Project Roles"))
                            : entry.modelData.text
                    }
                    TapHandler {
                        enabled: entry.modelData.kind === "allUsers" || entry.modelData.kind === "role"
                        onTapped: {
                            root.visibilityChanged(entry.modelData.kind === "allUsers" ? "All Users" : entry.modelData.text)
                            menu.close()
                        }
                    }
                }
            }
        }
    }
}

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
    ToolTip.delay: 500
    ToolTip.timeout: 4000
    ToolTip.text: L.text("insertVisibility", "Insert Visibility")
    onClicked: {
        if (menu.opened) {
            menu.close()
            return
        }
        root.visibilityBloc.requestVisibility(root.issueKey)
        menu.y = menu.fitsBelow() ? root.height : -menu.height
        menu.open()
    }

    // Opens under the button where the window has room for it, else above
    // it, and never past the window's edges. It takes the keyboard focus, so
    // Escape closes it (and only it).
    Popup {
        id: menu
        objectName: "visibilityMenu"
        y: root.height
        width: 190
        height: 215
        padding: 8
        margins: 8
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: if (root.controller) root.controller.returnFocus()
        function fitsBelow() {
            const window = root.Window.window
            if (!window)
                return true
            const bottom = root.mapToItem(null, 0, root.height).y + menu.height + menu.margins
            return bottom <= window.height
        }
        readonly property var blocState: root.visibilityBloc ? root.visibilityBloc.state : ({})
        background: Rectangle {
            color: "white"
            radius: 8
            border.color: "#DFE1E6"
        }
        contentItem: Item {
            BusyIndicator {
                anchors.centerIn: parent
                visible: menu.blocState.kind === "VisibilityLoading"
                running: visible
            }
            FailureState {
                objectName: "visibilityError"
                namePrefix: "visibilityError"
                anchors.fill: parent
                visible: menu.blocState.kind === "ErrorLoadingVisibility"
                title: L.text("errorLoadingData", "Error Loading Data")
                message: visible ? (menu.blocState.message || "") : ""
                onRetry: root.visibilityBloc.requestVisibility(root.issueKey)
            }
            AppListView {
                anchors.fill: parent
                clip: true
                visible: menu.blocState.kind === "VisibilityLoaded"
                model: visible ? menu.blocState.rows : []
                delegate: Item {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "visibilityRow" + index
                    readonly property bool choosable: modelData.kind === "allUsers" || modelData.kind === "role"
                    function choose() {
                        root.visibilityChanged(modelData.kind === "allUsers" ? "All Users" : modelData.text)
                        menu.close()
                    }
                    // A row that can be chosen is a tab stop; Up and Down walk them.
                    TabStop.enabled: choosable
                    TabStop.arrows: true
                    TabStop.onActivated: choose()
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
                        textFormat: Text.PlainText
                        visible: entry.modelData.kind !== "divider"
                        anchors.verticalCenter: parent.verticalCenter
                        color: "black"
                        font.bold: entry.modelData.kind === "heading"
                        text: entry.modelData.kind === "allUsers" ? L.text("allUsers", "All Users")
                            : entry.modelData.kind === "heading" ? (entry.modelData.text === "groups" ? L.text("groups", "Groups") : L.text("projectRoles", "Project Roles"))
                            : entry.modelData.text
                    }
                    TapHandler {
                        enabled: entry.choosable
                        onTapped: entry.choose()
                    }
                }
            }
        }
    }
}

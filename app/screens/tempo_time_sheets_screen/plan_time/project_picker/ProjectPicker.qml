import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The project field of the Tempo plan form: the label, then a box showing
// the chosen project or a placeholder. A tap opens a sheet from the bottom
// (stops at 60, 80 and 100 % of the window) with a search box over the
// owner's projects; a tap on a project picks it. The field loads nothing:
// the owner passes its project list and hears the choice through
// `selected` and `cleared`.
Item {
    id: root
    objectName: "projectPicker"

    property string label: L.text("project", "Project")
    property string placeholder: L.text("selectProject", "Select project")
    // The owner's project, carried as an issue record ({} for none).
    property var initialSelection: ({})
    property var projects: []

    signal selected(var project)
    signal cleared()

    readonly property alias controller: controller
    readonly property alias sheet: sheet

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 20

    ProjectPickerController {
        id: controller
        ownerProject: root.initialSelection || ({})
        projects: root.projects || []
        onPicked: project => {
            root.selected(project)
            sheet.close()
        }
        onCleared: root.cleared()
    }

    function openSheet() {
        controller.openSheet()
        searchInput.text = ""
        sheet.snap = 0.6
        sheet.open()
        searchInput.forceActiveFocus()
    }

    // A project avatar, 25 by 25, in a circle.
    component Avatar: Image {
        property string url
        property var ctl
        width: 25
        height: 25
        sourceSize: Qt.size(50, 50)
        source: url.length && ctl ? SiteImages.source(ctl.iconSource(url), { circle: true, cover: true, updateUrl: false }) : ""
    }

    Column {
        id: column
        width: parent.width
        spacing: 10

        Row {
            spacing: 5
            Text {
                textFormat: Text.PlainText
                text: root.label
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.PrimaryColor)
            }
            Text {
                text: "*"
                font.pixelSize: 14
                color: Theme.color(ColorKey.RedColor)
            }
        }

        Rectangle {
            TabStop.onActivated: root.openSheet()
            id: box
            objectName: "projectPickerBox"
            width: parent.width
            height: 60
            radius: 6
            color: "#F4F5F7"

            MouseArea {
                objectName: "projectPickerOpen"
                anchors.fill: parent
                onClicked: root.openSheet()
            }

            Text {
                textFormat: Text.PlainText
                objectName: "projectPickerPlaceholder"
                visible: !controller.hasShownProject
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.placeholder
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.color(ColorKey.LightGrayText)
            }
            // The arrow keeps its taps: only the rest of the box opens the sheet.
            KestronaSvgIcon {
                visible: !controller.hasShownProject
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 28
                height: 28
                name: "selectFieldRightIcon"
                MouseArea { anchors.fill: parent }
            }

            Row {
                visible: controller.hasShownProject
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: shownClear.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Avatar {
                    anchors.verticalCenter: parent.verticalCenter
                    url: controller.shownProject.iconUrl || ""
                    ctl: controller
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "projectPickerShownKey"
                    anchors.verticalCenter: parent.verticalCenter
                    text: controller.shownProject.key || ""
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.color(ColorKey.AccentColor)
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "projectPickerShownName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, box.width - 160)
                    text: controller.shownProject.summary || ""
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.SecondaryText)
                }
            }
            ToolButton {
                id: shownClear
                objectName: "projectPickerClear"
                visible: controller.hasShownProject
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                text: "×"
                font.pixelSize: 18
                palette.buttonText: "grey"
                onClicked: controller.clear()
            }
        }
    }

    Drawer {
        id: sheet
        objectName: "projectPickerSheet"
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        modal: true
        dim: true
        interactive: true
        width: parent ? parent.width : 0
        property real snap: 0.6
        readonly property real windowHeight: parent ? parent.height : 720
        height: Math.max(windowHeight * 0.2, Math.min(windowHeight * snap, windowHeight * 0.9 - 50))
        background: Rectangle { color: "white"; radius: 16 }
        onClosed: searchInput.focus = false

        contentItem: Item {
            // The drag handle: dragging it moves between the stops.
            Item {
                id: handle
                objectName: "projectPickerHandle"
                width: parent.width
                height: 40
                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 8
                    radius: 4
                    color: "black"
                }
                // keyboard: dragging the panel's height is the pointer's; every control in it is reached by Tab
                MouseArea {
                    anchors.fill: parent
                    property real startY: 0
                    onPressed: mouse => startY = mouse.y
                    onReleased: mouse => {
                        const moved = (startY - mouse.y) / sheet.windowHeight
                        const stops = [0.6, 0.8, 1.0]
                        const wanted = sheet.snap + moved
                        if (wanted < 0.45) { sheet.close(); return }
                        let best = stops[0]
                        for (const s of stops) if (Math.abs(s - wanted) < Math.abs(best - wanted)) best = s
                        sheet.snap = best
                    }
                }
            }

            Item {
                id: searchRow
                anchors.top: handle.bottom
                width: parent.width
                height: 48
                ToolButton {
                    id: back
                    objectName: "projectPickerBack"
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: "←"
                    font.pixelSize: Math.min(root.Window.width, root.Window.height) > 600 ? 26 : 20
                    onClicked: sheet.close()
                }
                TextField {
                    id: searchInput
                    objectName: "projectPickerSearch"
                    anchors.left: back.right
                    anchors.right: searchClear.left
                    anchors.verticalCenter: parent.verticalCenter
                    background: Item {}
                    placeholderText: L.text("startTypingHere", "Start typing here")
                    placeholderTextColor: Theme.color(ColorKey.Hint)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    onTextEdited: controller.search(text)
                    // Enter runs the search at once with the text as it stands.
                    onAccepted: controller.search(text)
                }
                ToolButton {
                    id: searchClear
                    objectName: "projectPickerSearchClear"
                    focusPolicy: Qt.NoFocus
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    text: "×"
                    font.pixelSize: 18
                    palette.buttonText: "grey"
                    onClicked: {
                        if (searchInput.text.length === 0)
                            return
                        searchInput.text = ""
                        controller.clearSearch()
                    }
                }
            }

            Item {
                anchors.top: searchRow.bottom
                anchors.topMargin: 15
                anchors.bottom: parent.bottom
                width: parent.width

                Text {
                    objectName: "projectPickerEmpty"
                    visible: controller.shownProjects.length === 0
                    anchors.centerIn: parent
                    text: L.text("noProjects", "No projects")
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    color: Theme.color(ColorKey.AccentColor)
                }
                AppListView {
                    id: list
                    objectName: "projectPickerList"
                    anchors.fill: parent
                    clip: true
                    spacing: 15
                    model: controller.shownProjects
                    delegate: Rectangle {
                        TabStop.onActivated: controller.pick(row.modelData)
                        id: row
                        required property var modelData
                        width: ListView.view.width
                        height: 45
                        color: "white"
                        MouseArea {
                            objectName: "projectPickerRow_" + (row.modelData.key || "")
                            anchors.fill: parent
                            onClicked: controller.pick(row.modelData)
                        }
                        Row {
                            anchors.left: parent.left
                            anchors.leftMargin: 16
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 10
                            Avatar {
                                anchors.verticalCenter: parent.verticalCenter
                                url: row.modelData.iconUrl || ""
                                ctl: controller
                            }
                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 51
                                Text {
                                    textFormat: Text.PlainText
                                    text: row.modelData.key || ""
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.bold: true
                                    color: Theme.color(ColorKey.AccentColor)
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    width: parent.width
                                    text: row.modelData.summary || ""
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                    color: Theme.color(ColorKey.LightGrayText)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// The release notes of the installed version: one card per section. In the
// settings second pane its back arrow closes the pane; in a dialog the back
// control closes the dialog.
Rectangle {
    id: page
    objectName: "whatsNewScreen"

    property bool isSecondPane: false
    // Read once: a later update check does not change an open page.
    readonly property var notes: UpdateManager.releaseNotes
    property var releaseNotes: ({})

    // In a dialog: the window's height less the dialog's margins.
    implicitHeight: Window.height > 0 ? Window.height - 64 : 640
    color: "white"

    Component.onCompleted: releaseNotes = notes || ({})

    function close() {
        if (isSecondPane) {
            BlocRegistry.settingsBloc.hideSecondPane()
            return
        }
        AppNavigator.popRoute(page)
    }

    function openDocumentationWebView() {
        if (!releaseNotes || !releaseNotes.url)
            return
        CommonFunctions.showWebView(releaseNotes.url, "v." + releaseNotes.version, false)
    }

    SettingsPageBar {
        id: bar
        width: parent.width
        title: L.text("whatsNeww", "What's new ?")
        actionText: page.releaseNotes.version ? "v." + page.releaseNotes.version : ""
        onBack: () => page.close()
        onAction: () => page.openDocumentationWebView()
    }

    AppListView {
        id: sections
        objectName: "whatsNewSections"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: page.releaseNotes.sections || []
        footer: Item { width: 1; height: 20 }
        delegate: Item {
            id: sectionItem
            required property var modelData
            required property int index
            width: ListView.view.width
            height: card.height + 32

            Rectangle {
                id: card
                objectName: "sectionCard_" + sectionItem.index
                x: 16
                y: 16
                width: parent.width - 32
                height: header.height + notesColumn.height
                radius: 10
                color: "white"
                border.color: "#14000000"
                clip: true

                Rectangle {
                    id: header
                    objectName: "sectionHeader_" + sectionItem.index
                    width: parent.width
                    height: 40
                    color: WhatsNewFormat.headerColor(sectionItem.modelData.bgColor, sectionItem.modelData.type)
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 10
                        spacing: 10
                        Rectangle {
                            objectName: "sectionIcon_" + sectionItem.index
                            width: 24
                            height: 24
                            radius: 12
                            color: WhatsNewFormat.iconColor(sectionItem.modelData.type)
                            readonly property string look: WhatsNewFormat.look(sectionItem.modelData.type)
                            SvgPicture {
                                anchors.centerIn: parent
                                width: 14
                                height: 14
                                svg: parent.look === "newFeature"
                                     ? '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="m12 2 2.9 6.9 7.1.6-5.4 4.7 1.6 7-6.2-3.7-6.2 3.7 1.6-7L2 9.5l7.1-.6z"/></svg>'
                                     : parent.look === "announcement"
                                       ? '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M18 11v2h4v-2h-4zm-2 6.6c1 .7 2.2 1.6 3.2 2.4l1.2-1.6c-1-.7-2.2-1.6-3.2-2.4L16 17.6zM20.4 5.6 19.2 4c-1 .8-2.2 1.7-3.2 2.4l1.2 1.6c1-.8 2.2-1.6 3.2-2.4zM4 9a2 2 0 0 0-2 2v2a2 2 0 0 0 2 2h1v4h2v-4h1l5 3V6L8 9H4z"/></svg>'
                                       : '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#ffffff" d="M20 8h-2.8a6 6 0 0 0-1.8-2l1.6-1.6L15.6 3l-2.2 2.2a6 6 0 0 0-2.8 0L8.4 3 7 4.4 8.6 6a6 6 0 0 0-1.8 2H4v2h2.1a6 6 0 0 0 0 2H4v2h2.8A6 6 0 0 0 12 18a6 6 0 0 0 5.2-3H20v-2h-2.1a6 6 0 0 0 0-2H20V8zm-6 8h-4v-2h4v2zm0-4h-4v-2h4v2z"/></svg>'
                            }
                        }
                        Text {
                            objectName: "sectionTitle_" + sectionItem.index
                            anchors.verticalCenter: parent.verticalCenter
                            text: sectionItem.modelData.title || ""
                            textFormat: Text.PlainText
                            color: Theme.color(ColorKey.GrayText)
                            font.family: "Montserrat"
                            font.pixelSize: 12
                        }
                    }
                }

                Column {
                    id: notesColumn
                    anchors.top: header.bottom
                    width: parent.width
                    Repeater {
                        model: sectionItem.modelData.notes || []
                        delegate: Column {
                            id: noteEntry
                            required property var modelData
                            required property int index
                            width: notesColumn.width
                            NoteWidget {
                                objectName: "note_" + sectionItem.index + "_" + noteEntry.index
                                width: parent.width
                                note: noteEntry.modelData
                            }
                            Item { width: 1; height: 10 }
                            Rectangle {
                                visible: noteEntry.index < (sectionItem.modelData.notes || []).length - 1
                                x: 20
                                width: parent.width - 40
                                height: visible ? 0.5 : 0
                                color: Theme.color(ColorKey.LightGrayText)
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// The value sheet of a filter chip, shown over the window: a search field
// over the attribute's values with tick boxes, and "Done". Done closes it
// with the ticked values; the back arrow, dragging it down or a tap outside
// closes it with nothing.
Item {
    id: root
    objectName: "attributeValuesSheet"
    anchors.fill: parent

    property AttributeValuesSheetController controller
    property var result: undefined

    function finish(value) {
        result = value
        sheet.close()
    }

    Component.onCompleted: sheet.open()

    SlidingSheet {
        id: sheet
        snaps: [0.6, 0.8, 1.0]
        duration: 300
        cornerRadius: 16
        maxWidth: 640
        header: Component {
            Item {
                height: 40
                Rectangle {
                    objectName: "valueSheetHandle"
                    anchors.centerIn: parent
                    width: 40
                    height: 8
                    radius: 50
                    color: "black"
                }
            }
        }
        onClosed: AppNavigator.popRoute(root, root.result)
        content: Component {
            Item {
                id: body
                readonly property var c: root.controller
                Column {
                    anchors.fill: parent
                    anchors.bottomMargin: footer.height
                    Row {
                        id: topRow
                        width: parent.width
                        height: 48
                        ToolButton {
                            objectName: "valueSheetBack"
                            width: 44
                            height: 44
                            anchors.verticalCenter: parent.verticalCenter
                            onClicked: root.finish(undefined)
                            Text {
                                anchors.centerIn: parent
                                text: "arrow_back"
                                font.family: "Material Icons"
                                font.pixelSize: 22
                                color: Theme.color(ColorKey.PrimaryText)
                            }
                        }
                        TextField {
                            id: search
                            objectName: "valueSheetSearch"
                            width: parent.width - 44 - 40
                            anchors.verticalCenter: parent.verticalCenter
                            placeholderText: L.text("startTypingHere", "Start typing here")
                            background: Item {}
                            font.family: Theme.fontFamily
                            focus: true
                            Component.onCompleted: forceActiveFocus()
                            onTextChanged: if (body.c) body.c.setSearchText(text)
                            // Enter runs the search at once with the text as it stands.
                            onAccepted: if (body.c) body.c.setSearchText(text)
                        }
                        Item {
                            width: 40
                            height: 44
                            anchors.verticalCenter: parent.verticalCenter
                            BusyIndicator {
                                objectName: "valueSheetSearching"
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                visible: body.c && body.c.searching
                                running: visible
                            }
                            ToolButton {
                                objectName: "valueSheetClear"
                                anchors.fill: parent
                                visible: body.c && !body.c.searching && search.text.length > 0
                                onClicked: search.text = ""
                                Text {
                                    anchors.centerIn: parent
                                    text: "close"
                                    font.family: "Material Icons"
                                    font.pixelSize: 20
                                    color: Theme.color(ColorKey.PrimaryText)
                                }
                            }
                        }
                    }
                    Text {
                        visible: body.c && !body.c.hasEntries
                        text: L.text("noData", "No data")
                        padding: 16
                        font.family: Theme.fontFamily
                    }
                    AppListView {
                        id: rows
                        objectName: "valueSheetRows"
                        width: parent.width
                        height: parent.height - topRow.height
                        clip: true
                        model: body.c ? body.c.rows : null
                        delegate: Item {
                            id: entry
                            required property int index
                            required property string text
                            required property string iconUrl
                            required property bool ticked
                            objectName: "valueSheetRow_" + index
                            width: rows.width
                            height: 44
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                x: 8
                                spacing: 8
                                CheckBox {
                                    objectName: "valueSheetTick_" + entry.index
                                    anchors.verticalCenter: parent.verticalCenter
                                    checked: entry.ticked
                                    onToggled: body.c.setTicked(entry.index, checked)
                                }
                                Image {
                                    width: 24
                                    height: 24
                                    anchors.verticalCenter: parent.verticalCenter
                                    source: entry.iconUrl ? SiteImages.source(entry.iconUrl, { circle: false }) : ""
                                    sourceSize: Qt.size(48, 48)
                                    visible: status === Image.Ready
                                    asynchronous: true
                                }
                                Text {
                                    textFormat: Text.PlainText
                                    objectName: "valueSheetText_" + entry.index
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: rows.width - 100
                                    text: entry.text
                                    elide: search.text.length === 0 ? Text.ElideRight : Text.ElideNone
                                    maximumLineCount: 1
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    color: Theme.color(ColorKey.PrimaryText)
                                }
                            }
                        }
                    }
                }
                Item {
                    id: footer
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 56
                    Button {
                        objectName: "valueSheetDone"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: L.text("done", "Done")
                        onClicked: root.finish(body.c.doneResult())
                    }
                }
            }
        }
    }
}

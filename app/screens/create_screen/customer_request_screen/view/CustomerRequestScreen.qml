import QtQuick
import QtQuick.Controls
import Orvane

// The service-desk request types an issue can be given. The list is read once
// when the chooser starts; a tap on a row hands that request type (a map:
// id, key, name, descriptionHtml, icon, iconUrl) to `selectionCallback` and
// to `requestTypeSelected`. Placeholder rows show while the list loads, the
// reason and Retry when it cannot be read.
Item {
    id: root
    objectName: "customerRequestScreen"

    // The issue's id; -1 when the issue has none.
    property int issueId: -1
    property var selectionCallback: null
    readonly property alias bloc: requestBloc
    readonly property var blocState: requestBloc.state

    signal requestTypeSelected(var requestType)

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: Math.min(ScreenUtil.sh(1), 560)

    CustomerRequestBloc { id: requestBloc }

    Component.onCompleted: requestBloc.load(root.issueId)

    function choose(row) {
        const type = requestBloc.requestTypeAt(row)
        if (typeof root.selectionCallback === "function")
            root.selectionCallback(type)
        root.requestTypeSelected(type)
    }

    Column {
        objectName: "customerRequestPlaceholders"
        visible: root.blocState.kind === "CustomerRequestInitial"
        width: parent.width
        spacing: 12
        topPadding: 12
        Repeater {
            model: 10
            Rectangle {
                x: 16
                width: root.width - 32
                height: 44
                radius: 6
                color: "#EBECF0"
                SequentialAnimation on opacity {
                    loops: Animation.Infinite; running: visible
                    NumberAnimation { from: 1; to: 0.45; duration: 700 }
                    NumberAnimation { from: 0.45; to: 1; duration: 700 }
                }
            }
        }
    }

    FailureState {
        objectName: "customerRequestError"
        namePrefix: "customerRequestError"
        visible: root.blocState.kind === "CustomerRequestLoadFailed"
        anchors.fill: parent
        title: L.text("requestTypesLoadError", "The request types could not be loaded.")
        message: visible ? (root.blocState.message || "") : ""
        onRetry: requestBloc.reload()
    }

    AppListView {
        id: list
        objectName: "customerRequestList"
        visible: root.blocState.kind === "CustomerRequestTypesLoaded"
        anchors.fill: parent
        clip: true
        model: visible ? root.blocState.rows : []
        delegate: ItemDelegate {
            // A tab stop, pressed by Enter and Space as a click does.
            focusPolicy: Qt.StrongFocus
            id: row
            required property var modelData
            required property int index
            objectName: "customerRequestRow_" + index
            width: ListView.view.width
            padding: 12
            leftPadding: 16
            onClicked: root.choose(index)
            contentItem: Row {
                spacing: 16
                Item {
                    width: 32
                    height: 32
                    anchors.verticalCenter: parent.verticalCenter
                    Image {
                        id: icon
                        objectName: "customerRequestIcon"
                        anchors.fill: parent
                        visible: status === Image.Ready
                        source: row.modelData.iconUrl.length
                                ? SiteImages.source(row.modelData.iconUrl, { circle: false, updateUrl: false }) : ""
                        sourceSize: Qt.size(64, 64)
                        asynchronous: true
                        fillMode: Image.PreserveAspectFit
                    }
                    // The error-outline stand-in of an icon that cannot be loaded.
                    Rectangle {
                        objectName: "customerRequestIconError"
                        visible: icon.status === Image.Error || row.modelData.iconUrl.length === 0
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        radius: 11
                        color: "transparent"
                        border.width: 2
                        border.color: Theme.color(ColorKey.ActionsGray)
                        Text {
                            anchors.centerIn: parent
                            text: "!"
                            font.bold: true
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.ActionsGray)
                        }
                    }
                }
                Column {
                    width: row.availableWidth - 48
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        objectName: "customerRequestTitle"
                        width: parent.width
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "Montserrat"
                        font.pixelSize: 16
                        font.weight: 500
                        color: Theme.color(ColorKey.AccentColor)
                    }
                    Text {
                        objectName: "customerRequestSubtitle"
                        visible: row.modelData.hasDescription
                        width: parent.width
                        text: row.modelData.description
                        // rich text: the request type's HTML after safeRichText, which drops pictures and scripts
                        textFormat: Text.RichText
                        wrapMode: Text.Wrap
                        font.family: "Montserrat"
                        font.pixelSize: 13
                        color: Theme.color(ColorKey.GrayText)
                    }
                }
            }
        }
    }
}

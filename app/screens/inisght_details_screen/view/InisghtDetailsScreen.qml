import QtQuick
import QtQuick.Controls
import Orvane

// The Insight object of a Server or Data Center site that an issue's Insight
// chip points at, titled with its key: the object's attributes as the issue
// view's read-only field rows. The page has its own bloc unless one is given.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/inisght_details_screen/view/InisghtDetailsScreen.qml { objectKey, second, third }
Rectangle {
    id: page
    objectName: "insightDetailsScreen"

    property string objectKey
    // Set empty by every opener; not read.
    property string second
    property string third
    property InsightDetailsScreenBloc detailsBloc: null

    readonly property InsightDetailsScreenBloc bloc: detailsBloc ? detailsBloc : ownBloc
    readonly property string kind: bloc.state.kind

    color: "white"

    InsightDetailsScreenBloc { id: ownBloc }

    function load() { page.bloc.loadDetailsRequest(page.objectKey) }

    Component.onCompleted: {
        AnalyticsManager.logEvent("insightDetailsPage", {})
        load()
    }

    // App bar.
    Item {
        id: bar
        objectName: "insightDetailsAppBar"
        width: parent.width
        height: 56

        SVGButton {
            id: back
            objectName: "insightDetailsBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => AppNavigator.popRoute(page)
        }
        Text {
            objectName: "insightDetailsTitle"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: page.objectKey
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
    }

    Item {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // Loading: five shimmering placeholder rows.
        AppListView {
            objectName: "insightDetailsShimmer"
            anchors.fill: parent
            anchors.margins: 16
            visible: page.kind === "InsightDetailsScreenLoading"
            interactive: false
            spacing: 8
            model: visible ? 5 : 0
            delegate: Item {
                width: ListView.view.width
                height: 50
                WorkLogShimmer {
                    width: parent.width
                    height: 40
                }
            }
        }

        // Loaded: one field row per attribute.
        AppListView {
            id: rowList
            objectName: "insightDetailsRows"
            anchors.fill: parent
            visible: page.kind === "InsightDetailsScreenLoaded"
            model: visible ? page.bloc.rows : null
            leftMargin: 20
            rightMargin: 16
            topMargin: 16
            bottomMargin: 16
            spacing: 16
            boundsBehavior: Flickable.DragOverBounds
            delegate: Loader {
                id: rowLoader
                required property int index
                required property var field
                required property string viewUrl
                required property string fieldId
                objectName: "insightRow_" + index
                width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
                height: item ? item.implicitHeight : 0
                source: viewUrl
                onLoaded: {
                    item.width = Qt.binding(() => rowLoader.width)
                    item.field = Qt.binding(() => rowLoader.field)
                    item.issue = ({})
                }
            }
        }

        // Error: the no-results view with the reason; Retry or a pull loads again.
        NoResults {
            id: errorView
            objectName: "insightDetailsError"
            anchors.fill: parent
            visible: page.kind === "InsightDetailsScreenError"
            // "No access" only when the site refused for want of rights; any
            // other failure names what did not happen, the reason below it.
            readonly property string text: page.bloc.state.noAccess === true
                ? L.text("noAccessToDetails", "")
                : L.text("objectDetailsNotLoaded", "The object's details could not be loaded")
            message: text.length ? text : undefined
            topOffset: 100
            boundsBehavior: Flickable.DragOverBounds
            interactive: true
            onDragEnded: if (contentY < -64) page.load()
            // The reason in words and Retry under the message.
            footer: Column {
                width: errorView.width
                topPadding: 12
                spacing: 14
                Text {
                    objectName: "insightDetailsErrorMessage"
                    x: 20
                    width: parent.width - 40
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    text: errorView.visible ? (page.bloc.state.message || "") : ""
                    color: Theme.color(ColorKey.GrayText)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
                Button {
                    objectName: "insightDetailsErrorRetry"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: L.text("retry", "Retry")
                    onClicked: page.load()
                }
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: 28
                height: 28
                visible: errorView.contentY < -64
                running: visible
            }
        }

        // Any other state: nothing.
    }
}

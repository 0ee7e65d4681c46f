import QtQuick
import QtQuick.Controls
import Orvane

// The linked page of an idea: its icon and title, read from the page each
// time the view is made; a tap opens the page in the browser.
JpdFieldRow {
    id: view
    objectName: "jpdDocumentsField"
    readonly property string url: cell.url || ""
    property JpdPageSummaryView page: JpdPageSummaryView {
        url: view.url
        active: view.cell.shown === true
    }
    readonly property real titleWidth: {
        const shortest = Math.min(windowWidth, windowHeight)
        if (shortest < 600) return windowWidth * 0.37
        if (shortest > 600 && grouped) return 120
        return windowWidth * 0.2
    }

    Item {
        TabStop.onActivated: AppNavigator.pushPage("qrc:/Orvane/core_widgets/web_view_utils/WebViewScreen.qml",
                                         {title: view.url, url: view.url})
        visible: view.url !== ""
        width: pageRow.implicitWidth
        height: 35
        BusyIndicator {
            visible: view.page.state === "loading"
            running: visible
            width: 20; height: 20
            anchors.verticalCenter: parent.verticalCenter
        }
        Row {
            id: pageRow
            visible: view.page.state === "ok"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            Image {
                objectName: "jpdDocumentsFavicon"
                visible: view.page.showFavicon === true
                width: 20; height: 20
                anchors.verticalCenter: parent.verticalCenter
                fillMode: Image.PreserveAspectCrop
                source: view.page.showFavicon === true ? SiteImages.source(view.page.favicon, {cover: true, updateUrl: false}) : ""
            }
            JpdText {
                objectName: "jpdDocumentsTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, view.titleWidth)
                textFormat: Text.PlainText
                text: view.page.title || ""
                color: Theme.color(ColorKey.GrayText)
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: AppNavigator.pushPage("qrc:/Orvane/core_widgets/web_view_utils/WebViewScreen.qml",
                                             {title: view.url, url: view.url})
        }
    }
}

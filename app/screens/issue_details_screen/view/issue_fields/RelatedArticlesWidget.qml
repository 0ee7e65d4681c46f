import QtQuick
import QtQuick.Controls
import Orvane

// The knowledge-base articles related to a service-desk request, one tile
// each; a tile's menu shares the article as a comment or copies its link.
// Without articles the section takes no space, header included; when they
// cannot be read the section says why and offers Retry.
Item {
    id: section
    objectName: "relatedArticlesWidget"

    property var field
    property bool loading: false
    property var issue
    property var detailsBloc

    readonly property alias presenter: presenter
    readonly property alias sheet: sheet
    property int chosenArticle: -1

    RelatedArticlesPresenter {
        id: presenter
        issueKey: section.issue && section.issue.key ? String(section.issue.key) : ""
    }

    visible: presenter.shown
    implicitHeight: presenter.shown ? column.implicitHeight : 0

    function openMenu(index) {
        section.chosenArticle = index
        sheet.open()
    }
    function share() {
        const index = section.chosenArticle
        sheet.close()
        presenter.shareAsComment(index)
    }
    function copy() {
        const index = section.chosenArticle
        sheet.close()
        presenter.copyLink(index)
    }

    Column {
        id: column
        width: parent.width
        visible: presenter.shown
        IssueFieldsWidgetHeader {
            width: parent.width
            field: section.field
        }
        FailureState {
            objectName: "relatedArticlesFailure"
            namePrefix: "relatedArticlesFailure"
            visible: presenter.failure.length > 0
            width: parent.width
            height: visible ? implicitHeight : 0
            title: L.text("relatedArticlesNotLoaded", "The related articles could not be loaded.")
            message: presenter.failure
            onRetry: presenter.retry()
        }
        Repeater {
            model: presenter.failure.length > 0 ? [] : presenter.articles
            Item {
                required property var modelData
                required property int index
                objectName: "relatedArticle_" + index
                width: column.width
                height: Math.max(title.implicitHeight, menuButton.height) + 12
                Text {
                    id: title
                    objectName: "relatedArticleTitle"
                    anchors.left: parent.left
                    anchors.right: menuButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: parent.modelData.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.color(ColorKey.AccentColor)
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
                SVGButton {
                    id: menuButton
                    objectName: "relatedArticleMenu_" + parent.index
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    svgWidth: 20
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M12 8c1.1 0 2-.9 2-2s-.9-2-2-2-2 .9-2 2 .9 2 2 2zm0 2c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2zm0 6c-1.1 0-2 .9-2 2s.9 2 2 2 2-.9 2-2-.9-2-2-2z"/></svg>'
                    onTap: () => section.openMenu(parent.index)
                }
            }
        }
        Item { width: 1; height: 12 }
    }

    SlidingSheet {
        id: sheet
        objectName: "relatedArticleSheet"
        // Over the whole window, not the section.
        parent: section.Window.window ? section.Window.window.contentItem : section
        snaps: [0.33, 0.8, 1.0]
        content: Component {
            Column {
                width: parent ? parent.width : 0
                ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    objectName: "shareAsComment"
                    width: parent.width
                    text: L.text("shareAsComment", "Share as comment")
                    icon.source: "data:image/svg+xml;utf8," + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M20 2H4c-1.1 0-2 .9-2 2v18l4-4h14c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2z"/></svg>')
                    onClicked: section.share()
                }
                ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    objectName: "copyConfluenceLink"
                    width: parent.width
                    text: L.text("copyConfluenceLink", "Copy confluence link")
                    icon.source: "data:image/svg+xml;utf8," + encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#42526e" d="M16 1H4c-1.1 0-2 .9-2 2v14h2V3h12V1zm3 4H8c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h11c1.1 0 2-.9 2-2V7c0-1.1-.9-2-2-2zm0 16H8V7h11v14z"/></svg>')
                    onClicked: section.copy()
                }
            }
        }
    }
}

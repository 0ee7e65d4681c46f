import QtQuick
import QtQuick.Controls
import Orvane

// One issue of a list: summary, type, key, priority and due date, the status
// chip, the reporter's and assignee's avatars, attachments and comments.
Rectangle {
    id: card

    required property int index
    required property string issueKey
    required property string summary
    required property string issueTypeIcon
    required property string priorityIcon
    required property string dueDate
    required property string statusName
    required property color statusBackground
    required property color statusForeground
    required property string reporterAvatar
    required property string assigneeAvatar
    // undefined when the site's reply did not say how many: no count is shown then
    required property var attachmentCount
    required property var commentCount
    required property bool isSelected
    required property bool isChanged
    readonly property bool attachmentsKnown: attachmentCount !== undefined && attachmentCount !== null
    readonly property bool commentsKnown: commentCount !== undefined && commentCount !== null

    property bool wide: false
    property var controller

    objectName: "issueCard_" + issueKey
    height: column.implicitHeight + 20
    radius: 8
    color: wide && isSelected ? Theme.color(ColorKey.SelectedIssueTablet) : Theme.color(ColorKey.Background)
    border.color: Theme.color(ColorKey.ShadowGrey)
    border.width: 1

    function iconSource(url, options) {
        if (!url.length)
            return ""
        const svg = url.indexOf(".svg") >= 0 || url.indexOf("format=svg") >= 0
        return SiteImages.source(url, Object.assign({ svg: svg }, options || {}))
    }

    // A tab stop: Enter and Space open the issue as a tap does.
    activeFocusOnTab: true
    Keys.onPressed: (event) => {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
                && !(event.modifiers & ~Qt.KeypadModifier)) {
            event.accepted = true
            if (!event.isAutoRepeat)
                card.controller.cardTapped(card.index)
        } else if ((event.key === Qt.Key_Down || event.key === Qt.Key_Up) && event.modifiers === Qt.NoModifier) {
            // The arrows move to the card below or above.
            const view = card.ListView.view
            const next = card.index + (event.key === Qt.Key_Down ? 1 : -1)
            if (view && next >= 0 && next < view.count) {
                view.currentIndex = next
                view.positionViewAtIndex(next, ListView.Contain)
                if (view.currentItem)
                    view.currentItem.forceActiveFocus(Qt.TabFocusReason)
            }
            event.accepted = true
        }
    }

    // What a card makes only when it is shown: the warning in place of an
    // icon that failed, and a person in place of an avatar that is missing
    // or failed.
    Component {
        id: warningPicture
        SvgPicture {
            svg: ShellIcons.svg("warning")
            tint: "#E9A23B"
        }
    }
    component Avatar: Rectangle {
        id: avatarBox
        property string url
        width: 30
        height: 30
        radius: 15
        color: "white"
        Image {
            id: avatar
            anchors.fill: parent
            anchors.margins: 1
            source: avatarBox.url.length ? SiteImages.source(avatarBox.url, { circle: true, cover: true }) : ""
            sourceSize: Qt.size(56, 56)
        }
        Loader {
            anchors.fill: parent
            anchors.margins: 3
            active: !avatarBox.url.length || avatar.status === Image.Error
            sourceComponent: SvgPicture {
                svg: ShellIcons.svg("person")
                tint: "#9E9E9E"
            }
        }
    }

    MouseArea {
        objectName: "issueCardTap_" + card.issueKey
        anchors.fill: parent
        onClicked: card.controller.cardTapped(card.index)
    }

    Column {
        id: column
        x: 12
        y: 10
        width: card.width - 24
        spacing: 8

        Item {
            width: parent.width
            height: Math.max(summaryText.implicitHeight, 20)
            Text {
                id: summaryText
                objectName: "issueSummary"
                width: parent.width - 56
                text: card.summary
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: card.wide ? 15 : 14
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            // Made only while the issue changes: a card at rest carries no spinner.
            Loader {
                objectName: "issueChangeSpinner"
                active: card.isChanged
                visible: active
                anchors.right: moreButton.left
                width: 20
                height: 20
                sourceComponent: BusyIndicator { running: true }
            }
            // The issue's actions menu, anchored at the icon's top-left corner.
            Item {
                id: moreButton
                objectName: "issueCardMore_" + card.issueKey
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.topMargin: -4
                width: 28
                height: 28
                SvgPicture {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M12 8a2 2 0 1 0 0-4 2 2 0 0 0 0 4zm0 2a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm0 6a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/></svg>'
                    tint: Theme.color(ColorKey.PrimaryText)
                }
                function press() {
                    const p = moreButton.mapToItem(null, 0, 0)
                    card.controller.moreTapped(card.index, p.x, p.y)
                }
                TabStop.onActivated: press()
                MouseArea {
                    anchors.fill: parent
                    onClicked: moreButton.press()
                }
            }
        }

        Row {
            spacing: 6
            height: 20
            Image {
                id: typeIcon
                width: card.wide ? 17 : 15
                height: width
                anchors.verticalCenter: parent.verticalCenter
                source: card.iconSource(card.issueTypeIcon)
                sourceSize: Qt.size(34, 34)
                Loader {
                    anchors.fill: parent
                    active: typeIcon.status === Image.Error
                    sourceComponent: warningPicture
                }
            }
            Text {
                objectName: "issueKey"
                anchors.verticalCenter: parent.verticalCenter
                text: card.issueKey
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.color(ColorKey.PrimaryText)
            }
            Image {
                id: priorityIcon
                width: card.wide ? 17 : 15
                height: width
                anchors.verticalCenter: parent.verticalCenter
                source: card.iconSource(card.priorityIcon)
                sourceSize: Qt.size(34, 34)
                Loader {
                    anchors.fill: parent
                    active: priorityIcon.status === Image.Error
                    sourceComponent: warningPicture
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.dueDate
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.color(ColorKey.PrimaryText)
            }
        }

        Rectangle {
            objectName: "issueStatusChip"
            TabStop.onActivated: card.controller.statusTapped(card.index)
            width: Math.min(statusRow.implicitWidth + 12, 300)
            height: 24
            radius: 4
            color: card.statusBackground
            Row {
                id: statusRow
                x: 6
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: Math.min(implicitWidth, 270)
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.statusName.toUpperCase()
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: card.statusForeground
                }
                SvgPicture {
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                    svg: IssueActionIcons.expandMore
                    tint: card.statusForeground
                }
            }
            MouseArea {
                objectName: "issueStatusChipTap"
                anchors.fill: parent
                onClicked: card.controller.statusTapped(card.index)
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.color(ColorKey.ShadowGrey)
        }

        Item {
            width: parent.width
            height: 30
            Item {
                id: avatars
                width: 45
                height: 30
                LayoutMirroring.enabled: AppBlocValues.isRightToLeft
                LayoutMirroring.childrenInherit: true
                Avatar {
                    url: card.reporterAvatar
                    anchors.left: parent.left
                }
                Avatar {
                    url: card.assigneeAvatar
                    anchors.right: parent.right
                    z: 1
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 24
                Item {
                    objectName: "issueAttachments"
                    TabStop.onActivated: card.controller.attachmentsTapped(card.index)
                    visible: card.attachmentsKnown
                    width: attachmentRow.implicitWidth
                    height: 20
                    Row {
                        id: attachmentRow
                        spacing: 2
                        SvgPicture { width: 18; height: 18; svg: ShellIcons.svg("attach"); tint: "#6B778C" }
                        Text {
                            objectName: "issueAttachmentCount"
                            text: card.attachmentsKnown ? String(card.attachmentCount) : ""
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.PrimaryText)
                        }
                    }
                    MouseArea {
                        objectName: "issueAttachmentsTap"
                        anchors.fill: parent
                        onClicked: card.controller.attachmentsTapped(card.index)
                    }
                }
                Item {
                    objectName: "issueComments"
                    TabStop.onActivated: card.controller.commentsTapped(card.index)
                    visible: card.commentsKnown
                    width: commentRow.implicitWidth
                    height: 20
                    Row {
                        id: commentRow
                        spacing: 2
                        SvgPicture { width: 18; height: 18; svg: ShellIcons.svg("comment"); tint: "#6B778C" }
                        Text {
                            objectName: "issueCommentCount"
                            text: card.commentsKnown ? String(card.commentCount) : ""
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.color(ColorKey.PrimaryText)
                        }
                    }
                    MouseArea {
                        objectName: "issueCommentsTap_" + card.issueKey
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: card.controller.commentsTapped(card.index)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// One issue of a list: summary, type, key, priority and due date, the status
// chip, the reporter's and assignee's avatars, attachments and comments.
//
// A list builds every card it shows before its first frame, so a card is
// kept to the items it draws: its rows are placed by their offsets from the
// card's top (no positioners, no row containers), the change spinner is
// made only while it shows, and a picture that failed gives its place to the
// warning or the grey person instead of having one laid over it.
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

    // The rows' tops: the summary (one or two lines, at least 20 high), the
    // key row (20), the status chip (24), the divider (1) and the people and
    // counts (30), 8 apart, inside a 10 margin.
    readonly property real topRowHeight: Math.max(summaryText.implicitHeight, 20)
    readonly property real keyRowY: 10 + topRowHeight + 8
    readonly property real chipY: keyRowY + 28
    readonly property real dividerY: chipY + 32
    readonly property real bottomRowY: dividerY + 9
    readonly property real iconSize: wide ? 17 : 15

    objectName: "issueCard_" + issueKey
    height: bottomRowY + 40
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

    readonly property real pixelRatio: Screen.devicePixelRatio
    // The pixels an SVG is drawn at for a picture of this size.
    function svgSize(w, h) {
        return Qt.size(Math.max(1, Math.ceil(w * pixelRatio)), Math.max(1, Math.ceil(h * pixelRatio)))
    }

    // An SVG drawn at its size, as SvgPicture draws it, but with the card's
    // pixel ratio: SvgPicture reads the Screen attached to each picture, one
    // more object per picture for every card a list builds before its first
    // frame.
    component Glyph: Image {
        property string svg
        property var tint
        source: SvgSources.source(svg, tint === undefined ? null : tint)
        sourceSize: card.svgSize(width, height)
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
    // A person's picture in a white ring; the grey person in its place when
    // there is none or it failed to load.
    component Avatar: Rectangle {
        id: avatarBox
        property string url
        property bool failed: false
        readonly property bool placeholder: !url.length || failed
        onUrlChanged: failed = false
        width: 30
        height: 30
        radius: 15
        color: "white"
        Image {
            anchors.fill: parent
            anchors.margins: avatarBox.placeholder ? 3 : 1
            source: avatarBox.placeholder ? SvgSources.source(ShellIcons.svg("person"), "#9E9E9E")
                                          : SiteImages.source(avatarBox.url, { circle: true, cover: true })
            sourceSize: avatarBox.placeholder ? card.svgSize(24, 24) : Qt.size(56, 56)
            fillMode: avatarBox.placeholder ? Image.PreserveAspectFit : Image.Stretch
            onStatusChanged: if (status === Image.Error && !avatarBox.placeholder) avatarBox.failed = true
        }
    }
    // An icon of the key row from the site (`url`), with the warning in its
    // place when it fails to load.
    component RowIcon: Image {
        id: rowIcon
        property string url
        property bool failed: false
        onUrlChanged: failed = false
        width: card.iconSize
        height: width
        anchors.verticalCenter: card.top
        anchors.verticalCenterOffset: card.keyRowY + 10
        source: failed ? SvgSources.source(ShellIcons.svg("warning"), "#E9A23B") : card.iconSource(url)
        sourceSize: failed ? card.svgSize(width, height) : Qt.size(34, 34)
        fillMode: failed ? Image.PreserveAspectFit : Image.Stretch
        onStatusChanged: if (status === Image.Error && !failed) failed = true
    }
    // A line of card text in the card's font.
    component CardText: Text {
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        color: Theme.color(ColorKey.PrimaryText)
    }
    // A count under the divider with its icon; a tap or Enter opens what it counts.
    component Count: Item {
        id: countBox
        property alias svg: countIcon.svg
        property alias text: countText.text
        property alias textName: countText.objectName
        property alias tapName: countTap.objectName
        property alias cursorShape: countTap.cursorShape
        signal tapped()
        TabStop.onActivated: tapped()
        width: countText.x + countText.implicitWidth
        height: 20
        Glyph { id: countIcon; width: 18; height: 18; tint: "#6B778C" }
        CardText { id: countText; x: 20 }
        MouseArea {
            id: countTap
            anchors.fill: parent
            onClicked: countBox.tapped()
        }
    }

    MouseArea {
        objectName: "issueCardTap_" + card.issueKey
        anchors.fill: parent
        // The tapped card takes the keys, so the arrows go on from it.
        onClicked: {
            card.forceActiveFocus(Qt.MouseFocusReason)
            card.controller.cardTapped(card.index)
        }
    }

    Text {
        textFormat: Text.PlainText
        id: summaryText
        objectName: "issueSummary"
        x: 12
        y: 10
        width: card.width - 80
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
        y: 10
        width: 20
        height: 20
        sourceComponent: BusyIndicator { running: true }
    }
    // The issue's actions menu, anchored at the icon's top-left corner.
    Item {
        id: moreButton
        objectName: "issueCardMore_" + card.issueKey
        x: card.width - 40
        y: 6
        width: 28
        height: 28
        Glyph {
            x: 4
            y: 4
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

    RowIcon {
        id: typeIcon
        objectName: "issueTypeIcon"
        x: 12
        url: card.issueTypeIcon
    }
    CardText {
        id: keyText
        objectName: "issueKey"
        anchors.left: typeIcon.right
        anchors.leftMargin: 6
        anchors.verticalCenter: card.top
        anchors.verticalCenterOffset: card.keyRowY + 10
        text: card.issueKey
    }
    RowIcon {
        id: priorityIcon
        objectName: "issuePriorityIcon"
        anchors.left: keyText.right
        anchors.leftMargin: 6
        url: card.priorityIcon
    }
    CardText {
        anchors.left: priorityIcon.right
        anchors.leftMargin: 6
        anchors.verticalCenter: card.top
        anchors.verticalCenterOffset: card.keyRowY + 10
        text: card.dueDate
    }

    Rectangle {
        objectName: "issueStatusChip"
        TabStop.onActivated: card.controller.statusTapped(card.index)
        x: 12
        y: card.chipY
        width: Math.min(statusText.width + 30, 300)
        height: 24
        radius: 4
        color: card.statusBackground
        Text {
            textFormat: Text.PlainText
            id: statusText
            x: 6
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
        Glyph {
            x: statusText.width + 8
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            svg: IssueActionIcons.expandMore
            tint: card.statusForeground
        }
        MouseArea {
            objectName: "issueStatusChipTap"
            anchors.fill: parent
            onClicked: card.controller.statusTapped(card.index)
        }
    }

    Rectangle {
        x: 12
        y: card.dividerY
        width: card.width - 24
        height: 1
        color: Theme.color(ColorKey.ShadowGrey)
    }

    // The reporter and, over it, the assignee; mirrored right to left.
    Avatar {
        objectName: "issueReporterAvatar"
        x: AppBlocValues.isRightToLeft ? 27 : 12
        y: card.bottomRowY
        url: card.reporterAvatar
    }
    Avatar {
        objectName: "issueAssigneeAvatar"
        x: AppBlocValues.isRightToLeft ? 12 : 27
        y: card.bottomRowY
        url: card.assigneeAvatar
        z: 1
    }
    Count {
        objectName: "issueAttachments"
        x: (comments.visible ? comments.x - 24 : card.width - 12) - width
        y: card.bottomRowY + 5
        visible: card.attachmentsKnown
        svg: ShellIcons.svg("attach")
        text: card.attachmentsKnown ? String(card.attachmentCount) : ""
        textName: "issueAttachmentCount"
        tapName: "issueAttachmentsTap"
        onTapped: card.controller.attachmentsTapped(card.index)
    }
    Count {
        id: comments
        objectName: "issueComments"
        x: card.width - 12 - width
        y: card.bottomRowY + 5
        visible: card.commentsKnown
        svg: ShellIcons.svg("comment")
        text: card.commentsKnown ? String(card.commentCount) : ""
        textName: "issueCommentCount"
        tapName: "issueCommentsTap_" + card.issueKey
        cursorShape: Qt.PointingHandCursor
        onTapped: card.controller.commentsTapped(card.index)
    }
}

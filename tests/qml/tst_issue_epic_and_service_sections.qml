import QtQuick
import QtTest
import Orvane

// The request-type sheet and the epic child's transition chooser send nothing
// when they close without a choice; the remote-link form starts with
// "https://" in its address input and no value until the address is edited.
Item {
    id: top
    width: 1000
    height: 800

    readonly property var requestField: ({
        id: "customfield_10010", name: "Request Type",
        schema: { type: "sd-customerrequesttype", custom: "com.atlassian.servicedesk:vp-origin", customId: 10010 },
        value: { requestType: { id: "21", name: "Get IT help", serviceDeskId: "2" },
                 currentStatus: { status: "Waiting for support" } }
    })

    IssueDetailsScreenBloc { id: testBloc }

    Component {
        id: requestSection
        CustomerRequestFieldWidget { width: 700 }
    }
    Component {
        id: epicSection
        IssuesInEpicFieldWidget { width: 700 }
    }
    Component {
        id: remoteLinkPage
        RemoteLinkScreen { width: 700; height: 600; issueKey: "EX-7"; projectTypeKey: "service_desk" }
    }
    SignalSpy { id: sent; signalName: "eventSent" }

    TestCase {
        name: "EpicAndServiceSections"
        when: windowShown

        function find(root, name) {
            if (!root)
                return null
            if (root.objectName === name)
                return root
            const kids = root.children ? root.children : []
            for (let i = 0; i < kids.length; ++i) {
                const hit = find(kids[i], name)
                if (hit)
                    return hit
            }
            return null
        }

        function test_closingTheRequestTypeSheetSendsNothing() {
            const section = createTemporaryObject(requestSection, top, {
                field: top.requestField, issue: { key: "EX-7", id: "10070" } })
            verify(section)
            section.detailsBloc = testBloc
            compare(section.presenter.name, "Get IT help")
            compare(section.presenter.chooserIssueId, 10070)
            sent.clear()
            sent.target = section.presenter
            mouseClick(find(section, "requestTypeChip"))
            tryVerify(() => section.sheet.isOpen && !section.sheet.opening)
            verify(find(section.sheet.contentItem, "customerRequestScreen"))
            section.sheet.close()
            tryCompare(section.sheet, "visible", false)
            compare(sent.count, 0)
            // A choice does send.
            verify(section.presenter.requestTypeChosen({ id: "22", name: "Report a problem" }))
            compare(sent.count, 1)
        }

        function test_closingTheTransitionChooserSendsNothing() {
            const section = createTemporaryObject(epicSection, top, {
                field: { id: "issues_in_epic", name: "Issues in Epic" }, issue: { key: "" } })
            verify(section)
            section.detailsBloc = testBloc
            sent.clear()
            sent.target = section.presenter
            // No choice comes back from the chooser here: nothing may be sent.
            section.presenter.transition({ key: "EX-20", id: "", hasId: false })
            wait(300)
            compare(sent.count, 0)
            verify(!section.visible)
        }

        function test_theRemoteLinkFormStartsWithHttpsAndNoValue() {
            const page = createTemporaryObject(remoteLinkPage, top)
            verify(page)
            const url = find(page, "remoteLinkUrl")
            verify(url)
            compare(url.text, "https://")
            compare(page.controller.urlValue, "")
            compare(find(page, "remoteLinkTextLabel").text, "URL Text")
            compare(find(page, "remoteLinkText").text, "")
            compare(find(page, "remoteLinkSummary").text, "")
            // Editing the address stores it; emptying it stores the empty text.
            url.inputItem.forceActiveFocus()
            url.inputItem.cursorPosition = url.inputItem.text.length
            keyClick(Qt.Key_A)
            tryCompare(page.controller, "urlValue", "https://a")
            url.inputItem.selectAll()
            keyClick(Qt.Key_Delete)
            tryCompare(page.controller, "urlValue", "")
            mouseClick(find(page, "remoteLinkSummary"))
            keyClick(Qt.Key_B)
            tryCompare(page.controller, "summaryValue", "b")
        }
    }
}

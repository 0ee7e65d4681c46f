import QtQuick
import QtTest
import Orvane
import OrvaneTest

// The edit and transition pages against a fake site: the view of each state
// of their forms, the edit page's discard dialog, and the rows of a tabbed
// edit form posting with their model's place in the form's list.
Item {
    id: suite
    width: 700
    height: 900

    Component {
        id: editComponent
        EditScreen { width: suite.width; height: suite.height }
    }
    Component {
        id: transitionComponent
        TransitionScreen { width: suite.width; height: suite.height }
    }

    TestCase {
        name: "IssueForms"
        when: windowShown

        function cleanup() { IssueFormFixtures.stop() }

        function openEdit(settings) {
            IssueFormFixtures.start(settings)
            const page = createTemporaryObject(editComponent, suite,
                                               { bloc: IssueFormFixtures.makeEditBloc(), issueKey: "DEMO-7",
                                                 issueTypeId: "10001", projectId: "10000" })
            verify(page)
            return page
        }
        function shown(item, name) {
            const child = findChild(item, name)
            return child !== null && child.visible
        }
        function save(page, name) {
            const png = IssueFormFixtures.pngPath(name)
            if (png.length) { const img = grabImage(page); img.save(png) }
        }
        function editorIndices(rows) {
            const out = []
            for (let i = 0; i < rows.rowCount(); ++i)
                out.push(rows.data(rows.index(i, 0), Qt.UserRole + 7)) // IndexRole
            return out
        }
        function fieldIdsOf(rows) {
            const out = []
            for (let i = 0; i < rows.rowCount(); ++i)
                out.push(rows.data(rows.index(i, 0), Qt.UserRole + 6)) // FieldIdRole
            return out
        }

        function test_editStates() {
            const page = openEdit({ tabs: 1 })
            // Loading first: the plain bar and the progress indicator.
            verify(page.stateKind === "EditScreenLoading" || page.stateKind === "EditScreenLoaded")
            tryVerify(function() { return page.stateKind === "EditScreenLoaded" }, 10000)
            verify(shown(page, "editForm"))
            verify(!shown(page, "editLoadingIndicator"))
            compare(findChild(page, "editFormBar").height, 60, "one tab: a single list")
            verify(shown(page, "editBody"))
            verify(!shown(page, "editTabView"))
            compare(findChild(page, "appBarTitle").text, "Edit DEMO-7")
            save(page, "edit_form_one_tab")
        }

        function test_editErrorViewRetriesOnPull() {
            const page = openEdit({ failMeta: true })
            tryVerify(function() { return page.stateKind === "EditScreenError" }, 10000)
            verify(shown(page, "editErrorView"))
            verify(!shown(page, "editFormBar"))
            save(page, "edit_error_view")
            const before = IssueFormFixtures.requestCount("GET", "/rest/api/2/issue/DEMO-7/editmeta")
            const view = findChild(page, "editErrorView")
            mouseDrag(view, view.width / 2, 40, 0, 300, Qt.LeftButton, Qt.NoModifier, 50)
            tryVerify(function() {
                return IssueFormFixtures.requestCount("GET", "/rest/api/2/issue/DEMO-7/editmeta") > before
            }, 10000)
        }

        // The back arrow leaves through the navigator's close rule, which
        // shows the discard dialog (tests/app/main) only while the form holds
        // changes: none once built, some after a field was typed into.
        function test_holdsChangesOnlyOnceAFieldIsTypedInto() {
            const page = openEdit({ tabs: 1 })
            tryVerify(function() { return page.stateKind === "EditScreenLoaded" }, 10000)
            wait(600) // the rows show their values
            verify(!page.holdsChanges(), "nothing changed yet")
            const field = findChild(page, "textInputField_summary")
            verify(field, "the summary row")
            const input = findChild(field, "createTextInputField")
            verify(input)
            input.forceActiveFocus()
            tryVerify(function() { return input.activeFocus }, 3000)
            keyClick(Qt.Key_X)
            tryVerify(function() { return page.holdsChanges() }, 3000)
            keyClick(Qt.Key_Backspace)
            tryVerify(function() { return !page.holdsChanges() }, 3000)
            compare(IssueFormFixtures.requestCount("PUT", "/rest/api/2/issue/DEMO-7"), 0)
        }

        function test_tabbedRowsPostWithTheirListIndex() {
            const page = openEdit({ tabs: 3 })
            tryVerify(function() { return page.stateKind === "EditScreenLoaded" }, 10000)
            tryVerify(function() { return page.tabbed }, 5000)
            compare(findChild(page, "editFormBar").height, 100)
            verify(shown(page, "editTabView"))
            const bloc = page.bloc
            for (let tab = 0; tab < 3; ++tab) {
                const body = findChild(page, "editBody_" + tab)
                verify(body)
                const ids = fieldIdsOf(body.rows)
                const indices = editorIndices(body.rows)
                for (let r = 0; r < ids.length; ++r) {
                    if (ids[r] === "")
                        continue
                    compare(indices[r], IssueFormFixtures.indexOf(bloc, ids[r]),
                            "row " + r + " of tab " + tab + " posts with its model's place")
                }
                if (tab === 1)
                    compare(ids, ["environment", "priority"])
                if (tab === 2)
                    compare(body.rows.data(body.rows.index(0, 0), Qt.UserRole + 1), "empty",
                            "a field without a model keeps an empty row")
            }
            findChild(page, "editFormBar").currentTab = 1
            wait(100)
            save(page, "edit_form_tabs")
        }

        function test_transitionStates() {
            IssueFormFixtures.start({})
            const page = createTemporaryObject(transitionComponent, suite,
                                               { bloc: IssueFormFixtures.makeTransitionBloc(), issueKey: "DEMO-7",
                                                 issueId: "10007", transitionId: 31, transitionName: "Done",
                                                 projectTypeKey: "service_desk",
                                                 transitionFields: IssueFormFixtures.transitionFields() })
            verify(page)
            tryVerify(function() { return page.stateKind === "TransitionLoaded" }, 10000)
            verify(shown(page, "transitionBody"))
            verify(!shown(page, "transitionLoadingIndicator"))
            compare(findChild(page, "transitionApplyButton").text, "Done")
            const list = findChild(page, "transitionFieldList")
            tryVerify(function() { return list.count === 3 }, 5000)
            // The comment's editor shows the toolbar of the page's project type.
            let comment = null
            tryVerify(function() { comment = findChild(page, "createTextFullScreen_comment"); return comment !== null }, 5000)
            compare(comment.editor.toolbarProjectType, "service_desk")
            compare(findChild(comment, "fieldToolbar").option, CommentToolbarManager.optionFor("service_desk"))
            verify(CommentToolbarManager.optionFor("service_desk") !== CommentToolbarManager.optionFor("description"))
            save(page, "transition_form")
        }
    }
}

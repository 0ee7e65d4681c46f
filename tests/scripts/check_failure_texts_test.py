#!/usr/bin/env python3
"""The failure-texts check tells a user's write whose refusal is said in words
from one that is silent, on small source trees written for each case."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "check_failure_texts.py"
sys.path.insert(0, str(SCRIPT.parent))
import check_failure_texts as check  # noqa: E402

WORDS_HEADER = """#pragma once
namespace orvane::network {
QString failureWords(const QVariant &value);
QString actionFailed(const QString &action, const QString &reason);
QString flagNotAdded(const QString &reason);
int failureStatus(const QVariant &value);
}
"""

API_HEADER = """#pragma once
class FlagsApiCalls
{
public:
    static QCoro::Task<bool> addFlag(QString key);
    static QCoro::Task<QVariant> searchFlags(QString jql);
};
"""

API = """#include "app/network/extensions/flags/flags_api_calls.h"

namespace orvane::network {

namespace {
QCoro::Task<QVariant> send(QString url, json::JsonValue body)
{
    co_return co_await ApiService::post(std::move(body), url, {}, {});
}
} // namespace

QCoro::Task<bool> FlagsApiCalls::addFlag(QString key)
{
    const QVariant answer = co_await send(u"/flag"_s, json::JsonValue::fromText(key));
    co_return answer.isValid();
}

QCoro::Task<QVariant> FlagsApiCalls::searchFlags(QString jql)
{
    // a search sent by POST: it reads only
    co_return co_await send(u"/search"_s, json::JsonValue::fromText(jql));
}

} // namespace orvane::network
"""

# The test of the action words' lost answer, naming the header's action.
LOST_ANSWER_TEST = """TEST(FailureWordsTest, aLostAnswerIsToldAsNotKnownNeverAsNotDone)
{
    const struct {
        const char *name;
        QString (*words)(const QString &);
        QString notDone;
    } actions[] = {
        {"flagNotAdded", &flagNotAdded, u"The flag was not added"_s},
    };
}
"""

# (name, the bloc's source, lines of the functions named as silent)
CASES = [
    ("a refusal dropped", """#include "app/network/extensions/flags/flags_api_calls.h"

void FlagBloc::flag(const QString &key)
{
    runDetached(send(key));
}

QCoro::Task<> FlagBloc::send(QString key)
{
    const bool ok = co_await FlagsApiCalls::addFlag(key);
    if (!ok)
        qWarning() << "the flag was refused";
}
""", [3]),
    ("a refusal told with the site's reason", """#include "app/network/extensions/flags/flags_api_calls.h"

QCoro::Task<> FlagBloc::send(QString key)
{
    const bool ok = co_await FlagsApiCalls::addFlag(key);
    if (!ok)
        toast(network::flagNotAdded(network::failureWords(QVariant())));
}
""", []),
    ("told by a helper of the file", """#include "app/network/extensions/flags/flags_api_calls.h"

namespace {
QString notDone(const QString &why)
{
    return network::actionFailed(u"The flag was not added"_s, why);
}
} // namespace

QCoro::Task<> FlagBloc::send(QString key)
{
    if (!co_await FlagsApiCalls::addFlag(key))
        toast(notDone(QString()));
}
""", []),
    ("a predicate is no words", """#include "app/network/extensions/flags/flags_api_calls.h"

QCoro::Task<> FlagBloc::send(QString key)
{
    if (!co_await FlagsApiCalls::addFlag(key))
        m_status = network::failureStatus(QVariant());
}
""", [3]),
    ("handed on to a caller that tells", """#include "app/network/extensions/flags/flags_api_calls.h"

QCoro::Task<bool> FlagBloc::send(QString key)
{
    co_return co_await FlagsApiCalls::addFlag(key);
}

QCoro::Task<> FlagBloc::press(QString key)
{
    if (!co_await send(key))
        toast(network::flagNotAdded(QString()));
}
""", []),
    ("handed on through an alias of the class", """#include "app/network/extensions/flags/flags_api_calls.h"

using Service = FlagsApiCalls;

QCoro::Task<> FlagBloc::press(QString key)
{
    co_await Service::addFlag(key);
}
""", [5]),
    ("told where the check cannot follow, named", """#include "app/network/extensions/flags/flags_api_calls.h"

QCoro::Task<> FlagBloc::press(QString key)
{
    // failure words: the dialog's result is told by the page that opened it
    m_result = co_await FlagsApiCalls::addFlag(key);
}
""", []),
    ("a read sent by POST is no write", """#include "app/network/extensions/flags/flags_api_calls.h"

QCoro::Task<> FlagBloc::search(QString jql)
{
    m_rows = co_await FlagsApiCalls::searchFlags(jql);
}
""", []),
    ("a method of the same name on an unrelated object", """#include "app/other.h"

void Parser::keep(Node node)
{
    node.addFlag(1);
}
""", []),
]


def tree(folder, bloc):
    root = pathlib.Path(folder)
    files = {
        "app/network/app_service/failure_words.h": WORDS_HEADER,
        "app/network/extensions/flags/flags_api_calls.h": API_HEADER,
        "app/network/extensions/flags/flags_api_calls.cpp": API,
        "app/screens/flag_screen/flag_bloc.cpp": bloc,
        check.LOST_ANSWER_TEST: LOST_ANSWER_TEST,
    }
    for path, text in files.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(textwrap.dedent(text), encoding="utf-8")
    return root


class FailureTextsTest(unittest.TestCase):
    def setUp(self):
        self.reads = dict(check.READS)
        check.READS["searchFlags"] = "the flags of a search"

    def tearDown(self):
        check.READS.clear()
        check.READS.update(self.reads)

    def test_cases(self):
        for name, bloc, lines in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                problems = check.check(tree(folder, bloc))
                found = [int(p.split(":")[1]) for p in problems]
                self.assertEqual(found, lines, "\n".join(problems))

    def test_theReportNamesTheChainDownToTheRequest(self):
        with tempfile.TemporaryDirectory() as folder:
            problems = check.check(tree(folder, CASES[0][1]))
        self.assertEqual(len(problems), 1)
        self.assertIn("app/screens/flag_screen/flag_bloc.cpp:3: FlagBloc::flag", problems[0])
        self.assertIn("FlagBloc::send", problems[0])
        self.assertIn("FlagsApiCalls::addFlag", problems[0])
        self.assertIn("ApiService::post", problems[0])

    def test_anActionTheLostAnswerTestDoesNotRunIsNamed(self):
        with tempfile.TemporaryDirectory() as folder:
            root = tree(folder, CASES[1][1])
            self.assertEqual(check.lost_answer_untested(root), [])
            header = root / "app/network/app_service/failure_words.h"
            header.write_text(header.read_text(encoding="utf-8").replace(
                "int failureStatus", "QString flagNotRemoved(const QString &reason);\nint failureStatus"),
                encoding="utf-8")
            problems = check.lost_answer_untested(root)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("flagNotRemoved", problems[0])
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("flagNotRemoved", run.stdout)

    def test_theExitStatus(self):
        with tempfile.TemporaryDirectory() as folder:
            root = tree(folder, CASES[0][1])
            run = subprocess.run([sys.executable, str(SCRIPT), str(root)], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn("flag_bloc.cpp:3", run.stdout)
        with tempfile.TemporaryDirectory() as folder:
            root = tree(folder, CASES[1][1])
            self.assertEqual(subprocess.run([sys.executable, str(SCRIPT), str(root)]).returncode, 0)


if __name__ == "__main__":
    unittest.main()

"""The demo site's clock: the system's, or the moment ORVANE_NOW names, running on from it.

The app under test reads the same variable (app/app_util/app_clock.h), so "now" of what the site
stamps (a comment's created, a worklog's updated) agrees with "today" of the app's screens.
Formats: "2027-03-28T10:00:00" (local time), with "Z" or an offset, or a date alone (its noon).
"""

import datetime
import os
import time


def _offset():
    text = os.environ.get("ORVANE_NOW", "").strip()
    if not text:
        return 0.0
    try:
        if len(text) == 10:
            moment = datetime.datetime.fromisoformat(text + "T12:00:00")
        else:
            moment = datetime.datetime.fromisoformat(text.replace("Z", "+00:00"))
    except ValueError:
        return 0.0
    # A moment without a zone is local time, as the app reads it.
    return moment.timestamp() - time.time()


OFFSET = _offset()


def now():
    """Seconds since the epoch, by the demo site's clock."""
    return time.time() + OFFSET


def gmtime():
    """time.gmtime() by the demo site's clock."""
    return time.gmtime(now())

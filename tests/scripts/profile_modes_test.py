#!/usr/bin/env python3
"""What the program writes under its user's folders is that user's alone.

Starts the built program as a person starts it, from a shell whose umask
(022) lets others read new files, on fresh XDG folders, until it shows its
first window (ORVANE_SCREENSHOT), then walks what it made there (the
database, the settings, the caches): every file is 0600 or stricter, every
folder 0700 or stricter. The same check scripts/check_package makes on the
unpacked package, here on every test run.

    profile_modes_test.py PATH_TO_ORVANE
"""

import os
import pathlib
import stat
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None


class ProfileModesTest(unittest.TestCase):
    maxDiff = None

    def test_theProfileIsTheUsersAloneUnderAPermissiveUmask(self):
        with tempfile.TemporaryDirectory() as folder:
            home = pathlib.Path(folder)
            env = {
                "PATH": "/usr/bin:/bin",
                "HOME": str(home),
                "XDG_RUNTIME_DIR": str(home),
                "XDG_CONFIG_HOME": str(home / ".config"),
                "XDG_DATA_HOME": str(home / ".local" / "share"),
                "XDG_CACHE_HOME": str(home / ".cache"),
                "QT_QPA_PLATFORM": "offscreen",
                "QTWEBENGINE_CHROMIUM_FLAGS": "--disable-gpu --disable-background-networking",
                "ORVANE_SCREENSHOT": str(home / "first-window.png"),
            }
            # A sanitizer build's settings go on to the program.
            for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
                if name in os.environ:
                    env[name] = os.environ[name]
            run = subprocess.run([PROGRAM], env=env, preexec_fn=lambda: os.umask(0o022),
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stdout[-2000:] + run.stderr[-4000:])
            self.assertTrue((home / "first-window.png").stat().st_size > 0, "no first window")
            profile = [home / ".config" / "Orvane", home / ".local" / "share" / "Orvane", home / ".cache" / "Orvane"]
            made = [p for root in profile if root.exists() for p in [root, *root.rglob("*")] if not p.is_symlink()]
            self.assertTrue(any(p.name == "kestrona_db.sqlite" for p in made), "the program made no database")
            open_to_others = [f"{oct(stat.S_IMODE(p.stat().st_mode))} {p.relative_to(home)}"
                              for p in made if stat.S_IMODE(p.stat().st_mode) & 0o077]
            self.assertEqual(open_to_others, [], "readable or writable by others")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()

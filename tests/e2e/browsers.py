# SPDX-License-Identifier: MIT
"""Pages shown in the real browsers that a web designer's visitors use: Debian's Chromium and
Firefox ESR, each headless in a profile of its own, with a screenshot as the result; and the
halo's pixels counted in such a screenshot."""

import os
import shutil
import subprocess
import tempfile

BROWSERS = ("chromium", "firefox-esr")
VIEWPORT = (480, 240)


def _environment(home):
    """No display: the browsers draw headless. A home of their own keeps their profiles apart."""
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY")}
    env.update({"HOME": home, "XDG_RUNTIME_DIR": home, "XDG_CONFIG_HOME": home,
                "XDG_CACHE_HOME": home})
    return env


def _command(browser, page, png, home):
    url = "file://" + os.path.abspath(page)
    size = f"{VIEWPORT[0]},{VIEWPORT[1]}"
    if browser == "chromium":
        # Chromium refuses its sandbox to the superuser; everyone else keeps it.
        unsandboxed = ["--no-sandbox"] if os.geteuid() == 0 else []
        return ["chromium", "--headless", *unsandboxed, "--disable-gpu", "--hide-scrollbars",
                f"--user-data-dir={home}/chromium", f"--window-size={size}",
                f"--screenshot={png}", url]
    profile = os.path.join(home, "firefox")
    os.makedirs(profile, exist_ok=True)
    return ["firefox-esr", "--headless", "--no-remote", "--profile", profile,
            f"--window-size={size}", "--screenshot", png, url]


def screenshot(browser, page, png, timeout=180):
    """Shows the page file in the browser and leaves its screenshot at `png`."""
    home = tempfile.mkdtemp(prefix=f"vorlanta-{browser}-")
    try:
        done = subprocess.run(_command(browser, page, png, home), env=_environment(home),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        if not os.path.exists(png):
            raise AssertionError(f"{browser} left no screenshot (status {done.returncode}):\n"
                                 f"{done.stderr.decode(errors='replace')[-2000:]}")
    finally:
        shutil.rmtree(home, ignore_errors=True)


def pixels_of_hue(png, channel):
    """How many pixels are clearly of one hue (0 red, 1 green, 2 blue): that channel high, the
    other two low. Black text on white has none of them; a halo of that colour has many."""
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True, timeout=60).stdout
    count = 0
    for at in range(0, len(raw) - 2, 3):
        values = raw[at:at + 3]
        own = values[channel]
        other = max(values[(channel + 1) % 3], values[(channel + 2) % 3])
        if own > 120 and own - other > 80:
            count += 1
    return count

#!/usr/bin/env python3
"""A real browser against the program's remote: headless Chromium opens the stage view, sees a verse the
console projects arrive, keeps it dimmed under a badge during a blank, then logs in to the remote with the PIN
and presses Next, and the projection moves. The lower third shows the verse at the bottom of a transparent page
and nothing during the blank. Screenshots of both pages at phone, tablet and stage-monitor size go
to the folder given as the second argument."""
import os
import shutil
import subprocess
import sys
import time

SKIP = 77


def main():
    host_program, shots = sys.argv[1], sys.argv[2]
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.by import By
        from selenium.webdriver.support.ui import WebDriverWait
    except ImportError:
        print("python3-selenium is not installed (./scripts/test installs it)")
        return SKIP
    browser = shutil.which("chromium")
    driver_path = shutil.which("chromedriver")
    if not browser or not driver_path:
        print("chromium or chromium-driver is not installed (./scripts/test installs them)")
        return SKIP
    os.makedirs(shots, exist_ok=True)

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    host = subprocess.Popen([host_program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, env=env)

    def ask(line):
        host.stdin.write(line + "\n")
        host.stdin.flush()
        return host.stdout.readline().strip()

    driver = None
    try:
        ready = host.stdout.readline().split()
        assert ready and ready[0] == "ready", "the program did not start: %r" % ready
        base = "http://127.0.0.1:%s" % ready[1]

        options = webdriver.ChromeOptions()
        options.binary_location = browser
        for arg in ("--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--hide-scrollbars",
                    "--force-device-scale-factor=1"):
            options.add_argument(arg)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium refuses to run as root inside its sandbox
        driver = webdriver.Chrome(service=Service(driver_path), options=options)
        wait = WebDriverWait(driver, 10)

        sizes = (("phone", (390, 844)), ("tablet", (1024, 768)), ("monitor", (1920, 1080)))

        def view_size(label, w, h):
            # The page's own viewport at exactly that size (a window's size includes the browser's frame).
            driver.set_window_size(w, h + 200)
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": w, "height": h, "deviceScaleFactor": 1, "mobile": label == "phone"})

        def shoot(name, check=None):
            for label, (w, h) in sizes:
                view_size(label, w, h)
                time.sleep(0.4)  # the text fits itself to the new size
                driver.save_screenshot(os.path.join(shots, "%s-%s.png" % (name, label)))
                if check:
                    check(label)

        # Every size: the next part whole inside its box, never in larger letters than the part sung now.
        def stage_fits(label):
            m = driver.execute_script("""
                const box = (id) => document.getElementById(id).getBoundingClientRect();
                const size = (id) => parseFloat(getComputedStyle(document.getElementById(id)).fontSize);
                return {nextBottom: box("nextText").bottom, bodyBottom: box(document.getElementById("nextBody") ? "nextBody" : "nextBox").bottom,
                        boxBottom: box("nextBox").bottom, pageBottom: window.innerHeight,
                        textBottom: box("text").bottom, currentBottom: box("current").bottom,
                        nextSize: size("nextText"), textSize: size("text")};""")
            assert m["nextBottom"] <= m["bodyBottom"] + 1 and m["boxBottom"] <= m["pageBottom"] + 1, (label, m)
            assert m["textBottom"] <= m["currentBottom"] + 1, (label, m)
            assert m["nextSize"] <= m["textSize"], (label, m)

        # Stage: a verse projected on the console arrives by itself.
        view_size("phone", 390, 844)
        driver.get(base + "/stage")
        wait.until(lambda d: "blank" in d.find_element(By.ID, "stage").get_attribute("class"))
        assert ask("click V1") == "ok"
        wait.until(lambda d: "Amazing Grace verse 1" in d.find_element(By.ID, "text").text)
        assert "C1" in driver.find_element(By.ID, "nextHead").text, driver.find_element(By.ID, "nextHead").text
        shoot("stage", stage_fits)

        # A blank is a state: the verse stays, dimmed, under a badge, and so does what comes next.
        assert ask("click Back0") == "ok"
        wait.until(lambda d: "blank" in d.find_element(By.ID, "stage").get_attribute("class").split())
        assert driver.find_element(By.ID, "badge").text == "BLANK"
        assert not driver.find_element(By.ID, "screenState").is_displayed()
        assert "Amazing Grace verse 1" in driver.find_element(By.ID, "text").text
        assert float(driver.find_element(By.ID, "current").value_of_css_property("opacity")) < 1
        assert driver.find_element(By.ID, "nextText").text, "nothing next during the blank"
        shoot("stage-blank", stage_fits)
        assert ask("click V1") == "ok"
        wait.until(lambda d: "content" in d.find_element(By.ID, "stage").get_attribute("class").split())

        # Lower third: a transparent page for streaming software, the lines at the bottom, nothing during a blank.
        view_size("monitor", 1920, 1080)
        driver.execute_cdp_cmd("Emulation.setDefaultBackgroundColorOverride", {"color": {"r": 0, "g": 0, "b": 0, "a": 0}})
        driver.get(base + "/lower-third")
        band_shown = lambda d: "hidden" not in d.find_element(By.ID, "band").get_attribute("class").split()
        wait.until(band_shown)
        wait.until(lambda d: "Amazing Grace verse 1" in d.find_element(By.ID, "lines").text)
        m = driver.execute_script("""
            const band = document.getElementById("band").getBoundingClientRect();
            return {html: getComputedStyle(document.documentElement).backgroundColor,
                    body: getComputedStyle(document.body).backgroundColor,
                    top: band.top, bottom: band.bottom, height: window.innerHeight,
                    lines: document.getElementById("lines").children.length,
                    band: getComputedStyle(document.getElementById("band")).backgroundColor};""")
        assert m["html"] == "rgba(0, 0, 0, 0)" and m["body"] == "rgba(0, 0, 0, 0)", m
        assert m["top"] > m["height"] * 2 / 3 and m["bottom"] <= m["height"], m
        assert 1 <= m["lines"] <= 2, m
        assert m["band"] == "rgba(0, 0, 0, 0.6)", m
        time.sleep(0.3)  # the fade in
        driver.save_screenshot(os.path.join(shots, "lower-third-monitor.png"))
        assert ask("click Back0") == "ok"
        wait.until(lambda d: not band_shown(d))
        time.sleep(0.3)  # the fade
        assert float(driver.find_element(By.ID, "band").value_of_css_property("opacity")) == 0
        driver.save_screenshot(os.path.join(shots, "lower-third-blank-monitor.png"))
        assert ask("click V1") == "ok"
        wait.until(band_shown)
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # Remote: a wrong PIN is refused, the right one opens the controls; Next moves the projection.
        view_size("phone", 390, 844)
        driver.get(base + "/remote")
        pin = wait.until(lambda d: d.find_element(By.ID, "pin"))
        pin.send_keys("1111")
        driver.find_element(By.ID, "enter").click()
        wait.until(lambda d: "Wrong PIN" in d.find_element(By.ID, "loginMessage").text)
        shoot("remote-login")
        view_size("phone", 390, 844)
        driver.find_element(By.ID, "pin").send_keys("2468")
        driver.find_element(By.ID, "enter").click()
        wait.until(lambda d: d.find_element(By.ID, "controls").is_displayed())
        wait.until(lambda d: "Amazing Grace verse 1" in d.find_element(By.ID, "nowText").text)
        driver.find_element(By.ID, "next").click()
        deadline = time.time() + 10
        while ask("shown") != "C1":
            assert time.time() < deadline, "Next on the remote did not move the projection"
            time.sleep(0.1)
        wait.until(lambda d: "chorus 1" in d.find_element(By.ID, "nowText").text)
        # A typed reference goes through the quick-select box.
        ref = driver.find_element(By.ID, "ref")
        ref.send_keys("John 3:16")
        driver.find_element(By.ID, "showRef").click()
        deadline = time.time() + 10
        while ask("shown") != "John 3:16":
            assert time.time() < deadline, "the typed reference was not shown"
            time.sleep(0.1)
        shoot("remote")
        print("browser test passed; screenshots in", shots)
        return 0
    finally:
        if driver:
            driver.quit()
        host.stdin.close()
        try:
            host.wait(timeout=10)
        except subprocess.TimeoutExpired:
            host.kill()


if __name__ == "__main__":
    sys.exit(main())

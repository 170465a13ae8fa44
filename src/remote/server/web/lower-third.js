"use strict";
// The lower third: the lines on the screen now, in one or two lines at the bottom of a transparent page that
// streaming software lays over its video. It follows blank and black by showing nothing. It only listens: the
// feed it opens is the stage's, which takes no commands.
(function () {
    const band = document.getElementById("band");
    const box = document.getElementById("lines");
    let style = { font: "sans-serif", size: 48, color: "#FFFFFF", back: "#000000", opacity: 60, lines: 2 };
    let shown = "";
    let lookText = "";

    // The part's lines folded into at most `count` lines, each holding whole lines of the part.
    function fold(text, count) {
        const lines = text.split("\n").map((l) => l.trim()).filter((l) => l.length);
        if (lines.length <= count) return lines;
        const per = Math.ceil(lines.length / count);
        const out = [];
        for (let i = 0; i < lines.length; i += per) out.push(lines.slice(i, i + per).join(" "));
        return out;
    }

    function rgba(hex, percent) {
        const n = parseInt(hex.slice(1), 16);
        return "rgba(" + ((n >> 16) & 255) + "," + ((n >> 8) & 255) + "," + (n & 255) + "," + percent / 100 + ")";
    }

    // The set size, smaller only where a line would not fit the width.
    function fit() {
        let size = style.size;
        box.style.fontSize = size + "px";
        const room = band.clientWidth - 2;
        while (size > 12 && Array.from(box.children).some((line) => line.scrollWidth > room)) {
            size -= 2;
            box.style.fontSize = size + "px";
        }
    }

    function render(state, look) {
        const lookNow = JSON.stringify(look || {});
        const restyled = lookNow !== lookText;
        lookText = lookNow;
        if (restyled && look && typeof look === "object") {
            style = Object.assign(style, look);
            band.style.fontFamily = "'" + String(style.font).replace(/[^\p{L}\p{N} _-]/gu, "") + "', sans-serif";
            band.style.color = style.color;
            band.style.background = rgba(style.back, style.opacity);
        }
        const cur = (state && state.current) || {};
        const text = state && state.screen === "content" && cur.text ? cur.text : "";
        band.classList.toggle("hidden", !text);
        document.body.dataset.screen = (state && state.screen) || "blank";
        if (!text) return;
        if (text === shown && !restyled) return;
        shown = text;
        box.replaceChildren(...fold(text, style.lines === 1 ? 1 : 2).map((line) => {
            const div = document.createElement("div");
            div.textContent = line;
            return div;
        }));
        fit();
    }

    let delay = 500;
    function connect() {
        const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws?view=lower-third");
        ws.onopen = () => { delay = 500; };
        ws.onmessage = (event) => {
            let message;
            try { message = JSON.parse(event.data); } catch (e) { return; }
            if (message.state) render(message.state, message.lowerThird);
        };
        // Streaming goes on when the program restarts: the page keeps trying, showing nothing meanwhile.
        ws.onclose = () => {
            band.classList.add("hidden");
            shown = "";
            setTimeout(connect, delay);
            delay = Math.min(delay * 2, 5000);
        };
    }

    window.addEventListener("resize", fit);
    connect();
})();

"use strict";
// The stage view: what is on the screen now and what comes next, pushed by the program over a WebSocket.
(function () {
    const $ = (id) => document.getElementById(id);
    let clockOffset = 0; // the program's clock minus this device's
    let serviceStart = ""; // "HH:MM" set on the console, "" for none

    // The largest font size at which the text fits its box, from minPx up to maxPx; returns it.
    function fit(box, text, maxPx, minPx) {
        let lo = Math.min(minPx, maxPx), hi = maxPx;
        text.style.fontSize = hi + "px";
        if (text.scrollHeight <= box.clientHeight && text.scrollWidth <= box.clientWidth) return hi;
        while (hi - lo > 1) {
            const mid = (lo + hi) >> 1;
            text.style.fontSize = mid + "px";
            if (text.scrollHeight <= box.clientHeight && text.scrollWidth <= box.clientWidth) lo = mid; else hi = mid;
        }
        text.style.fontSize = lo + "px";
        return lo;
    }

    // A part's words, or its rows of chords over words (fixed width, so each chord stands over its syllable).
    function show(box, part) {
        if (!Array.isArray(part.chords)) {
            box.textContent = part.text || "";
            return;
        }
        box.replaceChildren(...part.chords.flatMap(([chords, words]) => {
            const rows = [];
            if (chords) {
                const c = document.createElement("span");
                c.className = "chords";
                c.textContent = chords + "\n";
                rows.push(c);
            }
            const w = document.createElement("span");
            w.className = "words";
            w.textContent = words + "\n";
            rows.push(w);
            return rows;
        }));
    }

    let last = null;
    function render(state) {
        last = state;
        const stage = $("stage");
        stage.classList.remove("blank", "black", "content");
        stage.classList.add(state.screen || "blank");
        // During a blank the part last shown stays, dimmed under a badge: the musicians go on from there.
        const word = state.screen === "black" ? "BLACK" : "BLANK";
        $("screenState").textContent = word;
        $("badge").textContent = word;
        const cur = state.current || {};
        stage.classList.toggle("empty", !cur.text && !cur.title);
        $("label").textContent = cur.label && cur.label !== cur.title ? cur.label : "";
        let title = cur.title || "";
        if (state.songNumbers && state.songNumbers.length) title = "#" + state.songNumbers.join(" #") + "  " + title;
        $("title").textContent = title;
        // The band's parts carry their chords, in the key set on the console, above the words.
        show($("text"), cur);
        stage.classList.toggle("chorded", Array.isArray(cur.chords));
        $("key").textContent = state.key ? "Key " + state.key + (state.capo ? " · Capo " + state.capo : "") : "";
        const next = state.next;
        $("nextHead").textContent = next ? "Next" + (next.label ? " · " + next.label : "") : "";
        if (next) show($("nextText"), next); else $("nextText").textContent = "";
        layout();
    }

    // What comes next is read at a glance but never outshouts what is sung now: at most three quarters of
    // the current text's size.
    function layout() {
        if (!last || $("stage").classList.contains("empty")) return;
        const h = window.innerHeight;
        const now = fit($("current"), $("text"), Math.round(h * 0.16), 12);
        fit($("nextBody"), $("nextText"), Math.min(Math.round(h * 0.06), Math.floor(now * 0.75)), 10);
    }

    // The console's line for the musicians, as plain text (it is never read as markup).
    function showNotes(notes) {
        serviceStart = typeof notes.serviceStart === "string" ? notes.serviceStart : "";
        const message = typeof notes.message === "string" ? notes.message : "";
        $("stageMessage").textContent = message;
        $("stageMessage").hidden = !message;
    }

    // The time left to the service's start while it lies ahead today; "" otherwise.
    function countdown(now) {
        const m = /^(\d\d):(\d\d)$/.exec(serviceStart);
        if (!m) return "";
        const start = new Date(now);
        start.setHours(Number(m[1]), Number(m[2]), 0, 0);
        const left = Math.ceil((start - now) / 1000);
        if (left <= 0) return "";
        const two = (n) => String(n).padStart(2, "0");
        const h = Math.floor(left / 3600), min = Math.floor(left / 60) % 60, sec = left % 60;
        return "Start in " + (h ? h + ":" + two(min) : String(min)) + ":" + two(sec);
    }

    function tick() {
        const now = new Date(Date.now() + clockOffset);
        $("clock").textContent = now.toLocaleTimeString([], { hour: "2-digit", minute: "2-digit" });
        $("countdown").textContent = countdown(now);
    }

    let delay = 500;
    function connect() {
        const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
        ws.onopen = () => { delay = 500; document.body.classList.remove("offline"); };
        ws.onmessage = (event) => {
            let message;
            try { message = JSON.parse(event.data); } catch (e) { return; }
            if (typeof message.time === "number") clockOffset = message.time - Date.now();
            if (message.state) render(message.state);
            if (message.stage) showNotes(message.stage);
            tick();
        };
        ws.onclose = () => {
            document.body.classList.add("offline");
            setTimeout(connect, delay);
            delay = Math.min(delay * 2, 5000);
        };
    }

    window.addEventListener("resize", layout);
    setInterval(tick, 1000);
    tick();
    connect();
})();

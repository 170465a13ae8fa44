"use strict";
// The phone remote: after the PIN, each button asks the program to press the console's own button.
(function () {
    const $ = (id) => document.getElementById(id);
    let ws = null;

    async function post(path, body) {
        const response = await fetch(path, {
            method: "POST",
            headers: { "Content-Type": "application/json" },
            body: JSON.stringify(body),
            credentials: "same-origin",
        });
        let data = {};
        try { data = await response.json(); } catch (e) { /* an empty answer */ }
        return { status: response.status, data };
    }

    function say(text, isError) {
        const m = $("message");
        m.textContent = text || "";
        m.classList.toggle("error", !!isError);
    }

    async function command(body) {
        const { status, data } = await post("/api/command", body);
        if (status === 401) return showLogin("Enter the PIN again.");
        say(status < 300 ? "" : data.error || "The program refused (" + status + ").", status >= 300);
    }

    function render(state) {
        const now = $("now");
        now.className = "now " + (state.screen || "blank");
        const cur = state.current || {};
        $("nowLabel").textContent = state.screen === "content" && cur.label !== cur.title ? cur.label || "" : "";
        $("nowTitle").textContent = state.screen === "content" ? cur.title || "" : "";
        $("nowText").textContent = state.screen === "content" ? cur.text || ""
            : state.screen === "black" ? "Black screen" : "Blank screen";
        const parts = $("parts");
        parts.replaceChildren(...(state.songParts || []).map((p) => {
            const b = document.createElement("button");
            b.type = "button";
            b.textContent = p;
            if (state.kind === "song" && state.screen === "content" && cur.label === p) b.classList.add("current");
            b.addEventListener("click", () => command({ action: "part", part: p }));
            return b;
        }));
    }

    let delay = 500;
    function connect() {
        ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
        ws.onopen = () => { delay = 500; document.body.classList.remove("offline"); };
        ws.onmessage = (event) => {
            try { const m = JSON.parse(event.data); if (m.state) render(m.state); } catch (e) { /* ignored */ }
        };
        ws.onclose = () => {
            if ($("controls").classList.contains("hidden")) return;
            document.body.classList.add("offline");
            setTimeout(connect, delay);
            delay = Math.min(delay * 2, 5000);
        };
    }

    function showLogin(text) {
        $("controls").classList.add("hidden");
        $("login").classList.remove("hidden");
        $("loginMessage").textContent = text || "";
        if (ws) { ws.onclose = null; ws.close(); ws = null; }
        $("pin").focus();
    }

    function showControls() {
        $("login").classList.add("hidden");
        $("controls").classList.remove("hidden");
        connect();
    }

    $("login").addEventListener("submit", async (event) => {
        event.preventDefault();
        const { status, data } = await post("/api/login", { pin: $("pin").value });
        $("pin").value = "";
        if (status === 200) showControls();
        else $("loginMessage").textContent = data.error || "The PIN was not accepted.";
    });
    $("next").addEventListener("click", () => command({ action: "next" }));
    $("previous").addEventListener("click", () => command({ action: "previous" }));
    $("blank").addEventListener("click", () => command({ action: "blank" }));
    $("black").addEventListener("click", () => command({ action: "black" }));
    $("reference").addEventListener("submit", (event) => {
        event.preventDefault();
        const text = $("ref").value.trim();
        if (text) command({ action: "reference", reference: text });
    });

    // A session kept in the cookie from before: the state answers without asking for the PIN again.
    fetch("/api/session", { credentials: "same-origin" })
        .then((r) => (r.status === 200 ? showControls() : showLogin()))
        .catch(() => showLogin());
})();

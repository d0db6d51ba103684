// Pictures and sounds arrive when the game first needs them. The build leaves stand-ins in the
// game's file system that hold only each file's header; content-files.json lists them with their
// sizes. When the game asks about a stand-in, its bytes are fetched and written over it.
'use strict';

class ContentFetcher {
    constructor(list, fileSystem, loadingElement) {
        this.root = list.root;              // where the game sees the content: "/content"
        this.sizes = list.files;            // path below the root -> bytes
        this.fs = fileSystem;
        this.arrivedFiles = new Set();
        this.fetches = new Map();           // path below the root -> {loaded, started, asked}
        this.loading = loadingElement;
        this.loadingShownAfterMs = 300;     // a fetch this slow shows the loading bar
        setInterval(() => this.showProgress(), 100);
    }

    // 1 when the game may read the file, 0 while its bytes are on their way.
    arrived(path) {
        const relative = this.relative(path);
        if (relative === null || !(relative in this.sizes) || this.arrivedFiles.has(relative)) {
            return 1;
        }
        this.fetch(relative, true);
        return 0;
    }

    relative(path) {
        const prefix = this.root + '/';
        return path.startsWith(prefix) ? path.slice(prefix.length) : null;
    }

    // Fetches a file now; `asked` marks a file the game is waiting for (it shows the bar).
    fetch(relative, asked) {
        const known = this.fetches.get(relative);
        if (known) {
            known.asked = known.asked || asked;
            return known.done;
        }
        const state = {loaded: 0, started: performance.now(), asked: asked};
        this.fetches.set(relative, state);
        state.done = this.download(relative, state).then((bytes) => {
            this.fs.writeFile(this.root + '/' + relative, bytes);
            this.arrivedFiles.add(relative);
            this.fetches.delete(relative);
        }).catch((error) => {
            // Offline or a dropped connection: ask again in a while, the game keeps waiting.
            console.warn('content/' + relative + ' not fetched (' + error + '), trying again');
            this.fetches.delete(relative);
            setTimeout(() => this.fetch(relative, state.asked), 2000);
        });
        return state.done;
    }

    async download(relative, state) {
        const response = await fetch('content/' + relative.split('/').map(encodeURIComponent).join('/'));
        if (!response.ok) {
            throw new Error('HTTP ' + response.status);
        }
        if (!response.body) {
            return new Uint8Array(await response.arrayBuffer());
        }
        const reader = response.body.getReader();
        const parts = [];
        for (;;) {
            const {done, value} = await reader.read();
            if (done) {
                break;
            }
            parts.push(value);
            state.loaded += value.length;
        }
        const bytes = new Uint8Array(state.loaded);
        let at = 0;
        for (const part of parts) {
            bytes.set(part, at);
            at += part.length;
        }
        return bytes;
    }

    // Fetches what the game has not asked for yet, one file at a time, sounds first (a line
    // that starts late would be heard clipped), so that later rooms need no wait.
    fetchTheRest() {
        const rest = Object.keys(this.sizes).filter((path) => !this.arrivedFiles.has(path));
        const isSound = (path) => /\.(ogg|wav)$/i.test(path);
        rest.sort((a, b) => isSound(b) - isSound(a));
        const next = () => {
            const path = rest.shift();
            if (path !== undefined) {
                this.fetch(path, false).then(next);
            }
        };
        next();
    }

    showProgress() {
        if (!this.loading) {
            return;
        }
        const now = performance.now();
        let total = 0;
        let loaded = 0;
        for (const [path, state] of this.fetches) {
            if (state.asked && now - state.started > this.loadingShownAfterMs) {
                total += this.sizes[path];
                loaded += state.loaded;
            }
        }
        this.loading.hidden = total === 0;
        if (total > 0) {
            this.loading.firstElementChild.style.width = Math.round(100 * loaded / total) + '%';
        }
    }
}

// Pictures and sounds arrive when the game first needs them. The build leaves stand-ins in the
// game's file system that hold only each file's header; content-files.json lists them with their
// sizes, and the small previews of the large pictures. When the game asks about a stand-in, its
// bytes are fetched and written over it. Fetches queue by urgency, a few at a time, so that on a
// slow network the file the game waits for does not share the line with ones it may never need.
'use strict';

// Urgencies, the most urgent first.
const PREVIEW = 0;    // a large picture's preview: shown while the picture itself comes
const NEEDED = 1;     // the game waits for it now
const HINTED = 2;     // the game expects to need it soon (the rooms next door)
const BACKGROUND = 3; // everything else, so that later rooms need no wait

class ContentFetcher {
    constructor(list, fileSystem, loadingElement) {
        // Files are known by their path on the site, which is also their path in the game's
        // file system below "/": "content/Rooms/apt_0.jpg", "previews/Rooms/apt_0.jpg".
        this.sizes = {};
        for (const [path, size] of Object.entries(list.files)) {
            this.sizes['content/' + path] = size;
        }
        this.previews = {}; // a picture -> its preview
        for (const [path, size] of Object.entries(list.previews || {})) {
            this.previews['content/' + path] = 'previews/' + path;
            this.sizes['previews/' + path] = size;
        }
        this.fs = fileSystem;
        this.arrivedFiles = new Set();
        this.fetches = new Map(); // path -> {urgency, asked, loaded, done}
        this.queue = [];          // fetches not started, in the order they were asked for
        this.running = 0;
        this.urgentRunning = 0;
        this.mostAtOnce = 2;      // one to fill the line while the other waits for its first byte
        this.loading = loadingElement;
        this.loadingShownAfterMs = 300; // a file the game waits for this long shows the bar
        setInterval(() => this.showProgress(), 100);
    }

    // 1 when the game may read the file, 0 while its bytes are on their way. `needed` 0 says
    // the game only expects to need it.
    arrived(gamePath, needed = 1) {
        const path = this.sitePath(gamePath);
        if (path === null || this.arrivedFiles.has(path)) {
            return 1;
        }
        this.fetch(path, needed ? NEEDED : HINTED);
        return 0;
    }

    // The game path of a picture's preview once it is here, or '' (none, or not yet: then it is
    // fetched ahead of everything else).
    previewOf(gamePath) {
        const path = this.sitePath(gamePath);
        const preview = path === null ? undefined : this.previews[path];
        if (preview === undefined) {
            return '';
        }
        if (this.arrivedFiles.has(preview)) {
            return '/' + preview;
        }
        this.fetch(preview, PREVIEW);
        return '';
    }

    // The site path of a stand-in, or null for any other file.
    sitePath(gamePath) {
        const path = gamePath.startsWith('/') ? gamePath.slice(1) : gamePath;
        return path in this.sizes ? path : null;
    }

    // Fetches a file at this urgency (a file asked for again moves up, never down); a picture
    // with a preview has its preview fetched first.
    fetch(path, urgency) {
        if (this.arrivedFiles.has(path)) {
            return Promise.resolve();
        }
        const preview = this.previews[path];
        if (preview !== undefined && urgency <= HINTED) {
            this.fetch(preview, PREVIEW);
        }
        let state = this.fetches.get(path);
        if (!state) {
            state = {path, urgency, asked: null, loaded: 0};
            state.done = new Promise((resolve) => { state.resolve = resolve; });
            this.fetches.set(path, state);
            this.queue.push(state);
        }
        state.urgency = Math.min(state.urgency, urgency);
        if (urgency <= NEEDED && state.asked === null) {
            state.asked = performance.now();
        }
        this.startNext();
        return state.done;
    }

    // A file the game waits for (or a preview) starts at once; the others start only while no
    // such file is on its way, two at a time (the background one at a time).
    startNext() {
        for (;;) {
            let best = -1;
            for (let i = 0; i < this.queue.length; ++i) {
                if (best < 0 || this.queue[i].urgency < this.queue[best].urgency) {
                    best = i;
                }
            }
            if (best < 0) {
                return;
            }
            const urgency = this.queue[best].urgency;
            const urgent = urgency <= NEEDED;
            const most = urgency === BACKGROUND ? 1 : this.mostAtOnce;
            if (!urgent && (this.running >= most || this.urgentRunning > 0)) {
                return;
            }
            const [state] = this.queue.splice(best, 1);
            this.start(state, urgent);
        }
    }

    start(state, urgent) {
        ++this.running;
        this.urgentRunning += urgent ? 1 : 0;
        state.loaded = 0;
        this.download(state).then((bytes) => {
            const gamePath = '/' + state.path;
            this.fs.mkdirTree(gamePath.slice(0, gamePath.lastIndexOf('/')));
            this.fs.writeFile(gamePath, bytes);
            this.arrivedFiles.add(state.path);
            this.fetches.delete(state.path);
            state.resolve();
        }, (error) => {
            // Offline or a dropped connection: ask again in a while, the game keeps waiting.
            console.warn(state.path + ' not fetched (' + error + '), trying again');
            setTimeout(() => {
                this.queue.push(state);
                this.startNext();
            }, 2000);
        }).finally(() => {
            --this.running;
            this.urgentRunning -= urgent ? 1 : 0;
            this.startNext();
        });
    }

    async download(state) {
        const response = await fetch(state.path.split('/').map(encodeURIComponent).join('/'));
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

    // Fetches what the game has not asked for yet, sounds first (a line that starts late would
    // be heard clipped); resolves once everything is here.
    fetchTheRest() {
        const isSound = (path) => /\.(ogg|wav)$/i.test(path);
        const rest = Object.keys(this.sizes).filter((path) => !this.arrivedFiles.has(path));
        rest.sort((a, b) => isSound(b) - isSound(a));
        return Promise.all(rest.map((path) => this.fetch(path, BACKGROUND)));
    }

    showProgress() {
        if (!this.loading) {
            return;
        }
        const now = performance.now();
        let total = 0;
        let loaded = 0;
        for (const state of this.fetches.values()) {
            if (state.asked !== null && now - state.asked > this.loadingShownAfterMs) {
                total += this.sizes[state.path];
                loaded += state.loaded;
            }
        }
        this.loading.hidden = total === 0;
        if (total > 0) {
            this.loading.firstElementChild.style.width = Math.round(100 * loaded / total) + '%';
        }
    }
}

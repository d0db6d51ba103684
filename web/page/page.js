// The page around the game: the command line from the address's query, the content list,
// full screen and landscape on the first tap, the browser's Back as the game's Back, the service
// worker that keeps the game playable offline.
'use strict';

// Query settings the page passes on to the game; anything else in the query is ignored.
//   ?scene=NAME  ?seconds=S  ?frames=N  ?seed=N  ?strict=1  ?log=1 (every log line to the console)
//   ?input=PATH  a scripted-input file on this site, played as the desktop's --input plays it
//   ?fixed-step=S  every frame advances game time by S seconds (repeatable scripted runs)
//   ?fullscreen=0  no full screen on the first tap
function gameArguments(query) {
    const args = [];
    const plain = {scene: '--scene', seconds: '--seconds', frames: '--frames', seed: '--seed'};
    for (const [name, option] of Object.entries(plain)) {
        if (query.has(name)) {
            args.push(option, query.get(name));
        }
    }
    if (query.get('strict') === '1') {
        args.push('--strict');
    }
    if (query.get('log') === '1') {
        args.push('--log', '-');
    }
    if (query.has('input')) {
        args.push('--input', '/run/script.input', '--state', '/run/state.json');
    }
    return args;
}

// A scripted-input file comes from this site only, whatever the query says.
function sameSiteUrl(path) {
    const url = new URL(path, location.href);
    if (url.origin !== location.origin) {
        throw new Error('the input script must be on this site: ' + path);
    }
    return url;
}

const query = new URLSearchParams(location.search);
const failure = document.getElementById('failure');

function showFailure(text) {
    console.error(text);
    failure.textContent = text;
    failure.hidden = false;
}

function dependency(name, work) {
    Module.addRunDependency(name);
    work().then(() => Module.removeRunDependency(name), (error) => {
        showFailure('The game could not start: ' + error.message);
        console.error(error);
    });
}

// Asked for at once (the page preloads it), not when the game's script has run.
const contentList = fetch('content-files.json').catch((error) => {
    throw new Error('content-files.json: ' + error.message);
}).then((response) => {
    if (!response.ok) {
        throw new Error('content-files.json: HTTP ' + response.status);
    }
    return response.json();
});

// The game keeps its data folder ("/data", main_web.cpp) in the browser's storage, a database of
// that name. The first opening sets up the site's storage, which the game would wait for as it
// starts: opened (and closed again at once) now, that is done while the WebAssembly compiles.
try {
    const storage = indexedDB.open('/data');
    storage.onsuccess = () => storage.result.close();
    storage.onerror = () => {};
} catch (error) {
    // No storage here (a private window, say): the game says so when it mounts its folder.
}

// The game's WebAssembly compiles as it arrives, while the game's script is still on its way:
// the script would start it only once it has run, and the compile is the longest step before
// main. (A server that does not say application/wasm gets it compiled from the whole file.)
const compiledGame = WebAssembly.compileStreaming(fetch('afterhours.wasm')).catch(() =>
    fetch('afterhours.wasm').then((response) => {
        if (!response.ok) {
            throw new Error('afterhours.wasm: HTTP ' + response.status);
        }
        return response.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes)));

var Module = {
    canvas: document.getElementById('canvas'),
    instantiateWasm: (imports, receive) => {
        compiledGame.then((module) => WebAssembly.instantiate(module, imports)
            .then((instance) => receive(instance, module)))
            .catch((error) => showFailure('The game could not start: afterhours.wasm: ' + error.message));
        return {}; // the exports come through receive
    },
    arguments: gameArguments(query),
    afterhoursOptions: {fixedStep: Number(query.get('fixed-step')) || 0},
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    preRun: [() => {
        dependency('content list', async () => {
            Module.afterhoursContent =
                new ContentFetcher(await contentList, Module.FS, document.getElementById('loading'));
        });
        if (query.has('input')) {
            dependency('input script', async () => {
                const response = await fetch(sameSiteUrl(query.get('input')));
                if (!response.ok) {
                    throw new Error(query.get('input') + ': HTTP ' + response.status);
                }
                Module.FS.mkdir('/run');
                Module.FS.writeFile('/run/script.input', await response.text());
            });
        }
    }],
    onGameStarted: () => {
        document.body.dataset.game = 'running';
        // Later rooms and lines arrive while the player is busy with this one; the service
        // worker, which copies every file again for offline play, comes after them so that it
        // never takes the line from the game.
        setTimeout(() => Module.afterhoursContent.fetchTheRest().then(registerServiceWorker), 2000);
    },
    onGameEnded: (exitCode) => {
        document.body.dataset.game = 'ended';
        document.body.dataset.exitCode = String(exitCode);
        if (exitCode !== 0 && !query.has('input')) {
            showFailure('The game stopped (exit code ' + exitCode + '). Reload the page to play again.');
        }
    },
};

// The game's script comes as one blob that its worker threads load too: each would otherwise
// ask the network for it again once the WebAssembly has arrived, holding up the start.
fetch('afterhours.js').then((response) => {
    if (!response.ok) {
        throw new Error('afterhours.js: HTTP ' + response.status);
    }
    return response.blob();
}).then((script) => {
    Module.mainScriptUrlOrBlob = script;
    const element = document.createElement('script');
    element.src = URL.createObjectURL(script);
    document.body.appendChild(element);
}).catch((error) => showFailure('The game could not start: afterhours.js: ' + error.message));

// The first tap asks for full screen and landscape (browsers allow both only after a gesture)
// and adds the history entry that the browser's Back then takes away.
function onFirstGesture() {
    window.removeEventListener('touchend', onFirstGesture, true);
    window.removeEventListener('click', onFirstGesture, true);
    history.pushState({afterhours: true}, '');
    if (query.get('fullscreen') === '0' || !document.documentElement.requestFullscreen) {
        return;
    }
    document.documentElement.requestFullscreen({navigationUI: 'hide'}).then(() => {
        if (screen.orientation && screen.orientation.lock) {
            return screen.orientation.lock('landscape');
        }
    }).catch(() => {});
}
window.addEventListener('touchend', onFirstGesture, true);
window.addEventListener('click', onFirstGesture, true);

// Where the browser asks the player before a page reads the motion sensors (Safari), the game's
// gyroscope setting is granted at the first touch after it was turned on.
function askForOrientation() {
    const ask = window.DeviceOrientationEvent && DeviceOrientationEvent.requestPermission;
    if (Module.afterhoursWantsOrientation && ask && !askForOrientation.asked) {
        askForOrientation.asked = true;
        DeviceOrientationEvent.requestPermission().then((answer) => {
            if (answer !== 'granted') {
                console.warn('No gyroscope look: the browser said ' + answer);
            }
        }).catch((error) => {
            askForOrientation.asked = false; // not within a gesture after all: ask at the next
            console.warn('No gyroscope look yet: ' + error);
        });
    }
}
window.addEventListener('touchend', askForOrientation, true);
window.addEventListener('click', askForOrientation, true);

window.addEventListener('popstate', () => {
    // Back stays in the game: the entry goes back on and the game hears its Back key.
    history.pushState({afterhours: true}, '');
    if (Module._afterhours_back) {
        Module._afterhours_back();
    }
});

// No long-press menu over the game.
window.addEventListener('contextmenu', (event) => event.preventDefault());

function registerServiceWorker() {
    if ('serviceWorker' in navigator && window.isSecureContext && query.get('offline') !== '0') {
        navigator.serviceWorker.register('sw.js').catch((error) => console.warn('No offline play: ' + error));
    }
}

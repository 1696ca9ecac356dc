// Runs in every frame before the page's own scripts. It gives the frame
// window.webkit.messageHandlers[name].postMessage(body) for the shell's handler names, and
// notes the user's real clicks on links, so that the shell can tell them from script
// navigations. In the top frame it also tells that the document is there (the load has
// committed) and where the document has scrolled to, with its size: the engine's own scroll
// reports were seen missing for a view that started loading before its window was shown.
//
// Both leave the frame as one console line: the process's token, then JSON. The token lives
// only in this closure; the page sees the installed functions and nothing else, and what it
// does to console, JSON or Reflect later does not reach the copies taken here.
(function (token, names) {
    'use strict';
    const debug = console.debug.bind(console);
    const stringify = JSON.stringify;
    const apply = Reflect.apply;
    const freeze = Object.freeze;
    const closest = Element.prototype.closest;
    const isElement = (node) => node instanceof Element;

    const send = (record) => {
        let text;
        try {
            text = stringify(record);
        } catch (e) {
            return false; // a cycle or a BigInt: nothing is sent
        }
        if (text === undefined) return false;
        debug(token + text);
        return true;
    };

    if (names.length > 0) {
        const handlers = Object.create(null);
        for (const name of names) {
            handlers[name] = freeze({
                postMessage(body) {
                    // What JSON cannot carry (a function, a cycle) is dropped; undefined
                    // arrives as null.
                    const kind = typeof body;
                    if (kind === 'function' || kind === 'symbol') return;
                    send({handler: name, body: body === undefined ? null : body});
                },
            });
        }
        Object.defineProperty(window, 'webkit', {
            value: freeze({messageHandlers: freeze(handlers)}),
            configurable: true,
            writable: true,
        });
    }

    addEventListener('click', (event) => {
        if (!event.isTrusted) return;
        const target = event.target;
        const link = isElement(target) ? apply(closest, target, ['a[href], area[href]']) : null;
        const href = link && typeof link.href === 'string' ? link.href : '';
        send({click: href});
    }, true);

    if (window !== window.top || location.protocol === 'chrome-error:') return;
    send({commit: true});
    const root = () => document.scrollingElement || document.documentElement;
    const report = () => {
        const element = root();
        const body = document.body;
        send({
            scroll: [scrollX, scrollY],
            size: [Math.max(element ? element.scrollWidth : 0, body ? body.scrollWidth : 0),
                Math.max(element ? element.scrollHeight : 0, body ? body.scrollHeight : 0)],
        });
    };
    // The document's own scrolling only, not that of a box inside it; capturing on the
    // window comes before any listener of the page.
    addEventListener('scroll', (event) => {
        if (event.target === document) report();
    }, {capture: true, passive: true});
    addEventListener('load', report);
})

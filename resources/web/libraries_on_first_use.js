// The bundle's page libraries, run when the page first reaches for one of them. Running them
// into every page that finishes costs its renderer megabytes of heap and code, most pages
// never call them, and a page that does sees them as if they had run at the end of its load.
// The libraries come as the body of `run`, so they need no eval, which a page's content
// security policy may forbid. A page that already has one of the names gets them at once, as
// it always did.
(function (w, run) {
    var names = ['jQuery', '$', 'axios'];
    var own = {};
    var ran = false;
    function runOnce() {
        if (ran) return;
        ran = true;
        names.forEach(function (name) { delete w[name]; });
        run.call(w);
        // A name the page set since keeps the page's value, as after a run at the end of the load.
        Object.keys(own).forEach(function (name) { w[name] = own[name]; });
    }
    if (names.some(function (name) { return name in w; })) {
        runOnce();
        return;
    }
    names.forEach(function (name) {
        Object.defineProperty(w, name, {
            configurable: true,
            enumerable: true,
            get: function () {
                runOnce();
                return w[name];
            },
            set: function (value) {
                own[name] = value;
                Object.defineProperty(w, name, {
                    value: value, writable: true, configurable: true, enumerable: true
                });
            }
        });
    });
})

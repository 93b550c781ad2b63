// The page's side of typing on a phone. A canvas raises no on-screen keyboard, so an
// edit a finger started focuses a real <input>, laid over the game's field and drawn
// invisible, and what the keyboard does to it comes back to the game as text:
// committed text, an IME's composition, Backspace and Enter (sdl_input_web.cpp turns
// them into SDL's events, so they take the path a desktop's keys take).
//
// The input always holds one space before the caret, so that Backspace on a name the
// game holds still has something to delete and is heard; whatever else appears in it
// is typed text, sent and cleared at once. A composition (a word being spelled on
// Android's keyboard, kana before conversion) stays in the input until it is committed.

var KerbsideTextField = {
  $KerbsideText: {
    kSentinel: ' ',
    input: null,
    callback: 0,
    composing: false,
    // Whether the last press on the page was a finger: only such an edit needs the
    // phone's keyboard; the mouse and the keys type through SDL as on a desktop.
    byTouch: false,
    watching: false,

    watch: function() {
      if (KerbsideText.watching) return;
      KerbsideText.watching = true;
      var touch = function() { KerbsideText.byTouch = true; };
      var other = function(e) {
        if (e.target !== KerbsideText.input) KerbsideText.byTouch = false;
      };
      window.addEventListener('touchstart', touch, {capture: true, passive: true});
      window.addEventListener('mousedown', other, {capture: true, passive: true});
      window.addEventListener('keydown', other, {capture: true, passive: true});
    },

    // kind: 0 committed text, 1 composition, 2 Backspace, 3 Enter (the edit ends).
    send: function(kind, text) {
      if (!KerbsideText.callback) return;
      var top = stackSave();
      {{{ makeDynCall('vii', 'KerbsideText.callback') }}}(kind, allocateUTF8OnStack(text || ''));
      stackRestore(top);
    },

    reset: function() {
      var input = KerbsideText.input;
      input.value = KerbsideText.kSentinel;
      input.setSelectionRange(input.value.length, input.value.length);
    },

    make: function() {
      var input = document.createElement('input');
      input.type = 'text';
      input.id = 'kerbside-text-field';
      input.setAttribute('autocomplete', 'off');
      input.setAttribute('autocorrect', 'off');
      input.setAttribute('autocapitalize', 'words');
      input.setAttribute('spellcheck', 'false');
      input.setAttribute('enterkeyhint', 'done');
      input.setAttribute('aria-label', 'Name');
      // Seen by the browser, not by the player: the game draws the field itself. 16 px
      // text, so that Safari does not zoom the page in on it.
      input.style.cssText = 'position:fixed;z-index:10;margin:0;padding:0;border:0;outline:none;' +
          'background:transparent;color:transparent;caret-color:transparent;font-size:16px;' +
          'opacity:0.01;display:none;-webkit-user-select:text;user-select:text;touch-action:manipulation;';
      input.addEventListener('input', function() {
        if (KerbsideText.composing) return;
        var value = input.value;
        if (value === KerbsideText.kSentinel) return;
        if (value.length < KerbsideText.kSentinel.length) {
          KerbsideText.send(2, '');
        } else if (value.indexOf(KerbsideText.kSentinel) === 0) {
          KerbsideText.send(0, value.substring(KerbsideText.kSentinel.length));
        } else {
          KerbsideText.send(0, value);
        }
        KerbsideText.reset();
      });
      input.addEventListener('compositionstart', function() { KerbsideText.composing = true; });
      input.addEventListener('compositionupdate', function(e) { KerbsideText.send(1, e.data); });
      input.addEventListener('compositionend', function(e) {
        KerbsideText.composing = false;
        KerbsideText.send(0, e.data);
        KerbsideText.reset();
      });
      // The keys pressed into the field are the field's: SDL, listening on the window,
      // must not also take them as the game's keys (a letter would drive, Backspace would
      // delete twice).
      var own = function(e) {
        e.stopPropagation();
        if (e.type === 'keydown' && !KerbsideText.composing && (e.key === 'Enter' || e.key === 'Escape')) {
          e.preventDefault();
          KerbsideText.send(3, '');
        }
      };
      input.addEventListener('keydown', own);
      input.addEventListener('keyup', own);
      input.addEventListener('keypress', own);
      document.body.appendChild(input);
      KerbsideText.input = input;
    }
  },

  // From the start, so that the finger which starts the first edit is seen.
  kerbside_text_field_watch__deps: ['$KerbsideText'],
  kerbside_text_field_watch__proxy: 'sync',
  kerbside_text_field_watch__sig: 'v',
  kerbside_text_field_watch: function() {
    KerbsideText.watch();
  },

  kerbside_text_field_by_touch__deps: ['$KerbsideText'],
  kerbside_text_field_by_touch__proxy: 'sync',
  kerbside_text_field_by_touch__sig: 'i',
  kerbside_text_field_by_touch: function() {
    return KerbsideText.byTouch ? 1 : 0;
  },

  // The field at (x, y), w by h, in the canvas's CSS pixels from its top-left corner.
  kerbside_text_field_show__deps: ['$KerbsideText'],
  kerbside_text_field_show__proxy: 'sync',
  kerbside_text_field_show__sig: 'vddddi',
  kerbside_text_field_show: function(x, y, w, h, callback) {
    if (!KerbsideText.input) KerbsideText.make();
    var input = KerbsideText.input;
    var canvas = Module['canvas'] || document.getElementById('canvas');
    var box = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    input.style.left = (box.left + x) + 'px';
    input.style.top = (box.top + y) + 'px';
    input.style.width = Math.max(w, 1) + 'px';
    input.style.height = Math.max(h, 1) + 'px';
    input.style.display = 'block';
    KerbsideText.callback = callback;
    KerbsideText.composing = false;
    KerbsideText.reset();
    // From inside a touch's handler this raises the keyboard; outside one some browsers
    // (Safari) refuse, and the player's next tap on the field, which lands on the input
    // itself, raises it.
    input.focus({preventScroll: true});
  },

  kerbside_text_field_hide__deps: ['$KerbsideText'],
  kerbside_text_field_hide__proxy: 'sync',
  kerbside_text_field_hide__sig: 'v',
  kerbside_text_field_hide: function() {
    var input = KerbsideText.input;
    KerbsideText.callback = 0;
    if (!input) return;
    input.blur();
    input.style.display = 'none';
  },
};

mergeInto(LibraryManager.library, KerbsideTextField);

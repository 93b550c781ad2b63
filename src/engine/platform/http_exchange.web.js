// The page's side of http_exchange_web.cpp. emscripten_fetch_close frees a fetch but
// leaves the browser's request running, and that request goes on writing its progress
// into the memory just freed: a request cut short is aborted here first.
mergeInto(LibraryManager.library, {
  kerbside_fetch_abort__deps: ['$Fetch'],
  kerbside_fetch_abort: function(fetchId) {
    var xhr = Fetch.xhrs[fetchId - 1];
    if (xhr && xhr.readyState > 0 && xhr.readyState < 4) xhr.abort();
  },
});

// The automatic player under Node reads its wasm and its packed files from the files beside the
// script, instead of carrying them inside it as base64 (which Node would parse and decode first).
// Runs before the program's own code (--extern-pre-js), which takes this Module as its own.
var Module = (function () {
  var fs = require('fs');
  var path = require('path');
  return {
    locateFile: function (name) { return path.join(__dirname, name); },
    // Given as bytes: the loader would otherwise try fetch() on a file path.
    wasmBinary: fs.readFileSync(path.join(__dirname, 'nestwork_autoplay.wasm')),
  };
})();

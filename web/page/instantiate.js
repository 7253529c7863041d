// Runs inside the module's factory before it fetches the wasm. Compiled from the whole file,
// not while it streams in: a streaming compile decodes every arriving chunk on the main thread
// (hundreds of ms on a slow phone), a compile from bytes decodes on the engine's own threads.
// The wasm is fetched from the start by the entry page, so waiting for its last byte costs little.
Module['instantiateWasm'] = function(imports, receive) {
    fetch(wasmBinaryFile, { credentials: 'same-origin' })
        .then(function(response) {
            if (!response.ok) throw new Error('wasm ' + response.status);
            return response.arrayBuffer();
        })
        .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); })
        .then(function(result) { receive(result.instance, result.module); }, readyPromiseReject);
    return {};
};

// The program inside the page (pundarvell.js and .wasm): its plain entry
// points, and its runs.

// Calls one of the program's plain (never waiting) entry points. Not
// through ccall: while a run is suspended in a wait, ccall would take the
// call for part of that run and hand back a promise.
function call(name, returnsText, ...values) {
  const texts = [];
  const passed = values.map((value) => {
    if (typeof value !== "string") {
      return value;
    }
    const size = Module.lengthBytesUTF8(value) + 1;
    const pointer = Module._malloc(size);
    Module.stringToUTF8(value, pointer, size);
    texts.push(pointer);
    return pointer;
  });
  try {
    const result = Module["_" + name](...passed);
    return returnsText ? Module.UTF8ToString(result) : result;
  } finally {
    texts.forEach((pointer) => Module._free(pointer));
  }
}

// One whole run with these command-line words: a promise of its exit
// code. Unless catchUp is kNoCatchUp, it first catches up at once with
// that many of the keys the run before read.
function run(args, catchUp) {
  return Module.ccall("pundarvell_run", "number", ["string", "number"], [args, catchUp],
    { async: true });
}

// The two as one object, through which the page's runs start, so that a
// browser test may watch them.
export const PageProgram = { call, run };


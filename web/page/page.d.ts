// What the page's modules meet that no module of theirs defines, for
// tsc --checkJs (make lint): the build's numbers, the program's Module, the
// globals main.js sets, and the kind of the elements whose own properties
// the modules use.

// Written in by build_page.js: page_protocol.h's numbers and the size of
// pundarvell.wasm.
declare const __PUNDARVELL_RUN_ABANDONED__: number;
declare const __PUNDARVELL_NO_CATCH_UP__: number;
declare const __PUNDARVELL_NO_KEY__: number;
declare const __PUNDARVELL_KEY_TYPED__: number;
declare const __PUNDARVELL_CTRL_BREAK_TYPED__: number;
declare const __PUNDARVELL_NO_SPLASH__: number;
declare const __PUNDARVELL_NO_INTRO__: number;
declare const __PUNDARVELL_CATALOGUE_BYTES__: number;
declare const __PUNDARVELL_WASM_BYTES__: number;

// pundarvell.js's Module: the hooks the page hands it, the runtime methods
// the link exports, and the allocator; the program's own entry points
// (_pundarvell_...) the page reaches by their names.
interface ProgramModule {
  onAbort?: (what: string) => void;
  postRun?: (() => void)[];
  instantiateWasm?: (imports: WebAssembly.Imports,
    receive: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void) => object;
  FS: {
    readFile(path: string): Uint8Array;
    writeFile(path: string, bytes: Uint8Array): void;
    stat(path: string): { size: number };
  };
  HEAPU8: Uint8Array;
  wasmBinary?: ArrayBuffer | Uint8Array;
  ccall(name: string, returns: string, types: string[], values: unknown[],
    options?: { async?: boolean }): number | Promise<number>;
  lengthBytesUTF8(text: string): number;
  stringToUTF8(text: string, pointer: number, size: number): void;
  UTF8ToString(pointer: number): string;
  _malloc(size: number): number;
  _free(pointer: number): void;
}

declare var Module: ProgramModule;

interface Window {
  PundarvellPage: object;
  PageReading: object;
  PageProgram: object;
}

// index.html's elements by id, where a module uses more than an
// HTMLElement's own properties.
interface PageElements {
  "args": HTMLInputElement;
  "no-splash": HTMLInputElement;
  "no-intro": HTMLInputElement;
  "catalogue-file": HTMLInputElement;
  "picture-double": HTMLInputElement;
  "typing": HTMLInputElement;
  "foreign-code": HTMLTextAreaElement;
  "code-text": HTMLTextAreaElement;
  "download": HTMLAnchorElement;
  "loading": HTMLProgressElement;
  "screen": HTMLCanvasElement;
}

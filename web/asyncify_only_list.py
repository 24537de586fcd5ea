#!/usr/bin/env python3
"""The functions Asyncify must instrument: those that can be on the stack
while the program waits for the page, and no others.

Reads the program linked once without instrumentation (as wasm-dis prints
it, names kept) and the sources' EM_ASYNC_JS imports, the only calls that
suspend. A function can wait if it calls one of them, or calls a function
that can wait: directly, through an invoke_* (a call inside a try or with
destructors to run, the table index given as a constant), or through a
function pointer or a virtual call (call_indirect, or an invoke_* whose
index is computed) of a type that some function in the table with that
type and able to wait has, where the caller is the program's own code.
Prints them as a JSON list for -sASYNCIFY_ONLY.

Usage: asyncify_only_list.py PROGRAM.wat SOURCE... > list.json"""

import json
import re
import sys

FUNC = re.compile(r"^ \(func \$(\S+)(.*)$")
IMPORT = re.compile(r'^ \(import "[^"]*" "[^"]*" \(func \$(\S+)')
CALL = re.compile(r"\(call \$(\S+)")
INDIRECT = re.compile(r"\(call_indirect \(type \$(\S+)\)")
CONSTANT = re.compile(r"^\s*\(i32\.const (\d+)\)")
ELEMENTS = re.compile(r"^ \(elem \(i32\.const (\d+)\)(.*)\)$")
PARAM = re.compile(r"\(param (?:\$\S+ )?([a-z0-9 ]+)\)")
RESULT = re.compile(r"\(result ([a-z0-9 ]+)\)")
ASYNC_JS = re.compile(r"EM_ASYNC_JS\(\s*[^,]+,\s*(\w+)")
LETTER = {"i32": "i", "i64": "j", "f32": "f", "f64": "d"}


def signature(text):
    """'vii'-style signature of a function line's params and result."""
    params = "".join(LETTER[t] for group in PARAM.findall(text) for t in group.split())
    result = RESULT.search(text)
    return (LETTER[result.group(1).split()[0]] if result else "v") + params


def type_signature(name):
    """The signature of a binaryen type name such as i32_i32_=>_i32."""
    params, result = name.split("=>")
    letters = "".join(LETTER[t] for t in params.strip("_").split("_") if t and t != "none")
    result = result.strip("_")
    return ("v" if result == "none" else LETTER[result]) + letters


def unescape(name):
    """wasm-dis writes some characters of a name as \\XX."""
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def read_module(lines):
    """(calls, indirect signatures, signature, table) per function."""
    calls, indirect, signatures, table = {}, {}, {}, {}
    current = None
    for number, line in enumerate(lines):
        if match := FUNC.match(line):
            current = match.group(1)
            calls[current], indirect[current] = set(), set()
            signatures[current] = signature(match.group(2))
            continue
        if match := ELEMENTS.match(line):
            for offset, name in enumerate(match.group(2).split()):
                table[int(match.group(1)) + offset] = name.lstrip("$")
            continue
        if current is None:
            continue
        for callee in CALL.findall(line):
            invoke = re.match(r"(?:legalfunc\$)?invoke_(\w+)$", callee)
            if not invoke:
                calls[current].add(callee)
            elif constant := CONSTANT.match(lines[number + 1]):
                calls[current].add(("table", int(constant.group(1))))
            else:
                indirect[current].add(invoke.group(1))
        for type_name in INDIRECT.findall(line):
            indirect[current].add(type_signature(type_name))
    return calls, indirect, signatures, table


def library_function(name):
    """libc's functions (C names, no parameter list), the C++ library's and
    the runtime's. Their function pointers and virtual calls (streams,
    locales, exceptions) never lead back into the program's waits."""
    name = unescape(name)
    if "(" not in name:
        return True
    name = re.sub(r"^(?:virtual thunk to |non-virtual thunk to )", "", name)
    head = name.split("(", 1)[0]
    return re.match(r"^(?:[\w:<>,* &]+ )?(?:std::|__cxxabiv1::|__cxa_)", head) is not None


def waiting_functions(lines, suspending):
    calls, indirect, signatures, table = read_module(lines)
    waits = set()
    changed = True
    while changed:
        changed = False
        waiting_types = {signatures[name] for name in table.values() if name in waits}
        for name in calls:
            if name in waits:
                continue
            targets = {table.get(c[1]) if isinstance(c, tuple) else c for c in calls[name]}
            through_pointer = not library_function(name) and indirect[name] & waiting_types
            if targets & (waits | suspending) or through_pointer:
                waits.add(name)
                changed = True
    return sorted(unescape(name) for name in waits)


def main():
    lines = open(sys.argv[1]).read().splitlines()
    suspending = set()
    for source in sys.argv[2:]:
        suspending.update(ASYNC_JS.findall(open(source).read()))
    if not suspending:
        sys.exit("no EM_ASYNC_JS import in the sources")
    waits = waiting_functions(lines, suspending)
    if not waits:
        sys.exit("no function calls the suspending imports")
    print(json.dumps(waits, indent=0))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The functions that Asyncify must instrument: every function that can be on the stack when
the program waits, found in the call graph of the page's WebAssembly linked without Asyncify.

A wait is a call to an import that Asyncify may unwind: an EM_ASYNC_JS function or one of
emscripten's own (fd_sync, emscripten_sleep, ...). A function can wait when it calls one, or
calls a function that can wait: directly, through an exception-handling invoke_* import whose
callee is a constant, or indirectly (a virtual call, a function pointer), which may reach every
function of the same signature whose table slot is kept in memory (a vtable) or taken in code.
Indirect calls count only in the program's own code (a name holding "krombix", templates made
for its types included): the C and C++ libraries are never given a function that waits (their
indirect calls are a FILE's read, printf's argument fetchers, the exception runtime's type
checks). Everything else stays as it is, which is most of the program and all of the libraries.

    asyncify_only.py MODULE.wat MODULE.js OUTPUT
MODULE.wat is wasm-dis's text of a build linked with --profiling-funcs (names kept), MODULE.js
its JavaScript, whose import object names the JavaScript function behind each import. OUTPUT
gets one function name a line, for -sASYNCIFY_ONLY=@OUTPUT.
"""
import os
import re
import sys
from collections import defaultdict

# emscripten's imports that unwind under Asyncify (emcc's DEFAULT_ASYNCIFY_IMPORTS), by the
# JavaScript name they are imported as.
EMSCRIPTEN_WAITS = {
    '_emscripten_sleep', '_emscripten_wget', '_emscripten_wget_data', '_emscripten_idb_load',
    '_emscripten_idb_store', '_emscripten_idb_delete', '_emscripten_idb_exists',
    '_emscripten_idb_load_blob', '_emscripten_idb_store_blob', '_SDL_Delay',
    '_emscripten_scan_registers', '_emscripten_lazy_load_code', '_emscripten_fiber_swap',
    '_fd_sync', '___wasi_fd_sync', '__emval_await', '__dlopen_js',
}
VALUE_TYPES = {'v': (), 'i': ('i32',), 'j': ('i64',), 'f': ('f32',), 'd': ('f64',)}


def fail(message):
    sys.exit(f'asyncify_only.py: {message}')


def unescape(name):
    raw = re.sub(rb'\\([0-9a-fA-F]{2})', lambda m: bytes([int(m.group(1), 16)]),
                 name.encode('utf-8'))
    return raw.decode('utf-8', errors='replace')


def signature(text):
    """The value types of `(param $0 i32) (param i64 f32) (result i32)`, names left out."""
    def types_in(kind):
        return tuple(t for group in re.findall(r'\(' + kind + r' ([^)]*)\)', text)
                     for t in group.split() if not t.startswith('$'))
    return types_in('param'), types_in('result')


def invoke_signature(name):
    """invoke_vii(callee, a, b) calls a (i32, i32) -> () function."""
    letters = name.rsplit('invoke_', 1)[1]
    if not letters or any(letter not in VALUE_TYPES for letter in letters):
        return None
    params = tuple(t for letter in letters[1:] for t in VALUE_TYPES[letter])
    return params, VALUE_TYPES[letters[0]]


def listed(name):
    """The name as emcc's list takes it. emcc reads '.', '#' and '?' as a space, '&' and ',', so
    that command lines need not quote them: each becomes Asyncify's wildcard '*' instead (a
    second copy of a function is named with a '.1')."""
    return re.sub(r'[.#?]', '*', name)


def data_bytes(text):
    """The bytes of a data segment's string: characters, \\XX, \\t, \\n, \\r, \\", \\' and \\\\."""
    escapes = {'t': b'\t', 'n': b'\n', 'r': b'\r', '"': b'"', "'": b"'", '\\': b'\\'}
    out, at = bytearray(), 0
    while at < len(text):
        if text[at] != '\\':
            out += text[at].encode('utf-8')
            at += 1
        elif text[at + 1] in escapes:
            out += escapes[text[at + 1]]
            at += 2
        else:
            out.append(int(text[at + 1:at + 3], 16))
            at += 3
    return bytes(out)


def read_imports_javascript(js):
    found = re.search(r'var (?:asmLibraryArg|wasmImports)\s*=\s*\{([^}]*)\}', js)
    if not found:
        fail('no import object in the JavaScript')
    return dict(re.findall(r'"?([\w$]+)"?\s*:\s*([\w$]+)', found.group(1)))


def main(wat_path, js_path, output_path):
    wat = open(wat_path, encoding='utf-8').read()
    javascript_of = read_imports_javascript(open(js_path, encoding='utf-8').read())

    types = {}
    for index, text in re.findall(r'^ \(type \$(\S+) \(func(.*)\)\)$', wat, re.M):
        types[index] = signature(text)

    waits, imports, invokes = set(), set(), {}
    for field, name, text in re.findall(
            r'^ \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$', wat, re.M):
        imports.add(name)
        javascript = javascript_of.get(field, '')
        if javascript.startswith('__asyncjs__') or javascript in EMSCRIPTEN_WAITS:
            waits.add(name)
        if javascript.startswith('invoke_') or 'invoke_' in name:
            invokes[name] = invoke_signature(javascript or name)
    if not imports:
        fail('no imports in the module text')

    # Each defined function: its signature and what its body calls.
    function_type, calls, indirect = {}, defaultdict(set), defaultdict(set)
    constants_outside_invokes = set()
    current = None
    lines = wat.splitlines()
    for number, line in enumerate(lines):
        header = re.match(r'^ \(func \$(\S+)(.*)$', line)
        if header:
            current = header.group(1)
            declared = re.search(r'\(type \$(\S+)\)', header.group(2))
            function_type[current] = types.get(declared.group(1)) if declared else signature(
                header.group(2))
            continue
        if current is None:
            continue
        if line.startswith(' (') and not line.startswith('  '):
            current = None
            continue
        invoke_operand = number > 0 and re.search(r'\(call \$invoke_\w+$', lines[number - 1])
        for constant in re.findall(r'\(i32\.const (\d+)\)', line):
            if not (invoke_operand and line.strip().startswith(f'(i32.const {constant})')):
                constants_outside_invokes.add(int(constant))
        for callee in re.findall(r'\(call \$(\S+)', line):
            callee = callee.rstrip(')')
            if callee in invokes:
                # The callee is the invoke's first operand: a constant for a direct call.
                operand = re.search(r'\(call \$\S+\s*\(i32\.const (\d+)\)', line)
                following = lines[number + 1].strip() if number + 1 < len(lines) else ''
                constant = operand or re.match(r'^\(i32\.const (\d+)\)', following)
                if constant:
                    calls[current].add(('table', int(constant.group(1))))
                else:
                    indirect[current].add(invokes[callee])
            else:
                calls[current].add(callee)
        for used in re.findall(r'\(call_indirect (?:\$\S+ )?\(type \$(\S+)\)', line):
            indirect[current].add(types.get(used))
    if not function_type:
        fail('no functions in the module text')

    table = {}
    for offset, names in re.findall(r'^ \(elem \(i32\.const (\d+)\)((?: \$\S+)*)\)$', wat, re.M):
        for slot, name in enumerate(names.split()):
            table[int(offset) + slot] = name[1:]
    # With emscripten's exceptions, every function called inside a try block is in the table,
    # for its invoke_*. Only those whose slot is also kept in memory (a vtable, a table of
    # handlers) or taken in code other than for an invoke are reached by indirect calls.
    taken = set()
    for address, text in re.findall(r'^ \(data \$\S+ \(i32\.const (\d+)\) "(.*)"\)$', wat, re.M):
        data, start = data_bytes(text), int(address)
        for at in range((-start) % 4, len(data) - 3, 4):
            taken.add(int.from_bytes(data[at:at + 4], 'little'))
    taken |= constants_outside_invokes
    in_table_by_type = defaultdict(set)
    for slot, name in table.items():
        if slot in taken:
            in_table_by_type[function_type.get(name)].add(name)

    callers = defaultdict(set)
    for caller, callees in calls.items():
        for callee in callees:
            callers[table.get(callee[1]) if isinstance(callee, tuple) else callee].add(caller)
    for caller, shapes in indirect.items():
        if 'krombix' not in unescape(caller) and caller != 'main':
            continue
        for shape in shapes:
            # An indirect call whose signature is not known may reach any function in the table.
            reached = in_table_by_type[shape] if shape is not None else set().union(
                *in_table_by_type.values())
            for callee in reached:
                callers[callee].add(caller)

    if not waits:
        fail('no import that waits: the editor could never wait for a key')
    can_wait, pending, reached_through = set(), list(waits), {}
    while pending:
        callee = pending.pop()
        for caller in callers[callee]:
            if caller not in can_wait:
                can_wait.add(caller)
                reached_through[caller] = callee
                pending.append(caller)
    if not can_wait:
        fail('no function calls an import that waits')

    with open(output_path, 'w', encoding='utf-8') as output:
        for name in sorted(listed(unescape(name)) for name in can_wait):
            output.write(name + '\n')
    # KROMBIX_ASYNCIFY_WHY=1 prints, for each function, the calls by which it can wait.
    if os.environ.get('KROMBIX_ASYNCIFY_WHY'):
        for name in sorted(can_wait):
            chain = [name]
            while chain[-1] in reached_through:
                chain.append(reached_through[chain[-1]])
            print('\n    calls '.join(unescape(link) for link in chain))


if __name__ == '__main__':
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    main(*sys.argv[1:])

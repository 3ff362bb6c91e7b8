#!/usr/bin/python3
"""The web edition's Asyncify list checked against the program it was linked into.

Usage: asyncifycheck.py PROGRAM.wasm LINK_OUTPUT ADD_LIST SOURCE_DIR [SOURCE...]

PROGRAM.wasm is the program linked as the page's is, with its function names
(--profiling-funcs) and Asyncify's report of what it instruments (its link's
output in LINK_OUTPUT, -sASYNCIFY_ADVISE). The page links with
ASYNCIFY_IGNORE_INDIRECT: Asyncify then follows direct calls alone from the
page's wait (pageyield) to every function that may be on the stack while the
program waits. A wait reached through a pointer is the host's only: its
backend's present and pump (device/host/host.cpp calls them through the
backend). ADD_LIST (web/asyncify-add.txt) names the functions that hold those
calls; Asyncify instruments them and the calls through pointers in them. This
checks that nothing else can wait behind a pointer and that the list is whole:

  1. every function of host.cpp that calls the backend's present or pump, or
     calls such a function of its own file, is in the list;
  2. a listed function that is no function of the program (the optimizer
     inlined it, or left it out unused) has every function of the program that
     calls it in the program's sources (SOURCE_DIR's lib and device, and the
     program's own SOURCEs; the functions their headers define inline too),
     directly or through callers inlined in turn, in the
     list too: the calls went there;
  3. no function called through a pointer (in the table) reaches the wait by
     direct calls or through the listed ones, but the backend's present and
     pump;
  4. every function that reaches the wait or a listed function by direct calls
     is instrumented.

Prints what fails and exits 1; exits 0 with one line when all hold.
"""
import collections
import pathlib
import re
import subprocess
import sys

WAIT = 'pageyield'
# The backend's calls that wait, called through the backend only (host.cpp).
BACKEND_WAITS = {'(anonymous namespace)::webpage::present()', '(anonymous namespace)::webpage::pump(int)'}


def readable(name):
    """The name section's escapes (\\28 for "(" and the like) undone."""
    return re.sub(r'\\([0-9a-f]{2})', lambda m: chr(int(m.group(1), 16)), name)


def module(wasm):
    """Functions, direct calls, the table and the imports of a program."""
    wat = subprocess.run(['wasm-dis', wasm], capture_output=True, text=True, check=True).stdout
    functions, imports, table = set(), {}, set()
    calls = collections.defaultdict(set)
    current = None
    for line in wat.split('\n'):
        m = re.match(r' \(import "[^"]+" "([^"]+)" \(func \$(\S+)', line)
        if m:
            imports[readable(m.group(2))] = m.group(1)
            continue
        m = re.match(r' \(func \$(\S+)', line)
        if m:
            current = readable(m.group(1))
            functions.add(current)
            continue
        if line.startswith(' (elem '):
            table |= {readable(t) for t in re.findall(r'\$([^\s)]+)', line)}
            current = None
            continue
        if current is not None:
            for target in re.findall(r'\(call \$([^\s)]+)', line):
                calls[current].add(readable(target))
    return functions, imports, table, calls


def instrumented(advice):
    """The functions Asyncify instruments, and the list's names it warned of."""
    names, missing = set(), []
    for line in advice.split('\n'):
        m = re.match(r'\[asyncify\] (\S+) (can change the state|is in the add-list)', line)
        if m:
            names.add(readable(m.group(1)))
        m = re.match(r'warning: Asyncify addlist contained a non-(?:existing function name|matching pattern): (.*) \(', line)
        if m:
            missing.append(m.group(1))
    return names, missing


# Attributes first ([[gnu::noinline]] and the like), then static or not.
DEFINITION = re.compile(r'(?:\[\[[^\]]*\]\] )*(static )?[\w:<>&*]+(?: [\w:<>&*]+)* (\w+)\(.*\) \{( .*\})?$')


def definitions(source):
    """Per function defined at the left margin of a C++ file: static or not, and its text."""
    found = {}
    name, static, body = None, False, []
    for line in source.split('\n'):
        m = DEFINITION.match(line)
        if m:
            if name:
                found[name] = (static, '\n'.join(body))
            name, static, body = m.group(2), bool(m.group(1)), [line]
            if m.group(3):
                found[name] = (static, line)
                name = None
            continue
        if name:
            body.append(line)
            if line == '}':
                found[name] = (static, '\n'.join(body))
                name = None
    return found


def main():
    wasm, linkout, addlist, srcdir = sys.argv[1:5]
    own = sys.argv[5:]
    functions, imports, table, calls = module(wasm)
    made, missing = instrumented(open(linkout, encoding='utf-8', errors='replace').read())
    listed = [l.strip() for l in open(addlist, encoding='utf-8') if l.strip()]
    base = lambda n: n.split('(')[0]
    names = {base(l) for l in listed}
    faults = []
    sources = {}
    # The headers too: a function defined inline in one calls on into the program.
    files = [p for folder in ('lib', 'device') for pattern in ('*.cpp', '*.h')
             for p in sorted(pathlib.Path(srcdir, folder).rglob(pattern))]
    for path in files + [pathlib.Path(p) for p in own]:
        sources[str(path.resolve().relative_to(pathlib.Path(srcdir).resolve()))] = \
            definitions(path.read_text(encoding='utf-8'))
    host = sources['device/host/host.cpp']

    # 1. The functions of host.cpp that wait through the backend.
    holds = {n for n, (_, body) in host.items() if re.search(r'backend->(present|pump)\(', body)}
    while True:
        more = {n for n, (_, body) in host.items()
                if n not in holds and any(re.search(r'\b' + h + r'\(', body) for h in holds)}
        if not more:
            break
        holds |= more
    for n in sorted(holds - names):
        faults.append(f'{n} (device/host/host.cpp) waits through the backend: name it in {addlist}')

    # 2. A listed name that is no function of the program went into its callers
    #    (inlined): those of them that are functions of the program must be
    #    listed too; a caller that is none either went on into its own callers.
    present = {base(f) for f in functions}
    def callersof(name):
        return [(caller, file) for file, found in sources.items() for caller, (_, body) in found.items()
                if caller != name and re.search(r'(?<![\w.>])' + name + r'\(', body)]
    for name in missing:
        seen, work = {base(name)}, [base(name)]
        while work:
            for caller, file in callersof(work.pop()):
                if caller in seen:
                    continue
                seen.add(caller)
                if caller not in present:
                    work.append(caller)
                elif caller not in names:
                    faults.append(f'{name} of {addlist} is no function of the program (inlined into its callers): '
                                  f'name {caller} ({file}) too')

    # 3-4. What reaches the wait by direct calls or through the listed functions.
    callers = collections.defaultdict(set)
    for f, targets in calls.items():
        for t in targets:
            callers[t].add(f)
    # The import's own name, or its name in the function names (-O3 shortens the former).
    seeds = {f for f, field in imports.items() if WAIT in (field, f)}
    if not seeds:
        faults.append(f'the program imports no {WAIT}')
    listedhere = {f for f in functions if any(f == l or (l.endswith('(*)') and f.startswith(l[:-2])) for l in listed)}
    reach, work = set(seeds | listedhere), list(seeds | listedhere)
    while work:
        for g in callers[work.pop()]:
            if g not in reach:
                reach.add(g)
                work.append(g)
    for f in sorted((reach & table) - BACKEND_WAITS):
        faults.append(f'{f} is called through a pointer and reaches the wait: '
                      f'name the functions that call it so in {addlist}')
    for f in sorted(reach - seeds - made - listedhere):
        faults.append(f'{f} reaches the wait but is not instrumented: name it in {addlist}')

    if faults:
        print('\n'.join('FAIL: ' + f for f in faults))
        sys.exit(1)
    print(f'ok: {len(reach - seeds)} functions may be on the stack at a wait, all instrumented; '
          f'the backend\'s waits are held by {", ".join(sorted(holds))}')


if __name__ == '__main__':
    main()

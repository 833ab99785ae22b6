#!/usr/bin/env python3
"""Prints the sources, of those given, that must be compiled on their own in a unity build.

A unity build compiles several sources as one, so what a source keeps to itself (the names in its
unnamed namespace, its static functions and variables, its macros) meets the next sources of its
batch. A source is kept out when one of its own names is also one of another source's or a type
of a header's, when it
defines a macro or when it uses a namespace: the first would not compile, the others could change
what the next source means or make its names ambiguous.
The batches change whenever a source is added, so the test looks at every pair, not at the batches.
"""
import collections
import glob
import os
import re
import sys

KEYWORDS = {'if', 'for', 'while', 'switch', 'return', 'operator', 'sizeof', 'const', 'auto', 'case',
            'default', 'static_assert', 'decltype', 'noexcept', 'alignas', 'catch', 'throw', 'new'}


def strip(text):
    text = re.sub(r'/\*.*?\*/', ' ', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    text = re.sub(r"'(?:\\.|[^'\\])'", "' '", text)
    return re.sub(r'R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"', '""', text, flags=re.S)


def top_level(body):
    """The text of body outside any braces, with each braced block kept as '{}'."""
    out, depth = [], 0
    for ch in body:
        if ch == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif ch == '}':
            depth -= 1
            if depth == 0:
                out.append('}')
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def block_after(text, start):
    depth, k = 1, start
    while k < len(text) and depth:
        if text[k] == '{':
            depth += 1
        elif text[k] == '}':
            depth -= 1
        k += 1
    return text[start:k - 1]


def declared(flat):
    names = set()
    for m in re.finditer(r'\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(\w+)', flat):
        names.add(m.group(1))
    for m in re.finditer(r'\busing\s+(\w+)\s*=', flat):
        names.add(m.group(1))
    for m in re.finditer(r'\btypedef\b[^;]*?\b(\w+)\s*;', flat):
        names.add(m.group(1))
    # functions: a name after a type, before its parameters and a body or a declaration's end
    for m in re.finditer(r'\b([A-Za-z_]\w*)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[^;{}]+)?[{;]', flat):
        if after_type(flat, m.start()):
            names.add(m.group(1))
    # variables and constants: a name after a type, before its initialiser or its end
    for m in re.finditer(r'\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(?:=|\{\}|;|\()', flat):
        if after_type(flat, m.start()):
            names.add(m.group(1))
    return names


def after_type(text, start):
    """Whether what comes before start ends a type (a declaration), not an expression."""
    before = text[:start].rstrip()
    if not before or not (before[-1].isalnum() or before[-1] in '_*&>'):
        return False
    word = re.search(r'(\w+)$', before)
    return not (word and word.group(1) in {'return', 'case', 'throw', 'new', 'delete', 'else', 'co_return'})


def local_names(text):
    text = strip(text)
    names = set()
    for m in re.finditer(r'^namespace\s*\{', text, re.M):
        names |= declared(top_level(block_after(text, m.end())))
    flat = top_level(text)
    for m in re.finditer(r'^\s*static\s+[^;{}=()]*?\b([A-Za-z_]\w*)\s*(?:\(|=|\[|\{|;)', flat, re.M):
        names.add(m.group(1))
    return names - KEYWORDS


def header_types(root):
    """The classes, structs, enums and aliases the project's headers declare."""
    names = set()
    for path in glob.glob(os.path.join(root, '**', '*.h'), recursive=True):
        if os.path.relpath(path, root).startswith('build'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = strip(f.read())
        for m in re.finditer(r'\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?[:{;]', text):
            names.add(m.group(1))
        for m in re.finditer(r'\busing\s+(\w+)\s*=', text):
            names.add(m.group(1))
    return names


def main(paths):
    # A source's own name that a header gives a type, too, is ambiguous in the sources after it.
    shared = header_types(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    owners = collections.defaultdict(set)
    excluded = set()
    for path in paths:
        if not path.endswith('.cpp'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        defines = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, re.M))
        undefs = set(re.findall(r'^\s*#\s*undef\s+(\w+)', text, re.M))
        if defines - undefs:
            excluded.add(path)
        # A using-directive reaches the next sources too, where it makes names ambiguous.
        if re.search(r'^\s*using\s+namespace\b', strip(text), re.M):
            excluded.add(path)
        for name in local_names(text):
            owners[name].add(path)
            if name in shared:
                excluded.add(path)
    for files in owners.values():
        if len(files) > 1:
            excluded |= files
    for path in sorted(excluded):
        print(path)


if __name__ == '__main__':
    main(sys.argv[1:])

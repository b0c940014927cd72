#!/usr/bin/env python3
"""Compares the table.column names that markdown documents give with db/schema.

Usage: audit_names.py DOC.md... [--schema db/schema] [--code DIR]
Reads the SQL texts in double quotes (aliases resolved), `TABLE.column` names, column tables
headed by a table and "`TABLE` (key ...): `col`, ..." lists. Prints the columns the documents
name that the schema's table lacks (case-insensitive), where they come from and the schema's
nearest columns; then the tables the documents name that the schema lacks. With --code, the
qualified names of the program's own statements (C++ string literals) too.
"""
import difflib, glob, os, re, sys
from collections import defaultdict

args = [a for a in sys.argv[1:] if not a.startswith('--')]
schema_dir = 'db/schema'
if '--schema' in sys.argv:
    schema_dir = sys.argv[sys.argv.index('--schema') + 1]
    args.remove(schema_dir)
if '--code' in sys.argv:
    args.remove(sys.argv[sys.argv.index('--code') + 1])

tables = {}  # lower name -> {lower col: col}
names = {}
for path in sorted(glob.glob(os.path.join(schema_dir, '*.sql'))):
    text = open(path, encoding='utf-8').read()
    for m in re.finditer(r'CREATE TABLE\s+(\w+)\s*\((.*?)\n\);', text, re.S):
        cols = {}
        for line in m.group(2).split('\n'):
            c = re.match(r'\s*(\w+)\s+[A-Za-z]', line)
            if c and c.group(1).upper() not in ('CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK'):
                cols[c.group(1).lower()] = c.group(1)
        tables[m.group(1).lower()] = cols
        names[m.group(1).lower()] = m.group(1)
    for m in re.finditer(r'ALTER TABLE\s+(\w+)\s+ADD\s+(\w+)', text, re.I):
        tables.setdefault(m.group(1).lower(), {})[m.group(2).lower()] = m.group(2)
        names.setdefault(m.group(1).lower(), m.group(1))

COLUMN = re.compile(r'(?i)(cd|ds|fl|dt|nr|vl|hr|qt|id|sg|nm|tx|dd)[A-Z0-9_]|(?-i:[A-Z0-9_]+$)')
PREFIXED = re.compile(r'(?i)(cd|ds|fl|dt|nr|vl|hr|qt|id|sg|nm)[A-Z0-9_]')
missing = defaultdict(set)  # (table, col) -> places
unknown_tables = defaultdict(set)
SQLKW = set('select from where and or not in on as join left right inner outer by order group having '
            'insert into values update set delete top distinct case when then else end is null like '
            'exists union all between with nolock'.split())

def note(tbl, col, place):
    t = tbl.lower()
    if t not in tables:
        unknown_tables[tbl].add(place)
        return
    if col.lower() not in tables[t] and col != '*':
        missing[(names[t], col)].add(place)

def sql_aliases(sql):
    al = {}
    for m in re.finditer(r'(?i)\b(?:from|join|update|into|,)\s+(?:dbo\.)?(\w+)(?:\s+(?:as\s+)?(\w+))?', sql):
        t, a = m.group(1), m.group(2)
        if t.lower() in tables:
            al[t.lower()] = t
            if a and a.lower() not in SQLKW:
                al[a.lower()] = t
    return al

for path in args:
    part = '?'
    lines = open(path, encoding='utf-8').read().split('\n')
    current_table = None
    for n, line in enumerate(lines, 1):
        h = re.match(r'# Part (\S+):', line)
        if h:
            part, current_table = h.group(1), None
        place = f'{os.path.basename(path)}:{n} Part {part}'
        # quoted SQL texts: qualified names, resolved through the text's aliases
        for q in re.findall(r'"([^"]*)"', line):
            if not re.search(r'(?i)\b(select|update|insert|delete|from)\b', q):
                continue
            al = sql_aliases(line)
            for m in re.finditer(r'\b(\w+)\.(\w+)\b', q):
                t = al.get(m.group(1).lower())
                if t:
                    note(t, m.group(2), place)
            # bare column names: present in one of the text's tables
            ts = sorted(set(al.values()), key=str.lower)
            if ts:
                for m in re.finditer(r'(?<![\w.@:])([A-Za-z]\w*)\b(?!\s*\()', q):
                    c = m.group(1)
                    if (PREFIXED.match(c) and c.lower() not in tables and c.lower() not in al
                            and not any(c.lower() in tables[t.lower()] for t in ts)):
                        missing[('/'.join(ts), c)].add(place)
        # backticked qualified names: `TABLE.col`
        for m in re.finditer(r'`(\w+)\.(\w+)`', line):
            if m.group(1).lower() in tables:
                note(m.group(1), m.group(2), place)
        # "Table `X`" heads a column table; "| `X` | `a`, `b` |" lists a table's columns
        t = re.search(r'(?:[Tt]able|[Rr]ow|row)\s+`(\w+)`', line)
        if t and t.group(1).lower() in tables and not line.startswith('|'):
            current_table = t.group(1)
        # a paragraph that opens with a table lists that table's columns
        o = re.match(r'(?:Table |[-*] )?`(\w+)`[^`]{0,80}?(?:\(key|:)', line)
        if o and o.group(1).lower() in tables:
            for c in re.findall(r'`(\w+)`', line[o.end():]):
                if PREFIXED.match(c) and c.lower() not in tables:
                    note(o.group(1), c, place)
        if line.startswith('|'):
            cells = [c.strip() for c in line.strip('|').split('|')]
            first = re.fullmatch(r'`(\w+)`', cells[0]) if cells else None
            if first and first.group(1).lower() in tables and len(cells) > 1:
                for c in re.findall(r'`(\w+)`', cells[1]):
                    note(first.group(1), c, place)
            elif current_table and cells:
                for c in re.findall(r'`(\w+)`', cells[0]):
                    if COLUMN.match(c):
                        note(current_table, c, place)
        elif line.strip() == '' and current_table and n > 1 and not lines[n - 2].startswith('|'):
            pass
        elif current_table and not line.startswith('|') and lines[n - 2].startswith('|'):
            current_table = None

for (t, c), places in sorted(missing.items(), key=lambda x: (x[0][0].lower(), x[0][1].lower())):
    pool = [k for x in t.split('/') for k in tables[x.lower()]]
    near = difflib.get_close_matches(c.lower(), pool, n=2, cutoff=0.6)
    allc = {k: v for x in t.split('/') for k, v in tables[x.lower()].items()}
    print(f'{t}.{c}\t~ {",".join(allc[x] for x in near) or "-"}\t{"; ".join(sorted(places)[:3])}')

# tables the texts name in their statements or as a column table's head that the schema lacks
seen = defaultdict(set)
for path in args:
    part = '?'
    for n, line in enumerate(open(path, encoding='utf-8').read().split('\n'), 1):
        h = re.match(r'# Part (\S+):', line)
        if h:
            part = h.group(1)
        place = f'{os.path.basename(path)}:{n} Part {part}'
        for q in re.findall(r'"([^"]*)"', line):
            if re.search(r'(?i)\b(select|update|insert|delete)\b', q):
                for m in re.finditer(r'(?i)\b(?:from|join|update|into)\s+(?:dbo\.)?([A-Za-z_]\w*)', q):
                    seen[m.group(1)].add(place)
        for m in re.finditer(r'(?:[Tt]able|[Rr]ow)\s+`(\w+)`', line):
            seen[m.group(1)].add(place)
for t, places in sorted(seen.items(), key=lambda x: x[0].lower()):
    if t.lower() not in tables and t.lower() not in SQLKW:
        print(f'TABLE {t}\t{"; ".join(sorted(places)[:3])}')

# --code DIR: the program's own statements (adjacent string literals joined), qualified names
# checked through their aliases.
if '--code' in sys.argv:
    root = sys.argv[sys.argv.index('--code') + 1]
    for path in sorted(glob.glob(os.path.join(root, '**', '*.cpp'), recursive=True)):
        if '/build' in path or '/tests/' in path or '/bench/' in path:
            continue
        text = open(path, encoding='utf-8', errors='replace').read()
        # a statement: string literals separated only by blanks, comments or "+"
        for m in re.finditer(r'(?:"(?:[^"\\\n]|\\.)*"\s*)+', text):
            sql = ''.join(re.findall(r'"((?:[^"\\\n]|\\.)*)"', m.group(0)))
            if not re.search(r'(?i)\b(select|update|insert|delete)\b.*\b(from|into|set)\b', sql):
                continue
            al = sql_aliases(sql)
            line = text.count('\n', 0, m.start()) + 1
            for q in re.finditer(r'\b(\w+)\.(\w+)\b', sql):
                t = al.get(q.group(1).lower())
                if t and q.group(2).lower() not in tables[t.lower()] and q.group(2) != '*':
                    print(f'CODE {t}.{q.group(2)}\t{os.path.relpath(path, root)}:{line}')
